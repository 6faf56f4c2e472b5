#pragma once

#include <QImage>
#include <QRectF>

class QPainter;
class QPaintDevice;
class SoftLightTable;

#include <optional>
#include <vector>

// The composite that the preview shares and saves while blending is on: the source photo
// filling the frame, the result over it at `blend`, the source again in soft light at `blend`,
// and optionally the product badge in the bottom-right corner. One output pixel per point of
// the result. Safe to use off the main thread.
struct AppImageRenderer {
    QImage image;
    std::optional<QImage> original;
    double blend = 0;
    bool watermark = false;

    // Absent when the result has no pixels or the output cannot be allocated.
    std::optional<QImage> render() const;

    // Where the badge's parts go in an output of `size` drawn on `device`; every measure
    // derives from the output's width.
    struct Badge {
        QRectF background;
        double cornerRadius = 0;
        QRectF mark;
        double fontSize = 0;
        QRectF text;
    };
    static Badge badgeLayout(QSizeF size, const QPaintDevice& device);

    // Draws the badge into the bottom-right corner of an output of `size` on the painter's device.
    static void drawBadge(QPainter& painter, QSizeF size);

private:
    // The rows of `band` of the whole `frame`, drawn layer after layer by the raster engine.
    void drawBand(QImage& frame, const QRect& band) const;
    // The same over an opaque source, a chunk of rows at a time, the soft light from `softLight`.
    void drawLitBand(QImage& frame, const QRect& band, const SoftLightTable& softLight) const;
    // One chunk of those rows, the painter clipped to it; `scaledSource` holds a scaled source's
    // rows of the chunk while the result covers them in the canvas.
    void drawLitChunk(QPainter& painter, QImage& frame, const QRect& chunk, const SoftLightTable& softLight,
        std::vector<QRgb>& scaledSource) const;
};
