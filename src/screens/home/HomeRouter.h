#pragma once

#include "models/Catalogue.h"
#include "navigation/Routers.h"

#include <QImage>

#include <memory>

class GeneratorPayload;

// The home page's router. Its root is the main frame's hosting controller, so every screen it
// opens lands above the tab pages.
class HomeRouter : public NavigationRouter
{
public:
    explicit HomeRouter(PlatformViewController* root);
    ~HomeRouter() override;

    // The screen of a style flow's step; nothing for a step no screen answers.
    virtual void showStyleStep(Routing step, std::shared_ptr<GeneratorPayload> payload) const;
    // The expansion's ratio screen for the image.
    void showExpansion(QImage image, AITool tool) const;
};
