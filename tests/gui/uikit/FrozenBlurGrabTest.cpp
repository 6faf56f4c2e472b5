// The frozen blur's grab of its backdrop against the blur going away while the grab is in
// flight, on a display where the render thread takes the grab and posts its completion.
#include "ui/FrozenBlur.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QQuickItemGrabResult>
#include <QQuickWindow>
#include <QTest>

#include <atomic>
#include <memory>

#include <gtest/gtest.h>

namespace
{

// Qt's grab result learns of its finished grab through an event the render thread posts.
constexpr QEvent::Type grabCompleted = QEvent::Type(QEvent::User + 1);

// Follows the grab results whose completion reaches the UI thread: whether each announced its
// image before it was destroyed.
class GrabResultWatch : public QObject
{
public:
    GrabResultWatch() { QCoreApplication::instance()->installEventFilter(this); }

    int completed = 0;
    int readyThenDestroyed = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* result = qobject_cast<QQuickItemGrabResult*>(watched);
        if (!result || event->type() != grabCompleted)
            return false;
        ++completed;
        auto ready = std::make_shared<bool>(false);
        connect(result, &QQuickItemGrabResult::ready, this, [ready] { *ready = true; });
        connect(result, &QObject::destroyed, this, [this, ready] { readyThenDestroyed += *ready ? 1 : 0; });
        return false;
    }
};

} // namespace

// Destroyed right after it asked for its grab, or while the render thread renders it, the blur
// leaves the grab result alive until it has reported; destroyed earlier, the result is freed
// while the render thread still renders into it and posts to it.
TEST(FrozenBlurGrab, TheGrabOutlivesTheBlurUntilItHasReported)
{
    QQuickWindow window;
    window.resize(390, 844);
    auto* backdrop = new QQuickItem(window.contentItem());
    backdrop->setSize({ 390, 844 });
    std::atomic_bool synchronized = false;
    QObject::connect(
        &window, &QQuickWindow::afterSynchronizing, &window, [&synchronized] { synchronized = true; },
        Qt::DirectConnection);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_EQ(window.rendererInterface()->graphicsApi(), QSGRendererInterface::OpenGL);
    GrabResultWatch watch;

    constexpr int rounds = 20;
    for (int round = 0; round < rounds; ++round) {
        const bool whileRendering = round % 2 == 1;
        SCOPED_TRACE(testing::Message() << "round " << round << (whileRendering ? ", while rendering" : ""));
        const int readyBefore = watch.readyThenDestroyed;
        QPointer<FrozenBlur> blur = new FrozenBlur(window.contentItem());
        blur->setSize({ 390, 200 });
        synchronized = false;
        blur->setBackdrop(backdrop);
        if (whileRendering) {
            ASSERT_TRUE(QTest::qWaitFor([&synchronized] { return synchronized.load(); }, 5000));
        }
        delete blur;
        EXPECT_TRUE(QTest::qWaitFor([&] { return watch.readyThenDestroyed > readyBefore; }, 5000))
            << "the grab never reported before it went";
    }
    EXPECT_EQ(watch.completed, rounds);
}
