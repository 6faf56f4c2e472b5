#pragma once

#include <QAccessible>
#include <QList>
#include <QString>
#include <QStringList>

// One node of the tree that screen readers walk.
struct AccessibleNode {
    QAccessible::Role role = QAccessible::NoRole;
    QString name;
    QAccessible::State state;
    // The objectName of the object behind the node, for messages and lookups.
    QString objectName;
    int depth = 0;
};

// Switches accessibility on, as an assistive technology does; call before the views are made,
// so controls take their roles.
void activateAccessibility();

// Every node under `root` (a window or an item), depth first, the root excluded. Invisible
// nodes are left out with their subtrees, as screen readers leave them.
QList<AccessibleNode> accessibleTree(QObject* root);

// The names a screen reader announces under `root`, in reading order.
QStringList accessibleNames(QObject* root);

// One line per node, indented by depth: role, name, selected/checked/disabled.
QString describe(const QList<AccessibleNode>& nodes);
