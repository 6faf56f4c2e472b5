#include "services/DataBase.h"

#include "platform/ConsoleOutput.h"
#include "services/DocumentsFolder.h"

#include <QRecursiveMutex>
#include <QUrl>
#include <QtGlobal>

namespace
{

[[noreturn]] void endProcess(const DatabaseError& error)
{
    qFatal("No db config: %s", error.what());
}

DatabaseConfiguration configurationForThisApplication()
{
    DatabaseConfiguration configuration { applicationDataFolder() + QStringLiteral("/history.sqlite"), 1 };
    printLine(QStringLiteral("Database path:\n") + QUrl::fromLocalFile(configuration.filePath).toString());
    return configuration;
}

void reportFailedWrite(
    const DataBase::ErrorHandler& onError, std::optional<DatabaseError> error, const char* description)
{
    if (onError)
        onError(std::move(error));
    printLine(QStringLiteral("Write transaction failed:\n") + QString::fromUtf8(description));
}

} // namespace

const DatabaseConfiguration& DataBase::makeConfiguration()
{
    static const DatabaseConfiguration configuration = configurationForThisApplication();
    return configuration;
}

std::unique_ptr<HistoryDatabase> DataBase::open()
{
    try {
        return std::make_unique<HistoryDatabase>(makeConfiguration());
    } catch (const DatabaseError& error) {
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

QList<HistoryObject> allHistory()
{
    const auto database = DataBase::open();
    try {
        return database->objectsNewestFirst();
    } catch (const DatabaseError& error) {
        endProcess(error);
    }
}
