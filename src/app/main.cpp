/*
 * Starts the application by setting process-wide behaviour before the Qt application object
 * exists, then installing the shared services over the history database and loading the main
 * interface. A failed load exits with status 1. After the event loop ends, an exit deadline is
 * armed before user defaults are flushed and the interface is torn down.
 */
#include "app/AppDelegate.h"
#include "app/InstalledServices.h"
#include "app/Launch.h"
#include "platform/FileSizeLimit.h"
#include "platform/LargeAllocations.h"
#include "platform/SessionBus.h"
#include "platform/UserDefaults.h"
#include "platform/Window.h"

#include <QGuiApplication>

#include "QuendraQmlPlugins.h"

int main(int argc, char* argv[])
{
    returnLargeAllocationsToTheSystem();
    SessionBus::useOnlyWhenThere();
    treatFileSizeLimitAsWriteError();
    QGuiApplication application(argc, argv);
    QGuiApplication::setOrganizationName(QStringLiteral("Quendra"));
    QGuiApplication::setApplicationName(QStringLiteral("Quendra"));
    QGuiApplication::setApplicationVersion(QStringLiteral(QUENDRA_VERSION));
    const DataBase history(standardDataFolder());
    installServices(history);

    std::unique_ptr<MainInterface> mainInterface = MainInterface::load(history);
    if (!mainInterface)
        return 1;
    // Closing the window ends the application, whatever the start task is still waiting for.
    QObject::connect(
        &mainInterface->window(), &Window::closed, &application, &QCoreApplication::quit, Qt::QueuedConnection);
    mainInterface->delegate().didFinishLaunching();
    const int status = QGuiApplication::exec();
    armExitDeadline(status, 1500);
    // On disk before the teardown, which the deadline may cut short.
    UserDefaults::standard()->synchronize();
    mainInterface.reset();
    return status;
}
