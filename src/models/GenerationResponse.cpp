/*
 * Converts the backend's generation answer to and from JSON. Each of the three text fields is
 * optional: decoding reads a missing or null key as absent, and encoding writes only the fields
 * that are set.
 */
#include "models/GenerationResponse.h"

#include <nlohmann/json.hpp>

#include <string>

namespace
{

std::optional<QString> optionalText(const nlohmann::json& json, const char* key)
{
    const auto it = json.find(key);
    if (it == json.end() || it->is_null())
        return std::nullopt;
    // get<std::string>() throws a type_error for a non-string value such as a number or an object.
    return QString::fromStdString(it->get<std::string>());
}

void putText(nlohmann::json& json, const char* key, const std::optional<QString>& value)
{
    if (value)
        json[key] = value->toStdString();
}

} // namespace

void from_json(const nlohmann::json& json, GenerationResponse& response)
{
    // Rejected up front: find() on an array or a string would find no keys, so such an answer
    // would otherwise decode with every field absent.
    if (!json.is_object())
        throw nlohmann::json::type_error::create(302, "a generation answer must be an object", &json);
    response.url = optionalText(json, "url");
    response.base64 = optionalText(json, "base64");
    response.error = optionalText(json, "error");
}

void to_json(nlohmann::json& json, const GenerationResponse& response)
{
    // Starting from an empty object makes an answer with no fields encode as {} rather than null.
    json = nlohmann::json::object();
    putText(json, "url", response.url);
    putText(json, "base64", response.base64);
    putText(json, "error", response.error);
}
