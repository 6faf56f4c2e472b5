/*
 * End-to-end tests of the history screen reached from the settings page. HistoryFlow empties the
 * shared history and dismisses any popup before the base SetUp launches the app, then makes one
 * result by running a style generation through the photo screen. The first test follows that
 * result through the preview, the history list, saving to the album and deletion.
 * LockedHistoryFlow holds the history lock from interfaceShown, before the launch is handled. Its
 * test sees the result file written while the record waits, and the record listed once the lock is
 * released.
 */
#include "AppFixture.h"

#include "platform/NavigationController.h"
#include "screens/history/HistoryViewModel.h"
#include "screens/imagepicker/ImagePickerViewModel.h"
#include "screens/preview/ImagePreviewViewModel.h"
#include "services/DataBase.h"
#include "services/ImageSaveService.h"
#include "services/PopupPresenter.h"
#include "support/HistoryFolder.h"
#include "support/HistoryLock.h"

#include <QDir>
#include <QFile>
#include <QQuickItem>

namespace
{

class HistoryFlow : public AppFixture
{
protected:
    void SetUp() override
    {
        // Results of other flows share this process's history; this one starts without them.
        HistoryFolder::removeEveryRecord();
        // Nor with a toast an earlier flow left up.
        PopupPresenter::dismiss();
        // The cleanup above runs first, so the interface loaded here starts on an empty history.
        AppFixture::SetUp();
    }

    // One style generation through the photo screen, ending on the preview.
    void generateOneResult()
    {
        auto payload = std::make_shared<GeneratorPayload>();
        payload->style = Style { QStringLiteral("toon"), QStringLiteral("Toon"), QString(), true, std::nullopt };
        payload->section.styles = { payload->style };
        payload->gender = Gender::male;
        openImagePicker(payload);
        auto* picker = topScreen<ImagePickerViewModel>();
        ASSERT_NE(picker, nullptr);
        // Chooses the library, then answers the picker with an 800×600 photo.
        tap(QStringLiteral("galleryButton"));
        pickPhoto(photoFile(800, 600));
        // Generate is tapped only after the photo has loaded and the button is shown.
        ASSERT_TRUE(waitFor([&] { return picker->hasImage() && find(QStringLiteral("generateButton")); }));
        tap(QStringLiteral("generateButton"));
        ASSERT_TRUE(waitFor([&] { return find(QStringLiteral("allowButton")) != nullptr; }));
        // Accepts the consent alert, after which the upload goes out.
        tap(QStringLiteral("allowButton"));
        ASSERT_TRUE(waitFor([&] { return topScreen<ImagePreviewViewModel>() != nullptr; }, 20000));
    }

    // Opens the history from the settings page.
    void openHistory()
    {
        // The settings tab shows the page that holds the history row.
        tap(QStringLiteral("tab.settings"));
        ASSERT_TRUE(waitFor([&] { return find(QStringLiteral("row_history")) != nullptr; }));
        tap(QStringLiteral("row_history"));
        ASSERT_TRUE(waitFor([&] { return topScreen<HistoryViewModel>() != nullptr; }));
    }

    QString resultFile(const HistoryObject& result) const
    {
        // A record whose fileName is "abc" gives "<documents>/abc.jpg".
        return documentsFolder() + QLatin1Char('/') + result.fileName + QStringLiteral(".jpg");
    }
};

// Another program holds the history locked from before the app starts until the result has
// been generated and the history opened.
class LockedHistoryFlow : public HistoryFlow
{
protected:
    void interfaceShown() override
    {
        // Locks the history's database file before didFinishLaunching and keeps it until the test
        // resets lock.
        lock = std::make_unique<HistoryLock>(HistoryFolder::history().configuration().filePath);
        ASSERT_TRUE(lock->isHeld());
    }

    std::unique_ptr<HistoryLock> lock;
};

} // namespace

TEST_F(HistoryFlow, AGeneratedResultIsShownSavedAndDeletedInSettingsHistory)
{
    generateOneResult();
    // The record is written asynchronously, so the test polls for it.
    ASSERT_TRUE(waitFor([] { return HistoryFolder::history().allHistory().size() == 1; }));
    const HistoryObject result = HistoryFolder::history().allHistory().constFirst();
    const QString resultFile = this->resultFile(result);
    ASSERT_TRUE(QFile::exists(resultFile));

    tap(QStringLiteral("doneButton"));
    // Done pops back until only the main frame is left on the stack.
    ASSERT_TRUE(waitFor([&] { return navigation()->viewControllers().size() == 1; }));
    openHistory();
    QQuickItem* cell = nullptr;
    ASSERT_TRUE(waitFor([&] {
        cell = find(QStringLiteral("cell_") + result.id);
        // Waits until the cell shows its picture, not merely until it exists.
        return cell && cell->property("pictureShown").toBool();
    }));

    tap(QStringLiteral("saveButton"));
    ASSERT_TRUE(waitFor([&] { return albumFiles().size() == 1; }));
    const QImage saved(albumFiles().constFirst(), "JPEG");
    // The album copy keeps the result's dimensions.
    EXPECT_EQ(saved.size(), QImage(resultFile, "JPEG").size());

    tap(QStringLiteral("deleteButton"));
    ASSERT_TRUE(waitFor([&] { return find(QStringLiteral("placeholder")) != nullptr; }));
    EXPECT_FALSE(QFile::exists(resultFile));
    EXPECT_TRUE(HistoryFolder::history().allHistory().isEmpty());
    EXPECT_TRUE(waitFor([&] { return find(QStringLiteral("cell_") + result.id) == nullptr; })) << "it fades out";
    EXPECT_EQ(albumFiles().size(), 1) << "the saved copy stays in the album";

    // With the history empty, this button brings back the main frame on the settings page.
    tap(QStringLiteral("generateButton"));
    ASSERT_TRUE(waitFor([&] { return navigation()->viewControllers().size() == 1; }));
    EXPECT_NE(find(QStringLiteral("row_history")), nullptr) << "back on the settings page";
}

TEST_F(LockedHistoryFlow, TheAppStartsAndKeepsTheResultWhichHistoryListsOnceTheLockGoes)
{
    generateOneResult();
    ASSERT_TRUE(waitFor([&] {
        // The toast's text is its popup's.
        auto* toast = find(QStringLiteral("toast"));
        return toast && toast->parentItem()->property("text").toString() == ImageSaveService::savePendingText;
    }));
    const QStringList files = QDir(documentsFolder()).entryList({ QStringLiteral("*.jpg") }, QDir::Files);
    // Exactly one JPEG is in the documents folder, although no record can be written while the
    // lock is held.
    ASSERT_EQ(files.size(), 1) << "the result's file waits for its record";

    tap(QStringLiteral("doneButton"));
    ASSERT_TRUE(waitFor([&] { return navigation()->viewControllers().size() == 1; }));
    openHistory();
    // The screen shows the lock notice instead of the empty placeholder.
    ASSERT_TRUE(waitFor([&] { return find(QStringLiteral("lockedNotice")) != nullptr; }));
    EXPECT_EQ(find(QStringLiteral("placeholder")), nullptr);

    // Releasing the lock lets the pending record be written and the list reload.
    lock.reset();
    QQuickItem* cell = nullptr;
    ASSERT_TRUE(waitFor([&] {
        const auto history = HistoryFolder::history().allHistory();
        cell = history.size() == 1 ? find(QStringLiteral("cell_") + history.constFirst().id) : nullptr;
        return cell && cell->property("pictureShown").toBool() && !find(QStringLiteral("lockedNotice"));
    }));
    const HistoryObject result = HistoryFolder::history().allHistory().constFirst();
    // The record names the file that was already there, and no second file is added.
    EXPECT_EQ(files, QStringList { result.fileName + QStringLiteral(".jpg") });
    EXPECT_TRUE(QFile::exists(resultFile(result)));
}
