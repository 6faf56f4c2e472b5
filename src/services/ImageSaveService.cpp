#include "services/ImageSaveService.h"

#include "platform/PhotoAlbum.h"
#include "services/DataBase.h"
#include "services/DocumentsFolder.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPromise>
#include <QThreadPool>
#include <QUuid>

namespace
{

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
    // A promise rather than QtConcurrent::run: waiting on the future must not pull the work
    // onto the waiting thread, where it would run beside the queue and out of order.
    const auto promise = std::make_shared<QPromise<void>>();
    auto future = promise->future();
    promise->start();
    historyQueue().start([promise, image = std::move(image)] {
        saveNow(image);
        promise->finish();
    });
    return future;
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
