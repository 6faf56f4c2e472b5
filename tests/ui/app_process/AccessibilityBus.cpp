/*
 * Finds and measures controls of a running application through the AT-SPI accessibility bus over
 * D-Bus. The constructor asks the session bus for the accessibility bus's address and opens a
 * named private connection to it. `shows` and `centreOf` list the registry's applications, keep
 * those whose D-Bus service belongs to the given process id, and walk their accessible trees depth
 * first, skipping hidden subtrees, until a pressable node with the wanted name turns up. Every
 * lookup walks the tree again over blocking calls, each limited by one timeout, and nothing is
 * cached between calls.
 */
#include "AccessibilityBus.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVariant>
#include <QRect>

#include <optional>

namespace
{

const QString accessibleInterface = QStringLiteral("org.a11y.atspi.Accessible");
const QString actionInterface = QStringLiteral("org.a11y.atspi.Action");
// Limit for each single D-Bus call, so a tree walk can take many times this long.
constexpr int callTimeoutMs = 5000;
// Bit tested in the first 32-bit word of the state set that GetState returns.
constexpr uint showingState = 1u << 25;

// Address of one accessible object: the bus name that owns it and its object path.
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
    // With no address there is nothing to join; a connection under a name that was never opened
    // reports itself as not connected, which `isConnected` passes on.
    if (!address.isValid())
        return QDBusConnection(QStringLiteral("no accessibility bus"));
    // The connection is registered as "accessibility"; the destructor disconnects it by that same
    // name.
    return QDBusConnection::connectToBus(address.value(), QStringLiteral("accessibility"));
}

QDBusMessage call(const QDBusConnection& bus, const Node& node, const QString& interface, const QString& method,
    const QVariantList& arguments = {})
{
    QDBusMessage message = QDBusMessage::createMethodCall(node.service, node.path, interface, method);
    message.setArguments(arguments);
    // Events go on meanwhile: the application may be waiting for this process (the clipboard).
    return bus.call(message, QDBus::BlockWithGui, callTimeoutMs);
}

// Error replies and empty replies both give an invalid QVariant, so callers treat a failed call
// like an empty answer.
QVariant firstResult(const QDBusMessage& reply)
{
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    return reply.arguments().constFirst();
}

// GetChildren answers an array of (bus name, object path) structures; anything else gives an empty
// list, ending the walk below this node.
QList<Node> children(const QDBusConnection& bus, const Node& node)
{
    const QVariant result = firstResult(call(bus, node, accessibleInterface, QStringLiteral("GetChildren")));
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

QString nameOf(const QDBusConnection& bus, const Node& node)
{
    const QVariant name = firstResult(call(bus, node, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("Get"), { accessibleInterface, QStringLiteral("Name") }));
    // Properties.Get wraps the value in a D-Bus variant, so it is unwrapped twice; a failed call
    // gives an empty name.
    return name.value<QDBusVariant>().variant().toString();
}

bool isShowing(const QDBusConnection& bus, const Node& node)
{
    const QVariant result = firstResult(call(bus, node, accessibleInterface, QStringLiteral("GetState")));
    const auto states = qdbus_cast<QList<uint>>(result);
    // A failed call or an empty state list counts as hidden.
    return !states.isEmpty() && (states.constFirst() & showingState);
}

// Whether the node is something to act on (a button, a tab, a row), not a label.
bool isPressable(const QDBusConnection& bus, const Node& node)
{
    // Any action at all makes a node pressable; a failed call or an empty action list does not.
    const QVariant result = firstResult(call(bus, node, actionInterface, QStringLiteral("GetActions")));
    if (!result.canConvert<QDBusArgument>())
        return false;
    const auto actions = result.value<QDBusArgument>();
    actions.beginArray();
    const bool any = !actions.atEnd();
    actions.endArray();
    return any;
}

// Depth first through what is shown: a hidden node hides its subtree.
std::optional<Node> findShown(const QDBusConnection& bus, const Node& node, const QString& name)
{
    // A shown node whose name matches but which has no actions is descended into, so a labelled
    // button inside a named container can still be found.
    const auto nodes = children(bus, node);
    for (const Node& child : nodes) {
        if (!isShowing(bus, child))
            continue;
        if (nameOf(bus, child) == name && isPressable(bus, child))
            return child;
        if (auto found = findShown(bus, child, name))
            return found;
    }
    return std::nullopt;
}

qint64 processOf(const QDBusConnection& bus, const Node& node)
{
    // The process id comes from the bus daemon; -1 on failure never matches a real process, so
    // that application is skipped.
    const QDBusReply<uint> pid = bus.interface()->servicePid(node.service);
    return pid.isValid() ? qint64(pid.value()) : -1;
}

std::optional<Node> findControl(const QDBusConnection& bus, qint64 process, const QString& name)
{
    // The registry root's children are the applications that publish accessible trees.
    const Node registry { QStringLiteral("org.a11y.atspi.Registry"),
        QStringLiteral("/org/a11y/atspi/accessible/root") };
    const auto applications = children(bus, registry);
    for (const Node& candidate : applications) {
        if (processOf(bus, candidate) != process)
            continue;
        // The first match in the first application of that process is returned; later applications
        // are not searched.
        if (auto found = findShown(bus, candidate, name))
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
    // Ends the private connection the constructor opened under this name.
    QDBusConnection::disconnectFromBus(m_bus.name());
}

bool AccessibilityBus::isConnected() const
{
    return m_bus.isConnected();
}

bool AccessibilityBus::shows(qint64 process, const QString& name) const
{
    // Walks the tree afresh on each call, so the answer reflects what is shown now.
    return findControl(m_bus, process, name).has_value();
}

std::optional<QPoint> AccessibilityBus::centreOf(qint64 process, const QString& name) const
{
    const auto control = findControl(m_bus, process, name);
    if (!control)
        return std::nullopt;
    // Asks for extents relative to the window rather than the screen.
    constexpr uint windowCoordinates = 1;
    const QVariant result = firstResult(call(m_bus, *control, QStringLiteral("org.a11y.atspi.Component"),
        QStringLiteral("GetExtents"), { QVariant::fromValue(windowCoordinates) }));
    if (!result.canConvert<QDBusArgument>())
        return std::nullopt;
    const auto extents = result.value<QDBusArgument>();
    int x = 0, y = 0, width = 0, height = 0;
    extents.beginStructure();
    // GetExtents answers a structure of four 32-bit integers: x, y, width and height.
    extents >> x >> y >> width >> height;
    extents.endStructure();
    // QRect's centre rounds down within the last pixel: x 10, y 20, width 100, height 40 gives
    // right 109 and bottom 59, so the centre is (59, 39).
    return QRect(x, y, width, height).center();
}
