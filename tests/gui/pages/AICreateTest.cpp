/*
 * Tests of the AI Create page. Each one drives an AICreateViewModel bound to the fixture's session
 * and adds photos by clipboard paste, the multi-photo picker or the single image picker. The model
 * is then checked through its image list, its thumbnail list model, the QML view's layout and
 * focus, the upload consent flow, and the requests, history entries and popups that a generation
 * run produces. The helpers identify each image by the colour of its first pixel, so every photo
 * is a flat fill of a distinct colour.
 */
#include "PagesFixture.h"

#include "generation/UploadConsent.h"

#include "models/ImageHelpers.h"
#include "platform/Haptics.h"
#include "platform/ImagePickerController.h"
#include "platform/PhotoPickerController.h"
#include "screens/aicreate/AICreateViewModel.h"
#include "services/PopupPresenter.h"
#include "services/Storage.h"
#include "support/doubles/PopupRecorder.h"
#include "ui/Colors.h"

#include <QAbstractItemModelTester>
#include <QClipboard>
#include <QGuiApplication>
#include <QQuickTextDocument>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace
{

// JPEG keeps flat colours within a step or two.
bool closeColours(const QColor& a, const QColor& b)
{
    // Each channel may differ by at most 3, so (255,0,0) matches (253,2,1) but not (250,0,0);
    // alpha is not compared.
    return std::abs(a.red() - b.red()) <= 3 && std::abs(a.green() - b.green()) <= 3
        && std::abs(a.blue() - b.blue()) <= 3;
}

// Seven distinct fills, so a test can add up to seven photos and tell each one's position by its
// colour.
const QList<QColor> colours { Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan, Qt::magenta, Qt::gray };

class AICreate : public PageTest
{
protected:
    QQuickItem* show() { return showView("Quendra.Screens.AICreate", "AICreateView", &model); }

    QQuickItem* item(const QString& name) const { return harness.find(name, view); }

    // Paste is checked asynchronously, so the helper waits until exactly one image has been added.
    // A failed ASSERT here aborts only this helper, not the calling test.
    void paste(const QImage& image)
    {
        const int before = model.imageCount();
        QGuiApplication::clipboard()->setImage(image);
        model.pasteImage();
        ASSERT_TRUE(QmlHarness::waitFor([&] { return model.imageCount() == before + 1; }));
    }

    QList<QColor> imageColours() const
    {
        QList<QColor> found;
        for (const QImage& image : model.images())
            found.append(image.pixelColor(0, 0));
        return found;
    }

    QList<QColor> thumbnailColours() const
    {
        QList<QColor> found;
        const ThumbnailListModel& rows = *model.thumbnails();
        for (int row = 0; row < rows.rowCount(); ++row)
            found.append(rows.data(rows.index(row), ThumbnailListModel::ImageRole).value<QImage>().pixelColor(0, 0));
        return found;
    }

    // Runs "Generate" and waits until the run is over.
    void generate()
    {
        // Unless configureImages(5) was called, submitting stops at the consent prompt without
        // turning the session busy, so the wait ends at once and nothing is sent.
        model.submitPromptEdit();
        ASSERT_TRUE(QmlHarness::waitFor([&] { return !session.isBusy(); }, 10000));
    }

    AICreateViewModel model { &session };
};

} // namespace

// After each step the button state must match both the listed value and the rule "has an image and
// a non-empty prompt". A prompt of spaces counts as non-empty, and removing index 3 when only one
// photo exists changes nothing.
TEST_F(AICreate, GenerateIsEnabledExactlyWithPhotosAndAPrompt)
{
    struct Step {
        const char* what;
        std::function<void()> action;
        bool enabled;
    };
    const QList<Step> steps {
        { "prompt without photos", [this] { model.setPrompt("Make me old"); }, false },
        { "first photo", [this] { paste(filledImage(8, 8, Qt::red)); }, true },
        { "prompt emptied", [this] { model.setPrompt(""); }, false },
        { "prompt of spaces", [this] { model.setPrompt("  "); }, true },
        { "index out of range", [this] { model.removeImage(3); }, true },
        { "last photo removed", [this] { model.removeImage(0); }, false },
        { "photo before prompt",
            [this] {
                model.setPrompt("");
                paste(filledImage(8, 8, Qt::blue));
            },
            false },
        { "then the prompt", [this] { model.setPrompt("x"); }, true },
    };
    EXPECT_FALSE(model.isButtonEnabled());
    for (const Step& step : steps) {
        step.action();
        EXPECT_EQ(model.isButtonEnabled(), step.enabled) << step.what;
        EXPECT_EQ(model.isButtonEnabled(), !model.images().isEmpty() && !model.prompt().isEmpty()) << step.what;
    }
}

TEST_F(AICreate, ShowsTheFirstFivePhotosAndRemovesByPosition)
{
    // Fatal mode aborts on any inconsistent signal the thumbnail model emits while the photos
    // change.
    QAbstractItemModelTester tester(model.thumbnails(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_NE(show(), nullptr);
    // Six photos are added, but only the first five get thumbnail rows and delegates.
    for (int index = 0; index < 6; ++index)
        paste(filledImage(40, 30, colours[index]));
    EXPECT_EQ(thumbnailColours(), colours.mid(0, 5));
    QCoreApplication::processEvents();
    EXPECT_NE(item("thumbnail4"), nullptr);
    EXPECT_EQ(item("thumbnail5"), nullptr);

    // The strip scrolls the third thumbnail into view first.
    auto* strip = item("photoStrip");
    strip->setProperty("contentX", item("thumbnail2")->mapToItem(strip, { 0, 0 }).x() - 20);
    // Removing position 2 drops blue, and the images become red, green, yellow, cyan, magenta.
    harness.click(item("removeButton2"));
    const QList<QColor> left { colours[0], colours[1], colours[3], colours[4], colours[5] };
    EXPECT_EQ(imageColours(), left);
    EXPECT_EQ(thumbnailColours(), left);
    // The sixth photo moves into the fifth thumbnail.
    QCoreApplication::processEvents();
    auto* fifth = harness.find(QStringLiteral("thumbnail4"), view);
    ASSERT_NE(fifth, nullptr);
    // Reads the "image" property of the delegate's first child, which is expected to show the
    // magenta sixth photo now.
    EXPECT_EQ(fifth->childItems().first()->property("image").value<QImage>().pixelColor(0, 0), colours[5]);

    // A photo beyond the shown five leaves the rows as they are.
    paste(filledImage(40, 30, colours[6]));
    // With gray added, the images are left plus gray. Index 5 is gray, which has no row, so the
    // removal must leave both the images and the rows equal to left.
    model.removeImage(5);
    EXPECT_EQ(imageColours(), left);
    EXPECT_EQ(thumbnailColours(), left);
}

// With no photo, both add buttons are 175 wide (390 * 0.5 - 20) and sit on one row. After a photo
// arrives they stack into a column, narrower, left of the first thumbnail.
TEST_F(AICreate, AddButtonsSitSideBySideUntilThereIsAPhoto)
{
    ASSERT_NE(show(), nullptr);
    auto* select = item("selectImageButton");
    auto* pasteButton = item("pasteImageButton");
    EXPECT_DOUBLE_EQ(select->width(), 390 * 0.5 - 20);
    EXPECT_DOUBLE_EQ(pasteButton->width(), 390 * 0.5 - 20);
    EXPECT_DOUBLE_EQ(select->y(), pasteButton->y());
    EXPECT_LT(select->x(), pasteButton->x());

    paste(filledImage(20, 20, Qt::red));
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(select->x(), pasteButton->x());
    EXPECT_LT(select->y(), pasteButton->y());
    EXPECT_LT(select->width(), 390 * 0.5 - 20);
    const qreal buttonsRight = select->mapToScene({ select->width(), 0 }).x();
    EXPECT_GT(item("thumbnail0")->mapToScene({ 0, 0 }).x(), buttonsRight);
}

// The editor is 132 high while short and caps at 152 even with twelve lines. Its border is
// transparent until the field gains focus, and then takes the app colour.
TEST_F(AICreate, PromptEditorGrowsWithinItsBoundsAndShowsItsPlaceholderWhileEmpty)
{
    ASSERT_NE(show(), nullptr);
    auto* editor = item("promptEditor");
    auto* field = item("promptField");
    auto* placeholder = item("promptPlaceholder");
    EXPECT_DOUBLE_EQ(placeholder->opacity(), 1.0);
    EXPECT_DOUBLE_EQ(editor->height(), 100 + 32);
    EXPECT_EQ(editor->property("border").value<QObject*>()->property("color").value<QColor>().alpha(), 0);

    harness.click(editor);
    EXPECT_TRUE(field->hasActiveFocus());
    EXPECT_EQ(
        editor->property("border").value<QObject*>()->property("color").value<QColor>(), namedColor(ColorName::app));
    QTest::keyClick(&harness.window(), 'M');
    // The key typed into the field must reach the model's prompt.
    EXPECT_EQ(model.prompt(), QStringLiteral("M"));
    EXPECT_DOUBLE_EQ(placeholder->opacity(), 0.0);

    model.setPrompt(QStringLiteral("line\n").repeated(12));
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(editor->height(), 120 + 32);
    model.setPrompt({});
    EXPECT_DOUBLE_EQ(placeholder->opacity(), 1.0);
    EXPECT_DOUBLE_EQ(editor->height(), 100 + 32);

    // A tap on the page's background puts the keyboard away.
    harness.click(item("tipsTitle"));
    EXPECT_FALSE(field->hasActiveFocus());
}

// configureImages(5) removes consent as a reason for nothing being sent, so the disabled button
// itself must be inert: no request and no busy session after 100 ms.
TEST_F(AICreate, GenerateIconIsFaintAndTheButtonInertWhileDisabled)
{
    configureImages(5);
    ASSERT_NE(show(), nullptr);
    auto* icon = item("generateIcon");
    EXPECT_DOUBLE_EQ(icon->opacity(), 0.1);
    harness.click(item("generateButton"));
    QmlHarness::wait(100);
    EXPECT_TRUE(backend.requests().isEmpty());
    EXPECT_FALSE(session.isBusy());

    model.setPrompt(QStringLiteral("Make me old"));
    paste(filledImage(8, 8, Qt::red));
    EXPECT_DOUBLE_EQ(icon->opacity(), 1.0);
}

// Both files are picked together, and the order of the images follows load completion, not pick
// order.
TEST_F(AICreate, PickedPhotosArriveInTheOrderTheirLoadsFinish)
{
    QTemporaryDir folder;
    // The large picture takes far longer to decode than the small one picked after it.
    const QString large = writePng(folder.path(), "large.png", filledImage(4000, 3000, Qt::red));
    const QString small = writePng(folder.path(), "small.png", filledImage(4, 4, Qt::blue));
    // The picker is limited to AICreateRouter::selectionLimit; the tests below expect that limit
    // to be five.
    PhotoPickerController picker({ AICreateRouter::selectionLimit, true });
    picker.setDelegate(&model);
    picker.pickFiles({ QUrl::fromLocalFile(large), QUrl::fromLocalFile(small) });
    ASSERT_TRUE(QmlHarness::waitFor([&] { return model.imageCount() == 2; }, 10000));
    EXPECT_EQ(imageColours(), (QList<QColor> { Qt::blue, Qt::red }));
    // Picked photos are kept at their own size.
    EXPECT_EQ(model.images().last().size(), QSize(4000, 3000));
}

// A cancel must add nothing. Of seven picked files only five are kept, and since their order
// follows load completion, both colour lists are sorted by rgb before comparison.
TEST_F(AICreate, PickerTakesTheFirstFiveFilesAndACancelAddsNothing)
{
    QTemporaryDir folder;
    QList<QUrl> files;
    for (int index = 0; index < 7; ++index)
        files.append(QUrl::fromLocalFile(
            writePng(folder.path(), QString::number(index) + ".png", filledImage(6, 6, colours[index]))));
    PhotoPickerController cancelled({ AICreateRouter::selectionLimit, true });
    cancelled.setDelegate(&model);
    cancelled.cancel();
    QmlHarness::wait(50);
    EXPECT_EQ(model.imageCount(), 0);
    EXPECT_FALSE(model.isButtonEnabled());

    PhotoPickerController picker({ AICreateRouter::selectionLimit, true });
    picker.setDelegate(&model);
    picker.pickFiles(files);
    ASSERT_TRUE(QmlHarness::waitFor([&] { return model.imageCount() == 5; }));
    // The extra wait would let a sixth or seventh image show up if one were wrongly loaded.
    QmlHarness::wait(100);
    auto found = imageColours();
    std::sort(found.begin(), found.end(), [](const QColor& a, const QColor& b) { return a.rgb() < b.rgb(); });
    auto expected = colours.mid(0, 5);
    std::sort(expected.begin(), expected.end(), [](const QColor& a, const QColor& b) { return a.rgb() < b.rgb(); });
    EXPECT_EQ(found, expected);
}

// PickedMediaInfo carries an optional edited image and the original. The edited one is added when
// present, otherwise the original, and either is downscaled by downscaledForUpload. Colours are
// compared with tolerance.
TEST_F(AICreate, TheSinglePhotoPickerAddsTheEditedOrElseTheOriginalPhotoDownscaled)
{
    model.setPrompt(QStringLiteral("Make me old"));
    const QImage large = filledImage(4000, 3000, Qt::red);
    const struct {
        PickedMediaInfo info;
        QColor added;
    } answers[] = {
        { { filledImage(40, 30, Qt::blue), large }, Qt::blue },
        { { std::nullopt, large }, Qt::red },
    };
    for (const auto& answer : answers) {
        const int before = model.imageCount();
        ImagePickerController picker;
        model.imagePickerControllerDidFinishPickingMedia(&picker, answer.info);
        ASSERT_TRUE(QmlHarness::waitFor([&] { return model.imageCount() == before + 1; }));
        const QImage& added = model.images().last();
        EXPECT_TRUE(closeColours(added.pixelColor(0, 0), answer.added));
        EXPECT_EQ(added.size(), downscaledForUpload(answer.info.editedImage.value_or(large)).size());
    }
    EXPECT_LT(model.images().last().width(), 4000);
    EXPECT_TRUE(model.isButtonEnabled());

    // A result with no image, and then a cancel, must leave the two images added above.
    ImagePickerController empty;
    model.imagePickerControllerDidFinishPickingMedia(&empty, {});
    model.imagePickerControllerDidCancel(&empty);
    QCoreApplication::processEvents();
    EXPECT_EQ(model.imageCount(), 2);
}

// With 0 or 3 images configured, submitting only presents consent and sends nothing. Resetting the
// presented flag before each round makes each round prove it on its own.
TEST_F(AICreate, ConsentIsAskedUntilAllowedAndNotAtAllWithFiveImages)
{
    model.setPrompt(QStringLiteral("Make me old"));
    paste(filledImage(8, 8, Qt::red));
    for (int numberOfImages : { 0, 3 }) {
        configureImages(numberOfImages);
        session.setConsentPresented(false);
        model.submitPromptEdit();
        EXPECT_TRUE(session.isConsentPresented()) << numberOfImages;
        EXPECT_FALSE(session.isBusy());
    }
    QmlHarness::wait(50);
    EXPECT_TRUE(backend.requests().isEmpty());

    // Confirming sends the pending upload and stores consent, which stays stored for a newly built
    // model.
    session.confirmUpload();
    ASSERT_TRUE(QmlHarness::waitFor([&] { return !session.isBusy() && backend.requests().size() == 1; }, 10000));
    EXPECT_TRUE(UploadConsent::isStored());
    EXPECT_EQ(Storage::shared()->storedValue<bool>(StorageKey::isUserConfirmUploading), true);
    // A later page (a later launch) asks no more.
    AICreateViewModel later(&session);
    EXPECT_TRUE(UploadConsent::isStored());

    // Clearing the stored flag and configuring 5 images shows that this mode skips consent and
    // sends a second request directly.
    Storage::shared()->storeValue(false, StorageKey::isUserConfirmUploading);
    AICreateViewModel rated(&session);
    configureImages(5);
    rated.setPrompt(QStringLiteral("x"));
    QGuiApplication::clipboard()->setImage(filledImage(8, 8, Qt::red));
    rated.pasteImage();
    ASSERT_TRUE(QmlHarness::waitFor([&] { return rated.isButtonEnabled(); }));
    rated.submitPromptEdit();
    EXPECT_FALSE(session.isConsentPresented());
    ASSERT_TRUE(QmlHarness::waitFor([&] { return backend.requests().size() == 2 && !session.isBusy(); }, 10000));
}

// All six photos are sent in order, though only five are shown. The 1500-thumb prompt is cut to
// 1000 thumbs, counted by whole characters rather than code units.
TEST_F(AICreate, CreationSendsEveryPhotoInOrderAndTheFirstThousandCharacters)
{
    configureImages(5);
    for (int index = 0; index < 6; ++index)
        paste(filledImage(10, 10, colours[index]));
    // 1500 user-perceived characters, each two code points.
    const QString thumb = QStringLiteral("👍🏽");
    model.setPrompt(thumb.repeated(1500));
    const int historyBefore = historyCount();
    Haptics::shared()->recorded().clear();

    model.submitPromptEdit();
    EXPECT_TRUE(session.isBusy());
    EXPECT_TRUE(session.isBusy());
    ASSERT_TRUE(QmlHarness::waitFor([&] { return !session.isBusy(); }, 10000));
    EXPECT_FALSE(session.isBusy());

    ASSERT_EQ(backend.requests().size(), 1);
    const BackendRequest request = backend.requests().first();
    EXPECT_EQ(request.path, "/aicreate");
    const auto images = request.values("images[]");
    ASSERT_EQ(images.size(), 6);
    for (int index = 0; index < 6; ++index)
        EXPECT_TRUE(closeColours(decodedBase64(images[index]).pixelColor(5, 5), colours[index])) << index;
    EXPECT_EQ(QString::fromStdString(request.values("prompt").value(0)), thumb.repeated(1000));
    // A successful run gives one haptic and one new history entry, shows no popup, and keeps all
    // six photos.
    EXPECT_EQ(Haptics::shared()->recorded().calls().size(), 1);
    EXPECT_TRUE(QmlHarness::waitFor([&] { return historyCount() == historyBefore + 1; }));
    EXPECT_TRUE(shownPopups().isEmpty());
    EXPECT_EQ(model.imageCount(), 6);
}

// The backend error text is shown in a 3-second popup without an icon. The photos and prompt are
// kept, and no history entry is added.
TEST_F(AICreate, FailedCreationShowsTheBackendTextAndKeepsPhotosAndPrompt)
{
    configureImages(5);
    backend.answerWithError("Too many requests");
    paste(filledImage(10, 10, Qt::red));
    model.setPrompt(QStringLiteral("Make me old"));
    const int historyBefore = historyCount();
    generate();
    ASSERT_TRUE(QmlHarness::waitFor([] { return shownPopups().size() == 1; }));
    EXPECT_EQ(shownPopups().first().text, QStringLiteral("Too many requests"));
    EXPECT_EQ(shownPopups().first().duration, 3);
    EXPECT_FALSE(shownPopups().first().icon.has_value());
    EXPECT_FALSE(session.isBusy());
    EXPECT_EQ(model.imageCount(), 1);
    EXPECT_EQ(model.prompt(), QStringLiteral("Make me old"));
    EXPECT_EQ(historyCount(), historyBefore);
}

TEST_F(AICreate, EveryControlAndTitleHasAnAccessibleName)
{
    ASSERT_NE(show(), nullptr);
    // A photo is pasted first so that removeButton0 exists.
    paste(filledImage(10, 10, Qt::red));
    QCoreApplication::processEvents();
    const QStringList named { "photosTitle", "promptTitle", "selectImageButton", "pasteImageButton", "removeButton0",
        "promptEditor", "generateButton", "navigationBar", "tipsHeading", "tipLine0" };
    for (const QString& name : named) {
        auto* found = item(name);
        ASSERT_NE(found, nullptr) << name.toStdString();
        EXPECT_FALSE(accessibleName(found).isEmpty()) << name.toStdString();
    }
}
