/*
 * Translates a parsed preset into the stage settings of the filter chain. Each helper turns one
 * group of optional preset values into an optional stage, which stays absent when the values it
 * needs are missing. Percentage-style values become factors around 1, tone-curve coordinates are
 * rescaled from 0–255 to 0–1, and the vignette amount is negated.
 */
#include "FilterStages.h"

namespace
{

std::optional<FilterStages::TemperatureAndTint> temperatureAndTint(const ImageEditorService::XMPPreset& preset)
{
    if (!preset.temperature || !preset.tint)
        return std::nullopt;
    FilterStages::TemperatureAndTint stage;
    // Temperature counts hundreds of kelvin above 6500 and tint passes through unchanged: a
    // temperature of 10 gives a target of 7500 K. Both values must be present for the stage to
    // exist.
    stage.targetNeutral = { *preset.temperature * 100.0f + 6500.0f, *preset.tint };
    return stage;
}

std::optional<FilterStages::HighlightShadowAdjust> highlightShadow(const ImageEditorService::XMPPreset& preset)
{
    if (!preset.highlights && !preset.shadows)
        return std::nullopt;
    FilterStages::HighlightShadowAdjust stage;
    if (preset.highlights)
        stage.highlightAmount = *preset.highlights / 100.0f + 1.0f;
    if (preset.shadows)
        stage.shadowAmount = *preset.shadows / 100.0f + 1.0f;
    return stage;
}

std::optional<FilterStages::ColorControls> colorControls(const ImageEditorService::XMPPreset& preset)
{
    if (!preset.contrast && !preset.saturation)
        return std::nullopt;
    FilterStages::ColorControls stage;
    if (preset.contrast)
        stage.contrast = *preset.contrast / 100.0f + 1.0f;
    if (preset.saturation)
        stage.saturation = *preset.saturation / 100.0f + 1.0f;
    return stage;
}

FilterStages::CurvePoint curvePoint(const ImageEditorService::ToneCurvePoint& point)
{
    return { static_cast<double>(point.x) / 255.0, static_cast<double>(point.y) / 255.0 };
}

// Two points set the ends of the five-point curve; four or more set points 0 to 3 and the
// last one. Three points have no fourth to read: the curve then runs through the three.
std::optional<std::vector<FilterStages::CurvePoint>> toneCurve(const ImageEditorService::XMPPreset& preset)
{
    if (!preset.toneCurve || preset.toneCurve->size() < 2)
        return std::nullopt;
    const auto& points = *preset.toneCurve;
    if (points.size() == 3)
        return std::vector { curvePoint(points[0]), curvePoint(points[1]), curvePoint(points[2]) };
    // Starts from the identity curve, so with exactly two points the middle three points stay on
    // the diagonal.
    std::vector<FilterStages::CurvePoint> curve(FilterStages::defaultCurve.begin(), FilterStages::defaultCurve.end());
    curve[0] = curvePoint(points.front());
    curve[4] = curvePoint(points.back());
    if (points.size() >= 4) {
        for (std::size_t i = 1; i <= 3; ++i)
            curve[i] = curvePoint(points[i]);
    }
    return curve;
}

} // namespace

FilterStages filterStagesForPreset(const ImageEditorService::XMPPreset& preset)
{
    FilterStages stages;
    stages.temperatureAndTint = temperatureAndTint(preset);
    stages.exposure = preset.exposure;
    stages.highlightShadow = highlightShadow(preset);
    stages.colorControls = colorControls(preset);
    if (preset.vibrance)
        stages.vibrance = *preset.vibrance / 100.0f;
    stages.toneCurve = toneCurve(preset);
    if (preset.vignette)
        stages.vignette = FilterStages::Vignette { *preset.vignette / -100.0f, 2.0f };
    return stages;
}
