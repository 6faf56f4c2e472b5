/*
 * End-to-end tests of the home and tools pages. They cover the catalogue's sections and tools on
 * screen, a style card opening the picker, and a slide's button switching tab. They also cover
 * tool runs, with their consent alert, request fields, preview, history records and failure
 * toasts. After the base SetUp, HomeFlows dismisses any popup and clears the recorder, so
 * shownPopups lists only this test's popups. It adds helpers to scroll the home page, run a tool
 * from it, and wait for the generation session to go idle. History counts are taken at each test's
 * start because the history is shared across the process.
 */
#include "AppFixture.h"
#include "support/HistoryFolder.h"

#include "generation/GenerationSession.h"
#include "platform/NavigationController.h"
#include "screens/expandimage/ExpandImageViewModel.h"
#include "screens/home/HomeViewModel.h"
#include "screens/imagepicker/ImagePickerViewModel.h"
#include "screens/preview/ImagePreviewViewModel.h"
#include "screens/tools/AIToolsViewModel.h"
#include "services/CatalogueStore.h"
#include "services/DataBase.h"
#include "services/PopupPresenter.h"
#include "support/doubles/PopupRecorder.h"
#include "ui/RootViewModel.h"

#include <QQuickItem>
#include <QTest>

namespace
{

class HomeFlows : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        PopupPresenter::dismiss();
        clearShownPopups();
    }

    RootViewModel* root() const { return AppDelegate::shared()->viewModel(); }
    HomeViewModel* home() const { return pageAs<HomeViewModel>(root()->homeViewModel); }

    // Scrolls the home page so that the item is on screen.
    void scrollTo(const QString& objectName)
    {
        QQuickItem* target = find(objectName);
        ASSERT_NE(target, nullptr) << objectName.toStdString();
        QQuickItem* scroll = find(QStringLiteral("scroll"));
        // The target's top in the content item's coordinates, which is its offset from the top of
        // the scrollable content.
        const qreal y = target->mapToItem(scroll->property("contentItem").value<QQuickItem*>(), QPointF()).y();
        // Puts the target 200 px below the top edge, or at the very top when it is nearer: y = 950
        // gives contentY 750, and y = 120 gives 0.
        scroll->setProperty("contentY", std::max(0.0, y - 200));
        ASSERT_TRUE(waitFor([&] {
            // Re-mapped on each poll while the view settles; the target's vertical centre must
            // fall within the scroll's height.
            const qreal centre = target->mapToItem(scroll, QPointF(0, target->height() / 2)).y();
            return centre > 0 && centre < scroll->height();
        })) << objectName.toStdString()
            << " never came on screen";
    }

    // Taps the tool, answers the picker with a photo and waits for the consent alert or the
    // request that needs none.
    void useTool(const QString& id, const QString& photo)
    {
        tap(QStringLiteral("tool.") + id);
        // The tool tap opens the picker, which is answered here; the caller waits for whatever
        // follows.
        pickPhoto(photo);
    }

    bool overlayGone() const
    {
        // Polls the shared session's busy flag for up to 20 s, not the overlay item.
        return waitFor([this] { return !AppDelegate::shared()->session()->isBusy(); }, 20000);
    }
};

} // namespace

TEST_F(HomeFlows, TheHomePageShowsTheCataloguesSectionsAndTools)
{
    const std::vector<StyleSection> sections = CatalogueStore::shared()->sections();
    ASSERT_FALSE(sections.empty());
    // Each section is waited for on its own, so a failure names the missing id.
    for (const StyleSection& section : sections) {
        EXPECT_TRUE(waitFor([&] { return find(QStringLiteral("section.") + section.id) != nullptr; }))
            << section.id.toStdString();
    }
    const std::optional<HomeContent> content = CatalogueStore::shared()->homeContent();
    for (const AITool& tool : content->ai_tools)
        EXPECT_NE(find(QStringLiteral("tool.") + tool.id), nullptr) << tool.id.toStdString();
    // The title shown at the start belongs to the first slide.
    EXPECT_EQ(find(QStringLiteral("slideTitle"))->property("text").toString(), content->slider.front().style_title);
}

TEST_F(HomeFlows, AStyleCardOpensTheFirstScreenOfItsFlow)
{
    // The card may lie below the visible area, so it is scrolled into view before the tap.
    scrollTo(QStringLiteral("style.toon"));
    tap(QStringLiteral("style.toon"));
    ASSERT_TRUE(waitFor([this] { return topScreen<ImagePickerViewModel>() != nullptr; }));
    EXPECT_EQ(topScreen<ImagePickerViewModel>()->payload()->style.id, QStringLiteral("toon"));
}

TEST_F(HomeFlows, TryItOnTheRedressSlideShowsTheOutfitPage)
{
    const auto& slides = home()->slides();
    const auto redress = std::find_if(
        slides.begin(), slides.end(), [](const SliderContent& slide) { return slide.section_id == "redress"; });
    ASSERT_NE(redress, slides.end());
    const int page = static_cast<int>(redress - slides.begin());
    // Sets the page in the view model; the pager then carries the slide there.
    home()->setPage(page);
    // The button is tapped where the slide rests, once the pager has carried it there.
    QQuickItem* pager = find(QStringLiteral("pager"));
    ASSERT_NE(pager, nullptr);
    ASSERT_TRUE(waitFor([&] {
        return pager->property("currentIndex").toInt() == page
            && qFuzzyCompare(1 + pager->property("contentX").toReal(), 1 + page * pager->width());
    }));
    const auto screens = navigation()->viewControllers().size();
    tap(QStringLiteral("tryItButton"));
    EXPECT_EQ(root()->page(), Tab::dress);
    // The button switches to the dress tab without pushing a screen.
    EXPECT_EQ(navigation()->viewControllers().size(), screens);
}

TEST_F(HomeFlows, AToolAsksConsentOnceThenPreviewsItsResultAndKeepsIt)
{
    const int historyBefore = HistoryFolder::history().allHistory().size();
    const QString photo = photoFile(640, 480);
    useTool(QStringLiteral("enhance"), photo);
    // The photo alone brings up the consent alert, and nothing is sent before it is allowed.
    ASSERT_TRUE(waitFor([this] { return find(QStringLiteral("allowButton")) != nullptr; }));
    EXPECT_TRUE(requestsTo(QStringLiteral("/aitool")).empty());
    tap(QStringLiteral("allowButton"));

    ASSERT_TRUE(waitFor([this] { return topScreen<ImagePreviewViewModel>() != nullptr; }, 20000));
    EXPECT_TRUE(overlayGone());
    const auto requests = requestsTo(QStringLiteral("/aitool"));
    ASSERT_EQ(requests.size(), 1u);
    // The form body is parsed into fields: enhance sends its tool name and no prompt.
    const auto fields = formFields(bodyOf(requests.front()));
    EXPECT_EQ(fields.at("tool"), "enhance");
    EXPECT_EQ(fields.count("prompt"), 0u);
    auto* preview = topScreen<ImagePreviewViewModel>();
    ASSERT_TRUE(preview->originalimage().has_value());
    // The preview keeps the picked 640×480 photo as its original.
    EXPECT_EQ(preview->originalimage()->size(), QSize(640, 480));
    EXPECT_TRUE(waitFor([&] { return HistoryFolder::history().allHistory().size() == historyBefore + 1; }));

    // Back on the home page, the next tool runs without asking.
    navigation()->popViewController(false);
    useTool(QStringLiteral("flashlight"), photo);
    EXPECT_TRUE(waitFor([this] { return requestsTo(QStringLiteral("/aitool")).size() == 2; }, 20000));
    EXPECT_EQ(find(QStringLiteral("allowButton")), nullptr);
    EXPECT_TRUE(overlayGone());
}

TEST_F(HomeFlows, ExpandingTo916SendsTheRatioAndKeepsNoHistory)
{
    const int historyBefore = HistoryFolder::history().allHistory().size();
    useTool(QStringLiteral("expand_image"), photoFile(400, 300));
    // The expansion opens its own screen first, with no consent alert at that point.
    ASSERT_TRUE(waitFor([this] { return topScreen<ExpandImageViewModel>() != nullptr; }));
    EXPECT_EQ(find(QStringLiteral("allowButton")), nullptr);
    scrollTo(QStringLiteral("ratio.9:16"));
    tap(QStringLiteral("ratio.9:16"));
    ASSERT_TRUE(waitFor([this] { return topScreen<ImagePreviewViewModel>() != nullptr; }, 20000));
    const auto requests = requestsTo(QStringLiteral("/aitool"));
    ASSERT_EQ(requests.size(), 1u);
    const auto fields = formFields(bodyOf(requests.front()));
    // The chosen ratio travels as the prompt.
    EXPECT_EQ(fields.at("prompt"), "9:16");
    EXPECT_EQ(fields.at("tool"), "expand_image");
    EXPECT_FALSE(topScreen<ImagePreviewViewModel>()->originalimage().has_value());
    // A history save would be written by then: the preview came after the answer, and the save
    // of a small result takes a few milliseconds on the history queue.
    QTest::qWait(300);
    EXPECT_EQ(HistoryFolder::history().allHistory().size(), historyBefore);
}

TEST_F(HomeFlows, AFailingToolShowsItsToastAndRemovesTheOverlay)
{
    const int historyBefore = HistoryFolder::history().allHistory().size();
    // Consent is given upfront, so the request goes out without the alert.
    AppDelegate::shared()->session()->confirmUpload();
    // The backend's next answer is an error.
    backend.answerNextWith("error");
    useTool(QStringLiteral("remove_background"), photoFile(320, 240));
    ASSERT_TRUE(waitFor([this] { return !shownPopups().isEmpty(); }, 20000));
    // The failure toast lasts 3 and carries text.
    EXPECT_EQ(shownPopups().constLast().duration, 3);
    EXPECT_FALSE(shownPopups().constLast().text.isEmpty());
    EXPECT_TRUE(overlayGone());
    // The overlay fades out, then goes.
    EXPECT_TRUE(waitFor([&] {
        auto* overlay = find(QStringLiteral("processingOverlay"));
        return overlay == nullptr || !overlay->property("active").toBool();
    }));
    EXPECT_EQ(HistoryFolder::history().allHistory().size(), historyBefore);
}

TEST_F(HomeFlows, TheToolsModelPreviewsThroughItsOwnRouterAndOpensTheExpansion)
{
    // The tools page's view model, driven directly rather than through its controls.
    AIToolsViewModel* tools = pageAs<AIToolsViewModel>(root()->aiToolsViewModel);
    ASSERT_NE(tools, nullptr);
    ASSERT_NE(tools->router(), nullptr);
    // Looks a tool up by id; a missing id fails the test and yields a default AITool.
    const auto toolNamed = [&](const char* id) {
        const auto& all = tools->aiTools();
        const auto found
            = std::find_if(all.begin(), all.end(), [&](const AITool& tool) { return tool.id == QLatin1String(id); });
        EXPECT_NE(found, all.end()) << id;
        return found == all.end() ? AITool {} : *found;
    };
    QImage photo(320, 240, QImage::Format_RGB32);
    // A flat colour, so the preview's original can be compared with the photo exactly.
    photo.fill(Qt::darkCyan);

    // A run: no consent asked here, the preview of the result above the main frame, one record.
    const int historyBefore = HistoryFolder::history().allHistory().size();
    tools->applyTool(photo, toolNamed("enhance"));
    ASSERT_TRUE(waitFor([this] { return topScreen<ImagePreviewViewModel>() != nullptr; }, 20000));
    EXPECT_TRUE(overlayGone());
    const ImagePreviewViewModel* preview = topScreen<ImagePreviewViewModel>();
    // The image passed in comes back as the original, with the tool attached.
    EXPECT_EQ(preview->originalimage(), photo);
    EXPECT_EQ(preview->tool(), toolNamed("enhance"));
    EXPECT_EQ(navigation()->viewControllers().size(), 2) << "pushed above the main frame";
    EXPECT_TRUE(waitFor([&] { return HistoryFolder::history().allHistory().size() == historyBefore + 1; }));
    navigation()->popViewController(false);

    // A failed run: its toast, no preview, nothing kept.
    backend.answerNextWith("error");
    tools->applyTool(photo, toolNamed("enhance"));
    ASSERT_TRUE(waitFor([this] { return !shownPopups().isEmpty(); }, 20000));
    EXPECT_EQ(shownPopups().constLast().duration, 3);
    EXPECT_TRUE(overlayGone());
    EXPECT_EQ(topScreen<ImagePreviewViewModel>(), nullptr);
    // The count stays at the one record from the successful run.
    EXPECT_EQ(HistoryFolder::history().allHistory().size(), historyBefore + 1);

    // The expansion is a screen of its own, sending nothing until a ratio is chosen; its back
    // action returns to the main frame.
    const auto sent = requestsTo(QStringLiteral("/aitool")).size();
    tools->applyTool(photo, toolNamed("expand_image"));
    ASSERT_TRUE(waitFor([this] { return topScreen<ExpandImageViewModel>() != nullptr; }));
    EXPECT_EQ(navigation()->viewControllers().size(), 2);
    EXPECT_EQ(requestsTo(QStringLiteral("/aitool")).size(), sent);
    // back() pops the expansion, leaving the main frame on top.
    topScreen<ExpandImageViewModel>()->back();
    ASSERT_TRUE(waitFor([this] { return navigation()->viewControllers().size() == 1; }));
    EXPECT_EQ(topController(), mainFrame());
}
