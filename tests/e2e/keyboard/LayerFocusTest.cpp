/*
 * Keyboard end-to-end tests check that whichever screen or layer is on top of the navigation stack
 * holds the keys: a screen pushed by the keyboard, a message, alert or sheet presented over a
 * screen, a cancelled file dialog, and the first screens of the application. The fixture adds
 * helpers on top of KeyboardFixture. topView follows the chain of presentations to the top view,
 * and settle waits until no transition runs and the window is polished. expectTabCyclesInside
 * presses Tab in both directions, and two helpers drive the interface to the photo and preview
 * screens. Each table-driven test pops to the root without animation before every case, so each
 * case starts from the same screen.
 */
#include "e2e/keyboard/KeyboardFixture.h"

#include "generation/GenerationSession.h"
#include "navigation/HostingController.h"
#include "platform/Application.h"
#include "platform/NavigationController.h"
#include "screens/genderpicker/GenderPickerViewModel.h"
#include "screens/home/HomeViewModel.h"
#include "screens/imagepicker/ImagePickerViewModel.h"
#include "screens/onboarding/OnboardingViewModel.h"
#include "screens/preview/ImagePreviewViewModel.h"
#include "screens/titleinput/TitleInputRouter.h"
#include "screens/titleinput/TitleInputViewModel.h"
#include "services/Storage.h"

#include <QSet>

namespace
{

// Describes an item in failure messages by its class name and object name, or as "nothing" for
// null.
std::string name(const QQuickItem* item)
{
    if (!item)
        return "nothing";
    return std::string(item->metaObject()->className()) + " " + item->objectName().toStdString();
}

// True when item is `in` itself or one of its descendants; a null on either side gives false, so a
// missing focus item never counts as inside a layer.
bool lies(const QQuickItem* item, const QQuickItem* in)
{
    return item && in && (item == in || in->isAncestorOf(item));
}

class KeyboardLayers : public KeyboardFixture
{
protected:
    // The view of what is on top: a layer presented over the whole stack or over its top
    // screen, or that screen.
    QQuickItem* topView() const
    {
        // A presentation on the navigation controller itself covers the whole stack, so the walk
        // starts there; otherwise it starts at the top screen.
        PlatformViewController* top = navigation()->presentedViewController() ? navigation() : topController();
        // Follows presentations to the last one, e.g. a sheet presented over an alert presented
        // over the top screen ends at the sheet's view.
        while (top->presentedViewController())
            top = top->presentedViewController();
        return top->view();
    }

    void settle()
    {
        // Waits first for the push or pop to finish and then for the window's pending polish, so
        // that layout and focus belong to the final screen before any key is pressed.
        ASSERT_TRUE(waitFor([this] { return !navigation()->isTransitioning(); }));
        ASSERT_TRUE(QQuickTest::qWaitForPolish(m_window));
    }

    // Only direct children of the window are searched, matched by the class name string, and a
    // dialog counts only while its "opened" property is true; null when none is open.
    QObject* openFileDialog() const
    {
        for (QObject* child : m_window->children()) {
            if (child->inherits("QQuickFileDialogImpl") && child->property("opened").toBool())
                return child;
        }
        return nullptr;
    }

    // Tab and Shift+Tab reach every control of the layer and nothing outside it.
    void expectTabCyclesInside(const QQuickItem* layer, int controls)
    {
        // Collects the distinct focused items over both directions, so the size check below counts
        // each control once.
        QSet<QQuickItem*> reached;
        for (const auto modifiers :
            { Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::ShiftModifier) }) {
            // With 2 * controls + 1 presses the focus goes around the cycle at least twice, e.g. 4
            // controls give 9 presses each way, so a step out of the layer at the wrap-around is
            // caught.
            for (int step = 0; step < 2 * controls + 1; ++step) {
                // Qt reports Shift+Tab as Key_Backtab with the Shift modifier, so the key and
                // modifier are sent together.
                press(modifiers ? Qt::Key_Backtab : Qt::Key_Tab, modifiers);
                ASSERT_TRUE(lies(focused(), layer)) << "Tab left the layer for " << name(focused());
                reached.insert(focused());
            }
        }
        // Every press already stayed inside, so an equal count means each control was reached and
        // no other focusable item inside the layer took part.
        EXPECT_EQ(reached.size(), controls);
    }

    void openPreview()
    {
        // Storing the consent ahead keeps the consent alert from showing, so generateButton starts
        // the generation directly.
        Storage::shared()->storeValue(true, StorageKey::isUserConfirmUploading);
        openPhotoScreenWithAPhoto();
        tapLaidOut(QStringLiteral("generateButton"));
        // Waits up to 20 s until the preview screen is on top and the generation session is no
        // longer busy.
        ASSERT_TRUE(waitFor(
            [this] { return topScreen<ImagePreviewViewModel>() && !AppDelegate::shared()->session()->isBusy(); },
            20000));
        settle();
    }

    void openPhotoScreenWithAPhoto()
    {
        openImagePicker(toonPayload());
        tapLaidOut(QStringLiteral("galleryButton"));
        pickPhoto(photoFile(640, 480));
        // The photo counts as set once generateButton can be found.
        ASSERT_TRUE(waitFor([this] { return find(QStringLiteral("generateButton")) != nullptr; }));
        settle();
    }
};

} // namespace

// Each case opens a screen by the keyboard's actions and then presses Return three more times. If
// the focus had stayed on the control under the new screen, these presses would open further
// screens. The unchanged stack count and a focus inside topView show that the keys moved to the
// shown screen.
TEST_F(KeyboardLayers, AShownScreenTakesTheKeysFromTheOneItCovers)
{
    const struct {
        const char* name;
        // Opens the screen as a user does; returns the number of screens it added.
        std::function<int()> open;
        std::function<bool()> isShown;
    } cases[] = {
        { "the Character screen after a click on a style card",
            [this] {
                // Tab would reach it: the keyboard's focus scrolls it into view.
                QQuickItem* card = find(QStringLiteral("style.bearbrick"));
                EXPECT_NE(card, nullptr);
                // EXPECT_NE only records the failure, so the guard keeps a missing card from being
                // dereferenced; the tap below then fails on its own.
                if (card)
                    card->forceActiveFocus(Qt::TabFocusReason);
                tapLaidOut(QStringLiteral("style.bearbrick"));
                return 1;
            },
            [this] { return topScreen<GenderPickerViewModel>() != nullptr; } },
        { "the photo screen after Return in the title field",
            [this] {
                auto payload = toonPayload();
                payload->style.id = QStringLiteral("jdm");
                payload->style.flow = std::vector { Routing::box };
                pushTitleInput(Router(mainFrame()), payload);
                // Typing starts only once the title field holds the focus, so every keystroke
                // lands in it.
                EXPECT_TRUE(waitFor([&] { return focused() && focused() == find(QStringLiteral("titleField")); }));
                type(QStringLiteral("Dog Days"));
                press(Qt::Key_Return);
                // The title screen and then the photo screen are pushed, two screens in all.
                return 2;
            },
            [this] { return topScreen<ImagePickerViewModel>() != nullptr; } },
    };
    for (const auto& shown : cases) {
        SCOPED_TRACE(shown.name);
        navigation()->popToRootViewController(false);
        settle();
        // Counted after the pop to the root, as the baseline that the screens added by the case
        // are checked against.
        const auto screens = navigation()->viewControllers().size();
        const int added = shown.open();
        ASSERT_TRUE(waitFor([&] { return shown.isShown(); }));
        settle();
        for (int again = 0; again < 3; ++again)
            press(Qt::Key_Return);
        settle();
        EXPECT_EQ(navigation()->viewControllers().size(), screens + added);
        EXPECT_TRUE(shown.isShown());
        EXPECT_TRUE(lies(focused(), topView())) << "the focus stayed on " << focused()->objectName().toStdString();
    }
}

// For each layer the test waits until the layer exists and holds the keys, then checks that Tab
// cycles through exactly its `controls` items. Escape must close only that layer: the stack size
// and the top controller stay the same, and the focus returns to the screen's view.
TEST_F(KeyboardLayers, ASheetMessageOrAlertTakesTheKeysTabCyclesInItAndEscapeClosesOnlyIt)
{
    const struct {
        const char* name;
        std::function<void()> open;
        // The layer's item while it shows, else none.
        std::function<QQuickItem*()> layer;
        int controls;
        bool declines;
    } cases[] = {
        { "the \"No camera\" message over the photo screen",
            [this] {
                openImagePicker(toonPayload());
                tapLaidOut(QStringLiteral("takePhotoButton"));
            },
            [this] { return find(QStringLiteral("message")) ? topView() : nullptr; }, 1, false },
        { "the consent alert over the photo screen",
            [this] {
                openPhotoScreenWithAPhoto();
                tapLaidOut(QStringLiteral("generateButton"));
            },
            [this] {
                QQuickItem* content = find(QStringLiteral("consentContent"));
                // The alert's layer is the parent of its content item.
                return content ? content->parentItem() : nullptr;
            },
            2, true },
        { "the share sheet over the result",
            [this] {
                openPreview();
                tapLaidOut(QStringLiteral("shareButton"));
            },
            [this] { return find(QStringLiteral("copyButton")) ? topView() : nullptr; }, 4, false },
    };
    for (const auto& shown : cases) {
        SCOPED_TRACE(shown.name);
        navigation()->popToRootViewController(false);
        settle();
        shown.open();
        QQuickItem* layer = nullptr;
        // The wait lambda stores the found item in `layer` by reference, for the checks that
        // follow.
        ASSERT_TRUE(waitFor([&] { return (layer = shown.layer()) != nullptr; }));
        settle();
        ASSERT_TRUE(waitFor([&] { return lies(focused(), layer); })) << "the keys stayed on " << name(focused());
        // Recorded while the layer is open, so the checks after Escape show that no screen was
        // popped.
        const auto screens = navigation()->viewControllers().size();
        PlatformViewController* screen = topController();

        expectTabCyclesInside(layer, shown.controls);
        press(Qt::Key_Escape);
        EXPECT_TRUE(waitFor([&] { return shown.layer() == nullptr; })) << "Escape left it open";
        settle();
        EXPECT_EQ(navigation()->viewControllers().size(), screens);
        EXPECT_EQ(topController(), screen) << "Escape also closed the screen under it";
        EXPECT_TRUE(waitFor([&] { return lies(focused(), screen->view()); })) << "the keys did not come back";
        if (shown.declines) {
            // As "Decline": nothing was sent, and the next try asks again.
            EXPECT_TRUE(requestsTo(QStringLiteral("/3dbox/v2/generate")).empty());
            // Comparing against optional(true) accepts both an unset value and a stored false.
            EXPECT_NE(Storage::shared()->storedValue<bool>(StorageKey::isUserConfirmUploading), std::optional(true));
        }
    }
}

// Tab moves the focus to the gallery button, Return opens the file dialog and Escape cancels it.
// The focus must come back to that button with its visualFocus set.
TEST_F(KeyboardLayers, ACancelledFileDialogGivesTheKeysBackToTheButtonThatOpenedIt)
{
    openImagePicker(toonPayload());
    settle();
    QQuickItem* gallery = find(QStringLiteral("galleryButton"));
    ASSERT_NE(gallery, nullptr);
    // The bound of 30 presses ends the loop when the Tab cycle never reaches the button.
    for (int step = 0; step < 30 && focused() != gallery; ++step)
        press(Qt::Key_Tab);
    ASSERT_EQ(focused(), gallery) << "Tab never reached the gallery button";
    press(Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return openFileDialog() != nullptr; })) << "no file dialog";
    press(Qt::Key_Escape);
    // The dialog is tracked as a presentation on the top controller; the wait lasts until that
    // presentation is gone.
    ASSERT_TRUE(waitFor([&] { return topController()->presentedViewController() == nullptr; }));
    EXPECT_TRUE(waitFor([&] { return focused() == gallery; }))
        << "the focus is on " << (focused() ? focused()->metaObject()->className() : "nothing");
    EXPECT_TRUE(gallery->property("visualFocus").toBool()) << "keyboard users see where it went";
}

// Before any Tab, the home page's focus must sit on a tab-focusable control inside the main frame.
// Then, with onboarding marked as not viewed, onboarding becomes the root, continueButton takes
// the focus, and Return and Space each advance one page.
TEST_F(KeyboardLayers, TheHomePageAndOnboardingStartWithAFocusedControl)
{
    // The home page: Space presses the control that has the focus before any Tab.
    QQuickItem* first = focused();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->activeFocusOnTab()) << "the focus is on " << first->metaObject()->className();
    EXPECT_TRUE(lies(first, mainFrame()->view()));

    Storage::shared()->storeValue(false, StorageKey::isOnboardingViewed);
    AppDelegate::shared()->setRoot(false);
    auto* onboarding = qobject_cast<HostingController*>(Application::shared()->keyWindow()->rootViewController());
    ASSERT_NE(onboarding, nullptr);
    auto* pages = qobject_cast<OnboardingViewModel*>(onboarding->viewModel());
    ASSERT_NE(pages, nullptr);
    ASSERT_TRUE(waitFor([&] { return focused() == find(QStringLiteral("continueButton")); }))
        << "the focus is on " << (focused() ? focused()->objectName().toStdString() : "nothing");
    for (const Qt::Key key : { Qt::Key_Return, Qt::Key_Space }) {
        // Each key is checked against the page it started on, so the two presses advance two pages
        // in total.
        const int page = pages->page();
        press(key);
        EXPECT_TRUE(waitFor([&] { return pages->page() == page + 1; })) << key;
    }
}
