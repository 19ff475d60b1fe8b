/*
 * Reads query rows through SQLite's C interface, on the connection Qt already opened. attach first
 * checks that Qt's driver handle is a sqlite3 connection from the same SQLite build. readWhile
 * then prepares each distinct SQL text once and keeps it in m_statements. On every call it rebinds
 * the values, steps the rows into the caller's callback through StatementReader and resets the
 * statement. read is readWhile with a callback that never stops. The destructor finalizes the
 * cached statements, so the reader has to go before the connection closes.
 */
#include "DirectReader.h"

#include <sqlite3.h>

#include <QSqlDriver>
#include <QSqlQuery>

namespace examora::records {

namespace {

// Shows the current row of a stepped statement; its values hold only until the next step or reset,
// so a callback copies what it keeps.
class StatementReader final : public RowReader
{
public:
    explicit StatementReader(sqlite3_stmt *statement) : m_statement(statement) {}
    qint64 integer(int column) const override { return sqlite3_column_int64(m_statement, column); }
    bool isNull(int column) const override { return sqlite3_column_type(m_statement, column) == SQLITE_NULL; }
    double real(int column) const override { return sqlite3_column_double(m_statement, column); }
    QString text(int column) const override
    {
        // Ask for the text before its length: the length is of the form just produced.
        const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
        return QString::fromUtf8(bytes, sqlite3_column_bytes(m_statement, column));
    }

private:
    sqlite3_stmt *m_statement;
};

// Binds one value at its 1-based index: bools and integers as 64-bit integers (a bool as 0 or 1),
// doubles as reals, anything else as the UTF-8 of toString(). Returns SQLite's result code.
int bind(sqlite3_stmt *statement, int index, const QVariant &value)
{
    // A null value of any type is NULL, as Qt's driver binds it.
    if (value.isNull())
        return sqlite3_bind_null(statement, index);
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return sqlite3_bind_int64(statement, index, value.toLongLong());
    case QMetaType::Double:
        return sqlite3_bind_double(statement, index, value.toDouble());
    case QMetaType::UnknownType:
        return sqlite3_bind_null(statement, index);
    default: {
        const QByteArray utf8 = value.toString().toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because utf8 is destroyed
        // when this function returns.
        return sqlite3_bind_text(statement, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }
    }
}

} // namespace

std::unique_ptr<DirectReader> DirectReader::attach(const QSqlDatabase &db)
{
    if (!db.isOpen() || !db.driver())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    // Only Qt's SQLite driver hands over a handle typed "sqlite3*". Any other driver gives
    // nullptr, and callers read through QSqlQuery instead.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    sqlite3 *connection = *static_cast<sqlite3 *const *>(handle.constData());
    if (!connection)
        return nullptr;
    // A Qt built with its own copy of SQLite would hand over a connection of another library.
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT sqlite_source_id()")) || !q.next() ||
        q.value(0).toString() != QLatin1String(sqlite3_sourceid()))
        return nullptr;
    return std::unique_ptr<DirectReader>(new DirectReader(connection));
}

DirectReader::~DirectReader()
{
    for (auto &entry : m_statements)
        sqlite3_finalize(entry.second);
}

DirectReader::Outcome DirectReader::failure(int code) const
{
    // Extended result codes keep the primary code in the low byte: SQLITE_BUSY_SNAPSHOT (517)
    // masks to SQLITE_BUSY (5), so every busy or locked variant sets busy.
    const int primary = code & 0xff;
    return Outcome{false, primary == SQLITE_BUSY || primary == SQLITE_LOCKED,
                   QString::fromUtf8(sqlite3_errmsg(m_db)) + QStringLiteral(" (") + QString::number(code) +
                       QStringLiteral("). ")};
}

DirectReader::Outcome DirectReader::read(const QString &sql, const QVariantList &values,
                                         const std::function<void(const RowReader &)> &row)
{
    return readWhile(sql, values, [&](const RowReader &r) {
        row(r);
        return true;
    });
}

DirectReader::Outcome DirectReader::readWhile(const QString &sql, const QVariantList &values,
                                              const std::function<bool(const RowReader &)> &row)
{
    sqlite3_stmt *statement = nullptr;
    // Statements are cached by their exact text, so two texts that differ only in spacing are
    // prepared and kept separately.
    const auto found = m_statements.find(sql);
    if (found != m_statements.end()) {
        statement = found->second;
    } else {
        const QByteArray utf8 = sql.toUtf8();
        const int rc = sqlite3_prepare_v2(m_db, utf8.constData(), int(utf8.size()), &statement, nullptr);
        if (rc != SQLITE_OK) {
            sqlite3_finalize(statement);
            return failure(rc);
        }
        m_statements.emplace(sql, statement);
    }
    // Clears the last call's bindings, so a parameter not given this time reads as NULL rather
    // than as the old value.
    sqlite3_clear_bindings(statement);
    for (int i = 0; i < values.size(); ++i) {
        const int rc = bind(statement, i + 1, values.at(i));
        if (rc != SQLITE_OK)
            return failure(rc);
    }
    const StatementReader reader(statement);
    int rc;
    bool more = true;
    while (more && (rc = sqlite3_step(statement)) == SQLITE_ROW)
        more = row(reader);
    // After an early stop rc is still SQLITE_ROW, so !more is tested first and the stop counts as
    // success.
    const Outcome outcome = !more || rc == SQLITE_DONE ? Outcome{} : failure(rc);
    // Resetting ends the statement's read, so no lock outlives this call.
    sqlite3_reset(statement);
    return outcome;
}

} // namespace examora::records
