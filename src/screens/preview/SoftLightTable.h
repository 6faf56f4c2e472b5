#pragma once

#include <QRgb>

#include <array>

// The raster engine's soft-light of an opaque source over an opaque canvas, drawn at a constant
// opacity. Between opaque pixels each channel's result depends only on the source and canvas
// bytes, so all of them are worked out once, with the engine's own integer rounding: the
// output is the same, byte for byte, as QPainter::CompositionMode_SoftLight at that opacity.
class SoftLightTable
{
public:
    explicit SoftLightTable(double opacity);

    // Lays `width` source pixels over the canvas row in place.
    void blendRow(QRgb* canvas, const QRgb* source, int width) const;
    // Writes into the canvas row the opaque result over the source at the opacity, as the engine
    // draws an image with smooth pixmap transformation on (the same rounding), then the source
    // in soft light over that. `source` may be the canvas row itself.
    void blendRow(QRgb* canvas, const QRgb* source, const QRgb* result, int width) const;

private:
    // Indexed by source byte * 256 + canvas byte.
    std::array<uchar, 256 * 256> m_lit {};
    // A result byte's share of the canvas under the soft light.
    std::array<quint16, 256> m_resultShares {};
    // Where a source byte's row of `m_lit` starts, moved on by the source's share of the canvas
    // under the result.
    std::array<quint16, 256> m_litRowsUnderResult {};
};
