/*
 * Tests decoding and encoding of HomeContent against a JSON fixture, plus Style's equality and
 * nextStep, SliderContent identity and StyleKind raw values. fixture() parses the file anew on
 * every call, so each case may change its own copy freely. decodes() turns any exception from the
 * conversion into false, and the failure tests mutate one field at a time and expect the whole
 * document to be rejected.
 */
#include "models/Catalogue.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// Parsed fresh on every call, so no mutation reaches another case.
nlohmann::json fixture()
{
    return nlohmann::json::parse(readFixture(QStringLiteral("catalogue/home_content.json")).toStdString());
}

bool decodes(const nlohmann::json& document)
{
    try {
        // Any exception counts as a rejection; which exception type it is does not matter.
        document.get<HomeContent>();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

Style styleWithFlow(std::optional<std::vector<Routing>> flow)
{
    // Designated initializers must follow the declaration order. Every field except id and flow is
    // left empty or absent.
    return Style { .id = QStringLiteral("s"), .title = {}, .image = {}, .allow_change_style = {}, .flow = flow };
}

} // namespace

TEST(Catalogue, DecodesDocumentIgnoringUnknownKeys)
{
    const auto content = fixture().get<HomeContent>();

    ASSERT_EQ(content.slider.size(), 2u);
    EXPECT_EQ(content.slider[0].section_title, QStringLiteral("Figures"));
    EXPECT_EQ(content.slider[0].style_title, QStringLiteral("Boxed"));
    // An optional key missing from the fixture decodes as nullopt rather than as an empty string.
    EXPECT_EQ(content.slider[1].section_title, std::nullopt);
    EXPECT_EQ(content.slider[1].section_id, QStringLiteral("redress"));

    ASSERT_EQ(content.styles.size(), 1u);
    const auto& section = content.styles[0];
    EXPECT_EQ(section.description, QStringLiteral("Collectible figures"));
    ASSERT_EQ(section.styles.size(), 3u);
    // An explicit false stays false and is not the same as absent (the next style).
    EXPECT_EQ(section.styles[0].allow_change_style, false);
    EXPECT_EQ(section.styles[0].flow, (std::vector { Routing::gender, Routing::items, Routing::box }));
    EXPECT_EQ(section.styles[1].allow_change_style, std::nullopt);
    EXPECT_EQ(section.styles[1].flow, std::nullopt);
    // An empty flow array stays an empty vector, distinct from a missing flow.
    EXPECT_EQ(section.styles[2].flow, std::vector<Routing> {});

    ASSERT_EQ(content.ai_tools.size(), 1u);
    EXPECT_EQ(content.ai_tools[0],
        (AITool { QStringLiteral("flashlight"), QStringLiteral("Flash"),
            QStringLiteral("https://cdn.example.org/tools/flashlight.jpg"), true }));
}

// Each required key is tried three ways on a fresh copy: removed, set to null and given a wrong
// type. Any one of these must fail the whole document.
TEST(Catalogue, RequiredKeyMissingNullOrMistypedFailsWholeDocument)
{
    const char* requiredStrings[]
        = { "/slider/1/section_id", "/slider/1/style_id", "/slider/1/style_title", "/slider/1/image", "/styles/0/id",
              "/styles/0/title", "/styles/0/description", "/styles/0/styles/2/id", "/styles/0/styles/2/title",
              "/styles/0/styles/2/image", "/ai_tools/0/id", "/ai_tools/0/title", "/ai_tools/0/image" };
    const char* requiredLists[] = { "/slider", "/styles", "/ai_tools", "/styles/0/styles" };

    const auto check = [](const char* path, const nlohmann::json& wrongType) {
        const nlohmann::json::json_pointer pointer(path);
        auto missing = fixture();
        // Erases through the parent: for "/slider/1/section_id" the parent is "/slider/1" and the
        // key is "section_id"; for "/slider" the parent is the root.
        missing.at(pointer.parent_pointer()).erase(pointer.back());
        auto null = fixture();
        null[pointer] = nullptr;
        auto mistyped = fixture();
        mistyped[pointer] = wrongType;
        EXPECT_FALSE(decodes(missing)) << path << " missing";
        EXPECT_FALSE(decodes(null)) << path << " null";
        EXPECT_FALSE(decodes(mistyped)) << path << " " << wrongType.dump();
    };
    for (const auto* path : requiredStrings)
        check(path, 42);
    for (const auto* path : requiredLists)
        check(path, nlohmann::json::object());
    // blending must be a real JSON boolean: neither the string "true" nor the number 1 is
    // accepted.
    check("/ai_tools/0/blending", "true");
    check("/ai_tools/0/blending", 1);
}

TEST(Catalogue, MalformedValuesFailWholeDocument)
{
    // Step names are case-sensitive and only camelCase is accepted, so "Items" and "photo_picker"
    // fail. Null elements, a flow given as a bare string, non-boolean allow_change_style, a
    // numeric section_title and list entries of the wrong type all fail too.
    const std::pair<const char*, nlohmann::json> cases[] = {
        { "/styles/0/styles/0/flow/1", "Items" },
        { "/styles/0/styles/0/flow/1", "photo_picker" },
        { "/styles/0/styles/0/flow/1", nullptr },
        { "/styles/0/styles/0/flow", "gender" },
        { "/styles/0/styles/0/allow_change_style", "yes" },
        { "/styles/0/styles/0/allow_change_style", 0 },
        { "/slider/0/section_title", 5 },
        { "/slider/0", "figures" },
        { "/styles/0/styles/1", nullptr },
    };
    for (const auto& [path, value] : cases) {
        auto document = fixture();
        document[nlohmann::json::json_pointer(path)] = value;
        EXPECT_FALSE(decodes(document)) << path << " = " << value.dump();
    }
    // The root must be an object; an array or null is rejected.
    EXPECT_FALSE(decodes(nlohmann::json::array()));
    EXPECT_FALSE(decodes(nullptr));
}

TEST(Catalogue, EveryStepNameIsAcceptedInAFlow)
{
    auto document = fixture();
    // Every Routing raw name, photoPicker included, is written out in a flow.
    document["/styles/0/styles/0/flow"_json_pointer] = { "initial", "gender", "items", "box", "photoPicker" };
    const auto flow = document.get<HomeContent>().styles[0].styles[0].flow;
    EXPECT_EQ(
        flow, (std::vector { Routing::initial, Routing::gender, Routing::items, Routing::box, Routing::photoPicker }));
}

TEST(Catalogue, EncodingLeavesAbsentFieldsOutAndRoundTrips)
{
    const auto content = fixture().get<HomeContent>();
    // Encoding goes back through nlohmann's to_json for the same types.
    const nlohmann::json encoded = content;

    const auto& plain = encoded["/styles/0/styles/1"_json_pointer];
    // Absent optionals are left out entirely rather than written as null.
    EXPECT_FALSE(plain.contains("flow"));
    EXPECT_FALSE(plain.contains("allow_change_style"));
    EXPECT_FALSE(encoded["/slider/1"_json_pointer].contains("section_title"));
    // An empty flow is written as [], keeping it distinct from absent.
    EXPECT_EQ(encoded["/styles/0/styles/2/flow"_json_pointer], nlohmann::json::array());
    EXPECT_EQ(encoded["/styles/0/styles/0/flow"_json_pointer], nlohmann::json({ "gender", "items", "box" }));
    // No keys beyond the model's fields, such as version, are added.
    EXPECT_FALSE(encoded.contains("version"));

    const auto decoded = encoded.get<HomeContent>();
    EXPECT_EQ(decoded.styles[0].styles, content.styles[0].styles);
    EXPECT_EQ(decoded.ai_tools, content.ai_tools);
    EXPECT_EQ(decoded.slider[0].section_title, content.slider[0].section_title);
    EXPECT_EQ(decoded.slider[1].section_title, std::nullopt);
    // Encoding the decoded value gives exactly the same JSON again.
    EXPECT_EQ(nlohmann::json(decoded), encoded);
}

// Equality compares optionals strictly (absent ≠ false, absent ≠ empty) and compares flows element
// by element, so order and repeats matter.
TEST(Catalogue, StyleEqualityTellsAbsentFromFalseAndEmpty)
{
    const auto base = styleWithFlow(std::nullopt);
    auto withFalse = base;
    withFalse.allow_change_style = false;
    auto withEmptyFlow = base;
    withEmptyFlow.flow = std::vector<Routing> {};
    auto otherImage = base;
    otherImage.image = QStringLiteral("x");

    EXPECT_EQ(base, styleWithFlow(std::nullopt));
    EXPECT_NE(base, withFalse);
    EXPECT_NE(base, withEmptyFlow);
    EXPECT_NE(base, otherImage);
    EXPECT_NE(styleWithFlow(std::vector { Routing::gender, Routing::box }),
        styleWithFlow(std::vector { Routing::box, Routing::gender }));
    EXPECT_NE(styleWithFlow(std::vector { Routing::gender }),
        styleWithFlow(std::vector { Routing::gender, Routing::gender }));
}

TEST(Catalogue, NextStepFollowsTheFlow)
{
    using R = Routing;
    struct Case {
        std::optional<std::vector<R>> flow;
        R after;
        R expected;
    };
    // The rule these cases pin: no flow or an empty flow goes straight to photoPicker. After
    // initial comes the flow's first element, even if that is initial itself. Otherwise the step
    // after the first occurrence of `after` is taken, so with [gender, box, gender, items] gender
    // leads to box. A step that is last or missing from the flow leads to photoPicker.
    const Case cases[] = {
        { std::nullopt, R::initial, R::photoPicker },
        { std::nullopt, R::gender, R::photoPicker },
        { std::vector<R> {}, R::initial, R::photoPicker },
        { std::vector { R::gender }, R::initial, R::gender },
        { std::vector { R::gender }, R::gender, R::photoPicker },
        { std::vector { R::gender, R::items }, R::gender, R::items },
        { std::vector { R::gender, R::items }, R::items, R::photoPicker },
        { std::vector { R::gender, R::items }, R::box, R::photoPicker },
        { std::vector { R::gender, R::box, R::gender, R::items }, R::gender, R::box },
        { std::vector { R::box, R::gender }, R::initial, R::box },
        { std::vector { R::initial, R::items }, R::initial, R::initial },
    };
    for (const auto& [flow, after, expected] : cases) {
        EXPECT_EQ(styleWithFlow(flow).nextStep(after), expected)
            << "after " << rawValue(after).toStdString() << " with "
            << (flow ? nlohmann::json(*flow).dump() : "no flow");
    }
}

TEST(Catalogue, SliderIdentityJoinsIdsWithoutSeparator)
{
    // identity joins the two id fields and ignores the title, so "a"+"bc" and "ab"+"c" both give
    // "abc" and collide.
    const SliderContent first { QStringLiteral("a"), std::nullopt, QStringLiteral("bc"), {}, {} };
    const SliderContent second { QStringLiteral("ab"), QStringLiteral("t"), QStringLiteral("c"), {}, {} };
    EXPECT_EQ(first.identity(), QStringLiteral("abc"));
    EXPECT_EQ(first.identity(), second.identity());
}

TEST(Catalogue, StyleKindFromStyleIdIsExact)
{
    EXPECT_EQ(fromRawValue<StyleKind>(QStringLiteral("lego")), StyleKind::lego);
    EXPECT_EQ(fromRawValue<StyleKind>(QStringLiteral("collectionCar")), StyleKind::collectionCar);
    EXPECT_EQ(fromRawValue<StyleKind>(QStringLiteral("box")), StyleKind::box);
    // Matching is exact and case-sensitive; an empty string or an AI tool id gives nullopt.
    EXPECT_EQ(fromRawValue<StyleKind>(QStringLiteral("Lego")), std::nullopt);
    EXPECT_EQ(fromRawValue<StyleKind>(QString()), std::nullopt);
    EXPECT_EQ(fromRawValue<StyleKind>(QStringLiteral("flashlight")), std::nullopt);

    // 26 cases, each of which round-trips through its raw value. The first and last raw values pin
    // the order of allCases.
    EXPECT_EQ(allCases<StyleKind>().size(), 26u);
    for (const auto kind : allCases<StyleKind>())
        EXPECT_EQ(fromRawValue<StyleKind>(rawValue(kind)), kind) << rawValue(kind).toStdString();
    EXPECT_EQ(rawValue(allCases<StyleKind>().front()), QStringLiteral("quendra"));
    EXPECT_EQ(rawValue(allCases<StyleKind>().back()), QStringLiteral("knitted"));
}
