/*
 * Checks ImageEditorService::applyPreset end to end on whole QImages. The tests cover input that
 * cannot be rendered, a neutral preset that must return the image bit for bit, and exposure
 * checked against the sRGB transfer functions. They also cover alpha and 16-bit formats, the
 * shadows mapping and extreme settings. One test rebuilds every expected pixel on its own: it
 * makes a PixelProgram from filterStagesForPreset, decodes each 8-bit level with srgbDecodeTable8,
 * runs one pixel and encodes it with SrgbEncoder8, so the service's whole-image rendering must
 * give exactly the per-pixel result. Helpers build presets and test images, and each test makes
 * its own service.
 */
#include "filters/FilterStages.h"
#include "filters/ImageEditorService.h"
#include "filters/PixelProgram.h"
#include "filters/SrgbTransfer.h"

#include <gtest/gtest.h>

#include <QColor>

#include <cmath>
#include <limits>
#include <vector>

namespace
{

using Preset = ImageEditorService::XMPPreset;

// Sets only exposure, leaving every other optional field absent, which the exact doubling checks
// below rely on.
Preset exposurePreset(float ev)
{
    Preset preset;
    preset.exposure = ev;
    return preset;
}

// Every 8-bit level in every channel, with varying alpha.
QImage levelsImage()
{
    // With 256 columns each x is one level. The multipliers 7, 13 and 31 are odd, so (x · k) % 256
    // also visits every level once, and every channel of every row runs through all 256 levels.
    // Alpha rises in row 0, falls in row 2 and stays opaque in row 1.
    QImage image(256, 3, QImage::Format_RGBA8888);
    for (int x = 0; x < 256; ++x) {
        image.setPixelColor(x, 0, QColor(x, 255 - x, (x * 7) % 256, x));
        image.setPixelColor(x, 1, QColor((x * 13) % 256, x, 255 - x, 255));
        image.setPixelColor(x, 2, QColor(255 - x, (x * 31) % 256, x, 255 - x));
    }
    return image;
}

// A null QImage and a 0 × 0 one both yield an empty optional rather than an image.
TEST(ApplyPreset, ImagesThatCannotBeRenderedGiveNothing)
{
    const ImageEditorService service;
    EXPECT_FALSE(service.applyPreset(exposurePreset(1), QImage()));
    EXPECT_FALSE(service.applyPreset(exposurePreset(1), QImage(0, 0, QImage::Format_RGB32)));
}

// Every adjustment is at its neutral value. Shadows is −100 rather than 0 because shadows 0
// already maps to amount 1 (amounts run 1 to 2 between 0 and 100), while the neutral amount is 0.
// The two-point curve maps its ends to 0 and 1 and keeps the default inner points.
TEST(ApplyPreset, NeutralPresetLeavesEveryLevelUnchanged)
{
    Preset neutral;
    neutral.temperature = 0;
    neutral.tint = 0;
    neutral.exposure = 0;
    neutral.contrast = 0;
    neutral.saturation = 0;
    neutral.highlights = 0;
    neutral.shadows = -100;
    neutral.vibrance = 0;
    neutral.vignette = 0;
    neutral.toneCurve = std::vector<ImageEditorService::ToneCurvePoint> { { 0, 0 }, { 255, 255 } };
    const QImage image = levelsImage();
    const auto rendered = ImageEditorService().applyPreset(neutral, image);
    ASSERT_TRUE(rendered);
    // Equality is bit-exact, so decoding each 8-bit level to linear light and encoding it back
    // must return the same level, alpha included.
    EXPECT_EQ(*rendered, image);
}

// Each pixel of a gradient against the transfer functions directly, so that rows and runs
// of every band land where they belong.
TEST(ApplyPreset, ExposureDoublesLinearLightOfEveryPixel)
{
    // Red wraps every 256 columns, green steps by 2 per row up to 192, and blue mixes both.
    QImage image(301, 97, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x % 256, y * 2, (x + y) % 256));
    const auto rendered = ImageEditorService().applyPreset(exposurePreset(1), image);
    ASSERT_TRUE(rendered);
    ASSERT_EQ(rendered->size(), image.size());
    // Expected 8-bit level: decode, double in linear light, clamp at 1, encode and round. Level
    // 255 decodes to 1, doubles to 2, is clamped back to 1 and stays 255.
    const auto expected = [](int level) {
        const float linear = 2.0f * srgbToLinear(static_cast<float>(level) / 255.0f);
        return static_cast<int>(std::lround(linearToSrgb(std::min(linear, 1.0f)) * 255.0f));
    };
    int mismatches = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb in = image.pixel(x, y);
            const QRgb out = rendered->pixel(x, y);
            // Each comparison is a bool, so a pixel adds at most one mismatch however many
            // channels miss. A difference of one level per channel is allowed for rounding.
            mismatches += std::abs(qRed(out) - expected(qRed(in))) > 1
                || std::abs(qGreen(out) - expected(qGreen(in))) > 1 || std::abs(qBlue(out) - expected(qBlue(in))) > 1;
        }
    }
    EXPECT_EQ(mismatches, 0);
    // sRGB 100 is linear 0.12744; doubled, 0.25488 encodes to 138.2.
    EXPECT_EQ(qRed(rendered->pixel(100, 0)), 138);
}

// Premultiplied input with half and zero alpha must keep an alpha channel and each pixel's alpha.
// The half-transparent grey must brighten as if it were opaque.
TEST(ApplyPreset, CarriesAlphaThroughUnpremultiplied)
{
    QImage image(2, 1, QImage::Format_ARGB32_Premultiplied);
    image.setPixelColor(0, 0, QColor(100, 100, 100, 128));
    image.setPixelColor(1, 0, QColor(200, 40, 10, 0));
    const auto rendered = ImageEditorService().applyPreset(exposurePreset(1), image);
    ASSERT_TRUE(rendered);
    EXPECT_TRUE(rendered->hasAlphaChannel());
    const QColor half = rendered->pixelColor(0, 0);
    EXPECT_EQ(half.alpha(), 128);
    // One level of slack covers the rounding of level 100 stored premultiplied at alpha 128.
    EXPECT_NEAR(half.red(), 138, 1);
    // At alpha 0 the colour cannot be recovered from premultiplied storage, so only alpha is
    // checked.
    EXPECT_EQ(rendered->pixelColor(1, 0).alpha(), 0);
}

TEST(ApplyPreset, SixteenBitImagesStaySixteenBit)
{
    // The pixel must come back in Format_RGBA64 at 16-bit precision. Red follows the doubling and
    // green 0 stays 0. Blue at full scale doubles past 1 and is clamped back to 65535. Alpha 40000
    // passes through.
    QImage image(1, 1, QImage::Format_RGBA64);
    image.setPixelColor(0, 0, QColor::fromRgba64(32768, 0, 65535, 40000));
    const auto rendered = ImageEditorService().applyPreset(exposurePreset(1), image);
    ASSERT_TRUE(rendered);
    EXPECT_EQ(rendered->format(), QImage::Format_RGBA64);
    const QRgba64 pixel = rendered->pixelColor(0, 0).rgba64();
    // sRGB 0.5 is linear 0.21404; doubled, 0.42808 encodes to 0.68584.
    EXPECT_NEAR(pixel.red(), 44946, 3);
    EXPECT_EQ(pixel.green(), 0);
    EXPECT_EQ(pixel.blue(), 65535);
    EXPECT_EQ(pixel.alpha(), 40000);
}

// Shadows2012 maps to amounts 1 to 2 between 0 and 100, all of which must reach the pixels.
TEST(ApplyPreset, EveryShadowSettingRendersDifferently)
{
    // Dark ramp: pixel x is (2x, x, 3x), reaching (126, 63, 189) at x = 63.
    QImage dark(64, 1, QImage::Format_RGB32);
    for (int x = 0; x < dark.width(); ++x)
        dark.setPixel(x, 0, qRgb(x * 2, x, x * 3));
    std::vector<QImage> renderings;
    // Settings 0, 25 and 100 give shadow amounts 1, 1.25 and 2.
    for (float shadows : { 0.0f, 25.0f, 100.0f }) {
        Preset preset;
        preset.shadows = shadows;
        const auto rendered = ImageEditorService().applyPreset(preset, dark);
        ASSERT_TRUE(rendered);
        renderings.push_back(*rendered);
    }
    // Both steps must change the output. Pixel 20, (40, 20, 60), is the dark tone checked below.
    EXPECT_NE(renderings[0], renderings[1]);
    EXPECT_NE(renderings[1], renderings[2]);
    // More shadow amount lifts the dark tones further.
    EXPECT_GT(qGray(renderings[1].pixel(20, 0)), qGray(renderings[0].pixel(20, 0)));
    EXPECT_GT(qGray(renderings[2].pixel(20, 0)), qGray(renderings[1].pixel(20, 0)));
}

// A photo wide enough that some runs of a row lie inside the vignette's unchanged centre (the
// renderer reads their curve and encoding from one table) and others reach past it.
QImage widePhoto(QImage::Format format)
{
    // Red runs from 0 to 255 across the 1100 columns (x · 255 / 1099). Alpha (x + y) % 256 varies,
    // so the exact comparison also covers alpha being carried through.
    QImage image(1100, 24, format);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixelColor(x, y, QColor(x * 255 / 1099, (x * 7 + y * 13) % 256, (x ^ y) & 255, (x + y) % 256));
    }
    return image;
}

// The 8-bit pixel the chain gives one pixel run on its own.
QRgb renderedAlone(const PixelProgram& program, QColor colour, PixelProgram::Span span)
{
    // Decodes the 8-bit channels to linear floats through srgbDecodeTable8 and runs the program on
    // a run of one pixel. The span carries that pixel's position and the image size. The result is
    // then encoded with the shared SrgbEncoder8, and alpha is copied unchanged.
    const auto& decode = srgbDecodeTable8();
    float r = decode[static_cast<std::size_t>(colour.red())];
    float g = decode[static_cast<std::size_t>(colour.green())];
    float b = decode[static_cast<std::size_t>(colour.blue())];
    program.run(&r, &g, &b, 1, span);
    const SrgbEncoder8& encoder = SrgbEncoder8::shared();
    return qRgba(encoder.encode(r), encoder.encode(g), encoder.encode(b), colour.alpha());
}

// For the preset with and without its vignette, and for two 8-bit layouts, every pixel of the
// service's rendering must equal renderedAlone exactly, with no tolerance.
TEST(ApplyPreset, EveryPixelIsWhatTheChainGivesItAlone)
{
    Preset curveAndVignette;
    curveAndVignette.exposure = 0.15f;
    curveAndVignette.highlights = -35;
    curveAndVignette.shadows = -60;
    curveAndVignette.contrast = 18;
    curveAndVignette.vibrance = 22;
    curveAndVignette.toneCurve
        = std::vector<ImageEditorService::ToneCurvePoint> { { 0, 12 }, { 64, 60 }, { 128, 132 }, { 255, 248 } };
    curveAndVignette.vignette = -18;
    Preset curveOnly = curveAndVignette;
    curveOnly.vignette.reset();
    const ImageEditorService service;
    for (const Preset& preset : { curveAndVignette, curveOnly }) {
        const PixelProgram program(filterStagesForPreset(preset));
        for (const QImage::Format format : { QImage::Format_ARGB32, QImage::Format_RGBA8888 }) {
            const QImage photo = widePhoto(format);
            const auto rendered = service.applyPreset(preset, photo);
            ASSERT_TRUE(rendered);
            int mismatches = 0;
            for (int y = 0; y < photo.height(); ++y) {
                for (int x = 0; x < photo.width(); ++x) {
                    // The span is {x, y, 1100, 24}: the pixel's column and row, then the photo's
                    // width and height.
                    const QRgb alone = renderedAlone(program, photo.pixelColor(x, y), { x, y, 1100, 24 });
                    mismatches += rendered->pixelColor(x, y).rgba() != alone;
                }
            }
            EXPECT_EQ(mismatches, 0) << "format " << format << ", vignette " << preset.vignette.has_value();
        }
    }
}

// Every field holds an infinite or near-float-max value, and the curve's x values are out of order
// and far past 255. Both an RGBA and a grayscale input must still give an image of their own size;
// the pixels are not checked.
TEST(ApplyPreset, ExtremeSettingsGiveAnImageNotACrash)
{
    Preset extreme;
    extreme.exposure = std::numeric_limits<float>::infinity();
    extreme.temperature = -3e38f;
    extreme.tint = 3e38f;
    extreme.highlights = -3e38f;
    extreme.shadows = std::numeric_limits<float>::infinity();
    extreme.contrast = 3e38f;
    extreme.vibrance = 3e38f;
    extreme.vignette = -3e38f;
    extreme.toneCurve = std::vector<ImageEditorService::ToneCurvePoint> { { 0, 0 }, { 1e6f, 3 }, { 2, 2e6f } };
    QImage grey(1, 1, QImage::Format_Grayscale8);
    grey.fill(0);
    for (const QImage& image : { levelsImage(), grey }) {
        const auto rendered = ImageEditorService().applyPreset(extreme, image);
        ASSERT_TRUE(rendered);
        EXPECT_EQ(rendered->size(), image.size());
    }
}

} // namespace
