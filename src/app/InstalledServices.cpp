#include "app/InstalledServices.h"

#include "platform/AdNetworkAttribution.h"
#include "platform/EventAnalyticsClient.h"
#include "platform/FatalMessage.h"
#include "platform/HttpRemoteConfig.h"
#include "platform/IdleTimer.h"
#include "platform/PhotoAlbum.h"
#include "platform/ProductAnalyticsClient.h"
#include "platform/SecretServiceKeychain.h"
#include "platform/SystemLog.h"
#include "platform/URLHandler.h"
#include "platform/UserDefaults.h"
#include "platform/UserNotice.h"
#include "services/AnalyticsService.h"
#include "services/KeychainStorage.h"
#include "services/PopupPresenter.h"
#include "services/RemoteService.h"

#include <QCoreApplication>

namespace
{

std::shared_ptr<AnalyticsService> makeAnalytics()
{
    auto product = std::make_shared<ProductAnalyticsClient>(AnalyticsService::productAnalyticsConfiguration());
    // Stop the uploader thread with the application, after the last events are on disk.
    if (auto* application = QCoreApplication::instance()) {
        QObject::connect(application, &QCoreApplication::aboutToQuit, [product] { product->shutdown(); });
        QObject::connect(application, &QObject::destroyed, [product] { product->shutdown(); });
    }
    return std::make_shared<AnalyticsService>(std::make_shared<EventAnalyticsClient>(), std::move(product));
}

} // namespace

void installServices()
{
    UserDefaults::installDefault([] { return std::make_shared<SettingsUserDefaults>(); });
    KeychainStorage::installDefault(
        [] { return std::make_shared<KeychainStorage>(std::make_shared<SecretServiceKeychain>()); });
    RemoteService::installDefault([] { return std::make_shared<RemoteService>(HttpRemoteConfig::makeDefault()); });
    AnalyticsService::installDefault(makeAnalytics);
    URLHandler::installDefault([] { return std::make_shared<DesktopURLHandler>(); });
    IdleTimer::installDefault([] { return std::make_shared<IdleTimer>(makeSessionBusScreenSaverInhibitor()); });
    PhotoAlbum::installDefault([] { return std::make_shared<PicturesFolderPhotoAlbum>(); });
    SystemLog::installDefault([] { return std::make_shared<Syslog>(); });
    FatalMessage::installDefault([] { return std::make_shared<WindowFatalMessage>(); });
    AdNetworkAttribution::installDefault([] { return std::make_shared<DesktopAdNetworkAttribution>(); });
    UserNotice::installDefault([] { return std::make_shared<ToastUserNotice>(); });
}
