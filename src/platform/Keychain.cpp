/*
 * Keeps keychain items in a map under one key made of service and account, guarded by a mutex,
 * with a read error that can be set for every read.
 */
#include "platform/Keychain.h"

#include <QMutexLocker>

namespace
{

QString itemKey(const QString& service, const QString& account)
{
    // Service and account are joined with a newline into a single map key.
    return service + QChar(u'\n') + account;
}

} // namespace

KeychainRead InMemoryKeychain::read(const QString& service, const QString& account) const
{
    QMutexLocker lock(&m_mutex);
    // A set read error is returned for every read, whether the item exists or not.
    if (m_readError)
        return { std::nullopt, m_readError };
    const auto found = m_items.constFind(itemKey(service, account));
    if (found == m_items.cend())
        return {};
    return { *found, std::nullopt };
}

std::optional<QString> InMemoryKeychain::write(const QString& service, const QString& account, const QByteArray& data)
{
    QMutexLocker lock(&m_mutex);
    // Always succeeds: an existing item's data is replaced.
    m_items.insert(itemKey(service, account), data);
    return std::nullopt;
}

void InMemoryKeychain::failReadsWith(std::optional<QString> error)
{
    QMutexLocker lock(&m_mutex);
    m_readError = std::move(error);
}
