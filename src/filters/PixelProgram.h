#pragma once

#include "ColorMatrix.h"
#include "FilterStages.h"
#include "PixelStages.h"
#include "ToneCurve.h"

#include <optional>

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

private:
    std::optional<ColorMatrix> m_before;
    std::optional<PixelStages::HighlightShadowWeights> m_highlightShadow;
    std::optional<ColorMatrix> m_after;
    std::optional<float> m_vibrance;
    std::optional<ToneCurveTable> m_curve;
    std::optional<FilterStages::Vignette> m_vignette;

    void applyVignette(float* r, float* g, float* b, int count, Span span) const;
};
