/*
 * Loads a HomeView in QML over a HomeViewModel built from a catalogue the fixture launches, then
 * checks its layout, the slide pager, the requests a card opens, the consent alert and
 * pull-to-refresh. Each test calls show first: it launches the content, builds the model and loads
 * the view with a repeating timer, binding the model as the viewModel property. Tests then drive
 * the model directly, or the window with synthetic mouse events, and wait on the model's state or
 * on named items found through item.
 */
#include "HomeFixture.h"

#include "generation/UploadConsent.h"

#include <QtQuickTest/quicktest.h>

#include <QTest>
#include <QTimer>

#include <functional>

namespace
{

// Builds `count` tool entries with ids tool0 upward and titles "Tool 0" upward, each with an empty
// image and blending off; tools(2) gives tool0 and tool1, and tools(0) gives an empty array.
nlohmann::json tools(int count)
{
    nlohmann::json list = nlohmann::json::array();
    for (int index = 0; index < count; ++index) {
        list.push_back({ { "id", "tool" + std::to_string(index) }, { "title", "Tool " + std::to_string(index) },
            { "image", "" }, { "blending", false } });
    }
    return list;
}

class HomePage : public HomeFixture
{
protected:
    // The content is launched before makeModel, and the interval fills %1 in the Timer. The
    // default of 100000 ms keeps the timer from firing within a test, so the slider only turns in
    // tests that pass a short interval. The result is the loaded root item, which tests assert is
    // not null.
    QQuickItem* show(const nlohmann::json& content, int timerInterval = 100000)
    {
        launch(content);
        model = makeModel();
        return harness.load(QStringLiteral(R"(
            import QtQuick
            import Quendra.Screens.Home
            HomeView {
                timer: Timer { objectName: "timer"; interval: %1; repeat: true; running: true }
            })")
                                .arg(timerInterval)
                                .toUtf8(),
            { { QStringLiteral("viewModel"), QVariant::fromValue(model.get()) } });
    }

    QQuickItem* item(const QString& name) const { return harness.find(name); }

    // The model goes after the view that shows it.
    std::unique_ptr<HomeViewModel> model;
    // Members are destroyed in reverse order, so this harness and its view go before the model
    // declared above it.
    QmlHarness harness;
};

} // namespace

TEST_F(HomePage, ShowsSlidesToolsSectionsAndTheClosingLines)
{
    ASSERT_NE(show(catalogue({ section("anime", { style("a"), style("b") }), section("toys", { style("c") }) },
                  { slide("anime", "a") }, tools(4))),
        nullptr);
    EXPECT_EQ(item(QStringLiteral("navigationBar"))->property("title").toString(), QStringLiteral("Quendra"));
    EXPECT_EQ(item(QStringLiteral("slideTitle"))->property("text").toString(), QStringLiteral("Slide a"));
    EXPECT_TRUE(item(QStringLiteral("aiToolsBar"))->isVisible());

    // Four tools: a row of three, then one under the first.
    QList<QPointF> tools;
    for (int index = 0; index < 4; ++index)
        tools.append(item(QStringLiteral("tool.tool%1").arg(index))->mapToScene({ 0, 0 }));
    // The third tool shares the first one's y while x grows across the row, so three fit per row.
    // The fourth wraps below, at the first one's x.
    EXPECT_DOUBLE_EQ(tools[0].y(), tools[2].y());
    EXPECT_LT(tools[0].x(), tools[1].x());
    EXPECT_LT(tools[1].x(), tools[2].x());
    EXPECT_GT(tools[3].y(), tools[0].y());
    EXPECT_DOUBLE_EQ(tools[3].x(), tools[0].x());

    auto* card = item(QStringLiteral("style.a"));
    ASSERT_NE(card, nullptr);
    // Cards are 140 by 180, and the first one starts 16 points from the scene's left edge.
    EXPECT_EQ(card->size(), QSizeF(140, 180));
    EXPECT_DOUBLE_EQ(card->mapToScene({ 0, 0 }).x(), 16);
    EXPECT_NE(item(QStringLiteral("section.toys")), nullptr);
    EXPECT_EQ(item(QStringLiteral("closingText"))->property("text").toString(),
        QStringLiteral("Do you want more styles?\nContact is via Settings"));
}

// catalogue is called here without tools, and the slide loses its section_title, so both the tool
// bar and the second slide line are expected hidden.
TEST_F(HomePage, WithoutToolsThereIsNoToolBarAndASlideWithoutSectionTitleShowsOneLine)
{
    nlohmann::json entry = slide("anime", "a");
    entry.erase("section_title");
    ASSERT_NE(show(catalogue({ section("anime", { style("a") }) }, { entry })), nullptr);
    EXPECT_FALSE(item(QStringLiteral("aiToolsBar"))->isVisible());
    EXPECT_FALSE(item(QStringLiteral("slideSubtitle"))->isVisible());
}

TEST_F(HomePage, OnlyTheTimerTurnsTheSlider)
{
    // Three slides with a 150 ms timer: the page goes from 0 to 1, and reaching 0 again means it
    // passed 2 and wrapped. With the pager not interactive, the timer is the only thing that moves
    // it.
    ASSERT_NE(
        show(
            catalogue(nlohmann::json::array(), { slide("anime", "a"), slide("anime", "b"), slide("anime", "c") }), 150),
        nullptr);
    auto* pager = item(QStringLiteral("pager"));
    EXPECT_FALSE(pager->property("interactive").toBool());
    EXPECT_EQ(model->page(), 0);
    ASSERT_TRUE(QmlHarness::waitFor([&] { return model->page() == 1; }));
    EXPECT_EQ(pager->property("currentIndex").toInt(), 1);
    ASSERT_TRUE(QmlHarness::waitFor([&] { return model->page() == 0; }));
}

TEST_F(HomePage, TheSliderSlidesOnlyWhereItIsSeen)
{
    ASSERT_NE(show(catalogue(nlohmann::json::array(), { slide("anime", "a"), slide("anime", "b") })), nullptr);
    auto* pager = item(QStringLiteral("pager"));
    auto* title = item(QStringLiteral("slideTitle"));
    const auto contentX = [pager] { return pager->property("contentX").toDouble(); };
    // The positions the pager passes through while `change` runs and it settles at `page`.
    const auto positionsWhile = [&](const std::function<void()>& change, int page) {
        // Polls contentX every 5 ms and records only changes. A jump therefore leaves exactly two
        // entries, start and end, while an animated slide leaves several.
        QList<double> positions { contentX() };
        QTimer sampler;
        QObject::connect(&sampler, &QTimer::timeout, [&] {
            if (positions.last() != contentX())
                positions.append(contentX());
        });
        sampler.start(5);
        change();
        // The pager has settled when contentX equals page times its width; page 1 settles at one
        // pager width.
        EXPECT_TRUE(QmlHarness::waitFor([&] { return contentX() == page * pager->width(); }, 2000));
        // Lets the sampler run a few more ticks after settling, so any later movement would still
        // be recorded.
        QmlHarness::wait(20);
        return positions;
    };

    // More than three recorded positions means the pager passed through in-between offsets, i.e.
    // it animated.
    EXPECT_GT(positionsWhile([&] { model->setPage(1); }, 1).size(), 3) << "a page turn on screen slides";
    EXPECT_EQ(title->property("text").toString(), QStringLiteral("Slide b"));

    // Covered, as the main frame is under a pushed screen: the slider stands still...
    pager->parentItem()->setVisible(false);
    model->setPage(0);
    // The model is already at page 0, but after 500 ms the hidden pager must still sit at one
    // width, with the title still on slide b.
    QmlHarness::wait(500);
    EXPECT_EQ(contentX(), pager->width()) << "a covered slider stands still";
    EXPECT_EQ(title->property("text").toString(), QStringLiteral("Slide b"));
    // ...and shown again it jumps to the page the timer has reached.
    const auto shown = positionsWhile([&] { pager->parentItem()->setVisible(true); }, 0);
    // Exactly the start and end offsets, with nothing between: the pager jumped rather than slid.
    EXPECT_EQ(shown, (QList<double> { pager->width(), 0.0 })) << "a covered slider jumps when shown";
    EXPECT_EQ(title->property("text").toString(), QStringLiteral("Slide a"));
}

TEST_F(HomePage, ACardOpensItsStyleFromItsOwnSection)
{
    ASSERT_NE(show(catalogue({ section("toys", { style("c", { "items" }) }), section("popular", { style("only") }) },
                  { slide("toys", "c") })),
        nullptr);
    // Off the centre, where a picture that failed to load has its reload button; once the
    // layouts have placed the card.
    auto* card = item(QStringLiteral("style.c"));
    ASSERT_NE(card, nullptr);
    // The click point is mapped from the card's geometry, so the layouts must have placed the card
    // before it is computed.
    ASSERT_TRUE(QQuickTest::qWaitForPolish(&harness.window()));
    // In a 140 by 180 card, (70, 170) is the horizontal middle, 10 points above the bottom edge.
    QTest::mouseClick(&harness.window(), Qt::LeftButton, {}, card->mapToScene({ 70, 170 }).toPoint());
    ASSERT_EQ(requests.opened.size(), 1u);
    EXPECT_EQ(requests.opened.front().screen, QStringLiteral("itemsPicker"));
    // The card belongs to toys, and the payload must carry that section rather than popular.
    EXPECT_EQ(requests.opened.front().payload->section.id, QStringLiteral("toys"));

    harness.click(item(QStringLiteral("tryItButton")));
    EXPECT_EQ(requests.opened.size(), 2u);
}

TEST_F(HomePage, TheConsentAlertFollowsTheModelAndAllowStoresTheConsent)
{
    ASSERT_NE(show(catalogue(nlohmann::json::array(), { slide("anime", "a") })), nullptr);
    // The alert is the window's, above every screen.
    QmlHarness layer;
    // The alert lives in a separate GenerationLayer, bound to the same session the fixture gives
    // the model.
    ASSERT_NE(layer.load(R"(
        import Quendra.Generation
        GenerationLayer {})",
                  { { QStringLiteral("session"), QVariant::fromValue(&session) } }),
        nullptr);
    session.setConsentPresented(true);
    auto* allow = layer.find<QQuickItem>(QStringLiteral("allowButton"), &layer.window());
    // The button is looked up again on each poll and must be visible and fully opaque, so the
    // click is made only once it is fully shown.
    ASSERT_TRUE(QmlHarness::waitFor([&] {
        allow = layer.find<QQuickItem>(QStringLiteral("allowButton"), layer.window().contentItem());
        return allow && allow->isVisible() && allow->opacity() == 1.0;
    }));
    layer.click(allow);
    // Allowing both closes the alert and stores the consent, checked through UploadConsent and
    // through the storage key.
    EXPECT_FALSE(session.isConsentPresented());
    EXPECT_TRUE(UploadConsent::isStored());
    EXPECT_EQ(Storage::shared()->storedValue<bool>(StorageKey::isUserConfirmUploading), true);
}

TEST_F(HomePage, PullingThePageDownRefreshesOnce)
{
    ASSERT_NE(show(catalogue({ section("anime", { style("a") }) }, { slide("anime", "a") })), nullptr);
    // The backend now serves a second section. The model can only reach two styles by fetching
    // again, which the drag below must trigger.
    backend().setCatalogue(
        catalogue({ section("anime", { style("a") }), section("toys", { style("b") }) }, { slide("anime", "a") }));
    auto* scroll = item(QStringLiteral("scroll"));
    // The press starts 150 points down the scroll view, at its horizontal centre.
    const QPoint start = scroll->mapToScene({ scroll->width() / 2, 150 }).toPoint();
    QTest::mousePress(&harness.window(), Qt::LeftButton, {}, start);
    // Twenty 15-point moves, 10 ms apart, drag the page down 300 points. The release happens at
    // that same offset.
    for (int step = 1; step <= 20; ++step) {
        QTest::mouseMove(&harness.window(), start + QPoint(0, step * 15));
        QTest::qWait(10);
    }
    QTest::mouseRelease(&harness.window(), Qt::LeftButton, {}, start + QPoint(0, 300));
    ASSERT_TRUE(QmlHarness::waitFor([&] { return model->styles().size() == 2; }));
    EXPECT_FALSE(model->isRefreshing());
}
