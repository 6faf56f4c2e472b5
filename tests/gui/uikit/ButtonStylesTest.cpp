/*
 * Tests the shared button styles and two modifiers by loading small QML snippets through the
 * harness and reading their properties. The checks cover the disabled look, the pressed scale of
 * each style, and the selected fill and border. They also cover an outlined style that ignores the
 * colours it is given and a consent alert whose Allow runs its handler once and whose buttons both
 * dismiss it. The last check covers a text modifier's colour, alignment and width.
 */
#include "support/QmlHarness.h"
#include "support/TestSupport.h"

#include "ui/Colors.h"

#include <QColor>

#include <gtest/gtest.h>

#include "QuendraQmlPlugins.h"

namespace
{

class ButtonStyles : public QmlViewTest
{
protected:
    // Places the style at 20, 100 with a size of 300 by 56 and the text Go. `extra` is appended
    // inside the same braces, so it must hold valid QML property assignments.
    QQuickItem* make(const QByteArray& style, const QByteArray& extra = {})
    {
        return harness.load("import QtQuick\nimport Quendra.Ui\n" + style
            + " { x: 20; y: 100; width: 300; height: 56; text: \"Go\"; " + extra + " }");
    }
};

} // namespace

TEST_F(ButtonStyles, AppButtonDisabledDimsLabelAndFillAndDropsTheGlow)
{
    auto* button = make("AppButtonStyle", "color: \"red\"");
    ASSERT_NE(button, nullptr);
    auto* dimming = harness.find(QStringLiteral("dimming"), button);
    EXPECT_DOUBLE_EQ(button->property("labelOpacity").toDouble(), 1.0);
    EXPECT_DOUBLE_EQ(button->property("glowOpacity").toDouble(), 0.1);
    EXPECT_DOUBLE_EQ(dimming->opacity(), 0.0);

    // Disabling dims the label to 0.3, removes the glow and shows the dimming overlay at 0.8.
    // Re-enabling restores the label and the glow.
    button->setEnabled(false);
    EXPECT_DOUBLE_EQ(button->property("labelOpacity").toDouble(), 0.3);
    EXPECT_DOUBLE_EQ(button->property("glowOpacity").toDouble(), 0.0);
    EXPECT_DOUBLE_EQ(dimming->opacity(), 0.8);

    button->setEnabled(true);
    EXPECT_DOUBLE_EQ(button->property("labelOpacity").toDouble(), 1.0);
    EXPECT_DOUBLE_EQ(button->property("glowOpacity").toDouble(), 0.1);
}

TEST_F(ButtonStyles, EachStyleShrinksWhilePressedAndRestoresOnRelease)
{
    const struct {
        QByteArray style;
        double pressed;
    } cases[] = {
        { "AppButtonStyle", 0.97 },
        { "SelectedButtonStyle", 0.95 },
        { "OutlinedAppButtonStyle", 0.95 },
        { "TouchButtonStyle", 0.94 },
    };
    // Each style loads in its own harness, so its button is gone before the next style is loaded.
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.style.toStdString());
        QmlHarness local;
        auto* button = local.load(
            "import QtQuick\nimport Quendra.Ui\n" + entry.style + " { x: 20; y: 100; width: 300; height: 56 }");
        ASSERT_NE(button, nullptr);
        // The scale animates, so the test polls for up to 1500 ms and allows 0.002 either side of
        // the target.
        local.press(button);
        EXPECT_TRUE(QmlHarness::waitFor([&] { return std::abs(button->scale() - entry.pressed) < 0.002; }, 1500))
            << button->scale();
        local.release(button);
        EXPECT_TRUE(QmlHarness::waitFor([&] { return std::abs(button->scale() - 1.0) < 0.002; }, 1500));
    }
}

TEST_F(ButtonStyles, SelectedButtonSwitchesFillAndBorder)
{
    auto* button = make("SelectedButtonStyle", "border: 2");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->property("fillColor").value<QColor>(), namedColor(ColorName::grey20));
    // Unselected, the border is the fill's colour, so the outline fades in on selection.
    EXPECT_EQ(button->property("borderColor").value<QColor>(), namedColor(ColorName::grey20));

    button->setProperty("isSelected", true);
    QColor selectedFill = namedColor(ColorName::app);
    // The selected fill is the app colour at 12 percent alpha. It is compared through rgba, so
    // only the 8-bit channel values matter.
    selectedFill.setAlphaF(0.12f);
    EXPECT_EQ(button->property("fillColor").value<QColor>().rgba(), selectedFill.rgba());
    EXPECT_EQ(button->property("borderColor").value<QColor>(), namedColor(ColorName::app));
    // The style's border: 2 reaches the width of the background rectangle's border.
    EXPECT_DOUBLE_EQ(button->property("background")
                         .value<QQuickItem*>()
                         ->property("border")
                         .value<QObject*>()
                         ->property("width")
                         .toDouble(),
        2.0);
}

TEST_F(ButtonStyles, OutlinedButtonLooksTheSameWhateverItsColours)
{
    auto* first = make("OutlinedAppButtonStyle", "color: \"red\"; foreground: \"blue\"");
    // The label is the first child of the content item.
    auto* label = first->property("contentItem").value<QQuickItem*>()->childItems().first();
    const QColor firstLabel = label->property("color").value<QColor>();
    QmlHarness other;
    auto* second = other.load(R"(
        import QtQuick
        import Quendra.Ui
        OutlinedAppButtonStyle { width: 300; height: 56; text: "Go"; color: "green"; foreground: "yellow" })");
    auto* otherLabel = second->property("contentItem").value<QQuickItem*>()->childItems().first();
    // Two buttons given different colour and foreground values show one label colour, and that
    // colour is the app colour.
    EXPECT_EQ(otherLabel->property("color").value<QColor>(), firstLabel);
    EXPECT_EQ(firstLabel, namedColor(ColorName::app));
}

TEST_F(ButtonStyles, ConsentAlertOffersDeclineAndAllowAndRunsAllowOnce)
{
    const struct {
        const char* button;
        int allowed;
    } cases[] = { { "declineButton", 0 }, { "allowButton", 1 } };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.button);
        QmlHarness local;
        // The host wires up the modifier: its dismissal clears showConsent, and each allowed
        // signal adds one to allowed.
        auto* host = local.load(R"(
            import QtQuick
            import Quendra.Ui
            Item {
                property bool showConsent: true
                property int allowed: 0
                UploadDataConfirmationModifier {
                    objectName: "modifier"
                    isPresented: parent.showConsent
                    onAllowed: parent.allowed += 1
                    onDismissed: parent.showConsent = false
                }
            })");
        ASSERT_NE(host, nullptr);
        auto* alert = local.find<QObject>(QStringLiteral("consentAlert"), host);
        // The alert opens asynchronously, so the test waits for opened before reading its texts.
        ASSERT_TRUE(QmlHarness::waitFor([&] { return alert->property("opened").toBool(); }));
        auto* title = local.find<QObject>(QStringLiteral("consentTitle"), host);
        auto* message = local.find<QObject>(QStringLiteral("consentMessage"), host);
        EXPECT_EQ(title->property("text").toString(), QStringLiteral("We use AI to process your images"));
        EXPECT_EQ(message->property("text").toString(),
            QStringLiteral("Provided images will be securely sent to our server and processed by OpenAI or "
                           "Replicate to generate results. Do you agree? You can find more details in our "
                           "privacy policy."));
        auto* decline = local.find(QStringLiteral("declineButton"), host);
        auto* allow = local.find(QStringLiteral("allowButton"), host);
        ASSERT_NE(decline, nullptr);
        ASSERT_NE(allow, nullptr);
        EXPECT_EQ(decline->property("text").toString(), QStringLiteral("Decline"));
        EXPECT_EQ(allow->property("text").toString(), QStringLiteral("Allow"));
        // Decline stands to the left of Allow.
        EXPECT_LT(decline->mapToScene({ 0, 0 }).x(), allow->mapToScene({ 0, 0 }).x());

        local.click(local.find(QString::fromLatin1(entry.button), host));
        EXPECT_TRUE(QmlHarness::waitFor([&] { return !alert->property("visible").toBool(); }));
        EXPECT_FALSE(host->property("showConsent").toBool());
        // A short wait lets a late or repeated allowed signal land before the count is read.
        // Decline must leave it at 0 and Allow must make it exactly 1.
        QmlHarness::wait(50);
        EXPECT_EQ(host->property("allowed").toInt(), entry.allowed);
    }
}

TEST_F(ButtonStyles, TextSetupAppliesFontColourAndAlignmentAcrossTheWidth)
{
    // A TextSetupModifier inside a Column 300 wide is expected to span the column's full width.
    auto* column = harness.load(R"(
        import QtQuick
        import Quendra.Ui
        Column {
            width: 300
            TextSetupModifier {
                objectName: "text"
                text: "Title"
                font.pixelSize: 32
                color: "white"
                alignment: Qt.AlignHCenter
            }
        })");
    auto* text = harness.find(QStringLiteral("text"), column);
    EXPECT_DOUBLE_EQ(text->width(), column->width());
    EXPECT_EQ(text->property("horizontalAlignment").toInt(), int(Qt::AlignHCenter));
    EXPECT_EQ(text->property("color").value<QColor>(), QColor(Qt::white));
}
