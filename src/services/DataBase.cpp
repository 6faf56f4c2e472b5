#include "services/DataBase.h"

#include "platform/FatalMessage.h"
#include "platform/UserDefaults.h"
#include "services/DocumentsFolder.h"

#include <QCoreApplication>
#include <QDir>

#include <QRecursiveMutex>
#include <QUrl>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace
{

// Tells the user what is wrong and where the file is, then ends the process with status 1.
// The file stays as it is: it may hold the user's history.
[[noreturn]] void endProcess(const DatabaseError& error)
{
    std::fprintf(stderr, "No db config: %s\n", error.what());
    std::fflush(stderr);
    FatalMessage::shared().show(QCoreApplication::translate("DataBase", "The history cannot be opened"),
        QCoreApplication::translate("DataBase", "%1\n\nThe history file is %2. It has not been changed.")
            .arg(QString::fromUtf8(error.what()), QDir::toNativeSeparators(DataBase::makeConfiguration().filePath)));
    UserDefaults::standard()->synchronize();
    std::fflush(nullptr);
    std::_Exit(1);
}

DatabaseConfiguration configurationForThisApplication()
{
    DatabaseConfiguration configuration { applicationDataFolder() + QStringLiteral("/history.sqlite"), 1 };
    std::cout << "Database path:\n"
              << QUrl::fromLocalFile(configuration.filePath).toString().toStdString() << std::endl;
    return configuration;
}

void reportFailedWrite(
    const DataBase::ErrorHandler& onError, std::optional<DatabaseError> error, const char* description)
{
    if (onError)
        onError(std::move(error));
    std::cout << "Write transaction failed:\n" << description << std::endl;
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
