/*
 * Home router double that overrides five of the show methods to append an `Opened` entry instead
 * of navigating, so a test can check the screen name and its arguments. The style-step screens
 * record their payload, while the expansion screen records its image and tool with no payload. The
 * records sit in a mutable list because every show method is const.
 */
#pragma once

#include "models/GeneratorPayload.h"
#include "screens/home/HomeRouter.h"

#include <QImage>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

// A home router that records which screen it was asked to open, and with what.
class RecordingHomeRouter : public HomeRouter
{
public:
    struct Opened {
        QString screen;
        std::shared_ptr<GeneratorPayload> payload;
        QImage image;
        std::optional<AITool> tool;
    };

    // Router is named in the initialiser list beside HomeRouter, which the language allows here
    // only because it is a virtual base whose constructor runs from the most derived class; both
    // get a null argument.
    RecordingHomeRouter()
        : Router(nullptr)
        , HomeRouter(nullptr)
    {
    }

    void showGenderPicker(std::shared_ptr<GeneratorPayload> payload) const override
    {
        opened.push_back({ QStringLiteral("genderPicker"), std::move(payload), {}, {} });
    }
    void showItemsPicker(std::shared_ptr<GeneratorPayload> payload) const override
    {
        opened.push_back({ QStringLiteral("itemsPicker"), std::move(payload), {}, {} });
    }
    void showTitleInput(std::shared_ptr<GeneratorPayload> payload) const override
    {
        opened.push_back({ QStringLiteral("titleInput"), std::move(payload), {}, {} });
    }
    void showImagePicker(std::shared_ptr<GeneratorPayload> payload) const override
    {
        opened.push_back({ QStringLiteral("imagePicker"), std::move(payload), {}, {} });
    }
    // The expansion screen takes no payload, so the entry holds a null one and keeps the image and
    // tool instead.
    void showExpandImage(QImage image, AITool tool) const override
    {
        opened.push_back({ QStringLiteral("expandImage"), nullptr, std::move(image), std::move(tool) });
    }

    mutable std::vector<Opened> opened;
};
