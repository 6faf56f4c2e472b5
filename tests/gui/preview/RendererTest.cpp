/*
 * Tests the preview composite built by AppImageRenderer. The result is drawn over the source at
 * the blend opacity, and the source is then laid on top in soft light at the same opacity. Pixels
 * are checked against a reference formula. Other tests cover a missing source (transparent
 * backdrop), a null result, cropping of a source with another aspect ratio, output size in points,
 * and the badge's layout and drawing. The fixture loads the application fonts once per suite
 * because the badge text is measured in them.
 */
#include "screens/preview/AppImageRenderer.h"
#include "ui/Colors.h"
#include "ui/Fonts.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

namespace
{

QImage filled(int width, int height, QColor color)
{
    // An opaque 32-bit image filled with one colour, so any pixel stands for the whole image.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// The W3C soft-light of one channel (0..1) of a backdrop under a source.
double softLight(double backdrop, double source)
{
    // For a source of 0.5 or less the backdrop is darkened. For example, backdrop 0.5 and source
    // 0.25 give 0.5 - 0.5·0.5·0.5 = 0.375.
    if (source <= 0.5)
        return backdrop - (1 - 2 * source) * backdrop * (1 - backdrop);
    // A source above 0.5 lightens towards d, which is a cubic in the backdrop up to 0.25 and its
    // square root above that.
    const double d = backdrop <= 0.25 ? ((16 * backdrop - 12) * backdrop + 4) * backdrop : std::sqrt(backdrop);
    return backdrop + (2 * source - 1) * (d - backdrop);
}

// One channel of the composite of uniform result and source colours at `blend`.
int expectedChannel(int result, int source, double blend)
{
    // Red of the first case: (200·0.5 + 30·0.5)/255 ≈ 0.451. Then lit = softLight(0.451, 0.118) ≈
    // 0.262, and 255·(0.451 + (0.262 - 0.451)·0.5) ≈ 90.9, which rounds to 91.
    const double under = (result * blend + source * (1 - blend)) / 255.0;
    const double lit = softLight(under, source / 255.0);
    // The soft-light layer is drawn at opacity `blend`, so the outcome lies that fraction of the
    // way from `under` to `lit`.
    return qRound(255 * (under + (lit - under) * blend));
}

class Renderer : public ::testing::Test
{
protected:
    // ASSERT_TRUE inside SetUpTestSuite stops the suite when the fonts fail to load.
    static void SetUpTestSuite() { ASSERT_TRUE(loadApplicationFonts()); }
};

} // namespace

TEST_F(Renderer, ResultOverSourceWithTheSoftLightLayerOnTop)
{
    const struct {
        QColor result;
        QColor source;
        double blend;
    } cases[] = {
        { QColor(200, 40, 90), QColor(30, 160, 220), 0.5 },
        { QColor(10, 250, 128), QColor(240, 20, 60), 0.25 },
        { QColor(128, 128, 128), QColor(90, 200, 10), 1.0 },
    };
    for (const auto& entry : cases) {
        // Labels any failure with the case's blend, since the three cases differ in it.
        SCOPED_TRACE(entry.blend);
        // Setting the last field to false leaves the badge out, so the centre pixel shows only the
        // composite.
        const auto output
            = AppImageRenderer { filled(80, 60, entry.result), filled(80, 60, entry.source), entry.blend, false }
                  .render();
        ASSERT_TRUE(output.has_value());
        EXPECT_EQ(output->size(), QSize(80, 60));
        const QColor pixel = output->pixelColor(40, 30);
        // A tolerance of 2 absorbs rounding in the 8-bit compositing.
        EXPECT_NEAR(pixel.red(), expectedChannel(entry.result.red(), entry.source.red(), entry.blend), 2);
        EXPECT_NEAR(pixel.green(), expectedChannel(entry.result.green(), entry.source.green(), entry.blend), 2);
        EXPECT_NEAR(pixel.blue(), expectedChannel(entry.result.blue(), entry.source.blue(), entry.blend), 2);
    }
}

TEST_F(Renderer, WithoutSourceOnlyTheResultAtBlendOverTransparency)
{
    QImage result = filled(40, 40, QColor(200, 100, 0));
    // With no source there is nothing under the result, so the pixel's alpha is the blend: 0.5·255
    // ≈ 128.
    const auto output = AppImageRenderer { result, std::nullopt, 0.5, false }.render();
    ASSERT_TRUE(output.has_value());
    const QColor pixel = output->pixelColor(5, 35);
    EXPECT_NEAR(pixel.alpha(), 128, 1);
    EXPECT_NEAR(pixel.red(), 200, 2);
    EXPECT_NEAR(pixel.green(), 100, 2);

    // A null result gives no image, even with the badge asked for.
    const AppImageRenderer empty { QImage(), std::nullopt, 0.5, true };
    EXPECT_FALSE(empty.render().has_value());
}

TEST_F(Renderer, ASourceOfAnotherProportionFillsTheFrameAndIsCropped)
{
    // Red, green and blue thirds: filling a square shows only the green middle.
    QImage source(300, 100, QImage::Format_RGB32);
    // The painter ends before the image is used as a source.
    QPainter painter(&source);
    painter.fillRect(0, 0, 100, 100, Qt::red);
    painter.fillRect(100, 0, 100, 100, Qt::green);
    painter.fillRect(200, 0, 100, 100, Qt::blue);
    painter.end();
    // At blend 0 neither the result nor the soft-light layer contributes, so only the source
    // shows. The 300×100 source is scaled to 150×50 to cover 50×50 and moved 50 left, leaving only
    // its green middle third.
    const auto output = AppImageRenderer { filled(50, 50, Qt::white), source, 0, false }.render();
    ASSERT_TRUE(output.has_value());
    EXPECT_EQ(output->size(), QSize(50, 50));
    for (const QPoint point : { QPoint(1, 1), QPoint(48, 25), QPoint(25, 48) })
        EXPECT_EQ(output->pixelColor(point), QColor(Qt::green)) << point.x() << "," << point.y();
}

TEST_F(Renderer, OutputHasOnePixelPerPointOfTheResult)
{
    // 200×100 pixels at ratio 2 are 100×50 points, and the output must be that size in pixels.
    QImage retina = filled(200, 100, Qt::gray);
    retina.setDevicePixelRatio(2);
    const auto output = AppImageRenderer { retina, filled(100, 50, Qt::black), 0.5, true }.render();
    ASSERT_TRUE(output.has_value());
    EXPECT_EQ(output->size(), QSize(100, 50));
}

TEST_F(Renderer, BadgeMeasuresDeriveFromTheWidth)
{
    const QImage device(1, 1, QImage::Format_RGB32);
    // The 1×1 image is the device handed to badgeLayout. For a 1024-wide frame, 102.4 is a tenth
    // and 51.2 a twentieth of the width.
    const auto badge = AppImageRenderer::badgeLayout(QSizeF(1024, 768), device);
    EXPECT_DOUBLE_EQ(badge.mark.width(), 102.4);
    EXPECT_DOUBLE_EQ(badge.mark.height(), 102.4);
    EXPECT_DOUBLE_EQ(badge.fontSize, 51.2);
    EXPECT_NEAR(badge.cornerRadius, 30.1, 0.05);
    EXPECT_DOUBLE_EQ(1024 - badge.background.right(), 16);
    EXPECT_DOUBLE_EQ(768 - badge.background.bottom(), 16);
    EXPECT_NEAR(badge.mark.left() - badge.background.left(), 24.38, 0.01);
    EXPECT_NEAR(badge.background.right() - badge.text.right(), 24.38, 0.01);
    // The background is as tall as the taller of mark and text, plus 16 above and 16 below.
    EXPECT_DOUBLE_EQ(badge.background.height(), std::max(102.4, badge.text.height()) + 32);
    EXPECT_DOUBLE_EQ(badge.text.left() - badge.mark.right(), 9);
    EXPECT_GT(badge.text.width(), badge.fontSize) << "the product name is measured in its face";
}

TEST_F(Renderer, WatermarkDrawsTheBadgeOnlyWhenChosen)
{
    // Near-white layers keep the plain output away from the badge colour bg2.
    const QImage result = filled(1024, 768, QColor(250, 250, 250));
    const QImage source = filled(1024, 768, QColor(250, 250, 250));
    const QImage device(1, 1, QImage::Format_RGB32);
    const auto badge = AppImageRenderer::badgeLayout(QSizeF(1024, 768), device);
    // Inside the badge, between its rounded corner and the mark.
    const QPoint inside(qRound(badge.background.left() + 12), qRound(badge.background.center().y()));
    const auto marked = AppImageRenderer { result, source, 0.5, true }.render();
    const auto plain = AppImageRenderer { result, source, 0.5, false }.render();
    ASSERT_TRUE(marked && plain);
    const QColor bg2 = namedColor(ColorName::bg2);
    const QColor badgePixel = marked->pixelColor(inside);
    EXPECT_NEAR(badgePixel.red(), bg2.red(), 2);
    EXPECT_NEAR(badgePixel.green(), bg2.green(), 2);
    EXPECT_NEAR(badgePixel.blue(), bg2.blue(), 2);
    EXPECT_NE(plain->pixelColor(inside), badgePixel);
    // Pixel (10,10) lies far from the badge at the bottom-right corner.
    EXPECT_EQ(marked->pixelColor(10, 10), plain->pixelColor(10, 10)) << "the rest is untouched";
}
