/*
 * Tests the NavigationBar and MainNavigationBar QML components. The fixture's bar() places a
 * NavigationBar, built with the given property text, inside an Item that counts backs, so onBack
 * handlers can increment parent.backs. Bars that must stand on their own are loaded in a second
 * QmlHarness at width 390.
 */
#include "support/QmlHarness.h"
#include "support/TestSupport.h"

#include "ui/Colors.h"

#include <gtest/gtest.h>

#include "QuendraQmlPlugins.h"

namespace
{

class NavigationBars : public QmlViewTest
{
protected:
    QQuickItem* bar(const QByteArray& properties)
    {
        // The property text is spliced into the QML as is, so it must be valid QML bindings
        // separated by semicolons.
        auto* host = harness.load("import QtQuick\nimport Quendra.Ui\nItem { property int backs: 0\n"
                                  "NavigationBar { objectName: \"bar\"; width: parent.width; "
            + properties + " } }");
        return harness.find(QStringLiteral("bar"), host);
    }
};

} // namespace

TEST_F(NavigationBars, BackButtonShowsOnlyWithAnActionAndRunsItOnce)
{
    // One click on the back button runs onBack once, raising the host's counter to 1.
    auto* withBack = bar("title: \"History\"; hasBack: true; onBack: parent.backs += 1");
    auto* back = harness.find(QStringLiteral("backButton"), withBack);
    ASSERT_TRUE(back->isVisible());
    harness.click(back);
    EXPECT_EQ(withBack->parentItem()->property("backs").toInt(), 1);

    QmlHarness other;
    auto* host = other.load(R"(
        import QtQuick
        import Quendra.Ui
        NavigationBar { width: 390; title: "Settings" })");
    EXPECT_FALSE(other.find(QStringLiteral("backButton"), host)->isVisible());
    auto* title = other.find(QStringLiteral("title"), host);
    // Without a back button the title's centre is the bar's centre.
    EXPECT_DOUBLE_EQ(title->x() + title->width() / 2, host->width() / 2);
}

TEST_F(NavigationBars, LongTitleStaysClearOfTheSideAreas)
{
    auto* navigation = bar("title: \"A title far too long to fit in one line of the bar at this size\"; "
                           "hasBack: true");
    auto* title = harness.find(QStringLiteral("title"), navigation);
    const QRectF frame = title->mapRectToItem(navigation, QRectF(0, 0, title->width(), title->height()));
    // Even with the back button shown, a long title is held 66 points from each side and its text
    // fits within its width.
    EXPECT_DOUBLE_EQ(frame.left(), 66.0);
    EXPECT_DOUBLE_EQ(frame.right(), navigation->width() - 66.0);
    EXPECT_LE(title->property("contentWidth").toDouble(), title->width());
}

TEST_F(NavigationBars, BlurReachesUnderTheStatusBarWithADividerBelow)
{
    auto* navigation = bar("title: \"Create\"; topInset: 47");
    auto* blur = harness.find(QStringLiteral("barBlur"), navigation);
    auto* divider = harness.find(QStringLiteral("divider"), navigation);
    // With topInset 47 the blur starts 47 above the bar's top; the divider's bottom edge is the
    // bar's bottom, drawn in the w05 colour.
    EXPECT_DOUBLE_EQ(blur->mapToItem(navigation, QPointF(0, 0)).y(), -47.0);
    EXPECT_DOUBLE_EQ(divider->mapToItem(navigation, QPointF(0, divider->height())).y(), navigation->height());
    EXPECT_EQ(divider->property("color").value<QColor>(), namedColor(ColorName::w05));
}

TEST_F(NavigationBars, LogoAndLeftButtonChangeNothing)
{
    auto* plain = bar("title: \"Try on\"");
    // The child count and size are taken from the plain bar before showLogo is set on it.
    const auto childCount = plain->childItems().size();
    const QSizeF size = plain->size();
    plain->setProperty("showLogo", true);
    QmlHarness other;
    auto* host = other.load(R"(
        import QtQuick
        import Quendra.Ui
        NavigationBar {
            width: 390
            title: "Try on"
            showLogo: true
            leftButton: Component { Rectangle { objectName: "left"; width: 30; height: 30 } }
        })");
    // The leftButton component is never created, and a bar with a logo and a left button has the
    // same children and height as the plain one.
    EXPECT_EQ(other.find(QStringLiteral("left"), host), nullptr);
    EXPECT_EQ(host->childItems().size(), childCount);
    EXPECT_DOUBLE_EQ(host->implicitHeight(), size.height());
}

TEST(MainNavigationBar, TitleLeadsAndRightContentTrails)
{
    // The collector is created before the harness, so warnings raised while loading are caught.
    WarningCollector warnings;
    QmlHarness harness;
    auto* bar = harness.load(R"(
        import QtQuick
        import Quendra.Ui
        MainNavigationBar {
            title: "Quendra"
            rightButton: Component { Rectangle { objectName: "right"; width: 30; height: 30 } }
        })");
    auto* title = harness.find(QStringLiteral("title"), bar);
    auto* right = harness.find(QStringLiteral("right"), bar);
    ASSERT_NE(right, nullptr);
    // The title starts 16 from the left and is left-aligned, and the right button ends 16 from the
    // right edge.
    EXPECT_DOUBLE_EQ(title->mapToItem(bar, QPointF(0, 0)).x(), 16.0);
    EXPECT_EQ(title->property("horizontalAlignment").toInt(), int(Qt::AlignLeft));
    EXPECT_DOUBLE_EQ(right->mapToItem(bar, QPointF(right->width(), 0)).x(), bar->width() - 16.0);
    EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join(u'\n').toStdString();
}
