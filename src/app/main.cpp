#include "app/AppDelegate.h"
#include "app/Launch.h"
#include "platform/FileSizeLimit.h"
#include "platform/SessionBus.h"
#include "platform/Window.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>

#include "QuendraQmlPlugins.h"

int main(int argc, char* argv[])
{
    SessionBus::useOnlyWhenThere();
    treatFileSizeLimitAsWriteError();
    QGuiApplication application(argc, argv);
    QGuiApplication::setOrganizationName(QStringLiteral("Quendra"));
    QGuiApplication::setApplicationName(QStringLiteral("Quendra"));
    QGuiApplication::setApplicationVersion(QStringLiteral(QUENDRA_VERSION));

    QQmlApplicationEngine engine;
    QQuickWindow* mainWindow = loadMainInterface(engine);
    if (!mainWindow)
        return 1;
    Window window(mainWindow);
    // Closing the window ends the application, whatever the start task is still waiting for.
    QObject::connect(&window, &Window::closed, &application, &QCoreApplication::quit, Qt::QueuedConnection);
    AppDelegate delegate(&window);
    delegate.didFinishLaunching();
    const int status = QGuiApplication::exec();
    armExitDeadline(status, 1500);
    return status;
}
