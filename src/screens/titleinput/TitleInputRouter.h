#pragma once

#include "navigation/Routers.h"

#include <memory>

class GeneratorPayload;

// Router of the title input; its next screen is always the photo screen.
class TitleInputRouter : public NavigationRouter
{
public:
    explicit TitleInputRouter(PlatformViewController* root)
        : Router(root)
    {
    }

    void showImagePicker(std::shared_ptr<GeneratorPayload> payload) const;
};

// Builds the title input for the flow's payload and pushes it onto the navigation stack of
// `from`'s root; nothing is shown when that root or its navigation controller is gone.
void pushTitleInput(const Router& from, std::shared_ptr<GeneratorPayload> payload);
