#pragma once

#include <QList>
#include <QMarginsF>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include "platform/BackgroundTasks.h"

#include <functional>
#include <memory>

class PlatformViewController;
class QQmlEngine;
class Window;

// The shared application object: its windows, the key window, the application delegate and
// the URLs it can hand to other programs.
class Application : public QObject
{
    Q_OBJECT
public:
    Application();
    ~Application() override;

    static std::shared_ptr<Application> shared();

    QList<Window*> windows() const;
    Window* keyWindow() const;
    // The key window's root, or what that root presents (one level only); absent without either.
    PlatformViewController* topViewController() const;

    bool canOpenURL(const QUrl& url) const;
    // False when the desktop could not hand the URL to a program.
    bool open(const QUrl& url);

    // The idle-timer switch: while disabled, the screen neither dims nor locks.
    bool isIdleTimerDisabled() const;
    void setIdleTimerDisabled(bool disabled);

    // Background running time, ended explicitly by its identifier.
    BackgroundTaskIdentifier beginBackgroundTask(const QString& name, std::function<void()> expirationHandler);
    void endBackgroundTask(BackgroundTaskIdentifier identifier);

    // The engine that builds every view of the application.
    QQmlEngine* qmlEngine() const;
    void setQmlEngine(QQmlEngine* engine);

    // The application delegate (the object that set up the services at launch).
    QObject* delegate() const;
    void setDelegate(QObject* delegate);

    // Windows register themselves; the key window is the one made key last.
    void addWindow(Window* window);
    void removeWindow(Window* window);
    void setKeyWindow(Window* window);

private:
    QList<QPointer<Window>> m_windows;
    QPointer<Window> m_keyWindow;
    QPointer<QQmlEngine> m_engine;
    QPointer<QObject> m_delegate;
};

// Safe-area insets of the last window of the application; zero without windows.
QMarginsF windowSafeAreaInsets();
