#pragma once

#include "models/GeneratorPayload.h"
#include "navigation/Routers.h"

#include <memory>

class AnalyticsService;
class GenerationSession;
class Haptics;

// What the photo picker screen uses besides the generation: its screen view and tap feedback.
struct ImagePickerServices {
    std::shared_ptr<AnalyticsService> analytics;
    std::shared_ptr<Haptics> haptics;
};

// Router of the photo picker screen; its root is the screen's own controller, so the preview
// is pushed above it.
class ImagePickerRouter : public NavigationRouter, public UploadPhotoPickerRouter
{
public:
    explicit ImagePickerRouter(PlatformViewController* root)
        : Router(root)
    {
    }
};

// Pushes the photo picker screen for the flow's payload above `from`'s root, with the back
// swipe off. Nothing is shown once that root is gone.
void pushImagePicker(const Router& from, std::shared_ptr<GeneratorPayload> payload, GenerationSession* session,
    ImagePickerServices services);
