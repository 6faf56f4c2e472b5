/*
 * Decodes and encodes RemoteConfig as JSON with strict type checks, throwing std::invalid_argument
 * with a message that names the key and the expected and found types. required finds a key in an
 * object, typeMismatch builds the message, and integerValue narrows any JSON number to int.
 */
#include "models/RemoteConfig.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace
{

const nlohmann::json& required(const nlohmann::json& json, const char* key)
{
    // Checking the type first keeps a non-object input from being reported as a missing key.
    if (!json.is_object())
        throw std::invalid_argument("Expected a JSON object");
    const auto it = json.find(key);
    if (it == json.end())
        throw std::invalid_argument(std::string("No value associated with key \"") + key + "\"");
    return *it;
}

std::invalid_argument typeMismatch(const char* key, const char* expected, const nlohmann::json& value)
{
    return std::invalid_argument(
        std::string("Expected to decode ") + expected + " for key \"" + key + "\" but found " + value.type_name());
}

// Like the platform's own decoder, an integral float such as 5.0 reads as the integer 5;
// 5.5 or a value outside the Int range does not decode.
int integerValue(const nlohmann::json& json, const char* key)
{
    const auto& value = required(json, key);
    if (!value.is_number())
        throw typeMismatch(key, "Int", value);
    if (value.is_number_float()) {
        const double number = value.get<double>();
        if (std::trunc(number) != number)
            throw std::invalid_argument(std::string("Number for key \"") + key + "\" is not an Int");
        if (number > double(std::numeric_limits<int>::max()) || number < double(std::numeric_limits<int>::min()))
            throw std::invalid_argument(std::string("Number for key \"") + key + "\" does not fit in Int");
        return int(number);
    }
    // A value stored as unsigned can only overflow upward, so only the maximum is checked for it;
    // a signed value is checked against both ends before get<int>() narrows it.
    if (value.is_number_unsigned() ? value.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<int>::max())
                                   : (value.get<std::int64_t>() > std::numeric_limits<int>::max()
                                       || value.get<std::int64_t>() < std::numeric_limits<int>::min()))
        throw std::invalid_argument(std::string("Number for key \"") + key + "\" does not fit in Int");
    return value.get<int>();
}

} // namespace

void from_json(const nlohmann::json& json, RemoteConfig& config)
{
    config.numberOfImages = integerValue(json, "numberOfImages");
    const auto& timeout = required(json, "timeout");
    if (!timeout.is_number())
        throw typeMismatch("timeout", "Double", timeout);
    config.timeout = timeout.get<double>();
    // Resetting first means a config decoded into again does not keep an earlier showWaterMark
    // when the key is absent or null.
    config.showWaterMark.reset();
    if (const auto it = json.find("showWaterMark"); it != json.end() && !it->is_null()) {
        if (!it->is_boolean())
            throw typeMismatch("showWaterMark", "Bool", *it);
        config.showWaterMark = it->get<bool>();
    }
}

void to_json(nlohmann::json& json, const RemoteConfig& config)
{
    // An absent showWaterMark is left out rather than written as null; from_json reads both the
    // same way.
    json = { { "numberOfImages", config.numberOfImages }, { "timeout", config.timeout } };
    if (config.showWaterMark)
        json["showWaterMark"] = *config.showWaterMark;
}
