/*
 * Provides the process-wide photo album through a shared slot, and a desktop album that saves each
 * image as a new JPEG file in a subfolder of the user's Pictures location. writeImage hands the
 * image to a pool thread, which writes it through a save file and posts the outcome back to the
 * main thread.
 */
#include "platform/PhotoAlbum.h"

#include "models/SharedSlot.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QImageWriter>
#include <QMetaObject>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUuid>
#include <QtConcurrent/QtConcurrentRun>

namespace
{

SharedSlot<PhotoAlbum>& sharedSlot()
{
    static SharedSlot<PhotoAlbum> slot;
    return slot;
}

QString newPhotoName()
{
    const auto stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss"));
    // Eight characters of a random UUID keep two photos saved in the same second from sharing a
    // name.
    const auto unique = QUuid::createUuid().toString(QUuid::Id128).left(8).toUpper();
    return QStringLiteral("Quendra_%1_%2.jpg").arg(stamp, unique);
}

std::optional<QString> writePhoto(const QImage& image, const QString& folder)
{
    if (image.isNull())
        return QStringLiteral("The image has no pixels");
    if (!QDir().mkpath(folder))
        return QStringLiteral("Cannot create the folder %1").arg(folder);
    // QSaveFile writes to a temporary file, so a failed encode never leaves a partial JPEG under
    // the final name.
    QSaveFile file(QDir(folder).filePath(newPhotoName()));
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    QImageWriter writer(&file, "jpeg");
    writer.setQuality(95);
    if (!writer.write(image)) {
        file.cancelWriting();
        return writer.errorString();
    }
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}

void completeOnMainThread(PhotoAlbum::Completion completion, std::optional<QString> error)
{
    // Queued onto the application object, which lives on the main thread, so the completion runs
    // there, later.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [completion = std::move(completion), error] { completion(error); },
        Qt::QueuedConnection);
}

} // namespace

std::shared_ptr<PhotoAlbum> PhotoAlbum::shared()
{
    return sharedSlot().get();
}

void PhotoAlbum::setShared(std::shared_ptr<PhotoAlbum> album)
{
    sharedSlot().set(std::move(album));
}

PicturesFolderPhotoAlbum::PicturesFolderPhotoAlbum(QString folder)
    : m_folder(std::move(folder))
{
}

QString PicturesFolderPhotoAlbum::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation) + QStringLiteral("/Quendra");
}

void PicturesFolderPhotoAlbum::writeImage(const QImage& image, Completion completion)
{
    // The future is dropped; the completion is the only report of the outcome.
    [[maybe_unused]] auto future = QtConcurrent::run([image, folder = m_folder, completion = std::move(completion)] {
        completeOnMainThread(completion, writePhoto(image, folder));
    });
}

void PhotoAlbum::installDefault(std::function<std::shared_ptr<PhotoAlbum>()> makeDefault)
{
    sharedSlot().installDefault(std::move(makeDefault));
}
