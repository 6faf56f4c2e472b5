/*
 * End-to-end tests of the Create and Dress pages, filled by pasting from the system clipboard.
 * Each picture is a flat colour, copied either as image data or as a PNG file URL. Each upload is
 * then identified by the colour at its centre after its base64 form field is decoded. Tests check
 * the consent alert, the request fields, the preview without source or style, the stored consent,
 * history records and the failure toast. TearDown dismisses popups and clears the clipboard before
 * the base TearDown, so nothing carries over into the next test.
 */
#include "AppFixture.h"
#include "support/HistoryFolder.h"

#include "screens/preview/ImagePreviewViewModel.h"
#include "services/DataBase.h"
#include "services/HistoryDatabase.h"
#include "services/PopupPresenter.h"
#include "services/Storage.h"
#include "support/doubles/PopupRecorder.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtQuickTest/quicktest.h>

namespace
{

QImage filled(QColor colour, QSize size = { 64, 48 })
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

QColor uploadedColour(const nlohmann::json& request, const QByteArray& field, int index = 0)
{
    // Every value of the field, in order; index chooses among repeats such as images[].
    const auto values = formValues(formPairs(bodyOf(request)), field);
    // An index past the last value, or data that does not decode, gives an invalid QColor, which a
    // test can check with isValid.
    if (index >= values.size())
        return {};
    const QImage image = QImage::fromData(QByteArray::fromBase64(values[index]));
    return image.isNull() ? QColor() : image.pixelColor(image.width() / 2, image.height() / 2);
}

// Within the few steps that JPEG and PNG round trips leave on flat colours.
bool sameColour(const QColor& a, const QColor& b)
{
    // Each channel may differ by up to 4: (252, 3, 1) matches red (255, 0, 0).
    return std::abs(a.red() - b.red()) <= 4 && std::abs(a.green() - b.green()) <= 4
        && std::abs(a.blue() - b.blue()) <= 4;
}

int historyCount()
{
    // Opens the database on each call, so the count reflects what is stored now.
    return static_cast<int>(HistoryFolder::history().open()->objectsNewestFirst().size());
}

class Pages : public AppFixture
{
protected:
    void TearDown() override
    {
        PopupPresenter::dismiss();
        // The clipboard is system-wide, and clearing it keeps one test's picture out of the next
        // test's paste.
        QGuiApplication::clipboard()->clear();
        AppFixture::TearDown();
    }

    // Taps once the window has laid out what changed: a page that was just shown has not
    // placed its controls before its first frame.
    void tapLaidOut(const QString& objectName)
    {
        QQuickItem* item = find(objectName);
        ASSERT_NE(item, nullptr) << objectName.toStdString();
        // Waits until the window has no pending polish, so the item's geometry is settled before
        // tap maps its centre.
        ASSERT_TRUE(QQuickTest::qWaitForPolish(item->window()));
        tap(objectName);
    }

    // Copies a picture as another program would, or as a file manager copies a picture file.
    void copyPicture(const QImage& image) { QGuiApplication::clipboard()->setImage(image); }
    void copyFile(const QImage& image)
    {
        // Numbered names keep each copied file distinct: the first one is copied-1.png.
        const QString path = m_copied.filePath(QStringLiteral("copied-%1.png").arg(++m_copies));
        ASSERT_TRUE(image.save(path, "PNG"));
        auto* data = new QMimeData;
        data->setUrls({ QUrl::fromLocalFile(path) });
        // The clipboard takes ownership of data.
        QGuiApplication::clipboard()->setMimeData(data);
    }

    // Fills the Create page with two pasted photos and a prompt.
    void fillCreatePage()
    {
        tap(QStringLiteral("tab.create"));
        // Red goes through image data and blue through a file URL, so both paste routes are used.
        copyPicture(filled(Qt::red));
        tapLaidOut(QStringLiteral("pasteImageButton"));
        ASSERT_TRUE(waitFor([&] { return find(QStringLiteral("thumbnail0")) != nullptr; }));
        copyFile(filled(Qt::blue));
        tapLaidOut(QStringLiteral("pasteImageButton"));
        ASSERT_TRUE(waitFor([&] { return find(QStringLiteral("thumbnail1")) != nullptr; }));
        // Focuses the prompt field so that type reaches it.
        tapLaidOut(QStringLiteral("promptField"));
        type(QStringLiteral("Make me old"));
    }

    // The pages' results have no single source photo and no style: the preview offers no
    // blending and no source picture.
    void expectPreviewWithoutSourceOrStyle() const
    {
        const ImagePreviewViewModel* preview = topScreen<ImagePreviewViewModel>();
        ASSERT_NE(preview, nullptr);
        EXPECT_FALSE(preview->image().isNull());
        EXPECT_FALSE(preview->originalimage().has_value());
        EXPECT_FALSE(preview->style().has_value());
        EXPECT_FALSE(preview->tool().has_value());
        EXPECT_FALSE(preview->allowBlending());
    }

    QTemporaryDir m_copied;
    int m_copies = 0;
};

} // namespace

TEST_F(Pages, CreateFromTwoPastedPhotosAndAPromptOpensThePreviewAndKeepsOneRecord)
{
    const int historyBefore = historyCount();
    fillCreatePage();
    tapLaidOut(QStringLiteral("generateButton"));
    ASSERT_TRUE(waitFor([&] { return find(QStringLiteral("allowButton")) != nullptr; })) << "the consent alert";
    EXPECT_TRUE(requestsTo(QStringLiteral("/aicreate")).empty());
    tapLaidOut(QStringLiteral("allowButton"));

    ASSERT_TRUE(waitFor([&] { return topScreen<ImagePreviewViewModel>() != nullptr; }, 20000));
    expectPreviewWithoutSourceOrStyle();
    const auto requests = requestsTo(QStringLiteral("/aicreate"));
    ASSERT_EQ(requests.size(), 1u);
    // The photos upload in paste order as images[] values 0 and 1, with no third value.
    EXPECT_TRUE(sameColour(uploadedColour(requests[0], "images[]", 0), Qt::red));
    EXPECT_TRUE(sameColour(uploadedColour(requests[0], "images[]", 1), Qt::blue));
    EXPECT_FALSE(uploadedColour(requests[0], "images[]", 2).isValid());
    EXPECT_EQ(formValues(formPairs(bodyOf(requests[0])), "prompt").value(0), QByteArray("Make me old"));
    EXPECT_TRUE(waitFor([&] { return historyCount() == historyBefore + 1; }));
    // Allowing the upload stored the consent in settings.
    EXPECT_EQ(Storage::shared()->storedValue<bool>(StorageKey::isUserConfirmUploading), true);
}

TEST_F(Pages, OutfitSendsThePersonFirstWhenTheGarmentWasPastedFirst)
{
    // The garment is pasted first, into the clothes slot.
    tap(QStringLiteral("tab.dress"));
    copyPicture(filled(Qt::green));
    tapLaidOut(QStringLiteral("clothesSlot.pasteButton"));
    ASSERT_TRUE(waitFor([&] { return find(QStringLiteral("clothesSlot.picture")) != nullptr; }));
    copyFile(filled(Qt::magenta));
    tapLaidOut(QStringLiteral("personalSlot.pasteButton"));
    ASSERT_TRUE(waitFor([&] { return find(QStringLiteral("personalSlot.picture")) != nullptr; }));

    tapLaidOut(QStringLiteral("generateButton"));
    ASSERT_TRUE(waitFor([&] { return find(QStringLiteral("allowButton")) != nullptr; })) << "the consent alert";
    tapLaidOut(QStringLiteral("allowButton"));
    ASSERT_TRUE(waitFor([&] { return topScreen<ImagePreviewViewModel>() != nullptr; }, 20000));
    expectPreviewWithoutSourceOrStyle();
    const auto requests = requestsTo(QStringLiteral("/aiclothes"));
    ASSERT_EQ(requests.size(), 1u);
    // Each picture is found under its own field: magenta as personal_image and green as
    // clothes_image.
    EXPECT_TRUE(sameColour(uploadedColour(requests[0], "personal_image"), Qt::magenta));
    EXPECT_TRUE(sameColour(uploadedColour(requests[0], "clothes_image"), Qt::green));
}

TEST_F(Pages, AFailedCreationKeepsThePhotosAndShowsItsToast)
{
    const int historyBefore = historyCount();
    clearShownPopups();
    fillCreatePage();
    // The error is set after the pastes and before the request, so it hits the creation request.
    backend.answerNextWith("error");
    tapLaidOut(QStringLiteral("generateButton"));
    ASSERT_TRUE(waitFor([&] { return find(QStringLiteral("allowButton")) != nullptr; })) << "the consent alert";
    tapLaidOut(QStringLiteral("allowButton"));

    ASSERT_TRUE(waitFor([&] { return !shownPopups().isEmpty(); }, 20000));
    const ShownPopup popup = shownPopups().constLast();
    EXPECT_EQ(popup.text, QStringLiteral("The stand-in backend refused this photo."));
    EXPECT_EQ(popup.duration, 3);
    // The overlay fades out, then goes.
    EXPECT_TRUE(waitFor([&] {
        auto* overlay = find(QStringLiteral("processingOverlay"));
        return overlay == nullptr || !overlay->property("active").toBool();
    }));
    EXPECT_EQ(topScreen<ImagePreviewViewModel>(), nullptr);
    // The second thumbnail still shows, so the pasted photos stay on the page.
    EXPECT_NE(find(QStringLiteral("thumbnail1")), nullptr);
    // The failed request was still sent exactly once.
    EXPECT_EQ(requestsTo(QStringLiteral("/aicreate")).size(), 1u);
    EXPECT_EQ(historyCount(), historyBefore);
}
