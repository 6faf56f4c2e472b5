#pragma once

#include "FilterStages.h"

#include <algorithm>
#include <cmath>
#include <vector>

// A natural cubic spline through control points (sorted by x; a repeated x keeps its first
// point). Left of the first point and right of the last it holds the end values; the result
// is clamped to 0…1, since a natural cubic can overshoot.
class ToneCurveSpline {
public:
    explicit ToneCurveSpline(std::vector<FilterStages::CurvePoint> points);
    double operator()(double x) const;

private:
    std::vector<FilterStages::CurvePoint> m_points;
    std::vector<double> m_secondDerivatives;
};

// The tone curve stage: out = S(√max(x, 0))², per channel, where S is the spline. The table
// samples the gamma-2 input 0…1 and interpolates linearly between entries.
class ToneCurveTable {
public:
    static constexpr int kEntries = 4096;

    explicit ToneCurveTable(const std::vector<FilterStages::CurvePoint>& points);

    // True when the points lie on the diagonal from 0 to 1, so the stage may be skipped.
    static bool isIdentity(const std::vector<FilterStages::CurvePoint>& points);

    float apply(float linear) const
    {
        // Written so that NaN lands on entry 0 rather than on an index out of range.
        const float root = std::sqrt(linear > 0.0f ? linear : 0.0f);
        const float position = (root < 1.0f ? root : 1.0f) * (kEntries - 1);
        const int index = static_cast<int>(position);
        const float fraction = position - static_cast<float>(index);
        return m_table[index] + (m_table[index + 1] - m_table[index]) * fraction;
    }

private:
    // kEntries samples plus a copy of the last, so that index + 1 is always valid.
    std::vector<float> m_table;
};
