/*
 * Starts the whole application with every network address pointed at a closed local port, waits
 * for the main frame, saves a screenshot and checks that the picture is more than a flat fill.
 * Onboarding is marked as seen in in-memory defaults beforehand, so start-up goes straight to the
 * main frame. The file path comes from the QUENDRA_SCREENSHOT_FILE macro and is printed at the
 * end.
 */
#include "support/TestSupport.h"

#include "app/AppDelegate.h"
#include "app/Launch.h"
#include "platform/UserDefaults.h"
#include "services/Storage.h"
#include "support/doubles/InMemoryUserDefaults.h"

#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

#include "QuendraQmlPlugins.h"

namespace
{

// The number of distinct colours in a coarse sample of the picture.
int distinctColours(const QImage& image)
{
    QSet<QRgb> colours;
    // Every 16th pixel in each direction is sampled: a 64 × 32 image gives 4 × 2 = 8 samples.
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
    Storage::shared().setUserDefaults(std::make_shared<InMemoryUserDefaults>());
    // With onboarding marked as seen, start-up leads to the main frame.
    Storage::shared().storeValue(true, StorageKey::isOnboardingViewed);

    QQmlApplicationEngine engine;
    QQuickWindow* quickWindow = loadMainInterface(engine);
    ASSERT_TRUE(quickWindow);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(quickWindow));
    Window window(quickWindow);
    AppDelegate delegate(&window);
    // The delegate is created and told that launching finished only after the window is exposed.
    delegate.didFinishLaunching();

    // Up to 20 s for the root controller, then up to 5 s more for the launch snapshot to be
    // removed.
    QTRY_VERIFY_WITH_TIMEOUT(window.rootViewController() != nullptr, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(window.snapshotView() == nullptr, 5000);
    // A short pause so that the frames after the snapshot's removal are drawn.
    QTest::qWait(300);
    const QImage picture = quickWindow->grabWindow();
    ASSERT_FALSE(picture.isNull());
    ASSERT_TRUE(picture.save(QStringLiteral(QUENDRA_SCREENSHOT_FILE)));
    // A window that is still blank shows at most two colours in the sample.
    EXPECT_GT(distinctColours(picture), 2) << "the main frame is drawn, not an empty surface";
    std::printf("Screenshot: %s\n", QUENDRA_SCREENSHOT_FILE);
}
