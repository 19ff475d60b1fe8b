#pragma once

#include <QDebug>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariantList>

/**
 * The test's own SQLite connection to a records file, independent of the program's: another
 * program's view of the same database, for setting up damage and for looking at what was stored.
 */
class SqlConnection
{
public:
    explicit SqlConnection(const QString &file) : m_name(QStringLiteral("test-connection-%1").arg(++count()))
    {
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        m_db.setDatabaseName(file);
        m_db.open();
        exec(QStringLiteral("PRAGMA busy_timeout = 2000"));
    }
    ~SqlConnection()
    {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
    SqlConnection(const SqlConnection &) = delete;
    SqlConnection &operator=(const SqlConnection &) = delete;

    /** Runs a statement with values bound in order; a failure is printed with the engine's text. */
    bool exec(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery q(m_db);
        q.prepare(sql);
        for (int i = 0; i < values.size(); ++i)
            q.bindValue(i, values.at(i));
        const bool ok = q.exec();
        if (!ok)
            qWarning() << sql << q.lastError().text();
        return ok;
    }
    /** Every row of a query, fields joined by "|"; one row "error: …" when it fails. */
    QStringList rows(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery q(m_db);
        q.prepare(sql);
        for (int i = 0; i < values.size(); ++i)
            q.bindValue(i, values.at(i));
        if (!q.exec())
            return {QStringLiteral("error: ") + q.lastError().text()};
        QStringList result;
        while (q.next()) {
            QStringList fields;
            for (int i = 0; i < q.record().count(); ++i)
                fields.append(q.value(i).toString());
            result.append(fields.join(u'|'));
        }
        return result;
    }
    /** The first row of a query; empty when there is none. */
    QString value(const QString &sql, const QVariantList &values = {})
    {
        const QStringList r = rows(sql, values);
        return r.isEmpty() ? QString() : r.first();
    }

private:
    static int &count()
    {
        static int c = 0;
        return c;
    }
    QString m_name;
    QSqlDatabase m_db;
};
