#include "SoftLightTable.h"

#include <algorithm>
#include <cmath>

namespace
{

// The engine's soft-light of one channel between opaque pixels (its 8-bit formula with both
// alphas at 255), integer divisions included.
int softLight(int canvas, int source)
{
    const int delta = 2 * source - 255;
    if (delta < 0)
        return canvas * (255 * 255 + delta * (255 - canvas)) / (255 * 255);
    // How far a light source lifts the canvas, before its strength is applied.
    const int lift = canvas * 4 <= 255 ? ((16 * canvas - 12 * 255) * canvas + 3 * 255 * 255) * canvas / (255 * 255)
                                       : int(std::sqrt(double(canvas * 255))) - canvas;
    return (canvas * 255 * 255 + 255 * delta * lift) / (255 * 255);
}

// The engine keeps a painter's opacity as a fraction of 256 (truncated) and scales it to a
// constant alpha of 255.
int constantAlpha(double opacity)
{
    return (int(std::clamp(opacity, 0.0, 1.0) * 256) * 255) >> 8;
}

// `over` * alpha + `under` * (255 - alpha), divided by 255 with the engine's rounding.
int interpolate(int over, int under, int alpha)
{
    const int sum = over * alpha + under * (255 - alpha);
    return (sum + (sum >> 8) + 0x80) >> 8;
}

// x * alpha / 255 with the engine's rounding.
int multiply(int x, int alpha)
{
    const int product = x * alpha;
    return (product + (product >> 8) + 0x80) >> 8;
}

} // namespace

SoftLightTable::SoftLightTable(double opacity)
{
    const int alpha = constantAlpha(opacity);
    for (int source = 0; source < 256; ++source) {
        for (int canvas = 0; canvas < 256; ++canvas)
            m_lit[source * 256 + canvas] = uchar(interpolate(softLight(canvas, source), canvas, alpha));
        // Each layer's share is rounded apart, as the engine's texture fill does.
        m_resultShares[source] = quint16(multiply(source, alpha));
        m_litRowsUnderResult[source] = quint16(source * 256 + multiply(source, 255 - alpha));
    }
}

void SoftLightTable::blendRow(QRgb* canvas, const QRgb* source, int width) const
{
    const uchar* const lit = m_lit.data();
    for (int x = 0; x < width; ++x) {
        const QRgb under = canvas[x];
        const QRgb over = source[x];
        canvas[x] = qRgb(lit[qRed(over) * 256 + qRed(under)], lit[qGreen(over) * 256 + qGreen(under)],
            lit[qBlue(over) * 256 + qBlue(under)]);
    }
}

void SoftLightTable::blendRow(QRgb* canvas, const QRgb* source, const QRgb* result, int width) const
{
    const uchar* const lit = m_lit.data();
    const quint16* const litRows = m_litRowsUnderResult.data();
    const quint16* const resultShares = m_resultShares.data();
    for (int x = 0; x < width; ++x) {
        const QRgb under = source[x];
        const QRgb over = result[x];
        canvas[x] = qRgb(lit[litRows[qRed(under)] + resultShares[qRed(over)]],
            lit[litRows[qGreen(under)] + resultShares[qGreen(over)]],
            lit[litRows[qBlue(under)] + resultShares[qBlue(over)]]);
    }
}
