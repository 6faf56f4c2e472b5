/*
 * Handles remote notifications: it is the delegate of both the notification center and the
 * messaging service, keeps the device's push token as hex in storage and turns a tapped
 * notification into a saved picture. A tap logs the payload. On a later turn of the event loop it
 * reads an allowed img_url, downloads it under a size and time limit, decodes it through
 * runPhotoWork and hands any non-null image to the saver, then emits notificationHandled. Logging
 * helpers render payloads and shorten tokens.
 */
#include "services/PushService.h"

#include "models/AppConfig.h"
#include "models/ImageHelpers.h"
#include "models/PhotoWork.h"
#include "models/SharedSlot.h"
#include "platform/ConsoleOutput.h"
#include "platform/DetachedTask.h"
#include "platform/GuardedNetworkAccess.h"
#include "platform/RemoteNotificationRegistration.h"
#include "services/NetworkError.h"
#include "services/NetworkTransfer.h"
#include "services/Storage.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>

#include <qcoro/qcorofuture.h>

namespace
{

// Qt's per-request transfer time-out: 60 s without any data ends a notification picture's
// download, well before the shared 600 s.
constexpr int downloadTimeoutMillis = 60000;

QString describeValue(const QVariant& value)
{
    if (value.typeId() == QMetaType::QVariantMap)
        return describeUserInfo(value.toMap());
    if (value.typeId() == QMetaType::QVariantList) {
        QStringList items;
        for (const auto& item : value.toList())
            items << describeValue(item);
        return QLatin1Char('[') + items.join(QStringLiteral(", ")) + QLatin1Char(']');
    }
    return value.toString();
}

SharedSlot<PushService>& sharedSlot()
{
    static SharedSlot<PushService> slot(SlotLifetime::application);
    return slot;
}

} // namespace

std::optional<QUrl> notificationImageUrl(const QVariantMap& userInfo)
{
    const auto value = userInfo.value(QStringLiteral("img_url"));
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    // Strict mode rejects malformed text instead of repairing it, and only a URL that
    // isAllowedEndpoint accepts is returned.
    const QUrl url(value.toString(), QUrl::StrictMode);
    if (!isAllowedEndpoint(url))
        return std::nullopt;
    return url;
}

QString describeUserInfo(const QVariantMap& userInfo)
{
    if (userInfo.isEmpty())
        return QStringLiteral("[:]");
    QStringList pairs;
    for (auto it = userInfo.cbegin(); it != userInfo.cend(); ++it)
        pairs << it.key() + QStringLiteral(": ") + describeValue(it.value());
    return QLatin1Char('[') + pairs.join(QStringLiteral(", ")) + QLatin1Char(']');
}

QString shortenedToken(const QString& token)
{
    constexpr int shown = 6;
    // Six characters, then an ellipsis; e.g. a 13-character token "abcdefghijklm" gives "abcdef…",
    // and a token of twelve or fewer is shown as the ellipsis alone.
    return token.size() <= 2 * shown ? QStringLiteral("…") : token.left(shown) + QStringLiteral("…");
}

PushService::PushService(std::shared_ptr<NotificationCenter> center, std::shared_ptr<Messaging> messaging,
    ImageSaver saveImage, QObject* parent)
    : QObject(parent)
    , m_center(std::move(center))
    , m_messaging(std::move(messaging))
    , m_saveImage(std::move(saveImage))
    , m_network(new GuardedNetworkAccess(this))
    , m_pushToken(Storage::shared()->storedValue<QString>(StorageKey::pushToken))
{
    // The stored token is read during construction, and both delegates are set at once.
    m_center->setDelegate(this);
    m_messaging->setDelegate(this);
}

PushService::~PushService()
{
    // Each delegate is cleared only while it still points here, so a delegate set later by another
    // object is left in place.
    if (m_center->delegate() == this)
        m_center->setDelegate(nullptr);
    if (m_messaging->delegate() == this)
        m_messaging->setDelegate(nullptr);
}

std::shared_ptr<PushService> PushService::shared()
{
    return sharedSlot().get();
}

void PushService::installDefault(std::function<std::shared_ptr<PushService>()> makeDefault)
{
    sharedSlot().installDefault(std::move(makeDefault));
}

void PushService::setDeviceToken(const QByteArray& deviceToken)
{
    // Kept as lowercase hex, e.g. bytes 0x0A 0xFF become "0aff"; messaging gets the raw bytes.
    m_pushToken = QString::fromLatin1(deviceToken.toHex());
    Storage::shared()->storeValue(*m_pushToken, StorageKey::pushToken);
    m_messaging->setApnsToken(deviceToken);
}

void PushService::requestNotificationPermission()
{
    QPointer<PushService> self(this);
    m_center->requestAuthorization(NotificationCenter::alert | NotificationCenter::badge | NotificationCenter::sound,
        [self](bool granted, const std::optional<QString>&) {
            if (self)
                self->handleAuthorization(granted);
        });
}

void PushService::handleAuthorization(bool granted)
{
    if (!granted)
        return;
    // Runs on this object's thread: directly when the answer arrives there, queued otherwise.
    QMetaObject::invokeMethod(this, [] { RemoteNotificationRegistration::shared()->registerForRemoteNotifications(); });
}

void PushService::userNotificationCenter(
    NotificationCenter&, const NotificationResponse& response, std::function<void()> completionHandler)
{
    const auto userInfo = response.content.userInfo;
    printLine(QStringLiteral("📬 Notification tapped: ") + describeUserInfo(userInfo));
    // Queued, so the completion handler is called at once, before the download starts; nothing
    // waits for the detached task.
    QMetaObject::invokeMethod(
        this, [this, userInfo] { runDetached(saveImageFromNotification(userInfo)); }, Qt::QueuedConnection);
    if (completionHandler)
        completionHandler();
}

void PushService::messaging(Messaging&, std::optional<QString> registrationToken)
{
    // The token is a credential: the log gets a shortened form.
    printLine(QStringLiteral("didReceiveRegistrationToken: ")
        + (registrationToken ? shortenedToken(*registrationToken) : QStringLiteral("-")));
}

QCoro::Task<> PushService::saveImageFromNotification(QVariantMap userInfo)
{
    // The service may be destroyed during the download; the guard keeps the image from reaching
    // its saver then.
    QPointer self(this);
    const auto url = notificationImageUrl(userInfo);
    QImage image;
    if (url) {
        // Named first: GCC 12 may destroy temporaries of a co_await expression twice.
        auto downloading = downloadImage(*url);
        image = co_await downloading;
    }
    if (!self)
        co_return;
    // No URL or a failed download leaves a null image, but notificationHandled is still emitted.
    if (!image.isNull())
        m_saveImage(image);
    emit notificationHandled();
}

QCoro::Task<QImage> PushService::downloadImage(QUrl url)
{
    QNetworkRequest request(url);
    request.setTransferTimeout(downloadTimeoutMillis);
    QByteArray bytes;
    try {
        // Named first: GCC 12 may destroy temporaries of a co_await expression twice.
        auto answering = downloadedBody(m_network->get(request));
        bytes = co_await answering;
    } catch (const NetworkError&) {
        co_return QImage();
    }
    // Decoding a large photo would stall the interface.
    auto decoded = runPhotoWork(decodedImage, bytes);
    const QImage image = co_await decoded;
    co_return image;
}
