/*
 * Runs the app on a real display with HOME pointed at a temporary folder, and checks every place
 * that opens or saves a file through the Qt Quick file dialog. The dialog must open within a
 * second, accept typed or double-clicked paths, and leave out the text file. Escape must restore
 * the screen as it was drawn, and saving from the share sheet must write under the starting or a
 * typed name, asking before it replaces a file or a symlink. The FileDialogs fixture builds the
 * home folder once per suite and supplies helpers that wait for a settled UI, locate the open
 * dialog among the window's children, count presented layers and grab the window's pixels for
 * comparison.
 */
#include "e2e/AppFixture.h"

#include "generation/GenerationSession.h"
#include "platform/FileDialogs.h"
#include "platform/NavigationController.h"
#include "screens/aicreate/AICreateViewModel.h"
#include "screens/home/HomeViewModel.h"
#include "screens/imagepicker/ImagePickerViewModel.h"
#include "screens/preview/ImagePreviewViewModel.h"
#include "services/PopupPresenter.h"
#include "support/doubles/PopupRecorder.h"
#include "ui/RootViewModel.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QtQuickTest/quicktest.h>

namespace
{

// The payload has no gender or title; it only serves to open the photo screen.
std::shared_ptr<GeneratorPayload> toonPayload()
{
    auto payload = std::make_shared<GeneratorPayload>();
    payload->style = Style { QStringLiteral("toon"), QStringLiteral("Toon"), QString(), true, std::nullopt };
    payload->section.styles = { payload->style };
    return payload;
}

// Solid colours let tests check a loaded picture by a single pixel: red above 200 for the JPEG,
// exactly blue for the lossless PNG.
QImage filled(QColor colour)
{
    QImage image(320, 240, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // Returns true only if the file opened and every byte was written, so a short write counts as
    // failure.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // Returns an empty array when the file can't be opened, so a missing file never equals "old
    // contents".
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Share of sampled pixels that differ clearly between two grabs of the window.
double changedShare(const QImage& a, const QImage& b)
{
    // A size mismatch counts as everything changed.
    if (a.size() != b.size())
        return 1.0;
    int changed = 0;
    int sampled = 0;
    // Every third pixel in both directions is sampled, about one in nine.
    for (int y = 0; y < a.height(); y += 3) {
        for (int x = 0; x < a.width(); x += 3) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            const int difference
                = std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
            // The threshold applies to the sum of the three channel differences. One channel off
            // by 25 counts as changed; two channels off by 12 each (24) do not.
            changed += difference > 24 ? 1 : 0;
            ++sampled;
        }
    }
    return double(changed) / sampled;
}

// Share of sampled pixels that are (nearly) black.
double blackShare(const QImage& image)
{
    int black = 0;
    int sampled = 0;
    for (int y = 0; y < image.height(); y += 3) {
        for (int x = 0; x < image.width(); x += 3) {
            // On qGray's 0–255 scale, a pixel below 8 counts as black.
            black += qGray(image.pixel(x, y)) < 8 ? 1 : 0;
            ++sampled;
        }
    }
    return double(black) / sampled;
}

// The app against the stand-in backend, its user's home a temporary folder whose pictures hold
// two photos and a text file, on a real display where the file dialogs are the desktop's.
class FileDialogs : public AppFixture
{
protected:
    // Runs once before every test in the suite. HOME is set before AppFixture::SetUpTestSuite
    // runs, and the Pictures folder gets one JPEG, one PNG and one text file; the tests expect the
    // dialog to list only the two pictures.
    static void SetUpTestSuite()
    {
        s_home = new QTemporaryDir;
        qputenv("HOME", s_home->path().toUtf8());
        QDir(s_home->path()).mkpath(QStringLiteral("Pictures"));
        ASSERT_TRUE(filled(Qt::red).save(picture(QStringLiteral("red.jpg")), "JPEG"));
        ASSERT_TRUE(filled(Qt::blue).save(picture(QStringLiteral("blue.png")), "PNG"));
        QFile notes(picture(QStringLiteral("notes.txt")));
        ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
        // The text file is closed when notes is destroyed at the end of the function.
        notes.write("not a photo");
        AppFixture::SetUpTestSuite();
    }

    void TearDown() override
    {
        // The toast is dismissed first so that it can't carry over into the next test.
        PopupPresenter::dismiss();
        AppFixture::TearDown();
    }

    // Passing an empty name gives the Pictures folder itself, with a trailing slash.
    static QString picture(const QString& name) { return s_home->filePath(QStringLiteral("Pictures/") + name); }

    // Qt's own file dialog while it is open in the window, or none.
    QObject* openDialog() const
    {
        for (QObject* child : quickWindow()->children()) {
            // A dialog that still sits in the window but is not "opened" does not count as open.
            if (child->inherits("QQuickFileDialogImpl") && child->property("opened").toBool())
                return child;
        }
        return nullptr;
    }

    // Taps the button and requires the file dialog on screen within a second.
    QObject* tapForDialog(const QString& button)
    {
        // The UI is settled before the clock starts, so the 1000 ms limit measures only the
        // dialog. The wait allows 3000 ms so that a slow dialog is reported apart from a missing
        // one.
        ready();
        QElapsedTimer clock;
        clock.start();
        tap(button);
        QObject* dialog = nullptr;
        const bool shown = waitFor([&] { return (dialog = openDialog()) != nullptr; }, 3000);
        EXPECT_TRUE(shown) << "no file dialog after tapping " << button.toStdString();
        EXPECT_LT(clock.elapsed(), 1000) << "the dialog took " << clock.elapsed() << " ms";
        return dialog;
    }

    // Types the path into the dialog's location field (Ctrl+L) or, when saving, its name field.
    void typePath(const QString& path)
    {
        ASSERT_NE(openDialog(), nullptr);
        // Only the save dialog has a name field. In the open dialog, Ctrl+L brings up the location
        // field, which must take focus before typing.
        if (!find(QStringLiteral("fileNameTextField"))) {
            QTest::keyClick(quickWindow(), Qt::Key_L, Qt::ControlModifier);
            ASSERT_TRUE(waitFor([&] {
                auto* focused = quickWindow()->activeFocusItem();
                return focused && focused->inherits("QQuickTextField");
            })) << "the location field did not take the focus";
        } else {
            QQuickItem* field = find(QStringLiteral("fileNameTextField"));
            field->forceActiveFocus();
            // The default name is cleared so the typed path replaces it instead of being appended.
            field->setProperty("text", QString());
        }
        type(path);
        QTest::keyClick(quickWindow(), Qt::Key_Return);
    }

    // How many layers are presented above the screens, whichever controller presented them.
    int layers() const
    {
        int count = 0;
        // Layers are counted down the presentation chain of both the navigation controller and the
        // top controller. For example, the share sheet over the preview counts as 1.
        for (PlatformViewController* screen : { static_cast<PlatformViewController*>(navigation()), topController() }) {
            for (auto* layer = screen->presentedViewController(); layer; layer = layer->presentedViewController())
                ++count;
        }
        return count;
    }

    // Escape closes the dialog and the picker's layer; what was under them is drawn as it was.
    void cancelWithEscapeAndCompare(const QImage& before, int layersBefore)
    {
        ASSERT_NE(openDialog(), nullptr);
        QTest::keyClick(quickWindow(), Qt::Key_Escape);
        ASSERT_TRUE(waitFor([&] { return openDialog() == nullptr; }, 2000)) << "Escape left the dialog open";
        // The picker's layer closes separately from the dialog, so each gets its own wait and
        // message.
        ASSERT_TRUE(waitFor([&] { return layers() == layersBefore; }, 3000)) << "the picker's layer stayed";
        // The extra wait lets closing animations finish before the grab. At most 2% of sampled
        // pixels may differ.
        QTest::qWait(200);
        const QImage after = grab();
        EXPECT_LT(changedShare(before, after), 0.02) << "the screen is not drawn as it was";
    }

    void tapTab(const char* tab)
    {
        ready();
        // Tabs are found by the object name "tab." followed by the tab's name.
        tap(QStringLiteral("tab.") + QLatin1String(tab));
    }

    // Waits until nothing slides or lays out any more.
    void ready()
    {
        // A window manager activates the window a user works in; Xvfb has none.
        quickWindow()->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(quickWindow()));
        ASSERT_TRUE(waitFor([&] { return !navigation()->isTransitioning(); }));
        ASSERT_TRUE(QQuickTest::qWaitForPolish(quickWindow()));
        // A fixed pause on top of the waits covers animations they don't track.
        QTest::qWait(400);
    }

    // A tool's result in the preview, its share sheet open.
    void openShareSheet()
    {
        // Consent is given in advance so that the enhance tool goes straight to generation.
        // Without it, a consent alert appears, as AnOutfitSlotAndAToolTakeATypedPath expects.
        AppDelegate::shared()->session()->confirmUpload();
        tapForDialog(QStringLiteral("tool.enhance"));
        typePath(picture(QStringLiteral("red.jpg")));
        ASSERT_TRUE(waitFor([&] { return topScreen<ImagePreviewViewModel>() != nullptr; }, 20000));
        ASSERT_TRUE(waitFor([&] { return !AppDelegate::shared()->session()->isBusy(); }, 20000));
        ready();
        tap(QStringLiteral("shareButton"));
        ASSERT_TRUE(waitFor([&] { return find(QStringLiteral("copyButton")) != nullptr; }));
        // Exactly one layer means only the share sheet is presented.
        ASSERT_TRUE(waitFor([&] { return layers() == 1; }));
    }

    // The share sheet again over the preview it was shared from.
    void reopenShareSheet()
    {
        // A finished save closes the sheet, so zero layers must be reached before sharing again.
        ASSERT_TRUE(waitFor([&] { return layers() == 0; })) << "the sheet did not close";
        // One toast shows at a time: the next save's toast needs the last one gone.
        ASSERT_TRUE(waitFor([] { return !PopupPresenter::isShown(); }, 6000));
        ready();
        tap(QStringLiteral("shareButton"));
        ASSERT_TRUE(waitFor([&] { return find(QStringLiteral("saveButton")) != nullptr && layers() == 1; }));
        ready();
    }

    // The open save dialog's name field and its Save button.
    QQuickItem* nameField() const { return find(QStringLiteral("fileNameTextField")); }

    // Returns the dialog footer's button whose text is "Save", or null when no dialog is open or
    // no such button exists.
    QQuickItem* acceptButton() const
    {
        QObject* dialog = openDialog();
        if (!dialog)
            return nullptr;
        for (QQuickItem* item : dialog->property("footer").value<QQuickItem*>()->findChildren<QQuickItem*>()) {
            if (item->inherits("QQuickAbstractButton") && item->property("text").toString() == QStringLiteral("Save"))
                return item;
        }
        return nullptr;
    }

    // Clicks into the name field, replaces its text by typing and clicks Save, as a user does.
    void clickTypeAndSave(const QString& name)
    {
        QQuickItem* field = nameField();
        ASSERT_NE(field, nullptr) << "the save dialog has no name field";
        clickOn(field);
        ASSERT_TRUE(waitFor([&] { return field->hasActiveFocus(); }));
        // Ctrl+A then Backspace clears the field the way a user would, unlike typePath, which sets
        // the text property.
        QTest::keyClick(quickWindow(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(quickWindow(), Qt::Key_Backspace);
        ASSERT_TRUE(waitFor([&] { return field->property("text").toString().isEmpty(); }));
        // An empty name must leave Save disabled.
        EXPECT_FALSE(acceptButton()->isEnabled()) << "Save is enabled without a name";
        type(name);
        ASSERT_TRUE(waitFor([&] { return acceptButton()->isEnabled(); })) << "Save stays grey after typing";
        clickOn(acceptButton());
        ASSERT_TRUE(waitFor([&] { return openDialog() == nullptr; }, 2000)) << "clicking Save left the dialog open";
    }

    void clickOn(QQuickItem* item)
    {
        ASSERT_NE(item, nullptr);
        // Waiting for polish makes sure the item's geometry is current before its centre is mapped
        // to scene coordinates.
        ASSERT_TRUE(QQuickTest::qWaitForPolish(quickWindow()));
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(quickWindow(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    }

    // Waits for the toast that tells the file was saved under `name`.
    static void expectSavedToast(const QString& name)
    {
        // The curly quotes are part of the expected text and must match exactly.
        const QString expected = QStringLiteral("Image saved as “%1”").arg(name);
        QString shown;
        // The result of the wait is ignored. The EXPECT_EQ that follows reports the last text
        // seen, so a failure shows which toast appeared instead.
        waitFor([&] {
            QQuickItem* popup = PopupPresenter::currentPopup();
            shown = popup ? popup->property("text").toString() : QString();
            return shown == expected;
        });
        EXPECT_EQ(shown.toStdString(), expected.toStdString());
    }

    // The window's pixels, the pointer parked in a corner so that no hover mark differs.
    int dialogsInTheWindow() const
    {
        // Counts every file dialog in the window, open or closed, unlike openDialog. Tests use it
        // to check that dialogs are deleted once their picker closes.
        int count = 0;
        for (QObject* child : quickWindow()->children())
            count += child->inherits("QQuickFileDialogImpl") ? 1 : 0;
        return count;
    }

    QImage grab() const
    {
        // Parking the pointer at (1, 1) and waiting lets hover effects clear before the grab.
        QTest::mouseMove(quickWindow(), QPoint(1, 1));
        QTest::qWait(100);
        QImage image = quickWindow()->grabWindow().convertToFormat(QImage::Format_RGB32);
        // The home slider turns its pages on a timer: it is left out of comparisons.
        if (QQuickItem* slider = find(QStringLiteral("slider"))) {
            const QRectF area = slider->mapRectToScene(slider->boundingRect());
            // Scene coordinates are logical while the grab is in device pixels, so the area is
            // scaled. For example, at a ratio of 2 a 100×50 slider covers 200×100 pixels.
            const qreal scale = image.devicePixelRatio();
            QPainter(&image).fillRect(QRectF(area.topLeft() * scale, area.size() * scale), Qt::gray);
        }
        return image;
    }

    // Created in SetUpTestSuite and shared by every test in the suite.
    static QTemporaryDir* s_home;
};

QTemporaryDir* FileDialogs::s_home = nullptr;

} // namespace

TEST_F(FileDialogs, ThePhotoScreenOpensThePicturesTakesATypedPathAndReturnsOnEscape)
{
    openImagePicker(toonPayload());
    auto* screen = topScreen<ImagePickerViewModel>();
    ASSERT_NE(screen, nullptr);
    ready();
    const QImage before = grab();
    // A grab that is mostly black is rejected here, so a blank window can't pass the
    // unchanged-after-Escape check.
    ASSERT_LT(blackShare(before), 0.9);

    QObject* dialog = tapForDialog(QStringLiteral("galleryButton"));
    ASSERT_NE(dialog, nullptr);
    // The dialog must start in the temporary home's Pictures folder, compared without the trailing
    // slash.
    EXPECT_EQ(dialog->property("currentFolder").toUrl(),
        QUrl::fromLocalFile(picture(QString())).adjusted(QUrl::StripTrailingSlash));
    QQuickItem* files = find(QStringLiteral("fileDialogListView"));
    ASSERT_NE(files, nullptr);
    EXPECT_TRUE(waitFor([&] { return files->property("count").toInt() == 2; })) << "the text file is filtered out";
    EXPECT_LE(dialog->property("width").toReal(), quickWindow()->width());
    // The filter, and the size and date columns that take its width, have room to be read.
    QQuickItem* filter = nullptr;
    // The last combo box in the dialog's footer is taken as the filter.
    for (QQuickItem* item : dialog->property("footer").value<QQuickItem*>()->findChildren<QQuickItem*>())
        filter = item->inherits("QQuickComboBox") ? item : filter;
    ASSERT_NE(filter, nullptr);
    EXPECT_GE(filter->width(), 200);
    // The photo screen has no layer presented before the dialog, so zero layers are expected
    // afterwards.
    cancelWithEscapeAndCompare(before, 0);
    EXPECT_FALSE(screen->hasImage());

    tapForDialog(QStringLiteral("galleryButton"));
    typePath(picture(QStringLiteral("red.jpg")));
    ASSERT_TRUE(waitFor([&] { return screen->hasImage(); })) << "the typed photo did not reach the screen";
    // red.jpg is solid red, and its red channel stays above 200 through JPEG compression.
    EXPECT_GT(screen->image()->pixelColor(10, 10).red(), 200);
    EXPECT_TRUE(waitFor([&] { return !topController()->presentedViewController(); }));
    // The dialog objects themselves must be deleted once their picker closes, not only hidden.
    EXPECT_TRUE(waitFor([&] { return dialogsInTheWindow() == 0; })) << "the dialogs outlive their pickers";
}

TEST_F(FileDialogs, EveryEntryPointOpensTheDialogAndEscapeReturnsToItsScreenDrawn)
{
    const struct {
        const char* tab;
        const char* button;
    } entries[] = {
        { "create", "selectImageButton" },
        { "dress", "personalSlot.slotButton" },
        { "dress", "clothesSlot.slotButton" },
        { "home", "tool.enhance" },
    };
    for (const auto& entry : entries) {
        SCOPED_TRACE(entry.button);
        tapTab(entry.tab);
        ready();
        // Layers are counted per entry because each page may already present something before the
        // dialog opens.
        const int layersBefore = layers();
        const QImage before = grab();
        ASSERT_NE(tapForDialog(QString::fromLatin1(entry.button)), nullptr);
        cancelWithEscapeAndCompare(before, layersBefore);
        // Besides being unchanged, the screen must not come back mostly black.
        EXPECT_LT(blackShare(grab()), 0.5);
    }
}

TEST_F(FileDialogs, TheCreatePageTakesADoubleClickedPhoto)
{
    tapTab("create");
    tapForDialog(QStringLiteral("selectImageButton"));
    QQuickItem* files = find(QStringLiteral("fileDialogListView"));
    ASSERT_NE(files, nullptr);
    ASSERT_TRUE(waitFor([&] { return files->property("count").toInt() == 2; }));
    QQuickItem* blue = nullptr;
    ASSERT_TRUE(waitFor([&] {
        // Rows are matched by their fileName property, so the order in which the two files are
        // listed doesn't matter.
        for (int index = 0; index < 2 && !blue; ++index) {
            QQuickItem* row = find(QStringLiteral("fileDialogDelegate%1").arg(index));
            if (row && row->property("fileName").toString() == QStringLiteral("blue.png"))
                blue = row;
        }
        return blue != nullptr;
    }));
    ASSERT_TRUE(QQuickTest::qWaitForPolish(quickWindow()));
    const QPoint centre = blue->mapToScene(QPointF(blue->width() / 2, blue->height() / 2)).toPoint();
    QTest::mouseDClick(quickWindow(), Qt::LeftButton, Qt::NoModifier, centre);
    ASSERT_TRUE(waitFor([&] { return find(QStringLiteral("thumbnail0")) != nullptr; })) << "no photo was added";
    auto* page = pageAs<AICreateViewModel>(AppDelegate::shared()->viewModel()->aiCreateViewModel);
    ASSERT_EQ(page->images().size(), 1);
    // The PNG is lossless, so the added picture keeps exactly the colour it was saved with.
    EXPECT_EQ(page->images().constFirst().pixelColor(5, 5), QColor(Qt::blue));
    EXPECT_TRUE(waitFor([&] { return layers() == 0; }));
}

TEST_F(FileDialogs, AnOutfitSlotAndAToolTakeATypedPath)
{
    tapTab("dress");
    tapForDialog(QStringLiteral("personalSlot.slotButton"));
    typePath(picture(QStringLiteral("blue.png")));
    EXPECT_TRUE(waitFor([&] { return find(QStringLiteral("personalSlot.picture")) != nullptr; }));
    // Only the tapped slot receives the picture; the other slot stays empty.
    EXPECT_EQ(find(QStringLiteral("clothesSlot.picture")), nullptr);

    ASSERT_TRUE(waitFor([&] { return layers() == 0; }));
    tapTab("home");
    tapForDialog(QStringLiteral("tool.enhance"));
    typePath(picture(QStringLiteral("red.jpg")));
    // No consent was stored, so the consent alert appearing is the sign that the tool received the
    // photo.
    EXPECT_TRUE(waitFor([&] { return find(QStringLiteral("allowButton")) != nullptr; })) << "the tool got no photo";
}

TEST_F(FileDialogs, TheShareSheetSavesToATypedNameAndReturnsOnEscape)
{
    ASSERT_NO_FATAL_FAILURE(openShareSheet());
    const QImage result = topScreen<ImagePreviewViewModel>()->property("image").value<QImage>();
    ready();
    const QImage sheet = grab();
    tapForDialog(QStringLiteral("saveButton"));
    // With the sheet open, one layer is expected to remain after Escape.
    cancelWithEscapeAndCompare(sheet, 1);
    EXPECT_NE(find(QStringLiteral("copyButton")), nullptr) << "the sheet stays after the dialog is cancelled";

    tapForDialog(QStringLiteral("saveButton"));
    // The bare name is saved into the dialog's current folder, which is Pictures.
    typePath(QStringLiteral("result.png"));
    const QString saved = picture(QStringLiteral("result.png"));
    ASSERT_TRUE(waitFor([&] { return QFile::exists(saved); })) << "nothing was saved";
    EXPECT_TRUE(waitFor([&] { return layers() == 0; })) << "the sheet closes once saved";
    const QImage image(saved, "PNG");
    ASSERT_FALSE(image.isNull());
    // The saved file has the preview's result size.
    EXPECT_EQ(image.size(), result.size());
}

TEST_F(FileDialogs, TheShareSheetSavesUnderItsStartingNameOrAClickedAndTypedOne)
{
    ASSERT_NO_FATAL_FAILURE(openShareSheet());
    const QSize resultSize = topScreen<ImagePreviewViewModel>()->property("image").value<QImage>().size();
    ASSERT_NE(tapForDialog(QStringLiteral("saveButton")), nullptr);
    ASSERT_NE(nameField(), nullptr);
    const QString startName = nameField()->property("text").toString();
    // The starting name must match this pattern of fixed text, a date, six digits and ".png".
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^Quendra-\\d{4}-\\d{2}-\\d{2}-\\d{6}\\.png$")).match(startName).hasMatch())
        << startName.toStdString();
    // The name is prefilled, so Save should already be enabled without any typing.
    ASSERT_TRUE(waitFor([&] { return acceptButton() && acceptButton()->isEnabled(); })) << "Save starts grey";
    clickOn(acceptButton());
    ASSERT_TRUE(waitFor([&] { return QFile::exists(picture(startName)); })) << "nothing saved under the starting name";
    expectSavedToast(startName);
    EXPECT_EQ(QImage(picture(startName)).size(), resultSize);

    ASSERT_NO_FATAL_FAILURE(reopenShareSheet());
    tapForDialog(QStringLiteral("saveButton"));
    ASSERT_NO_FATAL_FAILURE(clickTypeAndSave(QStringLiteral("clicked.png")));
    const QString saved = picture(QStringLiteral("clicked.png"));
    ASSERT_TRUE(waitFor([&] { return QFile::exists(saved); })) << "the typed name was not saved";
    EXPECT_EQ(QImage(saved, "PNG").size(), resultSize);
    expectSavedToast(QStringLiteral("clicked.png"));
    EXPECT_TRUE(waitFor([&] { return layers() == 0; })) << "the sheet closes once saved";
}

TEST_F(FileDialogs, SavingOverATakenNameAsksAndReplacesTheNameNotWhatItLinksTo)
{
    const QByteArray old("old contents");
    const QString outside = s_home->filePath(QStringLiteral("outside.txt"));
    const QString absent = s_home->filePath(QStringLiteral("absent.png"));
    ASSERT_TRUE(writeFile(outside, old));
    const struct {
        const char* name;
        QString linkTarget; // none: a regular file
    } cases[] = { { "taken.png", {} }, { "link.png", outside }, { "dangling.png", absent } };
    ASSERT_NO_FATAL_FAILURE(openShareSheet());
    const QSize resultSize = topScreen<ImagePreviewViewModel>()->property("image").value<QImage>().size();
    bool first = true;
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        const QString name = QString::fromLatin1(entry.name);
        const QString path = picture(name);
        ASSERT_TRUE(entry.linkTarget.isEmpty() ? writeFile(path, old) : QFile::link(entry.linkTarget, path));
        // std::exchange returns the old flag and clears it, so only the first case skips reopening
        // the sheet that openShareSheet already opened.
        if (!std::exchange(first, false)) {
            ASSERT_NO_FATAL_FAILURE(reopenShareSheet());
        }
        tapForDialog(QStringLiteral("saveButton"));
        ASSERT_NO_FATAL_FAILURE(clickTypeAndSave(name));
        QQuickItem* question = nullptr;
        ASSERT_TRUE(waitFor([&] { return (question = find(QStringLiteral("replaceQuestion"))) != nullptr; }))
            << "saving over an existing name did not ask";
        QQuickItem* questionText = find(QStringLiteral("replaceQuestionText"));
        ASSERT_NE(questionText, nullptr);
        EXPECT_TRUE(questionText->property("text").toString().contains(name));

        // Cancel keeps the file and asks for a name again, starting with the one taken.
        tap(QStringLiteral("keepButton"));
        ASSERT_TRUE(waitFor([&] { return openDialog() != nullptr; })) << "cancel did not return to the dialog";
        EXPECT_EQ(nameField()->property("text").toString(), name);
        EXPECT_EQ(QFileInfo(path).isSymLink(), !entry.linkTarget.isEmpty());
        // For the dangling link, reading the path can't succeed because its target is absent, so
        // the content check is skipped.
        if (entry.linkTarget != absent) {
            EXPECT_EQ(readFile(path), old);
        }

        clickOn(acceptButton());
        ASSERT_TRUE(waitFor([&] { return find(QStringLiteral("replaceButton")) != nullptr; }));
        tap(QStringLiteral("replaceButton"));
        ASSERT_TRUE(waitFor([&] { return layers() == 0; })) << "the sheet stayed after replacing";
        const QFileInfo replaced(path);
        // Replacing must swap the link for a regular file rather than write through it; the checks
        // after the loop confirm this from the targets' side.
        EXPECT_FALSE(replaced.isSymLink()) << "the link was followed instead of replaced";
        EXPECT_TRUE(replaced.isFile());
        EXPECT_EQ(QImage(path, "PNG").size(), resultSize);
        expectSavedToast(name);
    }
    EXPECT_EQ(readFile(outside), old) << "the link's target was written through";
    EXPECT_FALSE(QFile::exists(absent)) << "the dangling link's target was created";
    // No hidden ".part" files may remain in Pictures after the saves.
    const QStringList leftovers
        = QDir(picture(QString())).entryList({ QStringLiteral(".*.part") }, QDir::Hidden | QDir::Files);
    EXPECT_TRUE(leftovers.isEmpty()) << leftovers.join(u' ').toStdString();
}

// A text file typed into the dialog is not taken, and the user is told why: on the photo
// screen (one photo) and on the Create page (several).
TEST_F(FileDialogs, AChosenTextFileIsToldAndNotTaken)
{
    clearShownPopups();
    tapTab("create");
    tapForDialog(QStringLiteral("selectImageButton"));
    typePath(picture(QStringLiteral("notes.txt")));
    // Passes if any toast shown so far has the not-an-image text, whatever came before or after
    // it.
    const auto told = [] {
        const auto popups = shownPopups();
        return std::any_of(popups.cbegin(), popups.cend(),
            [](const ShownPopup& popup) { return popup.text == chosenFileNotImageText; });
    };
    EXPECT_TRUE(waitFor(told)) << "the Create page took the text file in silence";
    EXPECT_TRUE(waitFor([&] { return layers() == 0; }));
    EXPECT_TRUE(pageAs<AICreateViewModel>(AppDelegate::shared()->viewModel()->aiCreateViewModel)->images().isEmpty());

    // The toast and the recorded popups are cleared so that the photo-screen check can't pass on
    // the Create page's toast.
    PopupPresenter::dismiss();
    clearShownPopups();
    openImagePicker(toonPayload());
    auto* screen = topScreen<ImagePickerViewModel>();
    ASSERT_NE(screen, nullptr);
    tapForDialog(QStringLiteral("galleryButton"));
    typePath(picture(QStringLiteral("notes.txt")));
    EXPECT_TRUE(waitFor(told)) << "the photo screen took the text file in silence";
    EXPECT_TRUE(waitFor([&] { return !topController()->presentedViewController(); }));
    // Closing the picker must leave the photo screen without an image.
    EXPECT_FALSE(screen->hasImage());
}
