/*
 * Tests the image preview screen: when blending is offered and turned on, which boxes show under
 * each remote configuration, review requests, the fill-to-fit settling of expanded images, and
 * saving and sharing. The fixture extends PreviewFixture by installing a recording photo album and
 * clearing recorded popups and store reviews; TearDown removes the album before the base
 * tear-down. Some tests build view models directly with previewServices, others push a preview
 * through ScreenRequests::showPreview, wait for the navigation to settle and take the hosted view
 * and its view model from the top controller. Toasts are dismissed between saves because one still
 * shown drops the next.
 */
#include "support/HistoryFolder.h"
#include "support/PreviewFixture.h"

#include "navigation/ScreenRequests.h"
#include "platform/Application.h"
#include "platform/Haptics.h"
#include "platform/PhotoAlbum.h"
#include "platform/ShareSheet.h"
#include "platform/StoreReview.h"
#include "screens/preview/ImagePreviewViewModel.h"
#include "services/AnalyticsService.h"
#include "services/PopupPresenter.h"
#include "services/RemoteService.h"
#include "services/Storage.h"
#include "support/doubles/InMemoryUserDefaults.h"
#include "support/doubles/PopupRecorder.h"
#include "support/doubles/RecordingPhotoAlbum.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QQuickItem>

namespace
{

ImagePreviewServices previewServices()
{
    // Takes the shared services as they are at the call, so setShared in SetUp must come first;
    // each call makes a new toast presenter.
    return { RemoteService::shared(), AnalyticsService::shared(), Haptics::shared(), PhotoAlbum::shared(),
        std::make_shared<PopupToastPresenter>() };
}

AITool tool(const char* id, bool blending)
{
    // Only the id and the blending flag vary between tools; the title and the third field stay
    // fixed.
    return AITool { QString::fromLatin1(id), QStringLiteral("Tool"), QString(), blending };
}

class ImagePreview : public PreviewFixture
{
protected:
    void SetUp() override
    {
        PreviewFixture::SetUp();
        // Installed before any test runs, so previewServices hands the recording album to every
        // view model.
        PhotoAlbum::setShared(album);
        clearShownPopups();
        StoreReview::shared()->recorded().clear();
    }

    void TearDown() override
    {
        // Reset to null before the base tear-down.
        PhotoAlbum::setShared(nullptr);
        PreviewFixture::TearDown();
    }

    // The preview pushed for a tool result, and its view.
    ImagePreviewViewModel* showTool(const QImage& result, std::optional<QImage> original, const AITool& used)
    {
        ScreenRequests::showPreview(Router(root), { result, std::move(original), used });
        if (!waitForTransitions()) {
            ADD_FAILURE() << "the push never settled";
            return nullptr;
        }
        auto* top = qobject_cast<HostingController*>(navigation->topViewController());
        // The hosted view is kept for item(), which looks children up in it.
        shownView = top->hostedView();
        return qobject_cast<ImagePreviewViewModel*>(top->viewModel());
    }

    // The dismissal is carried out on the main thread; a toast asked for before then is dropped.
    [[nodiscard]] static bool dismissToast()
    {
        PopupPresenter::dismiss();
        // Waits up to qWaitFor's default timeout; the caller must check the result, hence
        // nodiscard.
        return QTest::qWaitFor([] { return !PopupPresenter::isShown(); });
    }

    // findChild searches all descendants by objectName and returns null when none matches.
    QQuickItem* item(const char* name) const { return shownView->findChild<QQuickItem*>(QString::fromLatin1(name)); }

    std::shared_ptr<RecordingPhotoAlbum> album = std::make_shared<RecordingPhotoAlbum>();
    QQuickItem* shownView = nullptr;
};

} // namespace

TEST_F(ImagePreview, BlendingIsOfferedForTheFlashlightAndStartsOnOnlyOverASourceOfTheSameSize)
{
    const QImage result = filled(40, 30, Qt::red);
    // Only the flashlight with blending gets a non-zero opacity of 0.5, and blending starts on
    // only over a 40 by 30 source; "other size" (80 by 60) is offered blending but it starts off.
    const struct {
        const char* name;
        std::optional<QImage> original;
        AITool used;
        bool allowBlending;
        bool blending;
        double opacity;
    } cases[] = {
        { "same size", filled(40, 30, Qt::blue), tool("flashlight", true), true, true, 0.5 },
        { "other size", filled(80, 60, Qt::blue), tool("flashlight", true), true, false, 0.5 },
        { "no source", std::nullopt, tool("flashlight", true), true, false, 0.5 },
        { "flashlight without blending", filled(40, 30, Qt::blue), tool("flashlight", false), false, false, 0 },
        { "other tool", filled(40, 30, Qt::blue), tool("enhance", true), false, false, 0 },
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        ImagePreviewViewModel model(result, entry.original, entry.used, previewServices());
        EXPECT_EQ(model.allowBlending(), entry.allowBlending);
        EXPECT_EQ(model.blending(), entry.blending);
        EXPECT_DOUBLE_EQ(model.opacity(), entry.opacity);
        EXPECT_EQ(model.contentMode(), ImagePreviewViewModel::ContentMode::fill);
    }
    // The style overload never offers blending, even over a source of the same size.
    ImagePreviewViewModel styled(result, filled(40, 30, Qt::blue), std::optional<Style>(), previewServices());
    EXPECT_FALSE(styled.allowBlending());
    EXPECT_FALSE(styled.blending());
    EXPECT_DOUBLE_EQ(styled.opacity(), 0);
}

TEST_F(ImagePreview, TheBoxesFollowTheToolAndTheRemoteConfiguration)
{
    const struct {
        std::optional<QString> config;
        bool watermark;
    } configs[] = {
        { QStringLiteral(R"({"numberOfImages":1,"timeout":60,"showWaterMark":true})"), true },
        { QStringLiteral(R"({"numberOfImages":1,"timeout":60,"showWaterMark":false})"), false },
        { QStringLiteral(R"({"numberOfImages":1,"timeout":60})"), false },
        { std::nullopt, false },
    };
    for (const auto& entry : configs) {
        SCOPED_TRACE(entry.config.value_or("absent").toStdString());
        // Each round pushes a fresh preview after setting the configuration, so each model reads
        // its own; showWaterMark missing or the whole configuration absent both mean no watermark.
        setRemoteConfig(entry.config);
        ImagePreviewViewModel* model
            = showTool(filled(40, 30, Qt::red), filled(80, 60, Qt::blue), tool("flashlight", true));
        EXPECT_EQ(model->watermark(), entry.watermark);
        EXPECT_EQ(item("watermarkBox")->isVisible(), entry.watermark);
        EXPECT_TRUE(item("blendingBox")->isVisible());
        EXPECT_FALSE(item("opacitySlider")->isEnabled()) << "the slider waits for the switch";
        EXPECT_FALSE(item("originalPicture")->isVisible());
        model->setBlending(true);
        EXPECT_TRUE(item("opacitySlider")->isEnabled());
        EXPECT_TRUE(item("originalPicture")->isVisible());
        // Popped so the next round pushes a new preview.
        model->back();
        ASSERT_TRUE(waitForTransitions());
    }
    // Same-size source but the enhance tool: no blending box at all.
    showTool(filled(40, 30, Qt::red), filled(40, 30, Qt::blue), tool("enhance", true));
    EXPECT_FALSE(item("blendingBox")->isVisible());
    EXPECT_FALSE(item("originalPicture")->isVisible()) << "other tools never show the source";
}

TEST_F(ImagePreview, AReviewIsRequestedAtTheFirstAndEverySixthOpening)
{
    const struct {
        std::optional<int> stored;
        bool requested;
    } cases[] = { { std::nullopt, true }, { 1, false }, { 5, false }, { 6, true }, { 12, true } };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.stored.value_or(-1));
        // Fresh storage per case, so one case's counter does not carry into the next.
        Storage::setShared(
            std::make_shared<Storage>(std::make_shared<InMemoryUserDefaults>(), HistoryFolder::dataFolder()));
        if (entry.stored)
            Storage::shared()->storeValue(*entry.stored, StorageKey::rateRequestCount);
        StoreReview::shared()->recorded().clear();
        ImagePreviewViewModel model(filled(4, 4, Qt::red), std::nullopt, std::optional<Style>(), previewServices());
        model.setRouter(std::make_unique<ImagePreviewRouter>(nullptr,
            ImagePreviewRouterServices { Application::shared(), Storage::shared(), StoreReview::shared(),
                std::make_shared<PopupToastPresenter>() }));
        // Half the after-open delay: neither the counter nor the review may have moved yet.
        QTest::qWait(ImagePreviewViewModel::afterOpenDelayMs / 2);
        EXPECT_TRUE(StoreReview::shared()->recorded().calls().isEmpty()) << "not before 0.3 s";
        // The counter reaching its stored value plus one (absent counts as 0) shows the delayed
        // step ran, and only then is the review count checked.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return Storage::shared()->storedValue<int>(StorageKey::rateRequestCount) == entry.stored.value_or(0) + 1;
        }));
        EXPECT_EQ(StoreReview::shared()->recorded().calls().size(), entry.requested ? 1 : 0);
    }
}

TEST_F(ImagePreview, AnExpandedImageSettlesFromFillToFit)
{
    ImagePreviewViewModel expanded(
        filled(40, 30, Qt::red), std::nullopt, tool("expand_image", false), previewServices());
    ImagePreviewViewModel other(filled(40, 30, Qt::red), std::nullopt, tool("enhance", false), previewServices());
    QTest::qWait(ImagePreviewViewModel::afterOpenDelayMs / 2);
    EXPECT_EQ(expanded.contentMode(), ImagePreviewViewModel::ContentMode::fill);
    ASSERT_TRUE(QTest::qWaitFor([&] { return expanded.contentMode() == ImagePreviewViewModel::ContentMode::fit; }));
    // Right after switching to fit the progress is still below 0.9, and it must reach 1 within
    // 3000 ms.
    EXPECT_LT(expanded.fitProgress(), 0.9) << "it springs, it does not jump";
    ASSERT_TRUE(QTest::qWaitFor([&] { return qFuzzyCompare(expanded.fitProgress(), 1.0); }, 3000));
    EXPECT_EQ(other.contentMode(), ImagePreviewViewModel::ContentMode::fill);
    // Any tool other than expand_image stays in fill with no progress.
    EXPECT_DOUBLE_EQ(other.fitProgress(), 0);
}

TEST_F(ImagePreview, SaveDeliversThePlainResultOrTheCompositeAndReportsTheOutcome)
{
    setRemoteConfig(QStringLiteral(R"({"numberOfImages":1,"timeout":60,"showWaterMark":true})"));
    const QImage result = filled(64, 48, QColor(200, 40, 90));
    // The watermark is configured on, yet the style result must reach the album unchanged.
    ImagePreviewViewModel styled(result, filled(64, 48, Qt::blue), std::optional<Style>(), previewServices());
    styled.saveResult();
    ASSERT_TRUE(QTest::qWaitFor([&] { return album->images().size() == 1; }));
    EXPECT_EQ(album->images().constFirst(), result) << "a style result is saved as it is, watermark or not";
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownPopups().size() == 1; }));
    EXPECT_EQ(shownPopups().constFirst().text, QStringLiteral("Image saved to Photos"));
    EXPECT_DOUBLE_EQ(shownPopups().constFirst().duration, 2);
    // Each save's toast is looked at on its own: one still shown would drop the next, and how
    // long it stays depends on how fast the composite is drawn.
    ASSERT_TRUE(dismissToast());

    ImagePreviewViewModel blended(result, filled(64, 48, Qt::blue), tool("flashlight", true), previewServices());
    blended.setWatermark(false);
    blended.saveResult();
    // The first save starts drawing the composite at once, so the second save and the share that
    // follow while isRendering is true are ignored: only two album images, and no share_clicked
    // event.
    EXPECT_TRUE(blended.isRendering());
    blended.saveResult();
    blended.shareResult();
    ASSERT_TRUE(QTest::qWaitFor([&] { return album->images().size() == 2; }));
    EXPECT_FALSE(blended.isRendering());
    const QImage composite = album->images().last();
    EXPECT_EQ(composite.size(), result.size());
    // Same size as the result, but the blended source changes the pixel.
    EXPECT_NE(composite.pixelColor(10, 10), result.pixelColor(10, 10));
    // A second composite of this small image would be saved within a few milliseconds.
    QTest::qWait(100);
    EXPECT_EQ(album->images().size(), 2) << "taps while the composite is drawn are ignored";
    // One event for the style save (watermark on) and one for the first blended save (watermark
    // turned off); ignored taps log nothing.
    EXPECT_EQ(loggedEvents(QStringLiteral("save_clicked")),
        (QStringList { "screen_name=Preview,watermark=true", "screen_name=Preview,watermark=false" }));
    EXPECT_TRUE(loggedEvents(QStringLiteral("share_clicked")).isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownPopups().size() == 2; }));
    EXPECT_EQ(shownPopups().last().text, QStringLiteral("Image saved to Photos"));
    ASSERT_TRUE(dismissToast());

    // With the album failing, the third save must show the failure toast instead.
    album->failWith(QStringLiteral("disk full"));
    blended.saveResult();
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownPopups().size() == 3; }));
    EXPECT_EQ(shownPopups().last().text, QStringLiteral("Failed to save image"));
    EXPECT_GE(Haptics::shared()->recorded().calls().count(QStringLiteral("impact medium")), 2);
}

TEST_F(ImagePreview, ShareLogsItsEventAndHandsTheSheetTheResultOrTheComposite)
{
    setRemoteConfig(QStringLiteral(R"({"numberOfImages":1,"timeout":60,"showWaterMark":true})"));
    const QImage result = filled(64, 48, QColor(200, 40, 90));
    const struct {
        const char* name;
        AITool used;
        bool blend;
    } cases[] = {
        { "plain result", tool("enhance", false), false },
        { "blended composite", tool("flashlight", true), true },
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        // Over a same-size 64 by 48 source the flashlight starts blending and enhance does not,
        // which the ASSERT confirms before sharing.
        ImagePreviewViewModel* model = showTool(result, filled(64, 48, Qt::blue), entry.used);
        ASSERT_EQ(model->blending(), entry.blend);
        model->shareResult();
        ShareSheetController* sheet = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            sheet = qobject_cast<ShareSheetController*>(navigation->presentedViewController());
            return sheet != nullptr;
        }));
        EXPECT_TRUE(sheet->sharesImage());
        QGuiApplication::clipboard()->clear();
        sheet->copy();
        // Converted to the result's format so the plain case can compare whole images for
        // equality.
        const QImage shared = QGuiApplication::clipboard()->image().convertToFormat(result.format());
        ASSERT_EQ(shared.size(), result.size());
        if (entry.blend)
            EXPECT_NE(shared.pixelColor(10, 10), result.pixelColor(10, 10)) << "the source shows through";
        else
            EXPECT_EQ(shared, result) << "the result as it is";
        // The sheet must close after copying before the preview is popped.
        ASSERT_TRUE(QTest::qWaitFor([&] { return navigation->presentedViewController() == nullptr; }));
        model->back();
        ASSERT_TRUE(waitForTransitions());
    }
    // One share_clicked per case, each with the configured watermark on.
    EXPECT_EQ(loggedEvents(QStringLiteral("share_clicked")),
        (QStringList { "screen_name=Preview,watermark=true", "screen_name=Preview,watermark=true" }));
    EXPECT_TRUE(album->images().isEmpty()) << "sharing saves nothing";
}
