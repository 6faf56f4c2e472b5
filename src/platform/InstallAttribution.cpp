/*
 * Keeps the attribution settings in memory and logs each call through RecordedCalls under the
 * attribution category. The shared instance is made on first use by the slot's factory.
 */
#include "platform/InstallAttribution.h"

#include "models/SharedSlot.h"
#include "platform/PlatformLogging.h"

namespace
{

SharedSlot<InstallAttribution>& sharedSlot()
{
    static SharedSlot<InstallAttribution> slot([] { return std::make_shared<InstallAttribution>(); });
    return slot;
}

} // namespace

InstallAttribution::InstallAttribution()
    : m_recorded(lcAttribution())
{
}

std::shared_ptr<InstallAttribution> InstallAttribution::shared()
{
    return sharedSlot().get();
}

void InstallAttribution::setDeveloperKey(const QString& key)
{
    m_developerKey = key;
    // The key is a credential: only its presence is logged.
    m_recorded.record(QStringLiteral("setDeveloperKey"),
        QStringLiteral("Attribution developer key %1").arg(key.isEmpty() ? "missing" : "set"));
}

void InstallAttribution::setAppStoreIdentifier(const QString& identifier)
{
    m_appStoreIdentifier = identifier;
    // The identifier is part of both the recorded call's name and its message.
    m_recorded.record(QStringLiteral("setAppStoreIdentifier ") + identifier,
        QStringLiteral("Attribution store identifier ") + identifier);
}

void InstallAttribution::start()
{
    // The message depends on isConfigured(), which needs both the key and the identifier to be
    // non-empty.
    m_recorded.record(QStringLiteral("start"),
        isConfigured() ? QStringLiteral("Attribution started")
                       : QStringLiteral("Attribution started without configuration"));
}
