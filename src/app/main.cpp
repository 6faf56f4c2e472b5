#include "app/Launch.h"
#include "ui/AssetCatalogue.h"
#include "ui/Fonts.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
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
    return QGuiApplication::exec();
}
