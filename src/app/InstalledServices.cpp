/*
 * Hands each shared service slot a factory for its desktop implementation. The history database
 * passed in reaches two of them: Storage gets its folder, and the push service saves tapped
 * notification pictures into it. Analytics pairs an event client with a product client whose
 * shutdown is tied to the application's end.
 */
#include "app/InstalledServices.h"

#include "platform/AdNetworkAttribution.h"
#include "platform/DetachedTask.h"
#include "platform/EventAnalyticsClient.h"
#include "platform/FatalMessage.h"
#include "platform/HttpRemoteConfig.h"
#include "platform/IdleTimer.h"
#include "platform/Messaging.h"
#include "platform/NotificationCenter.h"
#include "platform/PhotoAlbum.h"
#include "platform/ProductAnalyticsClient.h"
#include "platform/SecretServiceKeychain.h"
#include "platform/SystemLog.h"
#include "platform/URLHandler.h"
#include "platform/UserDefaults.h"
#include "platform/UserNotice.h"
#include "services/AnalyticsService.h"
#include "services/ImageSaveService.h"
#include "services/KeychainStorage.h"
#include "services/PopupPresenter.h"
#include "services/PushService.h"
#include "services/RemoteService.h"
#include "services/Storage.h"

#include <QCoreApplication>
#include <QStandardPaths>

namespace
{

std::shared_ptr<AnalyticsService> makeAnalytics()
{
    // The product client is held in a shared pointer, so both quit hooks below and the analytics
    // service keep it alive.
    auto product = std::make_shared<ProductAnalyticsClient>(AnalyticsService::productAnalyticsConfiguration());
    // Stop the uploader thread with the application, after the last events are on disk.
    if (auto* application = QCoreApplication::instance()) {
        // Connected to both signals, so shutdown also runs when the application object is
        // destroyed without quitting; with no application object no hook is set at all.
        QObject::connect(application, &QCoreApplication::aboutToQuit, [product] { product->shutdown(); });
        QObject::connect(application, &QObject::destroyed, [product] { product->shutdown(); });
    }
    return std::make_shared<AnalyticsService>(std::make_shared<EventAnalyticsClient>(), std::move(product));
}

// A tapped notification's picture goes into the history.
std::shared_ptr<PushService> makePushService(const DataBase& history)
{
    // The history is copied into the callback; each save runs as a detached task whose result
    // nobody awaits.
    return std::make_shared<PushService>(NotificationCenter::current(), Messaging::messaging(),
        [history](const QImage& image) { runDetached(ImageSaveService::saveToHistory(image, history)); });
}

} // namespace

DataFolder standardDataFolder()
{
    return DataFolder(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

void installServices(const DataBase& history)
{
    // Storage's factory below reads this user-defaults slot when it runs.
    UserDefaults::installDefault([] { return std::make_shared<SettingsUserDefaults>(); });
    // The folder is taken from the history now, at installation, not when the Storage is made.
    Storage::installDefault(
        [folder = history.folder()] { return std::make_shared<Storage>(UserDefaults::standard(), folder); });
    PushService::installDefault([history] { return makePushService(history); });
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
