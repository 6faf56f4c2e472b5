/*
 * Compiles filter stages into a per-pixel program over runs of planar float RGB. The constructor
 * folds white balance and exposure into one matrix and colour controls into another, fusing the
 * two when no highlight/shadow stage sits between them. It drops each stage whose settings leave
 * it out. run applies the matrices, highlight/shadow, vibrance, tone curve and vignette to one row
 * segment in that order. runToCurvePositions stops before the curve and yields table positions
 * instead, doing so only when the vignette leaves the run unchanged. The entry points are built
 * for several instruction sets.
 */
#include "PixelProgram.h"

#include "PixelClones.h"
#include "SrgbTransfer.h"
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

// Where a run lies relative to the vignette's centre, in the units of its distance ratio.
struct VignetteGeometry {
    float scale = 0;
    float centreX = 0;
    float dy = 0;
};

VignetteGeometry vignetteGeometry(const FilterStages::Vignette& vignette, PixelProgram::Span span)
{
    const float halfDiagonal
        = 0.5f * std::hypot(static_cast<float>(span.imageWidth), static_cast<float>(span.imageHeight));
    // Distances are scaled by the radius times half the diagonal, so a corner of a radius-1
    // vignette has ratio 1; dy is measured from the centre of row y's pixels.
    return { 1.0f / (vignette.radius * halfDiagonal), 0.5f * static_cast<float>(span.imageWidth),
        static_cast<float>(span.y) + 0.5f - 0.5f * static_cast<float>(span.imageHeight) };
}

// True when every pixel of the run is nearer the centre than where the vignette starts, so
// that its factor is exactly 1. The distance is largest at one end of the run; the margin
// covers the float rounding of the pixel loop.
bool liesInsideVignette(const VignetteGeometry& at, PixelProgram::Span span, int count)
{
    const double farthestX = std::max(std::abs(span.x + 0.5 - at.centreX), std::abs(span.x + count - 0.5 - at.centreX));
    const double ratio = std::hypot(farthestX, double(at.dy)) * at.scale;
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
        // When both weights are zero, the stage is treated as absent, which also lets the two
        // matrices be fused below.
        if (weights.h != 0 || weights.s != 0)
            m_highlightShadow = weights;
    }
    if (m_highlightShadow) {
        m_before = unlessIdentity(before);
        m_after = unlessIdentity(after);
    } else {
        // With no stage between them, the two matrices become one, so each pixel takes a single
        // matrix pass.
        m_before = unlessIdentity(after.after(before));
    }
    if (stages.vibrance && *stages.vibrance != 0)
        m_vibrance = *stages.vibrance;
    if (stages.toneCurve && !ToneCurveTable::isIdentity(*stages.toneCurve))
        m_curve.emplace(*stages.toneCurve);
    if (stages.vignette && stages.vignette->intensity != 0)
        m_vignette = FilterStages::Vignette { stages.vignette->intensity, std::max(stages.vignette->radius, 1e-3f) };
    // With a curve, an 8-bit sRGB encoding of each table entry is precomputed, one per entry.
    if (m_curve) {
        m_curveEncoding8.resize(ToneCurveTable::kEntries);
        for (int i = 0; i < ToneCurveTable::kEntries; ++i)
            m_curveEncoding8[static_cast<std::size_t>(i)] = SrgbEncoder8::shared().encode(m_curve->at(i));
    }
}

bool PixelProgram::isIdentity() const
{
    return !m_before && !m_highlightShadow && !m_after && !m_vibrance && !m_curve && !m_vignette;
}

// Inlined into the entry points below, so it is built once per instruction set with them.
[[gnu::always_inline]] inline void PixelProgram::runBeforeCurve(float* r, float* g, float* b, int count) const
{
    if (m_before)
        forEachPixel(r, g, b, count, [m = *m_before](float& x, float& y, float& z) { m.apply(x, y, z); });
    if (m_highlightShadow) {
        forEachPixel(r, g, b, count,
            [w = *m_highlightShadow](float& x, float& y, float& z) { PixelStages::highlightShadow(x, y, z, w); });
    }
    if (m_after)
        forEachPixel(r, g, b, count, [m = *m_after](float& x, float& y, float& z) { m.apply(x, y, z); });
    // Positive amounts boost and negative ones desaturate; zero never reaches here because the
    // constructor leaves it unset.
    if (m_vibrance && *m_vibrance > 0) {
        forEachPixel(r, g, b, count,
            [a = *m_vibrance](float& x, float& y, float& z) { PixelStages::vibranceBoost(x, y, z, a); });
    } else if (m_vibrance) {
        forEachPixel(r, g, b, count,
            [a = *m_vibrance](float& x, float& y, float& z) { PixelStages::vibranceDesaturate(x, y, z, a); });
    }
}

// An infinite intensity changes even the centre: ∞·0 is NaN.
bool PixelProgram::vignetteChanges(int count, Span span) const
{
    // A finite intensity over a run lying entirely inside the inner ratio is skipped, since every
    // factor there is exactly 1.
    return m_vignette
        && !(std::isfinite(m_vignette->intensity)
            && liesInsideVignette(vignetteGeometry(*m_vignette, span), span, count));
}

PIXEL_CLONES void PixelProgram::run(float* r, float* g, float* b, int count, Span span) const
{
    runBeforeCurve(r, g, b, count);
    if (m_curve) {
        for (float* plane : { r, g, b })
            m_curve->applyTo(plane, count);
    }
    if (vignetteChanges(count, span))
        applyVignette(r, g, b, count, span);
}

PIXEL_CLONES bool PixelProgram::runToCurvePositions(float* r, float* g, float* b, int count, Span span,
    int* __restrict redPosition, int* __restrict greenPosition, int* __restrict bluePosition) const
{
    // Returns false without touching the planes when there is no curve or the vignette would
    // change the run after it, so positions are only handed out when the curve is the final
    // change.
    if (!m_curve || vignetteChanges(count, span))
        return false;
    runBeforeCurve(r, g, b, count);
    for (int i = 0; i < count; ++i) {
        redPosition[i] = ToneCurveTable::positionOf(r[i]);
        greenPosition[i] = ToneCurveTable::positionOf(g[i]);
        bluePosition[i] = ToneCurveTable::positionOf(b[i]);
    }
    return true;
}

PIXEL_CLONES void PixelProgram::applyVignette(
    float* __restrict r, float* __restrict g, float* __restrict b, int count, Span span) const
{
    const VignetteGeometry at = vignetteGeometry(*m_vignette, span);
    const float intensity = m_vignette->intensity;
    for (int i = 0; i < count; ++i) {
        const float dx = static_cast<float>(span.x + i) + 0.5f - at.centreX;
        // The distance is taken from each pixel's centre, the same points that the bound in
        // liesInsideVignette assumes.
        const float factor = PixelStages::vignetteFactor(std::sqrt(dx * dx + at.dy * at.dy) * at.scale, intensity);
        r[i] *= factor;
        g[i] *= factor;
        b[i] *= factor;
    }
}
