#pragma once

#include <QByteArray>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

// The JSON text parsed, or a discarded value when it is not JSON or nests deeper than
// `maximumDepth`. The parser does not recurse, but copying and writing a value do, so a deeply
// nested document from outside could exhaust the stack; what lies below the limit is dropped
// as it is read. When the value is discarded, `problem` (if given) says why, as the end of a
// sentence about the text: "is not valid UTF-8", "holds a number out of range", ...
nlohmann::json parseShallowJson(const QByteArray& bytes, int maximumDepth, QString* problem = nullptr);

// Strict field access for model decoding: a required key must be present, non-null and of the
// expected type; an optional key may be missing or null. Violations throw.
namespace JsonFields
{

QString toQString(const nlohmann::json& value);

QString requiredString(const nlohmann::json& object, const char* key);
std::optional<QString> optionalString(const nlohmann::json& object, const char* key);

// The value under key when it is present and not null, else nullptr.
const nlohmann::json* presentValue(const nlohmann::json& object, const char* key);

template <class T> T requiredValue(const nlohmann::json& object, const char* key)
{
    return object.at(key).get<T>();
}

template <class T> std::optional<T> optionalValue(const nlohmann::json& object, const char* key)
{
    if (const auto* value = presentValue(object, key))
        return value->get<T>();
    return std::nullopt;
}

template <class T> void putIfPresent(nlohmann::json& object, const char* key, const std::optional<T>& value)
{
    if (value)
        object[key] = *value;
}

void putIfPresent(nlohmann::json& object, const char* key, const std::optional<QString>& value);

} // namespace JsonFields
