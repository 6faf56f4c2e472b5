#pragma once

#include <QByteArray>
#include <QImage>

// The bytes of an image in an upload format; empty when the image does not encode.
QByteArray jpegData(const QImage& image, double compressionQuality);
QByteArray pngData(const QImage& image);

// jpegData() of downscaledForUpload(image). Where that halves the image, the rows are halved as
// the encoder takes them, so the reduced picture is never written out and read back whole.
QByteArray uploadJpegData(const QImage& image, double compressionQuality);

// Standard base64 with padding and no line breaks; empty stays empty.
QByteArray base64Text(const QByteArray& bytes);
