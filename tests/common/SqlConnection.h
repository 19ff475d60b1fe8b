#pragma once

#include <QDebug>
#include <QLatin1String>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariantList>

/**
 * The test's own connection to a records database, independent of the program's: another program's
 * view of the same database, for setting up damage and for looking at what was stored. This class
 * opens a SQLite file; a test reaching a database server names it in a subclass of its own.
 */
class SqlConnection
{
public:
    explicit SqlConnection(const QString &file) : SqlConnection(Driver{QStringLiteral("QSQLITE")}) { openFile(file); }
    ~SqlConnection()
    {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
    SqlConnection(const SqlConnection &) = delete;
    SqlConnection &operator=(const SqlConnection &) = delete;

    bool isServer() const { return m_db.driverName() == QLatin1String("QPSQL"); }

    /** Runs a statement with values bound in order; a failure is printed with the engine's text. */
    bool exec(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery q(m_db);
        const bool ok = run(q, sql, values);
        if (!ok)
            qWarning() << sql << q.lastError().text();
        return ok;
    }
    /** Every row of a query, fields joined by "|" (a yes/no of the server as 1 or 0, NULL as empty);
     *  one row "error: …" when it fails. */
    QStringList rows(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery q(m_db);
        q.setForwardOnly(true);
        if (!run(q, sql, values))
            return {QStringLiteral("error: ") + q.lastError().text()};
        QStringList result;
        while (q.next()) {
            QStringList fields;
            for (int i = 0; i < q.record().count(); ++i) {
                const QVariant v = q.value(i);
                if (v.isNull())
                    fields.append(QString());
                else if (v.metaType().id() == QMetaType::Bool)
                    fields.append(v.toBool() ? QStringLiteral("1") : QStringLiteral("0"));
                else
                    fields.append(v.toString());
            }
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

protected:
    /** A Qt database driver's name ("QSQLITE", "QPSQL"). */
    struct Driver
    {
        QString name;
    };
    /** An unopened connection of the driver, under a name of its own. */
    explicit SqlConnection(const Driver &driver) : m_name(QStringLiteral("test-connection-%1").arg(++count()))
    {
        m_db = QSqlDatabase::addDatabase(driver.name, m_name);
    }
    QSqlDatabase &database() { return m_db; }
    void openFile(const QString &file)
    {
        m_db.setDatabaseName(file);
        m_db.open();
        exec(QStringLiteral("PRAGMA busy_timeout = 2000"));
    }

private:
    /** Statements without values go to the engine as they are: a server does not prepare every statement. */
    static bool run(QSqlQuery &q, const QString &sql, const QVariantList &values)
    {
        if (values.isEmpty())
            return q.exec(sql);
        q.prepare(sql);
        for (int i = 0; i < values.size(); ++i)
            q.bindValue(i, values.at(i));
        return q.exec();
    }
    static int &count()
    {
        static int c = 0;
        return c;
    }
    QString m_name;
    QSqlDatabase m_db;
};
