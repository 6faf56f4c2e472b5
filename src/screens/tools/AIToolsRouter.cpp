/*
 * Hands the expansion request to the shared screen requests, with this router presenting it.
 */
#include "AIToolsRouter.h"

#include "navigation/ScreenRequests.h"

AIToolsRouter::AIToolsRouter(PlatformViewController* root)
    : Router(root)
{
}

void AIToolsRouter::showExpansion(QImage image, AITool tool) const
{
    ScreenRequests::showExpansion(*this, std::move(image), std::move(tool));
}
