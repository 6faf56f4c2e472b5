/*
 * Stands in for the social SDK on the desktop. A single instance per process, created on first
 * use, records each delegate call with a log line through the social logging category. It reports
 * launching as handled and declines every URL.
 */
#include "platform/SocialSdk.h"

#include "models/SharedSlot.h"
#include "platform/PlatformLogging.h"

namespace
{

SharedSlot<SocialSdk>& sharedSlot()
{
    static SharedSlot<SocialSdk> slot([] { return std::make_shared<SocialSdk>(); });
    return slot;
}

} // namespace

SocialSdk::SocialSdk()
    : m_recorded(lcSocial())
{
}

std::shared_ptr<SocialSdk> SocialSdk::shared()
{
    return sharedSlot().get();
}

bool SocialSdk::didFinishLaunching(const QVariantMap& launchOptions)
{
    // Only the number of launch options is logged, not their contents.
    m_recorded.record(QStringLiteral("didFinishLaunching"),
        QStringLiteral("Social SDK launched with %1 launch options").arg(launchOptions.size()));
    return true;
}

void SocialSdk::setAppId(const QString& identifier)
{
    // Only its presence is logged: it is the application's credential with the social service.
    m_recorded.record(QStringLiteral("setAppId ") + identifier,
        QStringLiteral("Social SDK application identifier %1").arg(identifier.isEmpty() ? "missing" : "set"));
}

void SocialSdk::activateApp()
{
    m_recorded.record(QStringLiteral("activateApp"), QStringLiteral("Social SDK app events activated"));
}

bool SocialSdk::openUrl(const QUrl& url, const QVariantMap&)
{
    // The recorded call keeps the whole URL, while the log line drops the query.
    m_recorded.record(QStringLiteral("openURL ") + url.toString(),
        QStringLiteral("Social SDK does not handle ") + url.toDisplayString(QUrl::RemoveQuery));
    return false;
}
