/*
 * Shared application object that tracks windows through QPointers, so destroyed windows drop out
 * without being unregistered. URL opening, the idle timer and background tasks are passed on to
 * their own shared services. windowSafeAreaInsets reads the most recently added window that is
 * still alive.
 */
#include "platform/Application.h"

#include "models/SharedSlot.h"
#include "platform/IdleTimer.h"
#include "platform/PlatformViewController.h"
#include "platform/URLHandler.h"
#include "platform/Window.h"

#include <QQmlEngine>

namespace
{

SharedSlot<Application>& sharedSlot()
{
    // The slot makes a plain Application when no other instance has been set.
    static SharedSlot<Application> slot([] { return std::make_shared<Application>(); });
    return slot;
}

} // namespace

std::shared_ptr<Application> Application::shared()
{
    return sharedSlot().get();
}

Application::Application() = default;

Application::~Application() = default;

QList<Window*> Application::windows() const
{
    QList<Window*> windows;
    // Entries become null when their window is destroyed, and those are skipped.
    for (const auto& window : m_windows) {
        if (window)
            windows.append(window);
    }
    return windows;
}

Window* Application::keyWindow() const
{
    return m_keyWindow;
}

PlatformViewController* Application::topViewController() const
{
    if (!m_keyWindow)
        return nullptr;
    auto* root = m_keyWindow->rootViewController();
    if (!root)
        return nullptr;
    // Only one level: if the presented controller presents another, the first one is still
    // returned.
    if (auto* presented = root->presentedViewController())
        return presented;
    return root;
}

bool Application::canOpenURL(const QUrl& url) const
{
    return URLHandler::shared()->canOpen(url);
}

bool Application::open(const QUrl& url)
{
    return URLHandler::shared()->open(url);
}

bool Application::isIdleTimerDisabled() const
{
    return IdleTimer::shared()->isIdleTimerDisabled();
}

void Application::setIdleTimerDisabled(bool disabled)
{
    IdleTimer::shared()->setIdleTimerDisabled(disabled);
}

BackgroundTaskIdentifier Application::beginBackgroundTask(const QString& name, std::function<void()> expirationHandler)
{
    return BackgroundTasks::shared()->beginBackgroundTask(name, std::move(expirationHandler));
}

void Application::endBackgroundTask(BackgroundTaskIdentifier identifier)
{
    BackgroundTasks::shared()->endBackgroundTask(identifier);
}

QQmlEngine* Application::qmlEngine() const
{
    return m_engine;
}

void Application::setQmlEngine(QQmlEngine* engine)
{
    m_engine = engine;
}

QObject* Application::delegate() const
{
    return m_delegate;
}

void Application::setDelegate(QObject* delegate)
{
    m_delegate = delegate;
}

void Application::addWindow(Window* window)
{
    // Dead entries are pruned on each add, and a window added twice is kept once.
    m_windows.removeAll(nullptr);
    if (!m_windows.contains(window))
        m_windows.append(window);
}

void Application::removeWindow(Window* window)
{
    m_windows.removeAll(window);
    m_windows.removeAll(nullptr);
    // Clearing the key window stops keyWindow from returning a window that was removed.
    if (m_keyWindow == window)
        m_keyWindow = nullptr;
}

void Application::setKeyWindow(Window* window)
{
    m_keyWindow = window;
}

QMarginsF windowSafeAreaInsets()
{
    const auto windows = Application::shared()->windows();
    // The last entry is the most recently added window that is still alive.
    return windows.isEmpty() ? QMarginsF() : windows.last()->safeAreaInsets();
}
