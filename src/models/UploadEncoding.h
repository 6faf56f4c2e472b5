#pragma once

#include <QByteArray>
#include <QImage>

// The bytes of an image in an upload format; empty when the image does not encode.
QByteArray jpegData(const QImage& image, double compressionQuality);
QByteArray pngData(const QImage& image);

// Standard base64 with padding and no line breaks; empty stays empty.
QByteArray base64Text(const QByteArray& bytes);
