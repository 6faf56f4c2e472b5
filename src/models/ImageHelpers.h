#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSizeF>
#include <QString>

#include <optional>

// A colour from a hex code such as "#40C8E0". An absent code gives opaque white; a code that is
// not six characters after trimming and dropping one leading "#" gives black. The six characters
// are read like a text scanner reads a hex number: an optional "0X" prefix, then digits up to the
// first character that is not one, keeping the value read so far.
QColor colorFromHex(const std::optional<QString>& hex, double opacity);

// Images entering the application are read with QImageReader::setAutoTransform(true), so their
// pixels are already upright; the reductions below only have to keep them that way.
// Sizes are in points: pixels divided by the image's device pixel ratio. Reduced images come back
// at a device pixel ratio of 1, their pixel size rounded to the nearest whole pixel (at least 1).
// An image that needs no reduction, a null image and one that cannot be reduced are returned as
// they are (the same shared pixels, no copy).

// Reduces a photo before upload: the longer side L (points) below 1000 stays; otherwise the size
// is divided by 1.25 (L up to 1999), 1.5 (2000 to 2999) or 2 (3000 and more).
QImage downscaledForUpload(const QImage& image);

// The pixel size of downscaledForUpload() for an image of `points`; absent when it returns such
// an image as it is.
std::optional<QSize> uploadPixelSize(QSizeF points);

// Reduces an image so that its longer side is maxLength points; images within it stay.
QImage resized(const QImage& image, double maxLength);

// Pictures from outside that declare more pixels than this are refused before decoding: a real
// result or catalogue picture is a fraction of it, and decoding one is what costs the memory.
inline constexpr qint64 maximumDecodedPixels = 40'000'000;

// An image from outside (an answer, a download): null when it does not decode or declares more
// than maximumDecodedPixels.
QImage decodedImage(const QByteArray& bytes);
