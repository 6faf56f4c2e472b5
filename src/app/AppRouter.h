#pragma once

#include "navigation/Routers.h"

// The router of the window's current root; start-up makes a new one at every root switch.
class AppRouter : public Router
{
public:
    using Router::Router;
};
