/*
 * Encodes images as JPEG or PNG bytes for upload and turns bytes into base64 text. JPEG first goes
 * through jpegFromRgb32, or through reducedJpegFromRgb32 when the upload size differs from the
 * image, and falls back to Qt's image writer when those give no value. base64Text fills a buffer
 * sized in advance, four characters for each three input bytes, and takes its characters two at a
 * time from a 4096-entry table.
 */
#include "models/UploadEncoding.h"

#include "models/FreshPages.h"
#include "models/ImageHelpers.h"
#include "models/JpegWriter.h"

#include <QBuffer>
#include <QImageWriter>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <utility>

namespace
{

// Writes into an in-memory buffer. A null image or a failed write gives an empty array. A quality
// of -1, as used for PNG, leaves the writer's default.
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

constexpr char base64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The two characters of every 12-bit value: a megabyte of JPEG is written two characters per
// look-up instead of one character per shift and mask.
constexpr auto base64Pairs = [] {
    // Each 12-bit value v maps to the characters for v >> 6 and v & 0x3F, so 0 gives "AA" and 4095
    // gives "//".
    std::array<std::array<char, 2>, 4096> pairs {};
    for (std::size_t value = 0; value < pairs.size(); ++value)
        pairs[value] = { base64Alphabet[value >> 6], base64Alphabet[value & 0x3F] };
    return pairs;
}();

// The upper 12 of the triple's 24 bits pick the first two characters and the lower 12 pick the
// last two.
char* writeBase64Quad(quint32 triple, char* out)
{
    std::memcpy(out, base64Pairs[triple >> 12].data(), 2);
    std::memcpy(out + 2, base64Pairs[triple & 0xFFF].data(), 2);
    return out + 4;
}

int jpegQuality(double compressionQuality)
{
    // Scales a 0 to 1 factor to Qt's 0 to 100 quality by rounding, so 0.8 gives 80. Values outside
    // that range are passed on as they are.
    return static_cast<int>(std::lround(compressionQuality * 100));
}

} // namespace

QByteArray jpegData(const QImage& image, double compressionQuality)
{
    const int quality = jpegQuality(compressionQuality);
    if (auto direct = jpegFromRgb32(image, quality))
        return *std::move(direct);
    return encoded(image, "jpeg", quality);
}

QByteArray uploadJpegData(const QImage& image, double compressionQuality)
{
    // The reduced encode is tried only when the upload size computed from the device-independent
    // size differs from the image's pixel size.
    const std::optional<QSize> pixels = image.isNull() ? std::nullopt : uploadPixelSize(image.deviceIndependentSize());
    if (pixels && *pixels != image.size()) {
        if (auto reduced = reducedJpegFromRgb32(image, *pixels, jpegQuality(compressionQuality)))
            return *std::move(reduced);
    }
    // Fallback: the whole image is scaled first and then encoded.
    return jpegData(downscaledForUpload(image), compressionQuality);
}

QByteArray pngData(const QImage& image)
{
    return encoded(image, "png", -1);
}

QByteArray base64Text(const QByteArray& bytes)
{
    // Output length rounds up to whole groups of four, so 0 bytes give 0 characters, 3 give 4 and
    // 4 give 8.
    QByteArray text((bytes.size() + 2) / 3 * 4, Qt::Uninitialized);
    mapInForWriting(text.data(), text.size());
    const auto* in = reinterpret_cast<const uchar*>(bytes.constData());
    // wholeEnd stops the loop at the last complete group of three, so for 5 input bytes the loop
    // covers the first 3.
    const auto* const wholeEnd = in + bytes.size() / 3 * 3;
    char* out = text.data();
    for (; in != wholeEnd; in += 3)
        out = writeBase64Quad(quint32(in[0]) << 16 | quint32(in[1]) << 8 | in[2], out);
    // One or two bytes left: their characters, then "=" for each missing byte.
    if (const auto left = bytes.size() % 3) {
        // For one leftover byte 0x4D the triple is 0x4D0000, which writes "TQ" plus two characters
        // that the fill then replaces, giving "TQ==".
        const quint32 triple = quint32(in[0]) << 16 | (left == 2 ? quint32(in[1]) << 8 : 0);
        writeBase64Quad(triple, out);
        std::fill(out + left + 1, out + 4, '=');
    }
    return text;
}
