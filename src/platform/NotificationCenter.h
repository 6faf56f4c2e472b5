#pragma once

#include <QDBusConnection>
#include <QHash>
#include <QObject>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

struct NotificationContent {
    QString title;
    QString body;
    QVariantMap userInfo;
};

struct NotificationResponse {
    // "default" when the notification itself was tapped.
    QString actionIdentifier;
    NotificationContent content;
};

class NotificationCenter;

class NotificationCenterDelegate
{
public:
    virtual ~NotificationCenterDelegate() = default;
    // The user tapped a notification; completionHandler must be called once.
    virtual void userNotificationCenter(
        NotificationCenter& center, const NotificationResponse& response, std::function<void()> completionHandler)
        = 0;
};

// The user-notification centre on the desktop: notifications go to the freedesktop
// notification service on the session bus, and its "default" action comes back as a tap.
class NotificationCenter : public QObject
{
    Q_OBJECT
public:
    enum AuthorizationOption { alert = 0x1, badge = 0x2, sound = 0x4 };
    using AuthorizationCompletion = std::function<void(bool granted, std::optional<QString> error)>;

    explicit NotificationCenter(QDBusConnection bus, QObject* parent = nullptr);

    static std::shared_ptr<NotificationCenter> current();

    // Not owned: the delegate outlives the centre's use of it, as the push service does.
    void setDelegate(NotificationCenterDelegate* delegate) { m_delegate = delegate; }
    NotificationCenterDelegate* delegate() const { return m_delegate; }

    // Granted when a notification service answers on the session bus. The completion runs
    // later, from the event loop.
    void requestAuthorization(int options, AuthorizationCompletion completion);
    // Shows a notification; tapping it reaches the delegate.
    void add(const NotificationContent& content);
    // Hands a tap to the delegate (the desktop's "default" action ends here).
    void deliver(const NotificationResponse& response);

private slots:
    void onActionInvoked(uint id, const QString& actionKey);
    void onNotificationClosed(uint id, uint reason);

private:
    QDBusConnection m_bus;
    NotificationCenterDelegate* m_delegate = nullptr;
    QHash<uint, NotificationContent> m_shown;
};
