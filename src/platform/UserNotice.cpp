/*
 * Holds the shared UserNotice in a slot built without a maker; installDefault and setShared are
 * the only ways this code supplies one.
 */
#include "platform/UserNotice.h"

#include "models/SharedSlot.h"

namespace
{

SharedSlot<UserNotice>& sharedSlot()
{
    static SharedSlot<UserNotice> slot;
    return slot;
}

} // namespace

std::shared_ptr<UserNotice> UserNotice::shared()
{
    return sharedSlot().get();
}

void UserNotice::setShared(std::shared_ptr<UserNotice> notice)
{
    sharedSlot().set(std::move(notice));
}

void UserNotice::installDefault(std::function<std::shared_ptr<UserNotice>()> makeDefault)
{
    sharedSlot().installDefault(std::move(makeDefault));
}
