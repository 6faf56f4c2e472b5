/*
 * Installs recording handlers into ScreenRequests for as long as an instance lives. The preview,
 * history and expansion requests and each of the four style-step routes push one `Opened` entry
 * onto the public `opened` list, in the order the screens asked. The destructor binds an empty
 * set, so handlers pointing at a destroyed instance never stay bound.
 */
#pragma once

#include "models/GeneratorPayload.h"
#include "navigation/ScreenRequests.h"

#include <QImage>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

// Binds the screens' requests of each other to recorders while it lives: which screen was
// asked for, and with what. Nothing is pushed.
class RecordedScreenRequests
{
public:
    // One recorded request: the screen name, plus whichever of payload, image and tool that
    // request carries; the rest stay empty.
    struct Opened {
        QString screen;
        std::shared_ptr<GeneratorPayload> payload;
        QImage image;
        std::optional<AITool> tool;
    };

    RecordedScreenRequests()
    {
        ScreenRequests::bind({
            .preview = [this](const Router&, PreviewRequest request) {
                // `madeBy` is a variant; a tool is recorded only when it holds an AITool,
                // otherwise `tool` stays empty.
                const AITool* tool = std::get_if<AITool>(&request.madeBy);
                opened.push_back({ QStringLiteral("preview"), nullptr, std::move(request.image),
                    tool ? std::optional(*tool) : std::nullopt });
            },
            .styleSteps = {
                { Routing::gender, styleStep(QStringLiteral("genderPicker")) },
                { Routing::items, styleStep(QStringLiteral("itemsPicker")) },
                { Routing::box, styleStep(QStringLiteral("titleInput")) },
                { Routing::photoPicker, styleStep(QStringLiteral("imagePicker")) },
            },
            .history = [this](const Router&) { opened.push_back({ QStringLiteral("history"), nullptr, {}, {} }); },
            .expansion = [this](const Router&, QImage image, AITool tool) {
                opened.push_back({ QStringLiteral("expandImage"), nullptr, std::move(image), std::move(tool) });
            },
        });
    }
    ~RecordedScreenRequests() { ScreenRequests::bind({}); }
    // Copying is deleted because every bound lambda captures `this`; a copy would record into the
    // original, and its destructor would unbind the original's handlers.
    RecordedScreenRequests(const RecordedScreenRequests&) = delete;
    RecordedScreenRequests& operator=(const RecordedScreenRequests&) = delete;

    std::vector<Opened> opened;

private:
    // Makes the handler for one style-step route, so each route differs only in the screen name it
    // records.
    ScreenRequests::StyleStepScreen styleStep(QString screen)
    {
        return [this, screen](const Router&, std::shared_ptr<GeneratorPayload> payload) {
            opened.push_back({ screen, std::move(payload), {}, {} });
        };
    }
};
