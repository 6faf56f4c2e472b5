#include "Launch.h"

#include "app/AppDelegate.h"
#include "app/AppLogging.h"
#include "platform/ApplicationAccessibility.h"
#include "platform/ControlAccessibility.h"
#include "platform/ModalLayerAccessibility.h"
#include "platform/PlatformLook.h"
#include "platform/Window.h"
#include "ui/AssetCatalogue.h"
#include "ui/Colors.h"
#include "ui/Fonts.h"

#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace
{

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

std::unique_ptr<MainInterface> MainInterface::load(const DataBase& history)
{
    std::unique_ptr<MainInterface> loaded(new MainInterface);
    loaded->m_engine = std::make_unique<QQmlApplicationEngine>();
    QQuickWindow* quickWindow = loadMainInterface(*loaded->m_engine);
    if (!quickWindow)
        return nullptr;
    loaded->m_window = std::make_unique<Window>(quickWindow);
    loaded->m_delegate = std::make_unique<AppDelegate>(loaded->m_window.get(), history);
    return loaded;
}

MainInterface::~MainInterface()
{
    if (!m_window)
        return;
    m_delegate.reset();
    m_window->setRootViewController(nullptr);
    // Released views, popped screens and finished layers go while their window still exists. A
    // view deleted here hands its delegates to deferred deletion in turn, so each pass frees what
    // the previous one released; the nesting of views is only a few levels deep.
    constexpr int deletionPasses = 8;
    for (int pass = 0; pass < deletionPasses; ++pass)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_window.reset();
    m_engine.reset();
}

void armExitDeadline(int status, int deadlineMs)
{
    std::thread([status, deadlineMs] {
        std::this_thread::sleep_for(std::chrono::milliseconds(deadlineMs));
        std::fflush(nullptr);
        std::_Exit(status);
    }).detach();
}
