/*
 * Provides the application's remote-notification registration, whose device token comes from a hex
 * setting in the app config rather than from a push service. A process-wide slot builds the
 * default instance on first use, with that setting as its token source, and setShared can replace
 * it. registerForRemoteNotifications answers later from the event loop, with the success signal
 * carrying the token or the failure signal when no token is produced.
 */
#include "platform/RemoteNotificationRegistration.h"

#include "models/AppConfig.h"
#include "models/SharedSlot.h"
#include "platform/PlatformLogging.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTimer>

namespace
{

// A token is returned only when the setting is one or more pairs of hex digits; for example,
// "0aFF" gives the bytes 0x0a and 0xff. An empty or odd-length string yields nullopt.
std::optional<QByteArray> configuredToken()
{
    const auto hex = AppConfig::shared()->string("pushDeviceToken");
    static const QRegularExpression hexDigits(QStringLiteral("^([0-9a-fA-F]{2})+$"));
    if (!hexDigits.match(hex).hasMatch())
        return std::nullopt;
    return QByteArray::fromHex(hex.toLatin1());
}

SharedSlot<RemoteNotificationRegistration>& sharedSlot()
{
    static SharedSlot<RemoteNotificationRegistration> slot(
        [] { return std::make_shared<RemoteNotificationRegistration>(configuredToken); }, SlotLifetime::application);
    return slot;
}

} // namespace

RemoteNotificationRegistration::RemoteNotificationRegistration(TokenSource source, QObject* parent)
    : QObject(parent)
    , m_source(std::move(source))
{
}

std::shared_ptr<RemoteNotificationRegistration> RemoteNotificationRegistration::shared()
{
    return sharedSlot().get();
}

void RemoteNotificationRegistration::setShared(std::shared_ptr<RemoteNotificationRegistration> instance)
{
    sharedSlot().set(std::move(instance));
}

void RemoteNotificationRegistration::registerForRemoteNotifications()
{
    // The zero timer keeps either signal from firing inside this call. Because the timer is bound
    // to this object, a registration destroyed before the tick emits nothing.
    QTimer::singleShot(0, this, [this] {
        // A null token source is treated the same as a source that returns no token, and so is an
        // empty token.
        const auto token = m_source ? m_source() : std::nullopt;
        if (!token || token->isEmpty()) {
            qCInfo(lcRegistration) << "No push token source configured; not registered";
            emit didFailToRegisterForRemoteNotifications(tr("No push token source is configured."));
            return;
        }
        qCInfo(lcRegistration) << "Registered for remote notifications";
        emit didRegisterForRemoteNotifications(*token);
    });
}
