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
    // The identifiers are the application's credentials with the ads service: only their
    // presence is logged (the store identifier is logged once, by the attribution service).
    m_recorded.record(QStringLiteral("initialize %1 %2").arg(config.appStoreIdentifier, config.adsAppIdentifier),
        QStringLiteral("Ads SDK initialised, ads application identifier %1")
            .arg(config.adsAppIdentifier.isEmpty() ? "missing" : "set"));
}
