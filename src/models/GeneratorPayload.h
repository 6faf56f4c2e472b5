#pragma once

#include "models/Catalogue.h"
#include "models/FormFields.h"
#include "models/StyleOptions.h"

#include <QImage>
#include <QString>

#include <optional>
#include <vector>

// The options of one style generation. One instance is shared (std::shared_ptr) by the
// screens of a style's flow, each writing its answer into it.
class GeneratorPayload
{
public:
    GeneratorPayload();

    bool allowChangeStyle = true;
    QImage image;
    std::optional<Card> card;
    std::optional<ItemColor> itemColor;
    std::optional<Gender> gender;
    std::optional<std::vector<AttributeItem>> items;
    std::optional<QString> prompt; // sent as "prompt" unless empty
    std::optional<QString> title;
    std::optional<int> number_of_gens;
    StyleSection section;
    Style style;
    std::optional<QString> pushToken;

    // The form fields of the style generation, read from the payload as it is now. Encodes
    // the photo, so it belongs off the main thread.
    FormFields parameters() const;
};
