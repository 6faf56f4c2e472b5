/*
 * Tests of the photo flow: the photo screen with its tips, chosen photo and consent alert, the
 * gallery and camera layers over it, the Create and Outfit pages, and the preview with its share
 * sheet and save dialog. `PhotoFlowStates::pushPage` hosts a page's QML view with its model on the
 * fixture's stack and hands back the model once `top` finds it settled. The page models share
 * `rootViewModel`, which starts on the Create tab. Layers are awaited with `layerShown`, reached
 * through `presented`, and cancelled before the test ends.
 */
#include "ScreenStates.h"

#include "navigation/ScreenRequests.h"
#include "platform/Haptics.h"
#include "platform/ImagePickerController.h"
#include "platform/ShareSheet.h"
#include "screens/aicreate/AICreateViewModel.h"
#include "screens/aidress/AIDressViewModel.h"
#include "screens/imagepicker/ImagePickerRouter.h"
#include "screens/imagepicker/ImagePickerViewModel.h"
#include "screens/preview/ImagePreviewViewModel.h"
#include "ui/RootViewModel.h"

#include <QClipboard>
#include <QGuiApplication>

namespace
{

// The display name is the id in upper case, so "toon" gives "TOON". `allowChange` decides between
// the style strip and the hint.
Style style(const char* id, std::optional<bool> allowChange)
{
    return Style { QString::fromLatin1(id), QString::fromLatin1(id).toUpper(), QString(), allowChange, std::nullopt };
}

// The photo screen, the Create and Outfit pages, and the preview with the layers over them.
class PhotoFlowStates : public ScreenStates
{
protected:
    // A page of the main frame on a screen of its own.
    template <class Model> Model* pushPage(const char* view, Model* model)
    {
        // The page is hosted by a `HostingController` from its QML URL. `top` then waits for the
        // push and casts the top screen's model back to `Model`, or returns null.
        navigation->pushViewController(new HostingController(QUrl(QString::fromLatin1(view)), model, QString()), false);
        return top<Model>();
    }

    RootViewModel rootViewModel { Tab::create };
};

} // namespace

TEST_F(PhotoFlowStates, ThePhotoScreenWithAndWithoutAPhotoAndWithItsLayers)
{
    // Both entries hold a value, so `value()` in the trace always has one to read.
    for (const std::optional<bool> styleChange : { std::optional(true), std::optional(false) }) {
        SCOPED_TRACE(styleChange.value() ? "style strip" : "style hint");
        auto payload = std::make_shared<GeneratorPayload>();
        payload->style = style("toon", styleChange);
        // The payload's own style sits between two others in the section's list.
        payload->section.styles = { style("clay", true), payload->style, style("lego", true) };
        pushImagePicker(Router(root), payload, &session, { AnalyticsService::shared(), Haptics::shared() });
        ImagePickerViewModel* screen = top<ImagePickerViewModel>();
        ASSERT_NE(screen, nullptr);
        EXPECT_TRUE(readable()) << "tips before a photo";

        ImagePickerController picker;
        screen->imagePickerControllerDidFinishPickingMedia(&picker, { std::nullopt, photo(Qt::darkCyan) });
        // The picked photo arrives asynchronously, so the test waits for `hasImage` before
        // checking.
        ASSERT_TRUE(QTest::qWaitFor([&] { return screen->hasImage(); }));
        EXPECT_TRUE(readable()) << "a chosen photo";

        screen->generate();
        ASSERT_TRUE(QTest::qWaitFor([&] { return session.isConsentPresented(); }));
        EXPECT_TRUE(readable()) << "the consent alert";
        // The consent flag is cleared and the screen popped, so the next iteration pushes a fresh
        // photo screen.
        session.setConsentPresented(false);
        screen->back();
    }
}

TEST_F(PhotoFlowStates, ThePickersPresentedOverThePhotoScreen)
{
    auto payload = std::make_shared<GeneratorPayload>();
    payload->style = style("toon", true);
    pushImagePicker(Router(root), payload, &session, { AnalyticsService::shared(), Haptics::shared() });
    ImagePickerViewModel* screen = top<ImagePickerViewModel>();
    ASSERT_NE(screen, nullptr);

    screen->chooseFromGallery();
    ASSERT_TRUE(layerShown());
    EXPECT_TRUE(readableUnderFileDialog()) << "the photo library";
    qobject_cast<ImagePickerController*>(presented())->cancel();
    // The gallery layer must be gone before the camera path presents its own.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !presented(); }));

    // With a real camera, the test stops here and checks nothing further.
    if (ImagePickerController::isCameraAvailable())
        return; // the camera's own view is the machine's
    screen->takePhoto();
    ASSERT_TRUE(layerShown());
    EXPECT_TRUE(readable()) << "the \"No camera\" message";
    qobject_cast<ImagePickerController*>(presented())->cancel();
}

TEST_F(PhotoFlowStates, TheCreateAndOutfitPagesEmptyAndFilled)
{
    auto* create = pushPage(
        "qrc:/qt/qml/Quendra/Screens/AICreate/AICreateView.qml", new AICreateViewModel(&session, &rootViewModel));
    ASSERT_NE(create, nullptr);
    EXPECT_TRUE(readable()) << "Create without photos";
    for (const QColor color : { Qt::red, Qt::green, Qt::blue }) {
        const int before = create->imageCount();
        QGuiApplication::clipboard()->setImage(photo(color));
        create->pasteImage();
        // Each paste is awaited before the next, so the count grows from 0 to 3 one image at a
        // time.
        ASSERT_TRUE(QTest::qWaitFor([&] { return create->imageCount() == before + 1; }));
    }
    create->setPrompt(QStringLiteral("Warm light on the faces"));
    EXPECT_TRUE(readable()) << "Create with photos and a prompt";

    auto* outfit = pushPage(
        "qrc:/qt/qml/Quendra/Screens/AIDress/AIDressView.qml", new AIDressViewModel(&session, &rootViewModel));
    ASSERT_NE(outfit, nullptr);
    EXPECT_TRUE(readable()) << "Outfit without photos";
    for (const bool personal : { true, false }) {
        QGuiApplication::clipboard()->setImage(photo(personal ? Qt::yellow : Qt::magenta));
        // True pastes the personal photo (yellow) and false the clothes photo (magenta). One wait
        // then covers both.
        outfit->pasteImage(personal);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return outfit->hasPersonalImage() && outfit->hasClothesImage(); }));
    EXPECT_TRUE(readable()) << "Outfit with both photos";
}

TEST_F(PhotoFlowStates, ThePreviewWithBlendingAndItsShareSheetAndSaveDialog)
{
    // The remote configuration is set before the preview is built, so the screen reads it at
    // creation.
    setRemoteConfig(QStringLiteral(R"({"numberOfImages":1,"timeout":60,"showWaterMark":true})"));
    ScreenRequests::showPreview(Router(root), { photo(Qt::red), photo(Qt::blue), style("toon", true) });
    ASSERT_NE(top<ImagePreviewViewModel>(), nullptr);
    EXPECT_TRUE(readable()) << "a style's result";

    ScreenRequests::showPreview(Router(root),
        { photo(Qt::red), photo(Qt::blue),
            AITool { QStringLiteral("flashlight"), QStringLiteral("Flashlight"), {}, true } });
    ImagePreviewViewModel* preview = top<ImagePreviewViewModel>();
    ASSERT_NE(preview, nullptr);
    // The test requires the tool preview to open with blending on, so both switch states get read.
    ASSERT_TRUE(preview->blending());
    EXPECT_TRUE(readable()) << "blending on";
    preview->setBlending(false);
    EXPECT_TRUE(readable()) << "blending off";

    preview->shareResult();
    ASSERT_TRUE(layerShown());
    auto* sheet = qobject_cast<ShareSheetController*>(presented());
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(readable()) << "the share sheet";
    sheet->chooseFileToSave();
    EXPECT_TRUE(readableUnderFileDialog()) << "the save dialog";
    // The dialog is found as a plain `QObject` by its object name, so it is closed through
    // `reject` by name before the sheet is cancelled.
    auto* dialog = sheet->view()->findChild<QObject*>(QStringLiteral("saveDialog"));
    ASSERT_NE(dialog, nullptr);
    QMetaObject::invokeMethod(dialog, "reject");
    sheet->cancel();
}
