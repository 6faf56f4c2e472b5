#include "AppImageRenderer.h"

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

namespace
{

const QString badgeText = QStringLiteral("Quendra");
constexpr double badgeSpacing = 9;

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

void drawBadge(QPainter& painter, QSizeF size)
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

} // namespace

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
        // Paints into the canvas's own rows: this image must not be detached.
        QImage rows(bits + band.top() * stride, band.width(), band.height(), stride, canvas.format());
        if (!hasOriginal)
            rows.fill(Qt::transparent);
        QPainter painter(&rows);
        painter.translate(0, -band.top());
        drawScene(painter, pixels);
    });
    return canvas;
}

void AppImageRenderer::drawScene(QPainter& painter, QSize pixels) const
{
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    const QRect frame(QPoint(0, 0), pixels);
    const bool hasOriginal = original && !original->isNull();
    if (hasOriginal)
        drawFilling(painter, *original, frame);
    painter.setOpacity(blend);
    drawFilling(painter, image, frame);
    if (hasOriginal) {
        painter.setCompositionMode(QPainter::CompositionMode_SoftLight);
        drawFilling(painter, *original, frame);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    painter.setOpacity(1);
    if (watermark)
        drawBadge(painter, QSizeF(pixels));
}
