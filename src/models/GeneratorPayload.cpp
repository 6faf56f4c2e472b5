#include "models/GeneratorPayload.h"

#include "models/UploadEncoding.h"

namespace
{

QByteArray uploadedImage(const QImage& image, const QString& styleId)
{
    // An image without pixels encodes to nothing, and then "image" is left out.
    // The flashlight tool's id doubles as a style uploaded at full size.
    if (styleId == AITool::flashlightId)
        return base64Text(pngData(image));
    return base64Text(uploadJpegData(image, 0.8));
}

QByteArray joinedTitles(const std::vector<AttributeItem>& items)
{
    QStringList titles;
    for (const auto item : items)
        titles.append(title(item));
    return titles.join(QLatin1Char(',')).toUtf8();
}

} // namespace

GeneratorPayload::GeneratorPayload()
{
    section.id = QStringLiteral("1");
    style.id = QStringLiteral("babe");
    style.allow_change_style = false;
    style.flow = std::vector<Routing> {};
}

FormFields GeneratorPayload::parameters() const
{
    FormFields fields;
    fields["style"] = style.id.toUtf8();
    if (card)
        fields["color"] = colorName(*card).toUtf8();
    if (itemColor)
        fields["color"] = hex(*itemColor).toUtf8();
    if (gender)
        fields["gender"] = rawValue(*gender).toUtf8();
    if (title)
        fields["title"] = title->toUtf8();
    if (auto encoded = uploadedImage(image, style.id); !encoded.isEmpty())
        fields["image"] = std::move(encoded);
    if (items)
        fields["items"] = joinedTitles(*items);
    // The attributes the user typed in place of or beside the listed items.
    if (prompt && !prompt->isEmpty())
        fields["prompt"] = prompt->toUtf8();
    if (number_of_gens)
        fields["number_of_gens"] = *number_of_gens;
    if (pushToken)
        fields["push_token"] = pushToken->toUtf8();
    return fields;
}
