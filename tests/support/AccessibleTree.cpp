/*
 * Walks Qt's accessibility tree under a root object into a flat, depth-first list of nodes, then
 * turns that list into text, names or gtest assertions. accessibleTree asks the root for its
 * interface and hands it to collect, which recurses through visible, valid children and records
 * each one's role, name, state, objectName and depth. unnamedNodes filters that list by role for
 * blank names. everyNodeIsNamed switches accessibility on before reading the tree so that controls
 * carry their roles, and on failure reports the unnamed nodes and the whole tree.
 */
#include "support/AccessibleTree.h"

#include <QMetaEnum>

namespace
{

void collect(QAccessibleInterface* node, int depth, QList<AccessibleNode>& nodes)
{
    for (int index = 0; index < node->childCount(); ++index) {
        QAccessibleInterface* child = node->child(index);
        // Skipping a child here also drops its whole subtree, since collect is never called for
        // it.
        if (!child || !child->isValid() || child->state().invisible)
            continue;
        const QObject* object = child->object();
        // The root's direct children get depth 0, their children 1, and so on.
        nodes.append({ child->role(), child->text(QAccessible::Name), child->state(),
            object ? object->objectName() : QString(), depth });
        collect(child, depth + 1, nodes);
    }
}

// Static text and headings are added to these only by everyControlAndTextIsNamed.
const QList<QAccessible::Role> controlRoles { QAccessible::Button, QAccessible::PageTab, QAccessible::CheckBox,
    QAccessible::RadioButton, QAccessible::Slider, QAccessible::SpinBox, QAccessible::ComboBox,
    QAccessible::EditableText };

QList<AccessibleNode> unnamedNodes(const QList<AccessibleNode>& nodes, const QList<QAccessible::Role>& roles)
{
    QList<AccessibleNode> unnamed;
    for (const auto& node : nodes) {
        // Trimming makes a name of only spaces count as unnamed: " " becomes empty.
        if (roles.contains(node.role) && node.name.trimmed().isEmpty())
            unnamed.append(node);
    }
    return unnamed;
}

::testing::AssertionResult everyNodeIsNamed(QObject* root, const QList<QAccessible::Role>& roles)
{
    // Without a screen reader on the bus, only the controls there are when accessibility is
    // switched on take their roles; one that listens has them all.
    activateAccessibility();
    const auto nodes = accessibleTree(root);
    const auto unnamed = unnamedNodes(nodes, roles);
    if (unnamed.isEmpty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "unnamed nodes:\n"
                                         << describe(unnamed).toStdString() << "in\n"
                                         << describe(nodes).toStdString();
}

} // namespace

void activateAccessibility()
{
    QAccessible::setActive(true);
}

QList<AccessibleNode> accessibleTree(QObject* root)
{
    QList<AccessibleNode> nodes;
    // A root without an interface gives an empty list, so every assertion on it then succeeds.
    if (QAccessibleInterface* interface = QAccessible::queryAccessibleInterface(root))
        collect(interface, 0, nodes);
    return nodes;
}

QStringList accessibleNames(QObject* root)
{
    QStringList names;
    for (const auto& node : accessibleTree(root))
        names.append(node.name);
    return names;
}

QString describe(const QList<AccessibleNode>& nodes)
{
    const QMetaEnum roles = QMetaEnum::fromType<QAccessible::Role>();
    QString text;
    for (const auto& node : nodes) {
        // Example: a Button named "Save" at depth 1 becomes two spaces, then Button "Save".
        text += QString(node.depth * 2, u' ') + QString::fromLatin1(roles.valueToKey(node.role)) + u' ' + u'"'
            + node.name + u'"';
        if (node.state.selected)
            text += QStringLiteral(" selected");
        if (node.state.checked)
            text += QStringLiteral(" checked");
        if (node.state.disabled)
            text += QStringLiteral(" disabled");
        if (!node.objectName.isEmpty())
            text += QStringLiteral(" (") + node.objectName + u')';
        text += u'\n';
    }
    return text;
}

QList<AccessibleNode> unnamedControls(const QList<AccessibleNode>& nodes)
{
    return unnamedNodes(nodes, controlRoles);
}

::testing::AssertionResult everyControlIsNamed(QObject* root)
{
    return everyNodeIsNamed(root, controlRoles);
}

::testing::AssertionResult everyControlAndTextIsNamed(QObject* root)
{
    return everyNodeIsNamed(root, controlRoles + QList { QAccessible::StaticText, QAccessible::Heading });
}
