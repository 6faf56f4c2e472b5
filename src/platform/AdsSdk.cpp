#include "platform/AdsSdk.h"

#include "models/SharedSlot.h"
#include "platform/PlatformLogging.h"

namespace
{

SharedSlot<AdsSdk>& sharedSlot()
{
    static SharedSlot<AdsSdk> slot([] { return std::make_shared<AdsSdk>(); });
    return slot;
}

} // namespace

AdsSdk::AdsSdk()
    : m_recorded(lcAds())
{
}

std::shared_ptr<AdsSdk> AdsSdk::shared()
{
    return sharedSlot().get();
}

void AdsSdk::initialize(const AdsConfig& config)
{
    // The identifiers are the application's credentials with the ads service: only their
    // presence is logged (the store identifier is logged once, by the attribution service).
    m_recorded.record(QStringLiteral("initialize %1 %2").arg(config.appStoreIdentifier, config.adsAppIdentifier),
        QStringLiteral("Ads SDK initialised, ads application identifier %1")
            .arg(config.adsAppIdentifier.isEmpty() ? "missing" : "set"));
}
