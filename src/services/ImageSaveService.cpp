#include "services/ImageSaveService.h"

#include "platform/ConsoleOutput.h"
#include "platform/PrivateFiles.h"
#include "services/DataBase.h"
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
#include <QCoroTimer>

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
    enum class Kind { nothing, kept, failed, busy, unusableDatabase } kind = Kind::nothing;
    // The record kept, or the one waiting for the history while it is busy.
    std::optional<HistoryObject> record;
    // The result's file, while it waits for its record.
    QString filePath;
    std::optional<DatabaseError> error;
};

SaveOutcome failed(const QString& why)
{
    printLine(QStringLiteral("The result was not kept in the history: ") + why);
    return { SaveOutcome::Kind::failed, std::nullopt, QString(), std::nullopt };
}

// While another connection holds the history locked the file stays for the next attempt;
// otherwise a record that cannot be added takes its file with it, so the history never
// keeps a picture it does not list.
SaveOutcome addRecord(const HistoryObject& record, const QString& filePath, const DataBase& history)
{
    const SaveOutcome busy { SaveOutcome::Kind::busy, record, filePath, std::nullopt };
    std::unique_ptr<HistoryDatabase> database;
    try {
        // Opened here, off the main thread; only the fatal message belongs to the main thread.
        database = std::make_unique<HistoryDatabase>(history.configuration());
    } catch (const DatabaseError& error) {
        if (error.isBusy())
            return busy;
        QFile::remove(filePath);
        return { SaveOutcome::Kind::unusableDatabase, std::nullopt, QString(), error };
    }
    std::optional<DatabaseError> failure;
    bool added = true;
    DataBase::update([&] { database->add(record); },
        [&](std::optional<DatabaseError> error) {
            added = false;
            failure = std::move(error);
        },
        *database);
    if (added)
        return { SaveOutcome::Kind::kept, record, QString(), std::nullopt };
    if (failure && failure->isBusy())
        return busy;
    QFile::remove(filePath);
    return failed(QStringLiteral("the record could not be written"));
}

// The file first, then its record, so the history never lists a missing picture.
SaveOutcome saveNow(const QImage& image, const DataBase& history)
{
    if (image.isNull())
        return {};
    const auto jpeg = jpegData(image);
    if (!jpeg)
        return failed(QStringLiteral("no JPEG encoding"));
    auto record = HistoryObject::make();
    record.fileName = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    const auto path = history.folder().resultFilePath(record.fileName);
    if (!path || !writeNewFile(*path, *jpeg))
        return failed(QStringLiteral("the file could not be written"));
    return addRecord(record, *path, history);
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

void removeFilesWithoutRecord(const QSet<QString>& named, const QDateTime& startedAt, const QString& documents)
{
    const auto files = QDir(documents).entryInfoList(QDir::Files | QDir::NoSymLinks);
    for (const QFileInfo& file : files) {
        if (isResultFileName(file.fileName()) && !named.contains(file.completeBaseName())
            && file.lastModified().secsTo(startedAt) > leftoverAgeSeconds && !QFile::remove(file.filePath()))
            printLine(QStringLiteral("Cannot remove the leftover result file ") + file.filePath());
    }
}

void reconcileNow(const QDateTime& startedAt, const DataBase& history)
{
    const QString documents = history.folder().documents();
    if (!QFileInfo(documents).isDir())
        return;
    try {
        HistoryDatabase database(history.configuration());
        // Read under the write lock: while another program holds the history locked (and may
        // be adding a record this moment) the names are not taken and no file goes.
        std::optional<QSet<QString>> named;
        DataBase::update(
            [&] {
                QSet<QString> names;
                QStringList withoutFile;
                for (const HistoryObject& record : database.objectsNewestFirst()) {
                    names.insert(record.fileName);
                    const auto path = history.folder().resultFilePath(record.fileName);
                    if (path && !QFileInfo::exists(*path))
                        withoutFile.append(record.id);
                }
                named = std::move(names);
                for (const QString& id : std::as_const(withoutFile))
                    database.remove(id);
            },
            nullptr, database);
        if (named)
            removeFilesWithoutRecord(*named, startedAt, documents);
    } catch (const DatabaseError& error) {
        printLine(QStringLiteral("The history was not checked:\n") + QString::fromUtf8(error.what()));
    }
}

} // namespace

QCoro::Task<std::optional<HistoryObject>> ImageSaveService::saveToHistory(QImage image, DataBase history)
{
    // Named first: GCC 12 may destroy temporaries of a co_await expression twice.
    QFuture<SaveOutcome> saving = QtConcurrent::run(&historyQueue(), saveNow, std::move(image), history);
    SaveOutcome outcome = co_await saving;
    if (outcome.kind == SaveOutcome::Kind::busy) {
        printLine(QStringLiteral("The history is locked; the result is kept once it is free: ") + outcome.filePath);
        PopupPresenter::show(savePendingText, std::nullopt, saveFailedToastSeconds);
    }
    // Another program's lock is let go sooner or later; the file waits for its record till then.
    while (outcome.kind == SaveOutcome::Kind::busy) {
        co_await QCoro::sleepFor(DataBase::busyRetryInterval);
        QFuture<SaveOutcome> retrying
            = QtConcurrent::run(&historyQueue(), addRecord, *outcome.record, outcome.filePath, history);
        outcome = co_await retrying;
    }
    switch (outcome.kind) {
    case SaveOutcome::Kind::unusableDatabase:
        history.endProcess(*outcome.error);
    case SaveOutcome::Kind::failed:
        PopupPresenter::show(saveFailedText, std::nullopt, saveFailedToastSeconds);
        break;
    case SaveOutcome::Kind::kept:
        emit events().saved(*outcome.record);
        break;
    case SaveOutcome::Kind::nothing:
    case SaveOutcome::Kind::busy:
        break;
    }
    co_return outcome.record;
}

QFuture<void> ImageSaveService::reconcileHistory(const DataBase& history)
{
    return QtConcurrent::run(&historyQueue(), reconcileNow, QDateTime::currentDateTimeUtc(), history);
}

HistoryEvents& ImageSaveService::events()
{
    static HistoryEvents* instance = new HistoryEvents;
    return *instance;
}
