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

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace
{

// The longest time the event loop of this thread, the application's UI thread, went without
// running a 1 ms timer. A thread of its own ends the program when the loop stands still for
// 10 s, so that a UI thread stuck on the bus fails the test instead of hanging it.
class StallMeter
{
public:
    StallMeter()
    {
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            m_longest = std::max(m_longest, m_sinceTick.restart());
            m_ticks.fetch_add(1);
        });
        m_watchdog = std::thread([this] { watch(); });
    }
    ~StallMeter()
    {
        m_stopping = true;
        m_watchdog.join();
    }
    void restart()
    {
        m_longest = 0;
        m_sinceTick.start();
        m_timer.start();
        m_metering = true;
    }
    qint64 longest() const { return std::max(m_longest, m_sinceTick.elapsed()); }

private:
    void watch()
    {
        using namespace std::chrono_literals;
        auto lastTicks = m_ticks.load();
        auto lastChange = std::chrono::steady_clock::now();
        while (!m_stopping) {
            std::this_thread::sleep_for(100ms);
            if (const auto ticks = m_ticks.load(); ticks != lastTicks) {
                lastTicks = ticks;
                lastChange = std::chrono::steady_clock::now();
            } else if (m_metering && std::chrono::steady_clock::now() - lastChange > 10s) {
                std::fprintf(stderr, "The UI thread has stood still for 10 s\n");
                std::_Exit(1);
            }
        }
    }

    QTimer m_timer;
    QElapsedTimer m_sinceTick;
    qint64 m_longest = 0;
    std::atomic<quint64> m_ticks = 0;
    std::atomic<bool> m_metering = false;
    std::atomic<bool> m_stopping = false;
    std::thread m_watchdog;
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

// A call that waits on the silent bus holds the UI thread for its whole time-out (the secure
// store's 2 s, the bus's own 25 s); a loaded machine's scheduling adds tens of milliseconds at
// most to one round over another, and must not fail the test.
constexpr qint64 longestStallMs = 500;

struct Stalls {
    qint64 startUp = 0;
    qint64 generation = 0;
    qint64 settings = 0;
};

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

    // Launches again, with the system's keychain or one in memory, generates once and opens the
    // settings page: the longest stall of each step.
    void launchGenerateAndOpenSettings(bool keychainInMemory, Stalls& stalls)
    {
        TearDown();
        m_keychainInMemory = keychainInMemory;
        ASSERT_NO_FATAL_FAILURE(SetUp()) << "the main frame came up";
        stalls.startUp = meter.longest();

        Storage::shared()->storeValue(true, StorageKey::isUserConfirmUploading);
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
        stalls.generation = meter.longest();
        ASSERT_EQ(requestsTo(QStringLiteral("/3dbox/v2/generate")).size(), 1u);

        tap(QStringLiteral("doneButton"));
        ASSERT_TRUE(waitFor([&] { return navigation()->viewControllers().size() == 1; }));
        meter.restart();
        tap(QStringLiteral("tab.settings"));
        ASSERT_TRUE(waitFor([&] { return find(QStringLiteral("row_history")) != nullptr; }));
        ASSERT_TRUE(waitFor([&] { return find(QStringLiteral("rateBanner")) != nullptr; }, 5000))
            << "without an answer the banner shows, as without a keychain";
        stalls.settings = meter.longest();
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
    // Building pages takes its time whatever the keychain does: the same steps with a keychain in
    // memory are the measure, after a first round that fills the QML engine's caches.
    Stalls warmUp;
    Stalls inMemory;
    Stalls silent;
    ASSERT_NO_FATAL_FAILURE(launchGenerateAndOpenSettings(true, warmUp));
    ASSERT_NO_FATAL_FAILURE(launchGenerateAndOpenSettings(true, inMemory));
    ASSERT_NO_FATAL_FAILURE(launchGenerateAndOpenSettings(false, silent));
    // On a loaded machine one round's stalls vary by tens of milliseconds: the measure is the
    // longer of the two rounds in memory. A keychain call that waits shows as seconds.
    const Stalls baseline { std::max(warmUp.startUp, inMemory.startUp),
        std::max(warmUp.generation, inMemory.generation), std::max(warmUp.settings, inMemory.settings) };
    std::printf("Longest stalls on the silent bus (with a keychain in memory): start-up %lld ms (%lld), "
                "generation %lld ms (%lld), settings page %lld ms (%lld)\n",
        silent.startUp, baseline.startUp, silent.generation, baseline.generation, silent.settings, baseline.settings);
    EXPECT_LT(silent.startUp, baseline.startUp + longestStallMs) << "start-up";
    EXPECT_LT(silent.generation, baseline.generation + longestStallMs) << "a generation";
    EXPECT_LT(silent.settings, baseline.settings + longestStallMs) << "the settings page";
}
