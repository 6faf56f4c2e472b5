// The home page at rest, on a display with the OpenGL scene graph where every frame is drawn in
// software and costs a core its time: between two turns of its slider, and while a pushed screen
// covers it, the window draws next to nothing.
#include "e2e/AppFixture.h"

#include "app/AppDelegate.h"
#include "screens/home/HomeViewModel.h"
#include "ui/RootViewModel.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>

#include <atomic>

namespace
{

// The first object named `name` in the tree of `item`, through its items and their objects.
QObject* findNamed(QQuickItem* item, const QString& name)
{
    if (QObject* own = item->findChild<QObject*>(name, Qt::FindDirectChildrenOnly))
        return own;
    for (QQuickItem* child : item->childItems()) {
        if (QObject* found = findNamed(child, name))
            return found;
    }
    return nullptr;
}

class IdleHome : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        sliderTimer = findNamed(quickWindow()->contentItem(), QStringLiteral("sliderTimer"));
        ASSERT_NE(sliderTimer, nullptr);
        turns = std::make_unique<QSignalSpy>(sliderTimer, SIGNAL(triggered()));
    }

    // Waits for the slider's next turn and for the slide it turned to to lie still with its
    // picture shown.
    void waitForTurnAtRest()
    {
        const auto before = turns->count();
        ASSERT_TRUE(waitFor([&] { return turns->count() > before; }, 3 * interval())) << "the slider did not turn";
        ASSERT_TRUE(waitFor([this] { return slideAtRest(); })) << "the turned slide never came to rest";
        // The slide's last frames are drawn after it has reached its place.
        ASSERT_TRUE(waitFor([this] { return framesUntil([] { return false; }, 0, 250) == 0; }, 5000))
            << "the window never stopped drawing after the turn";
    }

    // The frames drawn over `ms` of rest after a turn. A turn sometimes comes well before its
    // interval has passed since the last one: one that comes during the count starts it anew.
    int framesResting(int ms)
    {
        for (int attempt = 0; attempt < 4; ++attempt) {
            waitForTurnAtRest();
            if (HasFatalFailure())
                return -1;
            const auto turned = turns->count();
            const int frames = framesUntil([&] { return turns->count() > turned; }, ms);
            if (turns->count() == turned)
                return frames;
        }
        ADD_FAILURE() << "the slider never rested for " << ms << " ms";
        return -1;
    }

    // The frames the window shows until `condition` holds (false after `timeoutMs`), then for
    // `moreMs`.
    int framesUntil(const std::function<bool()>& condition, int timeoutMs, int moreMs = 0)
    {
        std::atomic_int frames = 0;
        // Swaps are reported from the render thread.
        const auto counting = QObject::connect(
            quickWindow(), &QQuickWindow::frameSwapped, quickWindow(), [&frames] { ++frames; }, Qt::DirectConnection);
        waitFor(condition, timeoutMs);
        waitFor([] { return false; }, moreMs);
        QObject::disconnect(counting);
        return frames;
    }

    int interval() const { return sliderTimer->property("interval").toInt(); }

    QObject* sliderTimer = nullptr;
    std::unique_ptr<QSignalSpy> turns;

private:
    // The slide the timer turned to lies still where the pager shows it, with its picture.
    bool slideAtRest() const
    {
        QQuickItem* pager = find(QStringLiteral("pager"));
        auto* slide = pager ? pager->property("currentItem").value<QQuickItem*>() : nullptr;
        if (!slide || pager->property("currentIndex").toInt() != home()->page()
            || !qFuzzyCompare(pager->property("contentX").toReal() + 1, slide->x() + 1))
            return false;
        auto* picture = qobject_cast<QQuickItem*>(findNamed(slide, QStringLiteral("picture")));
        return picture && picture->isVisible();
    }

    HomeViewModel* home() const { return pageAs<HomeViewModel>(AppDelegate::shared()->viewModel()->homeViewModel); }
};

} // namespace

TEST_F(IdleHome, BetweenTwoTurnsOfTheSliderTheWindowDrawsNothing)
{
    const int resting = framesResting(3000);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_LE(resting, 3);

    // The turn itself is drawn: the frames are counted.
    const auto before = turns->count();
    const int turning = framesUntil([&] { return turns->count() > before; }, 3 * interval(), 300);
    EXPECT_GT(turning, 0);
}

TEST_F(IdleHome, CoveredByAPushedScreenItDrawsNothingWhileTheSliderTurns)
{
    waitForTurnAtRest();
    ASSERT_FALSE(HasFatalFailure());
    openImagePicker(std::make_shared<GeneratorPayload>());
    // The push's last frames.
    framesUntil([] { return false; }, 0, 300);

    const auto before = turns->count();
    const int covered = framesUntil([&] { return turns->count() > before; }, 2 * interval(), 1000);
    ASSERT_GT(turns->count(), before) << "the slider did not turn";
    EXPECT_LE(covered, 3);
}
