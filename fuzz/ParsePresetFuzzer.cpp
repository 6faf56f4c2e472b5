// Feeds arbitrary bytes to the preset parser, then renders a small image with whatever
// settings came out, so that odd numbers reach the filter chain too.
#include "filters/ImageEditorService.h"

#include <cstddef>
#include <cstdint>

namespace
{

QImage smallImage()
{
    QImage image(5, 3, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgba(x * 60, y * 120, 255 - x * 50, 40 + x * 50));
    return image;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const ImageEditorService service;
    static const QImage image = smallImage();
    const auto parsed
        = service.parsePreset(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    const auto rendered = service.applyPreset(parsed.first, image);
    if (!rendered || rendered->size() != image.size())
        __builtin_trap();
    return 0;
}
