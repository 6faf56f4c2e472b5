#include "e2e/AppFixture.h"

#include "platform/NavigationController.h"
#include "platform/SecretServiceKeychain.h"
#include "platform/SessionBus.h"
#include "screens/imagepicker/ImagePickerViewModel.h"
#include "screens/preview/ImagePreviewViewModel.h"
#include "services/Storage.h"

#include <QElapsedTimer>
#include <QLocalServer>
#include <QTemporaryDir>
#include <QTimer>

namespace
{

// The longest time the event loop of this thread, the application's UI thread, went without
// running a 1 ms timer.
class StallMeter
{
public:
    StallMeter()
    {
        m_timer.setInterval(1);
        QObject::connect(
            &m_timer, &QTimer::timeout, [this] { m_longest = std::max(m_longest, m_sinceTick.restart()); });
    }
    void restart()
    {
        m_longest = 0;
        m_sinceTick.start();
        m_timer.start();
    }
    qint64 longest() const { return std::max(m_longest, m_sinceTick.elapsed()); }

private:
    QTimer m_timer;
    QElapsedTimer m_sinceTick;
    qint64 m_longest = 0;
};

// A session bus that takes connections and never says a word, as a stuck daemon does. Only the
// keychain reaches it: the application's own bus clients were told there is no bus, as a bus
// that stops answering after start-up leaves them.
class SilentBus
{
public:
    SilentBus()
    {
        qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
        SessionBus::connection();
        m_server.listen(m_folder.filePath(QStringLiteral("bus")));
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + QFile::encodeName(m_server.fullServerName()));
    }

private:
    QTemporaryDir m_folder;
    QLocalServer m_server;
};

constexpr qint64 longestStallMs = 50;

// A returning user's launch, a generation and the settings page with the system's keychain on
// a bus that never answers.
class SilentBusKeychain : public AppFixture
{
protected:
    static void SetUpTestSuite()
    {
        s_bus = new SilentBus;
        AppFixture::SetUpTestSuite();
    }

    // Start-up from the shown interface (its first load compiles the QML) to the main frame.
    void interfaceShown() override { meter.restart(); }

    std::shared_ptr<Keychain> secureStore() const override
    {
        if (m_keychainInMemory)
            return AppFixture::secureStore();
        return std::make_shared<SecretServiceKeychain>();
    }

    // Launches again, with the system's keychain or one in memory; the longest stall of its
    // start-up.
    qint64 relaunch(bool keychainInMemory)
    {
        TearDown();
        m_keychainInMemory = keychainInMemory;
        SetUp();
        return meter.longest();
    }

    StallMeter meter;

private:
    static SilentBus* s_bus;
    // The first launch of the process warms up the QML engine's caches.
    bool m_keychainInMemory = true;
};

SilentBus* SilentBusKeychain::s_bus = nullptr;

} // namespace

TEST_F(SilentBusKeychain, TheUiThreadNeverStalls)
{
    // Building the main frame's pages takes its time whatever the keychain does: the launch with
    // a keychain in memory is the measure.
    const qint64 startUpInMemory = relaunch(true);
    const qint64 startUp = relaunch(false);
    ASSERT_FALSE(HasFatalFailure()) << "the main frame came up";
    std::printf("Longest stall of start-up: %lld ms on the silent bus, %lld ms with a keychain in memory\n",
        startUp, startUpInMemory);
    EXPECT_LT(startUp, startUpInMemory + longestStallMs) << "start-up";

    Storage::shared().storeValue(true, StorageKey::isUserConfirmUploading);
    auto payload = std::make_shared<GeneratorPayload>();
    payload->style = Style { QStringLiteral("toon"), QStringLiteral("Toon"), QString(), true, std::nullopt };
    payload->section.styles = { payload->style };
    openImagePicker(payload);
    auto* picker = topScreen<ImagePickerViewModel>();
    ASSERT_NE(picker, nullptr);
    tap(QStringLiteral("galleryButton"));
    pickPhoto(photoFile(320, 240));
    ASSERT_TRUE(waitFor([&] { return picker->hasImage() && find(QStringLiteral("generateButton")); }));
    meter.restart();
    tap(QStringLiteral("generateButton"));
    ASSERT_TRUE(waitFor([&] { return topScreen<ImagePreviewViewModel>() != nullptr; }, 20000));
    EXPECT_LT(meter.longest(), longestStallMs) << "a generation";
    const auto requests = requestsTo(QStringLiteral("/3dbox/v2/generate"));
    ASSERT_EQ(requests.size(), 1u);

    tap(QStringLiteral("doneButton"));
    ASSERT_TRUE(waitFor([&] { return navigation()->viewControllers().size() == 1; }));
    meter.restart();
    tap(QStringLiteral("tab.settings"));
    ASSERT_TRUE(waitFor([&] { return find(QStringLiteral("row_history")) != nullptr; }));
    ASSERT_TRUE(waitFor([&] { return find(QStringLiteral("rateBanner")) != nullptr; }, 5000))
        << "without an answer the banner shows, as without a keychain";
    EXPECT_LT(meter.longest(), longestStallMs) << "the settings page";
}
