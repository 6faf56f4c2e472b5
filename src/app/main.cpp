#include "app/AppDelegate.h"
#include "app/Launch.h"
#include "platform/SessionBus.h"
#include "platform/Window.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>

#include "QuendraQmlPlugins.h"

int main(int argc, char* argv[])
{
    useSessionBusOnlyWhenThere();
    QGuiApplication application(argc, argv);
    QGuiApplication::setOrganizationName(QStringLiteral("Quendra"));
    QGuiApplication::setApplicationName(QStringLiteral("Quendra"));
    QGuiApplication::setApplicationVersion(QStringLiteral(QUENDRA_VERSION));

    QQmlApplicationEngine engine;
    QQuickWindow* mainWindow = loadMainInterface(engine);
    if (!mainWindow)
        return 1;
    Window window(mainWindow);
    AppDelegate delegate(&window);
    delegate.didFinishLaunching();
    return QGuiApplication::exec();
}
