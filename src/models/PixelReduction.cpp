#include "models/PixelReduction.h"

#include <algorithm>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace
{

// Weights of one output pixel sum to this, so a weighted sum of bytes fits 32 bits along one axis.
constexpr int kWeightBits = 14;
constexpr quint64 kWeightOne = quint64(1) << kWeightBits;
// Fractional bits a column's weighted sum keeps for the weighing along the row: 255 << 7 fits a
// signed 16-bit lane, and weighed by kWeightOne still fits 32 bits.
constexpr int kSumBits = 7;

// Along an axis of `from` input pixels reduced to `to`: input pixel j spans [j * to, (j + 1) * to)
// and output pixel i spans [i * from, (i + 1) * from) in the same integer units, so the overlaps
// are exact. Each weight is the rise of the overlap summed so far, scaled to kWeightOne and
// rounded down, so the weights of every output pixel sum to kWeightOne exactly.
std::vector<PixelReduction::Taps> tapsAlong(int from, int to, std::vector<quint32>& weights)
{
    std::vector<PixelReduction::Taps> taps;
    taps.reserve(std::size_t(to));
    for (qint64 i = 0; i < to; ++i) {
        const qint64 start = i * from;
        const qint64 end = start + from;
        const int first = int(start / to);
        const int last = int((end - 1) / to);
        taps.push_back({ first, last - first + 1, weights.size() });
        qint64 covered = 0;
        quint64 given = 0;
        for (qint64 j = first; j <= last; ++j) {
            covered += std::min(end, (j + 1) * to) - std::max(start, j * to);
            const quint64 upToHere = quint64(covered) * kWeightOne / quint64(from);
            weights.push_back(quint32(upToHere - given));
            given = upToHere;
        }
    }
    return taps;
}

// Adds two rows' bytes weighed by their weights to `sums` (starting from `half` when `first`, then
// shifted down by `shift` when `last`).
void addRowPair(const uchar* top, quint32 topWeight, const uchar* bottom, quint32 bottomWeight, quint32* sums,
    std::size_t count, bool first, bool last)
{
    constexpr int shift = kWeightBits - kSumBits;
    constexpr quint32 half = 1u << (shift - 1);
    std::size_t at = 0;
#ifdef __SSE2__
    // Sixteen bytes of each row at once: their bytes interleaved into 16-bit pairs, so that one
    // multiply-add weighs and sums a byte of both rows into a 32-bit lane.
    const __m128i zero = _mm_setzero_si128();
    const __m128i weights = _mm_set1_epi32(int(topWeight | bottomWeight << 16));
    const __m128i start = _mm_set1_epi32(first ? int(half) : 0);
    const auto add = [&](__m128i pairs, quint32* to) {
        auto* lanes = reinterpret_cast<__m128i*>(to);
        __m128i sum = _mm_add_epi32(_mm_madd_epi16(pairs, weights), first ? start : _mm_loadu_si128(lanes));
        if (last)
            sum = _mm_srli_epi32(sum, shift);
        _mm_storeu_si128(lanes, sum);
    };
    for (; at + 16 <= count; at += 16) {
        const __m128i upper = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + at));
        const __m128i lower = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + at));
        const __m128i low = _mm_unpacklo_epi8(upper, lower);
        const __m128i high = _mm_unpackhi_epi8(upper, lower);
        add(_mm_unpacklo_epi8(low, zero), sums + at);
        add(_mm_unpackhi_epi8(low, zero), sums + at + 4);
        add(_mm_unpacklo_epi8(high, zero), sums + at + 8);
        add(_mm_unpackhi_epi8(high, zero), sums + at + 12);
    }
#endif
    for (; at < count; ++at) {
        const quint32 sum = (first ? half : sums[at]) + topWeight * top[at] + bottomWeight * bottom[at];
        sums[at] = last ? sum >> shift : sum;
    }
}

} // namespace

PixelReduction::PixelReduction(QSize from, QSize to)
    : m_to(to)
    , m_columnSums(std::size_t(from.width()) * 4)
{
    m_columns = tapsAlong(from.width(), to.width(), m_weights);
    m_rows = tapsAlong(from.height(), to.height(), m_weights);
}

void PixelReduction::sumColumns(const QImage& image, int y)
{
    const Taps& rows = m_rows[std::size_t(y)];
    // Rows two at a time; an odd last one goes with itself at no weight.
    for (int row = 0; row < rows.count; row += 2) {
        const int second = std::min(row + 1, rows.count - 1);
        const quint32 secondWeight = second == row ? 0 : m_weights[rows.weightsAt + std::size_t(second)];
        addRowPair(image.constScanLine(rows.first + row), m_weights[rows.weightsAt + std::size_t(row)],
            image.constScanLine(rows.first + second), secondWeight, m_columnSums.data(), m_columnSums.size(), row == 0,
            row + 2 >= rows.count);
    }
}

void PixelReduction::reduceRow(const QImage& image, int y, quint32* out)
{
    sumColumns(image, y);
    const quint32* const sums = m_columnSums.data();
    constexpr int shift = kWeightBits + kSumBits;
    int x = 0;
#ifdef __SSE2__
    // The four bytes of a pixel at once: the sums fit 16 bits, so each 32-bit lane multiplies
    // its sum by the weight as a pair of 16-bit values whose upper one is zero.
    const __m128i half = _mm_set1_epi32(1 << (shift - 1));
    for (; x < m_to.width(); ++x) {
        const Taps& columns = m_columns[std::size_t(x)];
        __m128i pixel = half;
        for (int column = 0; column < columns.count; ++column) {
            const __m128i weight = _mm_set1_epi32(int(m_weights[columns.weightsAt + std::size_t(column)]));
            const __m128i in
                = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sums + std::size_t(columns.first + column) * 4));
            pixel = _mm_add_epi32(pixel, _mm_madd_epi16(in, weight));
        }
        const __m128i words = _mm_packs_epi32(_mm_srli_epi32(pixel, shift), _mm_setzero_si128());
        out[x] = quint32(_mm_cvtsi128_si32(_mm_packus_epi16(words, words)));
    }
#endif
    for (; x < m_to.width(); ++x) {
        const Taps& columns = m_columns[std::size_t(x)];
        quint32 pixel[4] = { 1u << (shift - 1), 1u << (shift - 1), 1u << (shift - 1), 1u << (shift - 1) };
        for (int column = 0; column < columns.count; ++column) {
            const quint32 weight = m_weights[columns.weightsAt + std::size_t(column)];
            const quint32* in = sums + std::size_t(columns.first + column) * 4;
            for (int byte = 0; byte < 4; ++byte)
                pixel[byte] += weight * in[byte];
        }
        auto* bytes = reinterpret_cast<uchar*>(out + x);
        for (int byte = 0; byte < 4; ++byte)
            bytes[byte] = uchar(pixel[byte] >> shift);
    }
}
