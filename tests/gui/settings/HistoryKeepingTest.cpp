/*
 * Tests how the history screen behaves when storage fails under it. It covers a result saved while
 * the screen is open, a delete blocked by a full disk or by another program's lock, a history
 * opened while another program holds the database, and a result file that is a link pointing
 * outside the documents folder. Each test opens the screen through the fixture's open() and drives
 * it by clicks or view-model calls. It then checks the list, the database records, the files on
 * disk and the popups together. Looping tests clear the folder and popups first and close the
 * screen at the end of each pass, so every pass starts from the root screen.
 */
#include "HistoryScreenFixture.h"
#include "support/FileGrowthLimit.h"
#include "support/HistoryLock.h"
#include "support/TaskRunner.h"

#include "services/ImageSaveService.h"
#include "services/Storage.h"

#include <QFile>
#include <QQuickItem>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{

// What the history screen does when saving, deleting or reading goes wrong underneath it.
class HistoryKeeping : public HistoryScreenFixture
{
protected:
    // Pops the history screen without animation and waits for the transition to settle, so the
    // next loop pass can open it again from the root.
    void close()
    {
        navigation->popViewController(false);
        EXPECT_TRUE(waitForTransitions());
    }
};

} // namespace

TEST_F(HistoryKeeping, AResultSavedWhileTheHistoryIsOpenJoinsItAtTheTop)
{
    // Runs once over an empty history and once over one older result, because only the empty case
    // should flip isEmpty.
    for (const bool empty : { true, false }) {
        SCOPED_TRACE(empty ? "empty history" : "one older result");
        HistoryFolder::clear();
        if (!empty)
            HistoryFolder::add(HistoryFolder::picture(Qt::red), 10);
        auto* model = open();
        ASSERT_NE(model, nullptr);
        // The spy starts before the save, so the empty case must see exactly one isEmptyChanged
        // and the non-empty case none.
        QSignalSpy emptiness(model, &HistoryViewModel::isEmptyChanged);

        // runTask drives the save to completion; the returned object must then appear first in the
        // model that is already open, without reopening the screen.
        const auto saved
            = runTask(ImageSaveService::saveToHistory(HistoryFolder::picture(Qt::blue), HistoryFolder::history()));
        ASSERT_TRUE(saved.has_value());
        ASSERT_EQ(model->items()->objects().size(), empty ? 1 : 2);
        EXPECT_EQ(model->items()->objects().constFirst(), *saved);
        EXPECT_FALSE(model->isEmpty());
        EXPECT_EQ(emptiness.count(), empty ? 1 : 0);
        // Waits until the new cell exists and reports its picture as shown, which covers the
        // decode that follows the list update.
        ASSERT_TRUE(
            QmlHarness::waitFor([&] { return cell(*saved) && cell(*saved)->property("pictureShown").toBool(); }));
        close();
    }
}

TEST_F(HistoryKeeping, AFailedDeleteTellsTheUserAndKeepsTheCellItsFileAndItsRecord)
{
    // Each case pairs a name with a factory that puts a storage failure in place; the failure
    // lasts as long as the returned shared_ptr is held.
    const struct {
        const char* name;
        std::function<std::shared_ptr<void>()> prevail;
    } cases[] = {
        // The database cannot write its journal.
        { "a full disk", [] { return std::make_shared<FileGrowthLimit>(0); } },
        { "another program's lock",
            [] { return std::make_shared<HistoryLock>(HistoryFolder::history().configuration().filePath); } },
    };
    for (const auto& condition : cases) {
        SCOPED_TRACE(condition.name);
        HistoryFolder::clear();
        // Popups from an earlier pass are cleared, so the first shown popup belongs to this
        // delete.
        clearShownPopups();
        const auto object = HistoryFolder::add(HistoryFolder::picture(Qt::red));
        auto* model = open();
        {
            // The failure holds only inside this block: prevailing is destroyed right after the
            // click, so the retry below meets no failure.
            const auto prevailing = condition.prevail();
            click(find(QStringLiteral("deleteButton"), cell(object)));
        }
        ASSERT_TRUE(QmlHarness::waitFor([] { return !shownPopups().isEmpty(); }));
        EXPECT_EQ(shownPopups().constFirst().text, HistoryViewModel::deleteFailedText);
        EXPECT_EQ(shownPopups().constFirst().duration, 2.5);
        // After the failed delete, the cell's object, its database record and its file must all
        // remain.
        EXPECT_EQ(model->items()->objects(), QList<HistoryObject> { object });
        EXPECT_EQ(recordIds(), QStringList { object.id });
        EXPECT_TRUE(QFile::exists(HistoryFolder::filePath(object)));

        // With the failure gone, the same button removes all three.
        click(find(QStringLiteral("deleteButton"), cell(object)));
        EXPECT_TRUE(model->isEmpty());
        EXPECT_TRUE(recordIds().isEmpty());
        EXPECT_FALSE(QFile::exists(HistoryFolder::filePath(object)));
        close();
        // Dismisses the failure popup and lets the event loop handle it before the next pass shows
        // its own.
        PopupPresenter::dismiss();
        QCoreApplication::processEvents();
    }
}

TEST_F(HistoryKeeping, OpenedWhileAnotherProgramHoldsTheHistoryItSaysSoAndListsTheResultsOnceFree)
{
    const auto object = HistoryFolder::add(HistoryFolder::picture(Qt::red));
    // The lock is taken before the screen opens, so the very first read already meets it.
    HistoryLock lock(HistoryFolder::history().configuration().filePath);
    ASSERT_TRUE(lock.isHeld());
    auto* model = open();
    ASSERT_NE(model, nullptr);
    auto* notice = find(QStringLiteral("lockedNotice"), screen->hostedView());
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(model->isHistoryLocked());
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(accessibleName(notice),
        QStringLiteral("The history is in use by another program. It shows here once it is free."));
    EXPECT_FALSE(find(QStringLiteral("placeholder"), screen->hostedView())->isVisible())
        << "an unread history is not an empty one";
    // Read again and again meanwhile.
    QmlHarness::wait(static_cast<int>(3 * DataBase::busyRetryInterval.count()));
    // Over three retry intervals several reads fail; the model must stay locked and show no cell.
    EXPECT_TRUE(model->isHistoryLocked());
    EXPECT_EQ(cell(object), nullptr);

    // Releasing the lock lets a later retry read the history, which must fill the list and hide
    // the notice without reopening the screen.
    lock.release();
    ASSERT_TRUE(QmlHarness::waitFor([&] { return cell(object) && cell(object)->property("pictureShown").toBool(); }));
    EXPECT_FALSE(model->isHistoryLocked());
    EXPECT_FALSE(notice->isVisible());
    EXPECT_EQ(model->items()->objects(), QList<HistoryObject> { object });
}

TEST_F(HistoryKeeping, ALinkedFileIsNeitherShownNorSavedFromOutsideTheDocuments)
{
    // A temporary directory outside the documents folder holds the picture the link will point to.
    QTemporaryDir outside;
    const QString secret = outside.filePath(QStringLiteral("secret.jpg"));
    ASSERT_TRUE(HistoryFolder::picture(Qt::green).save(secret, "JPEG"));
    // Added with a null image so nothing lies at its file path, leaving room for the symbolic link
    // created next.
    const auto linked = HistoryFolder::add(QImage());
    ASSERT_TRUE(QFile::link(secret, HistoryFolder::filePath(linked)));
    auto* model = open();

    // Gives the decode time to run; the cell must still report no picture.
    QmlHarness::wait(200);
    EXPECT_FALSE(cell(linked)->property("pictureShown").toBool());

    // Saving the linked result must write nothing to the album and end in the save-failed popup.
    runTask(model->saveToPhotos(linked));
    EXPECT_TRUE(album->images().isEmpty());
    ASSERT_TRUE(QmlHarness::waitFor([] { return !shownPopups().isEmpty(); }));
    EXPECT_EQ(shownPopups().constFirst().text, HistoryViewModel::saveFailedText);
}
