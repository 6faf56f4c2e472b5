/*
 * Checks how filterStagesForPreset turns an XMP preset into FilterStages. It covers which stages a
 * preset switches on, how slider values become filter amounts, and which tone curve points are
 * kept and scaled to 0–1. Presets are built in code, and the stage values are compared directly.
 */
#include "filters/FilterStages.h"

#include <gtest/gtest.h>

namespace
{

using Preset = ImageEditorService::XMPPreset;
using Point = ImageEditorService::ToneCurvePoint;
using CurvePoint = FilterStages::CurvePoint;

// With every field absent, no stage is created.
TEST(FilterStages, EmptyPresetRunsNoStage)
{
    const FilterStages stages = filterStagesForPreset(Preset {});
    EXPECT_FALSE(stages.temperatureAndTint);
    EXPECT_FALSE(stages.exposure);
    EXPECT_FALSE(stages.highlightShadow);
    EXPECT_FALSE(stages.colorControls);
    EXPECT_FALSE(stages.vibrance);
    EXPECT_FALSE(stages.toneCurve);
    EXPECT_FALSE(stages.vignette);
}

// White balance needs both fields; either alone gives no stage. With both, the neutral point is
// 6500 K at tint 0. The target adds 100 K per temperature unit (10 → 7500) and takes the tint as
// it is.
TEST(FilterStages, WhiteBalanceNeedsTemperatureAndTint)
{
    Preset preset;
    preset.temperature = 10;
    EXPECT_FALSE(filterStagesForPreset(preset).temperatureAndTint);
    preset.temperature.reset();
    preset.tint = 5;
    EXPECT_FALSE(filterStagesForPreset(preset).temperatureAndTint);

    preset.temperature = 10;
    const auto stage = filterStagesForPreset(preset).temperatureAndTint;
    ASSERT_TRUE(stage);
    EXPECT_EQ(stage->neutral, (FilterStages::WhitePoint { 6500, 0 }));
    EXPECT_EQ(stage->targetNeutral, (FilterStages::WhitePoint { 7500, 5 }));
}

// Each present field maps on its own: shadows 25 → 1.25, saturation −30 → 0.7, vibrance 40 → 0.4,
// and vignette −40 → intensity 0.4 at radius 2. Absent partners keep their defaults: highlight
// amount 1, contrast 1 and brightness 0.
TEST(FilterStages, AbsentAmountsKeepTheFilterDefaults)
{
    Preset preset;
    preset.shadows = 25;
    preset.saturation = -30;
    preset.exposure = 0.5f;
    preset.vibrance = 40;
    preset.vignette = -40;
    const FilterStages stages = filterStagesForPreset(preset);

    ASSERT_TRUE(stages.highlightShadow);
    EXPECT_FLOAT_EQ(stages.highlightShadow->shadowAmount, 1.25f);
    EXPECT_FLOAT_EQ(stages.highlightShadow->highlightAmount, 1.0f);
    ASSERT_TRUE(stages.colorControls);
    EXPECT_FLOAT_EQ(stages.colorControls->saturation, 0.7f);
    EXPECT_FLOAT_EQ(stages.colorControls->contrast, 1.0f);
    EXPECT_FLOAT_EQ(stages.colorControls->brightness, 0.0f);
    // Exposure passes through unscaled.
    EXPECT_EQ(stages.exposure, 0.5f);
    EXPECT_EQ(stages.vibrance, 0.4f);
    ASSERT_TRUE(stages.vignette);
    EXPECT_FLOAT_EQ(stages.vignette->intensity, 0.4f);
    EXPECT_FLOAT_EQ(stages.vignette->radius, 2.0f);

    // The reverse pairing gives highlights −40 → 0.6 and contrast 20 → 1.2. The absent shadows
    // give amount 0, not the 1 that shadows 0 would give.
    preset = {};
    preset.highlights = -40;
    preset.contrast = 20;
    const FilterStages other = filterStagesForPreset(preset);
    EXPECT_FLOAT_EQ(other.highlightShadow->highlightAmount, 0.6f);
    EXPECT_FLOAT_EQ(other.highlightShadow->shadowAmount, 0.0f);
    EXPECT_FLOAT_EQ(other.colorControls->contrast, 1.2f);
    EXPECT_FLOAT_EQ(other.colorControls->saturation, 1.0f);
}

struct CurveCase {
    std::vector<Point> points;
    std::optional<std::vector<CurvePoint>> expected;
};

class ToneCurveMappingTest : public testing::TestWithParam<CurveCase>
{
};

TEST_P(ToneCurveMappingTest, MapsPointsOntoTheCurve)
{
    Preset preset;
    preset.toneCurve = GetParam().points;
    EXPECT_EQ(filterStagesForPreset(preset).toneCurve, GetParam().expected);
}

// Coordinates are divided by 255 (51 → 0.2, 102 → 0.4, 153 → 0.6, 204 → 0.8). A single point gives
// no curve. In the six-point case the fifth point, (204, 204), is the one dropped.
INSTANTIATE_TEST_SUITE_P(Cases, ToneCurveMappingTest,
    testing::Values(CurveCase { { { 0, 51 } }, std::nullopt },
        // Two points: the ends; points 1 to 3 keep the defaults.
        CurveCase { { { 0, 51 }, { 255, 204 } },
            std::vector<CurvePoint> { { 0, 0.2 }, { 0.25, 0.25 }, { 0.5, 0.5 }, { 0.75, 0.75 }, { 1, 0.8 } } },
        // Three points: a curve through the three.
        CurveCase {
            { { 0, 0 }, { 102, 153 }, { 255, 255 } }, std::vector<CurvePoint> { { 0, 0 }, { 0.4, 0.6 }, { 1, 1 } } },
        // Five or more: the first four and the last.
        CurveCase { { { 0, 0 }, { 51, 51 }, { 102, 153 }, { 153, 204 }, { 204, 204 }, { 255, 255 } },
            std::vector<CurvePoint> { { 0, 0 }, { 0.2, 0.2 }, { 0.4, 0.6 }, { 0.6, 0.8 }, { 1, 1 } } }));

} // namespace
