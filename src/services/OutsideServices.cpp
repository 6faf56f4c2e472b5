/*
 * Forwards the application's launch, activation and URL events to each outside SDK through its
 * shared instance, reading every identifier from the settings at the moment of the call rather
 * than keeping it.
 */
#include "services/OutsideServices.h"

#include "models/AppConfig.h"
#include "platform/AdsSdk.h"
#include "platform/InstallAttribution.h"
#include "platform/ServicesBootstrap.h"
#include "platform/SocialSdk.h"
#include "platform/TrackingAuthorization.h"

namespace OutsideServices
{

void configureServiceBootstrap()
{
    ServicesBootstrap::shared()->configure(AppConfig::shared()->string("servicesProjectId"));
}

void configureAttribution()
{
    const auto attribution = InstallAttribution::shared();
    attribution->setDeveloperKey(AppConfig::shared()->string("attributionDevKey"));
    attribution->setAppStoreIdentifier(AppConfig::shared()->string("appStoreId"));
}

void initializeAds()
{
    AdsSdk::shared()->initialize({ .appStoreIdentifier = AppConfig::shared()->string("appStoreId"),
        .adsAppIdentifier = AppConfig::shared()->string("adsAppId") });
}

bool finishLaunching(const QVariantMap& launchOptions)
{
    const auto social = SocialSdk::shared();
    social->didFinishLaunching(launchOptions);
    social->setAppId(AppConfig::shared()->string("socialAppId"));
    // Always reports the launch as handled, whatever the social SDK did with the options.
    return true;
}

void becameActive()
{
    InstallAttribution::shared()->start();
    SocialSdk::shared()->activateApp();
}

bool openUrl(const QUrl& url, const QVariantMap& options)
{
    // The answer is the social SDK's alone: a URL it does not claim is reported as not handled.
    return SocialSdk::shared()->openUrl(url, options);
}

void requestTrackingAuthorization()
{
    TrackingAuthorization::shared()->requestTrackingAuthorization([](TrackingAuthorizationStatus) {});
}

} // namespace OutsideServices
