/*
 * IdleTimer holds one application-wide flag and passes each change to a ScreenSaverInhibitor,
 * whose session-bus version turns inhibit and release into asynchronous Inhibit and UnInhibit
 * calls. The inhibitor keeps what is wanted apart from what the service has granted (a cookie) and
 * from a call still in flight, so that toggles made while a call is pending settle to the last
 * wish when the reply comes. The shared IdleTimer lives in a slot filled by setShared() or by the
 * factory handed to installDefault().
 */
#include "platform/IdleTimer.h"

#include "models/SharedSlot.h"
#include "platform/PlatformLogging.h"
#include "platform/SessionBus.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QPointer>

namespace
{

const QString screenSaverService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString screenSaverPath = QStringLiteral("/org/freedesktop/ScreenSaver");

class SessionBusScreenSaverInhibitor : public ScreenSaverInhibitor
{
public:
    ~SessionBusScreenSaverInhibitor() override
    {
        // Deleting the watcher drops its finished connection, so the handler that captures this
        // never runs after destruction.
        delete m_pending.data();
        // The static shared instance outlives the application object and its bus connection.
        if (QCoreApplication::instance())
            release();
    }

    void inhibit() override
    {
        m_wanted = true;
        // Already held or already requested: only the wish is noted, so repeated calls send a
        // single Inhibit.
        if (m_cookie || m_pending)
            return;
        auto bus = SessionBus::connection();
        // Without a bus nothing is sent; the wish stays set.
        if (!bus.isConnected())
            return;
        auto call = QDBusMessage::createMethodCall(
            screenSaverService, screenSaverPath, screenSaverService, QStringLiteral("Inhibit"));
        call << QCoreApplication::applicationName() << QStringLiteral("Generating an image");
        auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call));
        // The QPointer clears itself once the watcher is deleted.
        m_pending = watcher;
        QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [this, watcher] {
            watcher->deleteLater();
            m_pending = nullptr;
            const QDBusPendingReply<uint> reply = *watcher;
            if (reply.isError()) {
                qCDebug(lcIdleTimer) << "no screen-saver inhibit:" << reply.error().message();
                return;
            }
            // Kept even when a release came first, so that release() below has a cookie to send
            // back.
            m_cookie = reply.value();
            if (!m_wanted) // released while the call was on its way
                release();
        });
    }

    void release() override
    {
        m_wanted = false;
        if (!m_cookie) // a pending inhibit is released when its reply arrives
            return;
        auto call = QDBusMessage::createMethodCall(
            screenSaverService, screenSaverPath, screenSaverService, QStringLiteral("UnInhibit"));
        call << *m_cookie;
        SessionBus::connection().asyncCall(call);
        // Cleared without waiting for the reply, so a later inhibit() sends a new request.
        m_cookie.reset();
    }

private:
    bool m_wanted = false;
    std::optional<uint> m_cookie;
    QPointer<QDBusPendingCallWatcher> m_pending;
};

SharedSlot<IdleTimer>& sharedSlot()
{
    // Made without a default factory; installDefault() supplies one.
    static SharedSlot<IdleTimer> slot;
    return slot;
}

} // namespace

std::unique_ptr<ScreenSaverInhibitor> makeSessionBusScreenSaverInhibitor()
{
    return std::make_unique<SessionBusScreenSaverInhibitor>();
}

IdleTimer::IdleTimer(std::unique_ptr<ScreenSaverInhibitor> inhibitor, QObject* parent)
    : QObject(parent)
    , m_inhibitor(std::move(inhibitor))
{
}

IdleTimer::~IdleTimer() = default;

std::shared_ptr<IdleTimer> IdleTimer::shared()
{
    return sharedSlot().get();
}

void IdleTimer::setShared(std::shared_ptr<IdleTimer> instance)
{
    sharedSlot().set(std::move(instance));
}

void IdleTimer::setIdleTimerDisabled(bool disabled)
{
    // An unchanged value calls no inhibitor and emits no signal.
    if (m_disabled == disabled)
        return;
    m_disabled = disabled;
    qCDebug(lcIdleTimer) << "idle timer disabled:" << disabled;
    // With no inhibitor only the flag and the signal change.
    if (m_inhibitor) {
        if (disabled)
            m_inhibitor->inhibit();
        else
            m_inhibitor->release();
    }
    emit idleTimerDisabledChanged();
}

void IdleTimer::installDefault(std::function<std::shared_ptr<IdleTimer>()> makeDefault)
{
    sharedSlot().installDefault(std::move(makeDefault));
}
