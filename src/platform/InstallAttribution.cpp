#include "platform/InstallAttribution.h"

Q_LOGGING_CATEGORY(lcAttribution, "quendra.attribution")

InstallAttribution::InstallAttribution()
    : m_recorded(lcAttribution())
{
}

InstallAttribution& InstallAttribution::shared()
{
    static InstallAttribution instance;
    return instance;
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
    m_recorded.record(QStringLiteral("setAppStoreIdentifier ") + identifier,
        QStringLiteral("Attribution store identifier ") + identifier);
}

void InstallAttribution::start()
{
    m_recorded.record(QStringLiteral("start"),
        isConfigured() ? QStringLiteral("Attribution started")
                       : QStringLiteral("Attribution started without configuration"));
}
