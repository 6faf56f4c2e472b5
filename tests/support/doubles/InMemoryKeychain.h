/*
 * Keeps keychain items in a hash keyed by service and account, guarded by a mutex. write always
 * succeeds and replaces any earlier item. read returns the stored item, an empty result for an
 * absent one, or the injected error while one is set.
 */
#pragma once

#include "platform/Keychain.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

// Keychain items in memory; a read error can be injected.
class InMemoryKeychain final : public Keychain
{
public:
    KeychainRead read(const QString& service, const QString& account) const override
    {
        QMutexLocker lock(&m_mutex);
        // An injected error wins even over a stored item.
        if (m_readError)
            return { std::nullopt, m_readError };
        const auto found = m_items.constFind(itemKey(service, account));
        if (found == m_items.cend())
            return {};
        return { *found, std::nullopt };
    }

    std::optional<QString> write(const QString& service, const QString& account, const QByteArray& data) override
    {
        QMutexLocker lock(&m_mutex);
        m_items.insert(itemKey(service, account), data);
        return std::nullopt;
    }

    void failReadsWith(std::optional<QString> error)
    {
        QMutexLocker lock(&m_mutex);
        m_readError = std::move(error);
    }

private:
    // Joins the two parts with a newline, e.g. "mail" and "me" become "mail\nme".
    static QString itemKey(const QString& service, const QString& account) { return service + QChar(u'\n') + account; }

    mutable QMutex m_mutex;
    QHash<QString, QByteArray> m_items;
    std::optional<QString> m_readError;
};
