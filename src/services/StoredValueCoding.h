#pragma once

#include <QByteArray>
#include <QString>

#include <nlohmann/json.hpp>

#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>

// The stored form of both key-value stores: a value's JSON text in UTF-8. Decoding is
// strict: a value of another JSON type (5 read as a Boolean, 5.5 read as an integer) fails.
namespace stored_value
{

template <class T> struct IsOptional : std::false_type {
};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {
};

template <class T> nlohmann::json toJson(const T& value)
{
    if constexpr (IsOptional<T>::value)
        return value ? toJson(*value) : nlohmann::json(nullptr);
    else if constexpr (std::is_same_v<T, QString>)
        return nlohmann::json(value.toStdString());
    else
        return nlohmann::json(value);
}

template <class T> T integerFromJson(const nlohmann::json& json)
{
    if (!json.is_number_integer())
        throw std::runtime_error("Expected an integer, found " + std::string(json.type_name()));
    if (json.is_number_unsigned()) {
        const auto number = json.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
            throw std::out_of_range("Integer " + json.dump() + " is out of range");
        return static_cast<T>(number);
    }
    const auto number = json.get<std::int64_t>();
    if (number < static_cast<std::int64_t>(std::numeric_limits<T>::min())
        || (std::is_signed_v<T> && number > static_cast<std::int64_t>(std::numeric_limits<T>::max())))
        throw std::out_of_range("Integer " + json.dump() + " is out of range");
    return static_cast<T>(number);
}

template <class T> T fromJson(const nlohmann::json& json)
{
    if constexpr (IsOptional<T>::value) {
        if (json.is_null())
            return std::nullopt;
        return fromJson<typename T::value_type>(json);
    } else if constexpr (std::is_same_v<T, QString>) {
        return QString::fromStdString(json.get<std::string>());
    } else if constexpr (std::is_same_v<T, bool>) {
        return json.get<bool>();
    } else if constexpr (std::is_integral_v<T>) {
        return integerFromJson<T>(json);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!json.is_number())
            throw std::runtime_error("Expected a number, found " + std::string(json.type_name()));
        return json.get<T>();
    } else {
        return json.get<T>();
    }
}

// The JSON bytes of the value; absent when it cannot be encoded (text that is not UTF-8).
template <class T> std::optional<QByteArray> encode(const T& value)
{
    try {
        return QByteArray::fromStdString(toJson(value).dump());
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Throws when the bytes are not JSON of the expected type.
template <class T> T decode(const QByteArray& bytes)
{
    return fromJson<T>(nlohmann::json::parse(bytes.constData(), bytes.constData() + bytes.size()));
}

// Absent when the bytes are not JSON of the expected type; the reason goes to `error` if given.
template <class T> std::optional<T> decodeOrAbsent(const QByteArray& bytes, std::string* error = nullptr)
{
    try {
        return decode<T>(bytes);
    } catch (const std::exception& failure) {
        if (error)
            *error = failure.what();
        return std::nullopt;
    }
}

} // namespace stored_value
