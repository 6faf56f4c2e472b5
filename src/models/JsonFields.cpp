#include "models/JsonFields.h"

namespace JsonFields
{

QString toQString(const nlohmann::json& value)
{
    return QString::fromStdString(value.get<std::string>());
}

const nlohmann::json* presentValue(const nlohmann::json& object, const char* key)
{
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

nlohmann::json parseShallowJson(const QByteArray& bytes, int maximumDepth)
{
    bool tooDeep = false;
    const auto keepShallow = [&tooDeep, maximumDepth](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
        const bool opens = event == nlohmann::json::parse_event_t::object_start
            || event == nlohmann::json::parse_event_t::array_start;
        if (opens && depth >= maximumDepth)
            tooDeep = true;
        return !tooDeep;
    };
    auto json = nlohmann::json::parse(bytes.constData(), bytes.constData() + bytes.size(), keepShallow, false);
    return tooDeep ? nlohmann::json(nlohmann::json::value_t::discarded) : json;
}
