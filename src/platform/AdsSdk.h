#pragma once

#include "platform/RecordedCalls.h"

#include <memory>

// The ads SDK's start-up configuration.
struct AdsConfig {
    QString appStoreIdentifier;
    QString adsAppIdentifier;
};

// The ads SDK. No ads network on the desktop: it records and logs.
class AdsSdk
{
public:
    AdsSdk();

    static std::shared_ptr<AdsSdk> shared();

    void initialize(const AdsConfig& config);

    RecordedCalls& recorded() { return m_recorded; }

private:
    RecordedCalls m_recorded;
};
