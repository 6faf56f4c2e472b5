#pragma once

#include "navigation/Routers.h"

#include <memory>

class AIDressViewModel;
class QObject;
class GenerationSession;

// The "Outfit" page's router: presents the system image picker and the result preview.
class AIDressRouter : public UploadPhotoPickerRouter
{
public:
    explicit AIDressRouter(PlatformViewController* root);
};

// Builds the page's view model with its router for the main frame hosted by `root`; the page
// lives as long as the main frame.
std::shared_ptr<AIDressViewModel> makeAIDressPage(PlatformViewController* root, GenerationSession* session);
