/*
 * Tests how RemoteConfig decodes from and encodes to JSON through nlohmann::json. Decoding
 * requires numberOfImages to be a whole number within int and timeout to be a number, and accepts
 * showWaterMark as a Boolean, null or absent. Other keys are ignored, and anything else throws,
 * which decode turns into nullopt. Encoding leaves out an absent showWaterMark, and the fallback
 * has fixed values.
 */
#include "models/RemoteConfig.h"

#include <gtest/gtest.h>

namespace
{

// Parse errors and conversion errors from nlohmann::json derive from std::exception, so both
// become nullopt and the table can hold either outcome.
std::optional<RemoteConfig> decode(const char* text)
{
    try {
        return nlohmann::json::parse(text).get<RemoteConfig>();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace

TEST(RemoteConfig, DecodesStrictlyAndIgnoresOtherKeys)
{
    // 5.0 and -2e0 count as whole numbers, while 5.5, 1e10 and 99999999999 are rejected. Negative
    // values pass, and timeout accepts fractions such as 2.5.
    const std::pair<const char*, std::optional<RemoteConfig>> cases[] = {
        { R"({"numberOfImages": 5, "timeout": 30})", RemoteConfig { 5, 30, std::nullopt } },
        { R"({"numberOfImages": 1, "timeout": 2.5, "showWaterMark": true})", RemoteConfig { 1, 2.5, true } },
        { R"({"numberOfImages": 5, "timeout": 30, "showWaterMark": false, "extra": [1]})",
            RemoteConfig { 5, 30, false } },
        { R"({"numberOfImages": 5, "timeout": 30, "showWaterMark": null})", RemoteConfig { 5, 30, std::nullopt } },
        { R"({"numberOfImages": -2, "timeout": -1})", RemoteConfig { -2, -1, std::nullopt } },
        { R"({"numberOfImages": 5})", std::nullopt },
        { R"({"timeout": 30})", std::nullopt },
        { R"({"numberOfImages": "5", "timeout": 30})", std::nullopt },
        { R"({"numberOfImages": 5.0, "timeout": 30})", RemoteConfig { 5, 30, std::nullopt } },
        { R"({"numberOfImages": -2e0, "timeout": 30})", RemoteConfig { -2, 30, std::nullopt } },
        { R"({"numberOfImages": 5.5, "timeout": 30})", std::nullopt },
        { R"({"numberOfImages": 1e10, "timeout": 30})", std::nullopt },
        { R"({"numberOfImages": 5, "timeout": "30"})", std::nullopt },
        { R"({"numberOfImages": 5, "timeout": null})", std::nullopt },
        { R"({"numberOfImages": 5, "timeout": 30, "showWaterMark": "yes"})", std::nullopt },
        { R"({"numberOfImages": 5, "timeout": 30, "showWaterMark": 1})", std::nullopt },
        { R"({"numberOfImages": 99999999999, "timeout": 30})", std::nullopt },
        { R"([5, 30])", std::nullopt },
        { R"("text")", std::nullopt },
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(decode(text), expected) << text;
}

TEST(RemoteConfig, FallbackAndEncodingLeaveOutAbsentSwitch)
{
    EXPECT_EQ(RemoteConfig::fallback(), (RemoteConfig { 0, 0.1, false }));
    // timeout is written as a double, so 30 becomes 30.0, and an absent switch is left out rather
    // than written as null.
    EXPECT_EQ(nlohmann::json(RemoteConfig { 5, 30, std::nullopt }).dump(), R"({"numberOfImages":5,"timeout":30.0})");
    const RemoteConfig withSwitch { 1, 0.5, true };
    EXPECT_EQ(nlohmann::json(withSwitch).get<RemoteConfig>(), withSwitch);
}
