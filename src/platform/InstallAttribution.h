#pragma once

#include "platform/RecordedCalls.h"

#include <memory>

// The install-attribution client. Nothing to attribute to on the desktop: it records and logs.
class InstallAttribution
{
public:
    InstallAttribution();

    static std::shared_ptr<InstallAttribution> shared();

    void setDeveloperKey(const QString& key);
    void setAppStoreIdentifier(const QString& identifier);
    // Called on every activation of the application.
    void start();

    bool isConfigured() const { return !m_developerKey.isEmpty() && !m_appStoreIdentifier.isEmpty(); }
    RecordedCalls& recorded() { return m_recorded; }

private:
    QString m_developerKey;
    QString m_appStoreIdentifier;
    RecordedCalls m_recorded;
};
