/*
 * Checks which form fields GeneratorPayload::parameters() produces from the payload's state and
 * how it encodes the photo. Each optional member adds its key only when present, the colour code
 * wins over the card name, and the image is base64 of a PNG or a JPEG depending on the style.
 */
#include "models/GeneratorPayload.h"

#include <QImage>

#include <gtest/gtest.h>

namespace
{

QImage photo(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(30, 140, 220));
    return image;
}

// Collects the keys in the order the fields iterate, so a test can compare the whole set of keys
// sent.
QList<QByteArray> keysOf(const FormFields& fields)
{
    QList<QByteArray> keys;
    for (const auto& entry : fields)
        keys.append(entry.first);
    return keys;
}

QByteArray text(const FormFields& fields, const char* key)
{
    // std::get throws if the entry holds an int or a list instead of text.
    return std::get<QByteArray>(fields.at(key));
}

} // namespace

TEST(GeneratorPayload, FreshPayloadWithAPhotoSendsStyleAndImageOnly)
{
    GeneratorPayload payload;
    // A fresh payload starts on section "1"; with a photo, no style set and no prompt, only image
    // and style are sent, and style is sent as babe.
    EXPECT_TRUE(payload.allowChangeStyle);
    EXPECT_EQ(payload.section.id, QStringLiteral("1"));
    EXPECT_EQ(payload.style.allow_change_style, false);
    EXPECT_EQ(payload.style.flow, std::vector<Routing> {});

    payload.image = photo(40, 30);
    payload.prompt = QString();
    const auto fields = payload.parameters();
    EXPECT_EQ(keysOf(fields), (QList<QByteArray> { "image", "style" }));
    EXPECT_EQ(text(fields, "style"), "babe");
}

TEST(GeneratorPayload, FlashlightSendsFullSizePngOthersDownscaledJpeg)
{
    // The flashlight style sends the photo at its full 3000×12 as PNG, while babe sends a JPEG,
    // here at 1500×6, half of each side.
    const std::tuple<const char*, const char*, QSize> cases[] = {
        { "flashlight", "PNG", QSize(3000, 12) },
        { "babe", "JPEG", QSize(1500, 6) },
    };
    for (const auto& [style, format, size] : cases) {
        GeneratorPayload payload;
        payload.style.id = QString::fromLatin1(style);
        payload.image = photo(3000, 12);
        const auto encoded = text(payload.parameters(), "image");
        EXPECT_FALSE(encoded.contains('\n'));
        const auto bytes = QByteArray::fromBase64(encoded);
        EXPECT_EQ(bytes.toBase64(), encoded) << "standard padded base64";
        // Decoding with the named format fails for bytes of another format, giving an empty size
        // that does not match.
        const QImage sent = QImage::fromData(bytes, format);
        EXPECT_EQ(sent.size(), size) << style;
    }
}

TEST(GeneratorPayload, PayloadWithoutPixelsLeavesImageOut)
{
    for (const auto style : { "flashlight", "babe" }) {
        GeneratorPayload payload;
        payload.style.id = QString::fromLatin1(style);
        EXPECT_EQ(payload.parameters().count("image"), 0u) << style;
    }
}

TEST(GeneratorPayload, ColourCodeWinsOverCardName)
{
    // An item colour sends its hex code even when a card is set, a card alone sends its name, and
    // with neither the color key is left out.
    const std::tuple<std::optional<Card>, std::optional<ItemColor>, std::optional<QByteArray>> cases[] = {
        { Card::card1, std::nullopt, QByteArray("orange") },
        { std::nullopt, ItemColor::aqua, QByteArray("#40C8E0") },
        { Card::card1, ItemColor::white, QByteArray("#F6F6F6") },
        { std::nullopt, std::nullopt, std::nullopt },
    };
    for (const auto& [card, color, expected] : cases) {
        GeneratorPayload payload;
        payload.card = card;
        payload.itemColor = color;
        const auto fields = payload.parameters();
        const auto it = fields.find("color");
        EXPECT_EQ(it == fields.end() ? std::nullopt : std::optional(std::get<QByteArray>(it->second)), expected);
    }
}

TEST(GeneratorPayload, OptionalFieldsAreSentOnlyWhenPresent)
{
    GeneratorPayload payload;
    // An empty item list still sends items as empty text, and zero generations are still sent;
    // only reset leaves number_of_gens out.
    payload.items = std::vector<AttributeItem> {};
    payload.number_of_gens = 0;
    auto fields = payload.parameters();
    EXPECT_EQ(text(fields, "items"), "");
    EXPECT_EQ(std::get<int>(fields.at("number_of_gens")), 0);

    payload.items = std::vector { AttributeItem::spider_web, AttributeItem::bastekball, AttributeItem::yearn_ball };
    payload.number_of_gens.reset();
    payload.section.id = QStringLiteral("figures");
    fields = payload.parameters();
    // The items are joined with commas, with no space after each comma.
    EXPECT_EQ(text(fields, "items"), "Spider web,Bastekball,Yearn ball") << "the backend's spelling";
    EXPECT_EQ(keysOf(fields), (QList<QByteArray> { "items", "style" }));
}

TEST(GeneratorPayload, TypedAttributesAreSentAsTheyAreWhenThereAreAny)
{
    GeneratorPayload payload;
    // An absent or empty prompt is left out, whitespace alone is kept, and other text is sent as
    // its UTF-8 bytes.
    const std::pair<std::optional<QString>, std::optional<QByteArray>> cases[] = {
        { std::nullopt, std::nullopt },
        { QString(), std::nullopt },
        { QStringLiteral(" "), QByteArray(" ") },
        { QStringLiteral("laptop, ☕ coffee"), QByteArray("laptop, \xe2\x98\x95 coffee") },
    };
    for (const auto& [typed, sent] : cases) {
        payload.prompt = typed;
        const auto fields = payload.parameters();
        const auto it = fields.find("prompt");
        EXPECT_EQ(it == fields.end() ? std::nullopt : std::optional(std::get<QByteArray>(it->second)), sent);
    }
}
