#pragma once

#include "ColorMatrix.h"
#include "FilterStages.h"

#include <array>

// CIE XYZ of the white at a correlated colour temperature and tint, with Y = 1.
std::array<double, 3> whitePointXYZ(FilterStages::WhitePoint white);

// Temperature and tint on linear sRGB: the image is treated as lit by the target neutral and
// adapted (Bradford) to the neutral, so a higher target temperature warms it and a positive
// tint turns it magenta. Equal white points give the identity.
ColorMatrix temperatureAndTintMatrix(const FilterStages::TemperatureAndTint& stage);
