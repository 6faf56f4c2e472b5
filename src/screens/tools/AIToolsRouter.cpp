#include "AIToolsRouter.h"

AIToolsRouter::AIToolsRouter(PlatformViewController* root)
    : Router(root)
{
}
