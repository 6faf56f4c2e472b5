/*
 * Answers questions about another process's interface through the AT-SPI accessibility bus, whose
 * address is fetched from `org.a11y.Bus` on the session bus. A query lists the registry's
 * applications, keeps those whose bus name belongs to the given process id, and searches each
 * breadth-first through shown nodes for a name. On each level, the state and name questions are
 * sent together, and every answer is awaited in a local event loop with a timeout. The public
 * methods differ in whether the match must have actions, and in what they then ask of it: nothing
 * more, its enabled state, or its screen extents.
 */
#include "AccessibilityBus.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusReply>
#include <QDBusVariant>
#include <QEventLoop>
#include <QRect>
#include <QTimer>

#include <optional>
#include <utility>

namespace
{

const QString accessibleInterface = QStringLiteral("org.a11y.atspi.Accessible");
const QString actionInterface = QStringLiteral("org.a11y.atspi.Action");
constexpr int callTimeoutMs = 5000;
// These are the ENABLED and SHOWING bits of an AT-SPI state set. Both lie in its first 32-bit
// word, the only word `hasStateIn` reads.
constexpr uint enabledState = 1u << 8;
constexpr uint showingState = 1u << 25;

// A bus name and an object path, which together address one accessible object.
struct Node {
    QString service;
    QString path;
};

// The session's accessibility bus, where applications publish their controls.
QDBusConnection joinAccessibilityBus()
{
    const QString service = QStringLiteral("org.a11y.Bus");
    const QString path = QStringLiteral("/org/a11y/bus");
    const QDBusReply<QString> address = QDBusConnection::sessionBus().call(
        QDBusMessage::createMethodCall(service, path, service, QStringLiteral("GetAddress")), QDBus::Block,
        callTimeoutMs);
    // Without a bus address, an unconnected connection is returned, so `isConnected` reports false
    // and calls get no reply.
    if (!address.isValid())
        return QDBusConnection(QStringLiteral("no accessibility bus"));
    // The connection is named "accessibility", and the destructor disconnects it by that name.
    return QDBusConnection::connectToBus(address.value(), QStringLiteral("accessibility"));
}

QDBusPendingCall ask(const QDBusConnection& bus, const Node& node, const QString& interface, const QString& method,
    const QVariantList& arguments = {})
{
    QDBusMessage message = QDBusMessage::createMethodCall(node.service, node.path, interface, method);
    message.setArguments(arguments);
    return bus.asyncCall(message, callTimeoutMs);
}

QDBusMessage answer(const QDBusPendingCall& pending)
{
    // Events go on meanwhile: the application may be waiting for this process (the clipboard).
    QDBusPendingCallWatcher watcher(pending);
    if (!watcher.isFinished()) {
        QEventLoop loop;
        QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
        // The timer ends the wait after the timeout even with no reply. `answer` then returns an
        // empty message, which `firstResult` turns into no result.
        QTimer::singleShot(callTimeoutMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return watcher.isFinished() ? watcher.reply() : QDBusMessage();
}

QDBusMessage call(const QDBusConnection& bus, const Node& node, const QString& interface, const QString& method,
    const QVariantList& arguments = {})
{
    return answer(ask(bus, node, interface, method, arguments));
}

QVariant firstResult(const QDBusMessage& reply)
{
    // Error replies, timeouts and replies without arguments all come back as an invalid
    // `QVariant`.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    return reply.arguments().constFirst();
}

QList<Node> childrenIn(const QDBusMessage& reply)
{
    const QVariant result = firstResult(reply);
    QList<Node> found;
    if (!result.canConvert<QDBusArgument>())
        return found;
    const auto list = result.value<QDBusArgument>();
    list.beginArray();
    while (!list.atEnd()) {
        Node child;
        QDBusObjectPath path;
        list.beginStructure();
        list >> child.service >> path;
        list.endStructure();
        child.path = path.path();
        found.append(child);
    }
    list.endArray();
    return found;
}

QList<Node> children(const QDBusConnection& bus, const Node& node)
{
    return childrenIn(call(bus, node, accessibleInterface, QStringLiteral("GetChildren")));
}

QDBusPendingCall askName(const QDBusConnection& bus, const Node& node)
{
    return ask(bus, node, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
        { accessibleInterface, QStringLiteral("Name") });
}

QString nameIn(const QDBusMessage& reply)
{
    // `Properties.Get` wraps the name in a variant, so it is unwrapped before conversion. A failed
    // reply yields an empty string.
    return firstResult(reply).value<QDBusVariant>().variant().toString();
}

bool hasStateIn(const QDBusMessage& reply, uint state)
{
    const auto states = qdbus_cast<QList<uint>>(firstResult(reply));
    // Only the first word of the state set is tested. An empty or unreadable set counts as not
    // having the state.
    return !states.isEmpty() && (states.constFirst() & state);
}

// Whether the node is something to act on (a button, a tab, a row), not a label.
bool isPressable(const QDBusConnection& bus, const Node& node)
{
    // Only whether the action list has any entry is checked. The actions themselves are not read.
    const QVariant result = firstResult(call(bus, node, actionInterface, QStringLiteral("GetActions")));
    if (!result.canConvert<QDBusArgument>())
        return false;
    const auto actions = result.value<QDBusArgument>();
    actions.beginArray();
    const bool any = !actions.atEnd();
    actions.endArray();
    return any;
}

// What a search looks for: something to act on, or any node (a text too).
enum class Sought { control, anyNode };

// Level by level through what is shown (a hidden node hides its subtree); the questions about
// one level go out together, so a search costs a few round trips per level.
std::optional<Node> findShown(const QDBusConnection& bus, const Node& root, const QString& name, Sought sought)
{
    // The search starts at the root's children, so the root itself is never matched.
    QList<Node> level = children(bus, root);
    while (!level.isEmpty()) {
        QList<std::pair<QDBusPendingCall, QDBusPendingCall>> questions;
        for (const Node& node : std::as_const(level))
            questions.append({ ask(bus, node, accessibleInterface, QStringLiteral("GetState")), askName(bus, node) });
        QList<QDBusPendingCall> childLists;
        for (qsizetype index = 0; index < level.size(); ++index) {
            // A node that is not showing gets no `GetChildren`, so its whole subtree is skipped.
            if (!hasStateIn(answer(questions[index].first), showingState))
                continue;
            // The `isPressable` round trip is made only for nodes whose name matches. The first
            // match in level order wins, so a shallower node beats a deeper one.
            if (nameIn(answer(questions[index].second)) == name
                && (sought == Sought::anyNode || isPressable(bus, level[index])))
                return level[index];
            // A node whose name matched but has no actions still has its children searched.
            childLists.append(ask(bus, level[index], accessibleInterface, QStringLiteral("GetChildren")));
        }
        level.clear();
        for (const QDBusPendingCall& childList : std::as_const(childLists))
            level.append(childrenIn(answer(childList)));
    }
    return std::nullopt;
}

qint64 processOf(const QDBusConnection& bus, const Node& node)
{
    const QDBusReply<uint> pid = bus.interface()->servicePid(node.service);
    // When the owner's process id cannot be read, the result is -1.
    return pid.isValid() ? qint64(pid.value()) : -1;
}

std::optional<Node> findShownIn(const QDBusConnection& bus, qint64 process, const QString& name, Sought sought)
{
    const Node registry { QStringLiteral("org.a11y.atspi.Registry"),
        QStringLiteral("/org/a11y/atspi/accessible/root") };
    const auto applications = children(bus, registry);
    // Several applications can belong to one process. Each is searched in the registry's order
    // until one holds a match.
    for (const Node& candidate : applications) {
        if (processOf(bus, candidate) != process)
            continue;
        if (auto found = findShown(bus, candidate, name, sought))
            return found;
    }
    return std::nullopt;
}

} // namespace

AccessibilityBus::AccessibilityBus()
    : m_bus(joinAccessibilityBus())
{
}

AccessibilityBus::~AccessibilityBus()
{
    QDBusConnection::disconnectFromBus(m_bus.name());
}

bool AccessibilityBus::isConnected() const
{
    return m_bus.isConnected();
}

bool AccessibilityBus::shows(qint64 process, const QString& name) const
{
    return findShownIn(m_bus, process, name, Sought::control).has_value();
}

bool AccessibilityBus::showsText(qint64 process, const QString& name) const
{
    return findShownIn(m_bus, process, name, Sought::anyNode).has_value();
}

bool AccessibilityBus::showsEnabled(qint64 process, const QString& name) const
{
    const auto control = findShownIn(m_bus, process, name, Sought::control);
    // The found control's state is asked for again here, in a separate round trip, to read the
    // enabled bit.
    return control && hasStateIn(call(m_bus, *control, accessibleInterface, QStringLiteral("GetState")), enabledState);
}

std::optional<QPoint> AccessibilityBus::centreOf(qint64 process, const QString& name) const
{
    const auto control = findShownIn(m_bus, process, name, Sought::control);
    if (!control)
        return std::nullopt;
    // Qt places the controls of a popup wrongly in window coordinates, not in the screen's.
    constexpr uint screenCoordinates = 0;
    const QVariant result = firstResult(call(m_bus, *control, QStringLiteral("org.a11y.atspi.Component"),
        QStringLiteral("GetExtents"), { QVariant::fromValue(screenCoordinates) }));
    if (!result.canConvert<QDBusArgument>())
        return std::nullopt;
    const auto extents = result.value<QDBusArgument>();
    int x = 0, y = 0, width = 0, height = 0;
    extents.beginStructure();
    extents >> x >> y >> width >> height;
    extents.endStructure();
    // Extents of (100, 200, 40, 20) give a `QRect` whose right edge is 139 and bottom edge 219, so
    // the centre is (119, 209).
    return QRect(x, y, width, height).center();
}
