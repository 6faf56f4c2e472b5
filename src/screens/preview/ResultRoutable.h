#pragma once

// Stand-in until the preview screen lands; replaced by the merge of main.
#include "models/Catalogue.h"
#include "navigation/Routers.h"

#include <QImage>

#include <optional>

class ResultRoutable : public virtual Router
{
public:
    ResultRoutable()
        : Router(nullptr)
    {
    }

    void showImagePreview(QImage, std::optional<QImage>, std::optional<Style>) const { }
    void showToolPreview(QImage, std::optional<QImage>, AITool) const { }
};
