#include "models/ImageHelpers.h"

#include "models/LargeImage.h"
#include "models/PixelHalving.h"

#include <QBuffer>
#include <QColorSpace>
#include <QFuture>
#include <QImageReader>
#include <QList>
#include <QTextBoundaryFinder>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>

namespace
{

// Hex codes are compared by what a reader sees, so "six characters" counts grapheme clusters.
qsizetype characterCount(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

int hexDigitValue(QChar character)
{
    const char16_t c = character.unicode();
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    return -1;
}

// Reads a hex number the way the platform's text scanner does: leading white space skipped, an
// optional "0X", then digits until the first non-digit. Nothing readable reads as 0.
quint64 scanHex(QStringView text)
{
    qsizetype position = 0;
    while (position < text.size() && text[position].isSpace())
        ++position;
    if (text.mid(position).startsWith(u"0X", Qt::CaseInsensitive))
        position += 2;
    quint64 value = 0;
    for (; position < text.size(); ++position) {
        const int digit = hexDigitValue(text[position]);
        if (digit < 0)
            break;
        value = value * 16 + static_cast<quint64>(digit);
    }
    return value;
}

QSizeF sizeInPoints(const QImage& image)
{
    return QSizeF(image.size()) / image.devicePixelRatio();
}

// A reduced image's pixels for its size in points, at one pixel per point.
QSize pixelsAtScaleOne(QSizeF points)
{
    return { std::max(1, qRound(points.width())), std::max(1, qRound(points.height())) };
}

// The same pixels at one pixel per point. Setting the ratio on an image whose pixels are
// shared (the photo a screen shows) copies all of them; this one reads them in place and keeps
// them alive instead.
QImage atScaleOne(const QImage& image)
{
    if (image.devicePixelRatio() == 1.0 || image.colorCount() > 0) {
        QImage relabelled = image;
        relabelled.setDevicePixelRatio(1.0);
        return relabelled;
    }
    auto* owner = new QImage(image);
    QImage relabelled(
        owner->constBits(), owner->width(), owner->height(), owner->bytesPerLine(), owner->format(),
        [](void* held) { delete static_cast<QImage*>(held); }, owner);
    relabelled.setColorSpace(owner->colorSpace());
    relabelled.setDotsPerMeterX(owner->dotsPerMeterX());
    relabelled.setDotsPerMeterY(owner->dotsPerMeterY());
    return relabelled;
}

// More bands save little time for their threads: the halving waits on memory.
constexpr int kMostBands = 8;

bool halvesExactly(const QImage& image, QSize pixels)
{
    // Other formats take Qt's path.
    return halvesAsStored(image.format()) && pixels * 2 == image.size();
}

// Each pixel the mean of a 2 x 2 block: for an exact halving the same picture as Qt's smooth
// scaling (to within rounding), at a fraction of its time.
QImage halved(const QImage& image)
{
    QImage result = allocateLargeImage(image.size() / 2, image.format());
    if (result.isNull())
        return image;
    // Taken once here: scanLine() on the pool threads would race on the image's detach count.
    uchar* const bits = result.bits();
    const auto halveBand = [&image, &result, bits](int first, int end) {
        for (int y = first; y < end; ++y) {
            halveRows(reinterpret_cast<const quint32*>(image.constScanLine(2 * y)),
                reinterpret_cast<const quint32*>(image.constScanLine(2 * y + 1)),
                reinterpret_cast<quint32*>(bits + qsizetype(y) * result.bytesPerLine()), result.width());
        }
    };
    // Bands of rows on the pool while the calling thread does the first; waiting on a band the
    // pool has not started runs it here, so a busy pool slows the halving but cannot stall it.
    const int bands = std::clamp(QThread::idealThreadCount(), 1, kMostBands);
    const int rowsPerBand = (result.height() + bands - 1) / bands;
    QList<QFuture<void>> others;
    for (int first = rowsPerBand; first < result.height(); first += rowsPerBand)
        others.append(QtConcurrent::run(halveBand, first, std::min(first + rowsPerBand, result.height())));
    halveBand(0, std::min(rowsPerBand, result.height()));
    for (QFuture<void>& other : others)
        other.waitForFinished();
    result.setColorSpace(image.colorSpace());
    result.setDotsPerMeterX(image.dotsPerMeterX());
    result.setDotsPerMeterY(image.dotsPerMeterY());
    result.setOffset(image.offset());
    for (const QString& key : image.textKeys())
        result.setText(key, image.text(key));
    return result;
}

// Draws the whole image into a bitmap of the given pixel size at one pixel per point.
QImage redrawn(const QImage& image, QSize pixels)
{
    if (image.size() == pixels)
        return atScaleOne(image);
    if (halvesExactly(image, pixels))
        return halved(image);
    QImage result = image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (result.isNull())
        return image;
    result.setDevicePixelRatio(1.0);
    return result;
}

double uploadDivisor(double longerSide)
{
    if (longerSide <= 1999)
        return 1.25;
    if (longerSide >= 2000 && longerSide <= 2999)
        return 1.5;
    if (longerSide >= 3000)
        return 2.0;
    return 1.0;
}

} // namespace

QColor colorFromHex(const std::optional<QString>& hex, double opacity)
{
    if (!hex)
        return QColor(Qt::white);
    QString code = hex->trimmed().toUpper();
    if (code.startsWith(u'#'))
        code.remove(0, 1);
    const quint64 value = characterCount(code) == 6 ? scanHex(code) : 0;
    QColor color(
        static_cast<int>((value >> 16) & 0xFF), static_cast<int>((value >> 8) & 0xFF), static_cast<int>(value & 0xFF));
    // QColor rejects alphas outside 0...1 (and NaN) instead of clamping them.
    color.setAlphaF(std::isnan(opacity) ? 0.0f : static_cast<float>(std::clamp(opacity, 0.0, 1.0)));
    return color;
}

std::optional<QSize> uploadPixelSize(QSizeF points)
{
    const double longerSide = std::max(points.width(), points.height());
    if (longerSide < 1000)
        return std::nullopt;
    return pixelsAtScaleOne(points / uploadDivisor(longerSide));
}

QImage downscaledForUpload(const QImage& image)
{
    if (image.isNull())
        return image;
    const std::optional<QSize> pixels = uploadPixelSize(sizeInPoints(image));
    return pixels ? redrawn(image, *pixels) : image;
}

QImage resized(const QImage& image, double maxLength)
{
    // A length that is not positive (or NaN) has nothing to reduce to.
    if (image.isNull() || !(maxLength > 0))
        return image;
    const QSizeF points = sizeInPoints(image);
    if (points.width() <= maxLength && points.height() <= maxLength)
        return image;
    const double divisor = std::max(points.width(), points.height()) / maxLength;
    return redrawn(image, pixelsAtScaleOne(points / divisor));
}

QImage decodedImage(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // A format that cannot tell its size up front is still held by the reader's allocation limit.
    const QSize declared = reader.size();
    if (declared.isValid() && qint64(declared.width()) * declared.height() > maximumDecodedPixels)
        return {};
    return reader.read();
}
