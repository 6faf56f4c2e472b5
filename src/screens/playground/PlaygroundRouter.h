#pragma once

#include "navigation/Routers.h"

// The playground's router; it opens nothing.
class PlaygroundRouter : public Router
{
public:
    explicit PlaygroundRouter(PlatformViewController* root);
};
