/*
 * Tests PushService: device-token storage, logging of the messaging token, and handling a
 * notification tap by downloading img_url and passing the picture to a save callback. Each test
 * gets shared Storage over in-memory defaults, set in the constructor and cleared in the
 * destructor. The centre's bus is not connected, and a local HTTP server answers with a PNG, an
 * HTML page, and a 404 that still carries PNG bytes. Taps go through center->deliver, and tests
 * wait for notificationHandled. Images are saved either into the `saved` list or into a temporary
 * history database.
 */
#include "services/PushService.h"
#include "models/UploadEncoding.h"
#include "support/HistoryFolder.h"

#include "platform/RemoteNotificationRegistration.h"
#include "platform/UserDefaults.h"
#include "services/DataBase.h"
#include "services/ImageSaveService.h"
#include "services/Storage.h"
#include "support/HttplibServer.h"
#include "support/TaskRunner.h"
#include "support/doubles/ConsoleCapture.h"
#include "support/doubles/InMemoryUserDefaults.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <thread>

namespace
{

// A 4×3 PNG; TapPrintsThePayloadAndSavesLaterOnTheMainQueue checks that size on the saved image.
QByteArray pngBytes()
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    return pngData(image);
}

class PushServiceTest : public ::testing::Test
{
protected:
    PushServiceTest()
    {
        Storage::setShared(std::make_shared<Storage>(defaults, HistoryFolder::dataFolder()));
        server.server().Get("/image.png", [](const httplib::Request&, httplib::Response& response) {
            const auto bytes = pngBytes();
            response.set_content(bytes.constData(), size_t(bytes.size()), "image/png");
        });
        server.server().Get("/page", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("<html>not an image</html>", "text/html");
        });
        // A valid PNG body with a 404 status, so only the status can reject it.
        server.server().Get("/missing.png", [](const httplib::Request&, httplib::Response& response) {
            response.status = 404;
            const auto bytes = pngBytes();
            response.set_content(bytes.constData(), size_t(bytes.size()), "image/png");
        });
        server.start();
    }
    ~PushServiceTest() override { Storage::setShared(nullptr); }

    std::unique_ptr<PushService> makeService()
    {
        // Every service built here shares the same centre and messaging client, and appends what
        // it saves to `saved`.
        return std::make_unique<PushService>(center, messaging, [this](const QImage& image) { saved.append(image); });
    }

    // Taps a notification with this payload and waits until its handling has ended.
    void tap(PushService& service, const QVariantMap& userInfo)
    {
        // The spy is attached before delivery so that a handled signal emitted during delivery is
        // not missed.
        QSignalSpy handled(&service, &PushService::notificationHandled);
        center->deliver({ QStringLiteral("default"), { QStringLiteral("Ready"), QString(), userInfo } });
        EXPECT_TRUE(handled.wait(5000));
    }

    std::shared_ptr<InMemoryUserDefaults> defaults = std::make_shared<InMemoryUserDefaults>();
    std::shared_ptr<NotificationCenter> center
        = std::make_shared<NotificationCenter>(QDBusConnection(QStringLiteral("not connected")));
    std::shared_ptr<Messaging> messaging = std::make_shared<Messaging>();
    QList<QImage> saved;
    HttplibServer server;
};

} // namespace

TEST_F(PushServiceTest, DeviceTokenIsLowerCaseHexAndSurvivesARestart)
{
    auto service = makeService();
    EXPECT_FALSE(service->pushToken());
    ConsoleCapture console;
    // The bytes 0x0A 0xFF become "0aff", stored under pushToken. A second service built later
    // reads it back without being given it.
    service->setDeviceToken(QByteArray::fromHex("0aff"));
    EXPECT_EQ(service->pushToken(), QStringLiteral("0aff"));
    EXPECT_EQ(Storage::shared()->storedValue<QString>(StorageKey::pushToken), QStringLiteral("0aff"));
    EXPECT_EQ(makeService()->pushToken(), QStringLiteral("0aff"));

    // 32 bytes from 0xA0 to 0xBF make 64 lower-case hex digits starting a0a1a2.
    QByteArray token(32, '\0');
    for (int index = 0; index < token.size(); ++index)
        token[index] = char(0xA0 + index);
    makeService()->setDeviceToken(token);
    const auto hex = Storage::shared()->storedValue<QString>(StorageKey::pushToken).value_or(QString());
    EXPECT_EQ(hex.size(), 64);
    EXPECT_EQ(hex, hex.toLower());
    EXPECT_TRUE(hex.startsWith(QStringLiteral("a0a1a2")));
}

TEST_F(PushServiceTest, RegistrationTokenIsPrintedShortened)
{
    auto service = makeService();
    ConsoleCapture console;
    service->setDeviceToken(QByteArray::fromHex("0aff"));
    // The token the messaging client holds after the device token was set. It must be over 20
    // characters so the shortened form differs from it.
    const auto fullToken = messaging->fcmToken().value_or(QString());
    ASSERT_GT(fullToken.size(), 20);
    // A missing token is printed as "-". The first line comes from the earlier call, shortened to
    // six characters and an ellipsis.
    service->messaging(*messaging, std::nullopt);
    ASSERT_EQ(console.lines().size(), 2);
    EXPECT_EQ(console.lines().at(0),
        QStringLiteral("didReceiveRegistrationToken: ") + fullToken.left(6) + QStringLiteral("…"));
    EXPECT_FALSE(console.lines().at(0).contains(fullToken));
    EXPECT_EQ(console.lines().at(1), QStringLiteral("didReceiveRegistrationToken: -"));
}

TEST_F(PushServiceTest, TapPrintsThePayloadAndSavesLaterOnTheMainQueue)
{
    auto service = makeService();
    ConsoleCapture console;
    bool completed = false;
    const QVariantMap userInfo { { QStringLiteral("img_url"), server.url(QStringLiteral("/image.png")) },
        { QStringLiteral("aps"), QVariantMap { { QStringLiteral("badge"), 1 } } } };
    // The completion runs before returning, while the download and save wait for the event loop.
    service->userNotificationCenter(
        *center, { QStringLiteral("default"), { {}, {}, userInfo } }, [&completed] { completed = true; });
    EXPECT_TRUE(completed) << "the completion does not wait for the download";
    EXPECT_TRUE(saved.isEmpty());
    // The payload prints with keys in QVariantMap's sorted order, aps before img_url, and nested
    // maps in brackets.
    EXPECT_EQ(console.lines(),
        QStringList { QStringLiteral("📬 Notification tapped: [aps: [badge: 1], img_url: ")
            + server.url(QStringLiteral("/image.png")) + QLatin1Char(']') });
    EXPECT_TRUE(QTest::qWaitFor([this] { return !saved.isEmpty(); }, 5000));
    EXPECT_EQ(saved.size(), 1);
    EXPECT_EQ(saved.first().size(), QSize(4, 3));
}

TEST_F(PushServiceTest, PayloadsWithoutAUsableWebImageSaveNothing)
{
    QTemporaryDir folder;
    const auto localImage = folder.filePath(QStringLiteral("local.png"));
    QFile file(localImage);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(pngBytes());
    file.close();

    // Each case must save nothing: no URL, a non-string, a malformed URL, local paths, plain HTTP
    // away from loopback, non-image content, an error status, and a closed port.
    const std::pair<const char*, QVariantMap> cases[] = {
        { "no img_url", { { QStringLiteral("title"), QStringLiteral("Done") } } },
        { "a number", { { QStringLiteral("img_url"), 42 } } },
        { "not a URL", { { QStringLiteral("img_url"), QStringLiteral("http://exa mple.com/%%") } } },
        { "a local file", { { QStringLiteral("img_url"), QUrl::fromLocalFile(localImage).toString() } } },
        { "a plain path", { { QStringLiteral("img_url"), localImage } } },
        { "plain http off loopback", { { QStringLiteral("img_url"), QStringLiteral("http://192.0.2.1/x.png") } } },
        { "a page", { { QStringLiteral("img_url"), server.url(QStringLiteral("/page")) } } },
        { "a 404", { { QStringLiteral("img_url"), server.url(QStringLiteral("/missing.png")) } } },
        { "nobody listening", { { QStringLiteral("img_url"), closedLoopbackUrl() + QStringLiteral("x.png") } } },
    };
    auto service = makeService();
    ConsoleCapture console;
    for (const auto& [name, userInfo] : cases) {
        tap(*service, userInfo);
        EXPECT_TRUE(saved.isEmpty()) << name;
    }
    // Exactly one console line per tap, so rejected payloads log nothing beyond the tap itself.
    EXPECT_EQ(console.lines().size(), int(std::size(cases))) << "one line per tap and nothing else";
}

TEST_F(PushServiceTest, EachTapOfAnImageAddsOneHistoryRecordAndFile)
{
    QTemporaryDir folder;
    const DataBase history(DataFolder(folder.path()));
    // Each saved image goes through ImageSaveService into this temporary history database.
    PushService service(center, messaging,
        [history](const QImage& image) { runTask(ImageSaveService::saveToHistory(image, history)); });
    ConsoleCapture console;
    const QVariantMap userInfo { { QStringLiteral("img_url"), server.url(QStringLiteral("/image.png")) } };
    tap(service, userInfo);
    EXPECT_EQ(history.allHistory().size(), 1);
    tap(service, userInfo);
    EXPECT_EQ(history.allHistory().size(), 2);
    // Two taps of the same URL give two records and two .jpg files, never one overwritten file.
    EXPECT_EQ(QDir(history.folder().documents()).entryList({ QStringLiteral("*.jpg") }, QDir::Files).size(), 2);
}

TEST_F(PushServiceTest, GrantedAuthorisationRegistersOnTheMainThread)
{
    auto service = makeService();
    const auto registration
        = std::make_shared<RemoteNotificationRegistration>([] { return std::optional(QByteArray::fromHex("beef")); });
    RemoteNotificationRegistration::setShared(registration);
    QSignalSpy registered(registration.get(), &RemoteNotificationRegistration::didRegisterForRemoteNotifications);

    // A refused authorization registers nothing, even after 50 ms of events.
    service->handleAuthorization(false);
    QTest::qWait(50);
    EXPECT_EQ(registered.size(), 0);

    // Granted from another thread; the registration signal must still arrive, and the spy waits
    // for it in the main event loop.
    std::thread([&service] { service->handleAuthorization(true); }).join();
    ASSERT_TRUE(registered.wait(2000));
    EXPECT_EQ(registered.first().first().toByteArray(), QByteArray::fromHex("beef"));
    RemoteNotificationRegistration::setShared(nullptr);
}

// The service holds its centre and messaging client; ending it leaves neither a delegate.
TEST_F(PushServiceTest, EndingLeavesNoDelegateBehind)
{
    // Building the service makes it the delegate of both objects, and destroying it resets both to
    // null.
    auto service = std::make_unique<PushService>(center, messaging, [](const QImage&) {});
    EXPECT_EQ(center->delegate(), service.get());
    EXPECT_EQ(messaging->delegate(), service.get());
    service.reset();
    EXPECT_EQ(center->delegate(), nullptr);
    EXPECT_EQ(messaging->delegate(), nullptr);
}
