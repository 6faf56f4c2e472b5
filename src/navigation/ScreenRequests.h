#pragma once

#include "models/Catalogue.h"

#include <QImage>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <variant>

class GeneratorPayload;
class Router;

// What made a result: a style (none for a prompt edit or a try-on) or a tool.
using PreviewMadeBy = std::variant<std::optional<Style>, AITool>;

// A result for the preview: the generated image, the photo it came from, and what made it.
struct PreviewRequest {
    QImage image;
    std::optional<QImage> original;
    PreviewMadeBy madeBy;
};

// What one screen asks of another. No screen knows another: the application binds each request
// to the push function of the screen that answers it. Every request pushes above `from`'s root;
// an unbound request shows nothing.
class ScreenRequests
{
public:
    using StyleStepScreen = std::function<void(const Router& from, std::shared_ptr<GeneratorPayload> payload)>;

    struct Screens {
        std::function<void(const Router& from, PreviewRequest request)> preview;
        // The screen of each step of a style's flow.
        std::map<Routing, StyleStepScreen> styleSteps;
        std::function<void(const Router& from)> history;
        std::function<void(const Router& from, QImage image, AITool tool)> expansion;
    };

    static void bind(Screens screens);

    static void showPreview(const Router& from, PreviewRequest request);
    // False, with nothing shown, when no screen answers the step.
    static bool showStyleStep(const Router& from, Routing step, std::shared_ptr<GeneratorPayload> payload);
    static void showHistory(const Router& from);
    static void showExpansion(const Router& from, QImage image, AITool tool);

private:
    static Screens& bound();
};
