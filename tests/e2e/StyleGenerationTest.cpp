/*
 * Drives the app end to end through style generation: picking a photo, consenting to upload,
 * sending the generate request, saving the result and finding it in the history. It also covers
 * failed replies and the flashlight blend preview. Each test works only through AppFixture
 * helpers, which open screens, tap items by object name, wait on conditions, and read back
 * recorded HTTP requests, popups, album files and logged events. Order matters inside a test:
 * generation must finish and the preview must appear before the requests or saved files are
 * inspected.
 */
#include "AppFixture.h"
#include "support/HistoryFolder.h"

#include "generation/GenerationSession.h"
#include "models/AppError.h"
#include "models/ImageHelpers.h"
#include "navigation/ScreenRequests.h"
#include "screens/imagepicker/ImagePickerViewModel.h"
#include "screens/preview/ImagePreviewViewModel.h"
#include "services/DataBase.h"
#include "services/PopupPresenter.h"
#include "services/PushService.h"
#include "services/Storage.h"
#include "support/TestSupport.h"
#include "support/doubles/PopupRecorder.h"

#include <QFile>
#include <QQuickItem>

namespace
{

// The "style", "gender" and "title" fields of the first test's expectedFields are these exact
// values, so editing the payload means editing that map too. The style has no routing list
// (nullopt), and the section holds only this one style.
std::shared_ptr<GeneratorPayload> toonPayload()
{
    auto payload = std::make_shared<GeneratorPayload>();
    payload->style = Style { QStringLiteral("toon"), QStringLiteral("Toon"), QString(), true, std::nullopt };
    payload->section.styles = { payload->style };
    payload->gender = Gender::female;
    payload->title = QStringLiteral("Ada & Co");
    return payload;
}

using StyleGeneration = AppFixture;

} // namespace

TEST_F(StyleGeneration, PickGenerateAllowSaveAndFindItInTheHistory)
{
    // The device token must be set before generating, since the form later carries it as
    // push_token. The expected value "c0ffee" shows that the bytes set here go out as hex text.
    PushService::shared()->setDeviceToken(QByteArray::fromHex("c0ffee"));
    // The history is counted up front so the later wait can require exactly one new entry,
    // whatever earlier tests left behind.
    const int historyBefore = HistoryFolder::history().allHistory().size();
    auto payload = toonPayload();
    openImagePicker(payload);
    auto* screen = topScreen<ImagePickerViewModel>();
    ASSERT_NE(screen, nullptr);

    tap(QStringLiteral("galleryButton"));
    // 1200 points is reduced once, to 960, and stays so when the upload is encoded.
    const QString photo = photoFile(1200, 900);
    pickPhoto(photo);
    ASSERT_TRUE(waitFor([&] { return screen->hasImage() && find(QStringLiteral("generateButton")); }));
    // The aspect ratio is kept when scaling: 900 × 960 / 1200 = 720.
    EXPECT_EQ(screen->image()->size(), QSize(960, 720));

    tap(QStringLiteral("generateButton"));
    ASSERT_TRUE(waitFor([&] { return find(QStringLiteral("allowButton")) != nullptr; })) << "the consent alert";
    // No generate request may have been sent while the consent alert is still waiting for an
    // answer.
    EXPECT_TRUE(requestsTo(QStringLiteral("/3dbox/v2/generate")).empty());
    tap(QStringLiteral("allowButton"));

    // The long timeout covers the whole backend round trip. The preview screen appearing is the
    // sign that the request finished.
    ASSERT_TRUE(waitFor([&] { return topScreen<ImagePreviewViewModel>() != nullptr; }, 20000));
    const auto requests = requestsTo(QStringLiteral("/3dbox/v2/generate"));
    ASSERT_EQ(requests.size(), 1u);
    auto fields = formFields(bodyOf(requests[0]));
    // The image field holds base64-encoded JPEG bytes. A mean difference below 4.0 against
    // downscaledForUpload of the original allows for JPEG loss without requiring exact pixels.
    const QImage uploaded = QImage::fromData(QByteArray::fromBase64(fields.at("image")), "JPEG");
    const QImage expected = downscaledForUpload(QImage(photo));
    ASSERT_EQ(uploaded.size(), expected.size());
    EXPECT_LT(meanDifference(uploaded, expected), 4.0);
    // Removing the image field lets the remaining fields be compared as one map, so any extra or
    // missing field fails the test.
    fields.erase("image");
    const std::map<QByteArray, QByteArray> expectedFields { { "style", "toon" }, { "gender", "female" },
        { "title", "Ada & Co" }, { "number_of_gens", "0" }, { "push_token", "c0ffee" } };
    EXPECT_EQ(fields, expectedFields);

    tap(QStringLiteral("saveButton"));
    ASSERT_TRUE(waitFor([&] { return albumFiles().size() == 1; }));
    EXPECT_FALSE(QImage(albumFiles().constFirst(), "JPEG").isNull());

    ASSERT_TRUE(waitFor([&] { return HistoryFolder::history().allHistory().size() == historyBefore + 1; }));
    // The first history entry is taken as the new one. Its fileName plus ".jpg" in the documents
    // folder must decode as a JPEG.
    const QString resultFile
        = documentsFolder() + QLatin1Char('/') + HistoryFolder::history().allHistory().constFirst().fileName + ".jpg";
    EXPECT_FALSE(QImage(resultFile, "JPEG").isNull());
    EXPECT_TRUE(loggedEvents().contains(QStringLiteral("generate_finished")));
}

TEST_F(StyleGeneration, FailedAnswersShowTheirMessageKeepThePhotoAndAllowAnotherTry)
{
    // Storing the upload consent in advance means no consent alert appears, so every tap of
    // generateButton sends a request straight away.
    Storage::shared()->storeValue(true, StorageKey::isUserConfirmUploading);
    openImagePicker(toonPayload());
    auto* screen = topScreen<ImagePickerViewModel>();
    ASSERT_NE(screen, nullptr);
    tap(QStringLiteral("takePhotoButton"));
    pickPhoto(photoFile(640, 480));
    ASSERT_TRUE(waitFor([&] { return screen->hasImage() && find(QStringLiteral("generateButton")); }));
    // A copy of the photo is kept so that the first sent request can be checked against it.
    const QImage photo = *screen->image();

    // A dropped connection shows the network layer's own text.
    const QString general = AppError::general().localizedDescription();
    // Each mode makes the backend fail the next request in a different way. The message is the
    // toast text expected for it: the backend's own text for "error", and the generic AppError
    // text for an HTML body or a status 500.
    const struct {
        const char* mode;
        QString message;
    } answers[] = { { "error", QStringLiteral("The stand-in backend refused this photo.") }, { "html", general },
        { "status500", general }, { "drop", QStringLiteral("Connection closed") } };
    for (const auto& answer : answers) {
        SCOPED_TRACE(answer.mode);
        // The previous toast is dismissed so that the next failure shows up as exactly one more
        // popup.
        PopupPresenter::dismiss();
        const int toastsBefore = shownPopups().size();
        backend.answerNextWith(answer.mode);
        tap(QStringLiteral("generateButton"));
        ASSERT_TRUE(waitFor([&] { return shownPopups().size() == toastsBefore + 1; }, 20000));
        EXPECT_EQ(shownPopups().last().text.toStdString(), answer.message.toStdString());
        EXPECT_DOUBLE_EQ(shownPopups().last().duration, 3);
        ASSERT_TRUE(waitFor([&] { return !AppDelegate::shared()->session()->isBusy(); }));
        // &answer - answers is the loop index, so the failure count grows by one per answer. For
        // example, the third answer ("status500") expects 3 generate_failed events.
        EXPECT_EQ(loggedEvents().count(QStringLiteral("generate_failed")), &answer - answers + 1);
        EXPECT_EQ(topScreen<ImagePickerViewModel>(), screen);
        EXPECT_TRUE(screen->hasImage()) << "the photo stays";
        EXPECT_TRUE(find(QStringLiteral("photo"))->property("ready").toBool()) << "and shows";
    }
    // No failure mode is set for this tap, so the request succeeds and the preview opens.
    tap(QStringLiteral("generateButton"));
    ASSERT_TRUE(waitFor([&] { return topScreen<ImagePreviewViewModel>() != nullptr; }, 20000));
    const auto requests = requestsTo(QStringLiteral("/3dbox/v2/generate"));
    // Four failed tries plus one successful one make five requests.
    ASSERT_EQ(requests.size(), std::size(answers) + 1);
    const auto sentPhoto = [&](std::size_t index) {
        return QImage::fromData(QByteArray::fromBase64(formFields(bodyOf(requests[index])).at("image")), "JPEG");
    };
    const QImage first = sentPhoto(0);
    // The 640×480 photo is sent at its own size, with no downscaling.
    ASSERT_EQ(first.size(), photo.size());
    EXPECT_LT(meanDifference(first, photo), 4.0);
    // Every retry must decode to the same pixels as the first try.
    for (std::size_t index = 1; index < requests.size(); ++index)
        EXPECT_EQ(sentPhoto(index), first) << "try " << index << " sends the same photo";
}

TEST_F(StyleGeneration, AFlashlightResultOpensBlendedAndSavesTheComposite)
{
    const QImage source = QImage(photoFile(600, 400));
    // The result is the inverted source, so a blend of the two differs clearly from each of them.
    QImage result = source.convertToFormat(QImage::Format_RGB32);
    result.invertPixels();
    // The preview is opened directly with the result, its source and the flashlight tool, without
    // going through any generation.
    ScreenRequests::showPreview(Router(mainFrame()),
        { result, source, AITool { QStringLiteral("flashlight"), QStringLiteral("Flashlight"), QString(), true } });
    ASSERT_TRUE(waitFor([&] { return topScreen<ImagePreviewViewModel>() != nullptr; }));
    auto* preview = topScreen<ImagePreviewViewModel>();
    EXPECT_TRUE(preview->blending());
    // A flashlight result opens with blending on at half opacity.
    EXPECT_DOUBLE_EQ(preview->opacity(), 0.5);
    ASSERT_NE(find(QStringLiteral("blendingSwitch")), nullptr);
    EXPECT_TRUE(find(QStringLiteral("blendingSwitch"))->property("checked").toBool());
    EXPECT_NE(find(QStringLiteral("originalPicture")), nullptr) << "the source shows beneath the result";

    tap(QStringLiteral("saveButton"));
    ASSERT_TRUE(waitFor([&] { return albumFiles().size() == 1; }));
    const QImage saved(albumFiles().constFirst(), "JPEG");
    ASSERT_EQ(saved.size(), result.size());
    // At opacity 0.5, a pixel p blended with 255 − p lands near mid-grey. That keeps the composite
    // far from both inputs, so saving either plain image would fail these checks.
    EXPECT_GT(meanDifference(saved, result), 20.0) << "the composite, not the plain result";
    EXPECT_GT(meanDifference(saved, source), 20.0);
}
