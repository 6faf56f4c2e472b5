#pragma once

#include "navigation/Routers.h"

// The onboarding screen's router; it remembers whether this run has asked for a review.
class OnboardingRouter : public Router
{
public:
    explicit OnboardingRouter(PlatformViewController* root);

    bool rateRequested = false;
};
