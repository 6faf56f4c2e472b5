#pragma once

#include <QByteArray>
#include <QImage>

// The bytes of an image in an upload format; empty when the image does not encode.
QByteArray jpegData(const QImage& image, double compressionQuality);
QByteArray pngData(const QImage& image);

// jpegData() of downscaledForUpload(image), with the rows reduced as the encoder takes them, so
// the reduced picture is never written out and read back whole. An exact halving gives the same
// bytes; another reduction (PixelReduction) differs from Qt's smooth scaling by rounding only.
QByteArray uploadJpegData(const QImage& image, double compressionQuality);

// Standard base64 with padding and no line breaks; empty stays empty.
QByteArray base64Text(const QByteArray& bytes);
