#include "support/AccessibleTree.h"

#include <QMetaEnum>

namespace
{

void collect(QAccessibleInterface* node, int depth, QList<AccessibleNode>& nodes)
{
    for (int index = 0; index < node->childCount(); ++index) {
        QAccessibleInterface* child = node->child(index);
        if (!child || !child->isValid() || child->state().invisible)
            continue;
        const QObject* object = child->object();
        nodes.append({ child->role(), child->text(QAccessible::Name), child->state(),
            object ? object->objectName() : QString(), depth });
        collect(child, depth + 1, nodes);
    }
}

bool isControl(QAccessible::Role role)
{
    static const QList<QAccessible::Role> controls { QAccessible::Button, QAccessible::PageTab, QAccessible::CheckBox,
        QAccessible::RadioButton, QAccessible::Slider, QAccessible::SpinBox, QAccessible::ComboBox,
        QAccessible::EditableText };
    return controls.contains(role);
}

} // namespace

void activateAccessibility()
{
    QAccessible::setActive(true);
}

QList<AccessibleNode> accessibleTree(QObject* root)
{
    QList<AccessibleNode> nodes;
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
    QList<AccessibleNode> unnamed;
    for (const auto& node : nodes) {
        if (isControl(node.role) && node.name.trimmed().isEmpty())
            unnamed.append(node);
    }
    return unnamed;
}

::testing::AssertionResult everyControlIsNamed(QObject* root)
{
    // Without a screen reader on the bus, only the controls there are when accessibility is
    // switched on take their roles; one that listens has them all.
    activateAccessibility();
    const auto nodes = accessibleTree(root);
    const auto unnamed = unnamedControls(nodes);
    if (unnamed.isEmpty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "unnamed controls:\n"
                                         << describe(unnamed).toStdString() << "in\n"
                                         << describe(nodes).toStdString();
}
