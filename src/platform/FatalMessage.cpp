/*
 * Shows a fatal message as a QML window run in a nested event loop, and holds the process-wide
 * FatalMessage in a slot that start-up fills through installDefault or setShared.
 */
#include "platform/FatalMessage.h"

#include "models/SharedSlot.h"
#include "platform/PlatformLogging.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QWindow>

namespace
{

SharedSlot<FatalMessage>& sharedSlot()
{
    // Built without a maker, so what shared() returns before installDefault or setShared depends
    // on SharedSlot.
    static SharedSlot<FatalMessage> slot;
    return slot;
}

} // namespace

void WindowFatalMessage::show(const QString& title, const QString& text)
{
    // Without a QGuiApplication no window can be made, so the message is dropped without a word.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    // The engine must outlive the created object; the object is declared after it and so is
    // destroyed first.
    QQmlEngine engine;
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/qt/qml/Quendra/Platform/FatalMessage.qml")));
    const std::unique_ptr<QObject> object(component.createWithInitialProperties(
        { { QStringLiteral("heading"), title }, { QStringLiteral("message"), text } }));
    auto* window = qobject_cast<QWindow*>(object.get());
    if (!window) {
        qCWarning(lcFatalMessage) << "Cannot show the message:" << component.errorString();
        return;
    }
    QEventLoop loop;
    // The loop quits once the window is hidden, so show blocks its caller until the user closes
    // the message.
    QObject::connect(window, &QWindow::visibleChanged, &loop, [&loop](bool visible) {
        if (!visible)
            loop.quit();
    });
    window->show();
    loop.exec();
}

std::shared_ptr<FatalMessage> FatalMessage::shared()
{
    return sharedSlot().get();
}

void FatalMessage::setShared(std::shared_ptr<FatalMessage> message)
{
    sharedSlot().set(std::move(message));
}

void FatalMessage::installDefault(std::function<std::shared_ptr<FatalMessage>()> makeDefault)
{
    sharedSlot().installDefault(std::move(makeDefault));
}
