#include "ImagePicture.h"

#include "ImageNode.h"
#include "platform/DetachedTask.h"

#include <QQuickWindow>
#include <QtConcurrent>

#include <QCoroFuture>

ImagePicture::ImagePicture(QQuickItem* parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

void ImagePicture::setImage(const QImage& image)
{
    if (image.cacheKey() == m_image.cacheKey())
        return;
    m_image = image;
    m_scalingTo = {};
    ++m_generation;
    emit imageChanged();
    if (m_image.isNull())
        show({});
    rescaleIfNeeded();
}

void ImagePicture::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        rescaleIfNeeded();
}

void ImagePicture::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange || change == ItemDevicePixelRatioHasChanged)
        rescaleIfNeeded();
}

QSize ImagePicture::wantedPixels() const
{
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const QSize shown = (size() * ratio).toSize();
    // Never larger than the picture itself.
    return shown.boundedTo(m_image.size());
}

void ImagePicture::rescaleIfNeeded()
{
    if (m_image.isNull() || !window())
        return;
    const QSize wanted = wantedPixels();
    if (wanted.isEmpty())
        return;
    // A smaller size is drawn from the texture there is; only a larger one (a tenth more, so
    // an animated size does not rescale every frame) needs a new picture.
    const QSize have = m_scalingTo.isValid() ? m_scalingTo : m_shown.size();
    if (have.width() * 11 >= wanted.width() * 10 && have.height() * 11 >= wanted.height() * 10)
        return;
    m_scalingTo = (QSizeF(wanted) * 1.25).toSize().boundedTo(m_image.size());
    runDetached(scale(this, m_image, m_scalingTo, m_generation));
}

QCoro::Task<> ImagePicture::scale(QPointer<ImagePicture> self, QImage image, QSize pixels, quint64 generation)
{
    QFuture<QImage> scaling = QtConcurrent::run([image, pixels] {
        return image.size() == pixels ? image : image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    });
    const QImage scaled = co_await scaling;
    if (self && self->m_generation == generation)
        self->show(scaled);
}

void ImagePicture::show(const QImage& scaled)
{
    const bool wasReady = ready();
    m_shown = scaled;
    m_textureChanged = true;
    update();
    if (ready() != wasReady)
        emit readyChanged();
}

QSGNode* ImagePicture::updatePaintNode(QSGNode* node, UpdatePaintNodeData*)
{
    return updateImageNode(node, *this, m_shown, m_textureChanged);
}
