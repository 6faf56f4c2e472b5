#pragma once

#include <array>

// A 3 × 4 affine map on linear RGB: out = linear · rgb + offset.
struct ColorMatrix {
    std::array<std::array<float, 3>, 3> linear { { { 1, 0, 0 }, { 0, 1, 0 }, { 0, 0, 1 } } };
    std::array<float, 3> offset { 0, 0, 0 };

    static ColorMatrix scale(float factor);
    bool isIdentity() const;
    // The map that applies `first`, then this one.
    ColorMatrix after(const ColorMatrix& first) const;

    void apply(float& r, float& g, float& b) const
    {
        const float inR = r;
        const float inG = g;
        const float inB = b;
        r = linear[0][0] * inR + linear[0][1] * inG + linear[0][2] * inB + offset[0];
        g = linear[1][0] * inR + linear[1][1] * inG + linear[1][2] * inB + offset[1];
        b = linear[2][0] * inR + linear[2][1] * inG + linear[2][2] * inB + offset[2];
    }
};
