/*
 * Gives tests a SQLite connection of their own to a store's file, named after its path. value()
 * prepares SQL, binds values by position and returns the first column of the first row; count()
 * builds on it, and exec() runs SQL unprepared.
 */
#include "raw_store.h"

#include <QDebug>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

// The path in the name keeps stores on different files on separate connections.
RawStore::RawStore(const QString &path) : m_connectionName(QStringLiteral("raw_store:") + path)
{
    QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    database.setDatabaseName(path);
    if (!database.open())
        qWarning() << "raw store:" << database.lastError().text();
}

RawStore::~RawStore()
{
    QSqlDatabase::database(m_connectionName, false).close();
    QSqlDatabase::removeDatabase(m_connectionName);
}

QVariant RawStore::value(const QString &sql, const QVariantList &values) const
{
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    query.prepare(sql);
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    // A query that runs but yields no row has no valid error, so it returns an invalid value
    // without a warning.
    if (!query.exec() || !query.next()) {
        if (query.lastError().isValid())
            qWarning() << "raw store:" << query.lastError().text();
        return {};
    }
    return query.value(0);
}

int RawStore::count(const QString &table) const
{
    // Table names cannot be bound, so the name is joined into the SQL; an invalid value gives 0.
    return value(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
}

bool RawStore::exec(const QString &sql) const
{
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    if (query.exec(sql))
        return true;
    qWarning() << "raw store:" << query.lastError().text();
    return false;
}
