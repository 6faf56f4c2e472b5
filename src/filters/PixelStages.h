#pragma once

#include "ColorMatrix.h"
#include "FilterStages.h"

#include <algorithm>
#include <cmath>

// The per-pixel models of the chain's non-affine stages, on linear RGB. They are written
// without branches on pixel values so that loops over them vectorise.
namespace PixelStages
{

inline float select(bool condition, float whenTrue, float whenFalse)
{
    return condition ? whenTrue : whenFalse;
}
inline float sign(float value)
{
    return select(value > 0, 1.0f, select(value < 0, -1.0f, 0.0f));
}
inline float lerp(float a, float b, float t)
{
    return a + (b - a) * t;
}
inline float clamp01(float value)
{
    return std::min(std::max(value, 0.0f), 1.0f);
}

// Highlight and shadow amounts as the pixel model uses them: h = highlight amount − 1 and
// s = shadow amount. Amounts past the filter's nominal range are not held: a weight above 1
// extrapolates the blend, so every setting of a preset renders differently.
struct HighlightShadowWeights {
    float h = 0;
    float s = 0;
};
HighlightShadowWeights highlightShadowWeights(const FilterStages::HighlightShadowAdjust& stage);

// Shadows and highlights (radius 0, so the blurred luma is the pixel's own luma): in a
// square-root space, luma Y is pulled towards an overlay of itself with the inverted luma,
// and the chroma (I, Q) is scaled with it. Because the NTSC luma weights sum to 1 and the
// chroma rows sum to 0, the YIQ round trip reduces to c′ ↦ Y′ + k·(c′ − Y).
inline void highlightShadow(float& r, float& g, float& b, HighlightShadowWeights weights)
{
    const float rs = std::sqrt(std::max(r, 0.0f));
    const float gs = std::sqrt(std::max(g, 0.0f));
    const float bs = std::sqrt(std::max(b, 0.0f));
    const float y = 0.299f * rs + 0.587f * gs + 0.114f * bs;
    const float mask = 1.0f - y;
    const bool highlight = y > 0.5f;
    const float amount = select(highlight, weights.h, weights.s);
    const float reach = select(highlight, 2.0f * y - 1.0f, 1.0f - 2.0f * y);
    const float w = amount * amount * std::min(std::max(reach, 0.0f), 1.0f);
    const float direction = select(highlight, -amount, amount);
    const float blend = 0.5f + (mask - 0.5f) * sign(direction) * sign(1.0f - y);
    const float overlay = select(y <= 0.5f, 2.0f * y * blend, 1.0f - 2.0f * (1.0f - y) * (1.0f - blend));
    const float newY = lerp(y, overlay, w);
    const float oneMinusY = select(std::abs(1.0f - y) < 0.01f, 0.01f, 1.0f - y);
    const float safeY = select(std::abs(y) < 0.01f, 0.01f, y);
    // One division for either side.
    const float ratio = select(highlight, 1.0f - newY, newY) / select(highlight, oneMinusY, safeY);
    const float chroma = lerp(1.0f, ratio, w);
    const float outR = std::max(newY + chroma * (rs - y), 0.0f);
    const float outG = std::max(newY + chroma * (gs - y), 0.0f);
    const float outB = std::max(newY + chroma * (bs - y), 0.0f);
    r = outR * outR;
    g = outG * outG;
    b = outB * outB;
}

// Colour controls as one affine map: saturation about the Rec. 709 grey, then brightness,
// then contrast about 0.5.
ColorMatrix colorControlsMatrix(const FilterStages::ColorControls& stage);

constexpr float kGreyR = 0.2125f;
constexpr float kGreyG = 0.7154f;
constexpr float kGreyB = 0.0721f;

// Vibrance for a > 0 (nominally up to 1): pushes each channel away from the pixel's mean by a factor that is
// largest for dull colours, falls to 0 for fully saturated ones and is damped on skin tones.
// Works on the channels held just inside 0…1 and adds back what the hold cut off.
inline void vibranceBoost(float& r, float& g, float& b, float a)
{
    const float pr = std::min(std::max(r, 1e-4f), 1.0f - 1e-4f);
    const float pg = std::min(std::max(g, 1e-4f), 1.0f - 1e-4f);
    const float pb = std::min(std::max(b, 1e-4f), 1.0f - 1e-4f);
    const float grey = (pr + pg + pb) * (1.0f / 3.0f);
    // Both reciprocals from one division: 1/(1 − g) = g·k and 1/g = (1 − g)·k.
    const float k = 1.0f / (grey * (1.0f - grey));
    const float above = grey * k;
    const float below = (1.0f - grey) * k;
    const float sr = std::max((pr - grey) * above, (grey - pr) * below);
    const float sg = std::max((pg - grey) * above, (grey - pg) * below);
    const float sb = std::max((pb - grey) * above, (grey - pb) * below);
    const float saturation = std::max(sr, std::max(sg, sb));
    const float skin = 4.0f * std::min(pr - pg, 2.0f * pg - pb) * (1.0f - sr) * below;
    const float protection = 0.15f + 0.7f * clamp01(skin);
    const float v0 = 3.0f * a;
    const float v1 = -4.5f * a * a - 1.5f * a;
    const float v2 = 4.5f * a * a * a - 0.5f * a;
    const float v3 = -4.5f * a * a * a + 4.5f * a * a - a;
    const float beta = (v0 + saturation * (v1 + saturation * (v2 + saturation * v3))) * (1.0f - protection);
    r = clamp01(pr + (pr - grey) * beta) + (r - pr);
    g = clamp01(pg + (pg - grey) * beta) + (g - pg);
    b = clamp01(pb + (pb - grey) * beta) + (b - pb);
}

// Vibrance for a ≤ 0 (nominally down to −1): a plain desaturation towards the Rec. 709 luma.
inline void vibranceDesaturate(float& r, float& g, float& b, float a)
{
    const float luma = kGreyR * r + kGreyG * g + kGreyB * b;
    r = lerp(luma, r, 1.0f + a);
    g = lerp(luma, g, 1.0f + a);
    b = lerp(luma, b, 1.0f + a);
}

// Vibrance for any amount.
void vibrance(float& r, float& g, float& b, float amount);

// Where the vignette starts to darken; inside it the factor is exactly 1.
constexpr float kVignetteInnerRatio = 0.3f;

// Vignette: the factor for a pixel whose distance from the centre, over the radius times
// half the image diagonal, is `distanceRatio`; a smoothstep from 0.3 to 0.75.
inline float vignetteFactor(float distanceRatio, float intensity)
{
    const float t = clamp01((distanceRatio - kVignetteInnerRatio) / 0.45f);
    return 1.0f - intensity * t * t * (3.0f - 2.0f * t);
}

} // namespace PixelStages
