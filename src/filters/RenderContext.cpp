#include "RenderContext.h"

#include "PixelProgram.h"
#include "SrgbTransfer.h"

#include <QSysInfo>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace
{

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
        return { 2, 1, 0, 3 };
    if (wordOrder)
        return { 1, 2, 3, 0 };
    return {};
}

// 8-bit pixels, read and written as whole 32-bit words; the tables are looked up once.
class Codec8
{
public:
    using Pixel = uint32_t;

    explicit Codec8(Layout layout)
        : m_red(shiftOf(layout.red))
        , m_green(shiftOf(layout.green))
        , m_blue(shiftOf(layout.blue))
        , m_alphaMask(0xFFu << shiftOf(layout.alpha))
    {
    }

    // Members are copied to locals: the pixel stores could otherwise alias them.
    void decode(const Pixel* in, int count, float* r, float* g, float* b) const
    {
        const float* table = m_decode;
        const unsigned red = m_red, green = m_green, blue = m_blue;
        for (int i = 0; i < count; ++i) {
            r[i] = table[(in[i] >> red) & 0xFF];
            g[i] = table[(in[i] >> green) & 0xFF];
            b[i] = table[(in[i] >> blue) & 0xFF];
        }
    }

    // Table positions first, in a loop that vectorises, then the lookups. count ≤ kRunLength.
    void encode(const Pixel* in, Pixel* out, int count, const float* r, const float* g, const float* b) const
    {
        alignas(64) uint32_t redIndex[kRunLength];
        alignas(64) uint32_t greenIndex[kRunLength];
        alignas(64) uint32_t blueIndex[kRunLength];
        for (int i = 0; i < count; ++i) {
            redIndex[i] = SrgbEncoder8::indexOf(r[i]);
            greenIndex[i] = SrgbEncoder8::indexOf(g[i]);
            blueIndex[i] = SrgbEncoder8::indexOf(b[i]);
        }
        const uint8_t* table = m_encode;
        const unsigned red = m_red, green = m_green, blue = m_blue;
        const Pixel alphaMask = m_alphaMask;
        for (int i = 0; i < count; ++i) {
            out[i] = (in[i] & alphaMask) | (Pixel(table[redIndex[i]]) << red) | (Pixel(table[greenIndex[i]]) << green)
                | (Pixel(table[blueIndex[i]]) << blue);
        }
    }

private:
    static unsigned shiftOf(int bytePosition)
    {
        const bool little = QSysInfo::ByteOrder == QSysInfo::LittleEndian;
        return static_cast<unsigned>(little ? 8 * bytePosition : 24 - 8 * bytePosition);
    }

    const float* m_decode = srgbDecodeTable8().data();
    const uint8_t* m_encode = SrgbEncoder8::shared().table();
    unsigned m_red;
    unsigned m_green;
    unsigned m_blue;
    Pixel m_alphaMask;
};

// 16-bit pixels as four 16-bit words in RGBA order.
class Codec16
{
public:
    struct Pixel {
        uint16_t red, green, blue, alpha;
    };

    explicit Codec16(Layout) { }

    void decode(const Pixel* in, int count, float* r, float* g, float* b) const
    {
        for (int i = 0; i < count; ++i) {
            r[i] = m_decode[in[i].red];
            g[i] = m_decode[in[i].green];
            b[i] = m_decode[in[i].blue];
        }
    }

    static void encode(const Pixel* in, Pixel* out, int count, const float* r, const float* g, const float* b)
    {
        for (int i = 0; i < count; ++i)
            out[i] = { encodeSrgb16(r[i]), encodeSrgb16(g[i]), encodeSrgb16(b[i]), in[i].alpha };
    }

private:
    const float* m_decode = srgbDecodeTable16().data();
};

// One row: decode a run into float planes, run the chain, encode; alpha is copied.
template <typename Codec>
void renderRow(const PixelProgram& program, const Codec& codec, const typename Codec::Pixel* in,
    typename Codec::Pixel* out, PixelProgram::Span span)
{
    alignas(64) float r[kRunLength];
    alignas(64) float g[kRunLength];
    alignas(64) float b[kRunLength];
    for (int start = 0; start < span.imageWidth; start += kRunLength) {
        const int count = std::min(kRunLength, span.imageWidth - start);
        codec.decode(in + start, count, r, g, b);
        program.run(r, g, b, count, { start, span.y, span.imageWidth, span.imageHeight });
        codec.encode(in + start, out + start, count, r, g, b);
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
        bands.push_back({ height * i / count, height * (i + 1) / count });
    return bands;
}

template <typename Codec>
void renderImage(QThreadPool* pool, const PixelProgram& program, const QImage& in, QImage& out)
{
    using Pixel = typename Codec::Pixel;
    const int width = in.width();
    const int height = in.height();
    const Codec codec(layoutOf(in.format()));
    auto bands = bandsFor(height, pool->maxThreadCount());
    QtConcurrent::blockingMap(pool, bands, [&](const Band& band) {
        for (int y = band.firstRow; y < band.endRow; ++y) {
            renderRow(program, codec, reinterpret_cast<const Pixel*>(in.constScanLine(y)),
                reinterpret_cast<Pixel*>(out.scanLine(y)), { 0, y, width, height });
        }
    });
}

} // namespace

RenderContext::RenderContext()
    : m_pool(std::make_unique<QThreadPool>())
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
        renderImage<Codec16>(m_pool.get(), program, input, output);
    else
        renderImage<Codec8>(m_pool.get(), program, input, output);
    output.setDevicePixelRatio(1.0);
    return output;
}
