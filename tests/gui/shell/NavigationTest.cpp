/*
 * Exercises the navigation stack: pushes and pops that slide, the back swipe from the left edge,
 * how hosted screens fill their controller and hide the bar, and which controller decides whether
 * a back swipe may begin. Screens come from the fixture's screen() and are pushed over its root;
 * after each step settle() waits for transitions to end and flushes deferred deletions so popped
 * controllers are really gone. A table pairs step sequences with the swipe decision expected after
 * them, run both without and with animation.
 */
#include "support/ShellFixture.h"

#include "platform/NavigationController.h"

#include <QQuickItem>
#include <QTest>

namespace
{

// One stack operation; popGestureEnabled is read for pushes only.
struct Step {
    enum Kind { push, pop } kind;
    bool popGestureEnabled = true;
};

// A named step sequence and whether a back swipe may begin once it has run.
struct GestureCase {
    const char* name;
    std::vector<Step> steps;
    bool swipeMayBegin;
};

const Step pushAllowing { Step::push, true };
const Step pushForbidding { Step::push, false };
const Step popTop { Step::pop };

// In these cases the root alone never allows a swipe; otherwise the controller that loaded its
// view last decides, even after it has been popped.
const std::vector<GestureCase> gestureCases = {
    { "root only", {}, false },
    { "one screen pushed", { pushAllowing }, true },
    { "pushed screen forbids it", { pushForbidding }, false },
    { "forbidding screen above an allowing one", { pushAllowing, pushForbidding }, false },
    { "allowing screen above a forbidding one", { pushForbidding, pushAllowing }, true },
    { "back at the root", { pushAllowing, popTop }, false },
    // The popped screen loaded its view last, so it is still the delegate that decides.
    { "popped back from a forbidding screen", { pushAllowing, pushForbidding, popTop }, false },
    { "pushed again after that", { pushAllowing, pushForbidding, popTop, pushAllowing }, true },
};

class NavigationTest : public NavigationFixture
{
protected:
    void settle()
    {
        ASSERT_TRUE(waitForTransitions());
        flushDeletions();
    }

    // The flag is set on the controller after it is pushed, the one the stack asks when a swipe
    // starts.
    HostingController* pushScreen(const QString& name, bool popGestureEnabled, bool animated = true)
    {
        auto* controller = screen(name);
        navigation->pushViewController(controller, animated);
        controller->setPopGestureEnabled(popGestureEnabled);
        return controller;
    }

    void run(const std::vector<Step>& steps, bool animated)
    {
        // Pushed screens are named screen 1, screen 2 and so on by push count; pops do not lower
        // the count, so names stay distinct.
        int pushed = 0;
        for (const auto& step : steps) {
            if (step.kind == Step::push)
                pushScreen(QStringLiteral("screen %1").arg(++pushed), step.popGestureEnabled, animated);
            else
                navigation->popViewController(animated);
            settle();
        }
    }

    void swipe(int fromX, int toX)
    {
        // A fixed y keeps the drag horizontal; moves go in 40-pixel steps, so swipe(5, 300) moves
        // through 5, 45 and on to 285, then releases at 300.
        const int y = 400;
        QTest::mousePress(quickWindow.get(), Qt::LeftButton, {}, { fromX, y });
        for (int x = fromX; x < toX; x += 40)
            QTest::mouseMove(quickWindow.get(), { x, y });
        QTest::mouseRelease(quickWindow.get(), Qt::LeftButton, {}, { toX, y });
        settle();
    }
};

} // namespace

TEST_F(NavigationTest, BackSwipeRulesFollowTheStackAndTheDelegate)
{
    for (const bool animated : { false, true }) {
        for (const auto& testCase : gestureCases) {
            SCOPED_TRACE(std::string(testCase.name) + (animated ? " (animated)" : ""));
            // Every case starts from the root, reached without animation.
            navigation->popToRootViewController(false);
            settle();
            run(testCase.steps, animated);
            EXPECT_EQ(navigation->interactivePopGestureRecognizer()->shouldBegin(), testCase.swipeMayBegin);
        }
    }
    // Also fails on any Qt warning gathered over all sixteen runs.
    EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join(u'\n').toStdString();
}

// While animating, the pushed page sits right of x 0 and reaches 0 once settled, and the covered
// root is hidden; popToRoot returns both popped controllers, and the QPointer turning null shows
// the second was deleted after the flush.
TEST_F(NavigationTest, PushAndPopSlideAndReleaseThePoppedScreen)
{
    HostingController* first = pushScreen(QStringLiteral("first"), true);
    EXPECT_TRUE(navigation->isTransitioning());
    EXPECT_GT(first->view()->x(), 0) << "the pushed page starts off to the right";
    settle();
    EXPECT_EQ(first->view()->x(), 0);
    EXPECT_FALSE(root->view()->isVisible());
    EXPECT_EQ(navigation->viewControllers(), (QList<PlatformViewController*> { root, first }));

    QPointer<PlatformViewController> second = pushScreen(QStringLiteral("second"), true);
    settle();
    const auto popped = navigation->popToRootViewController(true);
    EXPECT_EQ(popped.size(), 2);
    settle();
    EXPECT_EQ(navigation->viewControllers(), (QList<PlatformViewController*> { root }));
    EXPECT_TRUE(second.isNull());
    EXPECT_TRUE(root->view()->isVisible());
    EXPECT_EQ(root->view()->x(), 0);
    EXPECT_EQ(navigation->popViewController(true), nullptr) << "the root is never popped";
}

// A back swipe needs a screen to return to, a controller that allows it and a press near the left
// edge; a press at 100 is refused, and the drag to 80 that turns back to 70 springs back into
// place.
TEST_F(NavigationTest, EdgeSwipeGoesBackOnlyWhenAllowed)
{
    swipe(5, 300);
    EXPECT_EQ(navigation->viewControllers().size(), 1) << "nothing to go back to";

    pushScreen(QStringLiteral("forbidding"), false);
    settle();
    swipe(5, 300);
    EXPECT_EQ(navigation->viewControllers().size(), 2) << "the screen switched the swipe off";

    navigation->popViewController(false);
    settle();
    pushScreen(QStringLiteral("allowing"), true);
    settle();
    swipe(100, 300);
    EXPECT_EQ(navigation->viewControllers().size(), 2) << "a drag away from the edge is not a back swipe";
    QTest::mousePress(quickWindow.get(), Qt::LeftButton, {}, { 5, 400 });
    QTest::mouseMove(quickWindow.get(), { 80, 400 });
    QTest::mouseMove(quickWindow.get(), { 70, 400 });
    QTest::mouseRelease(quickWindow.get(), Qt::LeftButton, {}, { 70, 400 });
    settle();
    EXPECT_EQ(navigation->viewControllers().size(), 2) << "a short swipe that turns back springs back";
    EXPECT_EQ(navigation->topViewController()->view()->x(), 0);
    swipe(5, 300);
    EXPECT_EQ(navigation->viewControllers(), (QList<PlatformViewController*> { root }));
    EXPECT_TRUE(root->view()->isVisible());
}

// Showing the bar before a push does not last: the hosted screen hides it again on appearing.
// After a resize the hosted view fills 430 by 932 from the scene origin and receives its view
// model as the viewModel property.
TEST_F(NavigationTest, HostedViewsFillTheirControllerUnderAHiddenBar)
{
    EXPECT_TRUE(navigation->isNavigationBarHidden());
    navigation->setNavigationBarHidden(false, false);
    HostingController* pushed = pushScreen(QStringLiteral("pushed"), true);
    settle();
    EXPECT_TRUE(navigation->isNavigationBarHidden()) << "every hosted screen hides the bar when it appears";

    quickWindow->resize(430, 932);
    QQuickItem* hosted = pushed->hostedView();
    ASSERT_TRUE(QTest::qWaitFor([&] { return hosted->size() == QSizeF(430, 932); }));
    EXPECT_EQ(hosted->mapToScene({ 0, 0 }), QPointF(0, 0));
    EXPECT_EQ(pushed->viewModel()->objectName(), QStringLiteral("pushed"));
    EXPECT_EQ(hosted->property("viewModel").value<QObject*>(), pushed->viewModel());
}

// Loading the view makes its controller the navigation delegate; with its flag off the controller
// refuses only the interactive pop recognizer and lets other recognizers begin.
TEST_F(NavigationTest, LoadingAViewMakesItsControllerTheNavigationDelegate)
{
    EXPECT_EQ(navigation->delegate(), root);
    HostingController* pushed = pushScreen(QStringLiteral("pushed"), true);
    EXPECT_EQ(navigation->delegate(), pushed);
    EXPECT_TRUE(pushed->isPopGestureEnabled());

    GestureRecognizer other(GestureRecognizer::Kind::other);
    pushed->setPopGestureEnabled(false);
    EXPECT_FALSE(pushed->gestureRecognizerShouldBegin(navigation->interactivePopGestureRecognizer()));
    EXPECT_TRUE(pushed->gestureRecognizerShouldBegin(&other));
}

TEST(HostingControllerDeathTest, ArchivedCreationStopsTheProcess)
{
    // The process already runs Qt's threads: the child starts afresh instead of forking them.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The expected message is matched as a regular expression, so its parentheses are escaped.
    EXPECT_DEATH(HostingController { Coder {} }, "init\\(coder:\\) has not been implemented");
}
