#pragma once

#include <optional>
#include <string_view>

// Reads a whole text as one decimal number, independent of the locale: an optional sign
// ("+" included), digits with an optional decimal point and an optional exponent. Empty
// text, leading white space, anything after the number, "inf"/"nan", hexadecimal forms and
// values outside the float range are not numbers.
std::optional<float> parseDecimalNumber(std::string_view text);
