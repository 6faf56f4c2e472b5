#include "platform/RemoteNotificationRegistration.h"

#include "models/AppConfig.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QTimer>

Q_LOGGING_CATEGORY(lcRegistration, "quendra.notifications.registration")

namespace
{

std::optional<QByteArray> configuredToken()
{
    const auto hex = AppConfig::shared().string("pushDeviceToken");
    static const QRegularExpression hexDigits(QStringLiteral("^([0-9a-fA-F]{2})+$"));
    if (!hexDigits.match(hex).hasMatch())
        return std::nullopt;
    return QByteArray::fromHex(hex.toLatin1());
}

} // namespace

RemoteNotificationRegistration::RemoteNotificationRegistration(TokenSource source, QObject* parent)
    : QObject(parent)
    , m_source(std::move(source))
{
}

RemoteNotificationRegistration& RemoteNotificationRegistration::shared()
{
    static auto* instance = new RemoteNotificationRegistration(configuredToken, QCoreApplication::instance());
    return *instance;
}

void RemoteNotificationRegistration::registerForRemoteNotifications()
{
    QTimer::singleShot(0, this, [this] {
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
