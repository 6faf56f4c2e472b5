/*
 * Provides the one shared store-review object, whose slot is given a maker of a fresh StoreReview,
 * and turns each review request into a recorded, logged call.
 */
#include "platform/StoreReview.h"

#include "models/SharedSlot.h"
#include "platform/PlatformLogging.h"

namespace
{

SharedSlot<StoreReview>& sharedSlot()
{
    static SharedSlot<StoreReview> slot([] { return std::make_shared<StoreReview>(); });
    return slot;
}

} // namespace

StoreReview::StoreReview()
    : m_recorded(lcStoreReview())
{
}

std::shared_ptr<StoreReview> StoreReview::shared()
{
    return sharedSlot().get();
}

void StoreReview::requestReview()
{
    m_recorded.record(QStringLiteral("requestReview"), QStringLiteral("Store review requested"));
}
