#include "app/AppDelegate.h"

#include "app/AppLogging.h"
#include "app/ScreenBindings.h"
#include "generation/GenerationSession.h"
#include "models/AppConfig.h"
#include "navigation/HostingController.h"
#include "platform/Application.h"
#include "platform/DetachedTask.h"
#include "platform/Haptics.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/QmlViews.h"
#include "platform/RemoteNotificationRegistration.h"
#include "platform/StoreReview.h"
#include "platform/UserNotice.h"
#include "screens/aicreate/AICreateViewModel.h"
#include "screens/aidress/AIDressViewModel.h"
#include "screens/home/HomeRouter.h"
#include "screens/home/HomeViewModel.h"
#include "screens/onboarding/OnboardingRouter.h"
#include "screens/onboarding/OnboardingViewModel.h"
#include "screens/settings/SettingsRouter.h"
#include "screens/settings/SettingsViewModel.h"
#include "screens/tools/AIToolsRouter.h"
#include "screens/tools/AIToolsViewModel.h"
#include "services/AnalyticsService.h"
#include "services/CatalogueStore.h"
#include "services/DataBase.h"
#include "services/ImageSaveService.h"
#include "services/KeychainStorage.h"
#include "services/OutsideServices.h"
#include "services/PopupPresenter.h"
#include "services/PushService.h"
#include "services/RemoteService.h"
#include "services/Storage.h"
#include "ui/RootViewModel.h"

#include <QGuiApplication>
#include <QPromise>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <QCoroFuture>

namespace
{

const QUrl rootViewUrl { QStringLiteral("qrc:/qt/qml/Quendra/Ui/RootView.qml") };
const QUrl onboardingViewUrl { QStringLiteral("qrc:/qt/qml/Quendra/Screens/Onboarding/OnboardingView.qml") };
const QUrl homeViewUrl { QStringLiteral("qrc:/qt/qml/Quendra/Screens/Home/HomeView.qml") };
const QUrl aiCreateViewUrl { QStringLiteral("qrc:/qt/qml/Quendra/Screens/AICreate/AICreateView.qml") };
const QUrl aiDressViewUrl { QStringLiteral("qrc:/qt/qml/Quendra/Screens/AIDress/AIDressView.qml") };
const QUrl generationLayerUrl { QStringLiteral("qrc:/qt/qml/Quendra/Generation/GenerationLayer.qml") };
const QUrl settingsViewUrl { QStringLiteral("qrc:/qt/qml/Quendra/Screens/Settings/SettingsView.qml") };

// Hands a page's view and view model to the main frame's slot `slot` ("create" fills
// `createPage` with `createViewModel`).
void installPage(HostingController& frame, const QString& slot, const QUrl& view, QObject* viewModel)
{
    QQmlEngine* engine = Application::shared()->qmlEngine();
    if (!engine)
        return;
    QmlHostingController* host = frame.controller();
    host->setInitialProperty(slot + QStringLiteral("Page"), QVariant::fromValue(new QQmlComponent(engine, view, host)));
    host->setInitialProperty(slot + QStringLiteral("ViewModel"), QVariant::fromValue(viewModel));
}

} // namespace

AppDelegate::AppDelegate(Window* window, DataBase history, QObject* parent)
    : QObject(parent)
    , m_window(window)
    , m_history(std::move(history))
    , m_session(new GenerationSession(m_history, this))
{
    Application::shared()->setDelegate(this);
    bindScreenRequests(m_session, m_history);
    installGenerationLayer();
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            didBecomeActive();
    });
    connect(RemoteNotificationRegistration::shared().get(),
        &RemoteNotificationRegistration::didRegisterForRemoteNotifications, this,
        &AppDelegate::didRegisterForRemoteNotifications);
    connect(this, &AppDelegate::rootInstalled, this, &AppDelegate::prepareToastOnceShown, Qt::SingleShotConnection);
}

AppDelegate::~AppDelegate() = default;

AppDelegate* AppDelegate::shared()
{
    return qobject_cast<AppDelegate*>(Application::shared()->delegate());
}

Window* AppDelegate::window() const
{
    return m_window;
}

RootViewModel* AppDelegate::viewModel() const
{
    return m_viewModel;
}

AppRouter* AppDelegate::appRouter() const
{
    return m_appRouter.get();
}

bool AppDelegate::didFinishLaunching(const QVariantMap& launchOptions)
{
    configureServices();
    OutsideServices::finishLaunching(launchOptions);
    return true;
}

void AppDelegate::didBecomeActive()
{
    OutsideServices::becameActive();
}

void AppDelegate::didRegisterForRemoteNotifications(const QByteArray& deviceToken)
{
    PushService::shared()->setDeviceToken(deviceToken);
}

bool AppDelegate::open(const QUrl& url, const QVariantMap& options)
{
    return OutsideServices::openUrl(url, options);
}

void AppDelegate::configureServices()
{
    // Opening creates the database file; a history that cannot be opened ends the process.
    // One another program holds locked is looked at again when next used.
    try {
        m_history.open().reset();
    } catch (const DatabaseError& error) {
        qCInfo(lcLaunch).noquote() << "The history is locked by another program:" << error.what();
    }
    ImageSaveService::reconcileHistory(m_history);
    AnalyticsService::shared();
    OutsideServices::configureServiceBootstrap();
    Storage::shared()->createOutputFolder();
    OutsideServices::configureAttribution();
    // Creating the push service also makes it the messaging client's delegate.
    NotificationCenter::current()->setDelegate(PushService::shared().get());
    OutsideServices::initializeAds();
    // The start task runs on the main thread once the launch has been handled.
    QTimer::singleShot(0, this, [this] { runDetached(start()); });
}

QCoro::Task<> AppDelegate::start()
{
    QPointer<AppDelegate> self(this);
    // A returning user sees the stored catalogue and the configuration activated on the last run
    // at once; the fetches below refresh them. Onboarding needs the fetched configuration.
    const bool returning = Storage::shared()->storedValue<bool>(StorageKey::isOnboardingViewed).value_or(false);
    if (returning)
        setRoot(true);
    // Onboarding waits for the catalogue a few seconds at most; a slow fetch still fills the
    // caches when it ends.
    auto catalogueReady = std::make_shared<QPromise<void>>();
    catalogueReady->start();
    const auto stopWaiting = [catalogueReady] {
        if (!catalogueReady->future().isFinished())
            catalogueReady->finish();
    };
    QFuture<void> waiting = catalogueReady->future();
    runDetached(CatalogueStore::shared()->refresh().then([self, stopWaiting] {
        stopWaiting();
        // A catalogue that came after the first screen reaches the home page it already shows.
        if (HomeViewModel* home = self ? self->homePage() : nullptr)
            home->reloadContent();
    }));
    QTimer::singleShot(catalogueWait, this, stopWaiting);
    co_await waiting;
    if (!self)
        co_return;
    QCoro::Task<std::optional<QString>> configuration = RemoteService::shared()->fetch();
    co_await configuration;
    if (!self)
        co_return;
    if (!returning)
        self->setRoot(true);
    OutsideServices::requestTrackingAuthorization();
}

HomeViewModel* AppDelegate::homePage() const
{
    return m_viewModel ? qobject_cast<HomeViewModel*>(m_viewModel->homeViewModel.get()) : nullptr;
}

void AppDelegate::setRoot(bool animated)
{
    const bool onboardingViewed = Storage::shared()->storedValue<bool>(StorageKey::isOnboardingViewed).value_or(false);
    PlatformViewController* root = nullptr;
    if (!onboardingViewed)
        root = makeOnboardingController();
    else
        root = m_preparedMain ? m_preparedMain.release() : makeMainController();
    if (!animated && m_window) {
        m_window->setRootViewController(root);
        m_window->makeKeyAndVisible();
    } else if (m_window) {
        m_window->replaceRoot(root, Window::Slide::forward, rootSlideDuration);
    } else {
        // Without a window nothing is shown.
        delete root;
        root = nullptr;
    }
    m_appRouter = std::make_unique<AppRouter>(root);
    if (m_generationLayer)
        m_generationLayer->setProperty("backdrop", QVariant::fromValue(root ? root->view() : nullptr));
    emit rootInstalled();
}

void AppDelegate::installGenerationLayer()
{
    // Above the root and its pushed screens, below presentations (z 100) and toasts.
    constexpr qreal generationLayerZ = 50;
    if (!m_window || !Application::shared()->qmlEngine())
        return;
    m_generationLayer
        = createQmlItem(generationLayerUrl, { { QStringLiteral("session"), QVariant::fromValue(m_session) } });
    m_generationLayer->setParentItem(m_window->contentItem());
    matchParentSize(m_generationLayer);
    m_generationLayer->setZ(generationLayerZ);
}

NavigationController* AppDelegate::makeMainController()
{
    auto* viewModel = new RootViewModel(Tab::home);
    m_viewModel = viewModel;

    // The page view models, in this order (the Create and Outfit pages' routers need the frame's
    // controller, which builds its view only when shown).
    const std::shared_ptr<CatalogueStore> catalogue = CatalogueStore::shared();
    auto home = std::make_shared<HomeViewModel>(viewModel, m_session, catalogue, *PushService::shared());
    auto tools = std::make_shared<AIToolsViewModel>(m_session, *catalogue);
    auto* rootController = new HostingController(rootViewUrl, viewModel, QString());
    // The Create and Outfit pages keep their photos for the whole run.
    auto create = makeAICreatePage(rootController, m_session);
    auto dress = makeAIDressPage(rootController, m_session);
    auto settings
        = std::make_shared<SettingsViewModel>(KeychainStorage::shared(), Application::shared(), UserNotice::shared());

    installPage(*rootController, QStringLiteral("home"), homeViewUrl, home.get());
    installPage(*rootController, QStringLiteral("create"), aiCreateViewUrl, create.get());
    installPage(*rootController, QStringLiteral("dress"), aiDressViewUrl, dress.get());
    installPage(*rootController, QStringLiteral("settings"), settingsViewUrl, settings.get());
    auto* navigation = new NavigationController(rootController);

    // The page routers, each rooted at the main frame's hosting controller.
    home->setRouter(std::make_unique<HomeRouter>(rootController));
    tools->setRouter(std::make_unique<AIToolsRouter>(rootController));
    settings->setRouter(std::make_unique<SettingsRouter>(
        rootController, UserNotice::shared(), AppConfig::shared()->string("supportEmail")));

    viewModel->homeViewModel = std::move(home);
    viewModel->aiToolsViewModel = std::move(tools);
    viewModel->aiCreateViewModel = std::move(create);
    viewModel->aiDressViewModel = std::move(dress);
    viewModel->settingsViewModel = std::move(settings);
    return navigation;
}

HostingController* AppDelegate::makeOnboardingController()
{
    const RemoteConfig config = RemoteService::shared()->remoteAppConfig().value_or(RemoteConfig::fallback());
    auto* viewModel = new OnboardingViewModel(
        config, { StoreReview::shared(), AnalyticsService::shared(), Haptics::shared(), Storage::shared() });
    // Onboarding is the root itself: no navigation controller around it.
    auto* controller = new HostingController(onboardingViewUrl, viewModel, QString());
    auto router = std::make_unique<OnboardingRouter>(controller);
    router->rateRequested = false;
    viewModel->setRouter(std::move(router));
    // The main frame is built while the user reads the last page, not at its "Continue".
    const int lastPage = static_cast<int>(viewModel->pages().size()) - 1;
    connect(viewModel, &OnboardingViewModel::pageIndexChanged, this, [this, viewModel, lastPage] {
        if (viewModel->page() == lastPage)
            prepareMainController();
    });
    viewModel->setRootSwitch([](bool animated) {
        if (AppDelegate* delegate = AppDelegate::shared())
            delegate->setRoot(animated);
    });
    return controller;
}

void AppDelegate::prepareToastOnceShown()
{
    if (!m_window)
        return;
    // Swaps are reported from the render thread; the slide of the first root is left alone.
    connect(
        m_window->quickWindow(), &QQuickWindow::frameSwapped, this,
        [this] { QTimer::singleShot(qRound(rootSlideDuration * 1000), this, &PopupPresenter::prepare); },
        Qt::SingleShotConnection);
}

void AppDelegate::prepareMainController()
{
    if (m_preparedMain)
        return;
    m_preparedMain.reset(makeMainController());
    m_preparedMain->loadViewIfNeeded();
}
