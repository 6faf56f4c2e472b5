#include "models/EncodedImage.h"

#include "models/ImageHelpers.h"

#include <QBuffer>
#include <QImageReader>

EncodedImage encodedImage(const QByteArray& bytes)
{
    const QImage pixels = decodedImage(bytes);
    if (pixels.isNull())
        return {};
    return { bytes, pixels.size() };
}

QImage decodedImage(const EncodedImage& image, QSize pixels)
{
    QBuffer buffer;
    buffer.setData(image.bytes);
    buffer.open(QIODevice::ReadOnly);
    // Read as decodedImage(const QByteArray&) read it for its size.
    QImageReader reader(&buffer);
    if (pixels != image.size) {
        // The reader scales the stored orientation, before turning it upright.
        const bool turned
            = reader.autoTransform() && reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
        reader.setScaledSize(turned ? pixels.transposed() : pixels);
    }
    QImage decoded = reader.read();
    decoded.setDevicePixelRatio(1.0);
    return decoded;
}
