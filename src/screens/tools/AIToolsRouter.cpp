#include "AIToolsRouter.h"

#include "screens/expandimage/ExpandImageRouter.h"

AIToolsRouter::AIToolsRouter(PlatformViewController* root)
    : Router(root)
{
}

void AIToolsRouter::showExpandImage(QImage image, AITool tool) const
{
    pushExpandImage(*this, std::move(image), std::move(tool));
}
