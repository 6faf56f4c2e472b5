/*
 * Most tests drive the app with real keys while a generation waits on a delayed backend answer.
 * They check that no key and no repeated entry call starts a second request, opens a picker or
 * pushes more than one preview. Each of these tests records the screen count and delays answers by
 * slowAnswerMs, then starts one generation and hammers keys. It also calls the page's entry point
 * twice, then expectOneGeneration waits past the delay and counts requests and screens. The other
 * tests cover the focus ring while tabbing, Return, Enter and Space on tab buttons, going back
 * with Escape or Alt+Left, and Return in the title field.
 */
#include "e2e/keyboard/KeyboardFixture.h"

#include "generation/GenerationSession.h"
#include "platform/NavigationController.h"
#include "platform/PlatformViewController.h"
#include "screens/aicreate/AICreateViewModel.h"
#include "screens/aidress/AIDressViewModel.h"
#include "screens/expandimage/ExpandImageViewModel.h"
#include "screens/home/HomeViewModel.h"
#include "screens/imagepicker/ImagePickerViewModel.h"
#include "screens/preview/ImagePreviewViewModel.h"
#include "screens/titleinput/TitleInputRouter.h"
#include "screens/titleinput/TitleInputViewModel.h"
#include "screens/tools/AIToolsViewModel.h"
#include "services/DataBase.h"
#include "services/PopupPresenter.h"
#include "services/Storage.h"
#include "ui/RootViewModel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQuickTest/quicktest.h>

namespace
{

// Gives the six rounds of key presses time to land while the request is still pending.
// expectOneGeneration waits this plus 500 ms before counting requests.
constexpr int slowAnswerMs = 2500;

QImage filled(QColor colour)
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Counts visible items whose holdsKeyboard property is true. An invisible item stops the descent,
// so nothing under a hidden item is counted.
int shownProcessingScreens(QQuickItem* item)
{
    if (!item->isVisible())
        return 0;
    int count = item->property("holdsKeyboard").toBool() ? 1 : 0;
    for (QQuickItem* child : item->childItems())
        count += shownProcessingScreens(child);
    return count;
}

class Keyboard : public KeyboardFixture
{
protected:
    // The clipboard gets the image before the paste button is tapped. Then the test waits for
    // `shown`, the item the paste is expected to make.
    void paste(const QImage& image, const QString& button, const QString& shown)
    {
        QGuiApplication::clipboard()->setImage(image);
        tapLaidOut(button);
        ASSERT_TRUE(waitFor([&] { return find(shown) != nullptr; })) << shown.toStdString();
    }

    void allowUploads()
    {
        // The consent alert appears only after the generate tap, so its button is waited for
        // first.
        ASSERT_TRUE(waitFor([&] { return find(QStringLiteral("allowButton")) != nullptr; })) << "the consent alert";
        tapLaidOut(QStringLiteral("allowButton"));
    }

    // What a user tries while the answer is slow: moving on and pressing whatever has the
    // focus, with each key that presses a button. Then the page's own entry point is called
    // again, as any other input would: it starts nothing either.
    void hammerKeysWhileGenerating(const std::function<bool()>& generating, const std::function<void()>& startAgain)
    {
        // Without a running generation, every check below would pass without testing anything.
        ASSERT_TRUE(waitFor(generating)) << "no generation started";
        for (int round = 0; round < 6; ++round) {
            // Each round moves the focus, presses the focused control with every key that presses,
            // goes back with Shift+Tab, and tries both back keys.
            for (const Qt::Key key : { Qt::Key_Tab, Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter })
                press(key);
            press(Qt::Key_Backtab, Qt::ShiftModifier);
            press(Qt::Key_Space);
            press(Qt::Key_Escape);
            press(Qt::Key_Left, Qt::AltModifier);
            // Checked after each round, so an early end is reported with the round in which it
            // happened.
            ASSERT_TRUE(generating()) << "the loading state ended early, round " << round;
            QQuickItem* focused = m_window->activeFocusItem();
            ASSERT_NE(focused, nullptr);
            // The focus must stay on an item marked holdsKeyboard, so that no key reaches a
            // control behind it.
            EXPECT_TRUE(focused->property("holdsKeyboard").toBool())
                << "the focus is on " << focused->metaObject()->className() << " "
                << focused->objectName().toStdString();
        }
        // Called twice while busy. Both calls must start nothing, as checked here and by the
        // request count in expectOneGeneration.
        startAgain();
        startAgain();
        ASSERT_TRUE(generating());
    }

    // Exactly one request reached the backend and one preview opened.
    void expectOneGeneration(const QString& path)
    {
        // Allows 20 s for the delayed answer plus the push of the preview.
        ASSERT_TRUE(waitFor([this] { return topScreen<ImagePreviewViewModel>() != nullptr; }, 20000));
        // Waits past one more full delay, so a second request started late would have reached the
        // backend before the count.
        QTest::qWait(slowAnswerMs + 500);
        EXPECT_EQ(requestsTo(path).size(), 1u);
        // A picker opened by a stray key would show here as a presented controller.
        EXPECT_EQ(topController()->presentedViewController(), nullptr) << "a picker opened";
        // One screen more than rememberScreens saw. For example, 1 before becomes 2 with the
        // preview.
        EXPECT_EQ(navigation()->viewControllers().size(), m_screensBefore + 1) << "one preview";
    }

    // Called before the generation starts, so expectOneGeneration compares against the stack as it
    // stood then.
    void rememberScreens() { m_screensBefore = navigation()->viewControllers().size(); }

    qsizetype m_screensBefore = 0;
};

} // namespace

TEST_F(Keyboard, KeysDuringAStyleGenerationStartNoOther)
{
    // Consent is stored beforehand, so this test has no allowUploads step.
    Storage::shared()->storeValue(true, StorageKey::isUserConfirmUploading);
    openImagePicker(toonPayload());
    auto* screen = topScreen<ImagePickerViewModel>();
    ASSERT_NE(screen, nullptr);
    tap(QStringLiteral("galleryButton"));
    pickPhoto(photoFile(640, 480));
    // generateButton is looked for only together with the picked image, and both are waited for.
    ASSERT_TRUE(waitFor([&] { return screen->hasImage() && find(QStringLiteral("generateButton")); }));
    rememberScreens();
    // Set just before the generate tap, so the generation stays busy through all six rounds.
    backend.delayAnswers(slowAnswerMs);
    tapLaidOut(QStringLiteral("generateButton"));
    hammerKeysWhileGenerating([&] { return AppDelegate::shared()->session()->isBusy(); }, [&] { screen->generate(); });
    expectOneGeneration(QStringLiteral("/3dbox/v2/generate"));
}

TEST_F(Keyboard, KeysDuringAToolGenerationStartNoOther)
{
    AppDelegate::shared()->session()->confirmUpload();
    rememberScreens();
    backend.delayAnswers(slowAnswerMs);
    tapLaidOut(QStringLiteral("tool.enhance"));
    const QString photo = photoFile(640, 480);
    pickPhoto(photo);
    // Built to match the tapped tool, so the repeated entry call asks for the same generation
    // again.
    const AITool enhance { QStringLiteral("enhance"), QStringLiteral("Enhance"), QString(), false };
    hammerKeysWhileGenerating([&] { return AppDelegate::shared()->session()->isBusy(); },
        [&] { pageAs<AIToolsViewModel>(root()->aiToolsViewModel)->applyTool(QImage(photo), enhance); });
    expectOneGeneration(QStringLiteral("/aitool"));
}

TEST_F(Keyboard, KeysDuringAnExpansionStartNoOther)
{
    tapLaidOut(QStringLiteral("tool.expand_image"));
    pickPhoto(photoFile(400, 300));
    ASSERT_TRUE(waitFor([this] { return topScreen<ExpandImageViewModel>() != nullptr; }));
    auto* screen = topScreen<ExpandImageViewModel>();
    rememberScreens();
    backend.delayAnswers(slowAnswerMs);
    // Tapping a ratio starts the expansion. The entry call then asks for a different ratio, which
    // must still start nothing.
    tapLaidOut(QStringLiteral("ratio.1:1"));
    hammerKeysWhileGenerating(
        [&] { return AppDelegate::shared()->session()->isBusy(); }, [&] { screen->expand(QStringLiteral("9:16")); });
    expectOneGeneration(QStringLiteral("/aitool"));
}

TEST_F(Keyboard, KeysDuringACreationStartNoOtherAndOneOverlayShows)
{
    tap(QStringLiteral("tab.create"));
    // thumbnail0 appears once the pasted image has joined the create page's images.
    paste(filled(Qt::red), QStringLiteral("pasteImageButton"), QStringLiteral("thumbnail0"));
    tapLaidOut(QStringLiteral("promptField"));
    type(QStringLiteral("Make me old"));
    rememberScreens();
    backend.delayAnswers(slowAnswerMs);
    tapLaidOut(QStringLiteral("generateButton"));
    allowUploads();
    hammerKeysWhileGenerating([&] { return AppDelegate::shared()->session()->isBusy(); },
        [&] { pageAs<AICreateViewModel>(root()->aiCreateViewModel)->submitPromptEdit(); });
    // Checked while the answer is still pending: exactly one visible item holds the keyboard, so
    // only one overlay shows.
    EXPECT_EQ(shownProcessingScreens(m_window->contentItem()), 1);
    expectOneGeneration(QStringLiteral("/aicreate"));
}

TEST_F(Keyboard, KeysDuringATryOnStartNoOther)
{
    tap(QStringLiteral("tab.dress"));
    // The clothes slot is filled first, then the personal slot. The generate tap follows only once
    // both show their pictures.
    paste(filled(Qt::green), QStringLiteral("clothesSlot.pasteButton"), QStringLiteral("clothesSlot.picture"));
    paste(filled(Qt::magenta), QStringLiteral("personalSlot.pasteButton"), QStringLiteral("personalSlot.picture"));
    rememberScreens();
    backend.delayAnswers(slowAnswerMs);
    tapLaidOut(QStringLiteral("generateButton"));
    allowUploads();
    hammerKeysWhileGenerating([&] { return AppDelegate::shared()->session()->isBusy(); },
        [&] { pageAs<AIDressViewModel>(root()->aiDressViewModel)->submitTryOn(); });
    expectOneGeneration(QStringLiteral("/aiclothes"));
}

TEST_F(Keyboard, TabMarksEveryControlItReachesAndScrollsItIntoView)
{
    ASSERT_TRUE(waitFor([&] { return find(QStringLiteral("tool.enhance")) != nullptr; }));
    const QRectF window(QPointF(0, 0), m_window->size());
    QSet<QQuickItem*> reached;
    // Forty presses are enough to move the focus below the window's first screen of the home page.
    for (int press = 0; press < 40; ++press) {
        this->press(Qt::Key_Tab);
        QQuickItem* focused = m_window->activeFocusItem();
        ASSERT_NE(focused, nullptr);
        // Presses that land on an item without visual focus are skipped and do not count as
        // reached.
        if (!focused->property("visualFocus").toBool())
            continue;
        reached.insert(focused);
        const QRectF area = focused->mapRectToScene(focused->boundingRect());
        SCOPED_TRACE(focused->objectName().toStdString());
        ASSERT_TRUE(QQuickTest::qWaitForPolish(m_window));
        // Only the control's centre must lie in the window, so a control partly scrolled in still
        // passes.
        EXPECT_TRUE(window.contains(area.center())) << "off screen at " << area.y();
        QQuickItem* ring = focusRing();
        ASSERT_NE(ring, nullptr);
        // The ring may show a moment after the focus moves, hence the wait.
        ASSERT_TRUE(waitFor([&] { return ring->isVisible(); }, 2000)) << "no focus mark";
        const QRectF ringArea = ring->mapRectToScene(ring->boundingRect());
        // The ring's scene rectangle must enclose the focused control's whole rectangle.
        EXPECT_TRUE(ringArea.contains(focused->mapRectToScene(focused->boundingRect())));
    }
    // The home page is taller than the window: its lower controls were reached and shown.
    EXPECT_GT(reached.size(), 10);

    // A click gives the focus without the mark.
    tapLaidOut(QStringLiteral("tab.create"));
    tapLaidOut(QStringLiteral("promptField"));
    ASSERT_TRUE(waitFor([&] { return m_window->activeFocusItem() == find(QStringLiteral("promptField")); }));
    // Focus given by a tap is not visual focus, so the ring must hide even though promptField has
    // the focus.
    ASSERT_TRUE(waitFor([&] { return !focusRing()->isVisible(); }, 2000));
}

TEST_F(Keyboard, ReturnAndEnterPressTheFocusedButtonAsSpaceDoes)
{
    // Each tab is pressed with a different key: Return, Enter with the keypad modifier as a keypad
    // sends it, and Space as the reference.
    const struct {
        const char* tab;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        Tab shown;
    } presses[] = {
        { "tab.create", Qt::Key_Return, Qt::NoModifier, Tab::create },
        { "tab.dress", Qt::Key_Enter, Qt::KeypadModifier, Tab::dress },
        { "tab.settings", Qt::Key_Space, Qt::NoModifier, Tab::settings },
    };
    for (const auto& press : presses) {
        SCOPED_TRACE(press.tab);
        QQuickItem* button = find(QString::fromLatin1(press.tab));
        ASSERT_NE(button, nullptr);
        // The focus is given with the reason Tab would give, so the button takes it as from the
        // keyboard.
        button->forceActiveFocus(Qt::TabFocusReason);
        this->press(press.key, press.modifiers);
        // The page that is shown proves the key pressed the button.
        EXPECT_EQ(root()->page(), press.shown);
    }
}

TEST_F(Keyboard, EscapeAndAltLeftGoBackFromAScreenWithABackArrow)
{
    const auto screens = navigation()->viewControllers().size();
    // With only the main frame on the stack, Escape must leave the stack unchanged.
    press(Qt::Key_Escape);
    EXPECT_EQ(navigation()->viewControllers().size(), screens) << "the main frame has no way back";

    // Each back key is tried on a freshly pushed picker.
    for (const auto& [key, modifiers] : { std::pair { Qt::Key_Escape, Qt::KeyboardModifiers(Qt::NoModifier) },
             std::pair { Qt::Key_Left, Qt::KeyboardModifiers(Qt::AltModifier) } }) {
        SCOPED_TRACE(key);
        openImagePicker(toonPayload());
        ASSERT_EQ(navigation()->viewControllers().size(), screens + 1);
        press(key, modifiers);
        EXPECT_TRUE(waitFor([&] { return navigation()->viewControllers().size() == screens; }));
        // Waits for the pop to finish, so the next push does not happen during a transition.
        ASSERT_TRUE(waitFor([this] { return !navigation()->isTransitioning(); }));
    }

    // The consent alert keeps its screen.
    openImagePicker(toonPayload());
    tap(QStringLiteral("galleryButton"));
    pickPhoto(photoFile(640, 480));
    tapLaidOut(QStringLiteral("generateButton"));
    ASSERT_TRUE(waitFor([&] { return find(QStringLiteral("allowButton")) != nullptr; }));
    press(Qt::Key_Escape);
    // Nothing is expected to happen, so a fixed wait is followed by a check that the picker is
    // still on the stack.
    QTest::qWait(500);
    EXPECT_EQ(navigation()->viewControllers().size(), screens + 1);
}

TEST_F(Keyboard, ReturnInTheTitleFieldContinuesOnceThereIsATitle)
{
    // A car's title needs nothing but its text.
    auto payload = toonPayload();
    payload->style.id = QStringLiteral("jdm");
    payload->style.flow = std::vector { Routing::box };
    pushTitleInput(Router(mainFrame()), payload);
    ASSERT_TRUE(
        waitFor([&] { return topScreen<TitleInputViewModel>() != nullptr && !navigation()->isTransitioning(); }));
    auto* screen = topScreen<TitleInputViewModel>();
    // The field takes the focus on its own once the screen shows, so Return goes to it.
    ASSERT_TRUE(waitFor([&] { return m_window->activeFocusItem() == find(QStringLiteral("titleField")); }));

    press(Qt::Key_Return);
    // Nothing should happen, so a short fixed wait is followed by a check that the screen is still
    // the same one.
    QTest::qWait(200);
    EXPECT_EQ(topScreen<TitleInputViewModel>(), screen) << "no title yet";
    type(QStringLiteral("Dog Days"));
    press(Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return topScreen<ImagePickerViewModel>() != nullptr; }));
    // The typed title reaches the picker's payload unchanged.
    EXPECT_EQ(topScreen<ImagePickerViewModel>()->payload()->title, QStringLiteral("Dog Days"));
}
