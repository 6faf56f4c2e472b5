/*
 * Drives the application's launch through AppDelegate against OfflineBackend, one loopback server
 * for the whole suite whose URLs go into the environment before any test. On that server the
 * catalogue answers 503 unless a document is held, the configuration sleeps past the 5-second
 * fetch limit, and analytics accepts everything. The tests check which root the window gets
 * (onboarding or the navigation-based main frame), how long a launch waits, which requests came
 * before the root, and when tracking authorization is asked. Others cover repeated root switches,
 * activation calls, the push token and the slide from onboarding to the main frame. Storage and
 * CatalogueStore are shared, and get fresh instances through setShared where a test needs a known
 * state.
 */
#include "support/HistoryFolder.h"
#include "support/ShellFixture.h"

#include "app/AppDelegate.h"
#include "platform/InstallAttribution.h"
#include "platform/Messaging.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/RemoteNotificationRegistration.h"
#include "platform/SocialSdk.h"
#include "platform/TrackingAuthorization.h"
#include "screens/aicreate/AICreateViewModel.h"
#include "screens/aidress/AIDressViewModel.h"
#include "screens/home/HomeViewModel.h"
#include "screens/onboarding/OnboardingViewModel.h"
#include "screens/settings/SettingsViewModel.h"
#include "screens/tools/AIToolsViewModel.h"
#include "services/CatalogueStore.h"
#include "services/PushService.h"
#include "services/Storage.h"
#include "support/TestSupport.h"
#include "support/doubles/InMemoryUserDefaults.h"
#include "ui/RootViewModel.h"

#include <QElapsedTimer>
#include <QFile>

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace
{

// How long the configuration endpoint keeps the launch waiting: past the 5-second fetch limit.
constexpr int configHangMilliseconds = 5500;

// A backend on loopback without a usable catalogue and with a configuration that never comes
// in time, as on a launch without network. It notes when each request arrives.
class OfflineBackend
{
public:
    OfflineBackend()
    {
        m_server.Get("/v3/styles", [this](const httplib::Request&, httplib::Response& response) {
            // note() takes and drops the mutex before the lock below, so it is never locked twice.
            note(QStringLiteral("catalogue"));
            std::unique_lock lock(m_mutex);
            if (!m_catalogueHeld) {
                // Without a held document the answer is 503, as when no catalogue can be had.
                response.status = 503;
                return;
            }
            // Held until the test lets it go (or for half a minute, so the server can stop).
            ++m_waitingCatalogueRequests;
            // Counted before and after the wait, so holdsCatalogueRequest() sees exactly the
            // requests now waiting; on the 30 s timeout the held document is still sent.
            m_released.wait_for(lock, std::chrono::seconds(30), [this] { return !m_catalogueHeld; });
            --m_waitingCatalogueRequests;
            response.set_content(m_heldCatalogue, "application/json");
        });
        m_server.Get("/remote-config", [this](const httplib::Request&, httplib::Response& response) {
            note(QStringLiteral("config"));
            // 5500 ms is 500 ms past the fetch limit, and the server thread serving it is busy
            // that long.
            std::this_thread::sleep_for(std::chrono::milliseconds(configHangMilliseconds));
            response.set_content("{}", "application/json");
        });
        // Analytics is not under test here: accept every batch so no upload is refused.
        m_server.Post("/analytics", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(R"({"code":200})", "application/json");
        });
        // Bound before the thread starts, so url() has the real port as soon as the constructor
        // returns.
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
    }

    ~OfflineBackend()
    {
        // stop() comes before join() so the listening thread can return; a held catalogue request
        // ends within its 30 s wait.
        m_server.stop();
        m_thread.join();
    }

    QString url(const QString& path = {}) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path);
    }

    void note(const QString& what)
    {
        std::lock_guard lock(m_mutex);
        m_events.append(what);
    }

    QStringList events() const
    {
        std::lock_guard lock(m_mutex);
        // Returns a copy made under the lock, so callers read it with the mutex free.
        return m_events;
    }

    // The catalogue request waits until release(), then gets this document.
    void holdCatalogue(std::string document)
    {
        std::lock_guard lock(m_mutex);
        m_catalogueHeld = true;
        m_heldCatalogue = std::move(document);
    }

    // True while a catalogue request waits for release(). Earlier tests' requests are in
    // events() too, so that a request was noted does not mean this launch's one is held.
    bool holdsCatalogueRequest() const
    {
        std::lock_guard lock(m_mutex);
        return m_waitingCatalogueRequests > 0;
    }

    void release()
    {
        {
            std::lock_guard lock(m_mutex);
            // The flag is cleared under the lock, so a woken waiter's predicate sees it false; a
            // later catalogue request then gets 503 again.
            m_catalogueHeld = false;
        }
        m_released.notify_all();
    }

private:
    httplib::Server m_server;
    int m_port = -1;
    std::thread m_thread;
    mutable std::mutex m_mutex;
    // Kept across the whole suite, since the backend outlives each test.
    QStringList m_events;
    std::condition_variable m_released;
    bool m_catalogueHeld = false;
    int m_waitingCatalogueRequests = 0;
    std::string m_heldCatalogue;
};

// Lives from SetUpTestSuite to TearDownTestSuite; every test shares it.
OfflineBackend* backend = nullptr;

// The item named `name` in the visual tree under `root`.
QQuickItem* findItem(QQuickItem* root, const QString& name)
{
    // Depth-first, checking a node before its children, so the first match in that order wins;
    // null if none matches.
    if (root->objectName() == name)
        return root;
    for (QQuickItem* child : root->childItems()) {
        if (QQuickItem* found = findItem(child, name))
            return found;
    }
    return nullptr;
}

class StartupTest : public ShellFixture
{
protected:
    static void SetUpTestSuite()
    {
        backend = new OfflineBackend;
        // Set before any delegate is built in the suite, so every launch uses these loopback URLs.
        qputenv("QUENDRA_BACKEND_URL", backend->url().toUtf8());
        qputenv("QUENDRA_REMOTE_CONFIG_URL", backend->url(QStringLiteral("/remote-config")).toUtf8());
        qputenv("QUENDRA_ANALYTICS_URL", backend->url(QStringLiteral("/analytics")).toUtf8());
    }

    static void TearDownTestSuite()
    {
        delete backend;
        backend = nullptr;
    }

    // The five page view models of the main frame, each page's router rooted at the frame's
    // hosting controller; the playground has none.
    static void expectPagesRoutedFrom(const RootViewModel& pages, PlatformViewController* frame)
    {
        ASSERT_TRUE(pages.homeViewModel && pages.aiToolsViewModel && pages.aiCreateViewModel && pages.aiDressViewModel
            && pages.settingsViewModel);
        EXPECT_FALSE(pages.playgroundViewModel);
        const std::pair<const char*, const Router*> routers[] = {
            { "home", pageAs<HomeViewModel>(pages.homeViewModel)->router() },
            { "tools", pageAs<AIToolsViewModel>(pages.aiToolsViewModel)->router() },
            { "create", pageAs<AICreateViewModel>(pages.aiCreateViewModel)->router.get() },
            { "dress", pageAs<AIDressViewModel>(pages.aiDressViewModel)->router.get() },
            { "settings", pageAs<SettingsViewModel>(pages.settingsViewModel)->router() },
        };
        for (const auto& [page, router] : routers) {
            ASSERT_NE(router, nullptr) << page;
            EXPECT_EQ(router->root(), frame) << page;
        }
    }

    // A fresh settings store, with the flag only when given.
    static void setOnboardingViewed(std::optional<bool> viewed)
    {
        // A new in-memory store on each call, so no flag from an earlier test or case is left.
        Storage::setShared(
            std::make_shared<Storage>(std::make_shared<InMemoryUserDefaults>(), HistoryFolder::dataFolder()));
        // nullopt leaves the key absent, unlike false, which stores it; both count as not viewed.
        if (viewed)
            Storage::shared()->storeValue(*viewed, StorageKey::isOnboardingViewed);
    }
};

} // namespace

TEST_F(StartupTest, OnAFirstLaunchOnboardingWaitsForTheCatalogueAndTheConfigurationThenTrackingIsAsked)
{
    setOnboardingViewed(std::nullopt);
    AppDelegate delegate(window.get(), HistoryFolder::history());
    // The tracking double is shared across tests and only gains calls, so counts are measured from
    // this baseline.
    const int trackingBefore = TrackingAuthorization::shared()->recorded().calls().size();
    QStringList requestsAtRoot;
    int trackingAtRoot = -1;
    QObject::connect(&delegate, &AppDelegate::rootInstalled, [&] {
        // Requests seen at the moment the root goes in; noting root afterwards marks that moment
        // for any later reader of events().
        requestsAtRoot = backend->events();
        trackingAtRoot = TrackingAuthorization::shared()->recorded().calls().size();
        backend->note(QStringLiteral("root"));
    });
    QElapsedTimer clock;
    clock.start();
    delegate.didFinishLaunching();
    // didFinishLaunching() returns before any root is set; the root comes later from the start
    // task.
    EXPECT_EQ(window->rootViewController(), nullptr) << "nothing of the application before the start task";

    ASSERT_TRUE(QTest::qWaitFor([&] { return window->rootViewController() != nullptr; }, 15000));
    EXPECT_NE(qobject_cast<HostingController*>(window->rootViewController()), nullptr) << "onboarding";
    // 4500 ms or more: the launch waited for the configuration fetch near its 5 s limit.
    EXPECT_GE(clock.elapsed(), 4500) << "the configuration fetch is given its 5 seconds";
    // events() holds every request of the suite, so this exact list holds only while no earlier
    // test has made requests.
    EXPECT_EQ(requestsAtRoot, (QStringList { QStringLiteral("catalogue"), QStringLiteral("config") }));
    EXPECT_EQ(trackingAtRoot, trackingBefore) << "tracking is asked only after the root";
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return TrackingAuthorization::shared()->recorded().calls().size() == trackingBefore + 1; }, 5000));
    EXPECT_EQ(
        TrackingAuthorization::shared()->recorded().calls().last(), QStringLiteral("requestTrackingAuthorization"));
}

TEST_F(StartupTest, AReturningUserSeesTheStoredCatalogueAtOnceAndTheFetchedOneWhenItComes)
{
    setOnboardingViewed(true);
    CatalogueStore::setShared(std::make_shared<CatalogueStore>());
    QFile packaged(QStringLiteral(":/default_styles.json"));
    ASSERT_TRUE(packaged.open(QIODevice::ReadOnly));
    const QByteArray document = packaged.readAll();
    std::optional<HomeContent> stored = decodedCatalogue(document);
    ASSERT_TRUE(stored && !stored->slider.empty() && !stored->styles.empty());
    // One slide with a marked title, so stored slides can be told apart from the packaged
    // document's.
    stored->slider.resize(1);
    stored->slider.front().style_title = QStringLiteral("Stored on the last run");
    Storage::shared()->storeValue(*stored, StorageKey::homeContent);
    // Both fetches are slow: the catalogue until released, the configuration past its limit.
    backend->holdCatalogue(document.toStdString());

    AppDelegate delegate(window.get(), HistoryFolder::history());
    const int trackingBefore = TrackingAuthorization::shared()->recorded().calls().size();
    QElapsedTimer clock;
    clock.start();
    delegate.didFinishLaunching();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->rootViewController() != nullptr; }, 15000));
    // Under 2 s, though the configuration sleeps 5.5 s and the catalogue is held.
    EXPECT_LT(clock.elapsed(), 2000) << "the main frame does not wait for the fetches";
    EXPECT_NE(qobject_cast<NavigationController*>(window->rootViewController()), nullptr);
    ASSERT_TRUE(delegate.viewModel() && delegate.viewModel()->homeViewModel);
    HomeViewModel& home = *pageAs<HomeViewModel>(delegate.viewModel()->homeViewModel);
    ASSERT_EQ(home.slides().size(), 1u);
    EXPECT_EQ(home.slides().front().style_title, QStringLiteral("Stored on the last run"));
    // The stored content had styles, checked above, yet none are shown before the fetch.
    EXPECT_TRUE(home.styles().empty()) << "the styles come with this launch's fetch";
    EXPECT_EQ(TrackingAuthorization::shared()->recorded().calls().size(), trackingBefore)
        << "tracking waits for the configuration";

    // Let go of the catalogue request only once it has come in.
    ASSERT_TRUE(QTest::qWaitFor([&] { return backend->holdsCatalogueRequest(); }, 10000));
    // Released only after arrival: a release before it would clear the flag, and the late request
    // would get 503.
    backend->release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !home.styles().empty(); }, 10000));
    // The slide count now equals the packaged document's, replacing the single stored slide.
    EXPECT_EQ(home.slides().size(), decodedCatalogue(document)->slider.size()) << "the fetched slides replace them";
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return TrackingAuthorization::shared()->recorded().calls().size() == trackingBefore + 1; }, 10000));
    EXPECT_EQ(delegate.viewModel()->page(), Tab::home);
}

TEST_F(StartupTest, TheRootIsOnboardingUntilItHasBeenSeenThenTheMainFrame)
{
    // One delegate for all cases; setRoot(false) switches without animation.
    AppDelegate delegate(window.get(), HistoryFolder::history());
    struct Case {
        std::optional<bool> viewed;
        bool mainFrame;
    };
    for (const auto& testCase : { Case { std::nullopt, false }, Case { false, false }, Case { true, true } }) {
        setOnboardingViewed(testCase.viewed);
        delegate.setRoot(false);
        PlatformViewController* root = window->rootViewController();
        ASSERT_NE(root, nullptr);
        EXPECT_TRUE(window->isKeyWindow());
        EXPECT_EQ(delegate.appRouter()->root(), root);
        auto* navigation = qobject_cast<NavigationController*>(root);
        EXPECT_EQ(navigation != nullptr, testCase.mainFrame) << "onboarding sits directly in the window";
        if (navigation) {
            auto* frame = qobject_cast<HostingController*>(navigation->topViewController());
            ASSERT_NE(frame, nullptr);
            EXPECT_EQ(navigation->viewControllers().size(), 1);
            ASSERT_NE(delegate.viewModel(), nullptr);
            EXPECT_EQ(frame->viewModel(), delegate.viewModel());
            EXPECT_EQ(delegate.viewModel()->page(), Tab::home);
            expectPagesRoutedFrom(*delegate.viewModel(), frame);
        }
        // Carries out pending deletions, so the root just replaced is gone before the next case.
        flushDeletions();
    }
    // A QPointer turns null once the object it watches is destroyed.
    QPointer<RootViewModel> first = delegate.viewModel();
    delegate.setRoot(false);
    flushDeletions();
    EXPECT_TRUE(first.isNull()) << "each switch builds a fresh main frame";
    EXPECT_NE(delegate.viewModel(), nullptr);
    EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join(u'\n').toStdString();
}

TEST_F(StartupTest, WithoutAWindowTheAnimatedSwitchShowsNothing)
{
    setOnboardingViewed(true);
    // No window: the animated switch must leave both the router's root and the top view controller
    // null.
    AppDelegate delegate(nullptr, HistoryFolder::history());
    delegate.setRoot(true);
    EXPECT_EQ(delegate.appRouter()->root(), nullptr);
    EXPECT_EQ(Application::shared()->topViewController(), nullptr);
}

TEST_F(StartupTest, EveryActivationRestartsAttributionAndSocialEvents)
{
    AppDelegate delegate(window.get(), HistoryFolder::history());
    auto count = [](const QStringList& calls, const QString& call) { return calls.count(call); };
    const int attributionBefore = count(InstallAttribution::shared()->recorded().calls(), QStringLiteral("start"));
    const int socialBefore = count(SocialSdk::shared()->recorded().calls(), QStringLiteral("activateApp"));
    // Two activations, so two more start and two more activateApp calls than before.
    delegate.didBecomeActive();
    delegate.didBecomeActive();
    EXPECT_EQ(count(InstallAttribution::shared()->recorded().calls(), QStringLiteral("start")), attributionBefore + 2);
    EXPECT_EQ(count(SocialSdk::shared()->recorded().calls(), QStringLiteral("activateApp")), socialBefore + 2);
    EXPECT_EQ(AppDelegate::shared(), &delegate);
}

TEST_F(StartupTest, TheDeviceTokenGoesToThePushService)
{
    setOnboardingViewed(true);
    AppDelegate delegate(window.get(), HistoryFolder::history());
    delegate.configureServices();
    EXPECT_EQ(NotificationCenter::current()->delegate(), PushService::shared().get());
    // The token's bytes must come back out as lowercase hex, the same text they were made from,
    // both in the push service and in storage.
    const QByteArray token = QByteArray::fromHex("0badc0ffee");
    emit RemoteNotificationRegistration::shared()->didRegisterForRemoteNotifications(token);
    EXPECT_EQ(PushService::shared()->pushToken(), QStringLiteral("0badc0ffee"));
    EXPECT_EQ(Storage::shared()->storedValue<QString>(StorageKey::pushToken), QStringLiteral("0badc0ffee"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->rootViewController() != nullptr; }, 15000));
}

TEST_F(StartupTest, FinishingOnboardingReplacesItWithTheMainFrame)
{
    setOnboardingViewed(std::nullopt);
    AppDelegate delegate(window.get(), HistoryFolder::history());
    delegate.setRoot(false);
    auto* onboarding = qobject_cast<HostingController*>(window->rootViewController());
    ASSERT_NE(onboarding, nullptr);
    auto* viewModel = qobject_cast<OnboardingViewModel*>(onboarding->viewModel());
    ASSERT_NE(viewModel, nullptr);
    EXPECT_EQ(viewModel->router()->root(), onboarding);
    EXPECT_FALSE(viewModel->router()->rateRequested);

    // The main frame is built while the last page shows, so "Continue" only slides it in.
    EXPECT_EQ(delegate.viewModel(), nullptr);
    viewModel->setPage(int(viewModel->pages().size()) - 2);
    EXPECT_EQ(delegate.viewModel(), nullptr) << "not before the last page";
    // Reaching the last page builds the main frame, but the window keeps the onboarding and the
    // viewed flag is not yet true.
    viewModel->setPage(int(viewModel->pages().size()) - 1);
    QPointer<RootViewModel> prepared = delegate.viewModel();
    ASSERT_NE(prepared, nullptr);
    EXPECT_EQ(window->rootViewController(), onboarding);
    EXPECT_FALSE(Storage::shared()->storedValue<bool>(StorageKey::isOnboardingViewed).value_or(false));

    // Drawn, so the switch has a picture of the onboarding to slide away.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(quickWindow.get()));
    QElapsedTimer slide;
    slide.start();
    // continueTapped() puts the navigation root in at once; the snapshot of the onboarding stays
    // until the slide ends.
    viewModel->continueTapped();
    auto* navigation = qobject_cast<NavigationController*>(window->rootViewController());
    ASSERT_NE(navigation, nullptr);
    // The main frame slides in over a picture of the onboarding for 0.6 s.
    EXPECT_DOUBLE_EQ(AppDelegate::rootSlideDuration, 0.6);
    EXPECT_NE(window->snapshotView(), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->snapshotView() == nullptr; }, 5000));
    // 550 ms against a 0.6 s slide, leaving 50 ms of margin.
    EXPECT_GE(slide.elapsed(), 550);
    EXPECT_EQ(Storage::shared()->storedValue<bool>(StorageKey::isOnboardingViewed), true);
    // The switch uses the main frame built at the last page rather than making a new one.
    EXPECT_EQ(delegate.viewModel(), prepared);
    EXPECT_EQ(qobject_cast<HostingController*>(navigation->topViewController())->viewModel(), prepared.data());
    EXPECT_EQ(delegate.viewModel()->page(), Tab::home);
    // Found by objectName inside the navigation's view; a non-null content property shows the home
    // page is built.
    QQuickItem* homeSlot = findItem(navigation->view(), QStringLiteral("homePage"));
    ASSERT_NE(homeSlot, nullptr);
    EXPECT_NE(homeSlot->property("content").value<QQuickItem*>(), nullptr) << "the home page is built";
}

TEST_F(StartupTest, ACatalogueThatNeverComesHoldsOnboardingOnlyAFewSeconds)
{
    setOnboardingViewed(std::nullopt);
    CatalogueStore::setShared(std::make_shared<CatalogueStore>());
    QFile packaged(QStringLiteral(":/default_styles.json"));
    ASSERT_TRUE(packaged.open(QIODevice::ReadOnly));
    // Held and not released until later, so the catalogue cannot come during the launch wait.
    backend->holdCatalogue(packaged.readAll().toStdString());
    AppDelegate delegate(window.get(), HistoryFolder::history());
    QElapsedTimer clock;
    clock.start();
    delegate.didFinishLaunching();

    ASSERT_TRUE(QTest::qWaitFor([&] { return window->rootViewController() != nullptr; }, 20000));
    // The catalogue wait, then the configuration's own 5-second limit.
    EXPECT_LT(clock.elapsed(), std::chrono::milliseconds(AppDelegate::catalogueWait).count() + 5000 + 2500);
    // The packaged catalogue fills the home content, but there are no sections yet.
    EXPECT_TRUE(CatalogueStore::shared()->homeContent()) << "the packaged catalogue stands in";
    EXPECT_TRUE(CatalogueStore::shared()->sections().empty());

    // Onboarding's end shows the main frame; the catalogue that comes later reaches its home page.
    auto* onboarding = qobject_cast<HostingController*>(window->rootViewController());
    ASSERT_NE(onboarding, nullptr);
    // The main frame is in place right after this call, as the next line requires.
    qobject_cast<OnboardingViewModel*>(onboarding->viewModel())->finishOnboarding();
    ASSERT_TRUE(delegate.viewModel() && delegate.viewModel()->homeViewModel);
    EXPECT_TRUE(pageAs<HomeViewModel>(delegate.viewModel()->homeViewModel)->styles().empty());

    // Let go of the catalogue request only once it has come in.
    ASSERT_TRUE(QTest::qWaitFor([&] { return backend->holdsCatalogueRequest(); }, 10000));
    backend->release();
    // The late catalogue first fills the store's sections, then the home page already shown gets
    // its styles.
    ASSERT_TRUE(QTest::qWaitFor([] { return !CatalogueStore::shared()->sections().empty(); }, 10000));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !pageAs<HomeViewModel>(delegate.viewModel()->homeViewModel)->styles().empty(); }, 10000));
}
