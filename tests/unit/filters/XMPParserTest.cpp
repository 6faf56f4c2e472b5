/*
 * Checks how XMPParser turns XML events into Filter values. parseInto feeds a document through
 * XmlEventParser with the XMPParser as its delegate, and the tests compare the resulting Filter
 * with one built by hand. A parametrised suite calls applyAttribute directly to pin down which
 * attribute names and which numeric spellings are accepted. The other tests parse whole documents:
 * a fixture, several documents in turn, broken input and very large input.
 */
#include "filters/XMPParser.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{

// Returns the event parser's own verdict, so false means the document was rejected even if some
// attributes already reached the delegate.
bool parseInto(XMPParser& delegate, const QByteArray& document)
{
    XmlEventParser parser(document);
    parser.setDelegate(&delegate);
    return parser.parse();
}

// A fresh parser's filter differs from a default Filter only in colorGradeBlending, which starts
// at 50, and no element or value is in progress.
TEST(XMPParser, StartsWithBlendingAtFifty)
{
    const XMPParser parser;
    Filter expected;
    expected.colorGradeBlending = 50;
    EXPECT_EQ(parser.filter(), expected);
    EXPECT_TRUE(parser.currentElement().isEmpty());
    EXPECT_TRUE(parser.currentValue().isEmpty());
    EXPECT_FALSE(parser.isParsingValue());
}

// One applyAttribute call: the attribute name and text, the Filter member it should reach (as a
// pointer to member), and the value expected there.
struct AttributeCase {
    const char* name;
    const char* value;
    float Filter::*field;
    float expected;
};

class ApplyAttributeTest : public testing::TestWithParam<AttributeCase>
{
};

TEST_P(ApplyAttributeTest, StoresNumbersUnderKnownNames)
{
    XMPParser parser;
    Filter expected = parser.filter();
    // Only the named member changes, and every other field must keep the fresh parser's value, so
    // a write to the wrong field fails the comparison.
    expected.*(GetParam().field) = GetParam().expected;
    parser.applyAttribute(QString::fromUtf8(GetParam().name), QString::fromUtf8(GetParam().value));
    EXPECT_EQ(parser.filter(), expected) << GetParam().name << "=" << GetParam().value;
}

// These values are accepted: a crs: prefix or none, a repeated prefix, a leading plus, "+-8" read
// as -8, and "1e+2" read as 100. These leave the field at 0: non-numeric text, a leading space,
// the name Sharpness, and plain Temperature, since only IncrementalTemperature sets temperature.
INSTANTIATE_TEST_SUITE_P(Cases, ApplyAttributeTest,
    testing::Values(AttributeCase { "crs:Contrast2012", "+25", &Filter::contrast, 25 },
        AttributeCase { "Exposure2012", "-1.5", &Filter::exposure, -1.5f },
        AttributeCase { "crs:IncrementalTemperature", "+-8", &Filter::temperature, -8 },
        AttributeCase { "crs:ColorGradeBlending", "1e+2", &Filter::colorGradeBlending, 100 },
        AttributeCase { "crs:crs:Clarity2012", "10", &Filter::clarity, 10 },
        AttributeCase { "crs:GrainAmount", "abc", &Filter::grainAmount, 0 },
        AttributeCase { "crs:Vibrance", " 5", &Filter::vibrance, 0 },
        AttributeCase { "crs:Sharpness", "40", &Filter::sharpness, 0 },
        AttributeCase { "crs:Temperature", "5200", &Filter::temperature, 0 }));

TEST(XMPParser, ReadsAttributesAndElementText)
{
    XMPParser parser;
    EXPECT_TRUE(parseInto(parser, readFixture(QStringLiteral("filters/settings.xml"))));
    Filter expected;
    expected.exposure = 0.75f;
    expected.contrast = 25;
    expected.colorGradeMidtoneHue = 210;
    expected.clarity = -15;
    expected.vibrance = 12;
    expected.temperature = -8.5f;
    expected.colorGradeBlending = 50; // " 40" is not a number
    EXPECT_EQ(parser.filter(), expected);
    EXPECT_FALSE(parser.isParsingValue());
    EXPECT_TRUE(parser.currentValue().isEmpty());
}

// Tint leaves the filter unchanged. The truncated second document keeps the two values read before
// it breaks. The third holds a byte that is not valid UTF-8, so it fails without applying either
// attribute, the valid Highlights2012 included.
TEST(XMPParser, AccumulatesAcrossDocumentsAndKeepsWhatCameBeforeAnError)
{
    XMPParser parser;
    EXPECT_TRUE(parseInto(parser, R"(<a crs:Exposure2012="1" crs:Tint="3"/>)"));
    EXPECT_FALSE(parseInto(parser, R"(<a crs:Contrast2012="+30"><b crs:Saturation="-20"><c crs:Vibrance=)"));
    EXPECT_FALSE(parseInto(parser, "<a crs:Dehaze=\"caf\xe9\" crs:Highlights2012=\"-10\"/>"));
    Filter expected;
    expected.exposure = 1;
    expected.contrast = 30;
    expected.saturation = -20;
    expected.colorGradeBlending = 50;
    EXPECT_EQ(parser.filter(), expected);
}

TEST(XMPParser, LargeDocumentsAreReadWithoutTrouble)
{
    XMPParser parser;
    // 4 << 20 is 4 MiB of the digit 7, so the first number overflows float and the second is
    // 0.777… with 4 MiB of digits.
    const QByteArray huge(4 << 20, '7');
    EXPECT_TRUE(parseInto(parser, "<a crs:Exposure2012=\"" + huge + "\" crs:Shadows2012=\"0." + huge + "\"/>"));
    EXPECT_EQ(parser.filter().exposure, std::numeric_limits<float>::infinity()); // beyond the float range
    EXPECT_NEAR(parser.filter().shadows, 0.7777777f, 1e-6f);

    // 5000 nested open elements with no closing tags must make the parse report failure.
    QByteArray deep;
    for (int i = 0; i < 5000; ++i)
        deep += "<crs:Exposure2012>";
    EXPECT_FALSE(parseInto(parser, deep + "2"));
}

} // namespace
