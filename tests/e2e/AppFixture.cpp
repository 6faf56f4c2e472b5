/*
 * Boots the whole application inside the test process and lets tests drive it through its Quick
 * window. SetUpTestSuite sets the process-wide pieces once: the album folder, the backend URLs,
 * the config, and analytics with a recording client. SetUp then gives each test fresh settings,
 * catalogue store and secure store, loads the main interface, handles the launch, and waits for
 * the main frame and its catalogue request. Lookups walk the scene by objectName from the top down
 * and accept only visible items. Snapshots taken in SetUp, together with the backend log it
 * resets, let the queries report only what came after them.
 */
#include "AppFixture.h"
#include "support/HistoryFolder.h"

#include "app/AppDelegate.h"
#include "app/Launch.h"
#include "models/AppConfig.h"
#include "navigation/HostingController.h"
#include "platform/EventAnalyticsClient.h"
#include "platform/Haptics.h"
#include "platform/ImagePickerController.h"
#include "platform/Keychain.h"
#include "platform/NavigationController.h"
#include "platform/PhotoAlbum.h"
#include "platform/UserDefaults.h"
#include "platform/Window.h"
#include "screens/imagepicker/ImagePickerRouter.h"
#include "services/AnalyticsService.h"
#include "services/CatalogueStore.h"
#include "services/KeychainStorage.h"
#include "services/Storage.h"
#include "support/TaskRunner.h"
#include "support/doubles/InMemoryKeychain.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace
{

// Created once in SetUpTestSuite and handed to AnalyticsService; loggedEvents reads it back by
// index.
std::shared_ptr<EventAnalyticsClient> recordedEvents;

// Inherits Router's constructors so openImagePicker can build a router over the main frame.
class FrameRouter : public Router
{
public:
    using Router::Router;
};

// An item counts as shown only if it and every ancestor are visible with opacity above zero, so a
// faded parent hides its children.
bool isShown(const QQuickItem* item)
{
    for (auto* node = item; node; node = node->parentItem()) {
        if (!node->isVisible() || node->opacity() <= 0)
            return false;
    }
    return true;
}

// Depth-first, last child first, and children before the item itself, so the first match is the
// topmost shown item with that name. For example, a dialog added after a page wins over a
// same-named button beneath it. A null root gives null.
QQuickItem* findShown(QQuickItem* root, const QString& name)
{
    if (!root)
        return nullptr;
    const auto children = root->childItems();
    // Later children lie above earlier ones.
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        if (QQuickItem* found = findShown(*it, name))
            return found;
    }
    return root->objectName() == name && isShown(root) ? root : nullptr;
}

// The catalogue a returning user's last launch fetched and stored, fetched once.
const HomeContent& lastLaunchCatalogue()
{
    // A function-local static, so the fetch runs on the first call only and later tests reuse its
    // result; an empty HomeContent is kept when the fetch yielded none.
    static const HomeContent content = [] {
        CatalogueStore fetching;
        runTask(fetching.refresh());
        return fetching.homeContent().value_or(HomeContent {});
    }();
    return content;
}

QString albumFolder()
{
    // Relies on SetUpTestSuite having installed a PicturesFolderPhotoAlbum as the shared album.
    return static_cast<PicturesFolderPhotoAlbum&>(*PhotoAlbum::shared()).folder();
}

} // namespace

QTemporaryDir* AppFixture::s_home = nullptr;

void AppFixture::SetUpTestSuite()
{
    // Runs once per process, even across several fixture suites, because s_home stays set after
    // the first call.
    if (s_home)
        return;
    s_home = new QTemporaryDir;
    PhotoAlbum::setShared(
        std::make_shared<PicturesFolderPhotoAlbum>(s_home->filePath(QStringLiteral("Pictures/Quendra"))));
    // These go into the environment before AppConfig::fromEnvironment reads them, so the config
    // points at the test backend.
    qputenv("QUENDRA_REMOTE_CONFIG_URL", StandinBackend::shared().url(QStringLiteral("/remote-config")).toUtf8());
    qputenv("QUENDRA_ANALYTICS_URL", StandinBackend::shared().url(QStringLiteral("/analytics")).toUtf8());
    AppConfig::setShared(AppConfig::fromEnvironment());
    recordedEvents = std::make_shared<EventAnalyticsClient>();
    AnalyticsService::setShared(
        std::make_unique<AnalyticsService>(recordedEvents, std::make_shared<EventAnalyticsClient>()));
}

void AppFixture::SetUp()
{
    // A fresh installation's settings for every test.
    m_settings = std::make_unique<QTemporaryDir>();
    // Each test's settings file sits in its own temporary folder, so nothing an earlier test
    // stored is seen.
    Storage::setShared(std::make_shared<Storage>(
        std::make_shared<SettingsUserDefaults>(m_settings->filePath(QStringLiteral("settings.ini"))),
        HistoryFolder::dataFolder()));
    Storage::shared()->storeValue(true, StorageKey::isOnboardingViewed);
    // A returning user: the last launch stored the catalogue, and this one starts a new store.
    Storage::shared()->storeValue(lastLaunchCatalogue(), StorageKey::homeContent);
    CatalogueStore::setShared(std::make_shared<CatalogueStore>());
    // Requests logged from here on are what requestsTo reports.
    backend.reset(); // after the first test's fetch of that catalogue
    // And a fresh secure store: the generation count and the review banner start anew.
    KeychainStorage::setShared(std::make_shared<KeychainStorage>(secureStore()));
    // Snapshots that loggedEvents and albumFiles subtract, so they report only what comes later.
    m_eventsBefore = recordedEvents->loggedEvents().size();
    m_albumBefore = QDir(albumFolder()).entryList({ QStringLiteral("*.jpg") }, QDir::Files);

    // The program's data folder, as start-up hands the application's.
    m_interface = MainInterface::load(HistoryFolder::history());
    ASSERT_NE(m_interface, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(quickWindow()));
    // Subclass hook, run after the window is exposed and before didFinishLaunching;
    // LockedHistoryFlow takes its lock here.
    interfaceShown();
    m_interface->delegate().didFinishLaunching();
    ASSERT_TRUE(waitFor([this] { return navigation() && m_interface->window().snapshotView() == nullptr; }, 20000))
        << "the main frame did not come up";
    // The main frame does not wait for the start task's catalogue request: once it has come in,
    // an answer mode a test sets goes to the test's own request.
    ASSERT_TRUE(waitFor([this] { return !requestsTo(QStringLiteral("/v3/styles")).empty(); }, 20000));
}

std::shared_ptr<Keychain> AppFixture::secureStore() const
{
    return std::make_shared<InMemoryKeychain>();
}

void AppFixture::TearDown()
{
    // Resetting the interface queues its objects' deletions, which the next line then runs.
    m_interface.reset();
    // What the engine handed to deferred deletion goes before the next test starts.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

Window* AppFixture::window() const
{
    return m_interface ? &m_interface->window() : nullptr;
}

QQuickWindow* AppFixture::quickWindow() const
{
    return m_interface ? m_interface->window().quickWindow() : nullptr;
}

void AppFixture::tap(const QString& objectName)
{
    // Taps land where the item rests, not where a slide is carrying it.
    ASSERT_TRUE(waitFor([this] { return !navigation()->isTransitioning(); }));
    // find returns only shown items, so a hidden or faded item fails the assert.
    QQuickItem* item = find(objectName);
    ASSERT_NE(item, nullptr) << "nothing shown is named " << objectName.toStdString();
    // The centre in scene coordinates: an item of 100×40 at scene position (20, 300) is clicked at
    // (70, 320).
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(quickWindow(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
}

void AppFixture::type(const QString& text)
{
    // One key click per character, each sent as its Latin-1 code.
    for (const QChar character : text)
        QTest::keyClick(quickWindow(), character.toLatin1());
}

bool AppFixture::waitFor(const std::function<bool()>& condition, int timeoutMs)
{
    // Processes events while polling, so replies, timers and animations advance during the wait.
    return QTest::qWaitFor(condition, timeoutMs);
}

QQuickItem* AppFixture::find(const QString& objectName) const
{
    return findShown(quickWindow()->contentItem(), objectName);
}

NavigationController* AppFixture::navigation() const
{
    // Null before the interface loads or while the root is not a NavigationController; SetUp's
    // wait relies on this.
    return m_interface ? qobject_cast<NavigationController*>(window()->rootViewController()) : nullptr;
}

PlatformViewController* AppFixture::mainFrame() const
{
    NavigationController* stack = navigation();
    return stack ? stack->viewControllers().constFirst() : nullptr;
}

PlatformViewController* AppFixture::topController() const
{
    NavigationController* stack = navigation();
    return stack ? stack->topViewController() : nullptr;
}

QObject* AppFixture::topViewModel() const
{
    auto* hosting = qobject_cast<HostingController*>(topController());
    return hosting ? hosting->viewModel() : nullptr;
}

void AppFixture::openImagePicker(std::shared_ptr<GeneratorPayload> payload)
{
    // Pushes over the main frame with the shared session, analytics and haptics, then waits for
    // the slide to end.
    pushImagePicker(FrameRouter(mainFrame()), std::move(payload), AppDelegate::shared()->session(),
        { AnalyticsService::shared(), Haptics::shared() });
    ASSERT_TRUE(waitFor([this] { return !navigation()->isTransitioning() && topController() != nullptr; }));
}

void AppFixture::pickPhoto(const QString& file)
{
    ImagePickerController* picker = nullptr;
    ASSERT_TRUE(waitFor([&] {
        // Polled because the picker is presented after the tap; while the cast fails, the wait
        // goes on.
        picker = qobject_cast<ImagePickerController*>(topController()->presentedViewController());
        return picker != nullptr;
    })) << "no picker is shown";
    // Called by name through the meta-object, so pickFile must be invokable with a QUrl.
    QMetaObject::invokeMethod(picker, "pickFile", Q_ARG(QUrl, QUrl::fromLocalFile(file)));
}

QString AppFixture::photoFile(int width, int height)
{
    // A gradient rather than a flat colour: red follows x, green follows y, and blue stays at 128.
    // At 800×600, pixel (400, 300) is (127, 127, 128).
    QImage photo(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(photo.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = qRgb(255 * x / width, 255 * y / height, 128);
    }
    // Kept in this test's settings folder, which goes away when the next SetUp replaces it.
    const QString path = m_settings->filePath(QStringLiteral("photo-%1x%2.jpg").arg(width).arg(height));
    EXPECT_TRUE(photo.save(path, "JPEG", 95));
    return path;
}

nlohmann::json AppFixture::requestsTo(const QString& path) const
{
    nlohmann::json matching = nlohmann::json::array();
    for (const auto& request : backend.requests()) {
        if (request.at("path").get<std::string>() == path.toStdString())
            matching.push_back(request);
    }
    return matching;
}

QStringList AppFixture::loggedEvents() const
{
    QStringList names;
    const auto events = recordedEvents->loggedEvents();
    // From the SetUp snapshot onward: with 5 events then and 7 now, it gives the names of events 5
    // and 6.
    for (auto i = m_eventsBefore; i < events.size(); ++i)
        names.append(events[i].name);
    return names;
}

QStringList AppFixture::albumFiles() const
{
    QStringList files;
    for (const QString& name : QDir(albumFolder()).entryList({ QStringLiteral("*.jpg") }, QDir::Files)) {
        // Only names missing from the SetUp snapshot count, so files from earlier tests are
        // ignored.
        if (!m_albumBefore.contains(name))
            files.append(QDir(albumFolder()).filePath(name));
    }
    return files;
}

QString AppFixture::documentsFolder() const
{
    return HistoryFolder::dataFolder().documents();
}
