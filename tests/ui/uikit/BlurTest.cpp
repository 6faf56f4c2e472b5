/*
 * Checks that a Blur keeps as its tint the colour it was created with, even after its `color`
 * property is changed. It also checks that loading and updating it raise no warnings. Whether it
 * actually blurs is logged but not asserted.
 */
#include "QmlHarness.h"
#include "support/TestSupport.h"

#include <QColor>

#include <gtest/gtest.h>

#include "QuendraQmlPlugins.h"

TEST(Blur, KeepsTheTintItWasMadeWith)
{
    WarningCollector warnings;
    QmlHarness harness;
    auto* root = harness.load(R"(
        import QtQuick
        import Quendra.Ui
        Item {
            Rectangle { id: back; anchors.fill: parent; color: "red" }
            Blur { objectName: "blur"; anchors.fill: parent; backdrop: back; color: "#80102030" }
        })");
    auto* blur = harness.find(QStringLiteral("blur"), root);
    ASSERT_NE(blur, nullptr);
    EXPECT_EQ(blur->property("tint").value<QColor>(), QColor(QStringLiteral("#80102030")));
    // The change to `color` must not reach `tint`; the short wait lets any binding update before
    // the check.
    blur->setProperty("color", QColor(Qt::green));
    QmlHarness::wait(50);
    EXPECT_EQ(blur->property("tint").value<QColor>(), QColor(QStringLiteral("#80102030")));
    qInfo() << "blurring" << blur->property("blurring") << blur->property("shadersAvailable");
    EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join(u'\n').toStdString();
}
