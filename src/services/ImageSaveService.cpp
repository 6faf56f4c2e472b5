#include "services/ImageSaveService.h"

#include "platform/PhotoAlbum.h"
#include "services/DataBase.h"
#include "services/DocumentsFolder.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QThreadPool>
#include <QUuid>
#include <QtConcurrent/QtConcurrentRun>

namespace {

// One worker: saves are written in the order they were asked for.
QThreadPool& historyQueue()
{
    static QThreadPool* queue = [] {
        auto* pool = new QThreadPool(QCoreApplication::instance());
        pool->setMaxThreadCount(1);
        return pool;
    }();
    return *queue;
}

std::optional<QByteArray> jpegData(const QImage& image)
{
    if (image.isNull())
        return std::nullopt;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "JPEG", 80))
        return std::nullopt;
    return bytes;
}

void writeNewFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        file.write(bytes);
}

void saveNow(const QImage& image)
{
    const auto jpeg = jpegData(image);
    if (!jpeg)
        return;
    const auto fileName = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    writeNewFile(documentsFolder() + QLatin1Char('/') + fileName + QStringLiteral(".jpg"), *jpeg);
    const auto database = DataBase::open();
    DataBase::update(
        [&] {
            auto object = HistoryObject::make();
            object.fileName = fileName;
            database->add(object);
        },
        nullptr, *database);
}

} // namespace

ImageSaveService::ImageSaveService(QObject* parent)
    : QObject(parent)
{
}

QFuture<void> ImageSaveService::saveToHistory(QImage image)
{
    return QtConcurrent::run(&historyQueue(), [image = std::move(image)] { saveNow(image); });
}

void ImageSaveService::writeToPhotoAlbum(const QImage& image, std::shared_ptr<ImageSaveService> target)
{
    PhotoAlbum::shared()->writeImage(
        image, [target = std::move(target)](std::optional<QString> error) { target->saveCompleted(std::move(error)); });
}

void ImageSaveService::saveCompleted(std::optional<QString> error)
{
    if (completion)
        completion(std::move(error));
}
