#pragma once

#include "services/DataBase.h"

#include <QUrl>

#include <memory>

class AppDelegate;
class QQmlApplicationEngine;
class QQuickWindow;
class Window;

// The QML file that every window of the application starts from.
inline const QUrl mainInterfaceUrl { QStringLiteral("qrc:/qt/qml/Quendra/App/MainInterface.qml") };

// Prepares the views (controls style, accessibility, fonts, image assets) and loads the main
// interface into the engine; its window, or null (after a console line) when it fails.
QQuickWindow* loadMainInterface(QQmlApplicationEngine& engine);

// The loaded main interface, its Window and the AppDelegate. Torn down so that no item outlives
// its window: the delegate first, then the root and every deletion still pending while the
// window stands, then the window, and the engine that made it last.
class MainInterface
{
public:
    // Null (after a console line) when the main interface cannot be loaded. The application
    // keeps its results in `history`.
    static std::unique_ptr<MainInterface> load(const DataBase& history);
    ~MainInterface();
    MainInterface(const MainInterface&) = delete;
    MainInterface& operator=(const MainInterface&) = delete;

    Window& window() const { return *m_window; }
    AppDelegate& delegate() const { return *m_delegate; }

private:
    MainInterface() = default;

    std::unique_ptr<QQmlApplicationEngine> m_engine;
    std::unique_ptr<Window> m_window;
    std::unique_ptr<AppDelegate> m_delegate;
};

// Call once the event loop has ended: the normal teardown still runs, but whatever it waits for
// (a host lookup, a keyring call, a pool thread) holds the closed application for no more than
// `deadlineMs`; then the process ends with `status`.
void armExitDeadline(int status, int deadlineMs);
