#pragma once

#include "app/AppRouter.h"
#include "platform/Window.h"
#include "services/DataBase.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariantMap>

#include <chrono>
#include <memory>

class GenerationSession;
class HomeViewModel;
class QQuickItem;
class HostingController;
class NavigationController;
class RootViewModel;

// The application delegate: sets up the services at launch, runs the start task that loads the
// catalogue and the remote configuration (before onboarding on a first launch, behind the main
// frame for a returning user), installs the window's root (onboarding on a first launch, else
// the main frame) and passes the platform's events on to the outside services.
class AppDelegate : public QObject
{
    Q_OBJECT
public:
    // The window comes from the main interface; the delegate never makes one. Results are kept
    // in `history`.
    AppDelegate(Window* window, DataBase history, QObject* parent = nullptr);
    ~AppDelegate() override;

    // The delegate of the shared application, when it is an AppDelegate.
    static AppDelegate* shared();

    Window* window() const;
    RootViewModel* viewModel() const;
    GenerationSession* session() const { return m_session; }
    AppRouter* appRouter() const;

    // Platform events.
    bool didFinishLaunching(const QVariantMap& launchOptions = {});
    void didBecomeActive();
    void didRegisterForRemoteNotifications(const QByteArray& deviceToken);
    bool open(const QUrl& url, const QVariantMap& options = {});

    void configureServices();
    void setRoot(bool animated);
    NavigationController* makeMainController();
    HostingController* makeOnboardingController();

    static constexpr double rootSlideDuration = 0.6;
    // Longest wait for the catalogue before the first screen; the fetch goes on behind it.
    static constexpr std::chrono::seconds catalogueWait { 4 };

signals:
    // After every root switch, once the new root is installed.
    void rootInstalled();

private:
    QCoro::Task<> start();
    // Builds the main frame and its view ahead of the switch to it.
    void prepareMainController();
    // Draws a toast out of sight once the first screen is shown, so the first real toast does
    // not wait for the graphics driver.
    void prepareToastOnceShown();
    // The main frame's home page, once the frame is built.
    HomeViewModel* homePage() const;

    // The processing screen and consent alert over every root of the window.
    void installGenerationLayer();

    QPointer<Window> m_window;
    const DataBase m_history;
    GenerationSession* m_session;
    QPointer<QQuickItem> m_generationLayer;
    // Owned by the main frame's root controller.
    QPointer<RootViewModel> m_viewModel;
    std::unique_ptr<AppRouter> m_appRouter;
    // Built while the last onboarding page shows; the switch to the main frame takes it.
    std::unique_ptr<NavigationController> m_preparedMain;
};
