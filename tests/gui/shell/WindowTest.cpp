/*
 * Checks how Window swaps its root controller. replaceRoot installs the new root at once and, when
 * something is on screen, slides it in over a snapshot of the old content, which goes away when
 * the slide ends. With nothing on screen the swap is immediate and adds no shadow.
 * setRootViewController hides the launch content and releases the replaced root. addLaunchContent
 * must run before the window is shown so there is content to take a picture of, and shadowProperty
 * returns -1 when the view has no layer shadow.
 */
#include "support/ShellFixture.h"

#include <QQuickItem>
#include <QTest>

namespace
{

constexpr double slideSeconds = 0.3;

class WindowTest : public ShellFixture
{
protected:
    // The launch content of the main interface: something to take a picture of.
    void addLaunchContent()
    {
        auto* launch = new QQuickItem(quickWindow->contentItem());
        launch->setSize({ 390, 844 });
        launch->setFlag(QQuickItem::ItemHasContents);
    }

    static qreal shadowProperty(QQuickItem* view, const char* name)
    {
        auto* shadow = view->findChild<QQuickItem*>(QStringLiteral("layerShadow"));
        return shadow ? shadow->property(name).toReal() : -1;
    }
};

// snapshotEnd is where the picture of the old content finishes, and viewStart is where the new
// view begins; snapshotInFront tells whether the picture is above or below it.
struct SlideCase {
    Window::Slide slide;
    qreal snapshotEnd;
    qreal viewStart;
    bool snapshotInFront;
};

} // namespace

TEST_F(WindowTest, ReplacingTheRootSlidesOverAPictureOfTheOldContent)
{
    const qreal width = 390;
    // With a width of 390, a forward slide starts the new view at 390 and moves the picture to
    // -130, behind it. A backward slide starts the view at -130 and moves the picture off to 390,
    // in front of it.
    const std::vector<SlideCase> cases = {
        { Window::Slide::forward, -width / 3, width, false },
        { Window::Slide::backward, width, -width / 3, true },
    };
    addLaunchContent();
    showWindow();
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.slide == Window::Slide::forward ? "forward" : "backward");
        HostingController* next = screen(QStringLiteral("next"));
        window->replaceRoot(next, testCase.slide, slideSeconds);

        EXPECT_EQ(window->rootViewController(), next) << "the new root is installed at once";
        EXPECT_TRUE(window->isKeyWindow());
        QQuickItem* snapshot = window->snapshotView();
        ASSERT_NE(snapshot, nullptr);
        EXPECT_EQ(snapshot->x(), 0);
        EXPECT_EQ(next->view()->x(), testCase.viewStart);
        qreal snapshotX = snapshot->x();
        // The snapshot is deleted when the slide ends, so its last x is recorded as it moves; the
        // connection ends with the snapshot.
        QObject::connect(
            snapshot, &QQuickItem::xChanged, snapshot, [&snapshotX, snapshot] { snapshotX = snapshot->x(); });
        const auto layers = quickWindow->contentItem()->childItems();
        EXPECT_EQ(layers.indexOf(snapshot) == layers.size() - 1, testCase.snapshotInFront);
        EXPECT_EQ(layers.indexOf(snapshot) == 0, !testCase.snapshotInFront);

        // Caught in flight: the view has left its start and not yet arrived.
        ASSERT_TRUE(QTest::qWaitFor([&] { return next->view()->x() != testCase.viewStart; }, 3000));
        EXPECT_NE(window->snapshotView(), nullptr) << "the picture stays until the slide ends";
        const qreal midway = next->view()->x();
        EXPECT_TRUE(midway != testCase.viewStart && midway != 0);
        // Mid-slide the view stays on the side it started from; crossing 0 would mean the slide
        // overshot.
        EXPECT_TRUE(testCase.viewStart > 0 ? midway > 0 : midway < 0) << "no overshoot";

        ASSERT_TRUE(QTest::qWaitFor([&] { return window->snapshotView() == nullptr; }, 3000));
        EXPECT_EQ(next->view()->x(), 0);
        EXPECT_EQ(snapshotX, testCase.snapshotEnd);
        // After the slide, the new view carries a layer shadow with these exact values.
        EXPECT_DOUBLE_EQ(shadowProperty(next->view(), "shadowOpacity"), 0.1);
        EXPECT_DOUBLE_EQ(shadowProperty(next->view(), "shadowRadius"), 20);
        // Deletion is flushed so the old root and snapshot are gone before the next case starts
        // its slide.
        flushDeletions();
    }
    EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join(u'\n').toStdString();
}

TEST_F(WindowTest, ReplacingTheRootWithNothingOnScreenIsInstant)
{
    HostingController* first = screen(QStringLiteral("first"));
    window->replaceRoot(first, Window::Slide::forward, slideSeconds);
    // No snapshot is taken when nothing is on screen, and the view is placed at 0 straight away.
    EXPECT_EQ(window->snapshotView(), nullptr);
    EXPECT_EQ(first->view()->x(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return first->view()->size() == QSizeF(390, 844); }));
    EXPECT_TRUE(window->isKeyWindow());
    EXPECT_EQ(shadowProperty(first->view(), "shadowOpacity"), -1) << "no slide, no shadow";
}

TEST_F(WindowTest, TheReplacedRootIsReleasedAndTheLaunchContentHidden)
{
    addLaunchContent();
    QQuickItem* launch = quickWindow->contentItem()->childItems().first();
    // A fresh Window over the same Quick window finds the launch content already there.
    window.reset(new Window(quickWindow.get()));
    QPointer<PlatformViewController> first = screen(QStringLiteral("first"));
    window->setRootViewController(first);
    EXPECT_FALSE(launch->isVisible());
    EXPECT_TRUE(first->isVisible());
    window->setRootViewController(screen(QStringLiteral("second")));
    flushDeletions();
    // Replacing the root and flushing deferred deletions destroys the first root.
    EXPECT_TRUE(first.isNull());
}

TEST_F(WindowTest, TopViewControllerIsTheRootOrWhatItPresentsOneLevelDeep)
{
    EXPECT_EQ(Application::shared()->topViewController(), nullptr) << "no key window yet";
    HostingController* root = screen(QStringLiteral("root"));
    window->setRootViewController(root);
    showWindow();
    EXPECT_EQ(Application::shared()->topViewController(), root);

    HostingController* sheet = screen(QStringLiteral("sheet"));
    root->present(sheet, false);
    EXPECT_EQ(Application::shared()->topViewController(), sheet);
    HostingController* overSheet = screen(QStringLiteral("over the sheet"));
    // Presenting from the top controller, which is the sheet, stacks the new controller on the
    // sheet, not on the root.
    Application::shared()->topViewController()->present(overSheet, false);
    EXPECT_EQ(sheet->presentedViewController(), overSheet) << "a second presentation goes on top";
    EXPECT_EQ(Application::shared()->topViewController(), sheet) << "one level only";

    QPointer<PlatformViewController> dismissed = overSheet;
    overSheet->dismiss(false);
    sheet->dismiss(true);
    // Right after an animated dismissal starts, the sheet is still at 0; it slides down later and
    // is removed only when that ends.
    EXPECT_EQ(sheet->view()->y(), 0) << "an animated dismissal slides down";
    ASSERT_TRUE(QTest::qWaitFor([&] { return root->presentedViewController() == nullptr; }, 3000));
    flushDeletions();
    EXPECT_TRUE(dismissed.isNull());
    EXPECT_EQ(Application::shared()->topViewController(), root);
    EXPECT_EQ(windowSafeAreaInsets(), QMarginsF());
}
