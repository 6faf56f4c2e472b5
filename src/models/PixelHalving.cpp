/*
 * Averages each 2 x 2 block of two 32-bit pixel rows byte by byte, with every byte rounded half
 * up. Where SSE2 is built in, a vector loop makes four output pixels at a time and the scalar loop
 * finishes the rest. halvesAsStored names the formats for which this plain byte mean is the exact
 * result.
 */
#include "models/PixelHalving.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace
{

// The mean of four 32-bit pixels, each byte rounded half up: the bytes are summed in 16-bit lanes,
// two at a time.
quint32 meanOfFour(quint32 a, quint32 b, quint32 c, quint32 d)
{
    constexpr quint32 lanes = 0x00FF00FF;
    constexpr quint32 half = 0x00020002;
    // Each masked 16-bit lane holds one byte, so four bytes plus 2 reach at most 4 * 255 + 2 =
    // 1022 and never spill into the next lane; shifting by 2 divides by four, e.g. bytes 1, 2, 2,
    // 2 sum to 7, plus 2 is 9, giving 2.
    const quint32 low = (a & lanes) + (b & lanes) + (c & lanes) + (d & lanes) + half;
    const quint32 high = ((a >> 8) & lanes) + ((b >> 8) & lanes) + ((c >> 8) & lanes) + ((d >> 8) & lanes) + half;
    return ((low >> 2) & lanes) | (((high >> 2) & lanes) << 8);
}

} // namespace

void halveRows(const quint32* top, const quint32* bottom, quint32* out, int count)
{
    int x = 0;
#ifdef __SSE2__
    // Four pixels at a time, the bytes summed in 16-bit lanes; the scalar loop takes the rest.
    const __m128i zero = _mm_setzero_si128();
    const __m128i half = _mm_set1_epi16(2);
    const auto columnSums = [zero](__m128i upper, __m128i lower, __m128i& first, __m128i& second) {
        first = _mm_add_epi16(_mm_unpacklo_epi8(upper, zero), _mm_unpacklo_epi8(lower, zero));
        second = _mm_add_epi16(_mm_unpackhi_epi8(upper, zero), _mm_unpackhi_epi8(lower, zero));
    };
    const auto means = [half](__m128i left, __m128i right) {
        // Pairing the low 64-bit halves with the high ones adds each output pixel's left column to
        // its right column, so every lane holds a full 2 x 2 sum.
        const __m128i sums = _mm_add_epi16(_mm_unpacklo_epi64(left, right), _mm_unpackhi_epi64(left, right));
        return _mm_srli_epi16(_mm_add_epi16(sums, half), 2);
    };
    for (; x + 4 <= count; x += 4) {
        __m128i p01, p23, p45, p67;
        columnSums(_mm_loadu_si128(reinterpret_cast<const __m128i*>(top + 2 * x)),
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + 2 * x)), p01, p23);
        columnSums(_mm_loadu_si128(reinterpret_cast<const __m128i*>(top + 2 * x + 4)),
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + 2 * x + 4)), p45, p67);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(means(p01, p23), means(p45, p67)));
    }
#endif
    for (; x < count; ++x)
        out[x] = meanOfFour(top[2 * x], top[2 * x + 1], bottom[2 * x], bottom[2 * x + 1]);
}

bool halvesAsStored(QImage::Format format)
{
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32_Premultiplied;
}
