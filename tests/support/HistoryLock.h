#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QUuid>

// A second connection to a history file that holds it locked, as another program does (an
// sqlite3 shell after "BEGIN EXCLUSIVE;"), until released or destroyed. Main thread.
class HistoryLock
{
public:
    // EXCLUSIVE keeps everyone else from reading and writing; IMMEDIATE only from writing.
    enum class Kind { exclusive, immediate };

    explicit HistoryLock(const QString& path, Kind kind = Kind::exclusive)
        : m_connection(QStringLiteral("lock-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
    {
        auto database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
        database.setDatabaseName(path);
        // The application may be inside a write of its own just now.
        database.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        const QString begin
            = kind == Kind::exclusive ? QStringLiteral("BEGIN EXCLUSIVE") : QStringLiteral("BEGIN IMMEDIATE");
        m_held = database.open() && QSqlQuery(database).exec(begin);
    }
    ~HistoryLock() { release(); }
    HistoryLock(const HistoryLock&) = delete;
    HistoryLock& operator=(const HistoryLock&) = delete;

    bool isHeld() const { return m_held; }

    void release()
    {
        if (m_connection.isEmpty())
            return;
        {
            auto database = QSqlDatabase::database(m_connection, false);
            QSqlQuery(database).exec(QStringLiteral("COMMIT"));
            database.close();
        }
        QSqlDatabase::removeDatabase(m_connection);
        m_connection.clear();
        m_held = false;
    }

private:
    QString m_connection;
    bool m_held = false;
};
