/*
 * Keeps the shared ad-network attribution in a SharedSlot whose default maker is installed at
 * start-up. The desktop implementation only logs each postback update. rawValue gives the
 * lowercase name of each coarse value for logs.
 */
#include "platform/AdNetworkAttribution.h"

#include "models/SharedSlot.h"
#include "platform/PlatformLogging.h"

namespace
{

SharedSlot<AdNetworkAttribution>& sharedSlot()
{
    // Constructed with no default maker; installDefault supplies one.
    static SharedSlot<AdNetworkAttribution> slot;
    return slot;
}

} // namespace

QString rawValue(CoarseConversionValue value)
{
    switch (value) {
    case CoarseConversionValue::low:
        return QStringLiteral("low");
    case CoarseConversionValue::medium:
        return QStringLiteral("medium");
    case CoarseConversionValue::high:
        return QStringLiteral("high");
    }
    // Reached only for a value outside the three enumerators.
    return {};
}

std::shared_ptr<AdNetworkAttribution> AdNetworkAttribution::shared()
{
    return sharedSlot().get();
}

void AdNetworkAttribution::setShared(std::shared_ptr<AdNetworkAttribution> attribution)
{
    sharedSlot().set(std::move(attribution));
}

QCoro::Task<std::optional<QString>> DesktopAdNetworkAttribution::updatePostbackConversionValue(PostbackUpdate update)
{
    qCInfo(lcAdNetwork).nospace().noquote()
        << "Ad-network conversion value recorded: fine=" << update.fineValue
        << " coarse=" << rawValue(update.coarseValue) << " lockWindow=" << update.lockWindow;
    // No error text means the update counts as done.
    co_return std::nullopt;
}

void AdNetworkAttribution::installDefault(std::function<std::shared_ptr<AdNetworkAttribution>()> makeDefault)
{
    sharedSlot().installDefault(std::move(makeDefault));
}
