#pragma once

#include "services/DataFolder.h"
#include "services/HistoryDatabase.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

// The history of one data folder: the database's configuration, its write operation and the
// folder its result files are kept in. A value: a copy can be handed to worker threads.
class DataBase
{
public:
    using ErrorHandler = std::function<void(std::optional<DatabaseError>)>;

    // How long work that found the history locked by another connection waits before it tries
    // again.
    static constexpr std::chrono::milliseconds busyRetryInterval { 500 };

    // <folder>/history.sqlite, schema version 1; prints "Database path:" and the file's URL.
    // The application makes one, at start.
    explicit DataBase(DataFolder folder);

    const DataFolder& folder() const { return m_folder; }
    const DatabaseConfiguration& configuration() const { return m_configuration; }

    // Opens the history; when it cannot be opened the process prints "No db config: " and the
    // error, tells the user, and ends with status 1. A history another connection holds locked
    // is no reason to end: that throws a busy DatabaseError.
    std::unique_ptr<HistoryDatabase> open() const;
    // What open() does with a database that cannot be opened, for work that opened it
    // elsewhere. The message is always shown on the main thread; another calling thread waits
    // there until the process has ended.
    [[noreturn]] void endProcess(const DatabaseError& error) const;

    // Runs the block in one write transaction of the database, one transaction at a time in
    // this process. When the block or the commit fails the transaction is rolled back,
    // onError (when given) receives the database error (absent for any other error) and one
    // line is printed; nothing is thrown.
    static void update(const std::function<void()>& block, const ErrorHandler& onError, HistoryDatabase& database);

    // Every record, newest first, as copies that outlive the database connection. A history
    // that cannot be opened or read ends the process as open() does; a locked one throws a busy
    // DatabaseError.
    QList<HistoryObject> allHistory() const;

private:
    DataFolder m_folder;
    DatabaseConfiguration m_configuration;
};
