/*
 * Builds the non-inline stage parameters: highlight-shadow weights, the colour-controls affine
 * matrix, and vibrance, which picks the boost or desaturate model by the sign of its amount.
 */
#include "PixelStages.h"

namespace PixelStages
{

HighlightShadowWeights highlightShadowWeights(const FilterStages::HighlightShadowAdjust& stage)
{
    // Subtracting 1 makes a highlight amount of 1 a weight of 0, so that side of the blend does
    // nothing.
    return { stage.highlightAmount - 1.0f, stage.shadowAmount };
}

ColorMatrix colorControlsMatrix(const FilterStages::ColorControls& stage)
{
    const float sat = stage.saturation;
    const float k = stage.contrast;
    const float weights[3] = { kGreyR, kGreyG, kGreyB };
    ColorMatrix matrix;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column)
            matrix.linear[row][column] = k * ((1.0f - sat) * weights[column] + (row == column ? sat : 0.0f));
        // Each row gives out = k·(saturated + brightness) + 0.5·(1 − k); with k = 2 and brightness
        // 0, 0.5 stays 0.5 and 0.75 becomes 1.
        matrix.offset[row] = k * stage.brightness + 0.5f * (1.0f - k);
    }
    return matrix;
}

void vibrance(float& r, float& g, float& b, float amount)
{
    if (amount > 0)
        vibranceBoost(r, g, b, amount);
    else
        vibranceDesaturate(r, g, b, amount);
}

} // namespace PixelStages
