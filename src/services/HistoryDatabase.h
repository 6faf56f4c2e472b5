#pragma once

#include "services/HistoryObject.h"

#include <QList>
#include <QString>

#include <stdexcept>

// A failure of the history database, with SQLite's own description.
class DatabaseError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;

    // Another connection holds the file locked (SQLite's "busy" or "locked"): the same work
    // may succeed once it lets go.
    static DatabaseError busy(const std::string& what);
    bool isBusy() const { return m_busy; }

private:
    bool m_busy = false;
};

struct DatabaseConfiguration {
    QString filePath;
    int schemaVersion = 1;
};

// One open connection to the history file, on the thread that opened it; closed when
// destroyed. The schema version lives in the file (PRAGMA user_version) from the start,
// so later versions can tell how to read it. Every call waits for another connection's lock
// for a moment at most, then throws a busy DatabaseError.
class HistoryDatabase
{
public:
    // Creates the file and its schema when there is none. Throws DatabaseError when the file
    // is not SQLite, is not a history of ours, or was written by a newer schema, and a busy
    // one when it is locked.
    explicit HistoryDatabase(const DatabaseConfiguration& configuration);
    ~HistoryDatabase();
    HistoryDatabase(const HistoryDatabase&) = delete;
    HistoryDatabase& operator=(const HistoryDatabase&) = delete;

    // Newest first; records saved within the same millisecond keep their order of saving.
    QList<HistoryObject> objectsNewestFirst() const;
    void add(const HistoryObject& object);
    // Deleting a record that is not there is no failure.
    void remove(const QString& id);

    void beginWrite();
    void commitWrite();
    void cancelWrite();

private:
    void prepareSchema(int schemaVersion);

    QString m_connectionName;
};
