#pragma once

#include "navigation/Routers.h"

#include <memory>

class AICreateViewModel;
class QObject;
class GenerationSession;

// The "Create" page's router: presents the multi-photo picker and the result preview.
class AICreateRouter : public NavigationRouter
{
public:
    explicit AICreateRouter(PlatformViewController* root);

    // Up to five images per pick; the answer goes to `delegate`.
    void showPhotoPicker(QObject* delegate) const;

    static constexpr int selectionLimit = 5;
};

// Builds the page's view model with its router for the main frame hosted by `root`; the page
// lives as long as the main frame.
std::shared_ptr<AICreateViewModel> makeAICreatePage(PlatformViewController* root, GenerationSession* session);
