/*
 * Screenshots the home page and the expansion grid over in-memory settings and a catalogue
 * refreshed in SetUp. SetUp loads fonts, registers the asset image provider, shares a Storage and
 * refreshes the catalogue before any test runs. The home test waits until every visible picture
 * has left "loading". It then checks the slider's fade, the try-it button's width and that tool
 * titles wrap, before scrolling to the first carousel. The grid test checks a ratio card is drawn
 * and that the scroll content ends at the grid.
 */
#include "services/CatalogueStore.h"
#include "support/HistoryFolder.h"
#include "support/QmlHarness.h"
#include "support/StandinBackend.h"
#include "support/TaskRunner.h"
#include "support/TestSupport.h"
#include "support/doubles/InMemoryUserDefaults.h"

#include "platform/UserDefaults.h"
#include "screens/expandimage/ExpandImageViewModel.h"
#include "screens/home/HomeViewModel.h"
#include "services/PushService.h"
#include "services/Storage.h"
#include "ui/AssetCatalogue.h"
#include "ui/Colors.h"
#include "ui/Fonts.h"
#include "ui/RootViewModel.h"

#include <QTest>

#include <gtest/gtest.h>

namespace
{

// The home page and the expansion grid with the stand-in's catalogue and pictures.
class HomeScreenshots : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(loadApplicationFonts());
        registerAssetImageProvider(harness.engine());
        Storage::setShared(
            std::make_shared<Storage>(std::make_shared<InMemoryUserDefaults>(), HistoryFolder::dataFolder()));
        // The catalogue must have sections, since a test scrolls to the first one.
        runTask(catalogue->refresh());
        ASSERT_FALSE(catalogue->sections().empty());
    }

    QmlHarness harness { false };
    const std::shared_ptr<CatalogueStore> catalogue = std::make_shared<CatalogueStore>();
};

// Every picture shown has loaded (or failed).
bool picturesSettled(QQuickItem* root)
{
    // Walks the whole item tree breadth first. Hidden items still loading do not hold the wait.
    QList<QQuickItem*> pending { root };
    while (!pending.isEmpty()) {
        QQuickItem* item = pending.takeFirst();
        if (item->property("imageState").toString() == QLatin1String("loading") && item->isVisible())
            return false;
        pending.append(item->childItems());
    }
    return true;
}

} // namespace

TEST_F(HomeScreenshots, HomePageTopAndCarousels)
{
    RootViewModel root(Tab::home);
    HomeViewModel model(&root, nullptr, catalogue, *PushService::shared());
    auto* view = harness.load(R"(
        import QtQuick
        import Quendra.Screens.Home
        HomeView { timer: Timer { interval: 100000 } })",
        { { QStringLiteral("viewModel"), QVariant::fromValue(&model) } });
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(QmlHarness::waitFor([&] { return picturesSettled(view); }, 10000));
    QmlHarness::wait(800);
    const QImage top = harness.saveScreenshot(QStringLiteral("home-top.png"), 0);
    // The closing fade ends in the page colour under the slider's texts.
    auto* slider = harness.find(QStringLiteral("slider"), view);
    // Four pixels in, 355 points down the slider, scaled by the screenshot's ratio, the colour
    // must equal the page colour.
    EXPECT_EQ(top.pixelColor(QPoint(4, int(slider->mapToScene({ 0, 355 }).y() * top.devicePixelRatio()))).name(),
        namedColor(ColorName::bg).name());
    // The button is expected at exactly 130 points wide.
    EXPECT_EQ(harness.find(QStringLiteral("tryItButton"), view)->width(), 130);
    // Tool titles wrap inside their cells rather than being cut.
    int wrappedTitles = 0;
    const auto content = catalogue->homeContent();
    ASSERT_TRUE(content.has_value());
    for (const auto& tool : content->ai_tools) {
        auto* cell = harness.find(QStringLiteral("tool.") + tool.id, view);
        ASSERT_NE(cell, nullptr) << qPrintable(tool.id);
        auto* title = harness.find(QStringLiteral("toolTitle"), cell);
        EXPECT_FALSE(title->property("truncated").toBool()) << qPrintable(tool.title);
        EXPECT_LE(title->property("contentWidth").toReal(), cell->width()) << qPrintable(tool.title);
        // Adds 1 for each title laid out on more than one line.
        wrappedTitles += title->property("lineCount").toInt() > 1;
    }
    EXPECT_GT(wrappedTitles, 0) << "a long title such as \"Remove Background\" takes two lines";

    auto* scroll = harness.find(QStringLiteral("scroll"), view);
    auto* carousel = harness.find(QStringLiteral("section.") + catalogue->sections().front().id, view);
    // Scrolls so the first section's carousel sits 60 points below the top.
    scroll->setProperty("contentY", carousel->y() - 60);
    ASSERT_TRUE(QmlHarness::waitFor([&] { return picturesSettled(view); }, 10000));
    QmlHarness::wait(800);
    harness.saveScreenshot(QStringLiteral("home-carousels.png"), 0);
    delete view; // before its view model
}

TEST_F(HomeScreenshots, ExpansionGrid)
{
    QImage photo(300, 200, QImage::Format_RGB32);
    photo.fill(Qt::darkCyan);
    // Assumes the catalogue has home content with at least one tool.
    ExpandImageViewModel model(photo, catalogue->homeContent()->ai_tools.front(), nullptr);
    auto* view = harness.load(R"(
        import QtQuick
        import Quendra.Screens.ExpandImage
        ExpandImageView {})",
        { { QStringLiteral("viewModel"), QVariant::fromValue(&model) } });
    ASSERT_NE(view, nullptr);
    QmlHarness::wait(800);
    const QImage image = harness.saveScreenshot(QStringLiteral("expand-grid.png"), 0);
    auto* card = harness.find(QStringLiteral("ratio.1:1"), view);
    // A point inside the 1:1 card must not be the page colour.
    const QPointF corner = card->mapToScene({ 4, 60 }) * image.devicePixelRatio();
    EXPECT_NE(image.pixelColor(corner.toPoint()).name(), namedColor(ColorName::bg).name());
    // The content ends with the grid's last row.
    auto* grid = harness.find(QStringLiteral("ratioGrid"), view);
    // The scroll's content height must end exactly at the grid's bottom edge.
    EXPECT_DOUBLE_EQ(
        harness.find(QStringLiteral("scroll"), view)->property("contentHeight").toReal(), grid->y() + grid->height());
    delete view; // before its view model
}
