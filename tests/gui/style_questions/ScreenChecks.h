#pragma once

#include "support/AccessibleTree.h"
#include "support/QmlHarness.h"

#include <QAccessible>
#include <QQuickItem>
#include <QStringList>
#include <QTest>
#include <QWindow>
#include <QtQuickTest/quicktest.h>

#include <gtest/gtest.h>

// What a screen reader reads in a view's window, in reading order.
inline QStringList spokenNames(QQuickItem* view)
{
    activateAccessibility();
    return accessibleNames(view->window());
}

// Succeeds when every control, heading and text in the view's window has a name to read.
inline ::testing::AssertionResult everyNodeIsNamed(QQuickItem* view)
{
    return everyControlAndTextIsNamed(view->window());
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
