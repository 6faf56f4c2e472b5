#include "RenderContext.h"

#include "PixelProgram.h"
#include "SrgbTransfer.h"

#include <QSysInfo>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// Pixels per run: three float planes of this length stay in the first-level cache.
constexpr int kRunLength = 256;

bool hasWideChannels(QImage::Format format)
{
    switch (format) {
    case QImage::Format_RGBX64:
    case QImage::Format_RGBA64:
    case QImage::Format_RGBA64_Premultiplied:
    case QImage::Format_Grayscale16:
    case QImage::Format_BGR30:
    case QImage::Format_A2BGR30_Premultiplied:
    case QImage::Format_RGB30:
    case QImage::Format_A2RGB30_Premultiplied:
    case QImage::Format_RGBX16FPx4:
    case QImage::Format_RGBA16FPx4:
    case QImage::Format_RGBA16FPx4_Premultiplied:
    case QImage::Format_RGBX32FPx4:
    case QImage::Format_RGBA32FPx4:
    case QImage::Format_RGBA32FPx4_Premultiplied:
        return true;
    default:
        return false;
    }
}

// The unpremultiplied working format an image is converted to before rendering; the common
// 8-bit formats are used as they are.
QImage::Format workingFormat(const QImage& image)
{
    switch (image.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_RGBX8888:
    case QImage::Format_RGBA8888:
        return image.format();
    default:
        break;
    }
    if (hasWideChannels(image.format()))
        return image.hasAlphaChannel() ? QImage::Format_RGBA64 : QImage::Format_RGBX64;
    return image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
}

// Byte (or 16-bit word) positions of the channels within a pixel.
struct Layout {
    int red = 0;
    int green = 1;
    int blue = 2;
    int alpha = 3;
};

Layout layoutOf(QImage::Format format)
{
    // 32-bit ARGB words are stored little-end first: blue, green, red, alpha.
    const bool wordOrder = format == QImage::Format_RGB32 || format == QImage::Format_ARGB32;
    if (wordOrder && QSysInfo::ByteOrder == QSysInfo::LittleEndian)
        return {2, 1, 0, 3};
    if (wordOrder)
        return {1, 2, 3, 0};
    return {};
}

// The tables are looked up once per row, not per pixel.
struct Channels8 {
    using Type = uint8_t;
    const float* decodeTable = srgbDecodeTable8().data();
    const uint8_t* encodeTable = SrgbEncoder8::shared().table();
    float decode(uint8_t value) const { return decodeTable[value]; }
    uint8_t encode(float value) const { return SrgbEncoder8::encode(encodeTable, value); }
};

struct Channels16 {
    using Type = uint16_t;
    const float* decodeTable = srgbDecodeTable16().data();
    float decode(uint16_t value) const { return decodeTable[value]; }
    static uint16_t encode(float value) { return encodeSrgb16(value); }
};

// One row: decode a run into float planes, run the chain, encode; alpha is copied.
template<typename Channels>
void renderRow(const PixelProgram& program, const typename Channels::Type* in, typename Channels::Type* out,
               Layout layout, PixelProgram::Span span)
{
    const Channels channels;
    alignas(64) float r[kRunLength];
    alignas(64) float g[kRunLength];
    alignas(64) float b[kRunLength];
    for (int start = 0; start < span.imageWidth; start += kRunLength) {
        const int count = std::min(kRunLength, span.imageWidth - start);
        const auto* source = in + 4 * start;
        for (int i = 0; i < count; ++i) {
            r[i] = channels.decode(source[4 * i + layout.red]);
            g[i] = channels.decode(source[4 * i + layout.green]);
            b[i] = channels.decode(source[4 * i + layout.blue]);
        }
        program.run(r, g, b, count, {start, span.y, span.imageWidth, span.imageHeight});
        auto* target = out + 4 * start;
        for (int i = 0; i < count; ++i) {
            target[4 * i + layout.red] = channels.encode(r[i]);
            target[4 * i + layout.green] = channels.encode(g[i]);
            target[4 * i + layout.blue] = channels.encode(b[i]);
            target[4 * i + layout.alpha] = source[4 * i + layout.alpha];
        }
    }
}

struct Band {
    int firstRow = 0;
    int endRow = 0;
};

std::vector<Band> bandsFor(int height, int workers)
{
    // A few bands per worker evens out uneven progress between threads.
    const int count = std::clamp(workers * 4, 1, std::max(height, 1));
    std::vector<Band> bands;
    bands.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        bands.push_back({height * i / count, height * (i + 1) / count});
    return bands;
}

template<typename Channels>
void renderImage(QThreadPool* pool, const PixelProgram& program, const QImage& in, QImage& out)
{
    using Type = typename Channels::Type;
    const int width = in.width();
    const int height = in.height();
    const Layout layout = layoutOf(in.format());
    auto bands = bandsFor(height, pool->maxThreadCount());
    QtConcurrent::blockingMap(pool, bands, [&](const Band& band) {
        for (int y = band.firstRow; y < band.endRow; ++y) {
            renderRow<Channels>(program, reinterpret_cast<const Type*>(in.constScanLine(y)),
                                reinterpret_cast<Type*>(out.scanLine(y)), layout, {0, y, width, height});
        }
    });
}

} // namespace

RenderContext::RenderContext() : m_pool(std::make_unique<QThreadPool>())
{
    m_pool->setMaxThreadCount(std::max(QThread::idealThreadCount(), 1));
}

RenderContext::~RenderContext() = default;

std::optional<QImage> RenderContext::render(const PixelProgram& program, const QImage& image) const
{
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        return std::nullopt;
    const QImage::Format format = workingFormat(image);
    const QImage input = image.convertToFormat(format);
    if (input.isNull())
        return std::nullopt;
    QImage output(input.size(), format);
    if (output.isNull())
        return std::nullopt;
    if (format == QImage::Format_RGBA64 || format == QImage::Format_RGBX64)
        renderImage<Channels16>(m_pool.get(), program, input, output);
    else
        renderImage<Channels8>(m_pool.get(), program, input, output);
    output.setDevicePixelRatio(1.0);
    return output;
}
