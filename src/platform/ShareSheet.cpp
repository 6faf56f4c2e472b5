/*
 * Drives the share sheet's QML view. The controller keeps only the first shared item, and every
 * action ends in finish, which runs the completion handler once and dismisses the view. Saving
 * goes through a file dialog and then saveTo, which publishes nameToReplace and waits for an
 * answer before overwriting an existing file. Image writes run on a worker thread inside a
 * detached coroutine that reports back only if the controller still exists. m_finished makes late
 * or repeated actions do nothing.
 */
#include "platform/ShareSheet.h"

#include "platform/Application.h"
#include "platform/DetachedTask.h"
#include "platform/FileDialogs.h"
#include "platform/FileReplacement.h"
#include "platform/QmlViews.h"

#include <QClipboard>
#include <QCoroFuture>
#include <QCoroTask>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageWriter>
#include <QQuickItem>
#include <QStandardPaths>
#include <QUuid>
#include <QtConcurrent>

namespace
{

// The format the file's suffix names, PNG for an unknown or missing one.
QByteArray imageFormat(const QString& path)
{
    // The suffix is lowercased, so "shot.JPG" is saved as jpg. A missing suffix, or one the image
    // writer does not support, falls back to png.
    const QByteArray suffix = QFileInfo(path).suffix().toLower().toLatin1();
    return QImageWriter::supportedImageFormats().contains(suffix) ? suffix : QByteArrayLiteral("png");
}

QCoro::Task<bool> writeImage(QImage image, QString path)
{
    // Named first: GCC 12 may destroy temporaries of a co_await expression twice.
    QFuture<bool> writing = QtConcurrent::run([image, path] {
        // The save runs on a thread-pool thread, with the image and path captured by value for
        // that thread.
        return replaceFile(path, [&](QFileDevice& file) { return image.save(&file, imageFormat(path).constData()); });
    });
    const bool saved = co_await writing;
    co_return saved;
}

} // namespace

ShareSheetController::ShareSheetController(QVariantList activityItems, QObject* parent)
    : PlatformViewController(parent)
    , m_item(activityItems.value(0))
{
}

bool ShareSheetController::sharesImage() const
{
    // A null image counts as no image, so copy and open take their link paths.
    return m_item.canConvert<QImage>() && !m_item.value<QImage>().isNull();
}

QString ShareSheetController::nameToReplace() const
{
    return QFileInfo(m_fileToReplace).fileName();
}

void ShareSheetController::setCompletionHandler(CompletionHandler handler)
{
    m_completion = std::move(handler);
}

QQuickItem* ShareSheetController::loadView()
{
    return createQmlItem(platformQmlUrl(QStringLiteral("ShareSheet.qml")),
        { { QStringLiteral("sheet"), QVariant::fromValue<QObject*>(this) },
            { QStringLiteral("saveFolder"), photoLibraryFolder() } });
}

void ShareSheetController::copy()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (sharesImage())
        clipboard->setImage(m_item.value<QImage>());
    else
        clipboard->setText(m_item.toUrl().toString());
    finish(Activity::copy, true);
}

void ShareSheetController::chooseFileToSave()
{
    // The timestamp is taken to the second, so names suggested a second apart differ.
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-HHmmss"));
    askForFile(QStringLiteral("Quendra-%1.png").arg(stamp));
}

void ShareSheetController::askForFile(const QString& startName)
{
    // Does nothing for a link or once the sheet has finished. The named QML function opens the
    // dialog, whose choice comes back through saveTo.
    if (sharesImage() && !m_finished)
        openFileDialog(view(), "openSaveDialog", startName);
}

void ShareSheetController::saveTo(const QUrl& file)
{
    if (!sharesImage() || m_finished)
        return;
    const QString path = localFilePath(file);
    const QFileInfo existing(path);
    // QFileInfo::exists is false for a dangling symlink, and the isSymLink check catches it, so
    // such a name is asked about instead of being written through.
    if (existing.exists() || existing.isSymLink())
        setFileToReplace(path);
    else
        writeTo(path);
}

void ShareSheetController::replaceExistingFile()
{
    // The path is copied and cleared before writing, so the prompt closes and a second press finds
    // an empty path and does nothing.
    const QString path = m_fileToReplace;
    setFileToReplace({});
    if (!path.isEmpty())
        writeTo(path);
}

void ShareSheetController::keepExistingFile()
{
    // The name is read before clearing because nameToReplace is derived from m_fileToReplace.
    const QString kept = nameToReplace();
    setFileToReplace({});
    askForFile(kept);
}

void ShareSheetController::setFileToReplace(const QString& path)
{
    // The view is notified only on a real change.
    if (path == m_fileToReplace)
        return;
    m_fileToReplace = path;
    emit nameToReplaceChanged();
}

void ShareSheetController::writeTo(const QString& path)
{
    // runDetached lets the task outlive the controller. The QPointer is checked before finish, so
    // a controller destroyed during the write is never touched.
    QPointer<ShareSheetController> self(this);
    // Everything is passed as parameters rather than captures, so the coroutine frame holds its
    // own copies after the temporary lambda is gone.
    runDetached([](QPointer<ShareSheetController> self, QImage image, QString path) -> QCoro::Task<> {
        QCoro::Task<bool> writing = writeImage(image, path);
        const bool saved = co_await writing;
        if (self)
            self->finish(Activity::saveToFile, saved, path);
    }(self, m_item.value<QImage>(), path));
}

void ShareSheetController::openWithDefault()
{
    if (!sharesImage()) {
        Application::shared()->open(m_item.toUrl());
        finish(Activity::openWithDefault, true);
        return;
    }
    if (m_finished)
        return;
    // A fresh UUID name in the temp folder means no existing file is replaced.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    const QString path
        = QDir(folder).filePath(QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".png"));
    QPointer<ShareSheetController> self(this);
    runDetached([](QPointer<ShareSheetController> self, QImage image, QString path) -> QCoro::Task<> {
        QCoro::Task<bool> writing = writeImage(image, path);
        const bool saved = co_await writing;
        // The default program is launched only when the write succeeded; otherwise finish still
        // reports the failure.
        if (saved)
            Application::shared()->open(QUrl::fromLocalFile(path));
        if (self)
            self->finish(Activity::openWithDefault, saved);
    }(self, m_item.value<QImage>(), path));
}

void ShareSheetController::cancel()
{
    finish(Activity::none, false);
}

void ShareSheetController::finish(Activity activity, bool completed, const QString& savedFile)
{
    // The handler runs at most once. For example, a cancel arriving after a save has ended the
    // sheet is ignored.
    if (m_finished)
        return;
    m_finished = true;
    if (m_completion)
        m_completion(activity, completed, savedFile);
    dismiss(true);
}
