#include "AppImageRenderer.h"

#include "ui/AssetCatalogue.h"
#include "ui/Colors.h"
#include "ui/Fonts.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace
{

const QString badgeText = QStringLiteral("Quendra");
constexpr double badgeSpacing = 9;
// Qt's logical pixels: at this density a font's point size maps to the pixels asked for.
constexpr double logicalDotsPerMeter = 96 / 0.0254;

QFont badgeFont(double width)
{
    return appFont(u"Onest-Black", width / 20);
}

// The rectangle an image of `source` size covers when it fills `frame` with its own proportion.
QRectF filling(QSizeF source, const QRectF& frame)
{
    if (source.isEmpty())
        return frame;
    const QSizeF size = source.scaled(frame.size(), Qt::KeepAspectRatioByExpanding);
    return QRectF(frame.center() - QPointF(size.width() / 2, size.height() / 2), size);
}

void drawBadge(QPainter& painter, QSizeF size)
{
    const AppImageRenderer::Badge badge = AppImageRenderer::badgeLayout(size);
    QPainterPath background;
    background.addRoundedRect(badge.background, badge.cornerRadius, badge.cornerRadius);
    painter.fillPath(background, namedColor(ColorName::bg2));

    const QSize markPixels(std::ceil(badge.mark.width()), std::ceil(badge.mark.height()));
    const QImage mark = assetImage(QStringLiteral("watermark"), markPixels);
    if (!mark.isNull()) {
        const QSizeF fitted = QSizeF(mark.size()).scaled(badge.mark.size(), Qt::KeepAspectRatio);
        painter.drawImage(QRectF(badge.mark.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted), mark);
    }
    painter.setFont(badgeFont(size.width()));
    painter.setPen(Qt::white);
    painter.drawText(badge.text, Qt::AlignLeft | Qt::AlignVCenter, badgeText);
}

} // namespace

AppImageRenderer::Badge AppImageRenderer::badgeLayout(QSizeF size)
{
    const double w = size.width();
    const QFontMetricsF metrics(badgeFont(w));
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
    QImage canvas(pixels, QImage::Format_ARGB32_Premultiplied);
    if (canvas.isNull())
        return std::nullopt;
    canvas.setDotsPerMeterX(qRound(logicalDotsPerMeter));
    canvas.setDotsPerMeterY(qRound(logicalDotsPerMeter));
    canvas.fill(Qt::transparent);

    QPainter painter(&canvas);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    const QRectF frame(QPointF(0, 0), QSizeF(pixels));
    const bool hasOriginal = original && !original->isNull();
    const QRectF originalFrame = hasOriginal ? filling(QSizeF(original->size()), frame) : QRectF();
    if (hasOriginal)
        painter.drawImage(originalFrame, *original, original->rect());
    painter.setOpacity(blend);
    painter.drawImage(frame, image, image.rect());
    if (hasOriginal) {
        painter.setCompositionMode(QPainter::CompositionMode_SoftLight);
        painter.drawImage(originalFrame, *original, original->rect());
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    painter.setOpacity(1);
    if (watermark)
        drawBadge(painter, frame.size());
    painter.end();
    return canvas;
}
