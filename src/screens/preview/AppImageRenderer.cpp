#include "AppImageRenderer.h"
#include "SoftLightTable.h"

#include "models/LargeImage.h"
#include "ui/AssetCatalogue.h"
#include "ui/Colors.h"
#include "ui/Fonts.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QThread>
#include <QtConcurrent>

#include <cmath>
#include <cstring>
#include <vector>

namespace
{

const QString badgeText = QStringLiteral("Quendra");
constexpr double badgeSpacing = 9;
constexpr auto renderHints = QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing;
// Rows drawn together hold about this many pixels, so that a chunk's source and canvas rows are
// still in cache from one layer to the next.
constexpr int chunkPixels = 64 * 1024;

// The badge's face at width / 20 pixels on `device`, whatever its density.
QFont badgeFont(double width, const QPaintDevice& device)
{
    QFont font = appFont(u"Onest-Black", 12);
    font.setPointSizeF(width / 20 * 72 / device.logicalDpiY());
    return font;
}

// Draws the picture filling the frame with its own proportion, centred; what reaches past the
// frame is cut off. A picture of the frame's size is copied without scaling.
void drawFilling(QPainter& painter, const QImage& picture, const QRect& frame)
{
    if (picture.size() == frame.size()) {
        painter.drawImage(frame.topLeft(), picture);
        return;
    }
    const QSizeF size = QSizeF(picture.size()).scaled(QSizeF(frame.size()), Qt::KeepAspectRatioByExpanding);
    const QRectF target(QRectF(frame).center() - QPointF(size.width() / 2, size.height() / 2), size);
    painter.drawImage(target, picture, picture.rect());
}

} // namespace

void AppImageRenderer::drawBadge(QPainter& painter, QSizeF size)
{
    const AppImageRenderer::Badge badge = AppImageRenderer::badgeLayout(size, *painter.device());
    QPainterPath background;
    background.addRoundedRect(badge.background, badge.cornerRadius, badge.cornerRadius);
    painter.fillPath(background, namedColor(ColorName::bg2));

    const QSize markPixels(std::ceil(badge.mark.width()), std::ceil(badge.mark.height()));
    const QImage mark = assetImage(QStringLiteral("watermark"), markPixels);
    if (!mark.isNull()) {
        const QSizeF fitted = QSizeF(mark.size()).scaled(badge.mark.size(), Qt::KeepAspectRatio);
        painter.drawImage(QRectF(badge.mark.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted), mark);
    }
    painter.setFont(badgeFont(size.width(), *painter.device()));
    painter.setPen(Qt::white);
    painter.drawText(badge.text, Qt::AlignLeft | Qt::AlignVCenter, badgeText);
}

AppImageRenderer::Badge AppImageRenderer::badgeLayout(QSizeF size, const QPaintDevice& device)
{
    const double w = size.width();
    const QFontMetricsF metrics(badgeFont(w, device), &device);
    const QSizeF textSize(metrics.horizontalAdvance(badgeText), metrics.height());
    const double markSide = w / 10;
    const QSizeF content(markSide + badgeSpacing + textSize.width(), std::max(markSide, textSize.height()));
    const QSizeF badgeSize(content.width() + 2 * (w / 42), content.height() + 2 * (w / 64));
    const QPointF bottomRight(size.width() - w / 64, size.height() - w / 64);

    Badge badge;
    badge.background = QRectF(bottomRight - QPointF(badgeSize.width(), badgeSize.height()), badgeSize);
    badge.cornerRadius = w / 34;
    const double centreY = badge.background.center().y();
    const double left = badge.background.left() + w / 42;
    badge.mark = QRectF(left, centreY - markSide / 2, markSide, markSide);
    badge.fontSize = w / 20;
    badge.text = QRectF(QPointF(badge.mark.right() + badgeSpacing, centreY - textSize.height() / 2), textSize);
    return badge;
}

std::optional<QImage> AppImageRenderer::render() const
{
    if (image.isNull())
        return std::nullopt;
    const QSizeF points = image.deviceIndependentSize();
    const QSize pixels(std::max(1, qRound(points.width())), std::max(1, qRound(points.height())));
    const bool hasOriginal = original && !original->isNull();
    // Over a source photo every pixel is opaque, which lets the raster engine take its fast paths.
    QImage canvas
        = allocateLargeImage(pixels, hasOriginal ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    if (canvas.isNull())
        return std::nullopt;
    // Between opaque pixels the soft light is a table lookup, far cheaper than the engine's.
    const std::optional<SoftLightTable> softLight
        = hasOriginal && !original->hasAlphaChannel() ? std::optional(SoftLightTable(blend)) : std::nullopt;

    // Bands of rows are drawn side by side; each painter only touches its own rows. Even the
    // first writes into the new canvas are spread: faulting in 48 MB of fresh pages on one thread
    // costs more than the drawing.
    const int bandCount = std::clamp(QThread::idealThreadCount(), 1, pixels.height());
    QList<QRect> bands;
    for (int band = 0; band < bandCount; ++band) {
        const int top = pixels.height() * band / bandCount;
        const int bottom = pixels.height() * (band + 1) / bandCount;
        bands.append(QRect(0, top, pixels.width(), bottom - top));
    }
    uchar* const bits = canvas.bits();
    const qsizetype stride = canvas.bytesPerLine();
    QtConcurrent::blockingMap(bands, [&](const QRect& band) {
        // Paints into the canvas's own pixels, clipped to the band: this image must not be
        // detached. The whole frame keeps every band's transform the same as one painter's.
        QImage frame(bits, pixels.width(), pixels.height(), stride, canvas.format());
        if (softLight)
            drawLitBand(frame, band, *softLight);
        else
            drawBand(frame, band);
    });
    return canvas;
}

void AppImageRenderer::drawBand(QImage& frame, const QRect& band) const
{
    const bool hasOriginal = original && !original->isNull();
    if (!hasOriginal)
        std::memset(frame.bits() + band.top() * frame.bytesPerLine(), 0, band.height() * frame.bytesPerLine());
    QPainter painter(&frame);
    painter.setRenderHints(renderHints);
    painter.setClipRect(band);
    if (hasOriginal)
        drawFilling(painter, *original, frame.rect());
    painter.setOpacity(blend);
    drawFilling(painter, image, frame.rect());
    if (hasOriginal) {
        painter.setCompositionMode(QPainter::CompositionMode_SoftLight);
        drawFilling(painter, *original, frame.rect());
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    painter.setOpacity(1);
    if (watermark)
        drawBadge(painter, QSizeF(frame.size()));
}

void AppImageRenderer::drawLitBand(QImage& frame, const QRect& band, const SoftLightTable& softLight) const
{
    std::vector<QRgb> scaledSource;
    QPainter painter(&frame);
    painter.setRenderHints(renderHints);
    const int chunkRows = std::max(1, chunkPixels / frame.width());
    for (int top = band.top(); top < band.top() + band.height(); top += chunkRows) {
        const QRect chunk(0, top, frame.width(), std::min(chunkRows, band.top() + band.height() - top));
        painter.setClipRect(chunk);
        drawLitChunk(painter, frame, chunk, softLight, scaledSource);
    }
    if (watermark) {
        painter.setClipRect(band);
        drawBadge(painter, QSizeF(frame.size()));
    }
}

void AppImageRenderer::drawLitChunk(QPainter& painter, QImage& frame, const QRect& chunk,
    const SoftLightTable& softLight, std::vector<QRgb>& scaledSource) const
{
    // A picture of the frame's size in the frame's format is read in place; any other is drawn
    // by the engine into the canvas. A scaled source that the engine then covers with the
    // result is kept aside for the soft light.
    const auto fitsFrame = [&frame](const QImage& picture) {
        return picture.size() == frame.size() && picture.format() == QImage::Format_RGB32;
    };
    const bool sourceFits = fitsFrame(*original);
    const bool resultFits = fitsFrame(image);
    const auto row
        = [](const QImage& picture, int y) { return reinterpret_cast<const QRgb*>(picture.constScanLine(y)); };
    const int width = chunk.width();
    if (!sourceFits || !resultFits)
        drawFilling(painter, *original, frame.rect());
    if (!sourceFits && !resultFits) {
        scaledSource.resize(size_t(chunk.height()) * width);
        for (int y = chunk.top(); y <= chunk.bottom(); ++y)
            std::memcpy(&scaledSource[size_t(y - chunk.top()) * width], row(frame, y), width * sizeof(QRgb));
    }
    if (!resultFits) {
        painter.setOpacity(blend);
        drawFilling(painter, image, frame.rect());
        painter.setOpacity(1);
    }
    for (int y = chunk.top(); y <= chunk.bottom(); ++y) {
        auto* canvas = reinterpret_cast<QRgb*>(frame.scanLine(y));
        const QRgb* source = sourceFits ? row(*original, y)
            : resultFits                ? canvas
                                        : &scaledSource[size_t(y - chunk.top()) * width];
        if (resultFits)
            softLight.blendRow(canvas, source, row(image, y), width);
        else
            softLight.blendRow(canvas, source, width);
    }
}
