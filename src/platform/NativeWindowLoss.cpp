#include "platform/NativeWindowLoss.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QWindow>

#include <utility>

#include <xcb/xcb.h>

namespace
{

class NativeWindowLossFilter : public QObject, public QAbstractNativeEventFilter
{
public:
    NativeWindowLossFilter(QWindow* window, std::function<void()> lost)
        : QObject(window)
        , m_window(window)
        , m_lost(std::move(lost))
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }

    ~NativeWindowLossFilter() override { QCoreApplication::instance()->removeNativeEventFilter(this); }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (!m_lost || eventType != "xcb_generic_event_t" || !m_window->handle())
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        // The top bit marks events another client sent.
        if ((event->response_type & 0x7f) != XCB_DESTROY_NOTIFY)
            return false;
        if (static_cast<const xcb_destroy_notify_event_t*>(message)->window != m_window->winId())
            return false;
        // Drawing into the destroyed window corrupts memory in a software renderer: the window
        // lets go of it (and its scene graph of the surface) before anything else runs.
        m_window->destroy();
        std::exchange(m_lost, nullptr)();
        return true;
    }

private:
    QWindow* m_window;
    std::function<void()> m_lost;
};

} // namespace

void watchForNativeWindowLoss(QWindow* window, std::function<void()> lost)
{
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        new NativeWindowLossFilter(window, std::move(lost));
}
