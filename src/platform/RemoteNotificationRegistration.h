#pragma once

#include <QByteArray>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>

// Registration for remote notifications. The desktop has no push service of its own: a
// configured token source stands in for it and hands the device token to the delegate.
class RemoteNotificationRegistration : public QObject
{
    Q_OBJECT
public:
    using TokenSource = std::function<std::optional<QByteArray>()>;

    explicit RemoteNotificationRegistration(TokenSource source, QObject* parent = nullptr);

    // The application's registration: its token source is the hex setting "pushDeviceToken".
    static std::shared_ptr<RemoteNotificationRegistration> shared();
    static void setShared(std::shared_ptr<RemoteNotificationRegistration> instance);

    // Answers later, from the event loop, with one of the two signals.
    void registerForRemoteNotifications();

signals:
    void didRegisterForRemoteNotifications(const QByteArray& deviceToken);
    void didFailToRegisterForRemoteNotifications(const QString& error);

private:
    TokenSource m_source;
};
