/*
 * Tests the per-pixel maths on linear float channels. A PixelProgram built from FilterStages runs
 * a row of pixels, where the span gives the run's start column, its row and the image size. The
 * PixelStages models, ToneCurveTable, vignetteFactor and the white-balance matrices are also
 * called directly. Expected values are worked out by hand in the comments, so the tolerances are
 * tight.
 */
#include "filters/PixelStages.h"
#include "filters/PixelProgram.h"
#include "filters/ToneCurve.h"
#include "filters/WhiteBalance.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <utility>
#include <vector>

namespace
{

using Rgb = std::array<float, 3>;

// Runs one pixel through a program built from the stages. The default span places it at the origin
// of a 1 × 1 image.
Rgb run(const FilterStages& stages, Rgb pixel, PixelProgram::Span span = { 0, 0, 1, 1 })
{
    const PixelProgram program(stages);
    program.run(&pixel[0], &pixel[1], &pixel[2], 1, span);
    return pixel;
}

void expectNear(const Rgb& actual, const Rgb& expected, float tolerance)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(actual[i], expected[i], tolerance) << "channel " << i;
}

// Every stage is present at its default settings, with the default tone curve.
FilterStages neutralStages()
{
    FilterStages stages;
    stages.temperatureAndTint = FilterStages::TemperatureAndTint {};
    stages.exposure = 0.0f;
    stages.highlightShadow = FilterStages::HighlightShadowAdjust {};
    stages.colorControls = FilterStages::ColorControls {};
    stages.vibrance = 0.0f;
    stages.toneCurve
        = std::vector<FilterStages::CurvePoint>(FilterStages::defaultCurve.begin(), FilterStages::defaultCurve.end());
    stages.vignette = FilterStages::Vignette {};
    return stages;
}

TEST(PixelStages, NeutralSettingsChangeNothing)
{
    // PixelProgram must recognise that every stage here is neutral.
    EXPECT_TRUE(PixelProgram(neutralStages()).isIdentity());

    // The models themselves, run at their neutral settings.
    Rgb pixel { 0.2f, 0.55f, 0.9f };
    PixelStages::highlightShadow(pixel[0], pixel[1], pixel[2], {});
    expectNear(pixel, { 0.2f, 0.55f, 0.9f }, 1e-6f);
    PixelStages::vibrance(pixel[0], pixel[1], pixel[2], 0.0f);
    expectNear(pixel, { 0.2f, 0.55f, 0.9f }, 1e-6f);
    PixelStages::colorControlsMatrix({}).apply(pixel[0], pixel[1], pixel[2]);
    expectNear(pixel, { 0.2f, 0.55f, 0.9f }, 1e-6f);
    const ToneCurveTable curve({ FilterStages::defaultCurve.begin(), FilterStages::defaultCurve.end() });
    for (float x : { 0.0f, 0.001f, 0.2f, 0.55f, 1.0f })
        EXPECT_NEAR(curve.apply(x), x, 2e-4f);
    // Intensity 0 leaves the factor at 1 whatever the distance.
    EXPECT_FLOAT_EQ(PixelStages::vignetteFactor(0.9f, 0.0f), 1.0f);
}

TEST(PixelStages, ExposureScalesLinearValuesByPowersOfTwo)
{
    FilterStages stages;
    stages.exposure = 1.0f;
    // Exposure scales by 2^EV: +1 doubles, −2 quarters, and results above 1 are not clamped (0.6 →
    // 1.2).
    expectNear(run(stages, { 0.1f, 0.25f, 0.6f }), { 0.2f, 0.5f, 1.2f }, 1e-6f);
    stages.exposure = -2.0f;
    expectNear(run(stages, { 0.4f, 0.8f, 2.0f }), { 0.1f, 0.2f, 0.5f }, 1e-6f);
}

TEST(PixelStages, StagesRunInChainOrder)
{
    // Exposure before colour controls: (0.2·2 − 0.5)·2 + 0.5 = 0.3; the other way round 0.2.
    FilterStages stages;
    stages.exposure = 1.0f;
    // ColorControls is {saturation, brightness, contrast}, as the colour controls cases show;
    // contrast 2 pivots on 0.5.
    stages.colorControls = FilterStages::ColorControls { 1.0f, 0.0f, 2.0f };
    expectNear(run(stages, { 0.2f, 0.2f, 0.2f }), { 0.3f, 0.3f, 0.3f }, 1e-6f);

    // Curve before vignette: the curve lifts black to 0.2² = 0.04, the vignette then scales it.
    FilterStages curveThenVignette;
    curveThenVignette.toneCurve = std::vector<FilterStages::CurvePoint> { { 0, 0.2 }, { 1, 1 } };
    // Vignette is {intensity, radius}.
    curveThenVignette.vignette = FilterStages::Vignette { 0.4f, 2.0f };
    expectNear(run(curveThenVignette, { 0, 0, 0 }, { 0, 0, 100, 100 }),
        { 0.04f * 0.83975f, 0.04f * 0.83975f, 0.04f * 0.83975f }, 1e-4f);
}

TEST(PixelStages, ColourControls)
{
    FilterStages stages;
    stages.colorControls = FilterStages::ColorControls { 0.0f, 0.0f, 1.0f };
    // Rec. 709 grey of (0.8, 0.4, 0.2): 0.17 + 0.28616 + 0.01442.
    expectNear(run(stages, { 0.8f, 0.4f, 0.2f }), { 0.47058f, 0.47058f, 0.47058f }, 1e-5f);

    stages.colorControls = FilterStages::ColorControls { 1.0f, 0.0f, 2.0f };
    // Contrast 2 about 0.5 gives (0.25 − 0.5) · 2 + 0.5 = 0, and 0.75 → 1.
    expectNear(run(stages, { 0.25f, 0.5f, 0.75f }), { 0.0f, 0.5f, 1.0f }, 1e-6f);
    stages.colorControls = FilterStages::ColorControls { 1.0f, 0.1f, 1.0f };
    // Brightness 0.1 is added to each channel.
    expectNear(run(stages, { 0.25f, 0.5f, 0.75f }), { 0.35f, 0.6f, 0.85f }, 1e-6f);
}

TEST(PixelStages, ShadowsLiftDarkTonesAndHighlightsPullDownBrightOnes)
{
    // Shadow amount s on linear grey 0.04: √ → Y = 0.2, w = s²·0.6, overlay 2·0.2·0.8 = 0.32,
    // Y′ = 0.2 + 0.12·w, out = Y′². Amounts above 1 reach the pixels unheld.
    for (const auto& [amount, expected] :
        { std::pair { 1.0f, 0.073984f }, std::pair { 1.25f, 0.09765625f }, std::pair { 2.0f, 0.238144f } }) {
        FilterStages stages;
        // The stage holds {highlightAmount, shadowAmount}, where highlight 1 is neutral.
        stages.highlightShadow = FilterStages::HighlightShadowAdjust { 1.0f, amount };
        expectNear(run(stages, { 0.04f, 0.04f, 0.04f }), { expected, expected, expected }, 1e-5f);
    }

    // Highlight amount 0.6 (h = −0.4) on grey 0.64: Y = 0.8, w = 0.16·0.6, blend 0.2,
    // overlay 1 − 2·0.2·0.8 = 0.68, Y′ = 0.8 − 0.096·0.12 = 0.78848, out = Y′².
    Rgb bright { 0.64f, 0.64f, 0.64f };
    // Called directly, the model takes the highlight as an offset from 1, so −0.4 here corresponds
    // to amount 0.6.
    PixelStages::highlightShadow(bright[0], bright[1], bright[2], { -0.4f, 0.0f });
    expectNear(bright, { 0.621701f, 0.621701f, 0.621701f }, 1e-5f);

    // Highlights leave dark tones alone and shadows bright ones.
    Rgb darkUnderHighlights { 0.04f, 0.04f, 0.04f };
    PixelStages::highlightShadow(
        darkUnderHighlights[0], darkUnderHighlights[1], darkUnderHighlights[2], { -1.0f, 0.0f });
    // Even the strongest pull, −1, leaves dark grey 0.04 untouched; shadow 1 likewise leaves
    // bright 0.64 untouched.
    expectNear(darkUnderHighlights, { 0.04f, 0.04f, 0.04f }, 1e-6f);
    Rgb brightUnderShadows { 0.64f, 0.64f, 0.64f };
    PixelStages::highlightShadow(brightUnderShadows[0], brightUnderShadows[1], brightUnderShadows[2], { 0.0f, 1.0f });
    expectNear(brightUnderShadows, { 0.64f, 0.64f, 0.64f }, 1e-6f);
}

TEST(PixelStages, VibranceBoostsDullColoursOnly)
{
    // Amount 0.5 on (0.3, 0.35, 0.5): mean 0.38333, S = 0.21739, no skin (K = 0.15),
    // β = 1.10778 · 0.85.
    Rgb dull { 0.3f, 0.35f, 0.5f };
    PixelStages::vibrance(dull[0], dull[1], dull[2], 0.5f);
    expectNear(dull, { 0.22153f, 0.31861f, 0.60985f }, 1e-4f);

    // Neutral grey, and fully saturated red and cyan, stay as they are even at amount 0.8.
    for (Rgb unchanged : { Rgb { 0.4f, 0.4f, 0.4f }, Rgb { 1.0f, 0.0f, 0.0f }, Rgb { 0.0f, 1.0f, 1.0f } }) {
        const Rgb before = unchanged;
        PixelStages::vibrance(unchanged[0], unchanged[1], unchanged[2], 0.8f);
        expectNear(unchanged, before, 1e-4f);
    }

    // Negative amounts desaturate towards the Rec. 709 luma.
    Rgb muted { 0.8f, 0.4f, 0.2f };
    PixelStages::vibrance(muted[0], muted[1], muted[2], -1.0f);
    // Amount −1 gives the same grey as saturation 0 in the colour controls test.
    expectNear(muted, { 0.47058f, 0.47058f, 0.47058f }, 1e-5f);
}

TEST(PixelStages, ToneCurveRunsThroughItsPointsInGammaTwo)
{
    const ToneCurveTable curve({ { 0, 0 }, { 0.5, 0.7 }, { 1, 1 } });
    EXPECT_NEAR(curve.apply(0.25f), 0.49f, 1e-4f); // √0.25 = 0.5 → 0.7 → 0.49
    EXPECT_NEAR(curve.apply(0.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(curve.apply(1.0f), 1.0f, 1e-6f);
    // Input above 1 is held at the last point.
    EXPECT_NEAR(curve.apply(4.0f), 1.0f, 1e-6f);

    // Ends held outside the points, overshoot clamped.
    const ToneCurveTable lifted({ { 0.2, 0.3 }, { 0.25, 0.95 }, { 0.8, 0.9 } });
    // Outside its points the curve is held. √0.01 = 0.1 lies before 0.2, so the output is 0.3² =
    // 0.09. √0.81 = 0.9 lies past 0.8, so the output is 0.9² = 0.81.
    EXPECT_NEAR(lifted.apply(0.01f), 0.09f, 1e-4f);
    EXPECT_NEAR(lifted.apply(0.81f), 0.81f, 1e-4f);
    // The steep rise from 0.3 to 0.95 and back to 0.9 must not push any output above 1.
    for (int i = 0; i <= 100; ++i)
        EXPECT_LE(lifted.apply(static_cast<float>(i) / 100.0f), 1.0f);
}

TEST(PixelStages, VignetteDarkensCornersMoreThanTheCentre)
{
    FilterStages stages;
    stages.vignette = FilterStages::Vignette { 0.4f, 2.0f };
    const Rgb grey { 0.5f, 0.5f, 0.5f };
    // Centre pixel of a 101 × 101 image: distance 0.
    expectNear(run(stages, grey, { 50, 50, 101, 101 }), grey, 0.0f);
    // Corner of 100 × 100: d = 70.004, R0 = 70.711, d/(2R0) = 0.49501, smoothstep 0.40062.
    const Rgb corner = run(stages, grey, { 0, 0, 100, 100 });
    expectNear(corner, { 0.41988f, 0.41988f, 0.41988f }, 1e-4f);
    const Rgb edge = run(stages, grey, { 50, 0, 100, 100 });
    // The edge midpoint, 49.5 px from the centre, is nearer than the corner, so it darkens less
    // but still darkens.
    EXPECT_GT(edge[0], corner[0]);
    EXPECT_LT(edge[0], 0.5f);
}

TEST(PixelStages, VignetteRunsMatchTheFactorOfEachPixel)
{
    // 100 × 100 at radius 2: the darkening starts 0.3 · 2 · 70.71 = 42.4 pixels from the centre.
    // Runs wholly inside stay as they are; runs that reach past it, from either end, darken
    // their outer pixels as a pixel alone would be.
    FilterStages stages;
    stages.vignette = FilterStages::Vignette { 0.4f, 2.0f };
    const PixelProgram program(stages);
    // Distance is normalised by radius times half the diagonal: 1 / (2 · 70.71).
    const float scale = 1.0f / (2.0f * 0.5f * std::hypot(100.0f, 100.0f));
    struct Row {
        int x, y, count;
    };
    // Columns 10–89 lie wholly inside, the farthest being 39.5 px away. Columns 0–99 cross the
    // threshold at both ends, 50–99 at the right end, and the row at y 20 at its left end. The
    // single pixels 8 and 7 straddle the threshold at about 41.5 and 42.5 px.
    for (const Row row : { Row { 10, 50, 80 }, Row { 0, 50, 100 }, Row { 50, 50, 50 }, Row { 0, 20, 50 },
             Row { 8, 50, 1 }, Row { 7, 50, 1 } }) {
        std::vector<float> r(static_cast<std::size_t>(row.count), 0.5f), g = r, b = r;
        program.run(r.data(), g.data(), b.data(), row.count, { row.x, row.y, 100, 100 });
        for (int i = 0; i < row.count; ++i) {
            // Pixel centres sit at index + 0.5, measured from the centre at 50.
            const float dx = static_cast<float>(row.x + i) + 0.5f - 50.0f;
            const float dy = static_cast<float>(row.y) + 0.5f - 50.0f;
            const float expected = 0.5f * PixelStages::vignetteFactor(std::hypot(dx, dy) * scale, 0.4f);
            EXPECT_NEAR(r[static_cast<std::size_t>(i)], expected, 1e-6f) << "x " << row.x + i << ", y " << row.y;
        }
    }
}

// Adapts from the stage's default neutral point to the target; the grey check below shows that
// target 6500 K at tint 0 leaves the pixel exactly as it was.
Rgb whiteBalanced(FilterStages::WhitePoint target, Rgb pixel)
{
    FilterStages::TemperatureAndTint stage;
    stage.targetNeutral = target;
    temperatureAndTintMatrix(stage).apply(pixel[0], pixel[1], pixel[2]);
    return pixel;
}

TEST(PixelStages, TemperatureWarmsAndTintTurnsMagenta)
{
    const Rgb grey { 0.5f, 0.5f, 0.5f };
    const Rgb warm = whiteBalanced({ 7500, 0 }, grey);
    // A warmer target lifts red above blue by more than 0.02, and a cooler one does the reverse. A
    // positive tint lowers green below both red and blue.
    EXPECT_GT(warm[0], warm[2] + 0.02f);
    const Rgb cool = whiteBalanced({ 5000, 0 }, grey);
    EXPECT_LT(cool[0], cool[2] - 0.02f);
    const Rgb magenta = whiteBalanced({ 6500, 20 }, grey);
    EXPECT_LT(magenta[1], magenta[0] - 0.005f);
    EXPECT_LT(magenta[1], magenta[2] - 0.005f);
    expectNear(whiteBalanced({ 6500, 0 }, grey), grey, 0.0f);

    // Adapting there and back again is the identity.
    FilterStages::TemperatureAndTint there { { 6500, 0 }, { 4000, 15 } };
    FilterStages::TemperatureAndTint back { { 4000, 15 }, { 6500, 0 } };
    Rgb pixel { 0.2f, 0.5f, 0.7f };
    temperatureAndTintMatrix(there).apply(pixel[0], pixel[1], pixel[2]);
    temperatureAndTintMatrix(back).apply(pixel[0], pixel[1], pixel[2]);
    expectNear(pixel, { 0.2f, 0.5f, 0.7f }, 1e-5f);
}

TEST(PixelStages, WhitePointsFollowThePlanckianLocus)
{
    // CIE 1960 (u, v) of 6500 K is close to (0.1979, 0.3124); as XYZ with Y = 1.
    const auto white = whitePointXYZ({ 6500, 0 });
    EXPECT_NEAR(white[0], 0.9686, 2e-3);
    EXPECT_NEAR(white[2], 1.1217, 4e-3);
    // Out-of-range temperatures are held to the table instead of failing.
    for (float kelvin : { -3500.0f, 0.0f, 1e9f }) {
        const auto xyz = whitePointXYZ({ kelvin, 0 });
        EXPECT_TRUE(std::isfinite(xyz[0]) && std::isfinite(xyz[2])) << kelvin;
    }
}

} // namespace
