#pragma once

#include "models/RawValue.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <array>
#include <vector>

// Closed option sets of the style flow and texts several screens share. Their texts are part of
// the generation's wire format, misspellings included.

// Things that can be added to a box figure; the raw value is the case name.
enum class AttributeItem {
    pumpkin,
    ghost,
    spider,
    spider_web,
    bat,
    coffin,
    tombstone,
    crystal_ball,
    vampire,
    zombie,
    witch,
    broom,
    candle,
    skull,
    magic_wand,
    candy,
    laptop,
    headphone,
    smartphone,
    joystick,
    smartwatch,
    keyboard,
    power_bank,
    microphone,
    lipstick,
    perfume,
    sunglasses,
    mirror,
    jewelry,
    hairbrush,
    heels,
    makeup_bag,
    soccer_ball,
    bastekball,
    snowboard,
    skis,
    skateboard,
    diving_mask,
    kick_scooter,
    tennis_ball,
    coffee_cup,
    book,
    yoga_mat,
    water_bottle,
    tote_bag,
    sleep_mask,
    socks,
    suitcase,
    money,
    camera,
    cap,
    map,
    sneakers,
    car,
    backpack,
    sketchbook,
    paintbrushes,
    pen,
    artboard,
    polaroid,
    yearn_ball,
    scissors,
    color_swatches,
};

template <> struct CaseList<AttributeItem> {
    static constexpr std::array values { AttributeItem::pumpkin, AttributeItem::ghost, AttributeItem::spider,
        AttributeItem::spider_web, AttributeItem::bat, AttributeItem::coffin, AttributeItem::tombstone,
        AttributeItem::crystal_ball, AttributeItem::vampire, AttributeItem::zombie, AttributeItem::witch,
        AttributeItem::broom, AttributeItem::candle, AttributeItem::skull, AttributeItem::magic_wand,
        AttributeItem::candy, AttributeItem::laptop, AttributeItem::headphone, AttributeItem::smartphone,
        AttributeItem::joystick, AttributeItem::smartwatch, AttributeItem::keyboard, AttributeItem::power_bank,
        AttributeItem::microphone, AttributeItem::lipstick, AttributeItem::perfume, AttributeItem::sunglasses,
        AttributeItem::mirror, AttributeItem::jewelry, AttributeItem::hairbrush, AttributeItem::heels,
        AttributeItem::makeup_bag, AttributeItem::soccer_ball, AttributeItem::bastekball, AttributeItem::snowboard,
        AttributeItem::skis, AttributeItem::skateboard, AttributeItem::diving_mask, AttributeItem::kick_scooter,
        AttributeItem::tennis_ball, AttributeItem::coffee_cup, AttributeItem::book, AttributeItem::yoga_mat,
        AttributeItem::water_bottle, AttributeItem::tote_bag, AttributeItem::sleep_mask, AttributeItem::socks,
        AttributeItem::suitcase, AttributeItem::money, AttributeItem::camera, AttributeItem::cap, AttributeItem::map,
        AttributeItem::sneakers, AttributeItem::car, AttributeItem::backpack, AttributeItem::sketchbook,
        AttributeItem::paintbrushes, AttributeItem::pen, AttributeItem::artboard, AttributeItem::polaroid,
        AttributeItem::yearn_ball, AttributeItem::scissors, AttributeItem::color_swatches };
};

QString rawValue(AttributeItem item);
// The text the backend knows the item by, sent in the "items" field; two keep their raw value's
// misspelling, since the backend matches them as they are.
QString title(AttributeItem item);
// The text shown to users and screen readers: the title with its misspellings mended.
QString displayTitle(AttributeItem item);

struct AttributeItemGroup {
    QString heading;
    std::vector<AttributeItem> items;
};

const std::vector<AttributeItem>& halloweenItems();
const std::vector<AttributeItem>& techItems();
const std::vector<AttributeItem>& beautyItems();
const std::vector<AttributeItem>& sportItems();
const std::vector<AttributeItem>& lifestyleItems();
const std::vector<AttributeItem>& travelItems();
const std::vector<AttributeItem>& creativeItems();
// The seven groups in display order, each under its heading.
const std::vector<AttributeItemGroup>& attributeItemGroups();

// Cards of the box title input; raw values 0 to 9.
enum class Card { card1, card2, card3, card4, card5, card6, card7, card8, card9, card10 };

template <> struct CaseList<Card> {
    static constexpr std::array values { Card::card1, Card::card2, Card::card3, Card::card4, Card::card5, Card::card6,
        Card::card7, Card::card8, Card::card9, Card::card10 };
};

int rawValue(Card card);
QString colorName(Card card);

// Colours of the toy title input; the raw value is the case name.
enum class ItemColor { white, green, purple, red, orange, pink, yellow, aqua };

template <> struct CaseList<ItemColor> {
    static constexpr std::array values { ItemColor::white, ItemColor::green, ItemColor::purple, ItemColor::red,
        ItemColor::orange, ItemColor::pink, ItemColor::yellow, ItemColor::aqua };
};

QString rawValue(ItemColor color);
// "#" and six upper-case hex digits.
QString hex(ItemColor color);

enum class Gender { female, male, other, cat, dog };

template <> struct CaseList<Gender> {
    static constexpr std::array values { Gender::female, Gender::male, Gender::other, Gender::cat, Gender::dog };
};

QString rawValue(Gender gender);
// A JSON string holding the exact raw value.
void to_json(nlohmann::json& json, Gender gender);
void from_json(const nlohmann::json& json, Gender& gender);

enum class PlaygroundTab { aiCreate, dress };

template <> struct CaseList<PlaygroundTab> {
    static constexpr std::array values { PlaygroundTab::aiCreate, PlaygroundTab::dress };
};

int rawValue(PlaygroundTab tab);

// Loading messages of the processing screen; the raw value is the case name.
enum class AcitvityText { text1, text2, text3, text4, text5, text6, text7, text8, text9, text10 };

template <> struct CaseList<AcitvityText> {
    static constexpr std::array values { AcitvityText::text1, AcitvityText::text2, AcitvityText::text3,
        AcitvityText::text4, AcitvityText::text5, AcitvityText::text6, AcitvityText::text7, AcitvityText::text8,
        AcitvityText::text9, AcitvityText::text10 };
};

QString rawValue(AcitvityText text);
QString message(AcitvityText text);

struct OnboardingPage {
    QString title;
    QString subtitle; // may contain line breaks
    QString image; // name of the background picture among the image assets

    QString identity() const { return title + subtitle; }
};
