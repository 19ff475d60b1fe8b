#pragma once

#include <functional>
#include <map>
#include <memory>

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

#include "RowReader.h"

struct sqlite3;
struct sqlite3_stmt;

namespace examora::records {

/**
 * Reads rows straight through SQLite's C interface, on the connection Qt opened. Qt's driver
 * turns every value of every row into a QVariant (and every text into UTF-16 inside SQLite first),
 * which for a ranking of twenty thousand rows cost as much as the query itself.
 *
 * Only attached when Qt's connection runs on the very SQLite library linked here; otherwise the
 * callers read through QSqlQuery as usual. Owns its prepared statements, which must go before the
 * connection is closed.
 */
class DirectReader
{
public:
    struct Outcome
    {
        bool ok = true;
        bool busy = false; ///< another connection holds the lock
        QString message;   ///< the engine's message and code, as the user is to read it
    };

    /** A reader for db's open connection, or nullptr when it cannot be used. */
    static std::unique_ptr<DirectReader> attach(const QSqlDatabase &db);
    ~DirectReader();
    DirectReader(const DirectReader &) = delete;
    DirectReader &operator=(const DirectReader &) = delete;

    /** Runs sql with values bound in order and hands each row to `row`. */
    Outcome read(const QString &sql, const QVariantList &values, const std::function<void(const RowReader &)> &row);
    /** The same, stopping early (with ok) when `row` returns false. */
    Outcome readWhile(const QString &sql, const QVariantList &values,
                      const std::function<bool(const RowReader &)> &row);

private:
    explicit DirectReader(sqlite3 *db) : m_db(db) {}
    Outcome failure(int code) const;

    sqlite3 *m_db;
    std::map<QString, sqlite3_stmt *> m_statements;
};

} // namespace examora::records
