// Encodes arbitrary form fields and decodes the body with a parser of its own: the same
// pairs must come back, in the body's documented order, with nothing but the safe bytes.
#include "FuzzSupport.h"

#include "services/FormEncoding.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <utility>
#include <vector>

namespace
{

using Pairs = std::vector<std::pair<QByteArray, QByteArray>>;

// Up to 64 bytes of any value. The explicit size keeps embedded NUL bytes.
QByteArray providedBytes(FuzzedDataProvider& provider)
{
    const auto text = provider.ConsumeRandomLengthString(64);
    return QByteArray(text.data(), qsizetype(text.size()));
}

// Fields are stored by key, so a repeated key replaces the earlier value. From 0 to 6 keys are
// drawn.
FormFields providedFields(FuzzedDataProvider& provider)
{
    FormFields fields;
    const int count = provider.ConsumeIntegralInRange(0, 6);
    for (int index = 0; index < count; ++index) {
        auto key = providedBytes(provider);
        // Selects a byte value, an int, or a list of up to three byte values.
        switch (provider.ConsumeIntegralInRange(0, 2)) {
        case 0:
            fields[key] = providedBytes(provider);
            break;
        case 1:
            fields[key] = provider.ConsumeIntegral<int>();
            break;
        default: {
            QByteArrayList list;
            for (int element = provider.ConsumeIntegralInRange(0, 3); element > 0; --element)
                list.append(providedBytes(provider));
            fields[key] = list;
        }
        }
    }
    return fields;
}

// A list becomes one pair per element under the key with "[]" appended, so an empty list gives no
// pair. Pairs follow the iteration order of FormFields, which the body must match.
Pairs expectedPairs(const FormFields& fields)
{
    Pairs pairs;
    for (const auto& [key, value] : fields) {
        if (const auto* text = std::get_if<QByteArray>(&value))
            pairs.emplace_back(key, *text);
        else if (const auto* number = std::get_if<int>(&value))
            pairs.emplace_back(key, QByteArray::number(*number));
        else
            for (const auto& element : std::get<QByteArrayList>(value))
                pairs.emplace_back(key + "[]", element);
    }
    return pairs;
}

// Only upper-case hex digits are accepted, so the encoder's case is checked too.
int hexValue(char digit)
{
    if (digit >= '0' && digit <= '9')
        return digit - '0';
    if (digit >= 'A' && digit <= 'F')
        return digit - 'A' + 10;
    return -1; // lower-case digits are not what the encoder writes
}

// The unreserved bytes plus '/' and '?', the only bytes allowed unescaped.
bool isSafe(char byte)
{
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') || byte == '-'
        || byte == '.' || byte == '_' || byte == '~' || byte == '/' || byte == '?';
}

QByteArray percentDecoded(const QByteArray& text)
{
    QByteArray decoded;
    for (qsizetype index = 0; index < text.size(); ++index) {
        const char byte = text[index];
        if (byte != '%') {
            FUZZ_EXPECT(isSafe(byte));
            decoded += byte;
            continue;
        }
        // Two digits must follow: in a 5-byte text, a '%' at index 2 passes since 4 < 5.
        FUZZ_EXPECT(index + 2 < text.size());
        const int high = hexValue(text[index + 1]);
        const int low = hexValue(text[index + 2]);
        FUZZ_EXPECT(high >= 0 && low >= 0);
        // For example, "%3D" gives 3 * 16 + 13 = 61, an '='.
        const char value = char(high * 16 + low);
        FUZZ_EXPECT(!isSafe(value)); // a safe byte is never escaped
        decoded += value;
        index += 2;
    }
    return decoded;
}

Pairs parsedBody(const QByteArray& body)
{
    Pairs pairs;
    // Splitting an empty body would yield one empty field, and that field would fail the separator
    // check.
    if (body.isEmpty())
        return pairs;
    for (const auto& field : body.split('&')) {
        const auto separator = field.indexOf('=');
        // Exactly one '=' per field, since keys and values must carry any '=' or '&' escaped.
        FUZZ_EXPECT(separator >= 0 && field.indexOf('=', separator + 1) < 0);
        pairs.emplace_back(percentDecoded(field.left(separator)), percentDecoded(field.mid(separator + 1)));
    }
    return pairs;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider provider(data, size);
    const FormFields fields = providedFields(provider);
    const QByteArray body = formEncodedBody(fields);
    const Pairs expected = expectedPairs(fields);
    // A form with one empty key and an empty value is the body "=", never an empty body.
    FUZZ_EXPECT(body.isEmpty() == expected.empty());
    FUZZ_EXPECT(parsedBody(body) == expected);
    // Each value must also survive the single-value encoder on its own.
    for (const auto& [key, value] : expected)
        FUZZ_EXPECT(percentDecoded(formPercentEncoded(value)) == value);
    return 0;
}
