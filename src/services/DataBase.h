#pragma once

#include "services/HistoryDatabase.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

// The history database's shared configuration and its write operation.
class DataBase
{
public:
    using ErrorHandler = std::function<void(std::optional<DatabaseError>)>;

    // How long work that found the history locked by another connection waits before it tries
    // again.
    static constexpr std::chrono::milliseconds busyRetryInterval { 500 };

    // <application data>/history.sqlite, schema version 1. Made once, on first use, when it
    // prints "Database path:" and the file's URL.
    static const DatabaseConfiguration& makeConfiguration();

    // Opens the history with the shared configuration; when it cannot be opened the process
    // prints "No db config: " and the error, tells the user, and ends with status 1. A history
    // another connection holds locked is no reason to end: that throws a busy DatabaseError.
    static std::unique_ptr<HistoryDatabase> open();
    // What open() does with a database that cannot be opened, for work that opened it
    // elsewhere. The message is always shown on the main thread; another calling thread waits
    // there until the process has ended.
    [[noreturn]] static void endProcess(const DatabaseError& error);

    // Runs the block in one write transaction of the database, one transaction at a time in
    // this process. When the block or the commit fails the transaction is rolled back,
    // onError (when given) receives the database error (absent for any other error) and one
    // line is printed; nothing is thrown.
    static void update(const std::function<void()>& block, const ErrorHandler& onError, HistoryDatabase& database);
};

// Every record, newest first, as copies that outlive the database connection. A history
// that cannot be opened or read ends the process as DataBase::open() does; a locked one
// throws a busy DatabaseError.
QList<HistoryObject> allHistory();
