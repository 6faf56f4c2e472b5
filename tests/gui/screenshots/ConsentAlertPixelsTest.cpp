/*
 * Renders the consent alert on the page background, waits until the allow button is laid out, and
 * saves a screenshot. In each button's area it finds the pixel farthest from the colour near the
 * top-left corner. That ink must differ from the panel by more than 100 and lie within 40 of the
 * accent colour, where distance is the largest difference of any channel.
 */
#include "support/QmlHarness.h"
#include "support/TestSupport.h"

#include "ui/Colors.h"
#include "ui/Fonts.h"

#include <QSGRendererInterface>

#include <gtest/gtest.h>

namespace
{

int distance(const QColor& a, const QColor& b)
{
    // For example, (10,200,30) against (0,180,90) gives max(10, 20, 60) = 60.
    return std::max({ std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue()) });
}

// The colour of `item` (in points) that stands out most from its top-left corner, which the
// label never covers: the label's ink where it is fully covered.
QColor strongestInk(const QImage& image, QQuickItem* item, QColor* ground)
{
    const qreal scale = image.devicePixelRatio();
    // The item's bounds in scene points, multiplied by the image's pixel ratio to give pixels.
    const QRect area = QRectF(item->mapToScene(QPointF(0, 0)) * scale, item->size() * scale).toRect();
    *ground = image.pixelColor(area.topLeft() + QPoint(2, 2));
    QColor strongest = *ground;
    // Ties keep the first colour found, scanning row by row.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor colour = image.pixelColor(x, y);
            if (distance(colour, *ground) > distance(strongest, *ground))
                strongest = colour;
        }
    }
    return strongest;
}

} // namespace

// The alert's buttons are drawn in the accent colour on its dark panel.
TEST(ConsentAlertPixels, BothButtonsAreDrawnInTheAccentColour)
{
    ASSERT_TRUE(loadApplicationFonts());
    QmlHarness harness;
    auto* view = harness.load(R"(
        import QtQuick
        import Quendra.Ui
        Rectangle {
            color: Colors.bg
            UploadDataConfirmationModifier { objectName: "consent"; isPresented: true }
        })");
    ASSERT_NE(view, nullptr);
    // The test only runs on the OpenGL scene graph renderer.
    ASSERT_EQ(harness.window().rendererInterface()->graphicsApi(), QSGRendererInterface::OpenGL);
    auto* decline = harness.find(QStringLiteral("declineButton"), view);
    auto* allow = harness.find(QStringLiteral("allowButton"), view);
    ASSERT_NE(decline, nullptr);
    ASSERT_NE(allow, nullptr);
    // Waits for a laid-out button, because a zero-width area would hold no ink.
    ASSERT_TRUE(QmlHarness::waitFor([&] { return allow->isVisible() && allow->width() > 0; }));

    const QImage picture = harness.saveScreenshot(QStringLiteral("consent-alert.png"));
    const QColor accent = namedColor(ColorName::app);
    for (QQuickItem* button : { decline, allow }) {
        SCOPED_TRACE(button->objectName().toStdString());
        QColor panel;
        const QColor ink = strongestInk(picture, button, &panel);
        EXPECT_GT(distance(ink, panel), 100) << "the label hardly stands out: " << ink.name().toStdString();
        EXPECT_LE(distance(ink, accent), 40) << "the label is " << ink.name().toStdString();
    }
}
