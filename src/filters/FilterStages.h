#pragma once

#include "ImageEditorService.h"

#include <array>
#include <optional>
#include <vector>

// The settings of each filter in the chain, in chain order; an absent stage does not run.
// Defaults are those of the filters themselves.
struct FilterStages {
    struct WhitePoint {
        float kelvin = 6500;
        float tint = 0;
        friend bool operator==(const WhitePoint&, const WhitePoint&) = default;
    };
    struct TemperatureAndTint {
        WhitePoint neutral;
        WhitePoint targetNeutral;
    };
    struct HighlightShadowAdjust {
        float highlightAmount = 1;
        float shadowAmount = 0;
    };
    struct ColorControls {
        float saturation = 1;
        float brightness = 0;
        float contrast = 1;
    };
    struct CurvePoint {
        double x = 0;
        double y = 0;
        friend bool operator==(const CurvePoint&, const CurvePoint&) = default;
    };
    struct Vignette {
        float intensity = 0;
        float radius = 1;
    };

    static constexpr std::array<CurvePoint, 5> defaultCurve { { { 0, 0 }, { 0.25, 0.25 }, { 0.5, 0.5 }, { 0.75, 0.75 },
        { 1, 1 } } };

    std::optional<TemperatureAndTint> temperatureAndTint;
    std::optional<float> exposure;
    std::optional<HighlightShadowAdjust> highlightShadow;
    std::optional<ColorControls> colorControls;
    std::optional<float> vibrance;
    std::optional<std::vector<CurvePoint>> toneCurve;
    std::optional<Vignette> vignette;
};

// Maps a preset onto the chain: which stages run and with which settings.
FilterStages filterStagesForPreset(const ImageEditorService::XMPPreset& preset);
