/*
 * Forwards generated results to whatever screen the application bound to the preview request, each
 * tagged with the style or the tool that made it.
 */
#include "navigation/ResultRoutable.h"

#include "navigation/ScreenRequests.h"

void ResultRoutable::showImagePreview(QImage image, std::optional<QImage> original, std::optional<Style> style) const
{
    ScreenRequests::showPreview(*this, { std::move(image), std::move(original), std::move(style) });
}

void ResultRoutable::showToolPreview(QImage image, std::optional<QImage> original, AITool tool) const
{
    ScreenRequests::showPreview(*this, { std::move(image), std::move(original), std::move(tool) });
}
