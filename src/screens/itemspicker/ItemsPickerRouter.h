#pragma once

#include "navigation/Routers.h"

#include <memory>

class GeneratorPayload;

// Router of the attribute picker; its next screen is always the title input, whatever the
// style's flow lists.
class ItemsPickerRouter : public NavigationRouter
{
public:
    explicit ItemsPickerRouter(PlatformViewController* root)
        : Router(root)
    {
    }

    void showTitleInput(std::shared_ptr<GeneratorPayload> payload) const;
};

// Builds the attribute picker for the flow's payload and pushes it onto the navigation stack
// of `from`'s root; nothing is shown when that root or its navigation controller is gone.
void pushItemsPicker(const Router& from, std::shared_ptr<GeneratorPayload> payload);
