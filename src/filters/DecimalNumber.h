#pragma once

#include <optional>
#include <string_view>

// Reads a whole text as one decimal number, independent of the locale: an optional sign
// ("+" included), digits with an optional decimal point and an optional exponent. Empty
// text, leading white space, anything after the number, "inf"/"nan" and hexadecimal forms
// are not numbers; magnitudes past the float range read as infinities.
std::optional<float> parseDecimalNumber(std::string_view text);
