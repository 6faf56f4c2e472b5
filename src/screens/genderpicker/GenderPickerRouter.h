#pragma once

#include "navigation/Routers.h"

#include <memory>

class GeneratorPayload;
class Haptics;
class Storage;

// Router of the character picker: the style's flow decides what follows the character.
class GenderPickerRouter : public NavigationRouter
{
public:
    explicit GenderPickerRouter(PlatformViewController* root)
        : Router(root)
    {
    }

    // The attribute picker, the title input or the photo screen for the step after "gender";
    // back to the main frame when the flow names no screen there.
    void showNextStep(std::shared_ptr<GeneratorPayload> payload) const;

private:
    void popToMainFrame() const;
};

// Builds the character picker for the flow's payload and pushes it onto the navigation stack
// of `from`'s root; nothing is shown when that root or its navigation controller is gone.
void pushGenderPicker(const Router& from, std::shared_ptr<GeneratorPayload> payload, std::shared_ptr<Storage> storage,
    std::shared_ptr<Haptics> haptics);
