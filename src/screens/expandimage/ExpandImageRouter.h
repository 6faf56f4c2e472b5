#pragma once

#include "models/Catalogue.h"
#include "navigation/Routers.h"

#include <QImage>

class GenerationSession;

// The expansion screen's router: its root is the screen's own hosting controller, so the
// preview lands above the ratio grid.
class ExpandImageRouter : public NavigationRouter
{
public:
    explicit ExpandImageRouter(PlatformViewController* root);
};

// Builds the expansion screen for the photo and the tool and pushes it from `from`.
void pushExpandImage(const Router& from, QImage image, AITool tool, GenerationSession* session);
