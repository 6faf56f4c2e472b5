#pragma once

#include "support/QmlHarness.h"

#include <QAccessible>
#include <QQuickItem>
#include <QStringList>
#include <QTest>
#include <QWindow>
#include <QtQuickTest/quicktest.h>

#include <gtest/gtest.h>

// What a screen reader finds in a view's window: each shown node of the accessible tree.
struct SpokenNode {
    QAccessible::Role role;
    QString name;
};

inline void collectSpokenNodes(QAccessibleInterface* node, QList<SpokenNode>& found)
{
    for (int index = 0; index < node->childCount(); ++index) {
        QAccessibleInterface* child = node->child(index);
        if (!child || child->state().invisible)
            continue;
        found.append({ child->role(), child->text(QAccessible::Name) });
        collectSpokenNodes(child, found);
    }
}

inline QList<SpokenNode> spokenNodes(QQuickItem* view)
{
    QAccessible::setActive(true);
    QList<SpokenNode> found;
    if (QAccessibleInterface* node = QAccessible::queryAccessibleInterface(view->window()))
        collectSpokenNodes(node, found);
    return found;
}

inline QStringList spokenNames(QQuickItem* view)
{
    QStringList names;
    for (const SpokenNode& node : spokenNodes(view))
        names.append(node.name);
    return names;
}

// Succeeds when every control, heading and text in the view's window has a name to read.
inline ::testing::AssertionResult everyNodeIsNamed(QQuickItem* view)
{
    static const QList<QAccessible::Role> named { QAccessible::Button, QAccessible::CheckBox, QAccessible::RadioButton,
        QAccessible::EditableText, QAccessible::StaticText, QAccessible::Heading };
    QStringList unnamed;
    for (const SpokenNode& node : spokenNodes(view)) {
        if (named.contains(node.role) && node.name.trimmed().isEmpty())
            unnamed.append(QString::number(node.role, 16));
    }
    if (unnamed.isEmpty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "unnamed nodes of roles 0x"
                                         << unnamed.join(QStringLiteral(", 0x")).toStdString();
}

// Types Latin-1 text into the window's focused item, one key at a time.
inline void typeText(QWindow& window, const QString& text)
{
    for (const QChar character : text)
        QTest::keyClick(&window, character.toLatin1());
}

// The colour of a rectangle's border.
inline QColor borderColor(QQuickItem* rectangle)
{
    return rectangle->property("border").value<QObject*>()->property("color").value<QColor>();
}

// Scrolls the flickable so that `target` stands in its upper part, then clicks it.
inline void scrollAndClick(QmlHarness& harness, QQuickItem* flickable, QQuickItem* target)
{
    auto* content = flickable->property("contentItem").value<QQuickItem*>();
    const qreal top = target->mapToItem(content, QPointF()).y();
    flickable->setProperty("contentY", std::max(0.0, top - 200));
    ASSERT_TRUE(QQuickTest::qWaitForPolish(flickable->window()));
    harness.click(target);
}
