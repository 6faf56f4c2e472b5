#pragma once

#include "ColorMatrix.h"
#include "FilterStages.h"
#include "PixelStages.h"
#include "ToneCurve.h"

#include <cstdint>
#include <optional>
#include <vector>

// One preset's chain, prepared for rendering: affine stages folded into matrices, the curve
// turned into a table, stages at their identity dropped. Runs on planar float channels in
// linear light; holds no per-render state, so threads may share it.
class PixelProgram
{
public:
    explicit PixelProgram(const FilterStages& stages);

    bool isIdentity() const;

    // Where a run of pixels lies in the image; the vignette depends on it.
    struct Span {
        int x = 0;
        int y = 0;
        int imageWidth = 0;
        int imageHeight = 0;
    };
    void run(float* r, float* g, float* b, int count, Span span) const;

    // For 8-bit outputs: when the tone curve is the last step that changes this run, runs the
    // chain up to it and gives, per channel, the curve's table position instead of the value,
    // to be read from curveEncoding8(). Otherwise does nothing and returns false.
    bool runToCurvePositions(float* r, float* g, float* b, int count, Span span, int* redPosition, int* greenPosition,
        int* bluePosition) const;
    // The 8-bit sRGB encoding of each curve table entry; empty without a curve.
    const std::vector<uint32_t>& curveEncoding8() const { return m_curveEncoding8; }

private:
    std::optional<ColorMatrix> m_before;
    std::optional<PixelStages::HighlightShadowWeights> m_highlightShadow;
    std::optional<ColorMatrix> m_after;
    std::optional<float> m_vibrance;
    std::optional<ToneCurveTable> m_curve;
    std::optional<FilterStages::Vignette> m_vignette;
    std::vector<uint32_t> m_curveEncoding8;

    void runBeforeCurve(float* r, float* g, float* b, int count) const;
    bool vignetteChanges(int count, Span span) const;
    void applyVignette(float* r, float* g, float* b, int count, Span span) const;
};
