/*
 * Checks the lookup tables behind the style enums. Raw values must round-trip through fromRawValue
 * and match exactly, with no case or spacing tolerance. Titles and display titles, the attribute
 * item groups, card colour names, item colour hex codes, JSON strings for Gender, playground tabs
 * and activity messages are compared against literal expectations. OnboardingPage identity is
 * checked to be the plain join of title and subtitle.
 */
#include "models/StyleOptions.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

TEST(StyleOptions, AttributeItemRawValuesAreCaseNames)
{
    const auto& items = allCases<AttributeItem>();
    // allCases order is fixed: pumpkin first and color_swatches last, out of 63 cases.
    EXPECT_EQ(items.size(), 63u);
    EXPECT_EQ(rawValue(items.front()), QStringLiteral("pumpkin"));
    EXPECT_EQ(rawValue(items.back()), QStringLiteral("color_swatches"));
    // Raw values keep the case names' own spelling, so bastekball and yearn_ball are what
    // fromRawValue accepts.
    EXPECT_EQ(rawValue(AttributeItem::bastekball), QStringLiteral("bastekball"));
    EXPECT_EQ(rawValue(AttributeItem::yearn_ball), QStringLiteral("yearn_ball"));
    for (const auto item : items)
        EXPECT_EQ(fromRawValue<AttributeItem>(rawValue(item)), item) << rawValue(item).toStdString();

    EXPECT_EQ(fromRawValue<AttributeItem>(QStringLiteral("spider_web")), AttributeItem::spider_web);
    // Matching is exact. A capital, a blank for the underscore, or the display spelling
    // "basketball" all give nullopt.
    EXPECT_EQ(fromRawValue<AttributeItem>(QStringLiteral("Spider_web")), std::nullopt);
    EXPECT_EQ(fromRawValue<AttributeItem>(QStringLiteral("spider web")), std::nullopt);
    EXPECT_EQ(fromRawValue<AttributeItem>(QStringLiteral("basketball")), std::nullopt);
}

TEST(StyleOptions, AttributeItemTitlesKeepTheBackendsSpellingAndDisplayTitlesMendIt)
{
    // Each row holds the item, its title as sent, and its display title as shown.
    const std::tuple<AttributeItem, const char*, const char*> cases[] = {
        { AttributeItem::pumpkin, "Pumpkin", "Pumpkin" },
        { AttributeItem::bastekball, "Bastekball", "Basketball" },
        { AttributeItem::paintbrushes, "Paintbrushes", "Paintbrushes" },
        { AttributeItem::color_swatches, "Color swatches", "Color swatches" },
        { AttributeItem::yearn_ball, "Yearn ball", "Yarn ball" },
        { AttributeItem::crystal_ball, "Crystal ball", "Crystal ball" },
        { AttributeItem::spider_web, "Spider web", "Spider web" },
        { AttributeItem::makeup_bag, "Makeup bag", "Makeup bag" },
        { AttributeItem::kick_scooter, "Kick scooter", "Kick scooter" },
    };
    for (const auto& [item, sent, shown] : cases) {
        EXPECT_EQ(title(item), QString::fromUtf8(sent));
        EXPECT_EQ(displayTitle(item), QString::fromUtf8(shown));
    }

    // Every title is its raw value with blanks for underscores and capitals at the words' starts;
    // only the two mended display titles differ from their titles.
    for (const auto item : allCases<AttributeItem>()) {
        const auto raw = rawValue(item);
        const auto text = title(item);
        // Lower-casing the title must give the raw value with underscores turned into blanks; for
        // example kick_scooter gives "Kick scooter".
        EXPECT_EQ(text.toLower(), QString(raw).replace(QLatin1Char('_'), QLatin1Char(' '))) << raw.toStdString();
        EXPECT_TRUE(text.front().isUpper()) << raw.toStdString();
        // Only bastekball and yearn_ball have a display title unlike their title ("Basketball",
        // "Yarn ball"); every other item must show its title unchanged.
        const bool mended = item == AttributeItem::bastekball || item == AttributeItem::yearn_ball;
        EXPECT_EQ(displayTitle(item) != text, mended) << raw.toStdString();
    }
}

TEST(StyleOptions, AttributeItemGroups)
{
    const auto& groups = attributeItemGroups();
    // The groups must come in this order, each with its heading text and exactly the items its own
    // accessor returns.
    const std::pair<const char*, const std::vector<AttributeItem>*> expected[] = {
        { "Halloween 🎃", &halloweenItems() },
        { "Tech & Work", &techItems() },
        { "Beauty & Fashion", &beautyItems() },
        { "Sport", &sportItems() },
        { "Lifestyle & Chill", &lifestyleItems() },
        { "Travel & Adventure", &travelItems() },
        { "Creative & Artsy", &creativeItems() },
    };
    ASSERT_EQ(groups.size(), std::size(expected));
    for (std::size_t i = 0; i < groups.size(); ++i) {
        EXPECT_EQ(groups[i].heading, QString::fromUtf8(expected[i].first));
        EXPECT_EQ(groups[i].items, *expected[i].second);
    }

    EXPECT_EQ(halloweenItems().size(), 16u);
    EXPECT_EQ(halloweenItems()[12], AttributeItem::yearn_ball);
    EXPECT_EQ(lifestyleItems()[3], AttributeItem::candle);
    EXPECT_EQ(sportItems()[1], AttributeItem::bastekball);
    EXPECT_EQ(creativeItems().back(), AttributeItem::color_swatches);

    std::vector<AttributeItem> all;
    for (const auto& group : groups) {
        // The first group, Halloween with 16 items, is exempt; each of the other six must hold
        // exactly 8.
        if (&group != &groups.front()) {
            EXPECT_EQ(group.items.size(), 8u) << group.heading.toStdString();
        }
        all.insert(all.end(), group.items.begin(), group.items.end());
    }
    const std::set<AttributeItem> distinct(all.begin(), all.end());
    // 16 + 6 × 8 gives 64 entries. Only 62 distinct items among them means two items appear in two
    // groups. With 63 cases in all, exactly one case is in no group, and that is crystal_ball.
    EXPECT_EQ(all.size(), 64u);
    EXPECT_EQ(distinct.size(), 62u);
    EXPECT_FALSE(distinct.contains(AttributeItem::crystal_ball));
}

TEST(StyleOptions, CardsAndColours)
{
    // Indexed by raw value 0 to 9, so colorNames[raw] is the colour of the card with that raw
    // value.
    const char* colorNames[] = { "orange", "olive", "dark-aquamarine", "light-purple", "dark-gray", "light-pink",
        "yellow", "light-aquamarine", "dark-blue", "brown" };
    ASSERT_EQ(allCases<Card>().size(), std::size(colorNames));
    for (int raw = 0; raw < 10; ++raw) {
        const auto card = fromRawValue<Card>(raw);
        ASSERT_TRUE(card) << raw;
        EXPECT_EQ(rawValue(*card), raw);
        EXPECT_EQ(colorName(*card), QString::fromLatin1(colorNames[raw]));
    }
    // Card names count from 1 while raw values count from 0: card5 has raw value 4, and
    // colorNames[4] is "dark-gray".
    EXPECT_EQ(colorName(Card::card5), QStringLiteral("dark-gray"));
    // Only 0 to 9 are cards; one past either end gives nullopt.
    EXPECT_EQ(fromRawValue<Card>(10), std::nullopt);
    EXPECT_EQ(fromRawValue<Card>(-1), std::nullopt);

    // Listed in allCases order, so the loop below also checks that order.
    const std::pair<ItemColor, const char*> hexes[] = {
        { ItemColor::white, "#F6F6F6" },
        { ItemColor::green, "#2CD359" },
        { ItemColor::purple, "#BF5BF3" },
        { ItemColor::red, "#FF463A" },
        { ItemColor::orange, "#FF9F0A" },
        { ItemColor::pink, "#FE375E" },
        { ItemColor::yellow, "#FFD409" },
        { ItemColor::aqua, "#40C8E0" },
    };
    ASSERT_EQ(allCases<ItemColor>().size(), std::size(hexes));
    for (std::size_t i = 0; i < std::size(hexes); ++i) {
        const auto [color, code] = hexes[i];
        EXPECT_EQ(allCases<ItemColor>()[i], color);
        EXPECT_EQ(hex(color), QString::fromLatin1(code));
        EXPECT_EQ(fromRawValue<ItemColor>(rawValue(color)), color);
    }
    EXPECT_EQ(rawValue(ItemColor::aqua), QStringLiteral("aqua"));
    // Raw values are lower-case and matched exactly, so "Aqua" is rejected.
    EXPECT_EQ(fromRawValue<ItemColor>(QStringLiteral("Aqua")), std::nullopt);
}

TEST(StyleOptions, GenderIsAnExactJsonString)
{
    const char* names[] = { "female", "male", "other", "cat", "dog" };
    ASSERT_EQ(allCases<Gender>().size(), std::size(names));
    for (std::size_t i = 0; i < std::size(names); ++i) {
        const auto gender = allCases<Gender>()[i];
        // A Gender serialises to exactly its lower-case name as a JSON string, and that string
        // reads back as the same case.
        EXPECT_EQ(nlohmann::json(gender), nlohmann::json(names[i]));
        EXPECT_EQ(nlohmann::json(names[i]).get<Gender>(), gender);
    }
    // Reading must throw for other casings, an empty string, a number or null; none of them falls
    // back to a default.
    for (const nlohmann::json& bad : { nlohmann::json("Female"), nlohmann::json("FEMALE"), nlohmann::json(""),
             nlohmann::json(0), nlohmann::json(nullptr) })
        EXPECT_ANY_THROW(bad.get<Gender>()) << bad.dump();
}

TEST(StyleOptions, PlaygroundTabsAndActivityTexts)
{
    EXPECT_EQ(fromRawValue<PlaygroundTab>(0), PlaygroundTab::aiCreate);
    EXPECT_EQ(fromRawValue<PlaygroundTab>(1), PlaygroundTab::dress);
    // Only two tabs exist, so raw value 2 is rejected.
    EXPECT_EQ(fromRawValue<PlaygroundTab>(2), std::nullopt);

    const char* messages[] = { "Creating your box...", "Cooking something magical...", "Drawing the details...",
        "Generating your unique image...", "Adding the final touch...", "Painting pixels with love...",
        "Rendering your request...", "Assembling awesomeness...", "Bringing your vision to life...",
        "Mixing colors and creativity..." };
    ASSERT_EQ(allCases<AcitvityText>().size(), std::size(messages));
    for (std::size_t i = 0; i < std::size(messages); ++i) {
        const auto text = allCases<AcitvityText>()[i];
        // Raw values number from 1: the first case is "text1" and the tenth is "text10", which is
        // why "text0" below has no case.
        EXPECT_EQ(rawValue(text), QStringLiteral("text%1").arg(i + 1));
        EXPECT_EQ(fromRawValue<AcitvityText>(rawValue(text)), text);
        EXPECT_EQ(message(text), QString::fromLatin1(messages[i]));
    }
    EXPECT_EQ(fromRawValue<AcitvityText>(QStringLiteral("text0")), std::nullopt);
}

TEST(StyleOptions, OnboardingPageIdentityJoinsTitleAndSubtitle)
{
    // The third field does not enter the identity.
    const OnboardingPage first { QStringLiteral("ab"), QStringLiteral("c"), QStringLiteral("one") };
    const OnboardingPage second { QStringLiteral("a"), QStringLiteral("bc"), QStringLiteral("two") };
    EXPECT_EQ(first.identity(), QStringLiteral("abc"));
    // The join has no separator, so "ab"+"c" and "a"+"bc" give the same identity "abc".
    EXPECT_EQ(first.identity(), second.identity());
}
