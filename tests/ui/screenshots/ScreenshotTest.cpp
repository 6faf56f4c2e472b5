/*
 * Renders two screens with the application's real assets and fonts, saves each screenshot to a
 * folder, and checks a few pixel colours in it. `grabAndSave` waits a fixed time, grabs the window
 * and saves it, with failures recorded as test failures. `looksLike` compares one point's colour
 * against an expected one. The onboarding test expects the first page dot in the accent colour and
 * the last one not. The main-frame test expects the background colour in the window's middle
 * column and the tab bar capsule near the bottom. Each test deletes its view before the view model
 * on its stack goes away.
 */
#include "QmlHarness.h"
#include "support/TestSupport.h"

#include "platform/EventAnalyticsClient.h"
#include "platform/UserDefaults.h"
#include "screens/onboarding/OnboardingViewModel.h"
#include "services/AnalyticsService.h"
#include "ui/AssetCatalogue.h"
#include "ui/Colors.h"
#include "ui/Fonts.h"
#include "ui/RootViewModel.h"

#include <QDir>
#include <QSGRendererInterface>

#include <gtest/gtest.h>

#include "QuendraQmlPlugins.h"

namespace
{

QString screenshotPath(const QString& name)
{
    // QUENDRA_SCREENSHOT_DIR chooses the folder, and the system temporary folder is used
    // otherwise; `mkpath` creates it if needed.
    const QString folder = qEnvironmentVariable("QUENDRA_SCREENSHOT_DIR", QDir::temp().filePath("quendra-screenshots"));
    QDir().mkpath(folder);
    return QDir(folder).filePath(name);
}

// Waits for a few frames, then grabs and saves the window.
QImage grabAndSave(QmlHarness& harness, const QString& name)
{
    // A fixed 800 ms; there is no check that rendering has finished.
    QmlHarness::wait(800);
    QImage image = harness.window().grabWindow();
    EXPECT_FALSE(image.isNull());
    // A failed save is reported with the path it tried.
    EXPECT_TRUE(image.save(screenshotPath(name))) << screenshotPath(name).toStdString();
    return image;
}

// True when the colour at (x, y) in points is close to `expected`.
bool looksLike(const QImage& image, QPointF point, const QColor& expected)
{
    const qreal scale = image.devicePixelRatio();
    const QColor found = image.pixelColor((point * scale).toPoint());
    // Each channel must differ by less than 12 and alpha is ignored: found red 250 against
    // expected 240 passes, 252 does not.
    return std::abs(found.red() - expected.red()) < 12 && std::abs(found.green() - expected.green()) < 12
        && std::abs(found.blue() - expected.blue()) < 12;
}

class Screenshots : public ::testing::Test
{
protected:
    // Fonts and the asset provider must be in place before any view is loaded.
    void SetUp() override
    {
        ASSERT_TRUE(loadApplicationFonts());
        registerAssetImageProvider(harness.engine());
        AnalyticsService::setShared(std::make_unique<AnalyticsService>(
            std::make_shared<EventAnalyticsClient>(), std::make_shared<EventAnalyticsClient>()));
    }

    // The application's own pictures, not blank stand-ins.
    QmlHarness harness { false };
};

} // namespace

TEST_F(Screenshots, OnboardingFirstPage)
{
    // Uses the fallback configuration, so no remote fetch is needed.
    OnboardingViewModel model(RemoteConfig::fallback());
    auto* view = harness.load(R"(
        import QtQuick
        import Quendra.Screens.Onboarding
        OnboardingView {})",
        { { QStringLiteral("viewModel"), QVariant::fromValue(&model) } });
    ASSERT_NE(view, nullptr);
    // A software-rendered picture would not show what the GPU draws.
    EXPECT_NE(harness.window().rendererInterface()->graphicsApi(), QSGRendererInterface::Software);
    const QImage image = grabAndSave(harness, QStringLiteral("onboarding-page1.png"));
    auto* firstDot = harness.find(QStringLiteral("dot0"), view);
    auto* lastDot = harness.find(QStringLiteral("dot4"), view);
    const QPointF dotCentre(firstDot->width() / 2, firstDot->height() / 2);
    // Dots are named dot0 to dot4; on the first page only the first one is drawn in the accent
    // colour.
    EXPECT_TRUE(looksLike(image, firstDot->mapToScene(dotCentre), namedColor(ColorName::app)));
    EXPECT_FALSE(looksLike(image, lastDot->mapToScene(dotCentre), namedColor(ColorName::app)));
    delete view; // before its view model
}

TEST_F(Screenshots, MainFrameWithTabBar)
{
    RootViewModel model(Tab::home);
    auto* view = harness.load(R"(
        import QtQuick
        import Quendra.Ui
        RootView {})",
        { { QStringLiteral("viewModel"), QVariant::fromValue(&model) } });
    ASSERT_NE(view, nullptr);
    const QImage image = grabAndSave(harness, QStringLiteral("main-frame.png"));
    auto* bar = harness.find(QStringLiteral("capsule"), view);
    ASSERT_NE(bar, nullptr);
    // In the 390-point-wide window, x 195 is the middle column, where the background is expected.
    EXPECT_TRUE(looksLike(image, QPointF(195, 300), namedColor(ColorName::bg)));
    const QPointF barCentre = bar->mapToScene(QPointF(bar->width() / 2, bar->height() / 2));
    // The window is 844 points high, so a centre below 700 puts the tab bar near the bottom.
    EXPECT_GT(barCentre.y(), 700);
    delete view; // before its view model
}
