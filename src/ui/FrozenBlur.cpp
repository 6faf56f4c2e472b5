#include "FrozenBlur.h"

#include "ImageNode.h"
#include "platform/DetachedTask.h"

#include <QCoreApplication>
#include <QPainter>
#include <QQuickItemGrabResult>
#include <QQuickWindow>
#include <QtConcurrent>

#include <QCoroFuture>

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace
{

// The backdrop is grabbed and blurred at this share of its size: a blur keeps no detail that
// a larger picture would show, and the smaller one is grabbed, blurred and drawn for less.
constexpr qreal pictureScale = 0.25;
// The blur's radius in points.
constexpr qreal blurRadius = 32;

// One box blur of `radius` pixels along every row (or every column), the edge pixels repeated.
void boxBlur(QImage& image, int radius, Qt::Orientation along)
{
    const bool rows = along == Qt::Horizontal;
    const int lines = rows ? image.height() : image.width();
    const int length = rows ? image.width() : image.height();
    const qsizetype stride = image.bytesPerLine() / qsizetype(sizeof(QRgb));
    const qsizetype step = rows ? 1 : stride;
    auto* pixels = reinterpret_cast<QRgb*>(image.bits());
    const int window = 2 * radius + 1;
    std::vector<QRgb> line(length);
    for (int l = 0; l < lines; ++l) {
        QRgb* first = pixels + (rows ? l * stride : l);
        for (int i = 0; i < length; ++i)
            line[i] = first[i * step];
        const auto at = [&line, length](int i) { return line[std::clamp(i, 0, length - 1)]; };
        std::array<int, 4> sum {};
        const auto add = [&sum](QRgb pixel, int sign) {
            sum[0] += sign * qRed(pixel);
            sum[1] += sign * qGreen(pixel);
            sum[2] += sign * qBlue(pixel);
            sum[3] += sign * qAlpha(pixel);
        };
        for (int i = -radius; i <= radius; ++i)
            add(at(i), 1);
        for (int i = 0; i < length; ++i) {
            const auto mean = [&](int channel) { return (sum[channel] + window / 2) / window; };
            first[i * step] = qRgba(mean(0), mean(1), mean(2), mean(3));
            add(at(i + radius + 1), 1);
            add(at(i - radius), -1);
        }
    }
}

// `area` of the grabbed backdrop blurred (three box blurs come close to a Gaussian one), laid
// on `base` and tinted: an opaque picture.
QImage blurredPicture(QImage grabbed, QRect area, int radius, QColor base, QColor tint)
{
    QImage blurred = std::move(grabbed).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int pass = 0; pass < 3; ++pass) {
        boxBlur(blurred, radius, Qt::Horizontal);
        boxBlur(blurred, radius, Qt::Vertical);
    }
    QImage picture(area.size(), QImage::Format_RGB32);
    picture.fill(base);
    QPainter painter(&picture);
    painter.drawImage(QPoint(0, 0), blurred, area);
    painter.fillRect(picture.rect(), tint);
    return picture;
}

// The render thread takes a grab on its result object and then posts the result to it: the
// object goes only after that has arrived, on a later turn of the event loop than the one that
// delivered it. Deleted earlier, the render thread may still use it or post to it after its end.
void releaseWhenReported(QSharedPointer<QQuickItemGrabResult> grab, bool reported)
{
    if (reported) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [grab = std::move(grab)] {}, Qt::QueuedConnection);
        return;
    }
    QQuickItemGrabResult* result = grab.data();
    QObject::connect(
        result, &QQuickItemGrabResult::ready, result, [grab = std::move(grab)] { releaseWhenReported(grab, true); },
        Qt::SingleShotConnection);
}

} // namespace

FrozenBlur::FrozenBlur(QQuickItem* parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

FrozenBlur::~FrozenBlur()
{
    if (m_grab)
        releaseWhenReported(std::move(m_grab), false);
}

void FrozenBlur::setBackdrop(QQuickItem* backdrop)
{
    if (m_backdrop == backdrop)
        return;
    m_backdrop = backdrop;
    emit backdropChanged();
    takeOnce();
}

void FrozenBlur::setBase(const QColor& base)
{
    if (m_base == base)
        return;
    m_base = base;
    emit baseChanged();
}

void FrozenBlur::setTint(const QColor& tint)
{
    if (m_tint == tint)
        return;
    m_tint = tint;
    emit tintChanged();
}

void FrozenBlur::componentComplete()
{
    QQuickItem::componentComplete();
    takeOnce();
}

void FrozenBlur::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    takeOnce();
}

void FrozenBlur::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickItem::itemChange(change, value);
    if (change != ItemSceneChange || !value.window)
        return;
    // A window that is not shown yet draws nothing to take.
    connect(value.window, &QWindow::visibleChanged, this, &FrozenBlur::takeOnce, Qt::UniqueConnection);
    takeOnce();
}

void FrozenBlur::takeOnce()
{
    if (m_taken || !isComponentComplete() || !m_backdrop || !window() || !window()->isVisible())
        return;
    const QSizeF backdropSize = m_backdrop->size();
    if (width() <= 0 || height() <= 0 || backdropSize.isEmpty())
        return;
    m_grab = m_backdrop->grabToImage((backdropSize * pictureScale).toSize().expandedTo(QSize(1, 1)));
    if (!m_grab)
        return;
    m_taken = true;
    const QRectF behind = mapRectToItem(m_backdrop, boundingRect());
    const QRect area = QRectF(behind.topLeft() * pictureScale, behind.size() * pictureScale).toAlignedRect();
    connect(m_grab.data(), &QQuickItemGrabResult::ready, this, [this, area] {
        const QImage grabbed = m_grab->image();
        releaseWhenReported(std::exchange(m_grab, {}), true);
        runDetached(blur(this, grabbed, area));
    });
}

QCoro::Task<> FrozenBlur::blur(QPointer<FrozenBlur> self, QImage grabbed, QRect area)
{
    // A blur of radius R spreads a point about as far as a Gaussian of R / 6 points does, and so
    // do three box blurs of that radius.
    const int radius = std::max(1, qRound(blurRadius / 6 * pictureScale));
    QFuture<QImage> blurring = QtConcurrent::run([grabbed, area, radius, base = self->m_base, tint = self->m_tint] {
        return blurredPicture(grabbed, area, radius, base, tint);
    });
    const QImage picture = co_await blurring;
    if (!self)
        co_return;
    self->m_picture = picture;
    self->m_textureChanged = true;
    self->update();
    emit self->readyChanged();
}

QSGNode* FrozenBlur::updatePaintNode(QSGNode* node, UpdatePaintNodeData*)
{
    return updateImageNode(node, *this, m_picture, m_textureChanged);
}
