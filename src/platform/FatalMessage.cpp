#include "platform/FatalMessage.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QWindow>

#include <mutex>

Q_LOGGING_CATEGORY(lcFatalMessage, "quendra.fatalmessage")

namespace
{

class WindowFatalMessage : public FatalMessage
{
public:
    void show(const QString& title, const QString& text) override
    {
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            return;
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
        QObject::connect(window, &QWindow::visibleChanged, &loop, [&loop](bool visible) {
            if (!visible)
                loop.quit();
        });
        window->show();
        loop.exec();
    }
};

std::mutex slotMutex;

std::shared_ptr<FatalMessage>& slot()
{
    static std::shared_ptr<FatalMessage> instance = std::make_shared<WindowFatalMessage>();
    return instance;
}

} // namespace

FatalMessage& FatalMessage::shared()
{
    const std::lock_guard lock(slotMutex);
    return *slot();
}

void FatalMessage::setShared(std::shared_ptr<FatalMessage> message)
{
    const std::lock_guard lock(slotMutex);
    slot() = std::move(message);
}
