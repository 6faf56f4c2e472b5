/*
 * Tests the shared QML views Blur, PopupView and ActivityView, each loaded through the QmlViewTest
 * harness. The checks cover the blur's tint, which is kept from creation, the popup's fade and
 * completion timing, the popup's layout when it has no icon, and the activity view's fade in.
 * Timing is checked by polling with waits, with allowances for coarse timers.
 */
#include "support/QmlHarness.h"
#include "support/TestSupport.h"

#include <QColor>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include "QuendraQmlPlugins.h"

namespace
{

using SharedViews = QmlViewTest;

} // namespace

TEST_F(SharedViews, BlurKeepsTheTintItWasMadeWith)
{
    auto* root = harness.load(R"(
        import QtQuick
        import Quendra.Ui
        Item {
            Rectangle { id: back; anchors.fill: parent; color: "red" }
            Blur { objectName: "blur"; anchors.fill: parent; backdrop: back; color: "#80102030" }
        })");
    auto* blur = harness.find(QStringLiteral("blur"), root);
    ASSERT_NE(blur, nullptr);
    // The colour is changed after creation, and the 20 ms wait gives any binding time to update
    // the tint, which must still be the original.
    blur->setProperty("color", QColor(Qt::green));
    QmlHarness::wait(20);
    EXPECT_EQ(blur->property("tint").value<QColor>(), QColor(QStringLiteral("#80102030")));
}

TEST_F(SharedViews, PopupFadesInStaysFadesOutAndCompletesOnce)
{
    // The popup counts its completions and measures with Date.now() how long after creation the
    // last one came.
    auto* popup = harness.load(R"(
        import QtQuick
        import Quendra.Ui
        PopupView {
            property int completions: 0
            property real completedAfter: 0
            readonly property real madeAt: Date.now()
            text: "Saved"
            icon: "done"
            duration: 0.8
            onCompleted: { completions += 1; completedAfter = Date.now() - madeAt }
        })");
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(harness.find(QStringLiteral("icon"), popup)->isVisible());
    // It reaches near full opacity within 750 ms, starts fading out within a further 700 ms, and
    // has not completed by then.
    EXPECT_TRUE(QmlHarness::waitFor([&] { return popup->opacity() > 0.95; }, 750));
    EXPECT_TRUE(QmlHarness::waitFor([&] { return popup->opacity() < 0.9; }, 700));
    EXPECT_EQ(popup->property("completions").toInt(), 0);
    EXPECT_TRUE(QmlHarness::waitFor([&] { return popup->property("completions").toInt() == 1; }));
    // Coarse timers may fire up to 5% early.
    EXPECT_GE(popup->property("completedAfter").toDouble(), 1100 * 0.95);
    // A further 400 ms confirms the popup completes only once.
    QmlHarness::wait(400);
    EXPECT_EQ(popup->property("completions").toInt(), 1);
}

TEST_F(SharedViews, PopupWithoutIconShowsOnlyTheTextAndKeepsClearOfTheSides)
{
    // The 5 second duration keeps the popup on screen while its layout is checked.
    auto* popup = harness.load(R"(
        import QtQuick
        import Quendra.Ui
        PopupView {
            duration: 5
            text: "A message long enough to need more than one line in a phone-sized window, so it wraps"
        })");
    ASSERT_NE(popup, nullptr);
    auto* icon = harness.find(QStringLiteral("icon"), popup);
    auto* text = harness.find(QStringLiteral("text"), popup);
    auto* toast = harness.find(QStringLiteral("toast"), popup);
    EXPECT_FALSE(icon->isVisible());
    // The text sits 20 inside the toast, the toast stays at least 36 from each side of the popup,
    // and the long text wraps and is centred.
    EXPECT_DOUBLE_EQ(text->mapToItem(toast, QPointF(0, 0)).x(), 20.0);
    const QRectF frame = toast->mapRectToItem(popup, QRectF(0, 0, toast->width(), toast->height()));
    EXPECT_GE(frame.left(), 36.0);
    EXPECT_LE(frame.right(), popup->width() - 36.0);
    EXPECT_GT(text->property("lineCount").toInt(), 1);
    EXPECT_EQ(text->property("horizontalAlignment").toInt(), int(Qt::AlignHCenter));
}

TEST_F(SharedViews, ActivityViewStartsTransparentAndFadesIn)
{
    auto* view = harness.load(R"(
        import QtQuick
        import Quendra.Ui
        ActivityView {})");
    ASSERT_NE(view, nullptr);
    // The view starts below half opacity and must reach full opacity within one second.
    EXPECT_LT(view->opacity(), 0.5);
    EXPECT_TRUE(QmlHarness::waitFor([&] { return view->opacity() == 1.0; }, 1000));
}
