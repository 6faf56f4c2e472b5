#pragma once

#include "platform/Messaging.h"
#include "platform/NotificationCenter.h"
#include "services/NotificationPermission.h"

#include <QImage>
#include <QObject>
#include <QVariantMap>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;

// Remote notifications: keeps the device's push token, registers when allowed, and saves the
// image of a tapped notification into the history.
class PushService : public QObject,
                    public NotificationCenterDelegate,
                    public MessagingDelegate,
                    public NotificationPermission
{
    Q_OBJECT
public:
    using ImageSaver = std::function<void(const QImage&)>;

    // Reads the stored token and becomes the delegate of the notification centre and of messaging.
    PushService(std::shared_ptr<NotificationCenter> center, std::shared_ptr<Messaging> messaging, ImageSaver saveImage,
        QObject* parent = nullptr);
    ~PushService() override;

    // Made as start-up installed (installServices).
    static std::shared_ptr<PushService> shared();
    static void installDefault(std::function<std::shared_ptr<PushService>()> makeDefault);

    std::optional<QString> pushToken() const { return m_pushToken; }

    void setDeviceToken(const QByteArray& deviceToken);
    // Asks the notification centre for alerts, badges and sounds; a grant registers for
    // remote notifications.
    void requestNotificationPermission() override;
    // The answer to the notification authorisation request; may come on any thread.
    void handleAuthorization(bool granted);

    void userNotificationCenter(NotificationCenter& center, const NotificationResponse& response,
        std::function<void()> completionHandler) override;
    void messaging(Messaging& messaging, std::optional<QString> registrationToken) override;

    // Downloads "img_url" (https, or http on loopback; at most maximumAnswerBytes) and decodes it
    // off the UI thread, then saves it on the UI thread.
    QCoro::Task<> saveImageFromNotification(QVariantMap userInfo);

signals:
    // The tap handling of one notification has ended, saved or not (tests).
    void notificationHandled();

private:
    // A null image when the download or the decoding fails.
    QCoro::Task<QImage> downloadImage(QUrl url);

    std::shared_ptr<NotificationCenter> m_center;
    std::shared_ptr<Messaging> m_messaging;
    ImageSaver m_saveImage;
    QNetworkAccessManager* m_network;
    std::optional<QString> m_pushToken;
};

// "img_url" of a notification's payload when it keeps to the endpoint rule (https, or http on
// loopback): a payload must not make the application read local files or fetch in the clear.
std::optional<QUrl> notificationImageUrl(const QVariantMap& userInfo);
// "[key: value, ...]", nested dictionaries and lists alike; "[:]" when empty.
QString describeUserInfo(const QVariantMap& userInfo);
// A registration token fit for a log: its first characters only.
QString shortenedToken(const QString& token);
