#include "models/JpegWriter.h"

#include <QColorSpace>
#include <QSysInfo>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jpeglib.h>
#include <sys/mman.h>
#include <unistd.h>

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
// the buffer seldom moves; pages that are never written cost nothing.
qsizetype firstBufferSize(j_compress_ptr info)
{
    return std::max<qsizetype>(64 * 1024, qsizetype(info->image_width) * qsizetype(info->image_height) / 2);
}

ByteArrayDestination& destinationOf(j_compress_ptr info)
{
    return *reinterpret_cast<ByteArrayDestination*>(info->dest);
}

// Maps in the pages of `size` bytes at `data` with one call: a fresh buffer of a megabyte
// otherwise takes a page fault for each 4 KB the encoder writes, a fifth of the encode's time.
void mapInForWriting(char* data, qsizetype size)
{
#ifdef MADV_POPULATE_WRITE
    const auto page = static_cast<quintptr>(sysconf(_SC_PAGESIZE));
    const quintptr first = reinterpret_cast<quintptr>(data) & ~(page - 1);
    const quintptr end = reinterpret_cast<quintptr>(data) + static_cast<quintptr>(size);
    // Older kernels refuse the advice; the pages then come one fault at a time.
    madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
#else
    Q_UNUSED(data);
    Q_UNUSED(size);
#endif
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

// Nothing with a destructor lives in this frame, since an error leaves it by longjmp.
bool compress(
    jpeg_compress_struct& info, const QImage& image, int quality, const QByteArray& iccProfile, JSAMPROW* rows)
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

    info.image_width = static_cast<JDIMENSION>(image.width());
    info.image_height = static_cast<JDIMENSION>(image.height());
    info.input_components = 4;
    // 32-bit ARGB words lie in memory as B, G, R, A on little-endian machines.
    info.in_color_space = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? JCS_EXT_BGRX : JCS_EXT_XRGB;
    jpeg_set_defaults(&info);
    setDensity(info, image);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    if (!iccProfile.isEmpty())
        writeIccProfile(info, iccProfile);
    while (info.next_scanline < info.image_height)
        jpeg_write_scanlines(&info, rows + info.next_scanline, info.image_height - info.next_scanline);
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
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

} // namespace

std::optional<QByteArray> jpegFromRgb32(const QImage& image, int quality)
{
    if (image.isNull() || !takes(image))
        return std::nullopt;
    std::vector<JSAMPROW> rows(static_cast<std::size_t>(image.height()));
    for (int y = 0; y < image.height(); ++y)
        rows[static_cast<std::size_t>(y)] = const_cast<JSAMPROW>(image.constScanLine(y));
    const QByteArray iccProfile = image.colorSpace().iccProfile();
    QByteArray bytes;
    ByteArrayDestination destination { {}, &bytes };
    jpeg_compress_struct info {};
    info.client_data = &destination;
    if (!compress(info, image, quality >= 0 ? std::min(quality, 100) : 75, iccProfile, rows.data()))
        return std::nullopt;
    return bytes;
}
