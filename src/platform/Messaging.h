#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

class Messaging;

class MessagingDelegate
{
public:
    virtual ~MessagingDelegate() = default;
    // The registration token changed; absent when there is none.
    virtual void messaging(Messaging& messaging, std::optional<QString> registrationToken) = 0;
};

// The cloud-messaging client: given the device's push token it derives the messaging
// registration token and tells its delegate.
class Messaging
{
public:
    static std::shared_ptr<Messaging> messaging();

    // Not owned, like the notification centre's delegate.
    void setDelegate(MessagingDelegate* delegate) { m_delegate = delegate; }
    MessagingDelegate* delegate() const { return m_delegate; }

    void setApnsToken(const QByteArray& deviceToken);
    std::optional<QString> fcmToken() const { return m_registrationToken; }

private:
    MessagingDelegate* m_delegate = nullptr;
    std::optional<QString> m_registrationToken;
};
