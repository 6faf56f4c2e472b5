#include "services/FormEncoding.h"

#include "models/FreshPages.h"

#include <algorithm>
#include <array>
#include <bit>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace
{

constexpr bool isUnreserved(unsigned char byte)
{
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') || byte == '-'
        || byte == '.' || byte == '_' || byte == '~' || byte == '/' || byte == '?';
}

constexpr std::array<bool, 256> unreservedTable = [] {
    std::array<bool, 256> table {};
    for (int byte = 0; byte < 256; ++byte)
        table[byte] = isUnreserved(static_cast<unsigned char>(byte));
    return table;
}();

#ifdef __SSE2__
// Whether each byte lies in lowest...highest, compared as unsigned.
__m128i inRange(__m128i bytes, char lowest, char highest)
{
    const __m128i offset = _mm_sub_epi8(bytes, _mm_set1_epi8(lowest));
    return _mm_cmpeq_epi8(_mm_min_epu8(offset, _mm_set1_epi8(static_cast<char>(highest - lowest))), offset);
}

// All ones in each of the 16 bytes that needs percent-encoding: the complement of the table
// above, with "-./" and the digits one range.
__m128i reservedBytes(__m128i bytes)
{
    const __m128i kept = _mm_or_si128(_mm_or_si128(inRange(bytes, '-', '9'), inRange(bytes, 'A', 'Z')),
        _mm_or_si128(_mm_or_si128(inRange(bytes, 'a', 'z'), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('?'))),
            _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('_')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('~')))));
    return _mm_andnot_si128(kept, _mm_set1_epi8(-1));
}

__m128i sixteenAt(const char* bytes)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
}
#endif

// Sixteen bytes at a time where the machine allows: a large upload is long runs of kept bytes.
qsizetype encodedSize(const QByteArray& text)
{
    const char* in = text.constData();
    const char* const end = in + text.size();
    qsizetype reserved = 0;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    while (end - in >= 16) {
        // A count per byte lane (a reserved byte's all ones subtract as one), summed before any
        // lane can pass 255.
        __m128i counts = zero;
        for (int block = 0; block < 255 && end - in >= 16; ++block, in += 16)
            counts = _mm_sub_epi8(counts, reservedBytes(sixteenAt(in)));
        const __m128i sums = _mm_sad_epu8(counts, zero);
        reserved += _mm_cvtsi128_si32(sums) + _mm_extract_epi16(sums, 4);
    }
#endif
    reserved += std::count_if(in, end, [](char byte) { return !unreservedTable[static_cast<unsigned char>(byte)]; });
    return text.size() + 2 * reserved;
}

char* writeEscaped(unsigned char byte, char* out)
{
    static constexpr char hexDigits[] = "0123456789ABCDEF";
    *out++ = '%';
    *out++ = hexDigits[byte >> 4];
    *out++ = hexDigits[byte & 0x0F];
    return out;
}

// Writes the encoding into a buffer sized in advance; returns the position after it.
char* writeEncoded(const QByteArray& text, char* out)
{
    const char* in = text.constData();
    const char* const end = in + text.size();
#ifdef __SSE2__
    while (end - in >= 16) {
        // These 16 bytes encode to at least 16, so storing all of them stays inside the buffer.
        const __m128i bytes = sixteenAt(in);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), bytes);
        const auto reserved = static_cast<unsigned int>(_mm_movemask_epi8(reservedBytes(bytes)));
        const int kept = reserved ? std::countr_zero(reserved) : 16;
        in += kept;
        out += kept;
        if (kept < 16)
            out = writeEscaped(static_cast<unsigned char>(*in++), out);
    }
#endif
    for (; in != end; ++in) {
        const auto byte = static_cast<unsigned char>(*in);
        if (unreservedTable[byte])
            *out++ = *in;
        else
            out = writeEscaped(byte, out);
    }
    return out;
}

struct Pair {
    QByteArray key;
    QByteArray value; // implicitly shared with the field's value, not copied
};

// Flattens the fields into key/value pairs; the map already holds the keys in byte order.
std::vector<Pair> pairsInOrder(const FormFields& fields)
{
    std::vector<Pair> pairs;
    for (const auto& [key, value] : fields) {
        if (const auto* text = std::get_if<QByteArray>(&value)) {
            pairs.push_back({ key, *text });
        } else if (const auto* number = std::get_if<int>(&value)) {
            pairs.push_back({ key, QByteArray::number(*number) });
        } else {
            for (const auto& element : std::get<QByteArrayList>(value))
                pairs.push_back({ key + "[]", element });
        }
    }
    return pairs;
}

} // namespace

QByteArray formPercentEncoded(const QByteArray& text)
{
    QByteArray encoded(encodedSize(text), Qt::Uninitialized);
    writeEncoded(text, encoded.data());
    return encoded;
}

QByteArray formEncodedBody(const FormFields& fields)
{
    const auto pairs = pairsInOrder(fields);
    qsizetype size = pairs.empty() ? 0 : qsizetype(pairs.size()) - 1;
    for (const auto& pair : pairs)
        size += encodedSize(pair.key) + 1 + encodedSize(pair.value);

    // Sized once, so a large upload exists at most twice: as its value and as the body.
    QByteArray body(size, Qt::Uninitialized);
    mapInForWriting(body.data(), body.size());
    char* out = body.data();
    for (std::size_t index = 0; index < pairs.size(); ++index) {
        if (index > 0)
            *out++ = '&';
        out = writeEncoded(pairs[index].key, out);
        *out++ = '=';
        out = writeEncoded(pairs[index].value, out);
    }
    return body;
}
