/*
 * Table-driven tests for two text checks: parseDecimalNumber must read the entire string as one
 * decimal float or return nothing, and isValidUtf8 must accept well-formed UTF-8 only. Each case
 * runs as its own test instance.
 */
#include "filters/DecimalNumber.h"
#include "filters/Utf8.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace
{

// An empty expected value means the text must be rejected.
struct NumberCase {
    const char* text;
    std::optional<float> expected;
};

class DecimalNumberTest : public testing::TestWithParam<NumberCase>
{
};

TEST_P(DecimalNumberTest, ReadsWholeTextAsOneNumber)
{
    // Streaming the text names the failing case in the test output.
    EXPECT_EQ(parseDecimalNumber(GetParam().text), GetParam().expected) << GetParam().text;
}

// Accepted: an optional sign, a missing digit on either side of the point, and signed exponents.
// Rejected: surrounding spaces, units, a comma, nan, inf, hex and a two-byte non-ASCII string.
// Magnitudes past the float range give signed infinity, tiny ones give 0, and float max reads
// exactly.
INSTANTIATE_TEST_SUITE_P(Cases, DecimalNumberTest,
    testing::Values(NumberCase { "+0.50", 0.5f }, NumberCase { "-40", -40.0f }, NumberCase { "25", 25.0f },
        NumberCase { ".5", 0.5f }, NumberCase { "7.", 7.0f }, NumberCase { "1e3", 1000.0f },
        NumberCase { "-2.5E-1", -0.25f }, NumberCase { "+1e+2", 100.0f }, NumberCase { "", std::nullopt },
        NumberCase { " 0.5", std::nullopt }, NumberCase { "0.5 ", std::nullopt }, NumberCase { "0.5 EV", std::nullopt },
        NumberCase { "+", std::nullopt }, NumberCase { ".", std::nullopt }, NumberCase { "+-3", std::nullopt },
        NumberCase { "1,5", std::nullopt }, NumberCase { "1e", std::nullopt }, NumberCase { "nan", std::nullopt },
        NumberCase { "inf", std::nullopt }, NumberCase { "0x10", std::nullopt },
        NumberCase { "1e40", std::numeric_limits<float>::infinity() },
        NumberCase { "-1e400", -std::numeric_limits<float>::infinity() }, NumberCase { "1e-50", 0.0f },
        NumberCase { "3.4028235e38", std::numeric_limits<float>::max() }, NumberCase { "\xd9\xa3", std::nullopt }));

struct Utf8Case {
    std::string bytes;
    bool valid;
};

class Utf8Test : public testing::TestWithParam<Utf8Case>
{
};

TEST_P(Utf8Test, AcceptsOnlyWellFormedText)
{
    EXPECT_EQ(isValidUtf8(GetParam().bytes), GetParam().valid);
}

// Only the first two cases are valid; each of the others must be refused.
INSTANTIATE_TEST_SUITE_P(Cases, Utf8Test,
    testing::Values(Utf8Case { "plain", true }, Utf8Case { "Caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x93\xb7", true },
        Utf8Case { "Caf\xe9", false }, // Latin-1
        Utf8Case { "\xc0\xaf", false }, // overlong
        Utf8Case { "\xed\xa0\x80", false }, // surrogate
        Utf8Case { "\xf4\x90\x80\x80", false }, // above U+10FFFF
        Utf8Case { "\xe2\x82", false }, // truncated
        Utf8Case { "\x80", false }));

} // namespace
