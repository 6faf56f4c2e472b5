#include "services/FormEncoding.h"

#include <algorithm>
#include <array>
#include <vector>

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

qsizetype encodedSize(const QByteArray& text)
{
    const auto kept = std::count_if(
        text.cbegin(), text.cend(), [](char byte) { return unreservedTable[static_cast<unsigned char>(byte)]; });
    return kept + 3 * (text.size() - kept);
}

// Writes the encoding into a buffer sized in advance; returns the position after it.
char* writeEncoded(const QByteArray& text, char* out)
{
    static constexpr char hexDigits[] = "0123456789ABCDEF";
    for (const char character : text) {
        const auto byte = static_cast<unsigned char>(character);
        if (unreservedTable[byte]) {
            *out++ = character;
        } else {
            *out++ = '%';
            *out++ = hexDigits[byte >> 4];
            *out++ = hexDigits[byte & 0x0F];
        }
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
