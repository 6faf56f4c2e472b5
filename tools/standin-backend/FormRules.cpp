/*
 * Decodes an application/x-www-form-urlencoded body into a multimap and checks it against the rule
 * for one generation path. The rule lists the required keys and the image fields; number_of_gens
 * must be an integer when it is present. Every image field must be strict base64 holding bytes
 * that Qt can read as a picture. parsedForm runs first, and checkedUpload works on its result and
 * reports the first failure through message.
 */
#include "FormRules.h"

#include <QImage>

#include <algorithm>
#include <string_view>

namespace
{

// Only canonical text passes. "QUJD" passes, while "QUJ" fails on its length. With "QQ==" the two
// padding characters are skipped and "QQ" is checked. An "=" anywhere else fails, because it is
// not in the allowed set.
bool isStrictBase64(const std::string& text)
{
    if (text.empty() || text.size() % 4 != 0)
        return false;
    const auto padding = text.ends_with("==") ? 2 : text.ends_with('=') ? 1 : 0;
    return std::all_of(text.cbegin(), text.cend() - padding, [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
    });
}

// "-12" passes, but "-" alone, "+3" and "" fail. There is no range check, so a digit string too
// long for an int still passes.
bool isInteger(const std::string& text)
{
    if (text.empty())
        return false;
    const auto digits = text.front() == '-' ? text.substr(1) : text;
    return !digits.empty() && std::all_of(digits.cbegin(), digits.cend(), [](char c) { return c >= '0' && c <= '9'; });
}

// The strict check comes first, so text the base64 decoder would tolerate is refused before
// decoding. The decoded bytes must then load as an image.
std::optional<QByteArray> decodedPicture(const std::string& text)
{
    if (!isStrictBase64(text))
        return std::nullopt;
    auto bytes = QByteArray::fromBase64(QByteArray::fromStdString(text));
    if (QImage::fromData(bytes).isNull())
        return std::nullopt;
    return bytes;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// A "+" becomes a space before any percent escape is read, so "a+b" gives "a b" while "%2B" gives
// a literal "+". "%41" gives 4*16+1 = 65. "%00" puts a NUL character into the string.
std::optional<std::string> decodedComponent(std::string_view text)
{
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t index = 0; index < text.size(); ++index) {
        const char c = text[index];
        if (c == '+') {
            decoded += ' ';
        } else if (c != '%') {
            decoded += c;
        } else {
            // Refuses a "%" with fewer than two characters after it. "%4" (size 2, index 0) is
            // refused, while "%41" (size 3) goes on.
            if (index + 2 >= text.size())
                return std::nullopt;
            const int high = hexValue(text[index + 1]);
            const int low = hexValue(text[index + 2]);
            if (high < 0 || low < 0)
                return std::nullopt;
            decoded += static_cast<char>(high * 16 + low);
            index += 2;
        }
    }
    return decoded;
}

} // namespace

// Empty fields such as the one in "a=1&&b=2", or after a trailing "&", are skipped. A field with
// no "=" gets an empty value. A value keeps any later "=" characters. Repeated keys are all kept.
// One bad escape anywhere discards the whole form.
std::optional<FormParams> parsedForm(const std::string& body)
{
    FormParams params;
    std::string_view rest(body);
    while (!rest.empty()) {
        const auto end = rest.find('&');
        const auto field = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (field.empty())
            continue;
        const auto separator = field.find('=');
        auto key = decodedComponent(field.substr(0, separator));
        auto value
            = decodedComponent(separator == std::string_view::npos ? std::string_view() : field.substr(separator + 1));
        if (!key || !value)
            return std::nullopt;
        params.emplace(std::move(*key), std::move(*value));
    }
    return params;
}

// Built once, on the first call. installRoutes registers a POST route for each entry, and
// generationAnswer finds the entry whose path equals the request path exactly.
const std::vector<FormRule>& generationRules()
{
    static const std::vector<FormRule> rules {
        { "/3dbox/v2/generate", { "style", "image" }, { "image" } },
        { "/aitool", { "tool", "image", "number_of_gens" }, { "image" } },
        { "/aicreate", { "images[]", "prompt", "number_of_gens" }, { "images[]" } },
        { "/aiclothes", { "personal_image", "clothes_image", "number_of_gens" },
            { "personal_image", "clothes_image" } },
    };
    return rules;
}

// The checks run in a fixed order: required keys, then number_of_gens, then the images in
// imageKeys order. Every value of a repeated key is checked, but only the first picture is kept,
// so /aiclothes returns the personal_image bytes. In each shown rule the image keys are also
// required, so success always carries a picture.
std::optional<QByteArray> checkedUpload(const FormRule& rule, const FormParams& params, QString& message)
{
    for (const auto& key : rule.requiredKeys) {
        if (params.count(key) == 0) {
            message = QStringLiteral("Missing field: %1").arg(QString::fromStdString(key));
            return std::nullopt;
        }
    }
    if (const auto count = params.find("number_of_gens"); count != params.end() && !isInteger(count->second)) {
        message = QStringLiteral("number_of_gens must be an integer");
        return std::nullopt;
    }
    std::optional<QByteArray> first;
    for (const auto& key : rule.imageKeys) {
        const auto [begin, end] = params.equal_range(key);
        for (auto it = begin; it != end; ++it) {
            auto picture = decodedPicture(it->second);
            if (!picture) {
                message = QStringLiteral("Field %1 is not a base64 picture").arg(QString::fromStdString(key));
                return std::nullopt;
            }
            if (!first)
                first = std::move(picture);
        }
    }
    return first;
}
