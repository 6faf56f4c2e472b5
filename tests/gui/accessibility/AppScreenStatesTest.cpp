/*
 * Tests that drive the launched application and the screens its routers push, checking each state
 * with the fixture's `readable()`, which waits for pushes and layout to settle and then checks
 * every control for a name. `AppScreenStates` adds `launch`, which stores the onboarding flag and
 * installs an `AppDelegate` root on the fixture's window, so later lookups go through the
 * delegate's root rather than the fixture's stack. Each test moves one screen through its states
 * (empty, chosen, filled) and checks after every step. The delegate lives until `TearDown`, which
 * releases it before the base fixture's own teardown.
 */
#include "ScreenStates.h"

#include "app/AppDelegate.h"
#include "platform/FatalMessage.h"
#include "platform/Haptics.h"
#include "screens/expandimage/ExpandImageRouter.h"
#include "screens/expandimage/ExpandImageViewModel.h"
#include "screens/genderpicker/GenderPickerRouter.h"
#include "screens/genderpicker/GenderPickerViewModel.h"
#include "screens/history/HistoryRouter.h"
#include "screens/itemspicker/ItemsPickerRouter.h"
#include "screens/itemspicker/ItemsPickerViewModel.h"
#include "screens/onboarding/OnboardingViewModel.h"
#include "screens/titleinput/TitleInputRouter.h"
#include "screens/titleinput/TitleInputViewModel.h"
#include "services/CatalogueStore.h"
#include "services/Storage.h"
#include "support/HeldGeneration.h"
#include "support/HistoryFolder.h"
#include "support/HistoryScreenServices.h"
#include "support/QmlHarness.h"
#include "support/TaskRunner.h"
#include "ui/RootViewModel.h"

#include <QTimer>

namespace
{

std::shared_ptr<GeneratorPayload> payloadFor(const char* styleId)
{
    auto payload = std::make_shared<GeneratorPayload>();
    payload->style.id = QString::fromLatin1(styleId);
    // Every payload gets the same four-step flow. Only the style id differs between calls.
    payload->style.flow = std::vector { Routing::gender, Routing::items, Routing::box, Routing::photoPicker };
    return payload;
}

// The launched application (onboarding, the main frame on each tab) and the screens the pages
// push.
class AppScreenStates : public ScreenStates
{
protected:
    void TearDown() override
    {
        // The delegate was built over the fixture's window, so it is released before the base
        // fixture's teardown runs.
        delegate.reset();
        ScreenStates::TearDown();
    }

    // The application's root as a launch installs it.
    void launch(bool onboardingViewed)
    {
        // The flag has to be stored before `setRoot` runs. With false, the onboarding becomes the
        // window's root (see `OnboardingPageByPage`); with true, the main frame does.
        Storage::shared()->storeValue(onboardingViewed, StorageKey::isOnboardingViewed);
        delegate = std::make_unique<AppDelegate>(window.get(), HistoryFolder::history());
        delegate->setRoot(false);
    }

    std::unique_ptr<AppDelegate> delegate;
};

} // namespace

TEST_F(AppScreenStates, TheStyleQuestionsBeforeAndAfterAnAnswer)
{
    auto payload = payloadFor("jdm");
    pushGenderPicker(Router(root), payload, Storage::shared(), Haptics::shared());
    auto* gender = top<GenderPickerViewModel>();
    ASSERT_NE(gender, nullptr);
    EXPECT_TRUE(readable()) << "no character chosen";
    // The same screen is checked again after the model changes, so both the unanswered and the
    // answered layouts are read.
    gender->selectGender(Gender::cat);
    EXPECT_TRUE(readable()) << "a character chosen";

    pushItemsPicker(Router(root), payload);
    auto* items = top<ItemsPickerViewModel>();
    ASSERT_NE(items, nullptr);
    EXPECT_TRUE(readable()) << "no attribute chosen";
    items->toggleItem(AttributeItem::camera);
    items->setCustomItems(QStringLiteral("Spoiler"));
    EXPECT_TRUE(readable()) << "attributes chosen and typed";

    // A plain title, a box's card and a toy's colour.
    for (const char* styleId : { "jdm", "lego", "monster" }) {
        SCOPED_TRACE(styleId);
        pushTitleInput(Router(root), payloadFor(styleId));
        auto* title = top<TitleInputViewModel>();
        ASSERT_NE(title, nullptr);
        EXPECT_TRUE(readable()) << "no title";
        title->setText(QStringLiteral("Fast"));
        // Whether cards or colours are offered depends on the style. Each branch runs only for the
        // styles that offer that choice.
        if (title->offersCards())
            title->selectCardAt(1);
        if (title->offersColors())
            title->selectColorAt(1);
        EXPECT_TRUE(readable()) << "a title and its choice";
    }
}

TEST_F(AppScreenStates, TheExpansionAndTheHistoryEmptyAndFilled)
{
    pushExpandImage(Router(root), photo(Qt::darkCyan),
        AITool { QStringLiteral("expand_image"), QStringLiteral("Expand"), QString(), false }, &session);
    ASSERT_NE(top<ExpandImageViewModel>(), nullptr);
    EXPECT_TRUE(readable()) << "the expansion";

    // The folder is emptied first so that the first push shows the empty history.
    HistoryFolder::clear();
    pushHistory(Router(root), historyScreenServices());
    ASSERT_TRUE(waitForTransitions());
    EXPECT_TRUE(readable()) << "an empty history";
    // The empty history is popped so that the filled one is pushed onto the same stack level, not
    // stacked over it.
    navigation->popViewController(false);

    HistoryFolder::add(HistoryFolder::picture(Qt::red), 20);
    // The null image is the "lost" result named in the check's message, next to the red picture.
    HistoryFolder::add(QImage(), 10);
    pushHistory(Router(root), historyScreenServices());
    ASSERT_TRUE(waitForTransitions());
    // The rows load after the push settles, so the check waits for a row's `deleteButton` to
    // exist.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return QmlHarness::findObject(QStringLiteral("deleteButton"), quickWindow->contentItem()) != nullptr; }));
    EXPECT_TRUE(readable()) << "a history with a result and a lost one";
}

TEST_F(AppScreenStates, OnboardingPageByPage)
{
    launch(false);
    auto* onboarding = qobject_cast<HostingController*>(window->rootViewController());
    ASSERT_NE(onboarding, nullptr);
    auto* model = qobject_cast<OnboardingViewModel*>(onboarding->viewModel());
    // Pages are counted from 1 to the page count inclusive, and the check comes before each tap.
    // For three pages that gives three checks and three taps.
    for (std::size_t page = 1; page <= OnboardingViewModel::onboardingPages().size(); ++page) {
        EXPECT_TRUE(readable()) << "page " << page;
        model->continueTapped();
    }
}

TEST_F(AppScreenStates, TheMainFrameOnEveryTabUnderTheProcessingScreenAndAToast)
{
    // The home page with the sections the stand-in backend serves.
    CatalogueStore::setShared(std::make_shared<CatalogueStore>());
    // The refresh runs to completion before `launch`, so the home page already has its sections
    // when the frame is built.
    runTask(CatalogueStore::shared()->refresh());
    launch(true);
    RootViewModel* frame = delegate->viewModel();
    ASSERT_NE(frame, nullptr);
    for (const Tab tab : shownTabs) {
        frame->setPage(tab);
        EXPECT_TRUE(readable()) << rawValue(tab).toStdString();
    }
    // While the generation is held, the session stays busy and the processing screen stays up.
    // After `release`, the test waits until the session is idle so the toast is checked over the
    // plain frame.
    HeldGeneration generation(*delegate->session());
    generation.hold();
    ASSERT_TRUE(QTest::qWaitFor([&] { return delegate->session()->isBusy(); }));
    EXPECT_TRUE(readable()) << "the processing screen";
    generation.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !delegate->session()->isBusy(); }));

    PopupPresenter::show(QStringLiteral("Image saved to Photos"), std::nullopt, 2);
    ASSERT_TRUE(QTest::qWaitFor([] { return PopupPresenter::currentPopup() != nullptr; }));
    EXPECT_TRUE(readable()) << "a toast";
}

// `named` starts as a failure, so the expectation fails if the message window never appears before
// the wait times out.
TEST_F(AppScreenStates, TheMessageThatEndsTheApplication)
{
    ::testing::AssertionResult named = ::testing::AssertionFailure() << "the message never showed";
    // The message waits in an event loop of its own until it is closed.
    QTimer::singleShot(0, [&] {
        QWindow* message = nullptr;
        const bool shown = QTest::qWaitFor([&] {
            const auto windows = QGuiApplication::topLevelWindows();
            const auto found = std::find_if(windows.cbegin(), windows.cend(),
                [](const QWindow* window) { return window->title() == QStringLiteral("History unusable"); });
            // A window only counts once it is exposed, so a window that exists but is not yet on
            // screen is not read.
            message = found != windows.cend() && (*found)->isExposed() ? *found : nullptr;
            return message != nullptr;
        });
        if (shown) {
            named = everyControlIsNamed(message);
            message->close();
        }
    });
    // `show` does not return until the message closes. The check therefore runs from the timer,
    // which fires inside the message's own loop.
    WindowFatalMessage().show(QStringLiteral("History unusable"), QStringLiteral("The disk is full."));
    EXPECT_TRUE(named);
}
