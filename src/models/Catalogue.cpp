/*
 * Implements the catalogue's raw string values and its JSON coding. Enums map to strings through
 * tables indexed by each enumerator's position, so every table must list its strings in the enum's
 * order. A decoded flow step goes back through fromRawValue, and an unknown string throws
 * std::invalid_argument. Each struct's from_json reads required keys through helpers and optional
 * ones into std::optional, and to_json writes optional fields only when they are set.
 * Style::nextStep walks a style's flow to choose the screen that follows a given one.
 */
#include "models/Catalogue.h"

#include "models/JsonFields.h"

#include <algorithm>
#include <stdexcept>

using namespace JsonFields;

QString rawValue(Routing step)
{
    // Built once on first call; entries follow the enumerator order of Routing.
    static const std::array<QString, CaseList<Routing>::values.size()> names { QStringLiteral("initial"),
        QStringLiteral("gender"), QStringLiteral("items"), QStringLiteral("box"), QStringLiteral("photoPicker") };
    // at() throws std::out_of_range for a cast value past the table's end instead of reading
    // beyond it.
    return names.at(static_cast<std::size_t>(step));
}

QString rawValue(StyleKind kind)
{
    static const std::array<QString, CaseList<StyleKind>::values.size()> ids { QStringLiteral("quendra"),
        QStringLiteral("babe"), QStringLiteral("popme"), QStringLiteral("monster"), QStringLiteral("toon"),
        QStringLiteral("trueform"), QStringLiteral("superhero"), QStringLiteral("bearbrick"), QStringLiteral("lego"),
        QStringLiteral("japanese"), QStringLiteral("cuteToon"), QStringLiteral("classic"), QStringLiteral("anime"),
        QStringLiteral("rickverse"), QStringLiteral("southverse"), QStringLiteral("yellowverse"),
        QStringLiteral("spaceWarrior"), QStringLiteral("heroic"), QStringLiteral("epic"), QStringLiteral("fireWheels"),
        QStringLiteral("jdm"), QStringLiteral("collectionCar"), QStringLiteral("box"), QStringLiteral("clay"),
        QStringLiteral("soft"), QStringLiteral("knitted") };
    return ids.at(static_cast<std::size_t>(kind));
}

// With flow [gender, items]: nextStep(initial) gives gender, nextStep(gender) gives items,
// nextStep(items) gives photoPicker, and nextStep(box), which is not in the flow, also gives
// photoPicker.
Routing Style::nextStep(Routing after) const
{
    // A style with no flow at all goes straight to the photo picker.
    if (!flow)
        return Routing::photoPicker;
    // initial is the entry point, not a listed step, so it maps to the flow's first step, or to
    // the picker when the flow is empty.
    if (after == Routing::initial)
        return flow->empty() ? Routing::photoPicker : flow->front();
    const auto found = std::find(flow->begin(), flow->end(), after);
    // The last step and any step not in the flow both lead to the photo picker.
    if (found == flow->end() || std::next(found) == flow->end())
        return Routing::photoPicker;
    return *std::next(found);
}

void to_json(nlohmann::json& json, Routing step)
{
    json = rawValue(step).toStdString();
}

void from_json(const nlohmann::json& json, Routing& step)
{
    const auto raw = toQString(json);
    const auto decoded = fromRawValue<Routing>(raw);
    // The exception message includes the raw text, so a bad catalogue shows which step was
    // unknown.
    if (!decoded)
        throw std::invalid_argument("Unknown flow step: " + raw.toStdString());
    step = *decoded;
}

void to_json(nlohmann::json& json, const Style& style)
{
    // The three required fields are always written, even when empty.
    json = { { "id", style.id.toStdString() }, { "title", style.title.toStdString() },
        { "image", style.image.toStdString() } };
    putIfPresent(json, "allow_change_style", style.allow_change_style);
    putIfPresent(json, "flow", style.flow);
}

void from_json(const nlohmann::json& json, Style& style)
{
    style.id = requiredString(json, "id");
    style.title = requiredString(json, "title");
    style.image = requiredString(json, "image");
    // Either optional key, when absent, stays std::nullopt, which Style's operator== keeps
    // distinct from false or an empty flow.
    style.allow_change_style = optionalValue<bool>(json, "allow_change_style");
    style.flow = optionalValue<std::vector<Routing>>(json, "flow");
}

void to_json(nlohmann::json& json, const StyleSection& section)
{
    json = { { "id", section.id.toStdString() }, { "title", section.title.toStdString() },
        { "description", section.description.toStdString() }, { "styles", section.styles } };
}

void from_json(const nlohmann::json& json, StyleSection& section)
{
    section.id = requiredString(json, "id");
    section.title = requiredString(json, "title");
    section.description = requiredString(json, "description");
    // Each style is decoded through from_json(Style), so an exception from any single style
    // escapes the whole section's decoding.
    section.styles = requiredValue<std::vector<Style>>(json, "styles");
}

void to_json(nlohmann::json& json, const SliderContent& slide)
{
    json = { { "section_id", slide.section_id.toStdString() }, { "style_id", slide.style_id.toStdString() },
        { "style_title", slide.style_title.toStdString() }, { "image", slide.image.toStdString() } };
    putIfPresent(json, "section_title", slide.section_title);
}

void from_json(const nlohmann::json& json, SliderContent& slide)
{
    slide.section_id = requiredString(json, "section_id");
    // section_title is the only optional slider field; the rest are required.
    slide.section_title = optionalString(json, "section_title");
    slide.style_id = requiredString(json, "style_id");
    slide.style_title = requiredString(json, "style_title");
    slide.image = requiredString(json, "image");
}

// The only two tool ids the code compares against, in isExpansion and allowsBlending.
const QString AITool::expandImageId = QStringLiteral("expand_image");
const QString AITool::flashlightId = QStringLiteral("flashlight");

void to_json(nlohmann::json& json, const AITool& tool)
{
    json = { { "id", tool.id.toStdString() }, { "title", tool.title.toStdString() },
        { "image", tool.image.toStdString() }, { "blending", tool.blending } };
}

void from_json(const nlohmann::json& json, AITool& tool)
{
    tool.id = requiredString(json, "id");
    tool.title = requiredString(json, "title");
    tool.image = requiredString(json, "image");
    // Required here, even though the struct defaults it to false, so a tool entry without
    // "blending" fails to decode.
    tool.blending = requiredValue<bool>(json, "blending");
}

void to_json(nlohmann::json& json, const HomeContent& content)
{
    json = { { "slider", content.slider }, { "styles", content.styles }, { "ai_tools", content.ai_tools } };
}

void from_json(const nlohmann::json& json, HomeContent& content)
{
    // All three lists are required, and an exception from any element escapes, so one bad entry
    // rejects the whole home document.
    content.slider = requiredValue<std::vector<SliderContent>>(json, "slider");
    content.styles = requiredValue<std::vector<StyleSection>>(json, "styles");
    content.ai_tools = requiredValue<std::vector<AITool>>(json, "ai_tools");
}
