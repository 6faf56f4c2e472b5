/*
 * Tests the Tab helpers, RootViewModel's page state and the main frame loaded in QML. The
 * MainFrame fixture loads mainFrameQml with a green Rectangle as the home page and hands it the
 * view model and a GenerationSession. HeldGeneration's hold and release drive the session's busy
 * state, which brings the processing overlay in and out. TearDown fails any test that produced a
 * QML warning.
 */
#include "support/HeldGeneration.h"
#include "support/HistoryFolder.h"
#include "support/MainFrameQml.h"
#include "support/QmlHarness.h"
#include "support/TestSupport.h"

#include "ui/RootViewModel.h"
#include "ui/Tab.h"

#include <QAbstractItemModelTester>

#include <gtest/gtest.h>

#include "QuendraQmlPlugins.h"

// Each tab must round-trip: raw value, title, icon name "tab.<raw>", and back to the same tab
// through tabFromRawValue. The dress tab is titled "Outfit".
TEST(Tab, RawValuesTitlesAndIcons)
{
    const struct {
        Tab tab;
        const char* raw;
        const char* title;
    } cases[] = {
        { Tab::home, "home", "Home" },
        { Tab::tools, "tools", "AI Tools" },
        { Tab::playground, "playground", "Playground" },
        { Tab::create, "create", "Create" },
        { Tab::dress, "dress", "Outfit" },
        { Tab::settings, "settings", "Settings" },
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(rawValue(entry.tab), QString::fromLatin1(entry.raw));
        EXPECT_EQ(title(entry.tab), QString::fromLatin1(entry.title));
        EXPECT_EQ(iconName(entry.tab), QStringLiteral("tab.") + QString::fromLatin1(entry.raw));
        EXPECT_EQ(tabFromRawValue(QString::fromLatin1(entry.raw)), entry.tab);
    }
    // Parsing is exact: a title, a different case, trailing space or an empty string all give
    // nullopt.
    for (const char* unknown : { "Home", "", "dress ", "outfit" })
        EXPECT_EQ(tabFromRawValue(QString::fromLatin1(unknown)), std::nullopt) << unknown;
}

TEST(RootViewModel, StartsOnItsPageWithoutChildModels)
{
    // Child view models stay null until something creates them.
    RootViewModel model(Tab::home);
    EXPECT_EQ(model.page(), Tab::home);
    EXPECT_EQ(model.homeViewModel, nullptr);
    EXPECT_EQ(model.playgroundViewModel, nullptr);

    int changes = 0;
    QObject::connect(&model, &RootViewModel::pageChanged, [&] { ++changes; });
    // Setting the page already shown emits nothing, and neither does an unknown raw value such as
    // the title "Outfit"; showDress then switches the page and emits once.
    model.setPage(Tab::home);
    model.setPageRawValue(QStringLiteral("Outfit"));
    EXPECT_EQ(changes, 0);
    model.showDress();
    EXPECT_EQ(model.page(), Tab::dress);
    EXPECT_EQ(changes, 1);
}

TEST(RootViewModel, PageIndexFollowsTheTabBarOrder)
{
    const struct {
        Tab page;
        int index;
    } cases[] = { { Tab::home, 0 }, { Tab::create, 1 }, { Tab::dress, 2 }, { Tab::settings, 3 }, { Tab::tools, -1 },
        { Tab::playground, -1 } };
    for (const auto& entry : cases) {
        RootViewModel model(entry.page);
        EXPECT_EQ(model.pageIndex(), entry.index) << rawValue(entry.page).toStdString();
    }
}

namespace
{

class MainFrame : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The page's required properties viewModel and timer are filled in by the frame;
        // objectName "home" lets the tests find it.
        root = harness.load(mainFrameQml(R"(
                Rectangle {
                    required property var viewModel
                    required property Timer timer
                    objectName: "home"
                    color: "green"
                })",
                                50),
            { { QStringLiteral("viewModel"), QVariant::fromValue(&model) },
                { QStringLiteral("session"), QVariant::fromValue(&session) } });
        ASSERT_NE(root, nullptr);
    }

    void TearDown() override
    {
        EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join(u'\n').toStdString();
    }

    // Finds an item by objectName anywhere under the loaded root.
    QQuickItem* item(const char* name) const { return harness.find(QString::fromLatin1(name), root); }

    // Members are destroyed in reverse order, so the harness and its view go before the
    // generation, the session and the model that its QML refers to.
    WarningCollector warnings;
    RootViewModel model { Tab::home };
    GenerationSession session { HistoryFolder::history() };
    HeldGeneration generation { session };
    QmlHarness harness;
    QQuickItem* root = nullptr;
};

} // namespace

TEST_F(MainFrame, TabBarShowsFourItemsInOrderAndHighlightsHome)
{
    QAbstractItemModelTester tabs(model.tabBarItems(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QStringList shown;
    // All six raw values are tried, but only four have a "tab.<raw>" item; sorted x positions
    // confirm they are laid out left to right.
    for (const char* raw : { "home", "tools", "playground", "create", "dress", "settings" }) {
        if (auto* entry = item((QByteArray("tab.") + raw).constData()))
            shown.append(entry->property("title").toString());
    }
    EXPECT_EQ(shown, (QStringList { "Home", "Create", "Outfit", "Settings" }));
    QList<double> xs;
    for (const char* raw : { "tab.home", "tab.create", "tab.dress", "tab.settings" })
        xs.append(item(raw)->mapToScene({ 0, 0 }).x());
    EXPECT_TRUE(std::is_sorted(xs.begin(), xs.end()));

    EXPECT_TRUE(item("tab.home")->property("isSelected").toBool());
    for (const char* raw : { "tab.create", "tab.dress", "tab.settings" }) {
        EXPECT_FALSE(item(raw)->property("isSelected").toBool()) << raw;
        // An unselected tab's highlight is fully transparent.
        EXPECT_DOUBLE_EQ(harness.find(QStringLiteral("highlight"), item(raw))->opacity(), 0.0);
    }
}

TEST_F(MainFrame, TappingOutfitSelectsTheTryOnPageWithAShortEaseOut)
{
    int changes = 0;
    QObject::connect(&model, &RootViewModel::pageChanged, [&] { ++changes; });
    harness.click(item("tab.dress"));
    EXPECT_EQ(model.page(), Tab::dress);
    // Index 2 matches RootViewModel::pageIndex for dress. The highlight starts below full opacity
    // and must reach 1 within 400 ms, and a second tap on the current tab emits no further
    // pageChanged.
    EXPECT_EQ(item("pages")->property("currentIndex").toInt(), 2);
    auto* highlight = harness.find(QStringLiteral("highlight"), item("tab.dress"));
    EXPECT_LT(highlight->opacity(), 1.0);
    EXPECT_TRUE(QmlHarness::waitFor([&] { return highlight->opacity() == 1.0; }, 400));
    harness.click(item("tab.dress"));
    EXPECT_EQ(changes, 1);
}

TEST_F(MainFrame, HomePageGetsItsModelAndTheSliderTimer)
{
    auto* home = item("home");
    ASSERT_NE(home, nullptr);
    auto* timer = home->property("timer").value<QObject*>();
    ASSERT_NE(timer, nullptr);
    // The slider timer repeats every 5100 ms and is already running when the home page gets it.
    EXPECT_EQ(timer->property("interval").toInt(), 5100);
    EXPECT_TRUE(timer->property("running").toBool());
    EXPECT_TRUE(timer->property("repeat").toBool());
    EXPECT_EQ(item("createPage")->property("content").value<QQuickItem*>(), nullptr);
}

TEST_F(MainFrame, ProcessingCoversEverythingWhileLoading)
{
    auto* overlay = item("processingOverlay");
    EXPECT_EQ(overlay->property("item").value<QQuickItem*>(), nullptr);
    // The overlay holds no item until the session is held busy.
    generation.hold();
    auto* processing = overlay->property("item").value<QQuickItem*>();
    ASSERT_NE(processing, nullptr);
    EXPECT_GT(overlay->z() + 1, item("tabBar")->parentItem()->z());
    // Near the bottom of the window, where the tab bar sits, the overlay's parent is the topmost
    // child, so the tap on Settings reaches the overlay and the page stays on home.
    EXPECT_EQ(root->childAt(195, 800), overlay->parentItem());
    EXPECT_EQ(overlay->parentItem()->childAt(195, 800), overlay);
    harness.click(item("tab.settings"));
    EXPECT_EQ(model.page(), Tab::home);
    generation.release();
    // It fades out, then goes, and the frame takes taps again.
    ASSERT_TRUE(QmlHarness::waitFor([&] { return overlay->property("item").value<QQuickItem*>() == nullptr; }));
    harness.click(item("tab.settings"));
    EXPECT_EQ(model.page(), Tab::settings);
}

TEST_F(MainFrame, TheProcessingScreenFadesInAndOut)
{
    auto* overlay = item("processingOverlay");
    // Samples the overlay's opacity at each poll until it reaches 1 while busy or 0 when idle, and
    // returns every sample taken.
    const auto fade = [&] {
        QList<qreal> seen;
        EXPECT_TRUE(QmlHarness::waitFor([&] {
            seen.append(overlay->opacity());
            return seen.last() == (session.isBusy() ? 1.0 : 0.0);
        }));
        return seen;
    };
    generation.hold();
    const auto fadingIn = fade();
    // At least four samples means a gradual fade rather than a jump; fading in rises from below
    // 0.5 without going back.
    EXPECT_GE(fadingIn.size(), 4);
    EXPECT_LT(fadingIn.first(), 0.5);
    EXPECT_TRUE(std::is_sorted(fadingIn.begin(), fadingIn.end()));

    generation.release();
    // Right after release the item is still loaded, because it has to fade out first.
    EXPECT_NE(overlay->property("item").value<QQuickItem*>(), nullptr) << "still there while it fades";
    const auto fadingOut = fade();
    EXPECT_GE(fadingOut.size(), 4);
    // Checked through reverse iterators, so the samples must fall without rising again.
    EXPECT_TRUE(std::is_sorted(fadingOut.rbegin(), fadingOut.rend()));
    EXPECT_TRUE(QmlHarness::waitFor([&] { return overlay->property("item").value<QQuickItem*>() == nullptr; }));
}
