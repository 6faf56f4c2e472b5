/*
 * Checks the files bundled as Qt resources. The catalogue file must decode and cover the shapes
 * the models support: absent and empty flows, each flow step, every state of allow_change_style,
 * certain style kinds, slides that point at real sections and styles, and the tools the app looks
 * up. The remote-config defaults must be an object of strings whose app_config entry holds parsed
 * JSON of the expected types.
 */
#include "models/Catalogue.h"

#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace
{

nlohmann::json readResource(const QString& path)
{
    QFile file(path);
    // Throws instead of returning empty JSON, so a missing resource fails the test with its path.
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("missing resource " + path.toStdString());
    return nlohmann::json::parse(file.readAll().toStdString());
}

std::vector<Style> allStyles(const HomeContent& content)
{
    // Styles from all sections are flattened in section order.
    std::vector<Style> styles;
    for (const auto& section : content.styles)
        styles.insert(styles.end(), section.styles.begin(), section.styles.end());
    return styles;
}

} // namespace

TEST(Resources, CatalogueFileDecodesAndCoversTheCatalogueShapes)
{
    const auto content = readResource(QStringLiteral(":/default_styles.json")).get<HomeContent>();
    const auto styles = allStyles(content);
    EXPECT_GE(content.styles.size(), 3u);

    const auto anyStyle = [&](auto predicate) { return std::any_of(styles.begin(), styles.end(), predicate); };
    // The file must hold a style with no flow, one with an empty flow, and at least one flow
    // containing each of gender, items and box.
    EXPECT_TRUE(anyStyle([](const Style& s) { return !s.flow; }));
    EXPECT_TRUE(anyStyle([](const Style& s) { return s.flow && s.flow->empty(); }));
    for (const auto step : { Routing::gender, Routing::items, Routing::box }) {
        EXPECT_TRUE(anyStyle([step](const Style& s) { return s.flow && std::ranges::count(*s.flow, step) > 0; }))
            << rawValue(step).toStdString();
    }
    // allow_change_style must appear as true, as false and as absent.
    EXPECT_TRUE(anyStyle([](const Style& s) { return s.allow_change_style == true; }));
    EXPECT_TRUE(anyStyle([](const Style& s) { return s.allow_change_style == false; }));
    EXPECT_TRUE(anyStyle([](const Style& s) { return !s.allow_change_style; }));
    for (const auto kind : { StyleKind::fireWheels, StyleKind::monster, StyleKind::box }) {
        // These kinds must be matched exactly by some style's id.
        EXPECT_TRUE(anyStyle([kind](const Style& s) { return fromRawValue<StyleKind>(s.id) == kind; }))
            << rawValue(kind).toStdString();
    }

    std::set<QString> sectionIds;
    for (const auto& section : content.styles)
        sectionIds.insert(section.id);
    // Slides of the redress section are exempt. Every other slide must name an existing section
    // and a style id found in any section.
    const auto isRedress = [](const SliderContent& s) { return s.section_id == QStringLiteral("redress"); };
    EXPECT_TRUE(std::ranges::any_of(content.slider, isRedress));
    for (const auto& slide : content.slider) {
        if (isRedress(slide))
            continue;
        EXPECT_TRUE(sectionIds.contains(slide.section_id)) << slide.section_id.toStdString();
        EXPECT_TRUE(anyStyle([&](const Style& s) { return s.id == slide.style_id; })) << slide.style_id.toStdString();
    }

    const auto tool = [&](const char* id) {
        return std::ranges::find_if(content.ai_tools, [id](const AITool& t) { return t.id == QLatin1String(id); });
    };
    // ASSERT comes first because the blending check below dereferences the found iterator.
    ASSERT_NE(tool("expand_image"), content.ai_tools.end());
    ASSERT_NE(tool("flashlight"), content.ai_tools.end());
    EXPECT_TRUE(tool("flashlight")->blending);
}

TEST(Resources, RemoteConfigDefaultsHoldTheAppConfigText)
{
    const auto defaults = readResource(QStringLiteral(":/RemoteConfigDefaults.json"));
    ASSERT_TRUE(defaults.is_object());
    // Every default value is a string, including app_config, which holds JSON text.
    for (const auto& [key, value] : defaults.items())
        EXPECT_TRUE(value.is_string()) << key;

    // app_config is parsed a second time. at() throws if a key is missing, which fails the test.
    const auto appConfig = nlohmann::json::parse(defaults.at("app_config").get<std::string>());
    EXPECT_TRUE(appConfig.at("numberOfImages").is_number_integer());
    EXPECT_TRUE(appConfig.at("timeout").is_number());
    // showWaterMark is optional but must be a boolean when present.
    if (appConfig.contains("showWaterMark")) {
        EXPECT_TRUE(appConfig.at("showWaterMark").is_boolean());
    }
}
