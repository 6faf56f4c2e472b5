/*
 * Checks routers built over a navigation stack: pushing, closing, dismissing, and opening legal
 * links through the shared URL handler. TestRouter joins NavigationRouter and URLRouter; it must
 * construct Router itself, so Router is a virtual base shared by both. Router's root() turns null
 * once its controller is deleted, and every call made after that is expected to do nothing.
 * settle() must run after each animated change, so that the stack, any presentation and any
 * deferred deletion have all finished before the checks.
 */
#include "support/ShellFixture.h"

#include "app/AppRouter.h"
#include "models/Links.h"
#include "navigation/Routers.h"
#include "platform/NavigationController.h"
#include "platform/URLHandler.h"
#include "support/doubles/RecordingURLHandler.h"

namespace
{

class TestRouter : public NavigationRouter, public URLRouter
{
public:
    explicit TestRouter(PlatformViewController* root)
        : Router(root)
    {
    }
};

const QUrl probeView = QUrl::fromLocalFile(QStringLiteral(QUENDRA_FIXTURES_DIR "/shell/ProbeView.qml"));

class RouterTest : public NavigationFixture
{
protected:
    // This waits for transitions and any presentation to clear, then flushes deferred deletions,
    // so routers whose screens were removed report a null root.
    void settle()
    {
        ASSERT_TRUE(waitForTransitions());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !root->presentedViewController(); }, 3000));
        flushDeletions();
    }
};

} // namespace

TEST_F(RouterTest, PushWiresTheNewScreenAndClosePopsIt)
{
    TestRouter rootRouter(root);
    HostingController* prepared = nullptr;
    // The callback sees the controller before it joins the stack, while the stack still holds only
    // the root.
    HostingController* pushed = rootRouter.push(probeView, new QObject, [&](HostingController* controller) {
        prepared = controller;
        EXPECT_EQ(navigation->viewControllers().size(), 1) << "wired before it is pushed";
    });
    ASSERT_NE(pushed, nullptr);
    EXPECT_EQ(prepared, pushed);
    settle();
    EXPECT_EQ(navigation->topViewController(), pushed);

    TestRouter pushedRouter(pushed);
    // Closing with pop removes the router's own screen from the stack, and that screen is then
    // deleted.
    pushedRouter.close(true);
    settle();
    EXPECT_EQ(navigation->viewControllers().size(), 1);
    EXPECT_EQ(pushedRouter.root(), nullptr) << "the popped screen is gone";

    // At the bottom of the stack, close(true) leaves the root where it is.
    rootRouter.close(true);
    settle();
    EXPECT_EQ(navigation->viewControllers(), (QList<PlatformViewController*> { root })) << "the root is not popped";
}

TEST_F(RouterTest, CloseWithoutPopAndDismissTakeDownWhatIsPresented)
{
    TestRouter rootRouter(root);
    // With nothing presented, close(false) changes nothing at all.
    rootRouter.close(false);
    EXPECT_EQ(window->rootViewController(), navigation) << "nothing presented, nothing happens";

    for (const bool viaDismiss : { false, true }) {
        HostingController* sheet = screen(QStringLiteral("sheet"));
        root->present(sheet, false);
        TestRouter sheetRouter(sheet);
        if (viaDismiss)
            sheetRouter.dismiss();
        else
            sheetRouter.close(false);
        EXPECT_EQ(root->presentedViewController(), nullptr);
        // The sheet is removed from the presentation at once, but deleted only later, hence the
        // wait.
        ASSERT_TRUE(QTest::qWaitFor([&] { return sheetRouter.root() == nullptr; }, 3000));
    }
}

TEST_F(RouterTest, RoutersDoNothingOnceTheirRootIsGone)
{
    auto* gone = screen(QStringLiteral("gone"));
    navigation->pushViewController(gone, false);
    settle();
    TestRouter router(gone);
    AppRouter appRouter(gone);
    navigation->popViewController(false);
    settle();
    ASSERT_EQ(router.root(), nullptr);
    EXPECT_EQ(appRouter.root(), nullptr);

    // Each call here has no root to act on and must leave the stack untouched.
    router.close(true);
    router.close(false);
    router.dismiss();
    QPointer<QObject> viewModel = new QObject;
    // push returns null, and the view model handed to it is released rather than leaked.
    EXPECT_EQ(router.push(probeView, viewModel), nullptr);
    flushDeletions();
    EXPECT_TRUE(viewModel.isNull()) << "the screen that could not be shown is released";
    EXPECT_EQ(navigation->viewControllers(), (QList<PlatformViewController*> { root }));
}

TEST_F(RouterTest, LegalPagesOpenOnlyWhenSomethingCanOpenThem)
{
    struct Case {
        QStringList openableSchemes;
        bool opens;
    };
    // The first case can open nothing; the second can open the scheme of the terms link.
    for (const auto& testCase : { Case { {}, false }, Case { { termsURL().scheme() }, true } }) {
        auto recording = std::make_shared<RecordingURLHandler>(testCase.openableSchemes);
        const auto previous = URLHandler::shared();
        URLHandler::setShared(recording);
        TestRouter router(root);
        router.openTerms();
        router.openPrivacy();
        // An empty link neither asks the handler nor opens anything, so only the two legal links
        // appear below.
        router.openExternal(std::nullopt);
        // Both links are always asked about, and they are opened only when the handler reports
        // that it can open them.
        EXPECT_EQ(recording->asked, (QList<QUrl> { termsURL(), privacyURL() }));
        const QList<QUrl> expected = testCase.opens ? QList<QUrl> { termsURL(), privacyURL() } : QList<QUrl> {};
        EXPECT_EQ(recording->opened, expected);
        // The previous handler is restored so that other tests see the shared handler as before.
        URLHandler::setShared(previous);
    }
}
