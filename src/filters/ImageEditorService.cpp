/*
 * Parses develop presets out of XMP text with regular expressions and renders images through the
 * pixel program built from them. parsePreset rejects text that is not UTF-8 before any matching,
 * because the patterns skip the engine's own UTF check. It then fills the known numeric attributes
 * from a name table, reads the tone-curve sequence, and collects the names it could not read.
 * applyPreset maps the preset to filter stages, compiles them into a PixelProgram and renders
 * through the service's render context.
 */
#include "ImageEditorService.h"

#include "DecimalNumber.h"
#include "FilterStages.h"
#include "Pcre2Pattern.h"
#include "PixelProgram.h"
#include "Utf8.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace
{

using XMPPreset = ImageEditorService::XMPPreset;

struct AttributeField {
    std::string_view name;
    std::optional<float> XMPPreset::*field;
};

// Maps attribute names to preset fields; a name missing from this table is reported as unread
// rather than dropped silently.
constexpr std::array<AttributeField, 13> kAttributeFields { {
    { "IncrementalTemperature", &XMPPreset::temperature },
    { "IncrementalTint", &XMPPreset::tint },
    { "Exposure2012", &XMPPreset::exposure },
    { "Contrast2012", &XMPPreset::contrast },
    { "Highlights2012", &XMPPreset::highlights },
    { "Shadows2012", &XMPPreset::shadows },
    { "Whites2012", &XMPPreset::whites },
    { "Blacks2012", &XMPPreset::blacks },
    { "Vibrance", &XMPPreset::vibrance },
    { "Saturation", &XMPPreset::saturation },
    { "Dehaze", &XMPPreset::dehaze },
    { "LuminanceSmoothing", &XMPPreset::noiseReduction },
    { "PostCropVignetteAmount", &XMPPreset::vignette },
} };

const QString kToneCurveNotFound = QStringLiteral("ToneCurvePV2012 (not found or invalid)");

const Pcre2Pattern& attributePattern()
{
    // Captures a name of word characters and a non-empty quoted value, so every crs attribute in
    // the text matches, including ones outside the table.
    static const Pcre2Pattern pattern(R"re(crs:(\w+)="([^"]+)")re");
    return pattern;
}

const Pcre2Pattern& toneCurvePattern()
{
    // The lazy .*? with dot-all takes the first Seq after the first ToneCurvePV2012 tag, across
    // lines; group 1 keeps only the run of "x, y" list items.
    static const Pcre2Pattern pattern(
        R"(<crs:ToneCurvePV2012>.*?<rdf:Seq>((?:\s*<rdf:li>\d+, \d+</rdf:li>)+)\s*</rdf:Seq>)",
        Pcre2Pattern::Option::dotMatchesLineBreaks);
    return pattern;
}

const Pcre2Pattern& curvePointPattern()
{
    static const Pcre2Pattern pattern(R"((\d+), (\d+))");
    return pattern;
}

void readAttributes(std::string_view text, XMPPreset& preset, QStringList& unread)
{
    attributePattern().forEachMatch(text, [&](const Pcre2Pattern::Groups& groups) {
        const std::string_view name = groups[1];
        const auto known = std::find_if(kAttributeFields.begin(), kAttributeFields.end(),
            [name](const AttributeField& entry) { return entry.name == name; });
        if (known == kAttributeFields.end())
            unread.append(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
        else
            preset.*(known->field) = parseDecimalNumber(groups[2]);
    });
}

// The \d classes are Unicode-wide, so a coordinate in another script matches the pattern
// but is not a number; such a point is left out.
void readToneCurve(std::string_view text, XMPPreset& preset, QStringList& unread)
{
    Pcre2Pattern::Groups sequence;
    if (!toneCurvePattern().firstMatch(text, sequence)) {
        unread.append(kToneCurveNotFound);
        return;
    }
    std::vector<ImageEditorService::ToneCurvePoint> points;
    curvePointPattern().forEachMatch(sequence[1], [&points](const Pcre2Pattern::Groups& groups) {
        const auto x = parseDecimalNumber(groups[1]);
        const auto y = parseDecimalNumber(groups[2]);
        if (x && y)
            points.push_back({ *x, *y });
    });
    // When every point was left out, toneCurve stays unset, and the curve is not reported as
    // unread.
    if (!points.empty())
        preset.toneCurve = std::move(points);
}

} // namespace

ImageEditorService::ImageEditorService(QObject* parent)
    : QObject(parent)
{
}

ImageEditorService::ParsedPreset ImageEditorService::parsePreset(const QByteArray& data) const
{
    const std::string_view text(data.constData(), static_cast<std::size_t>(data.size()));
    ParsedPreset parsed;
    if (!isValidUtf8(text))
        return parsed;
    readAttributes(text, parsed.first, parsed.second);
    readToneCurve(text, parsed.first, parsed.second);
    return parsed;
}

std::optional<QImage> ImageEditorService::applyPreset(const XMPPreset& preset, const QImage& image) const
{
    const PixelProgram program(filterStagesForPreset(preset));
    return m_context.render(program, image);
}
