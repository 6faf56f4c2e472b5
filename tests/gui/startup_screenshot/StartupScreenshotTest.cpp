/*
 * Starts the program in this process against backend addresses where nothing listens, with an
 * in-memory store that already marks the onboarding as viewed and with accessibility turned on,
 * then saves a picture of the window once the main frame is up. Each wait builds on the one
 * before: first a root view controller, then the snapshot view gone, then every shown tab's title
 * among the accessible names, then a drawn picture with more than two colours.
 */
#include "support/AccessibleTree.h"
#include "support/HistoryFolder.h"
#include "support/TestSupport.h"

#include "app/AppDelegate.h"
#include "app/Launch.h"
#include "platform/UserDefaults.h"
#include "services/Storage.h"
#include "support/doubles/InMemoryUserDefaults.h"
#include "ui/Tab.h"

#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

#include "QuendraQmlPlugins.h"

namespace
{

// The number of distinct colours in a coarse sample of the picture.
int distinctColours(const QImage& image)
{
    // Samples every 16th pixel along both axes, so a 64 × 32 picture gives 4 × 2 = 8 samples; an
    // empty picture gives 0.
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 16) {
        for (int x = 0; x < image.width(); x += 16)
            colours.insert(image.pixel(x, y));
    }
    return colours.size();
}

} // namespace

TEST(StartupScreenshot, TheWindowShowsTheMainFrameAfterStartUp)
{
    // Nothing listens on the discard port: the catalogue and the configuration fail at once.
    qputenv("QUENDRA_BACKEND_URL", "http://127.0.0.1:9");
    qputenv("QUENDRA_REMOTE_CONFIG_URL", "http://127.0.0.1:9/remote-config");
    qputenv("QUENDRA_ANALYTICS_URL", "http://127.0.0.1:9/analytics");
    // The store and its onboarding flag are set before the delegate is made, so start-up runs as a
    // returning launch.
    Storage::setShared(
        std::make_shared<Storage>(std::make_shared<InMemoryUserDefaults>(), HistoryFolder::dataFolder()));
    Storage::shared()->storeValue(true, StorageKey::isOnboardingViewed);
    activateAccessibility();

    QQmlApplicationEngine engine;
    QQuickWindow* quickWindow = loadMainInterface(engine);
    ASSERT_TRUE(quickWindow);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(quickWindow));
    Window window(quickWindow);
    AppDelegate delegate(&window, HistoryFolder::history());
    delegate.didFinishLaunching();

    // Up to 20 s for the first screen, then 5 s more for the snapshot view to be removed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.rootViewController() != nullptr; }, 20000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.snapshotView() == nullptr; }, 5000));
    // The tab bar is the main frame's own: a screen reader finds every tab once it is there.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QStringList shown = accessibleNames(quickWindow);
            // Passes only when the title of each tab in shownTabs is among the names; on failure
            // the message lists every name found.
            return std::all_of(shownTabs.begin(), shownTabs.end(), [&](Tab tab) { return shown.contains(title(tab)); });
        },
        5000))
        << accessibleNames(quickWindow).join(u'\n').toStdString();
    QImage picture;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            // Grabbed again on each try; a plain fill or a blank surface gives two colours or
            // fewer.
            picture = quickWindow->grabWindow();
            return distinctColours(picture) > 2;
        },
        5000))
        << "the main frame is drawn, not an empty surface";
    // Runs even when the colour check timed out, so the file then holds the last grab.
    ASSERT_TRUE(picture.save(QStringLiteral(QUENDRA_SCREENSHOT_FILE)));
    std::printf("Screenshot: %s\n", QUENDRA_SCREENSHOT_FILE);
}
