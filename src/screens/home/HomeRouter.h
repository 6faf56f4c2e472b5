#pragma once

#include "models/Catalogue.h"
#include "navigation/Routers.h"
#include "screens/preview/ResultRoutable.h"

#include <QImage>

#include <memory>

class GeneratorPayload;

// The home page's router. Its root is the main frame's hosting controller, so every screen it
// opens lands above the tab pages.
class HomeRouter : public NavigationRouter, public ResultRoutable
{
public:
    explicit HomeRouter(PlatformViewController* root);
    ~HomeRouter() override;

    // The first screen of a style's flow.
    virtual void showGenderPicker(std::shared_ptr<GeneratorPayload> payload) const;
    virtual void showItemsPicker(std::shared_ptr<GeneratorPayload> payload) const;
    virtual void showTitleInput(std::shared_ptr<GeneratorPayload> payload) const;
    virtual void showImagePicker(std::shared_ptr<GeneratorPayload> payload) const;
    virtual void showExpandImage(QImage image, AITool tool) const;
};
