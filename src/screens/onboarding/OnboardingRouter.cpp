/*
 * Binds the onboarding router to its screen's controller.
 */
#include "OnboardingRouter.h"

OnboardingRouter::OnboardingRouter(PlatformViewController* root)
    : Router(root)
{
}
