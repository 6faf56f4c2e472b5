#include "PixelProgram.h"

#include "PixelClones.h"
#include "WhiteBalance.h"

#include <cmath>

namespace
{

std::optional<ColorMatrix> unlessIdentity(const ColorMatrix& matrix)
{
    if (matrix.isIdentity())
        return std::nullopt;
    return matrix;
}

// True when every pixel of the run is nearer the centre than where the vignette starts, so
// that its factor is exactly 1 (unless the intensity is infinite: ∞·0 is NaN). The distance
// is largest at one end of the run; the margin covers the float rounding of the pixel loop.
bool liesInsideVignette(PixelProgram::Span span, int count, float centreX, float dy, float scale)
{
    const double farthestX = std::max(std::abs(span.x + 0.5 - centreX), std::abs(span.x + count - 0.5 - centreX));
    const double ratio = std::hypot(farthestX, double(dy)) * scale;
    return ratio < PixelStages::kVignetteInnerRatio * (1.0 - 1e-4);
}

// Each stage is a loop of its own over the run, which stays in the first-level cache.
template <typename Stage>
void forEachPixel(float* __restrict r, float* __restrict g, float* __restrict b, int count, Stage stage)
{
    for (int i = 0; i < count; ++i)
        stage(r[i], g[i], b[i]);
}

} // namespace

PixelProgram::PixelProgram(const FilterStages& stages)
{
    ColorMatrix before;
    if (stages.temperatureAndTint)
        before = temperatureAndTintMatrix(*stages.temperatureAndTint);
    if (stages.exposure)
        before = ColorMatrix::scale(std::exp2(*stages.exposure)).after(before);
    ColorMatrix after;
    if (stages.colorControls)
        after = PixelStages::colorControlsMatrix(*stages.colorControls);
    if (stages.highlightShadow) {
        const auto weights = PixelStages::highlightShadowWeights(*stages.highlightShadow);
        if (weights.h != 0 || weights.s != 0)
            m_highlightShadow = weights;
    }
    if (m_highlightShadow) {
        m_before = unlessIdentity(before);
        m_after = unlessIdentity(after);
    } else {
        m_before = unlessIdentity(after.after(before));
    }
    if (stages.vibrance && *stages.vibrance != 0)
        m_vibrance = *stages.vibrance;
    if (stages.toneCurve && !ToneCurveTable::isIdentity(*stages.toneCurve))
        m_curve.emplace(*stages.toneCurve);
    if (stages.vignette && stages.vignette->intensity != 0)
        m_vignette = FilterStages::Vignette { stages.vignette->intensity, std::max(stages.vignette->radius, 1e-3f) };
}

bool PixelProgram::isIdentity() const
{
    return !m_before && !m_highlightShadow && !m_after && !m_vibrance && !m_curve && !m_vignette;
}

PIXEL_CLONES void PixelProgram::run(float* r, float* g, float* b, int count, Span span) const
{
    if (m_before)
        forEachPixel(r, g, b, count, [m = *m_before](float& x, float& y, float& z) { m.apply(x, y, z); });
    if (m_highlightShadow) {
        forEachPixel(r, g, b, count,
            [w = *m_highlightShadow](float& x, float& y, float& z) { PixelStages::highlightShadow(x, y, z, w); });
    }
    if (m_after)
        forEachPixel(r, g, b, count, [m = *m_after](float& x, float& y, float& z) { m.apply(x, y, z); });
    if (m_vibrance && *m_vibrance > 0) {
        forEachPixel(r, g, b, count,
            [a = *m_vibrance](float& x, float& y, float& z) { PixelStages::vibranceBoost(x, y, z, a); });
    } else if (m_vibrance) {
        forEachPixel(r, g, b, count,
            [a = *m_vibrance](float& x, float& y, float& z) { PixelStages::vibranceDesaturate(x, y, z, a); });
    }
    if (m_curve) {
        for (float* plane : { r, g, b })
            m_curve->applyTo(plane, count);
    }
    if (m_vignette)
        applyVignette(r, g, b, count, span);
}

PIXEL_CLONES void PixelProgram::applyVignette(
    float* __restrict r, float* __restrict g, float* __restrict b, int count, Span span) const
{
    const float halfDiagonal
        = 0.5f * std::hypot(static_cast<float>(span.imageWidth), static_cast<float>(span.imageHeight));
    const float scale = 1.0f / (m_vignette->radius * halfDiagonal);
    const float centreX = 0.5f * static_cast<float>(span.imageWidth);
    const float dy = static_cast<float>(span.y) + 0.5f - 0.5f * static_cast<float>(span.imageHeight);
    const float intensity = m_vignette->intensity;
    if (liesInsideVignette(span, count, centreX, dy, scale) && std::isfinite(intensity))
        return;
    for (int i = 0; i < count; ++i) {
        const float dx = static_cast<float>(span.x + i) + 0.5f - centreX;
        const float factor = PixelStages::vignetteFactor(std::sqrt(dx * dx + dy * dy) * scale, intensity);
        r[i] *= factor;
        g[i] *= factor;
        b[i] *= factor;
    }
}
