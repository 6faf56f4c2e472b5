/*
 * Tests of the onboarding screen, which drive an OnboardingViewModel either directly or through
 * its OnboardingView loaded in a QmlHarness. They check page turns, analytics screen views,
 * haptics, store review requests and the stored "onboarding viewed" flag. SetUp installs fresh
 * shared analytics and storage and clears the shared store review and haptics recorders, so every
 * test starts with empty records. TearDown fails a test if any warnings were collected.
 * makeViewModel builds each model from a fallback config with a chosen image count, wired to the
 * shared services. screenNames reads back what the analytics client logged.
 */
#include "support/HistoryFolder.h"
#include "support/QmlHarness.h"
#include "support/TestSupport.h"

#include "platform/EventAnalyticsClient.h"
#include "platform/Haptics.h"
#include "platform/StoreReview.h"
#include "platform/UserDefaults.h"
#include "screens/onboarding/OnboardingViewModel.h"
#include "services/AnalyticsService.h"
#include "services/Storage.h"
#include "support/doubles/InMemoryUserDefaults.h"
#include "ui/Colors.h"

#include <QAbstractItemModelTester>
#include <QTest>

#include <gtest/gtest.h>

#include "QuendraQmlPlugins.h"

namespace
{

// Starts from the fallback config so that only numberOfImages differs between tests; the tests
// below expect 5 to select the rating behaviour and 0, 4 or 6 not to.
RemoteConfig configWithImages(int numberOfImages)
{
    RemoteConfig config = RemoteConfig::fallback();
    config.numberOfImages = numberOfImages;
    return config;
}

class Onboarding : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The service logs into the fixture's own `events` client, which is the one screenNames
        // later reads.
        AnalyticsService::setShared(
            std::make_unique<AnalyticsService>(events, std::make_shared<EventAnalyticsClient>()));
        Storage::setShared(
            std::make_shared<Storage>(std::make_shared<InMemoryUserDefaults>(), HistoryFolder::dataFolder()));
        // The store review and haptics recorders are shared singletons that outlive each test, so
        // they are cleared here to make call counts start at zero.
        StoreReview::shared()->recorded().clear();
        Haptics::shared()->recorded().clear();
    }

    void TearDown() override
    {
        // Any warning raised during the test fails it, and the joined messages become the failure
        // text.
        EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join(u'\n').toStdString();
    }

    static std::unique_ptr<OnboardingViewModel> makeViewModel(int numberOfImages, bool withRouter = true)
    {
        auto made = std::make_unique<OnboardingViewModel>(configWithImages(numberOfImages),
            OnboardingViewModel::Services {
                StoreReview::shared(), AnalyticsService::shared(), Haptics::shared(), Storage::shared() });
        // Tests pass false to check that without a router no review is requested.
        if (withRouter)
            made->setRouter(std::make_unique<OnboardingRouter>(nullptr));
        return made;
    }

    QQuickItem* show(OnboardingViewModel& model)
    {
        return harness.load(R"(
            import QtQuick
            import Quendra.Screens.Onboarding
            OnboardingView {})",
            { { QStringLiteral("viewModel"), QVariant::fromValue(&model) } });
    }

    QStringList screenNames() const
    {
        QStringList names;
        // Every logged event must be a screen_view; an event without a screen_name contributes an
        // empty string, which then fails the list comparison.
        for (const auto& event : events->loggedEvents()) {
            EXPECT_EQ(event.name, QStringLiteral("screen_view"));
            names.append(event.parameters.value(QStringLiteral("screen_name")));
        }
        return names;
    }

    std::shared_ptr<EventAnalyticsClient> events = std::make_shared<EventAnalyticsClient>();
    WarningCollector warnings;
    // The view goes before its view model.
    std::unique_ptr<OnboardingViewModel> model;
    QmlHarness harness;
};

} // namespace

// Five clicks are made in all. The first four turn pages 1 to 4 and never switch the root; the
// fifth, on the last page, keeps page 4, stores the flag and switches the root once with
// animation.
TEST_F(Onboarding, FullRunLogsEachPageAndFinishesIntoTheMainFrame)
{
    model = makeViewModel(0);
    QList<bool> switches;
    model->setRootSwitch([&](bool animated) { switches.append(animated); });
    auto* view = show(*model);
    ASSERT_NE(view, nullptr);
    auto* button = harness.find(QStringLiteral("continueButton"), view);
    auto* pager = harness.find(QStringLiteral("pager"), view);

    for (int expected = 1; expected <= 4; ++expected) {
        harness.click(button);
        EXPECT_EQ(model->page(), expected);
        EXPECT_EQ(pager->property("currentIndex").toInt(), expected);
        EXPECT_TRUE(switches.isEmpty());
    }
    // Before the final click the flag is absent altogether (nullopt), not stored as false.
    EXPECT_EQ(Storage::shared()->storedValue<bool>(StorageKey::isOnboardingViewed), std::nullopt);
    harness.click(button);

    EXPECT_EQ(model->page(), 4);
    EXPECT_EQ(Storage::shared()->storedValue<bool>(StorageKey::isOnboardingViewed), true);
    EXPECT_EQ(switches, QList<bool> { true });
    // Six screen views for one show plus five clicks, with Onboarding_1 appearing twice.
    EXPECT_EQ(screenNames(),
        (QStringList {
            "Onboarding_1", "Onboarding_1", "Onboarding_2", "Onboarding_3", "Onboarding_4", "Onboarding_5" }));
    // One medium impact per click, five in all.
    EXPECT_EQ(Haptics::shared()->recorded().calls(), QStringList(5, QStringLiteral("impact medium")));
}

TEST_F(Onboarding, PagesShowTheirTextsInOrder)
{
    // The static page table must hold five pages whose images follow the listed names, which skip
    // "onb.bg.4".
    const auto& pages = OnboardingViewModel::onboardingPages();
    ASSERT_EQ(pages.size(), 5u);
    const char* images[] = { "onb.bg.1", "onb.bg.2", "onb.bg.3", "onb.bg.5", "onb.bg.6" };
    for (std::size_t i = 0; i < pages.size(); ++i)
        EXPECT_EQ(pages[i].image, QString::fromLatin1(images[i]));
    EXPECT_EQ(pages[0].title, QStringLiteral("Welcome to Quendra!"));
    EXPECT_EQ(pages[2].subtitle, QStringLiteral("Enhance image quality, expand edges,\nremove backgrounds and more"));
    EXPECT_EQ(pages[4].title, QStringLiteral("Don't waste Time"));

    model = makeViewModel(0);
    // With Fatal mode, the tester aborts on any inconsistency the list model shows while the
    // tester lives.
    QAbstractItemModelTester tester(model->pageList(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    const OnboardingPageListModel& rows = *model->pageList();
    ASSERT_EQ(rows.rowCount(), 5);
    for (int row = 0; row < rows.rowCount(); ++row) {
        const auto& page = pages[static_cast<std::size_t>(row)];
        EXPECT_EQ(rows.data(rows.index(row), OnboardingPageListModel::TitleRole).toString(), page.title) << row;
        EXPECT_EQ(rows.data(rows.index(row), OnboardingPageListModel::SubtitleRole).toString(), page.subtitle) << row;
        EXPECT_EQ(rows.data(rows.index(row), OnboardingPageListModel::ImageRole).toString(), page.image) << row;
    }
    auto* view = show(*model);
    auto* first = harness.find(QStringLiteral("page0"), view);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(harness.find(QStringLiteral("title"), first)->property("text").toString(), pages[0].title);
    EXPECT_EQ(harness.find(QStringLiteral("subtitle"), first)->property("text").toString(), pages[0].subtitle);
    EXPECT_EQ(
        harness.find(QStringLiteral("continueButton"), view)->property("text").toString(), QStringLiteral("Continue"));
}

// Each case runs the same path: page 1, back to 0, page 1 again, then page 2. With 5 images and a
// router, the first reach of page 1 asks for one review and the second reach does not, so the
// count is 1; every other case expects 0.
TEST_F(Onboarding, ReviewIsRequestedOnceOnTheSecondPageOnlyInTheRatingMode)
{
    const struct {
        int numberOfImages;
        bool withRouter;
        int requests;
    } cases[] = { { 5, true, 1 }, { 0, true, 0 }, { 4, true, 0 }, { 6, true, 0 }, { 5, false, 0 } };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.numberOfImages);
        // The recorder is shared by all cases, so it is reset before each case.
        StoreReview::shared()->recorded().clear();
        auto reviewed = makeViewModel(entry.numberOfImages, entry.withRouter);
        // Building the model alone must not ask for a review.
        EXPECT_TRUE(StoreReview::shared()->recorded().calls().isEmpty());
        reviewed->nextPage();
        reviewed->setPage(0);
        reviewed->nextPage();
        reviewed->nextPage();
        EXPECT_EQ(StoreReview::shared()->recorded().calls().size(), entry.requests);
        if (entry.withRouter) {
            // The router's flag must agree with the recorder: set exactly when one request was
            // made.
            EXPECT_EQ(reviewed->router()->rateRequested, entry.requests == 1);
        }
    }
}

// After two nextPage calls the model is on page 2. Dots 0 to 2 take the app colour and dots 3 and
// 4 the faint w25 colour, and all five are 24 by 6.
TEST_F(Onboarding, DotsShowTheProgress)
{
    model = makeViewModel(0);
    auto* view = show(*model);
    model->nextPage();
    model->nextPage();
    for (int i = 0; i < 5; ++i) {
        auto* dot = harness.find(QStringLiteral("dot%1").arg(i), view);
        ASSERT_NE(dot, nullptr);
        EXPECT_EQ(dot->property("color").value<QColor>(), namedColor(i <= 2 ? ColorName::app : ColorName::w25)) << i;
        EXPECT_DOUBLE_EQ(dot->width(), 24.0);
        EXPECT_DOUBLE_EQ(dot->height(), 6.0);
    }
}

TEST_F(Onboarding, SwipeLeavesThePageUnchanged)
{
    model = makeViewModel(0);
    auto* view = show(*model);
    auto* pager = harness.find(QStringLiteral("pager"), view);
    // The drag starts 20 px inside the pager's right edge, halfway down, in scene coordinates.
    const QPoint start = pager->mapToScene(QPointF(pager->width() - 20, pager->height() / 2)).toPoint();
    QTest::mousePress(&harness.window(), Qt::LeftButton, Qt::NoModifier, start);
    // Ten moves of 30 px each, 10 ms apart, drag 300 px to the left before release.
    for (int step = 1; step <= 10; ++step)
        QTest::mouseMove(&harness.window(), start - QPoint(step * 30, 0), 10);
    QTest::mouseRelease(&harness.window(), Qt::LeftButton, Qt::NoModifier, start - QPoint(300, 0));
    // The 400 ms wait lets any flick or snap animation finish before the page and contentX are
    // read.
    QmlHarness::wait(400);
    EXPECT_EQ(model->page(), 0);
    EXPECT_DOUBLE_EQ(pager->property("contentX").toDouble(), 0.0);
}

// Runs once in rating mode (5 images) and once without (0). In rating mode subtitles sit at half
// opacity and the continue pulse runs.
TEST_F(Onboarding, RatingModeDimsSubtitlesAndPulsesContinue)
{
    for (int numberOfImages : { 5, 0 }) {
        SCOPED_TRACE(numberOfImages);
        auto rated = makeViewModel(numberOfImages);
        // A harness per iteration is declared after `rated`, so its view is destroyed before the
        // model at the end of each pass.
        QmlHarness local;
        auto* view = local.load(R"(
            import QtQuick
            import Quendra.Screens.Onboarding
            OnboardingView {})",
            { { QStringLiteral("viewModel"), QVariant::fromValue(rated.get()) } });
        const bool rating = numberOfImages == 5;
        auto* subtitle = local.find(QStringLiteral("subtitle"), local.find(QStringLiteral("page0"), view));
        EXPECT_DOUBLE_EQ(subtitle->opacity(), rating ? 0.5 : 1.0);
        auto* pulse = local.find(QStringLiteral("continuePulse"), view);
        EXPECT_EQ(pulse->property("pulsing").toBool(), rating);
        // Starts at 1.0, so only growth above normal size counts and a shrinking scale never does.
        double largest = 1.0;
        // A pulse grows for 330 ms: 400 ms without growth means there is none.
        const bool grew = QmlHarness::waitFor(
            [&] {
                largest = std::max(largest, pulse->scale());
                return largest > 1.009;
            },
            rating ? 1500 : 400);
        EXPECT_EQ(grew, rating);
        // Growth beyond 1 percent fails, whichever mode is running.
        EXPECT_LE(largest, 1.01);
    }
}
