// The preview composite computes its soft-light layer itself; these compare it, byte for byte,
// with the raster engine drawing the same layers with CompositionMode_SoftLight.

#include "screens/preview/AppImageRenderer.h"
#include "screens/preview/SoftLightTable.h"
#include "ui/Fonts.h"

#include <QPainter>
#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace
{

// As the preview draws: the engine rounds an image drawn at an opacity differently without them.
constexpr auto renderHints = QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing;

// Opaque random pixels from a fixed seed, so every run draws the same cases. The OR sets alpha to
// 0xff; the picture is filled as 32-bit and then converted to the asked format.
QImage noise(int width, int height, quint32 seed, QImage::Format format = QImage::Format_RGB32)
{
    QRandomGenerator random(seed);
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = random.generate() | 0xff000000;
    }
    return picture.convertToFormat(format);
}

// Every pair of canvas and source bytes, in each channel in another arrangement.
QImage everyPair(bool asSource)
{
    // As canvas a pixel is (x, y, x^y), and as source it is (y, x, 255-x). At each pixel, red
    // meets red with canvas x and source y, covering all 65536 pairs, and green does the same. For
    // a fixed x, x^y runs through all 256 values against 255-x, so blue covers every pair too.
    QImage picture(256, 256, QImage::Format_RGB32);
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x)
            picture.setPixel(x, y, asSource ? qRgb(y, x, 255 - x) : qRgb(x, y, x ^ y));
    }
    return picture;
}

// Where the two images differ: the count of differing channels and the largest difference.
struct Difference {
    int channels = 0;
    int largest = 0;
};

// Compares only red, green and blue, over the size of `expected`; alpha is ignored.
Difference compare(const QImage& actual, const QImage& expected)
{
    Difference difference;
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            const QRgb a = actual.pixel(x, y);
            const QRgb e = expected.pixel(x, y);
            for (const int delta : { qRed(a) - qRed(e), qGreen(a) - qGreen(e), qBlue(a) - qBlue(e) }) {
                difference.channels += delta != 0;
                difference.largest = std::max(difference.largest, std::abs(delta));
            }
        }
    }
    return difference;
}

// A picture of the frame's size is drawn unscaled at the origin. Any other is scaled to cover the
// frame and centred, so its overflow falls off the canvas. For example, 500×180 into 333×257
// becomes about 713.9×257 at x ≈ -190.4.
void drawFilling(QPainter& painter, const QImage& picture, const QRect& frame)
{
    if (picture.size() == frame.size()) {
        painter.drawImage(0, 0, picture);
        return;
    }
    const QSizeF size = QSizeF(picture.size()).scaled(QSizeF(frame.size()), Qt::KeepAspectRatioByExpanding);
    painter.drawImage(QRectF(QPointF((frame.width() - size.width()) / 2, (frame.height() - size.height()) / 2), size),
        picture, picture.rect());
}

// The composite as one painter draws it, layer after layer.
QImage paintedComposite(const AppImageRenderer& renderer, QSize pixels)
{
    // The reference paints the same layers in turn: the source in full, the result at the blend,
    // the source in soft light at the blend, then the badge if chosen.
    QImage canvas(pixels, QImage::Format_RGB32);
    QPainter painter(&canvas);
    painter.setRenderHints(renderHints);
    drawFilling(painter, *renderer.original, canvas.rect());
    painter.setOpacity(renderer.blend);
    drawFilling(painter, renderer.image, canvas.rect());
    painter.setCompositionMode(QPainter::CompositionMode_SoftLight);
    drawFilling(painter, *renderer.original, canvas.rect());
    // Mode and opacity are reset so the badge is drawn plainly over the composite.
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setOpacity(1);
    if (renderer.watermark)
        AppImageRenderer::drawBadge(painter, QSizeF(pixels));
    return canvas;
}

class SoftLight : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(loadApplicationFonts()); }
};

} // namespace

TEST_F(SoftLight, TableMatchesTheEngineForEveryPairOfBytes)
{
    // Each channel of `under` meets each value of `over` once: as the canvas under the source in
    // soft light, and as the result drawn over the source before the soft light.
    const QImage under = everyPair(false);
    const QImage over = everyPair(true);
    // 0.001 and 0.999 sit next to the ends, where rounding of the opacity is most likely to
    // differ.
    for (const double opacity : { 0.0, 0.001, 0.2, 0.37, 0.5, 0.75, 0.999, 1.0 }) {
        SCOPED_TRACE(opacity);
        QImage lit = under;
        QImage composed = over;
        // `lit` is the source in soft light at the opacity over `under`. `composed` is `under` at
        // the opacity over the source, followed by the same soft-light layer.
        for (QImage* canvas : { &lit, &composed }) {
            QPainter painter(canvas);
            painter.setRenderHints(renderHints);
            painter.setOpacity(opacity);
            if (canvas == &composed)
                painter.drawImage(0, 0, under);
            painter.setCompositionMode(QPainter::CompositionMode_SoftLight);
            painter.drawImage(0, 0, over);
        }

        // The three-argument blendRow lays the source row onto `litFromTable` in place. The
        // four-argument one builds each row of `composedFromTable`, which starts unfilled, from
        // the source row and the result row.
        const SoftLightTable table(opacity);
        QImage litFromTable = under;
        QImage composedFromTable(256, 256, QImage::Format_RGB32);
        for (int y = 0; y < 256; ++y) {
            const auto* overRow = reinterpret_cast<const QRgb*>(over.constScanLine(y));
            table.blendRow(reinterpret_cast<QRgb*>(litFromTable.scanLine(y)), overRow, 256);
            table.blendRow(reinterpret_cast<QRgb*>(composedFromTable.scanLine(y)), overRow,
                reinterpret_cast<const QRgb*>(under.constScanLine(y)), 256);
        }
        for (const auto& [fromTable, painted] :
            { std::pair(&litFromTable, &lit), std::pair(&composedFromTable, &composed) }) {
            const Difference difference = compare(*fromTable, *painted);
            // Byte for byte: not a single channel may differ.
            EXPECT_EQ(difference.channels, 0) << "largest difference " << difference.largest;
        }
    }
}

// The picture is taken by value, so only this copy gets the ratio.
QImage atDensity(QImage picture, double ratio)
{
    picture.setDevicePixelRatio(ratio);
    return picture;
}

TEST_F(SoftLight, CompositeEqualsTheEnginesLayerByLayer)
{
    // The cases cover equal sizes, blends 0 and 1, sources shrunk and enlarged, rows over 4000
    // pixels wide, 24-bit and alpha formats, results at twice the density, and a single row.
    const struct {
        const char* name;
        QImage result;
        QImage source;
        double blend;
        bool watermark;
    } cases[] = {
        { "same size", noise(301, 203, 1), noise(301, 203, 2), 0.5, true },
        { "same size, blend 0", noise(301, 203, 1), noise(301, 203, 3), 0, false },
        { "same size, blend 1", noise(301, 203, 1), noise(301, 203, 4), 1, true },
        { "wider source, shrunk", noise(333, 257, 1), noise(500, 180, 5), 0.5, true },
        { "taller source, enlarged", noise(401, 301, 1), noise(120, 400, 6), 0.37, false },
        { "many chunks per band, scaled", noise(4099, 150, 1), noise(2000, 160, 7), 0.5, true },
        { "many chunks per band, same size", noise(4099, 150, 1), noise(4099, 150, 8), 0.63, false },
        { "source in 24-bit colour", noise(257, 199, 1), noise(257, 199, 9, QImage::Format_RGB888), 0.5, false },
        { "source with an alpha channel", noise(257, 199, 1), noise(257, 199, 10, QImage::Format_ARGB32), 0.5, true },
        { "result in 24-bit colour", noise(257, 199, 1, QImage::Format_RGB888), noise(257, 199, 11), 0.5, true },
        { "result at twice the density, same-size source", atDensity(noise(514, 398, 1), 2), noise(257, 199, 12), 0.5,
            false },
        { "result at twice the density, scaled source", atDensity(noise(8200, 300, 1), 2), noise(1800, 160, 13), 0.25,
            true },
        { "one row", noise(517, 1, 1), noise(517, 1, 14), 0.5, false },
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        // The last field turns the badge on, in which case the reference draws it as well.
        const AppImageRenderer renderer { entry.result, entry.source, entry.blend, entry.watermark };
        const auto rendered = renderer.render();
        ASSERT_TRUE(rendered.has_value());
        // Points, not pixels: a 514×398 result at ratio 2 gives a 257×199 output.
        const QSize points = entry.result.deviceIndependentSize().toSize();
        ASSERT_EQ(rendered->size(), points);
        // The reference is painted at the output's size, so both compare pixel for pixel.
        const Difference difference = compare(*rendered, paintedComposite(renderer, points));
        EXPECT_EQ(difference.channels, 0) << "largest difference " << difference.largest;
    }
}
