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
