/*
 * Checks ImageEditorService::parsePreset, which reads XMP text into an XMPPreset plus a list of
 * names it could not use. Fixture files cover a full preset, repeated and bad values, non-ASCII
 * names and Latin-1 bytes. Inline inputs cover empty and truncated text, a very long tone curve
 * and a number a million digits long. None of these inputs makes the parse fail; problems show up
 * only as absent fields or as unread names.
 */
#include "filters/ImageEditorService.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{

using Point = ImageEditorService::ToneCurvePoint;
using Preset = ImageEditorService::XMPPreset;

// This entry appears in the unread list whenever no usable tone curve is found, even for empty
// input.
const QString kNoCurve = QStringLiteral("ToneCurvePV2012 (not found or invalid)");

struct FixtureCase {
    const char* fixture;
    Preset preset;
    QStringList unread;
};

// Every field is set, with a five-point curve.
Preset fullPreset()
{
    Preset preset;
    preset.temperature = 10;
    preset.tint = -5;
    preset.exposure = 0.5f;
    preset.contrast = 25;
    preset.highlights = -40;
    preset.shadows = 25;
    preset.whites = 5;
    preset.blacks = -10;
    preset.vibrance = 30;
    preset.saturation = -20;
    preset.dehaze = 12;
    preset.noiseReduction = 15;
    preset.toneCurve = std::vector<Point> { { 0, 10 }, { 64, 70 }, { 128, 140 }, { 192, 200 }, { 255, 250 } };
    preset.vignette = -40;
    return preset;
}

Preset noCurvePreset()
{
    Preset preset;
    preset.exposure = -1.25f; // the later of two occurrences
    preset.temperature = 20;
    return preset;
}

// Values that break the number rule leave their field absent, a later bad value included;
// a curve coordinate in another script matches \d but is not a number, so its point drops.
Preset badValuesPreset()
{
    // Highlights 1000 and shadows −0.5 show that values are kept as read, even outside the slider
    // range or fractional.
    Preset preset;
    preset.highlights = 1000;
    preset.shadows = -0.5f;
    preset.whites = std::numeric_limits<float>::infinity(); // a number past the float range
    preset.blacks = 7;
    preset.toneCurve = std::vector<Point> { { 0, 0 }, { 255, 255 } };
    return preset;
}

// The name group is Unicode-wide; "." crosses line breaks, so the first curve is the one read.
Preset unicodeNamesPreset()
{
    Preset preset;
    preset.vibrance = 10;
    preset.toneCurve = std::vector<Point> { { 0, 0 }, { 128, 150 }, { 255, 255 } };
    return preset;
}

class ParsePresetTest : public testing::TestWithParam<FixtureCase>
{
};

TEST_P(ParsePresetTest, ReadsFixture)
{
    const ImageEditorService service;
    // Fixtures come from the filters/ folder. Both the preset and the unread list must match
    // exactly, order and duplicates included.
    const auto [preset, unread] = service.parsePreset(readFixture(QStringLiteral("filters/") + GetParam().fixture));
    EXPECT_EQ(preset, GetParam().preset);
    EXPECT_EQ(unread, GetParam().unread);
}

// full.xmp reports Version twice, once per occurrence. latin1.xmp yields nothing at all, not even
// the no-curve entry.
INSTANTIATE_TEST_SUITE_P(Fixtures, ParsePresetTest,
    testing::Values(FixtureCase { "full.xmp", fullPreset(), { "Version", "Temperature", "Version" } },
        FixtureCase { "no-curve.xmp", noCurvePreset(), { "Sharpness", kNoCurve } },
        FixtureCase { "bad-values.xmp", badValuesPreset(), {} },
        FixtureCase { "unicode-names.xmp", unicodeNamesPreset(), { QStringLiteral("Températur") } },
        FixtureCase { "latin1.xmp", Preset {}, {} }));

// Empty input gives the default preset with only the no-curve entry. Truncated input keeps the
// complete Exposure attribute and drops the unterminated Contrast without listing it.
TEST(ParsePreset, EmptyAndTruncatedInputNeverFail)
{
    const ImageEditorService service;
    EXPECT_EQ(service.parsePreset({}), (ImageEditorService::ParsedPreset { Preset {}, { kNoCurve } }));

    const QByteArray truncated = "<x crs:Exposure2012=\"1.5\" crs:Contrast2012=\"2";
    Preset exposureOnly;
    exposureOnly.exposure = 1.5f;
    EXPECT_EQ(service.parsePreset(truncated), (ImageEditorService::ParsedPreset { exposureOnly, { kNoCurve } }));
}

TEST(ParsePreset, ReadsToneCurveOfThousandsOfPoints)
{
    // There are 20000 points on separate lines, and none may be skipped or merged. The last one, i
    // = 19999, is (31, 224), since 19999 % 256 = 31.
    QByteArray text = "<crs:ToneCurvePV2012><rdf:Seq>";
    for (int i = 0; i < 20000; ++i)
        text += "\n <rdf:li>" + QByteArray::number(i % 256) + ", " + QByteArray::number(255 - i % 256) + "</rdf:li>";
    text += "\n</rdf:Seq></crs:ToneCurvePV2012>";
    const auto [preset, unread] = ImageEditorService().parsePreset(text);
    ASSERT_TRUE(preset.toneCurve);
    EXPECT_EQ(preset.toneCurve->size(), 20000u);
    EXPECT_EQ(preset.toneCurve->back(), (Point { float(19999 % 256), float(255 - 19999 % 256) }));
    EXPECT_TRUE(unread.isEmpty());
}

TEST(ParsePreset, ReadsHugeValuesAsInfinity)
{
    // A value of 2^20 nines overflows float and reads as infinity; it is not reported as unread.
    const QByteArray digits(1 << 20, '9');
    const auto [preset, unread] = ImageEditorService().parsePreset("crs:Exposure2012=\"" + digits + "\"");
    EXPECT_EQ(preset.exposure, std::numeric_limits<float>::infinity());
    EXPECT_EQ(unread, QStringList { kNoCurve });
}

} // namespace
