#include "services/HistoryDatabase.h"

#include "platform/PrivateFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>

#include <exception>
#include <string>

#include <sqlite3.h>

namespace
{

bool isBusyCode(int code)
{
    // The primary code: extended codes such as SQLITE_BUSY_RECOVERY keep it in the low byte.
    return (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED;
}

DatabaseError databaseError(const std::string& what, int code)
{
    return isBusyCode(code) ? DatabaseError::busy(what) : DatabaseError(what);
}

bool isBusyError(const std::exception_ptr& exception)
{
    try {
        std::rethrow_exception(exception);
    } catch (const DatabaseError& error) {
        return error.isBusy();
    } catch (...) {
        return false;
    }
}

[[noreturn]] void fail(const QString& what, const QSqlError& error)
{
    bool numeric = false;
    const int code = error.nativeErrorCode().toInt(&numeric);
    throw databaseError((what + QStringLiteral(": ") + error.text()).toStdString(), numeric ? code : SQLITE_ERROR);
}

QSqlQuery run(const QSqlDatabase& database, const QString& statement, const QVariantList& values = {})
{
    QSqlQuery query(database);
    // Results are read once, in order; no row cache is needed.
    query.setForwardOnly(true);
    if (!query.prepare(statement))
        fail(statement, query.lastError());
    for (const auto& value : values)
        query.addBindValue(value);
    if (!query.exec())
        fail(statement, query.lastError());
    return query;
}

// A null QString binds as SQL NULL; a new record's empty file name must stay text.
QString notNull(const QString& text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

// The connection's own SQLite handle: reading columns straight from it skips a QVariant per
// column, which is most of the cost of listing a long history.
sqlite3* sqliteHandle(const QSqlDatabase& database)
{
    const QVariant handle = database.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        throw DatabaseError("The history connection is not an SQLite one");
    return *static_cast<sqlite3* const*>(handle.constData());
}

// One statement on SQLite's interface, finalised when it goes.
class SqliteStatement
{
public:
    SqliteStatement(sqlite3* handle, const char* sql)
        : m_handle(handle)
    {
        if (sqlite3_prepare_v2(handle, sql, -1, &m_statement, nullptr) != SQLITE_OK)
            failWithHandle(sql);
    }
    ~SqliteStatement() { sqlite3_finalize(m_statement); }
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // False after the last row.
    bool nextRow()
    {
        const int result = sqlite3_step(m_statement);
        if (result != SQLITE_ROW && result != SQLITE_DONE)
            failWithHandle(sqlite3_sql(m_statement));
        return result == SQLITE_ROW;
    }
    qint64 integer(int column) const { return sqlite3_column_int64(m_statement, column); }
    QString text(int column) const
    {
        // The text first: asking for it can change the byte count.
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
        return QString::fromUtf8(bytes, sqlite3_column_bytes(m_statement, column));
    }

private:
    [[noreturn]] void failWithHandle(const char* sql) const
    {
        throw databaseError(std::string(sql) + ": " + sqlite3_errmsg(m_handle), sqlite3_errcode(m_handle));
    }

    sqlite3* m_handle;
    sqlite3_stmt* m_statement = nullptr;
};

bool hasHistoryTable(const QSqlDatabase& database)
{
    auto query = run(
        database, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'HistoryObject'"));
    return query.next() && query.value(0).toInt() == 1;
}

} // namespace

DatabaseError DatabaseError::busy(const std::string& what)
{
    DatabaseError error(what);
    error.m_busy = true;
    return error;
}

HistoryDatabase::HistoryDatabase(const DatabaseConfiguration& configuration)
    : m_connectionName(QStringLiteral("history-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    auto database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    const bool existed = QFileInfo::exists(configuration.filePath);
    try {
        makePrivateFile(configuration.filePath);
        database.setDatabaseName(configuration.filePath);
        // Another process may be writing: wait for it a moment rather than fail at once, but
        // no longer, so that a caller on the UI thread never stalls for another program's
        // lock; work that meets one is tried again later.
        database.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=100"));
        if (!database.open())
            fail(QStringLiteral("Cannot open ") + configuration.filePath, database.lastError());
        prepareSchema(configuration.schemaVersion);
    } catch (...) {
        const bool lockedByAnother = isBusyError(std::current_exception());
        database.close();
        database = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connectionName);
        // A file this attempt created holds nothing yet (a full disk leaves it empty); a locked
        // one was made by another program meanwhile and is its to fill.
        if (!existed && !lockedByAnother && QFileInfo(configuration.filePath).isFile()) {
            QFile::remove(configuration.filePath);
            QFile::remove(configuration.filePath + QStringLiteral("-journal"));
        }
        throw;
    }
}

HistoryDatabase::~HistoryDatabase()
{
    QSqlDatabase::database(m_connectionName, false).close();
    QSqlDatabase::removeDatabase(m_connectionName);
}

void HistoryDatabase::prepareSchema(int schemaVersion)
{
    const auto database = QSqlDatabase::database(m_connectionName, false);
    auto versionQuery = run(database, QStringLiteral("PRAGMA user_version"));
    const int version = versionQuery.next() ? versionQuery.value(0).toInt() : 0;
    versionQuery.finish();
    if (version > schemaVersion)
        throw DatabaseError(QStringLiteral("The history database has schema version %1, newer than %2")
                                .arg(version)
                                .arg(schemaVersion)
                                .toStdString());
    if (version == schemaVersion) {
        if (!hasHistoryTable(database))
            throw DatabaseError("The history database has no HistoryObject table");
        return;
    }
    beginWrite();
    try {
        run(database,
            QStringLiteral("CREATE TABLE IF NOT EXISTS HistoryObject ("
                           "id TEXT PRIMARY KEY NOT NULL, fileName TEXT NOT NULL, date INTEGER NOT NULL)"));
        run(database, QStringLiteral("CREATE INDEX IF NOT EXISTS HistoryObject_date ON HistoryObject (date)"));
        run(database, QStringLiteral("PRAGMA user_version = %1").arg(schemaVersion));
        commitWrite();
    } catch (...) {
        cancelWrite();
        throw;
    }
}

QList<HistoryObject> HistoryDatabase::objectsNewestFirst() const
{
    sqlite3* handle = sqliteHandle(QSqlDatabase::database(m_connectionName, false));
    SqliteStatement count(handle, "SELECT count(*) FROM HistoryObject");
    QList<HistoryObject> objects;
    objects.reserve(count.nextRow() ? static_cast<qsizetype>(count.integer(0)) : 0);
    SqliteStatement rows(handle, "SELECT id, fileName, date FROM HistoryObject ORDER BY date DESC, rowid DESC");
    while (rows.nextRow())
        objects.append(
            HistoryObject { rows.text(0), rows.text(1), QDateTime::fromMSecsSinceEpoch(rows.integer(2), Qt::UTC) });
    return objects;
}

void HistoryDatabase::add(const HistoryObject& object)
{
    run(QSqlDatabase::database(m_connectionName, false),
        QStringLiteral("INSERT INTO HistoryObject (id, fileName, date) VALUES (?, ?, ?)"),
        { object.id, notNull(object.fileName), object.date.toMSecsSinceEpoch() });
}

void HistoryDatabase::remove(const QString& id)
{
    run(QSqlDatabase::database(m_connectionName, false), QStringLiteral("DELETE FROM HistoryObject WHERE id = ?"),
        { id });
}

void HistoryDatabase::beginWrite()
{
    // IMMEDIATE takes the write lock up front, so a transaction never fails half-way for it.
    run(QSqlDatabase::database(m_connectionName, false), QStringLiteral("BEGIN IMMEDIATE"));
}

void HistoryDatabase::commitWrite()
{
    run(QSqlDatabase::database(m_connectionName, false), QStringLiteral("COMMIT"));
}

void HistoryDatabase::cancelWrite()
{
    QSqlQuery(QSqlDatabase::database(m_connectionName, false)).exec(QStringLiteral("ROLLBACK"));
}
