/*
 * Checks that the consent alert's decline and allow buttons are drawn in the accent colour. The
 * alert is loaded presented over a background rectangle, and the test waits until the allow button
 * has a width before taking the screenshot. `pixelsLike` then counts the pixels inside each
 * button's area that come within a tolerance of the accent colour. More than 40 such pixels are
 * needed for each button.
 */
#include "QmlHarness.h"
#include "support/TestSupport.h"

#include "ui/Colors.h"
#include "ui/Fonts.h"

#include <QSGRendererInterface>

#include <gtest/gtest.h>

namespace
{

// Pixels of `item` (in points) drawn within a few steps of `colour`.
int pixelsLike(const QImage& image, QQuickItem* item, const QColor& colour)
{
    const qreal scale = image.devicePixelRatio();
    // The area is scaled into device pixels: an item at (10, 20) sized 50 × 30 at scale 2 covers x
    // 20 to 119 and y 40 to 99, or 6000 pixels.
    const QRect area = QRectF(item->mapToScene(QPointF(0, 0)) * scale, item->size() * scale).toRect();
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            // Each pixel is mapped back to points, because `looksLike` scales its point again; 24
            // is the per-channel tolerance.
            if (QmlHarness::looksLike(image, QPointF(x, y) / scale, colour, 24))
                ++count;
        }
    }
    return count;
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
    // The picture must come from the OpenGL renderer.
    ASSERT_EQ(harness.window().rendererInterface()->graphicsApi(), QSGRendererInterface::OpenGL);
    auto* decline = harness.find(QStringLiteral("declineButton"), view);
    auto* allow = harness.find(QStringLiteral("allowButton"), view);
    ASSERT_NE(decline, nullptr);
    ASSERT_NE(allow, nullptr);
    // Without this wait the screenshot could be taken before the buttons are laid out.
    ASSERT_TRUE(QmlHarness::waitFor([&] { return allow->isVisible() && allow->width() > 0; }));

    const QImage picture = harness.saveScreenshot(QStringLiteral("consent-alert.png"));
    const QColor accent = namedColor(ColorName::app);
    for (QQuickItem* button : { decline, allow }) {
        SCOPED_TRACE(button->objectName().toStdString());
        EXPECT_GT(pixelsLike(picture, button, accent), 40) << "the label is not drawn in the accent colour";
    }
}
