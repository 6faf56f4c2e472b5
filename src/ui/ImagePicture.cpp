#include "ImagePicture.h"

#include <QPainter>

ImagePicture::ImagePicture(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
}

void ImagePicture::setImage(const QImage& image)
{
    if (image.cacheKey() == image_.cacheKey())
        return;
    image_ = image;
    emit imageChanged();
    update();
}

void ImagePicture::paint(QPainter* painter)
{
    if (image_.isNull())
        return;
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(boundingRect(), image_);
}
