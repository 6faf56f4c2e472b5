#include "app/AppDelegate.h"
#include "app/Launch.h"
#include "platform/Window.h"
#include "ui/AssetCatalogue.h"
#include "ui/Fonts.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QQuickStyle>

#include "QuendraQmlPlugins.h"

int main(int argc, char* argv[])
{
    QGuiApplication application(argc, argv);
    QGuiApplication::setOrganizationName(QStringLiteral("Quendra"));
    QGuiApplication::setApplicationName(QStringLiteral("Quendra"));
    QGuiApplication::setApplicationVersion(QStringLiteral(QUENDRA_VERSION));
    QQuickStyle::setStyle(QStringLiteral("Basic"));

    loadApplicationFonts();

    QQmlApplicationEngine engine;
    registerAssetImageProvider(engine);
    if (!loadMainInterface(engine))
        return 1;
    Window window(qobject_cast<QQuickWindow*>(engine.rootObjects().constFirst()));
    AppDelegate delegate(&window);
    delegate.didFinishLaunching();
    return QGuiApplication::exec();
}
