#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// The backend's answer to a generation request.
struct GenerationResponse {
    std::optional<QString> url; // address of the finished image
    std::optional<QString> base64; // the finished image's encoded bytes
    std::optional<QString> error; // the backend's message for the user

    friend bool operator==(const GenerationResponse&, const GenerationResponse&) = default;
};

// A missing key or null gives an absent field; a value of another type throws.
void from_json(const nlohmann::json& json, GenerationResponse& response);
// Absent fields are left out.
void to_json(nlohmann::json& json, const GenerationResponse& response);
