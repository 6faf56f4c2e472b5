/*
 * Builds the playground's router over the root view controller it is given.
 */
#include "PlaygroundRouter.h"

PlaygroundRouter::PlaygroundRouter(PlatformViewController* root)
    : Router(root)
{
}
