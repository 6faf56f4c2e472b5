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
    if (image.cacheKey() == m_image.cacheKey() && m_encoded.isNull())
        return;
    m_image = image;
    m_encoded = {};
    pictureChanged();
}

void ImagePicture::setEncodedImage(const EncodedImage& image)
{
    if (image == m_encoded && m_image.isNull())
        return;
    m_encoded = image;
    m_image = {};
    pictureChanged();
}

QSizeF ImagePicture::pictureSize() const
{
    return m_encoded.isNull() ? m_image.deviceIndependentSize() : QSizeF(m_encoded.size);
}

void ImagePicture::pictureChanged()
{
    m_scalingTo = {};
    ++m_generation;
    emit imageChanged();
    if (m_image.isNull() && m_encoded.isNull())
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
    // Leaving the window takes the texture along, and the pixels it was made from are gone.
    if (change == ItemSceneChange && m_pending.isNull())
        scaleAgain();
    else if (change == ItemDevicePixelRatioHasChanged || change == ItemVisibleHasChanged)
        rescaleIfNeeded();
}

QSize ImagePicture::pixelSize() const
{
    return m_encoded.isNull() ? m_image.size() : m_encoded.size;
}

QSize ImagePicture::wantedPixels() const
{
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const QSize shown = (size() * ratio).toSize();
    // Never larger than the picture itself.
    return shown.boundedTo(pixelSize());
}

void ImagePicture::rescaleIfNeeded()
{
    // A hidden item is not drawn, so its pixels would never go to a texture and be let go.
    if (pixelSize().isEmpty() || !window() || !isVisible())
        return;
    const QSize wanted = wantedPixels();
    if (wanted.isEmpty())
        return;
    // A smaller size is drawn from the texture there is; only a larger one (a tenth more, so
    // an animated size does not rescale every frame) needs a new picture.
    const QSize have = m_scalingTo.isValid() ? m_scalingTo : m_shownSize;
    if (have.width() * 11 >= wanted.width() * 10 && have.height() * 11 >= wanted.height() * 10)
        return;
    m_scalingTo = (QSizeF(wanted) * 1.25).toSize().boundedTo(pixelSize());
    runDetached(scale(this, m_image, m_encoded, m_scalingTo, m_generation));
}

QCoro::Task<> ImagePicture::scale(
    QPointer<ImagePicture> self, QImage image, EncodedImage encoded, QSize pixels, quint64 generation)
{
    QFuture<QImage> scaling = QtConcurrent::run([image, encoded, pixels] {
        if (!encoded.isNull())
            return decodedImage(encoded, pixels);
        return image.size() == pixels ? image : image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    });
    const QImage scaled = co_await scaling;
    if (self && self->m_generation == generation)
        self->show(scaled);
}

void ImagePicture::show(const QImage& scaled)
{
    const bool wasReady = ready();
    m_pending = scaled;
    m_shownSize = scaled.size();
    m_textureChanged = true;
    update();
    if (ready() != wasReady)
        emit readyChanged();
}

void ImagePicture::scaleAgain()
{
    const bool wasReady = ready();
    m_shownSize = {};
    m_scalingTo = {};
    if (ready() != wasReady)
        emit readyChanged();
    rescaleIfNeeded();
}

QSGNode* ImagePicture::updatePaintNode(QSGNode* node, UpdatePaintNodeData*)
{
    if (!node && !m_textureChanged && m_pending.isNull() && ready()) {
        // The scene graph was made anew while the item stayed in the window.
        QMetaObject::invokeMethod(this, &ImagePicture::scaleAgain, Qt::QueuedConnection);
        return nullptr;
    }
    node = updateImageNode(node, *this, m_pending, m_textureChanged);
    // The texture holds the pixels now.
    if (node)
        m_pending = {};
    return node;
}
