/*
 * Keeps one process-wide Screens table in a function-local static. bind replaces the whole table,
 * and each show call forwards to its bound function or does nothing when that function is empty.
 */
#include "navigation/ScreenRequests.h"

void ScreenRequests::bind(Screens screens)
{
    bound() = std::move(screens);
}

void ScreenRequests::showPreview(const Router& from, PreviewRequest request)
{
    if (bound().preview)
        bound().preview(from, std::move(request));
}

bool ScreenRequests::showStyleStep(const Router& from, Routing step, std::shared_ptr<GeneratorPayload> payload)
{
    const auto screen = bound().styleSteps.find(step);
    // A step that is missing from the map, or mapped to an empty function, counts as unanswered.
    if (screen == bound().styleSteps.end() || !screen->second)
        return false;
    screen->second(from, std::move(payload));
    return true;
}

void ScreenRequests::showHistory(const Router& from)
{
    if (bound().history)
        bound().history(from);
}

void ScreenRequests::showExpansion(const Router& from, QImage image, AITool tool)
{
    if (bound().expansion)
        bound().expansion(from, std::move(image), std::move(tool));
}

ScreenRequests::Screens& ScreenRequests::bound()
{
    // Constructed on first use, so showing before bind finds every request empty.
    static Screens screens;
    return screens;
}
