#include "RenderContext.h"

#include "PixelClones.h"
#include "PixelProgram.h"
#include "SrgbTransfer.h"
#include "models/LargeImage.h"

#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <bit>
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

// Bit positions of the channels within a 32-bit pixel word.
struct Shifts {
    unsigned red, green, blue, alpha;
};

// RGB32 and ARGB32 are 0xAARRGGBB words in native order.
constexpr Shifts kWordOrder { 16, 8, 0, 24 };
// RGBX8888 and RGBA8888 are bytes R, G, B, A in memory.
constexpr Shifts kByteOrder
    = std::endian::native == std::endian::little ? Shifts { 0, 8, 16, 24 } : Shifts { 24, 16, 8, 0 };

bool inWordOrder(QImage::Format format)
{
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32;
}

// The 8-bit encoding table widened to words, so that lookups can be gathered.
const std::vector<uint32_t>& wideEncodeTable()
{
    static const std::vector<uint32_t> table = [] {
        const uint8_t* narrow = SrgbEncoder8::shared().table();
        return std::vector<uint32_t>(narrow, narrow + SrgbEncoder8::kSize);
    }();
    return table;
}

// 8-bit pixels, read and written as whole 32-bit words. The channel positions are constants,
// so that the shifts and masks vectorise.
template <Shifts shifts> class Codec8
{
public:
    using Pixel = uint32_t;
    static constexpr bool kEightBit = true;

    // Table positions first, then the lookups, as in encode: split so, the lookups become
    // gathers. The table is copied to a local: the stores could otherwise alias it.
    void decode(
        const Pixel* __restrict in, int count, float* __restrict r, float* __restrict g, float* __restrict b) const
    {
        alignas(64) int redIndex[kRunLength];
        alignas(64) int greenIndex[kRunLength];
        alignas(64) int blueIndex[kRunLength];
        for (int i = 0; i < count; ++i) {
            redIndex[i] = static_cast<int>((in[i] >> shifts.red) & 0xFF);
            greenIndex[i] = static_cast<int>((in[i] >> shifts.green) & 0xFF);
            blueIndex[i] = static_cast<int>((in[i] >> shifts.blue) & 0xFF);
        }
        const float* table = m_decode;
        for (int i = 0; i < count; ++i) {
            r[i] = table[redIndex[i]];
            g[i] = table[greenIndex[i]];
            b[i] = table[blueIndex[i]];
        }
    }

    // Table positions first, in a loop that vectorises, then the lookups. count ≤ kRunLength.
    void encode(const Pixel* __restrict in, Pixel* __restrict out, int count, const float* __restrict r,
        const float* __restrict g, const float* __restrict b) const
    {
        alignas(64) int redIndex[kRunLength];
        alignas(64) int greenIndex[kRunLength];
        alignas(64) int blueIndex[kRunLength];
        for (int i = 0; i < count; ++i) {
            redIndex[i] = static_cast<int>(SrgbEncoder8::indexOf(r[i]));
            greenIndex[i] = static_cast<int>(SrgbEncoder8::indexOf(g[i]));
            blueIndex[i] = static_cast<int>(SrgbEncoder8::indexOf(b[i]));
        }
        encodeThrough(m_encode, in, out, count, redIndex, greenIndex, blueIndex);
    }

    // Each channel's 8-bit value read from `table` at its position; alpha kept from `in`.
    static void encodeThrough(const Pixel* __restrict table, const Pixel* __restrict in, Pixel* __restrict out,
        int count, const int* __restrict redIndex, const int* __restrict greenIndex, const int* __restrict blueIndex)
    {
        constexpr Pixel alphaMask = Pixel(0xFF) << shifts.alpha;
        for (int i = 0; i < count; ++i) {
            out[i] = (in[i] & alphaMask) | (table[redIndex[i]] << shifts.red) | (table[greenIndex[i]] << shifts.green)
                | (table[blueIndex[i]] << shifts.blue);
        }
    }

private:
    const float* m_decode = srgbDecodeTable8().data();
    const Pixel* m_encode = wideEncodeTable().data();
};

// 16-bit pixels as four 16-bit words in RGBA order.
class Codec16
{
public:
    struct Pixel {
        uint16_t red, green, blue, alpha;
    };
    static constexpr bool kEightBit = false;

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

struct Band {
    int firstRow = 0;
    int endRow = 0;
};

// One run of 8-bit pixels whose last change is the tone curve: the curve and the encoding are
// one lookup, in a table of the curve's 8-bit results. False when the run needs the general path.
template <typename Codec>
[[gnu::always_inline]] inline bool renderThroughCurveEncoding(const PixelProgram& program,
    const typename Codec::Pixel* source, typename Codec::Pixel* target, int count, PixelProgram::Span span, float* r,
    float* g, float* b)
{
    if constexpr (Codec::kEightBit) {
        alignas(64) int redPosition[kRunLength];
        alignas(64) int greenPosition[kRunLength];
        alignas(64) int bluePosition[kRunLength];
        if (!program.runToCurvePositions(r, g, b, count, span, redPosition, greenPosition, bluePosition))
            return false;
        Codec::encodeThrough(
            program.curveEncoding8().data(), source, target, count, redPosition, greenPosition, bluePosition);
        return true;
    }
    return false;
}

// The rows of a band: each run is decoded into float planes, run through the chain and
// encoded; alpha is copied. Inlined into the entry points below, so it is built once per
// instruction set with them.
template <typename Codec>
[[gnu::always_inline]] inline void renderBand(const PixelProgram& program, const QImage& in, QImage& out, Band band)
{
    using Pixel = typename Codec::Pixel;
    const Codec codec;
    const int width = in.width();
    alignas(64) float r[kRunLength];
    alignas(64) float g[kRunLength];
    alignas(64) float b[kRunLength];
    for (int y = band.firstRow; y < band.endRow; ++y) {
        const auto* source = reinterpret_cast<const Pixel*>(in.constScanLine(y));
        auto* target = reinterpret_cast<Pixel*>(out.scanLine(y));
        for (int start = 0; start < width; start += kRunLength) {
            const int count = std::min(kRunLength, width - start);
            const PixelProgram::Span span { start, y, width, in.height() };
            codec.decode(source + start, count, r, g, b);
            if (renderThroughCurveEncoding<Codec>(program, source + start, target + start, count, span, r, g, b))
                continue;
            program.run(r, g, b, count, span);
            codec.encode(source + start, target + start, count, r, g, b);
        }
    }
}

PIXEL_CLONES void renderWordOrderBand(const PixelProgram& program, const QImage& in, QImage& out, Band band)
{
    renderBand<Codec8<kWordOrder>>(program, in, out, band);
}

PIXEL_CLONES void renderByteOrderBand(const PixelProgram& program, const QImage& in, QImage& out, Band band)
{
    renderBand<Codec8<kByteOrder>>(program, in, out, band);
}

PIXEL_CLONES void renderWideBand(const PixelProgram& program, const QImage& in, QImage& out, Band band)
{
    renderBand<Codec16>(program, in, out, band);
}

using BandRenderer = void (*)(const PixelProgram&, const QImage&, QImage&, Band);

BandRenderer bandRendererFor(QImage::Format format)
{
    if (format == QImage::Format_RGBA64 || format == QImage::Format_RGBX64)
        return renderWideBand;
    return inWordOrder(format) ? renderWordOrderBand : renderByteOrderBand;
}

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
    // Fresh pages cost more to fault in than the chain costs to run: large outputs go where
    // huge pages can back them.
    QImage output = allocateLargeImage(input.size(), format);
    if (output.isNull())
        return std::nullopt;
    const BandRenderer renderBand = bandRendererFor(format);
    auto bands = bandsFor(input.height(), m_pool->maxThreadCount());
    QtConcurrent::blockingMap(m_pool.get(), bands, [&](const Band& band) { renderBand(program, input, output, band); });
    output.setDevicePixelRatio(1.0);
    return output;
}
