#pragma once

#include "models/Catalogue.h"
#include "navigation/Routers.h"

#include <QImage>

#include <optional>

// Routers of screens that produce a generated image: they hand it to the result preview,
// pushed above the router's root. Nothing is shown once that root is gone.
class ResultRoutable : public virtual Router
{
public:
    ResultRoutable()
        : Router(nullptr)
    {
    }

    // Results of a style generation, a prompt edit or a try-on.
    void showImagePreview(QImage image, std::optional<QImage> original, std::optional<Style> style) const;
    // Results of an AI tool, the image expansion included.
    void showToolPreview(QImage image, std::optional<QImage> original, AITool tool) const;
};
