/*
 * Both methods forward to ScreenRequests, passing this router and moving their arguments on.
 */
#include "HomeRouter.h"

#include "navigation/ScreenRequests.h"

HomeRouter::HomeRouter(PlatformViewController* root)
    : Router(root)
{
}

HomeRouter::~HomeRouter() = default;

void HomeRouter::showStyleStep(Routing step, std::shared_ptr<GeneratorPayload> payload) const
{
    ScreenRequests::showStyleStep(*this, step, std::move(payload));
}

void HomeRouter::showExpansion(QImage image, AITool tool) const
{
    ScreenRequests::showExpansion(*this, std::move(image), std::move(tool));
}
