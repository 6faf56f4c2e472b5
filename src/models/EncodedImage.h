#pragma once

#include <QByteArray>
#include <QImage>
#include <QMetaType>
#include <QSize>

// A downloaded picture kept as the bytes it came in. Its pixels are decoded only to be drawn, at
// the size they are drawn, so holding many pictures costs their files' size, not their bitmaps'.
struct EncodedImage {
    Q_GADGET
    Q_PROPERTY(QSize size MEMBER size)

public:
    QByteArray bytes;
    // In pixels, upright.
    QSize size;

    bool isNull() const { return bytes.isEmpty(); }
    bool operator==(const EncodedImage& other) const = default;
};

Q_DECLARE_METATYPE(EncodedImage)

// The picture in `bytes`, checked by decoding it once (slow: off the UI thread); null when the
// bytes are no image or declare more than maximumDecodedPixels.
EncodedImage encodedImage(const QByteArray& bytes);

// The picture's pixels at `pixels` (where the format allows, decoded straight at that size), at
// one pixel per point; null when it no longer decodes.
QImage decodedImage(const EncodedImage& image, QSize pixels);
