/*
 * Allocates large images in memory aligned to 2 MiB huge pages, which the image frees when its
 * pixels are released. Smaller images come from QImage itself.
 */
#include "models/LargeImage.h"

#include <cstdlib>

#include <sys/mman.h>

namespace
{

constexpr std::size_t hugePageSize = std::size_t(2) << 20;

void releaseBuffer(void* buffer)
{
    std::free(buffer);
}

} // namespace

QImage allocateLargeImage(QSize size, QImage::Format format)
{
    if (size.isEmpty())
        return {};
    const QImage probe(1, 1, format);
    // Rows are padded to 4 bytes as QImage does, e.g. 4001 pixels at 24 bits: 12003 bytes round to
    // 12004.
    const qsizetype bytesPerLine = (qsizetype(size.width()) * probe.depth() / 8 + 3) & ~qsizetype(3);
    const std::size_t bytes = std::size_t(bytesPerLine) * std::size_t(size.height());
    // Below one huge page, ordinary memory does as well.
    if (bytes < hugePageSize)
        return QImage(size, format);
    // aligned_alloc needs a size that is a multiple of the alignment.
    const std::size_t rounded = (bytes + hugePageSize - 1) / hugePageSize * hugePageSize;
    void* buffer = std::aligned_alloc(hugePageSize, rounded);
    if (!buffer)
        return {};
#ifdef MADV_HUGEPAGE
    // Only advice to the kernel; a refusal is ignored.
    madvise(buffer, rounded, MADV_HUGEPAGE);
#endif
    return QImage(
        static_cast<uchar*>(buffer), size.width(), size.height(), bytesPerLine, format, releaseBuffer, buffer);
}
