/*
 * Reads typed fields of nlohmann JSON objects, writes optional ones, and parses outside JSON text
 * under a nesting limit. Required readers let the library throw, on a missing key or a wrong type.
 * Optional readers treat a missing key and a null value alike, both through presentValue().
 * parseShallowJson() checks UTF-8 before parsing and turns each failure into a discarded value
 * with a reason.
 */
#include "models/JsonFields.h"

#include <QStringDecoder>

namespace JsonFields
{

QString toQString(const nlohmann::json& value)
{
    return QString::fromStdString(value.get<std::string>());
}

const nlohmann::json* presentValue(const nlohmann::json& object, const char* key)
{
    // find() on a non-object returns end(), so without this throw a wrong shape would pass for a
    // missing field.
    if (!object.is_object())
        throw nlohmann::json::type_error::create(
            302, std::string("type must be object, but is ") + object.type_name(), &object);
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return nullptr;
    return &*it;
}

QString requiredString(const nlohmann::json& object, const char* key)
{
    // at() throws out_of_range for a missing key; get<std::string>() throws type_error for null or
    // a non-string.
    return toQString(object.at(key));
}

std::optional<QString> optionalString(const nlohmann::json& object, const char* key)
{
    if (const auto* value = presentValue(object, key))
        return toQString(*value);
    return std::nullopt;
}

void putIfPresent(nlohmann::json& object, const char* key, const std::optional<QString>& value)
{
    if (value)
        object[key] = value->toStdString();
}

} // namespace JsonFields

nlohmann::json parseShallowJson(const QByteArray& bytes, int maximumDepth, QString* problem)
{
    const auto discarded = [problem](QString why) {
        if (problem)
            *problem = std::move(why);
        return nlohmann::json(nlohmann::json::value_t::discarded);
    };
    // Checked apart: the parser reports bad UTF-8 only inside strings, and as a plain syntax error.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Decoding only feeds the decoder; hasError() then tells whether any byte sequence was
    // invalid.
    [[maybe_unused]] const QString decoded = utf8(bytes);
    if (utf8.hasError())
        return discarded(QStringLiteral("is not valid UTF-8"));
    bool tooDeep = false;
    // Once an object or array opens at depth maximumDepth or deeper, every later event returns
    // false, so the parser drops it instead of keeping it.
    const auto keepShallow = [&tooDeep, maximumDepth](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
        const bool opens = event == nlohmann::json::parse_event_t::object_start
            || event == nlohmann::json::parse_event_t::array_start;
        if (opens && depth >= maximumDepth)
            tooDeep = true;
        return !tooDeep;
    };
    try {
        auto json = nlohmann::json::parse(bytes.constData(), bytes.constData() + bytes.size(), keepShallow);
        if (tooDeep)
            return discarded(QStringLiteral("nests deeper than %1 levels").arg(maximumDepth));
        return json;
    } catch (const nlohmann::json::out_of_range&) {
        return discarded(QStringLiteral("holds a number out of range"));
    } catch (const nlohmann::json::parse_error& error) {
        // error.byte is the parser's position in the input when it failed.
        return discarded(QStringLiteral("is not valid JSON (at byte %1)").arg(error.byte));
    }
}
