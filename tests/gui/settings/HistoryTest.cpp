/*
 * Tests the history screen end to end. It checks the order and layout of the two-column grid, the
 * picture and blur states of cells, deleting, the empty placeholder and its Generate button, the
 * back button, saving to the photo album, what a screen reader is offered, and cell reuse while
 * scrolling. The HistoryScreen fixture pushes the screen from the root with the shared storage and
 * haptics and keeps the hosted controller in screen, which view() and cell() need, so open() must
 * run before any lookup. DeferredPhotoAlbum stands in for the shared album where a test must see
 * the state before the album answers.
 */
#include "HistoryFolder.h"
#include "ScreenFixture.h"
#include "support/AccessibleTree.h"
#include "support/TaskRunner.h"

#include "platform/Haptics.h"
#include "screens/history/HistoryRouter.h"
#include "screens/history/HistoryViewModel.h"
#include "services/Storage.h"

#include <QFile>
#include <QPointer>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "QuendraQmlPlugins.h"

namespace
{

// Holds each album write until the test lets it finish.
class DeferredPhotoAlbum final : public PhotoAlbum
{
public:
    // The completion is moved into pending, and finish() is the only place that calls it.
    void writeImage(const QImage& image, Completion completion) override
    {
        images.append(image);
        pending.append(std::move(completion));
    }
    void finish(std::optional<QString> error)
    {
        // std::exchange empties pending before any completion runs, so a completion that writes
        // again is queued for a later finish() instead of extending this loop.
        for (auto& completion : std::exchange(pending, {}))
            completion(error);
    }

    // Every image written, in order; tests clear it between cases.
    QList<QImage> images;
    QList<Completion> pending;
};

class HistoryScreen : public ScreenFixture
{
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        // The folder is cleared after the base SetUp, so each test starts with no results.
        HistoryFolder::clear();
    }

    // Opens the history from the root screen, as the settings page does.
    HistoryViewModel* open()
    {
        pushHistory(Router(root), Storage::shared(), Haptics::shared());
        EXPECT_TRUE(waitForTransitions()) << "the push never settled";
        screen = topScreen();
        EXPECT_NE(screen, root);
        return qobject_cast<HistoryViewModel*>(screen->viewModel());
    }

    QQuickItem* view() const { return screen->hostedView(); }
    QQuickItem* cell(const HistoryObject& object) const { return find(QStringLiteral("cell_") + object.id, view()); }

    static QStringList ids(const QList<HistoryObject>& objects)
    {
        QStringList list;
        for (const auto& object : objects)
            list.append(object.id);
        return list;
    }

    // Ids in the order allHistory() returns them, read from storage rather than from the view
    // model.
    static QStringList recordIds() { return ids(allHistory()); }

    // The popups shown once the album has answered.
    static QList<std::pair<QString, double>> popups()
    {
        // Processes pending events first, so popups posted by a finished save are counted.
        QCoreApplication::processEvents();
        QList<std::pair<QString, double>> shown;
        for (const auto& popup : shownPopups())
            shown.append({ popup.text, popup.duration });
        return shown;
    }

    HostingController* screen = nullptr;
};

} // namespace

TEST_F(HistoryScreen, ListsNewestFirstInTwoColumnsWithTheBackSwipeOn)
{
    // The second argument orders the list: 10 is expected first and 30 last, whatever order the
    // results are added in.
    const auto middle = HistoryFolder::add(HistoryFolder::picture(Qt::red), 20);
    const auto newest = HistoryFolder::add(HistoryFolder::picture(Qt::green), 10);
    const auto oldest = HistoryFolder::add(HistoryFolder::picture(Qt::blue), 30);
    auto* model = open();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(ids(model->items()->objects()), ids({ newest, middle, oldest }));
    EXPECT_FALSE(model->isEmpty());
    EXPECT_TRUE(screen->isPopGestureEnabled());
    EXPECT_EQ(screen->title(), QString());
    EXPECT_NE(model->router(), nullptr);

    // Only the first cell's real height is measured; the other two use 300, since only their left
    // and top edges are checked.
    const QRectF first = cell(newest)->mapRectToScene(QRectF(0, 0, cell(newest)->width(), cell(newest)->height()));
    const QRectF second = cell(middle)->mapRectToScene(QRectF(0, 0, cell(middle)->width(), 300));
    const QRectF third = cell(oldest)->mapRectToScene(QRectF(0, 0, cell(oldest)->width(), 300));
    EXPECT_DOUBLE_EQ(first.left(), 16.0);
    EXPECT_DOUBLE_EQ(first.top(), 60.0);
    EXPECT_DOUBLE_EQ(first.height(), 300.0);
    // (390 − 32 − 8) / 2 = 175: the width left after a 16-point margin on each side and an 8-point
    // gap, split between two columns.
    EXPECT_DOUBLE_EQ(first.width(), (390.0 - 32 - 8) / 2);
    EXPECT_DOUBLE_EQ(second.left(), first.right() + 8);
    EXPECT_DOUBLE_EQ(second.top(), 60.0);
    EXPECT_DOUBLE_EQ(third.left(), 16.0);
    // The third result wraps to the first column of the next row: 60 + 300 + 12 = 372.
    EXPECT_DOUBLE_EQ(third.top(), 60.0 + 300 + 12);
    EXPECT_EQ(find(QStringLiteral("title"), find(QStringLiteral("navigationBar"), view()))->property("text"),
        QStringLiteral("History"));
}

TEST_F(HistoryScreen, CellsShowTheirPictureOnceDecodedAndTheBlurWhenItCannotBe)
{
    const auto kept = HistoryFolder::add(HistoryFolder::picture(Qt::red, QSize(1200, 900)), 10);
    // lost has no file, so its cell can only ever show the blur.
    const auto lost = HistoryFolder::add(QImage(), 20);
    open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return cell(kept)->property("pictureShown").toBool(); }));
    EXPECT_FALSE(find(QStringLiteral("placeholderBlur"), cell(kept))->isVisible());
    // Both pictures load on the same pool; the lost one has had its turn well within 200 ms of
    // the kept one showing.
    QmlHarness::wait(200);
    EXPECT_FALSE(cell(lost)->property("pictureShown").toBool());
    EXPECT_TRUE(find(QStringLiteral("placeholderBlur"), cell(lost))->isVisible());
    // Accessible names number results from 1 in list order; lost, with 20 against kept's 10, is
    // result 2.
    EXPECT_EQ(accessibleName(find(QStringLiteral("deleteButton"), cell(lost))), QStringLiteral("Delete result 2"));
    EXPECT_EQ(
        accessibleName(find(QStringLiteral("saveButton"), cell(lost))), QStringLiteral("Save result 2 to Photos"));
    EXPECT_EQ(accessibleName(find(QStringLiteral("backButton"), view())), QStringLiteral("Back"));
}

TEST_F(HistoryScreen, DeletingRemovesTheCellTheFileAndTheRecordEvenWithoutAFile)
{
    // Runs once with the removed result's file on disk and once without it; in both cases the
    // record must go.
    for (const bool withFile : { true, false }) {
        SCOPED_TRACE(withFile);
        HistoryFolder::clear();
        const auto kept = HistoryFolder::add(HistoryFolder::picture(Qt::red), 10);
        const auto removed = HistoryFolder::add(withFile ? HistoryFolder::picture(Qt::blue) : QImage(), 5);
        auto* model = open();
        click(find(QStringLiteral("deleteButton"), cell(removed)));
        EXPECT_EQ(ids(model->items()->objects()), ids({ kept }));
        EXPECT_EQ(recordIds(), ids({ kept }));
        EXPECT_FALSE(QFile::exists(HistoryFolder::filePath(removed)));
        EXPECT_TRUE(QFile::exists(HistoryFolder::filePath(kept)));
        EXPECT_FALSE(model->isEmpty());
        // Pops back to the root, so the next pass opens a fresh screen.
        navigation->popViewController(false);
        ASSERT_TRUE(waitForTransitions());
    }
}

TEST_F(HistoryScreen, ARecordNoLongerListedIsStillDeletedFromTheDatabase)
{
    const auto listed = HistoryFolder::add(HistoryFolder::picture(Qt::red), 10);
    auto* model = open();
    // Added after the screen read its list, so the model does not list it.
    const auto addedLater = HistoryFolder::add(HistoryFolder::picture(Qt::blue), 0);
    // Called on the model directly, since no cell exists for this result.
    model->deleteItem(addedLater);
    EXPECT_EQ(ids(model->items()->objects()), ids({ listed }));
    EXPECT_EQ(recordIds(), ids({ listed }));
    // The file goes only with a listed cell.
    EXPECT_TRUE(QFile::exists(HistoryFolder::filePath(addedLater)));
}

TEST_F(HistoryScreen, TheLastDeleteFadesToThePlaceholderWhoseGenerateGoesBack)
{
    const auto only = HistoryFolder::add(HistoryFolder::picture(Qt::red));
    auto* model = open();
    auto* placeholder = find(QStringLiteral("placeholder"), view());
    auto* grid = find(QStringLiteral("grid"), view());
    EXPECT_FALSE(placeholder->isVisible());
    QSignalSpy emptied(model, &HistoryViewModel::isEmptyChanged);
    click(find(QStringLiteral("deleteButton"), cell(only)));
    // The delete of the only result emits exactly one isEmptyChanged.
    EXPECT_EQ(emptied.count(), 1);
    EXPECT_TRUE(model->isEmpty());
    // Read at once after the click, before the fade-in can finish.
    EXPECT_LT(placeholder->opacity(), 1.0) << "fades in";
    ASSERT_TRUE(QTest::qWaitFor([&] { return qFuzzyCompare(placeholder->opacity(), 1.0); }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !grid->isVisible(); }));
    EXPECT_EQ(find(QStringLiteral("placeholderTitle"), view())->property("text"), QStringLiteral("No generated packs"));
    EXPECT_EQ(find(QStringLiteral("placeholderSubtitle"), view())->property("text"),
        QStringLiteral("Your generated packs will be displayed here"));

    EXPECT_EQ(accessibleName(find(QStringLiteral("generateButton"), view())), QStringLiteral("Generate"));
    EXPECT_EQ(accessibleName(find(QStringLiteral("placeholderTitle"), view())), QStringLiteral("No generated packs"));
    click(find(QStringLiteral("generateButton"), view()));
    ASSERT_TRUE(waitForTransitions());
    // Generate gives one medium impact haptic and pops back to the root.
    EXPECT_EQ(Haptics::shared()->recorded().calls(), QStringList { QStringLiteral("impact medium") });
    EXPECT_EQ(navigation->viewControllers(), (QList<PlatformViewController*> { root }));
}

TEST_F(HistoryScreen, TheBackButtonReturnsWithoutAHaptic)
{
    open();
    click(find(QStringLiteral("backButton"), view()));
    ASSERT_TRUE(waitForTransitions());
    EXPECT_EQ(navigation->viewControllers(), (QList<PlatformViewController*> { root }));
    EXPECT_TRUE(Haptics::shared()->recorded().calls().isEmpty());
}

TEST_F(HistoryScreen, SavingTellsWhatTheAlbumDidOnlyOnceItHasAnswered)
{
    const QString saved = HistoryViewModel::savedText;
    const QString failed = HistoryViewModel::saveFailedText;
    const auto good = HistoryFolder::add(HistoryFolder::picture(Qt::red, QSize(320, 240)), 10);
    const auto missing = HistoryFolder::add(QImage(), 20);
    const auto broken = HistoryFolder::add(QImage(), 30);
    QFile garbage(HistoryFolder::filePath(broken));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write("not a picture");
    garbage.close();
    // Installed before open(), so the screen's saves go to the deferred album.
    auto deferred = std::make_shared<DeferredPhotoAlbum>();
    PhotoAlbum::setShared(deferred);
    auto* model = open();

    // Each case gives the result to save, the album's answer, the expected popup text and
    // duration, and how many images reach the album; the missing and broken files never reach it.
    const struct {
        HistoryObject object;
        std::optional<QString> albumError;
        QString text;
        double duration;
        int written;
    } cases[] = {
        { good, std::nullopt, saved, 2.0, 1 },
        { good, QStringLiteral("disk full"), failed, 2.5, 1 },
        { missing, std::nullopt, failed, 2.5, 0 },
        { broken, std::nullopt, failed, 2.5, 0 },
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.text.toStdString() + " " + entry.albumError.value_or(QString()).toStdString());
        // Clears the previous case's popup, haptics and images, so each case sees only its own.
        PopupPresenter::dismiss();
        QCoreApplication::processEvents();
        clearShownPopups();
        Haptics::shared()->recorded().clear();
        deferred->images.clear();
        runTask(model->saveToPhotos(entry.object));
        // A haptic fires on every save attempt, including those that fail before reaching the
        // album.
        EXPECT_EQ(Haptics::shared()->recorded().calls(), QStringList { QStringLiteral("impact medium") });
        ASSERT_EQ(deferred->images.size(), entry.written);
        if (entry.written) {
            EXPECT_EQ(deferred->images.front().size(), QSize(320, 240)) << "the full picture";
            EXPECT_TRUE(popups().isEmpty()) << "nothing before the album has answered";
            // Only now does the album answer, with no error or with the case's error, and exactly
            // one popup must follow.
            deferred->finish(entry.albumError);
        }
        EXPECT_EQ(popups(), (QList<std::pair<QString, double>> { { entry.text, entry.duration } }));
    }
}

TEST_F(HistoryScreen, TheSaveButtonWritesTheResultIntoThePicturesAlbum)
{
    const auto object = HistoryFolder::add(HistoryFolder::picture(Qt::red));
    open();
    click(find(QStringLiteral("saveButton"), cell(object)));
    // The shared album is not deferred here, yet the test still waits for the image and then for
    // the popup.
    ASSERT_TRUE(QTest::qWaitFor([&] { return album->images().size() == 1; }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return popups().size() == 1; }));
    EXPECT_EQ(popups().front().first, HistoryViewModel::savedText);
}

TEST_F(HistoryScreen, ADeletedCellIsNoLongerOfferedToAScreenReader)
{
    // Turns on accessibility so that accessibleTree can list the window's nodes.
    activateAccessibility();
    const auto kept = HistoryFolder::add(HistoryFolder::picture(Qt::red), 10);
    const auto removed = HistoryFolder::add(HistoryFolder::picture(Qt::blue), 5);
    open();
    // Collects, in tree order, the names of buttons whose name starts with Delete.
    const auto deleteButtons = [this] {
        QStringList names;
        for (const auto& node : accessibleTree(quickWindow.get())) {
            if (node.role == QAccessible::Button && node.name.startsWith(QStringLiteral("Delete")))
                names.append(node.name);
        }
        return names;
    };
    EXPECT_EQ(deleteButtons(), (QStringList { "Delete result 1", "Delete result 2" }));
    click(find(QStringLiteral("deleteButton"), cell(removed)));
    // While the removed cell fades out, and after.
    EXPECT_EQ(deleteButtons(), (QStringList { "Delete result 1" }));
    // The fade has ended: the cell is gone, or faded out and kept in the grid's pool for reuse.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return cell(removed) == nullptr || cell(removed)->parentItem()->opacity() == 0; }, 2000));
    EXPECT_EQ(deleteButtons(), (QStringList { "Delete result 1" }));
    EXPECT_NE(cell(kept), nullptr);
}

TEST_F(HistoryScreen, ScrollingThroughManyResultsShowsThemInTheSameFewCells)
{
    // Eighty results without files, enough to scroll more than ten rows, as the assert below
    // requires.
    constexpr int recordCount = 80;
    QList<HistoryObject> objects;
    for (int index = 0; index < recordCount; ++index)
        objects.append(HistoryFolder::add(QImage(), index));
    open();
    auto* grid = find(QStringLiteral("grid"), view());
    auto* content = grid->property("contentItem").value<QQuickItem*>();
    // end is the largest contentY: the content height less the visible height.
    const double end = grid->property("contentHeight").toDouble() - grid->height();
    ASSERT_GT(end, 10 * grid->property("cellHeight").toDouble()) << "too few results to scroll through";

    // Every distinct cell shown on the way; a destroyed one cannot be mistaken for a new one.
    QList<QPointer<QQuickItem>> made;
    const auto lookAtCells = [&] {
        for (QQuickItem* slot : content->childItems()) {
            for (QQuickItem* item : slot->childItems()) {
                // Only cell items are counted, and each only once, by identity.
                if (item->objectName().startsWith(QStringLiteral("cell_")) && !made.contains(item))
                    made.append(item);
            }
        }
    };
    for (const double direction : { 1.0, -1.0 }) {
        // Steps 150 points down from 0 to end, then back up from end to 0, processing events at
        // each step so the grid can create and recycle cells.
        for (double y = direction > 0 ? 0 : end; direction > 0 ? y <= end : y >= 0; y += direction * 150) {
            grid->setProperty("contentY", y);
            QCoreApplication::processEvents();
            lookAtCells();
        }
    }
    // Two columns of the rows in view and in the cache above and below, with rows to spare for
    // the partly shown ones and those made before the ones they replace are let go.
    const double reach = grid->height() + 2 * grid->property("cacheBuffer").toDouble();
    // For example, a 700-point grid with a 320-point cache buffer and 300-point cells reaches 1340
    // points: ceil(4.47) = 5 rows, plus 4 spare makes 9, so at most 18 cells.
    const int rowsReached = int(std::ceil(reach / grid->property("cellHeight").toDouble())) + 4;
    EXPECT_LE(made.size(), 2 * rowsReached) << "cells made anew as they scroll in";

    // Back at the top each cell shows its own result under its own name; a cell resting in the
    // pool answers to no result's name and is offered to no screen reader.
    for (int index = 0; index < 4; ++index) {
        SCOPED_TRACE(index);
        auto* shown = cell(objects.at(index));
        ASSERT_NE(shown, nullptr);
        // fileName must match, so a reused cell has been rebound to the result it now shows.
        EXPECT_EQ(shown->property("fileName").toString(), objects.at(index).fileName);
        EXPECT_EQ(accessibleName(find(QStringLiteral("deleteButton"), shown)),
            QStringLiteral("Delete result %1").arg(index + 1));
    }
    // No two live cells may carry the same result's name; destroyed cells read as null and are
    // skipped.
    for (const auto& object : objects) {
        const auto named = std::count_if(made.cbegin(), made.cend(),
            [&](const QPointer<QQuickItem>& item) { return item && item->objectName() == "cell_" + object.id; });
        EXPECT_LE(named, 1) << object.id.toStdString();
    }
    QStringList deleteButtons;
    for (const auto& node : accessibleTree(quickWindow.get())) {
        if (node.role == QAccessible::Button && node.name.startsWith(QStringLiteral("Delete")))
            deleteButtons.append(node.name);
    }
    EXPECT_FALSE(deleteButtons.isEmpty());
    // removeDuplicates returns how many names it removed, so zero means each Delete name appears
    // once in the accessible tree.
    EXPECT_EQ(deleteButtons.removeDuplicates(), 0) << deleteButtons.join(u',').toStdString();
}
