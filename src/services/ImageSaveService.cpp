#include "services/ImageSaveService.h"

#include "platform/ConsoleOutput.h"
#include "platform/PhotoAlbum.h"
#include "platform/PrivateFiles.h"
#include "services/DataBase.h"
#include "services/DocumentsFolder.h"
#include "services/PopupPresenter.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QThreadPool>
#include <QUuid>
#include <QtConcurrent>

#include <QCoroFuture>

namespace
{

constexpr double saveFailedToastSeconds = 2.5;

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
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "JPEG", 80))
        return std::nullopt;
    return bytes;
}

bool writeNewFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!openPrivateFile(file, QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    const bool written = file.write(bytes) == bytes.size() && file.flush();
    file.close();
    if (written && file.error() == QFileDevice::NoError)
        return true;
    // Closed first: QFile::remove() leaves the file when closing it fails.
    QFile::remove(path);
    return false;
}

struct SaveOutcome {
    enum class Kind { nothing, kept, failed, unusableDatabase } kind = Kind::nothing;
    std::optional<HistoryObject> record;
    std::optional<DatabaseError> error;
};

SaveOutcome failed(const QString& why)
{
    printLine(QStringLiteral("The result was not kept in the history: ") + why);
    return { SaveOutcome::Kind::failed, std::nullopt, std::nullopt };
}

// The file first, then its record; when the record cannot be added the file goes again, so
// the history never lists a missing picture nor keeps a picture it does not list.
SaveOutcome saveNow(const QImage& image)
{
    if (image.isNull())
        return {};
    const auto jpeg = jpegData(image);
    if (!jpeg)
        return failed(QStringLiteral("no JPEG encoding"));
    auto record = HistoryObject::make();
    record.fileName = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    const auto path = resultFilePath(record.fileName);
    if (!path || !writeNewFile(*path, *jpeg))
        return failed(QStringLiteral("the file could not be written"));
    std::unique_ptr<HistoryDatabase> database;
    try {
        // Opened here, off the main thread; only the fatal message belongs to the main thread.
        database = std::make_unique<HistoryDatabase>(DataBase::makeConfiguration());
    } catch (const DatabaseError& error) {
        QFile::remove(*path);
        return { SaveOutcome::Kind::unusableDatabase, std::nullopt, error };
    }
    bool added = true;
    DataBase::update([&] { database->add(record); }, [&](const auto&) { added = false; }, *database);
    if (!added) {
        QFile::remove(*path);
        return failed(QStringLiteral("the record could not be written"));
    }
    return { SaveOutcome::Kind::kept, record, std::nullopt };
}

bool isResultFileName(const QString& name)
{
    static const QRegularExpression pattern(
        QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\.jpg$"));
    return pattern.match(name).hasMatch();
}

// Only files older than this are taken for leftovers: a younger one may be another running
// instance's save between its two steps.
constexpr qint64 leftoverAgeSeconds = 60;

void removeFilesWithoutRecord(const QSet<QString>& named, const QDateTime& startedAt)
{
    const auto files = QDir(documentsFolder()).entryInfoList(QDir::Files | QDir::NoSymLinks);
    for (const QFileInfo& file : files) {
        if (isResultFileName(file.fileName()) && !named.contains(file.completeBaseName())
            && file.lastModified().secsTo(startedAt) > leftoverAgeSeconds && !QFile::remove(file.filePath()))
            printLine(QStringLiteral("Cannot remove the leftover result file ") + file.filePath());
    }
}

void reconcileNow(const QDateTime& startedAt)
{
    if (!QFileInfo(documentsFolder()).isDir())
        return;
    try {
        HistoryDatabase database(DataBase::makeConfiguration());
        QSet<QString> named;
        QStringList withoutFile;
        for (const HistoryObject& record : database.objectsNewestFirst()) {
            named.insert(record.fileName);
            const auto path = resultFilePath(record.fileName);
            if (path && !QFileInfo::exists(*path))
                withoutFile.append(record.id);
        }
        if (!withoutFile.isEmpty()) {
            DataBase::update(
                [&] {
                    for (const QString& id : std::as_const(withoutFile))
                        database.remove(id);
                },
                nullptr, database);
        }
        removeFilesWithoutRecord(named, startedAt);
    } catch (const DatabaseError& error) {
        printLine(QStringLiteral("The history was not checked:\n") + QString::fromUtf8(error.what()));
    }
}

} // namespace

ImageSaveService::ImageSaveService(QObject* parent)
    : QObject(parent)
{
}

QCoro::Task<std::optional<HistoryObject>> ImageSaveService::saveToHistory(QImage image)
{
    // Named first: GCC 12 may destroy temporaries of a co_await expression twice.
    QFuture<SaveOutcome> saving = QtConcurrent::run(&historyQueue(), saveNow, std::move(image));
    const SaveOutcome outcome = co_await saving;
    switch (outcome.kind) {
    case SaveOutcome::Kind::unusableDatabase:
        DataBase::endProcess(*outcome.error);
    case SaveOutcome::Kind::failed:
        PopupPresenter::show(saveFailedText, std::nullopt, saveFailedToastSeconds);
        break;
    case SaveOutcome::Kind::kept:
        emit events().saved(*outcome.record);
        break;
    case SaveOutcome::Kind::nothing:
        break;
    }
    co_return outcome.record;
}

QFuture<void> ImageSaveService::reconcileHistory()
{
    return QtConcurrent::run(&historyQueue(), reconcileNow, QDateTime::currentDateTimeUtc());
}

HistoryEvents& ImageSaveService::events()
{
    static HistoryEvents* instance = new HistoryEvents;
    return *instance;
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
