#pragma once

#include <QUrl>
#include <QVariantMap>

// What the application delegate tells the outside services (attribution, ads, social network,
// tracking authorisation) at launch, activation and URL opening. Identifiers come from the settings.
namespace OutsideServices
{

// During the set-up of the services: the shared bootstrap of messaging, analytics and remote
// configuration.
void configureServiceBootstrap();
// During the set-up of the services: the attribution key and store identifier.
void configureAttribution();
// During the set-up of the services, after the push service: the ads SDK.
void initializeAds();
// After the set-up: the social-network SDK's launch and application identifier.
bool finishLaunching(const QVariantMap& launchOptions);
// Every activation, the first one included.
void becameActive();
bool openUrl(const QUrl& url, const QVariantMap& options);
// After the first root is installed; the answer is not used.
void requestTrackingAuthorization();

} // namespace OutsideServices
