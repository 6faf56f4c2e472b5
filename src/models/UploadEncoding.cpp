#include "models/UploadEncoding.h"

#include "models/JpegWriter.h"

#include <QBuffer>
#include <QImageWriter>

#include <cmath>
#include <utility>

namespace
{

QByteArray encoded(const QImage& image, const char* format, int quality)
{
    if (image.isNull())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    if (!writer.write(image))
        return {};
    return bytes;
}

} // namespace

QByteArray jpegData(const QImage& image, double compressionQuality)
{
    const int quality = static_cast<int>(std::lround(compressionQuality * 100));
    if (auto direct = jpegFromRgb32(image, quality))
        return *std::move(direct);
    return encoded(image, "jpeg", quality);
}

QByteArray pngData(const QImage& image)
{
    return encoded(image, "png", -1);
}

QByteArray base64Text(const QByteArray& bytes)
{
    return bytes.toBase64(QByteArray::Base64Encoding);
}
