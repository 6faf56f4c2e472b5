/*
 * Checks the popup presenter, the activity overlay and the image picker against a window whose
 * root hosts a view that counts taps. Each fixture run installs that root and shows the window. It
 * also clears the recorded popups and, on teardown, dismisses any popup and waits until none is
 * shown, so every test starts with the single popup slot free. ImagePickerTest starts picks
 * through a coroutine that awaits the picker and appends each resumption's result to a shared
 * vector, so tests prove "resumed exactly once" by counting entries. Most checks poll with
 * QTest::qWaitFor, because popups, overlays and file reads finish on later event-loop turns.
 */
#include "support/AccessibleTree.h"
#include "support/ShellFixture.h"

#include "models/ImageHelpers.h"
#include "platform/ModalLayerAccessibility.h"
#include "services/ActivityPresenter.h"
#include "services/ImagePicker.h"
#include "services/PopupPresenter.h"
#include "support/TestSupport.h"
#include "support/doubles/PopupRecorder.h"

#include <QFile>
#include <QImageWriter>
#include <QPainter>
#include <QQuickItem>
#include <QTemporaryDir>

#include <thread>

namespace
{

class PresenterTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        // The hosted view's "taps" property is what the pass-through test reads to show that a
        // click reached the content under a popup.
        root = new HostingController(
            QUrl::fromLocalFile(QStringLiteral(QUENDRA_FIXTURES_DIR "/shell/TapProbe.qml")), new QObject, QString());
        window->setRootViewController(root);
        showWindow();
        // Without this, popups recorded by earlier tests or during start-up would stay in
        // shownPopups() and make its last entry meaningless here.
        clearShownPopups();
    }

    void TearDown() override
    {
        PopupPresenter::dismiss();
        // Only one popup is shown at a time and later requests are dropped, so a popup left over
        // from this test would swallow the next test's first show.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !PopupPresenter::isShown(); }));
        ShellFixture::TearDown();
    }

    HostingController* root = nullptr;
};

// The result has one item only when the current popup sits directly on the window's content item,
// and is empty otherwise, so a size of 1 shows it was installed at the top level of this window.
QList<QQuickItem*> popupsOn(QQuickWindow* window)
{
    QList<QQuickItem*> popups;
    for (QQuickItem* item : window->contentItem()->childItems()) {
        if (item == PopupPresenter::currentPopup())
            popups.append(item);
    }
    return popups;
}

} // namespace

TEST_F(PresenterTest, OnePopupAtATimeAndLaterOnesAreDropped)
{
    // Both requests are made before the event loop turns; only the first takes the slot, and the
    // second is dropped rather than queued.
    PopupPresenter::show(QStringLiteral("first"), std::nullopt, 0.2);
    PopupPresenter::show(QStringLiteral("second"), std::nullopt, 0.2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return PopupPresenter::currentPopup() != nullptr; }));
    EXPECT_EQ(PopupPresenter::currentPopup()->property("text").toString(), QStringLiteral("first"));
    PopupPresenter::show(QStringLiteral("third"), std::nullopt, 0.2);
    // A popup is installed on the next event-loop turn; 50 ms would have shown a replacement.
    QTest::qWait(50);
    EXPECT_EQ(PopupPresenter::currentPopup()->property("text").toString(), QStringLiteral("first"));
    // Exactly one popup on the window shows that neither "second" nor "third" was installed beside
    // "first".
    EXPECT_EQ(popupsOn(quickWindow.get()).size(), 1);
    ASSERT_FALSE(shownPopups().isEmpty());
    EXPECT_EQ(shownPopups().last().text, QStringLiteral("first"));

    // The toast removes itself through its completion, then the next one may come.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !PopupPresenter::isShown(); }, 3000));
    // Once the toast has removed itself, the presenter no longer reports a current popup, so the
    // slot is free for "after".
    EXPECT_EQ(PopupPresenter::currentPopup(), nullptr);
    PopupPresenter::show(QStringLiteral("after"), std::nullopt, 0.2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return PopupPresenter::currentPopup() != nullptr; }));
    EXPECT_EQ(PopupPresenter::currentPopup()->property("text").toString(), QStringLiteral("after"));
}

TEST_F(PresenterTest, APopupLetsTapsThroughAndCoversTheWindow)
{
    PopupPresenter::show(QStringLiteral("over the screen"), std::nullopt, 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return PopupPresenter::currentPopup() != nullptr; }));
    QQuickItem* popup = PopupPresenter::currentPopup();
    // The popup covers the full content item yet must let input through, which the click and the
    // tap count below check.
    EXPECT_EQ(popup->size(), quickWindow->contentItem()->size());
    EXPECT_EQ(popup->window(), quickWindow.get());
    QTest::mouseClick(quickWindow.get(), Qt::LeftButton, {}, { 195, 422 });
    EXPECT_EQ(root->hostedView()->property("taps").toInt(), 1);
}

TEST_F(PresenterTest, WithoutViewsAPopupStillTakesItsTurn)
{
    // With no QML engine no popup item can be built, but the request is still recorded and still
    // occupies the slot until its duration ends.
    Application::shared()->setQmlEngine(nullptr);
    PopupPresenter::show(QStringLiteral("headless"), std::nullopt, 0.1);
    PopupPresenter::show(QStringLiteral("dropped"), std::nullopt, 0.1);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !shownPopups().isEmpty() && shownPopups().last().text == QStringLiteral("headless"); }));
    // The slot is held even without a view, which is why "dropped" never appears in the record.
    EXPECT_TRUE(PopupPresenter::isShown());
    const auto shown = shownPopups();
    EXPECT_TRUE(std::none_of(
        shown.cbegin(), shown.cend(), [](const ShownPopup& popup) { return popup.text == QStringLiteral("dropped"); }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !PopupPresenter::isShown(); }, 3000));
    EXPECT_EQ(PopupPresenter::currentPopup(), nullptr);
    // The engine is put back so that later checks in this fixture can build views again.
    Application::shared()->setQmlEngine(engine.get());
}

TEST_F(PresenterTest, APopupRequestedOffTheMainThreadIsInstalledOnIt)
{
    std::thread worker([] { PopupPresenter::show(QStringLiteral("from a worker"), std::nullopt, 0.2); });
    worker.join();
    // isShown() is already true when the worker returns, even though the popup item is created
    // later on the main thread; only the item's installation waits for the event loop.
    EXPECT_TRUE(PopupPresenter::isShown());
    ASSERT_TRUE(QTest::qWaitFor([&] { return PopupPresenter::currentPopup() != nullptr; }));
    // The item belongs to the test's thread, not the worker's thread, which has ended by now.
    EXPECT_EQ(PopupPresenter::currentPopup()->thread(), QThread::currentThread());
}

TEST_F(PresenterTest, ActivityOverlayFadesInAndOut)
{
    ActivityPresenter::hide();
    // The presenter works on the next event-loop turn; 20 ms covers it.
    QTest::qWait(20);
    EXPECT_EQ(ActivityPresenter::currentOverlay(), nullptr) << "hiding without an overlay changes nothing";

    ActivityPresenter::show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ActivityPresenter::currentOverlay() != nullptr; }));
    // A QPointer becomes null when the overlay is destroyed, so the wait at the end can detect
    // removal without touching a deleted item.
    QPointer<QQuickItem> overlay = ActivityPresenter::currentOverlay();
    // The overlay starts below full opacity and fades up, then is removed after hide() has faded
    // it out.
    EXPECT_LT(overlay->opacity(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return qFuzzyCompare(overlay->opacity(), 1.0); }, 3000));
    ActivityPresenter::hide();
    ASSERT_TRUE(QTest::qWaitFor([&] { return overlay.isNull(); }, 3000));
    EXPECT_EQ(ActivityPresenter::currentOverlay(), nullptr);
}

namespace
{

class ImagePickerTest : public PresenterTest
{
protected:
    void SetUp() override
    {
        // As at start-up: before any window, so the windows' interfaces are ours.
        installModalLayerAccessibility();
        PresenterTest::SetUp();
    }

    // Starts a pick and records every resumption of the waiting task.
    void startPick(ImagePicker& picker, PlatformViewController* from,
        ImagePickerController::SourceType source = ImagePickerController::SourceType::photoLibrary)
    {
        // The lambda takes its inputs as parameters rather than captures, because parameters are
        // stored in the coroutine frame, while captures would die with the temporary lambda.
        // Holding `from` as a QPointer lets the frame see whether the controller is gone, and
        // `results` refers to the fixture member, so each resumption lands there. Assigning `task`
        // keeps the coroutine alive after this call returns.
        task = [](ImagePicker& picker, QPointer<PlatformViewController> from, ImagePickerController::SourceType source,
                   std::vector<std::optional<QImage>>& results) -> QCoro::Task<> {
            auto pick = picker.pickImage(source, from);
            results.push_back(co_await pick);
        }(picker, from, source, results);
    }

    // This looks only at the fixture's root, and is null when nothing is presented or the
    // presented controller is not an image picker.
    ImagePickerController* presentedPicker() const
    {
        return qobject_cast<ImagePickerController*>(root->presentedViewController());
    }

    // Holds one entry per resumption, in order; an empty optional means the pick ended without an
    // image.
    std::vector<std::optional<QImage>> results;
    std::optional<QCoro::Task<>> task;
};

QImage largePhoto()
{
    // At 3000 by 2000 the image is larger than an upload would keep, so comparing equal proves
    // that a picked image is handed back at full size.
    QImage image(3000, 2000, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    return image;
}

} // namespace

TEST_F(ImagePickerTest, APickResumesTheTaskOnceWithExactlyThatPhoto)
{
    ImagePicker picker;
    startPick(picker, root);
    ASSERT_NE(presentedPicker(), nullptr);
    EXPECT_TRUE(results.empty());
    EXPECT_FALSE(presentedPicker()->allowsEditing());

    ImagePickerController* controller = presentedPicker();
    // The task resumes during pickImage itself, which is why the results can be checked right
    // after without waiting.
    controller->pickImage(largePhoto());
    // A cancel after the image was chosen must not resume the task a second time; the size check
    // below proves it.
    controller->cancel();
    ASSERT_EQ(results.size(), 1u);
    ASSERT_TRUE(results.front().has_value());
    EXPECT_EQ(*results.front(), largePhoto()) << "not downscaled";
    EXPECT_EQ(root->presentedViewController(), nullptr) << "the picker is dismissed";
    EXPECT_FALSE(picker.isWaiting());
}

TEST_F(ImagePickerTest, CancellingOrHavingNoRootResumesWithNothingOnce)
{
    ImagePicker picker;
    startPick(picker, root);
    ImagePickerController* controller = presentedPicker();
    ASSERT_NE(controller, nullptr);
    controller->cancel();
    // After a cancel, a late image is ignored and the single result stays empty.
    controller->pickImage(largePhoto());
    ASSERT_EQ(results.size(), 1u);
    EXPECT_FALSE(results.front().has_value());

    // With no controller to present from, the pick ends at once with nothing, and no picker is
    // shown.
    startPick(picker, nullptr);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_FALSE(results.back().has_value());

    auto doomed = std::make_unique<ImagePicker>();
    startPick(*doomed, root);
    // Destroying the picker while it waits resumes the task with nothing, so the waiting task is
    // never left suspended.
    doomed.reset();
    ASSERT_EQ(results.size(), 3u) << "a picker released mid-pick still ends the wait";
    EXPECT_FALSE(results.back().has_value());
}

TEST_F(ImagePickerTest, AChosenFileIsReadOffTheMainThread)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("photo.png"));
    ASSERT_TRUE(largePhoto().save(path));
    ImagePicker picker;
    startPick(picker, root);
    ASSERT_NE(presentedPicker(), nullptr);
    // Unlike pickImage, the file is decoded elsewhere, so the result only appears after some
    // event-loop turns; hence the waits of up to 5 seconds.
    presentedPicker()->pickFile(QUrl::fromLocalFile(path));
    ASSERT_TRUE(QTest::qWaitFor([&] { return results.size() == 1u; }, 5000));
    ASSERT_TRUE(results.front().has_value());
    EXPECT_EQ(results.front()->size(), QSize(3000, 2000));

    startPick(picker, root);
    presentedPicker()->pickFile(QUrl::fromLocalFile(folder.filePath(QStringLiteral("missing.png"))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return results.size() == 2u; }, 5000));
    // A missing file gives the same empty result as a cancel.
    EXPECT_FALSE(results.back().has_value()) << "an unreadable file ends the pick like a cancel";
}

TEST_F(ImagePickerTest, AFileKeptOnlyForItsUploadIsDecodedAtTheUploadSize)
{
    // A gradient and an ellipse give the photo detail, so comparing two decodes of it means more
    // than comparing flat colour.
    QImage photo(4032, 3024, QImage::Format_RGB32);
    QPainter painter(&photo);
    QLinearGradient gradient(0, 0, 4032, 3024);
    gradient.setColorAt(0, Qt::darkCyan);
    gradient.setColorAt(1, Qt::yellow);
    painter.fillRect(photo.rect(), gradient);
    painter.setBrush(Qt::red);
    painter.drawEllipse(QPoint(1000, 800), 600, 400);
    painter.end();

    QTemporaryDir folder;
    // `stored` is the orientation written into the file, and `upright` is the size after that
    // orientation is applied. For example, the 4032 by 3024 photo stored with a 90-degree rotation
    // reads back as 3024 by 4032.
    const struct {
        const char* name;
        const char* format;
        QImageIOHandler::Transformation stored;
        QImage picture;
        QSize upright;
    } cases[] = {
        { "camera.jpg", "JPEG", QImageIOHandler::TransformationNone, photo, { 4032, 3024 } },
        { "portrait.jpg", "JPEG", QImageIOHandler::TransformationRotate90, photo, { 3024, 4032 } },
        { "screen.png", "PNG", QImageIOHandler::TransformationNone, photo.scaled(2400, 1800), { 2400, 1800 } },
        { "small.jpg", "JPEG", QImageIOHandler::TransformationNone, photo.scaled(900, 600), { 900, 600 } },
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        const QString path = folder.filePath(QString::fromLatin1(entry.name));
        QImageWriter writer(path, entry.format);
        writer.setQuality(95);
        writer.setTransformation(entry.stored);
        ASSERT_TRUE(writer.write(entry.picture));

        // `whole` is the file decoded at full size, and `reduced` is the same file decoded only as
        // large as its upload needs.
        const QImage whole = QCoro::waitFor(loadImageFile(path));
        const QImage reduced = QCoro::waitFor(loadImageFile(path, ImagePickerController::PhotoUse::upload));
        ASSERT_EQ(whole.size(), entry.upright);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The bytes plus the known upright size must decode, on the upload path, to the same
        // pixels and pixel ratio as decoding the file directly.
        const QImage fromBytes = QCoro::waitFor(
            decodePickedFile({ file.readAll(), entry.upright }, ImagePickerController::PhotoUse::upload));
        EXPECT_EQ(fromBytes, reduced) << "the file's bytes decode to the same photo";
        EXPECT_EQ(fromBytes.devicePixelRatio(), reduced.devicePixelRatio());
        // The reduced image keeps the photo's upright size in points by raising its device pixel
        // ratio instead of keeping the pixels.
        EXPECT_EQ(reduced.deviceIndependentSize(), QSizeF(entry.upright)) << "the photo's size in points";
        EXPECT_EQ(reduced.size(), downscaledForUpload(whole).size()) << "no more pixels than the upload keeps";
        const QImage uploaded = downscaledForUpload(reduced);
        const QImage expected = downscaledForUpload(whole);
        ASSERT_EQ(uploaded.size(), expected.size());
        EXPECT_EQ(uploaded.devicePixelRatio(), 1.0);
        // The two paths scale through different steps, so a small mean difference is allowed
        // rather than pixel equality.
        EXPECT_LT(meanDifference(uploaded, expected), 2.0);
    }
}

// Each side of the reduced size is rounded on its own: read back in points, a tall narrow photo
// must still come to the size its upload keeps, not be scaled a second time.
TEST_F(ImagePickerTest, ATallNarrowPhotoDecodedForItsUploadIsNotScaledAgain)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("tall.png"));
    QImage photo(669, 2000, QImage::Format_RGB32);
    photo.fill(Qt::darkCyan);
    ASSERT_TRUE(photo.save(path));

    const QImage reduced = QCoro::waitFor(loadImageFile(path, ImagePickerController::PhotoUse::upload));
    const QImage uploaded = downscaledForUpload(reduced);
    EXPECT_EQ(uploaded.size(), downscaledForUpload(photo).size());
    // Equal pixel buffers show that downscaledForUpload only reset the pixel ratio of an image
    // already at its upload size, without allocating a new image.
    EXPECT_EQ(uploaded.constBits(), reduced.constBits()) << "only relabelled";
}

TEST_F(ImagePickerTest, WithoutACameraTheCameraPickerSaysSoAndClosesAsACancel)
{
    // The camera source shows its own "no camera" view only when there is no camera, so the test
    // cannot run on a machine that has one.
    if (ImagePickerController::isCameraAvailable())
        GTEST_SKIP() << "this machine has a camera";
    ImagePicker picker;
    startPick(picker, root, ImagePickerController::SourceType::camera);
    ASSERT_NE(presentedPicker(), nullptr);
    auto* close = presentedPicker()->view()->findChild<QQuickItem*>(QStringLiteral("closeButton"));
    ASSERT_NE(close, nullptr);
    // This waits until the presented view has slid into place at the top, or has already gone,
    // before pressing close.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !presentedPicker() || presentedPicker()->view()->y() == 0; }));
    // Clicking close must resume the pick with nothing, exactly as a cancel does.
    QMetaObject::invokeMethod(close, "clicked");
    ASSERT_EQ(results.size(), 1u);
    EXPECT_FALSE(results.front().has_value());
}

TEST_F(ImagePickerTest, AScreenReaderReachesOnlyThePresentedLayer)
{
    if (ImagePickerController::isCameraAvailable())
        GTEST_SKIP() << "this machine has a camera";
    activateAccessibility();
    // The model's object name is what the covered view exposes to the accessibility tree, which
    // the check against `before` confirms.
    auto* model = new QObject;
    model->setObjectName(QStringLiteral("Covered screen"));
    auto* covered = new HostingController(
        QUrl::fromLocalFile(QStringLiteral(QUENDRA_FIXTURES_DIR "/shell/ReadableView.qml")), model, QString());
    window->setRootViewController(covered);
    const auto names = [this] {
        QStringList found;
        for (const auto& node : accessibleTree(quickWindow.get()))
            found.append(node.name);
        return found;
    };
    const QStringList before = names();
    ASSERT_TRUE(before.contains(QStringLiteral("Covered screen"))) << before.join(u'|').toStdString();
    ImagePicker picker;
    startPick(picker, covered, ImagePickerController::SourceType::camera);
    // A QPointer, because closing the picker deletes this layer.
    QPointer<PlatformViewController> layer = covered->presentedViewController();
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return layer->view()->y() == 0; }));
    const QStringList underLayer = names();
    // While the layer is up, the tree starts at the layer and leaves out everything covered by it.
    EXPECT_EQ(underLayer.first(), QStringLiteral("Camera")) << underLayer.join(u'|').toStdString();
    EXPECT_TRUE(underLayer.contains(QStringLiteral("Close")));
    EXPECT_FALSE(underLayer.contains(QStringLiteral("Covered screen"))) << underLayer.join(u'|').toStdString();

    auto* close = layer->view()->findChild<QQuickItem*>(QStringLiteral("closeButton"));
    QMetaObject::invokeMethod(close, "clicked");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !names().contains(QStringLiteral("Camera")); }));
    // After the layer closes, the readable names return exactly to what they were before.
    EXPECT_EQ(names(), before);
}
