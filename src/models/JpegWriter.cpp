#include "models/JpegWriter.h"

#include "models/FreshPages.h"
#include "models/PhotoWork.h"
#include "models/PixelHalving.h"
#include "models/PixelReduction.h"

#include <QColorSpace>
#include <QFuture>
#include <QList>
#include <QSysInfo>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

namespace
{

struct ErrorHandler {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void leaveOnError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorHandler*>(info->err)->jump, 1);
}

void ignoreMessage(j_common_ptr) { }

// Compressed bytes go straight into the result, which doubles when it fills up.
struct ByteArrayDestination {
    jpeg_destination_mgr manager;
    QByteArray* bytes;
};

// Room for half a byte per pixel at first, more than most photos need at upload quality, so
// the buffer seldom moves.
qsizetype firstBufferSize(j_compress_ptr info)
{
    return std::max<qsizetype>(64 * 1024, qsizetype(info->image_width) * qsizetype(info->image_height) / 2);
}

ByteArrayDestination& destinationOf(j_compress_ptr info)
{
    return *reinterpret_cast<ByteArrayDestination*>(info->dest);
}

void startDestination(j_compress_ptr info)
{
    QByteArray& bytes = *destinationOf(info).bytes;
    bytes.resize(firstBufferSize(info));
    mapInForWriting(bytes.data(), bytes.size());
    info->dest->next_output_byte = reinterpret_cast<JOCTET*>(bytes.data());
    info->dest->free_in_buffer = static_cast<std::size_t>(bytes.size());
}

boolean growDestination(j_compress_ptr info)
{
    QByteArray& bytes = *destinationOf(info).bytes;
    const qsizetype used = bytes.size();
    bytes.resize(used * 2);
    info->dest->next_output_byte = reinterpret_cast<JOCTET*>(bytes.data() + used);
    info->dest->free_in_buffer = static_cast<std::size_t>(used);
    return TRUE;
}

void finishDestination(j_compress_ptr info)
{
    QByteArray& bytes = *destinationOf(info).bytes;
    bytes.resize(bytes.size() - static_cast<qsizetype>(info->dest->free_in_buffer));
}

// Qt's writer picks dots per inch or per centimetre, whichever states the resolution more
// exactly.
void setDensity(jpeg_compress_struct& info, const QImage& image)
{
    const double xInch = image.dotsPerMeterX() * 2.54 / 100.0;
    const double yInch = image.dotsPerMeterY() * 2.54 / 100.0;
    const double xCm = image.dotsPerMeterX() / 100.0;
    const double yCm = image.dotsPerMeterY() / 100.0;
    const double offInch = std::abs(xInch - qRound(xInch)) + std::abs(yInch - qRound(yInch));
    const double offCm = (std::abs(xCm - qRound(xCm)) + std::abs(yCm - qRound(yCm))) * 2.54;
    if (offInch < offCm) {
        info.density_unit = 1;
        info.X_density = static_cast<UINT16>(qRound(xInch));
        info.Y_density = static_cast<UINT16>(qRound(yInch));
    } else {
        info.density_unit = 2;
        info.X_density = static_cast<UINT16>((image.dotsPerMeterX() + 50) / 100);
        info.Y_density = static_cast<UINT16>((image.dotsPerMeterY() + 50) / 100);
    }
}

// The profile in APP2 markers of at most 65000 bytes each, numbered from 1.
void writeIccProfile(jpeg_compress_struct& info, const QByteArray& profile)
{
    constexpr qsizetype kChunk = 65000;
    const qsizetype markers = (profile.size() + kChunk - 1) / kChunk;
    for (qsizetype marker = 1; marker <= markers; ++marker) {
        const qsizetype offset = (marker - 1) * kChunk;
        QByteArray block("ICC_PROFILE", 12);
        block.append(static_cast<char>(marker));
        block.append(static_cast<char>(markers));
        block.append(profile.mid(offset, std::min(profile.size() - offset, kChunk)));
        jpeg_write_marker(&info, JPEG_APP0 + 2, reinterpret_cast<const JOCTET*>(block.constData()),
            static_cast<unsigned int>(block.size()));
    }
}

// One libjpeg run over consecutive rows of the encoded picture: all of them, or one strip.
struct Pass {
    // The stored pixels, whose density and profile the file states.
    const QImage* image;
    // Each encoded pixel the mean of a 2 x 2 block of the image's, halved as the encoder takes
    // the rows, or the image's own.
    bool halving;
    // Otherwise, when present, the image reduced as the encoder takes the rows.
    std::optional<PixelReduction> reduction;
    int quality;
    int first;
    int height;
    unsigned int restartInterval;
    QByteArray iccProfile;
    QByteArray bytes;
    bool encoded;
    // Room for the rows of one write, while halving or reducing.
    quint32* reducedRows;
};

// One MCU row: libjpeg converts the rows of each write at once, so a halving buffer this size
// stays in the cache between being written and being read.
constexpr int kRowsPerWrite = 16;

bool reduces(const Pass& pass)
{
    return pass.halving || pass.reduction;
}

int encodedWidth(const Pass& pass)
{
    if (pass.reduction)
        return pass.reduction->to().width();
    return pass.halving ? pass.image->width() / 2 : pass.image->width();
}

// Points `rows` at the pass's next rows after the `done` it has written; returns how many.
int nextRows(Pass& pass, int done, JSAMPROW* rows)
{
    const int count = std::min(kRowsPerWrite, pass.height - done);
    const int width = encodedWidth(pass);
    for (int row = 0; row < count; ++row) {
        const int y = pass.first + done + row;
        if (!reduces(pass)) {
            rows[row] = const_cast<JSAMPROW>(pass.image->constScanLine(y));
            continue;
        }
        quint32* reduced = pass.reducedRows + qsizetype(row) * width;
        if (pass.reduction) {
            pass.reduction->reduceRow(*pass.image, y, reduced);
        } else {
            halveRows(reinterpret_cast<const quint32*>(pass.image->constScanLine(2 * y)),
                reinterpret_cast<const quint32*>(pass.image->constScanLine(2 * y + 1)), reduced, width);
        }
        rows[row] = reinterpret_cast<JSAMPROW>(reduced);
    }
    return count;
}

// Nothing with a destructor lives in this frame, since an error leaves it by longjmp.
bool compress(jpeg_compress_struct& info, Pass& pass)
{
    ErrorHandler errors;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = leaveOnError;
    errors.manager.output_message = ignoreMessage;
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    ByteArrayDestination* destination = reinterpret_cast<ByteArrayDestination*>(info.client_data);
    destination->manager.init_destination = startDestination;
    destination->manager.empty_output_buffer = growDestination;
    destination->manager.term_destination = finishDestination;
    info.dest = &destination->manager;

    info.image_width = static_cast<JDIMENSION>(encodedWidth(pass));
    info.image_height = static_cast<JDIMENSION>(pass.height);
    info.input_components = 4;
    // 32-bit ARGB words lie in memory as B, G, R, A on little-endian machines.
    info.in_color_space = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? JCS_EXT_BGRX : JCS_EXT_XRGB;
    jpeg_set_defaults(&info);
    setDensity(info, *pass.image);
    jpeg_set_quality(&info, pass.quality, TRUE);
    info.restart_interval = pass.restartInterval;
    jpeg_start_compress(&info, TRUE);
    if (!pass.iccProfile.isEmpty())
        writeIccProfile(info, pass.iccProfile);
    while (info.next_scanline < info.image_height) {
        JSAMPROW rows[kRowsPerWrite];
        const int count = nextRows(pass, static_cast<int>(info.next_scanline), rows);
        jpeg_write_scanlines(&info, rows, static_cast<JDIMENSION>(count));
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

void encode(Pass& pass)
{
    std::vector<quint32> reducedRows(reduces(pass) ? std::size_t(kRowsPerWrite) * std::size_t(encodedWidth(pass)) : 0);
    pass.reducedRows = reducedRows.data();
    ByteArrayDestination destination { {}, &pass.bytes };
    jpeg_compress_struct info {};
    info.client_data = &destination;
    pass.encoded = compress(info, pass);
}

// The minimum coded unit of libjpeg's defaults for these inputs: YCbCr with the chroma halved
// both ways, so 2 x 2 blocks of 8 x 8 pixels.
constexpr QSize kMcu(16, 16);

// Below this many pixels, handing strips to other threads costs more than it saves.
constexpr qint64 kParallelPixels = 1'000'000;
// More strips save little wall time for their extra threads and headers.
constexpr int kMostStrips = 8;
// The DRI segment holds the interval in 16 bits.
constexpr qint64 kLongestRestartInterval = 65535;

struct StripLayout {
    int rows;
    unsigned int restartInterval;
};

int roundedUpQuotient(int dividend, int divisor)
{
    return (dividend + divisor - 1) / divisor;
}

// Strips of the same number of whole MCU rows (the last may be shorter), one per thread, so that
// no block or chroma sample spans two strips and one restart interval separates them all.
std::optional<StripLayout> stripLayout(QSize picture)
{
    if (qint64(picture.width()) * picture.height() < kParallelPixels || picture.height() > JPEG_MAX_DIMENSION)
        return std::nullopt;
    const int threads = std::clamp(QThread::idealThreadCount(), 1, kMostStrips);
    const int mcuRows = roundedUpQuotient(picture.height(), kMcu.height());
    const int mcuRowsPerStrip = roundedUpQuotient(mcuRows, threads);
    const qint64 interval = qint64(roundedUpQuotient(picture.width(), kMcu.width())) * mcuRowsPerStrip;
    if (mcuRowsPerStrip < 2 || mcuRowsPerStrip >= mcuRows || interval > kLongestRestartInterval)
        return std::nullopt;
    return StripLayout { mcuRowsPerStrip * kMcu.height(), static_cast<unsigned int>(interval) };
}

// The passes over each strip of `whole`'s rows.
std::vector<Pass> stripsOf(const Pass& whole, const StripLayout& layout)
{
    std::vector<Pass> strips;
    for (int first = 0; first < whole.height; first += layout.rows) {
        Pass strip = whole;
        strip.first = first;
        strip.height = std::min(layout.rows, whole.height - first);
        strip.restartInterval = layout.restartInterval;
        // The profile goes in the headers, which come from the first strip alone.
        if (first > 0)
            strip.iccProfile.clear();
        strips.push_back(std::move(strip));
    }
    return strips;
}

// The calling thread encodes the first strip and then runs any strip the pool has not started
// (waiting on a future takes its task back), so a busy pool slows the encode but cannot stall it.
void encodeAll(std::vector<Pass>& strips)
{
    QList<QFuture<void>> others;
    for (auto strip = strips.begin() + 1; strip != strips.end(); ++strip)
        others.append(runPhotoWork([strip] { encode(*strip); }));
    encode(strips.front());
    for (QFuture<void>& other : others)
        other.waitForFinished();
}

constexpr uchar kMarker = 0xFF;
constexpr uchar kBaselineFrame = 0xC0;
constexpr uchar kExtendedFrame = 0xC1;
constexpr uchar kStartOfScan = 0xDA;

// Where a file's entropy-coded data starts (past its SOS segment) and where its SOF segment
// holds the frame height.
struct Header {
    qsizetype dataStart = 0;
    qsizetype heightAt = 0;
};

std::optional<Header> headerOf(const QByteArray& jpeg)
{
    const auto byte = [&jpeg](qsizetype at) { return static_cast<uchar>(jpeg[at]); };
    Header header;
    for (qsizetype at = 2; at + 4 <= jpeg.size() && byte(at) == kMarker;) {
        const qsizetype end = at + 2 + (byte(at + 2) << 8 | byte(at + 3));
        if (byte(at + 1) == kBaselineFrame || byte(at + 1) == kExtendedFrame)
            header.heightAt = at + 5;
        if (byte(at + 1) == kStartOfScan) {
            header.dataStart = end;
            return header.heightAt > 0 && end + 2 <= jpeg.size() ? std::optional(header) : std::nullopt;
        }
        at = end;
    }
    return std::nullopt;
}

// The first strip's headers with the frame height made the image's, then each strip's
// entropy-coded data followed by RST0..RST7 in turn, or EOI after the last.
std::optional<QByteArray> stitched(const std::vector<Pass>& strips, int height)
{
    std::vector<Header> headers;
    qsizetype size = 0;
    for (const Pass& strip : strips) {
        const auto header = strip.encoded ? headerOf(strip.bytes) : std::nullopt;
        if (!header)
            return std::nullopt;
        headers.push_back(*header);
        // Its data without the EOI, and the marker that follows it.
        size += strip.bytes.size() - header->dataStart;
    }
    size += headers.front().dataStart;
    QByteArray file(size, Qt::Uninitialized);
    mapInForWriting(file.data(), file.size());
    char* out = std::copy_n(strips.front().bytes.constData(), headers.front().dataStart, file.data());
    file[headers.front().heightAt] = static_cast<char>(height >> 8);
    file[headers.front().heightAt + 1] = static_cast<char>(height & 0xFF);
    for (std::size_t index = 0; index < strips.size(); ++index) {
        const QByteArray& bytes = strips[index].bytes;
        out = std::copy(bytes.constData() + headers[index].dataStart, bytes.constData() + bytes.size() - 2, out);
        *out++ = static_cast<char>(kMarker);
        *out++ = static_cast<char>(index + 1 < strips.size() ? JPEG_RST0 + index % 8 : JPEG_EOI);
    }
    return file;
}

bool takes(const QImage& image)
{
    switch (image.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        return image.textKeys().isEmpty();
    default:
        return false;
    }
}

std::optional<QByteArray> encoded(const QImage& image, QSize size, int quality)
{
    const bool halving = size * 2 == image.size();
    Pass whole { &image, halving, std::nullopt, quality >= 0 ? std::min(quality, 100) : 75, 0, size.height(), 0,
        image.colorSpace().iccProfile(), {}, false, nullptr };
    if (!halving && size != image.size())
        whole.reduction.emplace(image.size(), size);
    const auto layout = stripLayout({ encodedWidth(whole), whole.height });
    if (!layout) {
        encode(whole);
        return whole.encoded ? std::optional(std::move(whole.bytes)) : std::nullopt;
    }
    std::vector<Pass> strips = stripsOf(whole, *layout);
    encodeAll(strips);
    return stitched(strips, whole.height);
}

} // namespace

std::optional<QByteArray> jpegFromRgb32(const QImage& image, int quality)
{
    if (image.isNull() || !takes(image))
        return std::nullopt;
    return encoded(image, image.size(), quality);
}

std::optional<QByteArray> halvedJpegFromRgb32(const QImage& image, int quality)
{
    if (image.width() < 2 || image.height() < 2 || image.width() % 2 != 0 || image.height() % 2 != 0
        || !halvesAsStored(image.format()) || !takes(image))
        return std::nullopt;
    return encoded(image, image.size() / 2, quality);
}

std::optional<QByteArray> reducedJpegFromRgb32(const QImage& image, QSize size, int quality)
{
    if (image.isNull() || size.isEmpty() || size.width() > image.width() || size.height() > image.height()
        || !halvesAsStored(image.format()) || !takes(image))
        return std::nullopt;
    if (size * 2 == image.size())
        return halvedJpegFromRgb32(image, quality);
    return encoded(image, size, quality);
}
