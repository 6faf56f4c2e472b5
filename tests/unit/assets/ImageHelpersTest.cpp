/*
 * Tests the colour and image helpers. colorFromHex and its QML singleton turn an optional hex code
 * and an opacity into a colour. downscaledForUpload reduces an image by a step chosen from its
 * longer side in points, and resized caps the longer side at a given length. filledImage builds
 * plain test images with a chosen device pixel ratio, and sharesPixels tells whether a result is
 * the input image itself rather than a copy.
 */
#include "models/ImageHelpers.h"
#include "support/Noise.h"
#include "ui/ColorHex.h"

#include <QColorSpace>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <optional>

namespace
{

QImage filledImage(int width, int height, qreal devicePixelRatio = 1.0)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    image.setDevicePixelRatio(devicePixelRatio);
    return image;
}

bool sharesPixels(const QImage& a, const QImage& b)
{
    // The same buffer and the same cache key mean the result is the input itself, neither copied
    // nor written to since.
    return a.constBits() == b.constBits() && a.cacheKey() == b.cacheKey();
}

} // namespace

TEST(ColorFromHex, ReadsCodesLikeTheTextScanner)
{
    const struct {
        std::optional<QString> hex;
        QRgb expected;
    } cases[] = {
        { QStringLiteral("#40C8E0"), qRgb(64, 200, 224) },
        { QStringLiteral("40C8E0"), qRgb(64, 200, 224) },
        { QStringLiteral(" #ff9f0a\n"), qRgb(0xFF, 0x9F, 0x0A) },
        { QStringLiteral("\t#FF9F0A  "), qRgb(0xFF, 0x9F, 0x0A) },
        { QStringLiteral("#12345"), qRgb(0, 0, 0) },
        { QStringLiteral("#1234567"), qRgb(0, 0, 0) },
        { QStringLiteral("##40C8E0"), qRgb(0, 0, 0) },
        { QString(), qRgb(0, 0, 0) },
        { QStringLiteral("0x1234"), qRgb(0, 0x12, 0x34) },
        { QStringLiteral("12G456"), qRgb(0, 0, 0x12) },
        { QStringLiteral("GGGGGG"), qRgb(0, 0, 0) },
        { QStringLiteral("# 1234A"), qRgb(0x01, 0x23, 0x4A) },
        // Six characters as a reader counts them, though seven UTF-16 units.
        { QStringLiteral("12345\U0001F600"), qRgb(0x01, 0x23, 0x45) },
        { std::nullopt, qRgb(255, 255, 255) },
    };
    // The cases show the rules. Surrounding whitespace and one leading # are dropped, then exactly
    // six characters must remain, counted as characters rather than UTF-16 units. The number read
    // from their start may carry a 0x prefix or a leading space, and it stops at the first non-hex
    // character. That number is split into red, green and blue bytes, so 12G456 reads 0x12 and
    // gives blue 0x12. Any other length gives black, and a missing code gives white.
    for (const auto& [hex, expected] : cases) {
        const QColor color = colorFromHex(hex, 1.0);
        // At opacity 1 every result is fully opaque, so the expected RGB value is compared with an
        // alpha of FF added.
        EXPECT_EQ(color.rgba(), expected | 0xFF000000u) << (hex ? hex->toStdString() : "absent");
        EXPECT_EQ(color.spec(), QColor::Rgb);
    }
}

TEST(ColorFromHex, AppliesOpacityOnlyToCodes)
{
    // A missing code gives plain white and ignores the opacity, while an unreadable code becomes
    // black that still takes the opacity.
    EXPECT_EQ(colorFromHex(std::nullopt, 0.5), QColor(Qt::white));
    EXPECT_NEAR(colorFromHex(QStringLiteral("#40C8E0"), 0.5).alphaF(), 0.5, 1e-4);
    EXPECT_NEAR(colorFromHex(QStringLiteral("nothing"), 0.25).alphaF(), 0.25, 1e-4);
    // The opacity is clamped: 2.0 gives an alpha of 255, and -1.0 still yields a valid colour.
    EXPECT_EQ(colorFromHex(QStringLiteral("#40C8E0"), 2.0).alpha(), 255);
    EXPECT_TRUE(colorFromHex(QStringLiteral("#40C8E0"), -1.0).isValid());
}

TEST(ColorFromHex, QmlSingletonTreatsNullAndUndefinedAsAbsent)
{
    const ColorHex colorHex;
    // An empty QVariant and a null pointer both count as no code.
    EXPECT_EQ(colorHex.color(QVariant(), 0.5), QColor(Qt::white));
    EXPECT_EQ(colorHex.color(QVariant::fromValue(nullptr), 0.5), QColor(Qt::white));
    EXPECT_EQ(colorHex.color(QStringLiteral("#FF9F0A"), 1.0), QColor(0xFF, 0x9F, 0x0A));
}

TEST(DownscaledForUpload, DividesByTheStepOfTheLongerSideInPoints)
{
    const struct {
        QSize pixels;
        qreal scale;
        QSize expected;
    } cases[] = {
        { { 1000, 500 }, 1, { 800, 400 } },
        { { 500, 1000 }, 1, { 400, 800 } },
        { { 1999, 1000 }, 1, { 1599, 800 } },
        { { 2000, 1000 }, 1, { 1333, 667 } },
        { { 2999, 1500 }, 1, { 1999, 1000 } },
        { { 3000, 1500 }, 1, { 1500, 750 } },
        { { 4032, 3024 }, 1, { 2016, 1512 } },
        { { 3600, 2700 }, 3, { 960, 720 } },
        { { 2000, 1000 }, 2, { 800, 400 } },
        // 1999.5 points lies between the steps: redrawn at one pixel per point, not reduced.
        { { 3999, 2000 }, 2, { 2000, 1000 } },
    };
    // The cases show the divisor for each range of the longer side in points, which is pixels over
    // the device pixel ratio. Under 1000 nothing changes, 1000 to 1999 divides by 1.25, 2000 to
    // 2999 by 1.5, and 3000 and over by 2. So 2000 by 1000 becomes 1333 by 666.7, rounded to 667,
    // and 3600 at ratio 3 is 1200 points, giving 960 by 720.
    for (const auto& [pixels, scale, expected] : cases) {
        const QImage result = downscaledForUpload(filledImage(pixels.width(), pixels.height(), scale));
        EXPECT_EQ(result.size(), expected) << pixels.width() << "x" << pixels.height() << " @" << scale;
        // Every reduced image is labelled at one pixel per point.
        EXPECT_EQ(result.devicePixelRatio(), 1.0);
    }
}

TEST(DownscaledForUpload, ReturnsSmallAndEmptyImagesThemselves)
{
    const QImage small = filledImage(999, 500);
    EXPECT_TRUE(sharesPixels(downscaledForUpload(small), small));
    // 2997 pixels at ratio 3 is 999 points, below the first step, so this image also comes back
    // untouched.
    const QImage retina = filledImage(2997, 1500, 3);
    EXPECT_TRUE(sharesPixels(downscaledForUpload(retina), retina));
    EXPECT_TRUE(downscaledForUpload(QImage()).isNull());
}

// A photo decoded straight at its upload size keeps its size in points; reducing it again
// only relabels it, and must not copy the pixels the screen showing it still holds.
TEST(DownscaledForUpload, RelabelsAPhotoAlreadyAtItsUploadSizeWithoutCopyingIt)
{
    QImage decoded = filledImage(2016, 1512, 0.5);
    decoded.setColorSpace(QColorSpace::SRgb);
    QImage reduced = downscaledForUpload(decoded);
    // 2016 pixels at ratio 0.5 is 4032 points, which halves back to 2016 pixels, so only the ratio
    // changes.
    EXPECT_EQ(reduced.size(), QSize(2016, 1512));
    EXPECT_EQ(reduced.devicePixelRatio(), 1.0);
    EXPECT_EQ(reduced.constBits(), decoded.constBits());
    EXPECT_EQ(reduced.pixel(2015, 1511), decoded.pixel(2015, 1511));
    EXPECT_EQ(reduced.colorSpace(), decoded.colorSpace());
    // Written to, it takes a copy of its own and the shown photo stays as it was.
    reduced.setPixel(0, 0, qRgb(255, 0, 0));
    // Qt's implicit sharing detaches on the write, so only reduced gets a new buffer.
    EXPECT_NE(reduced.constBits(), decoded.constBits());
    EXPECT_EQ(decoded.pixel(0, 0), QColor(Qt::darkCyan).rgb());
}

TEST(DownscaledForUpload, KeepsTheContentInPlace)
{
    QImage image(2000, 1000, QImage::Format_RGB32);
    image.fill(Qt::red);
    // The left half is red and the right half blue, so a flipped or shifted result would put the
    // wrong colour near one of the tested corners.
    for (int y = 0; y < 1000; ++y) {
        for (int x = 1000; x < 2000; ++x)
            image.setPixel(x, y, qRgb(0, 0, 255));
    }
    const QImage result = downscaledForUpload(image);
    EXPECT_EQ(result.pixel(10, 10), qRgb(255, 0, 0));
    EXPECT_EQ(result.pixel(result.width() - 10, result.height() - 10), qRgb(0, 0, 255));
}

// Halving a photo takes a faster path than Qt's scaling; the picture and what the JPEG header
// reads from it stay the same.
TEST(DownscaledForUpload, HalvesAPhotoLikeQtsSmoothScaling)
{
    for (const auto format : { QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied }) {
        QImage photo(3000, 2000, format);
        Noise noises;
        for (int y = 0; y < photo.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(photo.scanLine(y));
            for (int x = 0; x < photo.width(); ++x) {
                const quint32 noise = noises.next();
                const int alpha = format == QImage::Format_RGB32 ? 255 : int(noise >> 24);
                // For RGB32 the alpha is 255 and qPremultiply leaves the channels as they are; for
                // the premultiplied format the random alpha gives real premultiplied values.
                line[x] = qPremultiply(qRgba(int(noise & 0xFF), int((noise >> 8) & 0xFF), (x + y) & 0xFF, alpha));
            }
        }
        // Different densities on each axis and a colour space other than sRGB show that the
        // metadata is carried over, not reset.
        photo.setDotsPerMeterX(2835);
        photo.setDotsPerMeterY(5670);
        photo.setColorSpace(QColorSpace::DisplayP3);
        // 3000 pixels at ratio 1 falls in the range that divides by 2, giving 1500 by 1000, the
        // size the Qt reference is scaled to.
        const QImage reduced = downscaledForUpload(photo);
        const QImage qt = photo.scaled(1500, 1000, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        ASSERT_EQ(reduced.size(), qt.size());
        EXPECT_EQ(reduced.format(), format);
        EXPECT_EQ(reduced.colorSpace(), photo.colorSpace());
        EXPECT_EQ(reduced.dotsPerMeterX(), 2835);
        EXPECT_EQ(reduced.dotsPerMeterY(), 5670);
        // Compared as stored: premultiplied channels, before any division by alpha.
        int largestDifference = 0;
        for (int y = 0; y < qt.height(); ++y) {
            const auto* ours = reduced.constScanLine(y);
            const auto* theirs = qt.constScanLine(y);
            for (qsizetype byte = 0; byte < qt.bytesPerLine(); ++byte)
                largestDifference = std::max(largestDifference, std::abs(int(ours[byte]) - int(theirs[byte])));
        }
        // Each stored byte may differ from Qt's by at most 1.
        EXPECT_LE(largestDifference, 1) << format;
    }
}

TEST(Resized, BringsTheLongerSideToTheMaximum)
{
    // Scaling 1000 by 3000 to a height of 1024 gives a width of 1000 × 1024 / 3000 ≈ 341.3, kept
    // as 341.
    EXPECT_EQ(resized(filledImage(2048, 1024), 1024).size(), QSize(1024, 512));
    EXPECT_EQ(resized(filledImage(1000, 3000), 1024).size(), QSize(341, 1024));
    // 4096 by 2048 at ratio 2 is 2048 points, and it comes out 1024 pixels wide at ratio 1.
    const QImage retina = resized(filledImage(4096, 2048, 2), 1024);
    EXPECT_EQ(retina.size(), QSize(1024, 512));
    EXPECT_EQ(retina.devicePixelRatio(), 1.0);
    // A sliver never collapses to an empty image.
    EXPECT_EQ(resized(filledImage(20000, 1), 1024).size(), QSize(1024, 1));
}

TEST(Resized, ReturnsImagesWithinTheMaximumThemselves)
{
    const QImage square = filledImage(1024, 1024);
    // A side of 1024 is not above the maximum, so the image is returned as it is.
    EXPECT_TRUE(sharesPixels(resized(square, 1024), square));
    const QImage retina = filledImage(2048, 2048, 2);
    // 2048 pixels at ratio 2 is 1024 points, so the limit is measured in points and this image is
    // kept.
    EXPECT_TRUE(sharesPixels(resized(retina, 1024), retina));
    EXPECT_TRUE(resized(QImage(), 1024).isNull());
}

TEST(Resized, LeavesImagesAloneForALengthThatIsNotPositive)
{
    const QImage image = filledImage(2048, 1024);
    for (const double length : { 0.0, -5.0, std::numeric_limits<double>::quiet_NaN() })
        EXPECT_TRUE(sharesPixels(resized(image, length), image)) << length;
}
