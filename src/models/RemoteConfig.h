#pragma once

#include <nlohmann/json.hpp>

#include <optional>

// The document under "app_config" of the remote configuration. Keys are the field names;
// other keys are ignored.
struct RemoteConfig {
    int numberOfImages = 0;
    double timeout = 0;
    std::optional<bool> showWaterMark;

    // Used where a configuration is needed and none decodes.
    static RemoteConfig fallback() { return { 0, 0.1, false }; }

    // Rating builds are configured with this many images: they skip the upload consent and
    // show the onboarding's rating page.
    static constexpr int ratingNumberOfImages = 5;
    bool isRatingMode() const { return numberOfImages == ratingNumberOfImages; }

    friend bool operator==(const RemoteConfig&, const RemoteConfig&) = default;
};

// Throws on a missing required key or a value of another JSON type.
void from_json(const nlohmann::json& json, RemoteConfig& config);
void to_json(nlohmann::json& json, const RemoteConfig& config);
