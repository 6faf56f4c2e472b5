#include "services/DataBase.h"

#include "platform/ConsoleOutput.h"
#include "platform/FatalMessage.h"
#include "platform/UserDefaults.h"
#include "services/ServicesLogging.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <QRecursiveMutex>
#include <QThread>
#include <QUrl>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

#include <sys/stat.h>

namespace
{

void reportFailedWrite(
    const DataBase::ErrorHandler& onError, std::optional<DatabaseError> error, const char* description)
{
    if (onError)
        onError(std::move(error));
    printLine(QStringLiteral("Write transaction failed:\n") + QString::fromUtf8(description));
}

// What tells one file from another at the same path.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

std::optional<FileIdentity> identityOf(const QString& path)
{
    struct stat status {
    };
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return FileIdentity { status.st_dev, status.st_ino };
}

// The connection allHistory reads through, one per thread and kept open between calls:
// opening the file and checking its schema cost more than reading the records. It is opened
// again for another history, or when the file at the path is no longer the one it has open.
HistoryDatabase& readingConnection(const DataBase& history)
{
    thread_local std::unique_ptr<HistoryDatabase> database;
    thread_local QString openedPath;
    thread_local std::optional<FileIdentity> openedFile;
    const QString& path = history.configuration().filePath;
    if (!database || path != openedPath || identityOf(path) != openedFile) {
        database.reset();
        database = history.open();
        openedPath = path;
        openedFile = identityOf(path);
    }
    return *database;
}

} // namespace

DataBase::DataBase(DataFolder folder)
    : m_folder(std::move(folder))
    , m_configuration { m_folder.root() + QStringLiteral("/history.sqlite"), 1 }
{
    printLine(QStringLiteral("Database path:\n") + QUrl::fromLocalFile(m_configuration.filePath).toString());
}

// The file stays as it is: it may hold the user's history.
void DataBase::endProcess(const DatabaseError& error) const
{
    // The message window runs an event loop of its own, which only the main thread may do;
    // the calling thread waits here until the process ends.
    auto* application = QCoreApplication::instance();
    if (application && QThread::currentThread() != application->thread()) {
        QMetaObject::invokeMethod(
            application, [history = *this, error] { history.endProcess(error); }, Qt::BlockingQueuedConnection);
        std::abort();
    }
    qCCritical(lcDataBase).noquote() << "No db config:" << error.what();
    FatalMessage::shared()->show(QCoreApplication::translate("DataBase", "The history cannot be opened"),
        QCoreApplication::translate("DataBase", "%1\n\nThe history file is %2. It has not been changed.")
            .arg(QString::fromUtf8(error.what()), QDir::toNativeSeparators(m_configuration.filePath)));
    UserDefaults::standard()->synchronize();
    std::fflush(nullptr);
    std::_Exit(1);
}

std::unique_ptr<HistoryDatabase> DataBase::open() const
{
    try {
        return std::make_unique<HistoryDatabase>(m_configuration);
    } catch (const DatabaseError& error) {
        if (error.isBusy())
            throw;
        endProcess(error);
    }
}

void DataBase::update(const std::function<void()>& block, const ErrorHandler& onError, HistoryDatabase& database)
{
    // Recursive, so that a write started inside a block fails on its own instead of deadlocking.
    static QRecursiveMutex writeMutex;
    QMutexLocker lock(&writeMutex);
    try {
        database.beginWrite();
        try {
            block();
            database.commitWrite();
        } catch (...) {
            database.cancelWrite();
            throw;
        }
    } catch (const DatabaseError& error) {
        reportFailedWrite(onError, error, error.what());
    } catch (const std::exception& error) {
        reportFailedWrite(onError, std::nullopt, error.what());
    }
}

QList<HistoryObject> DataBase::allHistory() const
{
    try {
        return readingConnection(*this).objectsNewestFirst();
    } catch (const DatabaseError& error) {
        if (error.isBusy())
            throw;
        endProcess(error);
    }
}
