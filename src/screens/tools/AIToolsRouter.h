#pragma once

#include "models/Catalogue.h"
#include "navigation/Routers.h"

#include <QImage>

// The tools list's router; like the other page routers its root is the main frame's hosting
// controller.
class AIToolsRouter : public NavigationRouter
{
public:
    explicit AIToolsRouter(PlatformViewController* root);

    // The expansion's ratio screen for the image.
    void showExpansion(QImage image, AITool tool) const;
};
