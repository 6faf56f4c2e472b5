#include "support/ShellFixture.h"

#include <QQuickItem>
#include <QSignalSpy>

// On the display, where the scene graph renders on its own thread: a root installed after the
// user closed the window (a start task finishing late) takes no picture of it. Grabbing a
// window whose surface is gone crashes that thread.
TEST_F(ShellFixture, ReplacingTheRootOfAClosedWindowTakesNoPicture)
{
    auto* launch = new QQuickItem(quickWindow->contentItem());
    launch->setSize({ 390, 844 });
    launch->setFlag(QQuickItem::ItemHasContents);
    QSignalSpy frames(quickWindow.get(), &QQuickWindow::frameSwapped);
    showWindow();
    ASSERT_TRUE(QTest::qWaitFor([&frames] { return frames.count() > 0; }, 5000)) << "the window never drew";
    QSignalSpy closed(window.get(), &Window::closed);
    quickWindow->close();
    ASSERT_EQ(closed.count(), 1);

    HostingController* next = screen(QStringLiteral("next"));
    window->replaceRoot(next, Window::Slide::forward, 0.3);

    EXPECT_EQ(window->rootViewController(), next);
    EXPECT_EQ(window->snapshotView(), nullptr);
    EXPECT_FALSE(quickWindow->isVisible()) << "the closed window stays closed";
}
