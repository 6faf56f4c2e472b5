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
