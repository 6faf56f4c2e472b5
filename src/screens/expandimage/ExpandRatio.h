#pragma once

#include "models/RawValue.h"

#include <QString>

#include <array>

// The aspect ratios an image can be expanded to; the raw value is shown and sent as the prompt.
enum class ExpandRatio { ratio1x1, ratio2x3, ratio3x2, ratio3x4, ratio4x3, ratio16x9, ratio9x16 };

template <> struct CaseList<ExpandRatio> {
    static constexpr std::array values { ExpandRatio::ratio1x1, ExpandRatio::ratio2x3, ExpandRatio::ratio3x2,
        ExpandRatio::ratio3x4, ExpandRatio::ratio4x3, ExpandRatio::ratio16x9, ExpandRatio::ratio9x16 };
};

QString rawValue(ExpandRatio ratio);
// The card's icon asset: "exapnd." followed by the raw value.
QString assetName(ExpandRatio ratio);
