/*
 * Checks how pasteboardImage and pastedImage cope with awkward files on the clipboard: special
 * files that could block or stream forever, and a file too large to use. copyFiles replaces the
 * clipboard with local file URLs only. The first test bounds each run to five seconds and checks
 * that the global thread pool is idle afterwards. The second expects pasteboardImage to throw with
 * the too-large text and pastedImage to return nothing and show that text as a popup.
 */
#include "PagesFixture.h"

#include "platform/Pasteboard.h"
#include "services/ImagePicker.h"
#include "support/TaskRunner.h"
#include "support/doubles/PopupRecorder.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{

void copyFiles(const QStringList& paths)
{
    auto* data = new QMimeData;
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls.append(QUrl::fromLocalFile(path));
    data->setUrls(urls);
    // The clipboard takes ownership of the mime data.
    QGuiApplication::clipboard()->setMimeData(data);
}

} // namespace

// A FIFO waits in open() for a writer that never comes; a device can stream without end.
TEST(PastedFiles, OnlyRegularFilesAreReadAndNothingWaitsOnTheOthers)
{
    QTemporaryDir folder;
    const QString fifo = folder.filePath(QStringLiteral("pipe.png"));
    // mkfifo returns 0 on success; 0600 gives the owner read and write, and the .png name keeps
    // the extension from ruling the pipe out.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString picture = writePng(folder.path(), "photo.png", filledImage(30, 20, Qt::green));

    // The pipe and the endless device come before the real picture, so a green result within five
    // seconds shows both were skipped without blocking.
    copyFiles({ fifo, QStringLiteral("/dev/zero"), picture });
    const auto image = runTask(pasteboardImage(), std::chrono::seconds(5));
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->pixelColor(1, 1), QColor(Qt::green));
    // No active thread means no worker was left stuck on the pipe or the device.
    EXPECT_EQ(QThreadPool::globalInstance()->activeThreadCount(), 0) << "the shared pool is left free";

    copyFiles({ fifo });
    // With only the pipe, the result is empty rather than a hang.
    EXPECT_FALSE(runTask(pasteboardImage(), std::chrono::seconds(5)).has_value());
    QGuiApplication::clipboard()->clear();
}

TEST(PastedFiles, APictureTooLargeToUseIsToldNotIgnored)
{
    QTemporaryDir folder;
    const QString huge = folder.filePath(QStringLiteral("huge.jpg"));
    QFile file(huge);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Sparse: no disk is used for it.
    ASSERT_TRUE(file.resize(qint64(1) << 30));
    file.close();

    copyFiles({ huge });
    try {
        runTask(pasteboardImage());
        // Reached only when the task returned instead of throwing.
        ADD_FAILURE() << "no error";
    } catch (const std::exception& error) {
        EXPECT_EQ(QString::fromUtf8(error.what()), pastedImageTooLargeText);
    }

    // The earlier popup is dismissed and events processed so the dismissal lands before the
    // recorder is emptied.
    PopupPresenter::dismiss();
    QCoreApplication::processEvents();
    clearShownPopups();
    // pastedImage reports the same failure through a popup instead of throwing, and the popup
    // appears later, hence the wait of up to 2000 ms.
    EXPECT_FALSE(runTask(pastedImage()).has_value());
    ASSERT_TRUE(QTest::qWaitFor([] { return !shownPopups().isEmpty(); }, 2000));
    EXPECT_EQ(shownPopups().constFirst().text, pastedImageTooLargeText);
    QGuiApplication::clipboard()->clear();
}
