#include "platform/AdsSdk.h"

Q_LOGGING_CATEGORY(lcAds, "quendra.ads")

AdsSdk::AdsSdk()
    : m_recorded(lcAds())
{
}

AdsSdk& AdsSdk::shared()
{
    static AdsSdk instance;
    return instance;
}

void AdsSdk::initialize(const AdsConfig& config)
{
    m_recorded.record(QStringLiteral("initialize %1 %2").arg(config.appStoreIdentifier, config.adsAppIdentifier),
        QStringLiteral("Ads SDK initialised for store identifier %1, ads application %2")
            .arg(config.appStoreIdentifier, config.adsAppIdentifier));
}
