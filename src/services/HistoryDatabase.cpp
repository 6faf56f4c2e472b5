#include "services/HistoryDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>

namespace
{

[[noreturn]] void fail(const QString& what, const QSqlError& error)
{
    throw DatabaseError((what + QStringLiteral(": ") + error.text()).toStdString());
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

bool hasHistoryTable(const QSqlDatabase& database)
{
    auto query = run(
        database, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'HistoryObject'"));
    return query.next() && query.value(0).toInt() == 1;
}

} // namespace

HistoryDatabase::HistoryDatabase(const DatabaseConfiguration& configuration)
    : m_connectionName(QStringLiteral("history-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    auto database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    const bool existed = QFileInfo::exists(configuration.filePath);
    try {
        QDir().mkpath(QFileInfo(configuration.filePath).absolutePath());
        database.setDatabaseName(configuration.filePath);
        // Another process may be writing; wait for it rather than fail at once.
        database.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        if (!database.open())
            fail(QStringLiteral("Cannot open ") + configuration.filePath, database.lastError());
        prepareSchema(configuration.schemaVersion);
    } catch (...) {
        database.close();
        database = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connectionName);
        // A file this attempt created holds nothing yet (a full disk leaves it empty).
        if (!existed && QFileInfo(configuration.filePath).isFile()) {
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
    auto query = run(QSqlDatabase::database(m_connectionName, false),
        QStringLiteral("SELECT id, fileName, date FROM HistoryObject ORDER BY date DESC, rowid DESC"));
    QList<HistoryObject> objects;
    while (query.next()) {
        objects.append({ query.value(0).toString(), query.value(1).toString(),
            QDateTime::fromMSecsSinceEpoch(query.value(2).toLongLong(), Qt::UTC) });
    }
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
