/*
 * Turns a white given as colour temperature and tint into a 3×3 matrix that re-balances linear
 * sRGB. uvForWhite interpolates the isotherm table to a CIE 1960 u,v point and shifts it along the
 * isotherm by the tint. whitePointXYZ turns that point into XYZ with Y = 1.
 * temperatureAndTintMatrix takes both whites of a stage into Bradford cone space, scales each
 * channel by their ratio, and wraps the result between the sRGB and XYZ conversions.
 */
#include "WhiteBalance.h"

#include <algorithm>
#include <cmath>

namespace
{

using Matrix = std::array<std::array<double, 3>, 3>;
using Vector = std::array<double, 3>;

// Robertson's isotherms: reciprocal megakelvin, CIE 1960 u and v, isotherm slope.
struct Isotherm {
    double mired, u, v, slope;
};
// Entries rise strictly in mired, which the search in uvForWhite needs. The ends bound every
// lookup: 0 mired is the infinite-temperature limit and 600 mired is about 1667 K (1e6 / 600), so
// whites outside that range are clamped onto the end isotherms.
constexpr std::array<Isotherm, 31> kIsotherms { {
    { 0, 0.18006, 0.26352, -0.24341 },
    { 10, 0.18066, 0.26589, -0.25479 },
    { 20, 0.18133, 0.26846, -0.26876 },
    { 30, 0.18208, 0.27119, -0.28539 },
    { 40, 0.18293, 0.27407, -0.30470 },
    { 50, 0.18388, 0.27709, -0.32675 },
    { 60, 0.18494, 0.28021, -0.35156 },
    { 70, 0.18611, 0.28342, -0.37915 },
    { 80, 0.18740, 0.28668, -0.40955 },
    { 90, 0.18880, 0.28997, -0.44278 },
    { 100, 0.19032, 0.29326, -0.47888 },
    { 125, 0.19462, 0.30141, -0.58204 },
    { 150, 0.19962, 0.30921, -0.70471 },
    { 175, 0.20525, 0.31647, -0.84901 },
    { 200, 0.21142, 0.32312, -1.0182 },
    { 225, 0.21807, 0.32909, -1.2168 },
    { 250, 0.22511, 0.33439, -1.4512 },
    { 275, 0.23247, 0.33904, -1.7298 },
    { 300, 0.24010, 0.34308, -2.0637 },
    { 325, 0.24792, 0.34655, -2.4681 },
    { 350, 0.25591, 0.34951, -2.9641 },
    { 375, 0.26400, 0.35200, -3.5814 },
    { 400, 0.27218, 0.35407, -4.3633 },
    { 425, 0.28039, 0.35577, -5.3762 },
    { 450, 0.28863, 0.35714, -6.7262 },
    { 475, 0.29685, 0.35823, -8.5955 },
    { 500, 0.30505, 0.35907, -11.324 },
    { 525, 0.31320, 0.35968, -15.628 },
    { 550, 0.32129, 0.36011, -23.325 },
    { 575, 0.32931, 0.36038, -40.770 },
    { 600, 0.33724, 0.36051, -116.45 },
} };

constexpr Matrix kXYZFromLinearSRGB { { { 0.4124564, 0.3575761, 0.1804375 }, { 0.2126729, 0.7151522, 0.0721750 },
    { 0.0193339, 0.1191920, 0.9503041 } } };
constexpr Matrix kLinearSRGBFromXYZ { { { 3.2404542, -1.5371385, -0.4985314 }, { -0.9692660, 1.8760108, 0.0415560 },
    { 0.0556434, -0.2040259, 1.0572252 } } };
// Bradford cone-response matrix; its inverse is computed at run time by inverse() rather than
// stored.
constexpr Matrix kBradford { { { 0.8951, 0.2664, -0.1614 }, { -0.7502, 1.7135, 0.0367 },
    { 0.0389, -0.0685, 1.0296 } } };

// Row-by-column product a·b, so multiply(a, multiply(b, m)) applies b first and a last.
Matrix multiply(const Matrix& a, const Matrix& b)
{
    Matrix product {};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k)
                product[i][j] += a[i][k] * b[k][j];
    return product;
}

Vector multiply(const Matrix& a, const Vector& v)
{
    Vector product {};
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k)
            product[i] += a[i][k] * v[k];
    return product;
}

// Adjugate over determinant. result[i][j] takes the 2×2 minor that leaves out row j and column i,
// which transposes the cofactors; taking the remaining rows and columns in cyclic order (j+1, j+2)
// and (i+1, i+2) gives each minor the cofactor's sign without a (-1)^(i+j) factor.
Matrix inverse(const Matrix& m)
{
    const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1])
        - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) + m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    Matrix result {};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            const int r0 = (j + 1) % 3, r1 = (j + 2) % 3, c0 = (i + 1) % 3, c1 = (i + 2) % 3;
            result[i][j] = (m[r0][c0] * m[r1][c1] - m[r0][c1] * m[r1][c0]) / det;
        }
    }
    return result;
}

// Unit vector along the isotherm (towards larger u).
std::array<double, 2> isothermDirection(double slope)
{
    const double length = std::sqrt(1 + slope * slope);
    return { 1 / length, slope / length };
}

// Robertson: interpolate between the two neighbouring isotherms, then step along the
// isotherm by the tint (positive tint moves the white towards green, -1/3000 per unit).
std::array<double, 2> uvForWhite(FilterStages::WhitePoint white)
{
    const double kelvin = white.kelvin;
    double mired = kelvin > 0 ? 1.0e6 / kelvin : kIsotherms.back().mired;
    mired = std::clamp(mired, kIsotherms.front().mired, kIsotherms.back().mired);
    // Finds the first isotherm at or above mired, never past the last, so low and high bracket it:
    // 5000 K is 200 mired, index stops at 14, low is the 175 entry, high the 200 entry and f = 1.
    std::size_t index = 1;
    while (index < kIsotherms.size() - 1 && kIsotherms[index].mired < mired)
        ++index;
    const Isotherm& low = kIsotherms[index - 1];
    const Isotherm& high = kIsotherms[index];
    const double f = (mired - low.mired) / (high.mired - low.mired);
    const double u = low.u + f * (high.u - low.u);
    const double v = low.v + f * (high.v - low.v);
    const auto lowDirection = isothermDirection(low.slope);
    const auto highDirection = isothermDirection(high.slope);
    // A blend of two unit directions is shorter than one, so it is renormalised by length below.
    double du = lowDirection[0] + f * (highDirection[0] - lowDirection[0]);
    double dv = lowDirection[1] + f * (highDirection[1] - lowDirection[1]);
    const double length = std::hypot(du, dv);
    // Tint 30 gives offset -0.01, a step of 0.01 towards smaller u along the isotherm.
    const double offset = static_cast<double>(white.tint) / -3000.0;
    return { u + du / length * offset, v + dv / length * offset };
}

} // namespace

std::array<double, 3> whitePointXYZ(FilterStages::WhitePoint white)
{
    const auto [u, v] = uvForWhite(white);
    // CIE 1960 u,v to chromaticity x,y, then XYZ scaled so that Y = 1.
    const double denominator = 2 * u - 8 * v + 4;
    const double x = 3 * u / denominator;
    const double y = 2 * v / denominator;
    return { x / y, 1.0, (1 - x - y) / y };
}

ColorMatrix temperatureAndTintMatrix(const FilterStages::TemperatureAndTint& stage)
{
    if (stage.neutral == stage.targetNeutral)
        return {};
    // The target neutral is the source white and the neutral the destination; each cone channel is
    // scaled by destination over source, and conjugating that diagonal with Bradford (B⁻¹·G·B)
    // gives the adaptation in XYZ.
    const Vector source = multiply(kBradford, whitePointXYZ(stage.targetNeutral));
    const Vector destination = multiply(kBradford, whitePointXYZ(stage.neutral));
    Matrix gains {};
    for (int i = 0; i < 3; ++i)
        gains[i][i] = destination[i] / source[i];
    const Matrix adaptation = multiply(inverse(kBradford), multiply(gains, kBradford));
    const Matrix onRGB = multiply(kLinearSRGBFromXYZ, multiply(adaptation, kXYZFromLinearSRGB));
    ColorMatrix matrix;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            matrix.linear[i][j] = static_cast<float>(onRGB[i][j]);
    return matrix;
}
