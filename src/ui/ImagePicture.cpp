#include "ImagePicture.h"

#include <QPainter>

ImagePicture::ImagePicture(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
}

void ImagePicture::setImage(const QImage& image)
{
    if (image.cacheKey() == m_image.cacheKey())
        return;
    m_image = image;
    emit imageChanged();
    update();
}

void ImagePicture::paint(QPainter* painter)
{
    if (m_image.isNull())
        return;
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(boundingRect(), m_image);
}
