#pragma once

#include <QFile>
#include <QImage>
#include <QString>

// Writes the picture as bare 8-bit RGB rows, the form the Python peers read without a decoder.
inline bool writeRawRgb(const QImage& image, const QString& path)
{
    QFile raw(path);
    if (!raw.open(QIODevice::WriteOnly))
        return false;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    for (int y = 0; y < rgb.height(); ++y)
        raw.write(reinterpret_cast<const char*>(rgb.constScanLine(y)), rgb.width() * 3);
    return true;
}
