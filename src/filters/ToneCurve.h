#pragma once

#include "FilterStages.h"

#include <algorithm>
#include <cmath>
#include <vector>

// A natural cubic spline through control points (sorted by x; a repeated x keeps its first
// point). Left of the first point and right of the last it holds the end values; the result
// is clamped to 0…1, since a natural cubic can overshoot.
class ToneCurveSpline
{
public:
    explicit ToneCurveSpline(std::vector<FilterStages::CurvePoint> points);
    double operator()(double x) const;

private:
    std::vector<FilterStages::CurvePoint> m_points;
    std::vector<double> m_secondDerivatives;
};

// The tone curve stage: out = S(√max(x, 0))², per channel, where S is the spline. The table
// samples the gamma-2 input 0…1 finely enough that the nearest entry is within a few
// hundredths of an 8-bit level.
class ToneCurveTable
{
public:
    static constexpr int kEntries = 8192;

    explicit ToneCurveTable(const std::vector<FilterStages::CurvePoint>& points);

    // True when the points lie on the diagonal from 0 to 1, so the stage may be skipped.
    static bool isIdentity(const std::vector<FilterStages::CurvePoint>& points);

    // The table entry a linear value is read from. Written so that NaN lands on entry 0 rather
    // than on an index out of range.
    static int positionOf(float linear)
    {
        const float root = std::sqrt(linear > 0.0f ? linear : 0.0f);
        return static_cast<int>((root < 1.0f ? root : 1.0f) * (kEntries - 1) + 0.5f);
    }
    float at(int position) const { return m_table[static_cast<std::size_t>(position)]; }
    float apply(float linear) const { return at(positionOf(linear)); }

    // The same over a run: indices first (a loop that vectorises), then the lookups.
    void applyTo(float* __restrict values, int count) const
    {
        constexpr int kBlock = 64;
        int index[kBlock];
        for (int start = 0; start < count; start += kBlock) {
            const int length = std::min(kBlock, count - start);
            float* block = values + start;
            for (int i = 0; i < length; ++i)
                index[i] = positionOf(block[i]);
            for (int i = 0; i < length; ++i)
                block[i] = m_table[static_cast<std::size_t>(index[i])];
        }
    }

private:
    std::vector<float> m_table;
};
