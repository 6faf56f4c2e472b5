// What the window draws while the processing screen waits for the backend, on a display with
// the OpenGL scene graph, where every frame is drawn in software and costs a core its time.
#include "support/HeldGeneration.h"
#include "support/HistoryFolder.h"
#include "support/MainFrameQml.h"
#include "support/QmlHarness.h"
#include "support/TestSupport.h"

#include "ui/RootViewModel.h"
#include "ui/Tab.h"

#include <QColor>
#include <QImage>

#include <atomic>

#include <gtest/gtest.h>

#include "QuendraQmlPlugins.h"

namespace
{

class ProcessingFrames : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A page with a picture still loading, and a sharp black and white edge down its middle,
        // under the window's processing screen.
        root = harness.load(mainFrameQml(R"(
                Rectangle {
                    required property var viewModel
                    required property Timer timer
                    color: "white"
                    Rectangle {
                        width: parent.width / 2
                        height: parent.height
                        color: "black"
                    }
                    // A picture still loading: its spinner turns while it is seen.
                    BusyIndicator {
                        x: 40
                        y: 40
                        running: visible
                    }
                })"),
            { { QStringLiteral("viewModel"), QVariant::fromValue(&model) },
                { QStringLiteral("session"), QVariant::fromValue(&session) } });
        ASSERT_NE(root, nullptr);
    }

    // The frames the window shows over `ms`.
    int framesOver(int ms)
    {
        std::atomic_int frames = 0;
        // Swaps are reported from the render thread.
        const auto counting = QObject::connect(
            &harness.window(), &QQuickWindow::frameSwapped, &harness.window(), [&frames] { ++frames; },
            Qt::DirectConnection);
        QmlHarness::wait(ms);
        QObject::disconnect(counting);
        return frames;
    }

    void TearDown() override
    {
        EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join(u'\n').toStdString();
    }

    WarningCollector warnings;
    // The model goes after the view that shows it.
    RootViewModel model { Tab::home };
    GenerationSession session { HistoryFolder::history() };
    HeldGeneration generation { session };
    QmlHarness harness;
    QQuickItem* root = nullptr;
};

} // namespace

TEST_F(ProcessingFrames, WhileItWaitsOnlyThePulseDrawsOverABlurredStillOfThePage)
{
    // The spinner alone draws at the display's rate.
    EXPECT_GT(framesOver(500), 15);

    generation.hold();
    auto* overlay = harness.find(QStringLiteral("processingOverlay"), root);
    ASSERT_TRUE(QmlHarness::waitFor([&] { return overlay->property("covering").toBool(); }))
        << "fully shown over a blurred picture of the page";
    // Once the spinner has faded out (it stops when the page is hidden), the icon's pulse takes
    // about four frames a second and the page under it none.
    framesOver(500);
    EXPECT_LE(framesOver(1000), 15);

    const QImage shot = harness.window().grabWindow();
    auto* blur = harness.find(QStringLiteral("backdropBlur"), overlay);
    ASSERT_NE(blur, nullptr);
    const QColor bg = blur->property("base").value<QColor>();
    // The tint is "bg" at half opacity.
    const auto blendedWithTint = [&bg](QColor under) {
        return QColor::fromRgbF(
            (under.redF() + bg.redF()) / 2, (under.greenF() + bg.greenF()) / 2, (under.blueF() + bg.blueF()) / 2);
    };
    // Away from the edge each half shows through the tint; across the edge the halves run into
    // each other.
    EXPECT_TRUE(QmlHarness::looksLike(shot, { 60, 600 }, blendedWithTint(Qt::black), 16));
    EXPECT_TRUE(QmlHarness::looksLike(shot, { 330, 600 }, blendedWithTint(Qt::white), 16));
    const int left = qGray(shot.pixel(189, 600));
    const int right = qGray(shot.pixel(201, 600));
    EXPECT_GT(left, qGray(blendedWithTint(Qt::black).rgb()) + 10);
    EXPECT_LT(right, qGray(blendedWithTint(Qt::white).rgb()) - 10);

    // Fading out, the page shows and moves again.
    generation.release();
    EXPECT_FALSE(overlay->property("covering").toBool());
    EXPECT_GT(framesOver(500), 15);
}
