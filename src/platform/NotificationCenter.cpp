/*
 * Posts desktop notifications to the freedesktop notification service on the session bus and turns
 * a click on one back into a delegate call. add sends Notify asynchronously and, once the server
 * returns an id, records the content in m_shown under it. The ActionInvoked and NotificationClosed
 * signals subscribed in the constructor look that id up, so a click delivers the content and a
 * close forgets it. current() returns the single instance the shared slot builds on the session
 * bus.
 */
#include "platform/NotificationCenter.h"

#include "models/SharedSlot.h"
#include "platform/PlatformLogging.h"
#include "platform/SessionBus.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QTimer>

namespace
{

const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString path = QStringLiteral("/org/freedesktop/Notifications");
const QString interface = QStringLiteral("org.freedesktop.Notifications");
constexpr int busTimeoutMillis = 3000;

SharedSlot<NotificationCenter>& sharedSlot()
{
    // Its bus connection must end before the application object does.
    static SharedSlot<NotificationCenter> slot(
        [] { return std::make_shared<NotificationCenter>(SessionBus::connection()); }, SlotLifetime::application);
    return slot;
}

} // namespace

NotificationCenter::NotificationCenter(QDBusConnection bus, QObject* parent)
    : QObject(parent)
    , m_bus(std::move(bus))
{
    // Without a connection no signals are subscribed, so no click can ever reach the delegate.
    if (!m_bus.isConnected())
        return;
    m_bus.connect(
        service, path, interface, QStringLiteral("ActionInvoked"), this, SLOT(onActionInvoked(uint, QString)));
    m_bus.connect(
        service, path, interface, QStringLiteral("NotificationClosed"), this, SLOT(onNotificationClosed(uint, uint)));
}

std::shared_ptr<NotificationCenter> NotificationCenter::current()
{
    return sharedSlot().get();
}

void NotificationCenter::requestAuthorization(int options, AuthorizationCompletion completion)
{
    qCInfo(lcNotifications) << "Authorisation requested with options" << options;
    if (!m_bus.isConnected()) {
        // The completion is queued even on this early failure, so callers always see it run later
        // from the event loop, never inside this call.
        QTimer::singleShot(
            0, this, [completion] { completion(false, tr("No session bus to show notifications on.")); });
        return;
    }
    // GetServerInformation serves only as a probe: any reply at all means a notification server is
    // there.
    const auto message
        = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("GetServerInformation"));
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(message, busTimeoutMillis), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [completion](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        if (call->isError()) {
            completion(false, call->error().message());
            return;
        }
        completion(true, std::nullopt);
    });
}

void NotificationCenter::add(const NotificationContent& content)
{
    auto message = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("Notify"));
    // Arguments follow the Notify signature: application name, 0 for a new rather than replacing
    // notification, no icon, summary, body, actions as key and label pairs, no hints, and -1 for
    // the server's own expiry.
    message << QCoreApplication::applicationName() << 0u << QString() << content.title << content.body
            << QStringList { QStringLiteral("default"), tr("Open") } << QVariantMap() << -1;
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(message, busTimeoutMillis), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, content](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        const QDBusPendingReply<uint> reply = *call;
        if (reply.isError()) {
            qCWarning(lcNotifications) << "Could not show a notification:" << reply.error().message();
            return;
        }
        // The server's id is the key that ActionInvoked and NotificationClosed report back.
        m_shown.insert(reply.value(), content);
    });
}

void NotificationCenter::deliver(const NotificationResponse& response)
{
    if (!m_delegate) {
        qCInfo(lcNotifications) << "Tap without a delegate ignored";
        return;
    }
    // The completion handler is a no-op, so nothing waits for the delegate to finish.
    m_delegate->userNotificationCenter(*this, response, [] {});
}

void NotificationCenter::onActionInvoked(uint id, const QString& actionKey)
{
    if (actionKey != QLatin1String("default") || !m_shown.contains(id))
        return;
    // take removes the entry, so a repeated action for the same id delivers nothing more.
    deliver({ actionKey, m_shown.take(id) });
}

void NotificationCenter::onNotificationClosed(uint id, uint)
{
    m_shown.remove(id);
}
