/*
 * Screenshots the onboarding page, the main frame with its tab bar, the Blur, GradientForeground
 * and MaskedClip items, the settings page and the history grid. Sampled pixels are checked against
 * named colours, and screen texts through the accessible tree. The Screenshots fixture turns
 * accessibility on, loads fonts, registers the asset image provider and shares an
 * AnalyticsService. SettingsScreenshots adds an in-memory keychain and a URL handler that only
 * records. View models live on each test's stack, so every test deletes its view first.
 */
#include "support/AccessibleTree.h"
#include "support/HistoryFolder.h"
#include "support/HistoryScreenServices.h"
#include "support/QmlHarness.h"
#include "support/TestSupport.h"

#include "platform/Application.h"
#include "platform/EventAnalyticsClient.h"
#include "platform/Haptics.h"
#include "platform/Keychain.h"
#include "platform/StoreReview.h"
#include "platform/URLHandler.h"
#include "platform/UserDefaults.h"
#include "platform/UserNotice.h"
#include "screens/history/HistoryViewModel.h"
#include "screens/onboarding/OnboardingViewModel.h"
#include "screens/settings/SettingsViewModel.h"
#include "services/AnalyticsService.h"
#include "services/DataBase.h"
#include "services/KeychainStorage.h"
#include "services/Storage.h"
#include "ui/AssetCatalogue.h"
#include "ui/Colors.h"
#include "ui/Fonts.h"
#include "ui/RootViewModel.h"

#include <QSGRendererInterface>

#include <gtest/gtest.h>

#include "QuendraQmlPlugins.h"
#include "support/doubles/InMemoryKeychain.h"
#include "support/doubles/RecordingURLHandler.h"

namespace
{

class Screenshots : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // accessibleNames later reads the texts through the accessible tree of the window.
        activateAccessibility();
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
    // The fallback remote config, so no fetched configuration is needed.
    OnboardingViewModel model(RemoteConfig::fallback(),
        { StoreReview::shared(), AnalyticsService::shared(), Haptics::shared(), Storage::shared() });
    auto* view = harness.load(R"(
        import QtQuick
        import Quendra.Screens.Onboarding
        OnboardingView {})",
        { { QStringLiteral("viewModel"), QVariant::fromValue(&model) } });
    ASSERT_NE(view, nullptr);
    // The screenshot must come from a hardware scene graph renderer.
    EXPECT_NE(harness.window().rendererInterface()->graphicsApi(), QSGRendererInterface::Software);
    const QImage image = harness.saveScreenshot(QStringLiteral("onboarding-page1.png"));
    // dot0 and dot4 are the first and last page dots: only the first, for the current page, is in
    // the accent colour.
    auto* firstDot = harness.find(QStringLiteral("dot0"), view);
    auto* lastDot = harness.find(QStringLiteral("dot4"), view);
    // The dot's centre in its own coordinates, mapped to the scene below.
    const QPointF dotCentre(firstDot->width() / 2, firstDot->height() / 2);
    EXPECT_TRUE(QmlHarness::looksLike(image, firstDot->mapToScene(dotCentre), namedColor(ColorName::app)));
    EXPECT_FALSE(QmlHarness::looksLike(image, lastDot->mapToScene(dotCentre), namedColor(ColorName::app)));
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
    const QImage image = harness.saveScreenshot(QStringLiteral("main-frame.png"));
    auto* bar = harness.find(QStringLiteral("capsule"), view);
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(QmlHarness::looksLike(image, QPointF(195, 300), namedColor(ColorName::bg)));
    const QPointF barCentre = bar->mapToScene(QPointF(bar->width() / 2, bar->height() / 2));
    // 844 points tall, the frame keeps the bar's centre below y 700, near the bottom.
    EXPECT_GT(barCentre.y(), 700);

    // The bar's blur shows what lies behind the bar, also after the frame changed its height.
    auto* backdrop = harness.find(QStringLiteral("pages"), view);
    ASSERT_NE(backdrop, nullptr);
    // At each height the blur's source rectangle must follow the bar's bounds mapped into the
    // pages item. blurSource is looked up again on each poll, so a replaced object is still found.
    for (const int height : { 844, 700 }) {
        view->setHeight(height);
        auto* source = harness.find<QObject>(QStringLiteral("blurSource"), bar);
        ASSERT_TRUE(QmlHarness::waitFor([&] {
            source = harness.find<QObject>(QStringLiteral("blurSource"), bar);
            return source
                && source->property("sourceRect").toRectF() == bar->mapRectToItem(backdrop, bar->boundingRect());
        })) << height;
    }
    delete view; // before its view model
}

TEST_F(Screenshots, BlurSoftensTheBackdropWithinItsRoundedCorners)
{
    // Twenty-five stripes 16 points wide, alternating black and white, lie behind a 300×120 Blur
    // at (40,300) with corner radius 24.
    auto* view = harness.load(R"(
        import QtQuick
        import Quendra.Ui
        Item {
            width: 390; height: 844
            Item {
                id: stripes
                objectName: "stripes"
                anchors.fill: parent
                Repeater {
                    model: 25
                    Rectangle { x: index * 16; width: 16; height: 844; color: index % 2 ? "white" : "black" }
                }
            }
            Blur { objectName: "blur"; x: 40; y: 300; width: 300; height: 120; radius: 24; backdrop: stripes }
        })");
    ASSERT_NE(view, nullptr);
    const QImage image = harness.saveScreenshot(QStringLiteral("blur.png"));
    const qreal scale = image.devicePixelRatio();
    // Reads the grey level at a point in points by scaling it to pixels.
    const auto grey = [&](int x, int y) { return qGray(image.pixel(QPointF(x * scale, y * scale).toPoint())); };

    // Along the middle the stripes still show, but as a soft wave with no hard edge.
    int lowest = 255;
    int highest = 0;
    int steepest = 0;
    // Row 360 runs through the middle of the blur, which spans y 300 to 420.
    for (int x = 60; x < 320; ++x) {
        lowest = std::min(lowest, grey(x, 360));
        highest = std::max(highest, grey(x, 360));
        steepest = std::max(steepest, std::abs(grey(x + 1, 360) - grey(x, 360)));
    }
    // Contrast between 20 and 200, with no step of 40 or more between neighbours, means blurred
    // but not flattened.
    EXPECT_GT(highest - lowest, 20) << "the backdrop shows through";
    EXPECT_LT(highest - lowest, 200) << "the backdrop is blurred";
    EXPECT_LT(steepest, 40) << "no edge stays sharp";
    // Past the rounded corner, and next to the blur, the backdrop is drawn as it is.
    for (const QPoint outside : { QPoint(42, 302), QPoint(337, 417), QPoint(60, 296) })
        EXPECT_TRUE(grey(outside.x(), outside.y()) < 5 || grey(outside.x(), outside.y()) > 250) << outside.x();
}

TEST_F(Screenshots, GradientForegroundAndMaskedClipPaintTheirShapes)
{
    auto* view = harness.load(R"(
        import QtQuick
        import Quendra.Ui
        Rectangle {
            width: 390; height: 844; color: "black"
            Item {
                x: 20; y: 100; width: 200; height: 40
                Rectangle { id: bar; anchors.fill: parent; color: "white" }
                GradientForeground {
                    anchors.fill: parent; source: bar; startColor: "red"; endColor: "blue"
                    start: Qt.point(0, 0); end: Qt.point(width, 0)
                }
            }
            MaskedClip {
                x: 20; y: 200; width: 100; height: 100; radius: 30
                Rectangle { anchors.fill: parent; color: "lime" }
            }
        })");
    ASSERT_NE(view, nullptr);
    const QImage image = harness.saveScreenshot(QStringLiteral("effects.png"));
    // The white bar takes the gradient from one end to the other.
    EXPECT_TRUE(QmlHarness::looksLike(image, QPointF(22, 120), QColor(250, 0, 5), 16));
    EXPECT_TRUE(QmlHarness::looksLike(image, QPointF(120, 120), QColor(128, 0, 128), 16));
    EXPECT_TRUE(QmlHarness::looksLike(image, QPointF(218, 120), QColor(5, 0, 250), 16));
    // The clip keeps the middle and cuts the corners away.
    EXPECT_TRUE(QmlHarness::looksLike(image, QPointF(70, 250), Qt::green));
    // Two points in from the clip's corner lies outside the 30-point rounding, so the black page
    // shows there.
    EXPECT_TRUE(QmlHarness::looksLike(image, QPointF(22, 202), Qt::black));
    EXPECT_TRUE(QmlHarness::looksLike(image, QPointF(118, 298), Qt::black));
    EXPECT_TRUE(QmlHarness::looksLike(image, QPointF(70, 202), Qt::green));
}

namespace
{

// A colourful stand-in for a generated result.
QImage resultPicture(int hue)
{
    // Hue steps every 12 columns and 20 rows from the given start. Value rises down the picture
    // from 120 to 239 on the last row (120 + 1199·120/1200, in integers).
    QImage image(900, 1200, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixelColor(x, y, QColor::fromHsv((hue + x / 12 + y / 20) % 360, 160, 120 + y * 120 / 1200));
    }
    return image;
}

class SettingsScreenshots : public Screenshots
{
protected:
    void SetUp() override
    {
        Screenshots::SetUp();
        // Keychain reads and writes go to memory.
        KeychainStorage::setShared(std::make_shared<KeychainStorage>(std::make_shared<InMemoryKeychain>()));
        // Nothing leaves the test: every link is only recorded.
        URLHandler::setShared(std::make_shared<RecordingURLHandler>());
    }
};

} // namespace

TEST_F(SettingsScreenshots, SettingsPageBeforeAndAfterTheBannerTap)
{
    SettingsViewModel model(KeychainStorage::shared(), Application::shared(), UserNotice::shared());
    auto* view = harness.load(R"(
        import QtQuick
        import Quendra.Screens.Settings
        SettingsView {})",
        { { QStringLiteral("viewModel"), QVariant::fromValue(&model) } });
    ASSERT_NE(view, nullptr);
    const QImage before = harness.saveScreenshot(QStringLiteral("settings-banner.png"));
    // Both the title and the banner's text must be in the accessible tree.
    const QStringList shown = accessibleNames(&harness.window());
    for (const QString& name : { QStringLiteral("Settings"), QStringLiteral("Enjoying Quendra? Leave us a review") })
        EXPECT_TRUE(shown.contains(name)) << name.toStdString() << " missing from\n" << shown.join(u'\n').toStdString();
    auto* banner = harness.find(QStringLiteral("rateBanner"), view);
    ASSERT_NE(banner, nullptr);
    // The banner must put something other than the page colour over its area.
    EXPECT_TRUE(QmlHarness::drawsOver(before, banner, namedColor(ColorName::bg))) << "the banner is drawn";
    harness.click(banner);
    // The tap must hide the banner's slot, after which the rate row shows.
    ASSERT_TRUE(
        QmlHarness::waitFor([&] { return !harness.find(QStringLiteral("rateBannerSlot"), view)->isVisible(); }));
    const QImage after = harness.saveScreenshot(QStringLiteral("settings-after-banner.png"));
    auto* rate = harness.find(QStringLiteral("row_rate"), view);
    EXPECT_TRUE(rate->isVisible());
    // The row's round icon is drawn in the accent colour.
    EXPECT_TRUE(
        QmlHarness::looksLike(after, rate->mapToScene(QPointF(4, rate->height() / 2)), namedColor(ColorName::app)));
    delete view; // before its view model
}

TEST_F(SettingsScreenshots, HistoryGridFilledThenEmpty)
{
    QList<HistoryObject> objects;
    for (int index = 0; index < 5; ++index)
        objects.append(HistoryFolder::add(resultPicture(index * 70), index));
    HistoryViewModel model(historyScreenServices());
    auto* view = harness.load(R"(
        import QtQuick
        import Quendra.Screens.History
        HistoryView {})",
        { { QStringLiteral("viewModel"), QVariant::fromValue(&model) } });
    ASSERT_NE(view, nullptr);
    // The cells of the first four objects must show their pictures before the filled screenshot.
    for (const auto& object : objects.mid(0, 4)) {
        auto* cell = harness.find(QStringLiteral("cell_") + object.id, view);
        ASSERT_NE(cell, nullptr);
        EXPECT_TRUE(QmlHarness::waitFor([&] { return cell->property("pictureShown").toBool(); }));
    }
    harness.saveScreenshot(QStringLiteral("history-filled.png"));

    // Deleting all five empties the grid, so the placeholder replaces it.
    for (const auto& object : objects)
        model.deleteItem(object);
    const QImage empty = harness.saveScreenshot(QStringLiteral("history-empty.png"));
    EXPECT_TRUE(harness.find(QStringLiteral("placeholder"), view)->isVisible());
    EXPECT_FALSE(harness.find(QStringLiteral("grid"), view)->isVisible());
    // (195,300) on the empty page must be the page colour.
    EXPECT_TRUE(QmlHarness::looksLike(empty, QPointF(195, 300), namedColor(ColorName::bg)));
    const QStringList shown = accessibleNames(&harness.window());
    for (const QString& name :
        { QStringLiteral("No generated packs"), QStringLiteral("Your generated packs will be displayed here") })
        EXPECT_TRUE(shown.contains(name)) << name.toStdString() << " missing from\n" << shown.join(u'\n').toStdString();
    EXPECT_TRUE(
        QmlHarness::drawsOver(empty, harness.find(QStringLiteral("placeholderTitle"), view), namedColor(ColorName::bg)))
        << "the placeholder's title is drawn";
    delete view; // before its view model
}
