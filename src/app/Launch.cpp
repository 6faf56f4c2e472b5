#include "Launch.h"

#include "platform/ApplicationAccessibility.h"
#include "platform/ControlAccessibility.h"
#include "platform/ModalLayerAccessibility.h"
#include "platform/PlatformLook.h"
#include "ui/AssetCatalogue.h"
#include "ui/Colors.h"
#include "ui/Fonts.h"

#include <QLoggingCategory>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace
{

Q_LOGGING_CATEGORY(lcLaunch, "quendra.launch")

// The system screens the desktop stands in for take the application's colours and faces.
PlatformLook applicationLook()
{
    return { namedColor(ColorName::bg), namedColor(ColorName::bg2), Qt::white, namedColor(ColorName::app),
        appFont(u"Onest-Medium", 16), appFont(u"Onest-SemiBold", 17) };
}

} // namespace

QQuickWindow* loadMainInterface(QQmlApplicationEngine& engine)
{
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    installApplicationAccessibility();
    installControlAccessibility();
    installModalLayerAccessibility();
    loadApplicationFonts();
    setPlatformLook(applicationLook());
    registerAssetImageProvider(engine);

    bool failed = false;
    QObject::connect(&engine, &QQmlApplicationEngine::objectCreationFailed, &engine, [&failed](const QUrl& url) {
        qCCritical(lcLaunch).noquote() << "Could not create" << url.toString();
        failed = true;
    });
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.load(mainInterfaceUrl);
    if (failed || engine.rootObjects().isEmpty())
        return nullptr;
    return qobject_cast<QQuickWindow*>(engine.rootObjects().constFirst());
}

void armExitDeadline(int status, int deadlineMs)
{
    std::thread([status, deadlineMs] {
        std::this_thread::sleep_for(std::chrono::milliseconds(deadlineMs));
        std::fflush(nullptr);
        std::_Exit(status);
    }).detach();
}
