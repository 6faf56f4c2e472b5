/*
 * Imitates a remote config source in memory. fetch counts itself, keeps nextValues only when
 * nextStatus is success, and completes at once with nextStatus and nextError. activate then copies
 * the last successful fetch into `activated`, which activatedValue reads.
 */
#pragma once

#include "platform/RemoteConfigSource.h"

#include <QHash>

// A remote configuration source held in memory: set what the next fetch brings and how it ends.
class FakeRemoteConfigSource : public RemoteConfigSource
{
public:
    RemoteConfigFetchStatus nextStatus = RemoteConfigFetchStatus::success;
    std::optional<QString> nextError;
    QHash<QString, QString> nextValues;
    QHash<QString, QString> activated;
    RemoteConfigSettings settings;
    QString defaultsFile;
    int fetchCount = 0;
    int activateCount = 0;

    void setConfigSettings(const RemoteConfigSettings& value) override { settings = value; }
    void setDefaults(const QString& fileName) override { defaultsFile = fileName; }
    void fetch(FetchCompletion completion) override
    {
        ++fetchCount;
        if (nextStatus == RemoteConfigFetchStatus::success)
            m_fetched = nextValues;
        m_status = nextStatus;
        completion(nextStatus, nextError);
    }
    void activate() override
    {
        ++activateCount;
        // Before any successful fetch, activate leaves `activated` unchanged, so values a test put
        // there directly stay.
        if (m_fetched)
            activated = *m_fetched;
    }
    QString activatedValue(const QString& key) const override { return activated.value(key); }
    // No defaults are loaded; every key's default is an empty QString.
    QString defaultValue(const QString&) const override { return {}; }
    RemoteConfigFetchStatus lastFetchStatus() const override { return m_status; }

private:
    std::optional<QHash<QString, QString>> m_fetched;
    RemoteConfigFetchStatus m_status = RemoteConfigFetchStatus::noFetchYet;
};
