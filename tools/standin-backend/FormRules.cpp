#include "FormRules.h"

#include <QImage>

#include <algorithm>

namespace {

bool isStrictBase64(const std::string& text)
{
    if (text.empty() || text.size() % 4 != 0)
        return false;
    const auto padding = text.ends_with("==") ? 2 : text.ends_with('=') ? 1 : 0;
    return std::all_of(text.cbegin(), text.cend() - padding, [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
    });
}

bool isInteger(const std::string& text)
{
    if (text.empty())
        return false;
    const auto digits = text.front() == '-' ? text.substr(1) : text;
    return !digits.empty() && std::all_of(digits.cbegin(), digits.cend(), [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<QByteArray> decodedPicture(const std::string& text)
{
    if (!isStrictBase64(text))
        return std::nullopt;
    auto bytes = QByteArray::fromBase64(QByteArray::fromStdString(text));
    if (QImage::fromData(bytes).isNull())
        return std::nullopt;
    return bytes;
}

} // namespace

const std::vector<FormRule>& generationRules()
{
    static const std::vector<FormRule> rules {
        {"/3dbox/v2/generate", {"style", "image"}, {"image"}},
        {"/aitool", {"tool", "image", "number_of_gens"}, {"image"}},
        {"/aicreate", {"images[]", "prompt", "number_of_gens"}, {"images[]"}},
        {"/aiclothes", {"personal_image", "clothes_image", "number_of_gens"}, {"personal_image", "clothes_image"}},
    };
    return rules;
}

std::optional<QByteArray> checkedUpload(const FormRule& rule, const httplib::Params& params, QString& message)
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
