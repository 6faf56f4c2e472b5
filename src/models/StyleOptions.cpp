/*
 * Gives the style enumerations their texts: raw values, backend titles, display titles, colour
 * names, hex codes and loading messages. Most texts come from arrays indexed by the case's
 * underlying value through nameOf, whose static_assert ties each array's length to the case count
 * in CaseList. Item lists and groups are built once, on first call, as function-local statics and
 * returned by reference. Gender alone converts to and from JSON, through its raw value.
 */
#include "models/StyleOptions.h"

#include "models/JsonFields.h"

#include <QStringList>

#include <stdexcept>

namespace
{

// Indexed by each case's underlying value, so the order must follow the enum's declaration; the
// length check below catches a missing or extra name, but not two swapped ones.
constexpr const char* attributeItemNames[]
    = { "pumpkin", "ghost", "spider", "spider_web", "bat", "coffin", "tombstone", "crystal_ball", "vampire", "zombie",
          "witch", "broom", "candle", "skull", "magic_wand", "candy", "laptop", "headphone", "smartphone", "joystick",
          "smartwatch", "keyboard", "power_bank", "microphone", "lipstick", "perfume", "sunglasses", "mirror",
          "jewelry", "hairbrush", "heels", "makeup_bag", "soccer_ball", "bastekball", "snowboard", "skis", "skateboard",
          "diving_mask", "kick_scooter", "tennis_ball", "coffee_cup", "book", "yoga_mat", "water_bottle", "tote_bag",
          "sleep_mask", "socks", "suitcase", "money", "camera", "cap", "map", "sneakers", "car", "backpack",
          "sketchbook", "paintbrushes", "pen", "artboard", "polaroid", "yearn_ball", "scissors", "color_swatches" };
static_assert(std::size(attributeItemNames) == CaseList<AttributeItem>::values.size());

// Upper-case first letter of each blank-separated word, the rest lower case.
QString capitalized(const QString& text)
{
    // Empty words from doubled or edge blanks are kept, so joining restores the original spacing;
    // e.g. "ab  cd" splits into "ab", "", "cd" and comes back as "Ab  Cd".
    QStringList words = text.split(QLatin1Char(' '));
    for (auto& word : words) {
        word = word.toLower();
        if (!word.isEmpty())
            word[0] = word[0].toUpper();
    }
    return words.join(QLatin1Char(' '));
}

template <class E, std::size_t N> const char* nameOf(const char* const (&names)[N], E value)
{
    // Ties the array length to the number of cases, so a table that gains or loses an entry fails
    // to compile instead of being indexed past its end.
    static_assert(N == CaseList<E>::values.size());
    // Relies on the cases having underlying values 0, 1, 2 and on in CaseList order, which holds
    // because each enum here declares its cases without initializers.
    return names[static_cast<std::size_t>(value)];
}

} // namespace

QString rawValue(AttributeItem item)
{
    return QString::fromLatin1(nameOf(attributeItemNames, item));
}

QString title(AttributeItem item)
{
    // Every raw value with an underscore gets an explicit title with a space here, because
    // capitalized splits only on blanks and would give e.g. "Spider_web".
    switch (item) {
    case AttributeItem::spider_web:
        return QStringLiteral("Spider web");
    case AttributeItem::crystal_ball:
        return QStringLiteral("Crystal ball");
    case AttributeItem::magic_wand:
        return QStringLiteral("Magic wand");
    case AttributeItem::power_bank:
        return QStringLiteral("Power bank");
    case AttributeItem::makeup_bag:
        return QStringLiteral("Makeup bag");
    case AttributeItem::soccer_ball:
        return QStringLiteral("Soccer ball");
    case AttributeItem::diving_mask:
        return QStringLiteral("Diving mask");
    case AttributeItem::kick_scooter:
        return QStringLiteral("Kick scooter");
    case AttributeItem::tennis_ball:
        return QStringLiteral("Tennis ball");
    case AttributeItem::coffee_cup:
        return QStringLiteral("Coffee cup");
    case AttributeItem::yoga_mat:
        return QStringLiteral("Yoga mat");
    case AttributeItem::water_bottle:
        return QStringLiteral("Water bottle");
    case AttributeItem::tote_bag:
        return QStringLiteral("Tote bag");
    case AttributeItem::sleep_mask:
        return QStringLiteral("Sleep mask");
    case AttributeItem::yearn_ball:
        return QStringLiteral("Yearn ball");
    case AttributeItem::color_swatches:
        return QStringLiteral("Color swatches");
    default:
        // The remaining raw values are single words, so capitalizing them is enough, e.g.
        // "pumpkin" becomes "Pumpkin".
        return capitalized(rawValue(item));
    }
}

QString displayTitle(AttributeItem item)
{
    // Only these two items differ from their title: yearn_ball, for example, is titled "Yearn
    // ball" for the backend but shown as "Yarn ball".
    switch (item) {
    case AttributeItem::bastekball:
        return QStringLiteral("Basketball");
    case AttributeItem::yearn_ball:
        return QStringLiteral("Yarn ball");
    default:
        return title(item);
    }
}

const std::vector<AttributeItem>& halloweenItems()
{
    // Constructed on the first call only; C++ makes this static initialization thread-safe, and
    // later calls return the same vector.
    static const std::vector<AttributeItem> items { AttributeItem::pumpkin, AttributeItem::ghost, AttributeItem::spider,
        AttributeItem::spider_web, AttributeItem::bat, AttributeItem::coffin, AttributeItem::tombstone,
        AttributeItem::vampire, AttributeItem::zombie, AttributeItem::witch, AttributeItem::broom,
        AttributeItem::candle, AttributeItem::yearn_ball, AttributeItem::skull, AttributeItem::magic_wand,
        AttributeItem::candy };
    return items;
}

const std::vector<AttributeItem>& techItems()
{
    static const std::vector<AttributeItem> items { AttributeItem::laptop, AttributeItem::headphone,
        AttributeItem::smartphone, AttributeItem::joystick, AttributeItem::smartwatch, AttributeItem::keyboard,
        AttributeItem::power_bank, AttributeItem::microphone };
    return items;
}

const std::vector<AttributeItem>& beautyItems()
{
    static const std::vector<AttributeItem> items { AttributeItem::lipstick, AttributeItem::perfume,
        AttributeItem::sunglasses, AttributeItem::mirror, AttributeItem::jewelry, AttributeItem::hairbrush,
        AttributeItem::heels, AttributeItem::makeup_bag };
    return items;
}

const std::vector<AttributeItem>& sportItems()
{
    static const std::vector<AttributeItem> items { AttributeItem::soccer_ball, AttributeItem::bastekball,
        AttributeItem::snowboard, AttributeItem::skis, AttributeItem::skateboard, AttributeItem::diving_mask,
        AttributeItem::kick_scooter, AttributeItem::tennis_ball };
    return items;
}

const std::vector<AttributeItem>& lifestyleItems()
{
    static const std::vector<AttributeItem> items { AttributeItem::coffee_cup, AttributeItem::book,
        AttributeItem::yoga_mat, AttributeItem::candle, AttributeItem::water_bottle, AttributeItem::tote_bag,
        AttributeItem::sleep_mask, AttributeItem::socks };
    return items;
}

const std::vector<AttributeItem>& travelItems()
{
    static const std::vector<AttributeItem> items { AttributeItem::suitcase, AttributeItem::money,
        AttributeItem::camera, AttributeItem::cap, AttributeItem::map, AttributeItem::sneakers, AttributeItem::car,
        AttributeItem::backpack };
    return items;
}

const std::vector<AttributeItem>& creativeItems()
{
    static const std::vector<AttributeItem> items { AttributeItem::sketchbook, AttributeItem::paintbrushes,
        AttributeItem::pen, AttributeItem::artboard, AttributeItem::polaroid, AttributeItem::yearn_ball,
        AttributeItem::scissors, AttributeItem::color_swatches };
    return items;
}

const std::vector<AttributeItemGroup>& attributeItemGroups()
{
    // Each group holds its own copy of an item list. An item may appear in more than one group, as
    // candle and yearn_ball do, so looking up the group for an item does not give a single answer.
    static const std::vector<AttributeItemGroup> groups {
        { QStringLiteral("Halloween 🎃"), halloweenItems() },
        { QStringLiteral("Tech & Work"), techItems() },
        { QStringLiteral("Beauty & Fashion"), beautyItems() },
        { QStringLiteral("Sport"), sportItems() },
        { QStringLiteral("Lifestyle & Chill"), lifestyleItems() },
        { QStringLiteral("Travel & Adventure"), travelItems() },
        { QStringLiteral("Creative & Artsy"), creativeItems() },
    };
    return groups;
}

int rawValue(Card card)
{
    // The raw value is the underlying value: card1 gives 0 and card10 gives 9.
    return static_cast<int>(card);
}

QString colorName(Card card)
{
    // Indexed by Card's underlying value, card1 first; nameOf fails to compile if the count drifts
    // from the ten cards.
    constexpr const char* names[] = { "orange", "olive", "dark-aquamarine", "light-purple", "dark-gray", "light-pink",
        "yellow", "light-aquamarine", "dark-blue", "brown" };
    return QString::fromLatin1(nameOf(names, card));
}

QString rawValue(ItemColor color)
{
    // Same order as ItemColor and as the codes in hex, so a colour's name and its code share one
    // index.
    constexpr const char* names[] = { "white", "green", "purple", "red", "orange", "pink", "yellow", "aqua" };
    return QString::fromLatin1(nameOf(names, color));
}

QString hex(ItemColor color)
{
    constexpr const char* codes[]
        = { "#F6F6F6", "#2CD359", "#BF5BF3", "#FF463A", "#FF9F0A", "#FE375E", "#FFD409", "#40C8E0" };
    return QString::fromLatin1(nameOf(codes, color));
}

QString rawValue(Gender gender)
{
    constexpr const char* names[] = { "female", "male", "other", "cat", "dog" };
    return QString::fromLatin1(nameOf(names, gender));
}

void to_json(nlohmann::json& json, Gender gender)
{
    // The JSON form is the plain raw value string, the same text that from_json accepts.
    json = rawValue(gender).toStdString();
}

void from_json(const nlohmann::json& json, Gender& gender)
{
    const auto raw = JsonFields::toQString(json);
    // Matches by exact raw value through CaseList<Gender>, so a case difference fails: "Female"
    // decodes to nothing and throws below.
    const auto decoded = fromRawValue<Gender>(raw);
    if (!decoded)
        throw std::invalid_argument("Unknown gender: " + raw.toStdString());
    gender = *decoded;
}

int rawValue(PlaygroundTab tab)
{
    // The underlying value: aiCreate is 0 and dress is 1.
    return static_cast<int>(tab);
}

QString rawValue(AcitvityText text)
{
    // Case textN has underlying value N - 1, so adding 1 turns text1 into "text1"; the result
    // equals the case name for all ten cases.
    return QStringLiteral("text%1").arg(static_cast<int>(text) + 1);
}

QString message(AcitvityText text)
{
    constexpr const char* messages[] = { "Creating your box...", "Cooking something magical...",
        "Drawing the details...", "Generating your unique image...", "Adding the final touch...",
        "Painting pixels with love...", "Rendering your request...", "Assembling awesomeness...",
        "Bringing your vision to life...", "Mixing colors and creativity..." };
    // Looked up by the same index, so text1 shows the first message.
    return QString::fromLatin1(nameOf(messages, text));
}
