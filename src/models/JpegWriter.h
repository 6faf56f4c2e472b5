#pragma once

#include <QByteArray>
#include <QImage>

#include <optional>

// Encodes 32-bit RGB images by handing their rows to libjpeg as they are stored, with the
// settings and markers Qt's JPEG writer uses, so that the bytes are the same as its output.
// Large images are encoded in strips on several threads and joined with restart markers: the
// entropy-coded data then differs from Qt's, the decoded pixels do not.
// Absent for an image it does not take (other formats, text to write) or a failed encode.
std::optional<QByteArray> jpegFromRgb32(const QImage& image, int quality);

// The same bytes as jpegFromRgb32() of the image halved both ways by halveRows(), without the
// halved picture ever being stored whole: each strip halves its rows as the encoder takes them.
// Absent for an image of odd size, a format not averaged as stored (RGB32 or premultiplied
// ARGB32), text to write or a failed encode.
std::optional<QByteArray> halvedJpegFromRgb32(const QImage& image, int quality);

// The image reduced to `size` by PixelReduction as the encoder takes the rows (or halved as
// halvedJpegFromRgb32() does when `size` is exactly half of it), encoded like jpegFromRgb32().
// Absent for a size larger than the image either way or empty, a format not averaged as stored,
// text to write or a failed encode.
std::optional<QByteArray> reducedJpegFromRgb32(const QImage& image, QSize size, int quality);
