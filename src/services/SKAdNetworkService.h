#pragma once

#include "platform/AdNetworkAttribution.h"

#include <QCoro/QCoroTask>
#include <QString>

// Reports milestones of the user's journey to the ad network's install attribution, unless
// the plain Boolean "skan_attribution_disabled" of the user defaults is true.
class SKAdNetworkService
{
public:
    enum class ConversionEvent { onboarding, generate };

    static PostbackUpdate conversionValues(ConversionEvent event);
    static QString caseName(ConversionEvent event);

    // Returns at once; the values are sent in a task of their own on the main thread.
    static void update(ConversionEvent event);
    // Sends the event's values; the outcome only reaches the console.
    static QCoro::Task<> updatePostback(ConversionEvent event);
};
