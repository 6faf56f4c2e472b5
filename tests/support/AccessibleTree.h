#pragma once

#include <QAccessible>
#include <QList>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

// One node of the tree that screen readers walk.
struct AccessibleNode {
    QAccessible::Role role = QAccessible::NoRole;
    QString name;
    QAccessible::State state;
    // The objectName of the object behind the node, for messages and lookups.
    QString objectName;
    int depth = 0;
};

// Switches accessibility on, as an assistive technology does: the controls there are take their
// roles. Without a screen reader on the bus, controls made afterwards take theirs only at the next
// switch.
void activateAccessibility();

// Every node under `root` (a window or an item), depth first, the root excluded. Invisible
// nodes are left out with their subtrees, as screen readers leave them.
QList<AccessibleNode> accessibleTree(QObject* root);

// The names a screen reader announces under `root`, in reading order.
QStringList accessibleNames(QObject* root);

// One line per node, indented by depth: role, name, selected/checked/disabled.
QString describe(const QList<AccessibleNode>& nodes);

// The controls among `nodes` that a screen reader could announce only by their role.
QList<AccessibleNode> unnamedControls(const QList<AccessibleNode>& nodes);

// Succeeds when every control shown under `root` (a window or an item) has a name, read with
// accessibility switched on; the message lists the unnamed ones and the whole tree.
::testing::AssertionResult everyControlIsNamed(QObject* root);

// The same for every text and heading too.
::testing::AssertionResult everyControlAndTextIsNamed(QObject* root);
