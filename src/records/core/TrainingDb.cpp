#include "TrainingDb.h"

#include <algorithm>
#include <atomic>
#include <tuple>
#include <vector>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QThread>

#include "DirectReader.h"
#include "RowReader.h"
#include "Schema.h"
#include "ServerCheck.h"
#include "base/core/Clock.h"
#include "base/core/InterfaceTexts.h"
#include "base/core/Random.h"

namespace examora::records {

using base::InterfaceTexts;

namespace {

std::atomic<int> g_connections{0};

// The server's advisory lock that programs creating the tables at once take turns on.
constexpr qint64 CreationLock = 0x45584d52; // "EXMR"

const QString DatumFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// Column lists in the order the converters below read them.
const QString NameColumns = QStringLiteral("NameNr, Name, Datei");
const QString ExerciseColumns = QStringLiteral("DatNr, NameNr, Datum, Score, Zeit, A, F, fertig");
const QString StateColumns = QStringLiteral("SpielStandNr, DatNr, FrageNo, FrZeit, falsch, notsolved");

/** Reads Qt's current row, where the connection cannot be read directly. */
class QueryReader final : public RowReader
{
public:
    explicit QueryReader(const QSqlQuery &q) : m_query(q) {}
    qint64 integer(int column) const override { return m_query.value(column).toLongLong(); }
    double real(int column) const override { return m_query.value(column).toDouble(); }
    QString text(int column) const override { return m_query.value(column).toString(); }
    bool isNull(int column) const override { return m_query.value(column).isNull(); }

private:
    const QSqlQuery &m_query;
};

NameRow nameFrom(const RowReader &r)
{
    return NameRow{r.integer(0), r.text(1), r.text(2)};
}

ExerciseRow exerciseFrom(const RowReader &r)
{
    return ExerciseRow{r.integer(0), r.integer(1),     TrainingDb::datumFromText(r.text(2)),
                       r.integer(3), r.integer(4),     r.integer(5),
                       r.integer(6), r.integer(7) != 0};
}

StateRow stateFrom(const RowReader &r)
{
    return StateRow{r.integer(0), r.integer(1), r.integer(2), r.integer(3), r.integer(4) != 0, r.integer(5) != 0};
}

RankingRow rankingFrom(const RowReader &r)
{
    return RankingRow{r.text(0), r.integer(1), r.integer(2), r.text(3), r.integer(4)};
}

qint64 counterFrom(const RowReader &r)
{
    return r.integer(0);
}

QString textFrom(const RowReader &r)
{
    return r.text(0);
}

/** The bound of a date range: midnight at the start of the day. */
QString dayStart(const QDate &day)
{
    return TrainingDb::datumText(QDateTime(day, QTime(0, 0)));
}

QString nowText()
{
    return TrainingDb::datumText(base::Clock::instance().now());
}

// The filters of the results and statistics. "+D.fertig" keeps the planner off the index on the
// boolean alone, which would select nine rows in ten; the covering index on the learner's
// exercises by date answers the join instead.
const char *const RankedExercises = "WHERE (N.Datei = :datei) AND (D.Score >= 0) AND (+D.fertig = 1)\n"
                                    "    AND (D.Datum >= :von)  AND (D.Datum <= :bis)\n";

} // namespace

TrainingDb::TrainingDb(const QString &folder, const LockPolicy &policy)
    : TrainingDb(Location::forFolder(folder), policy)
{
}

TrainingDb::TrainingDb(const Location &location, const LockPolicy &policy)
    : m_location(location), m_folder(location.isServer() ? QString() : QDir::cleanPath(location.path())),
      m_connection(QStringLiteral("examora-records-%1").arg(++g_connections)), m_policy(policy)
{
    if (location.isServer()) {
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_connection);
        m_db.setHostName(location.host());
        m_db.setPort(location.port());
        m_db.setDatabaseName(location.database());
        m_db.setUserName(location.user());
        m_db.setPassword(location.password());
        // A server that does not answer is said within seconds, not after the system's TCP timeout.
        m_db.setConnectOptions(QStringLiteral("connect_timeout=10;application_name=Examora"));
        return;
    }
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    m_db.setDatabaseName(filePath());
}

TrainingDb::~TrainingDb()
{
    m_direct.reset();
    m_statements.clear();
    m_plainStatements.clear();
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connection);
}

QString TrainingDb::filePath() const
{
    if (isServer())
        return m_location.text();
    return m_folder + u'/' + fileName();
}

QString TrainingDb::unreachableText(const QString &detail) const
{
    // The teacher's words where the driver's message is known; its own words otherwise (a connection
    // that broke in the middle says so itself). The address closes the message on a line of its own,
    // where it is not broken in the middle of a sentence.
    const ServerCheck why = explainConnectionFailure(m_location, detail);
    return InterfaceTexts::format(
        InterfaceTexts::byLanguage(u"The training records on the database server cannot be used. %s\r\n(%s)",
                                   u"Die Übungsdaten auf dem Datenbankserver sind nicht nutzbar. %s\r\n(%s)"),
        {why.outcome == ServerCheck::Outcome::Other ? detail.trimmed() : why.text, m_location.text()});
}

namespace {

QtMessageHandler g_previousHandler = nullptr;

// Qt's driver frees each prepared statement on the server and complains on the terminal when the
// server is gone: the statements died with the connection, nothing is lost.
void quietAboutFreedStatements(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("Unable to free statement")))
        return;
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

} // namespace

void TrainingDb::forgetConnection()
{
    m_db.close();
    g_previousHandler = qInstallMessageHandler(quietAboutFreedStatements);
    m_statements.clear();
    m_plainStatements.clear();
    qInstallMessageHandler(g_previousHandler);
}

void TrainingDb::finishStatements()
{
    for (auto &entry : m_statements)
        entry.second->finish();
    for (auto &entry : m_plainStatements)
        entry.second->finish();
}

bool TrainingDb::isOpen() const
{
    return m_db.isOpen();
}

Result<void> TrainingDb::open()
{
    if (m_db.isOpen())
        return Result<void>();
    if (isServer()) {
        if (!m_db.open()) {
            return RecordsError{RecordsError::Kind::Engine, unreachableText(serverText(m_db.lastError()))};
        }
        QSqlQuery settings(m_db);
        // A counter row another booking holds is waited for as long as SQLite waits for its lock, and
        // then the booking is tried again as LockPolicy says (0 would mean waiting for ever).
        settings.exec(QStringLiteral("SET lock_timeout = %1").arg(std::max(1, m_policy.busyTimeoutMs)));
        settings.exec(QStringLiteral("SET client_min_messages = warning"));
        // The best plan of a ranking depends on the range and the questionnaire: a plan made once for any
        // values ("generic", which the server switches to after five runs of a statement) read a whole
        // index of dates for three years of a popular questionnaire, four times slower.
        settings.exec(QStringLiteral("SET plan_cache_mode = force_custom_plan"));
        if (m_readOnly)
            settings.exec(QStringLiteral("SET default_transaction_read_only = on"));
        return Result<void>();
    }
    if (!QDir().mkpath(m_folder))
        return RecordsError{RecordsError::Kind::Engine, InterfaceTexts::text(base::Text::CannotCreateDirectory)};
    if (!m_db.open()) {
        const QSqlError error = m_db.lastError();
        return RecordsError{RecordsError::Kind::Engine, error.databaseText() + QStringLiteral(" (") +
                                                            error.nativeErrorCode() + QStringLiteral("). ")};
    }
    QSqlQuery pragma(m_db);
    pragma.exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(std::max(0, m_policy.busyTimeoutMs)));
    // A rollback journal works on a shared folder of a file server, where WAL's shared memory does
    // not. It is the default; this also turns back a file that something else switched to WAL.
    pragma.exec(QStringLiteral("PRAGMA journal_mode = DELETE"));
    // Up to 256 MB of pages, taken only as they are read (so never more than the file). The
    // statistics over years of a popular questionnaire in a database of a million exercises touch
    // some 110 MB of index pages; a smaller cache is swept empty by every such query, which is then
    // slower than with the small default, while with room for all of them the next one finds them.
    pragma.exec(QStringLiteral("PRAGMA cache_size = -262144"));
    pragma.finish();
    if (m_directWanted)
        m_direct = DirectReader::attach(m_db);
    return Result<void>();
}

Result<void> TrainingDb::openReadOnly()
{
    if (m_db.isOpen())
        return Result<void>();
    if (isServer()) {
        m_readOnly = true;
        return open();
    }
    if (!QFileInfo(filePath()).isFile())
        return RecordsError{RecordsError::Kind::Engine,
                            InterfaceTexts::text(base::Text::FileNotFound) + QDir::toNativeSeparators(filePath())};
    m_db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    const Result<void> opened = open();
    m_db.setConnectOptions(QString());
    return opened;
}

bool TrainingDb::recordsExist(const Location &where)
{
    if (!where.isServer())
        return QFileInfo(where.path() + u'/' + fileName()).isFile();
    TrainingDb db(where);
    if (!db.openReadOnly())
        return true;
    QSqlQuery q(db.m_db);
    return !q.exec(QStringLiteral("SELECT to_regclass('dat') IS NOT NULL")) || !q.next() || q.value(0).toBool();
}

void TrainingDb::setDirectReading(bool on)
{
    m_directWanted = on;
    if (!on)
        m_direct.reset();
    else if (!m_direct && m_db.isOpen() && !isServer())
        m_direct = DirectReader::attach(m_db);
}

Result<void> TrainingDb::createMissingTables()
{
    if (Result<void> opened = open(); !opened)
        return opened;
    const QList<TableDefinition> definitions = Schema::tables(m_db.driverName());
    auto allPresent = [&](const QStringList &existing) {
        return std::all_of(definitions.begin(), definitions.end(),
                           [&](const TableDefinition &d) { return existing.contains(d.name, Qt::CaseInsensitive); });
    };
    // An index (or trigger) is missing when the tables come from an earlier version of the program:
    // the tables stay, the indexes that the queries rely on are added.
    auto indexesPresent = [&] {
        QSqlQuery q(m_db);
        q.setForwardOnly(true);
        // The indexes and triggers of ours (not the primary keys), and on the server the trigger's function.
        const QString count =
            isServer()
                ? QStringLiteral("SELECT (SELECT COUNT(*) FROM pg_indexes WHERE schemaname = current_schema() AND "
                                 "indexname NOT LIKE '%\\_pkey') + (SELECT COUNT(*) FROM pg_trigger WHERE NOT "
                                 "tgisinternal AND tgname = 'wrongchoiceofstate') + (SELECT COUNT(*) FROM pg_proc "
                                 "WHERE proname = 'wrongchoiceofstate')")
                : QStringLiteral(
                      "SELECT COUNT(*) FROM sqlite_master WHERE type IN ('index', 'trigger') AND sql IS NOT NULL");
        if (!q.exec(count) || !q.next())
            return true;
        qsizetype wanted = 0;
        for (const TableDefinition &d : definitions)
            wanted += d.statements.size() - 1;
        return q.value(0).toLongLong() >= wanted;
    };
    // Usually everything is there: no need to take the write lock then.
    if (allPresent(m_db.tables()) && indexesPresent())
        return Result<void>();
    return run(Mode::Write, [&](Booking &b) {
        // Under the write lock nobody else can be creating them now. The server has no lock on the whole
        // database: two programs starting at once take turns on a lock of the records' own.
        if (isServer() && !b.exec(QStringLiteral("SELECT pg_advisory_xact_lock(%1)").arg(CreationLock)))
            return false;
        const QStringList existing = m_db.tables();
        for (const TableDefinition &d : definitions) {
            if (existing.contains(d.name, Qt::CaseInsensitive)) {
                // Only the indexes (statements after CREATE TABLE; each says IF NOT EXISTS).
                for (qsizetype i = 1; i < d.statements.size(); ++i)
                    if (!b.exec(d.statements.at(i)))
                        return false;
                continue;
            }
            for (const QString &sql : d.statements)
                if (!b.exec(sql))
                    return false;
            if (!d.counterField.isEmpty() &&
                !b.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT 0 WHERE NOT EXISTS (SELECT 1 FROM %1)")
                            .arg(d.name, d.counterField)))
                return false;
        }
        return true;
    });
}

Result<void> TrainingDb::runBooking(const std::function<bool(Booking &)> &work)
{
    return run(Mode::Write, work);
}

Result<void> TrainingDb::run(Mode mode, const std::function<bool(Booking &)> &work)
{
    if (Result<void> opened = open(); !opened)
        return opened;
    const int tries = std::max(1, m_policy.tries);
    for (;;) {
        m_lastAttempts = 0;
        for (int i = 0; i < tries; ++i) {
            // The others hold the lock only for a moment; a random pause keeps waiting programs
            // from knocking in step.
            if (i > 0 && m_policy.maxPauseMs > 0)
                QThread::msleep(base::Random::bounded(m_policy.maxPauseMs + 1));
            ++m_lastAttempts;
            Booking booking(*this);
            const Booking::Failure failure = attempt(mode, work, booking);
            if (failure == Booking::Failure::None)
                return Result<void>(booking.notice());
            if (failure == Booking::Failure::Error && booking.connectionLost()) {
                forgetConnection();
                return RecordsError{RecordsError::Kind::Engine, unreachableText(booking.message())};
            }
            if (failure == Booking::Failure::Error)
                return RecordsError{RecordsError::Kind::Engine, booking.message()};
        }
        if (!m_busyQuestion || !m_busyQuestion())
            return RecordsError{RecordsError::Kind::Busy, InterfaceTexts::text(base::Text::DatabaseBusyTryAgain)};
    }
}

Booking::Failure TrainingDb::attempt(Mode mode, const std::function<bool(Booking &)> &work, Booking &booking)
{
    // IMMEDIATE takes the write lock at once: two bookings can never both read a counter and then
    // wait for each other to write it. The server locks only the counter rows a booking takes
    // (Booking::allocateId), so bookings of different exercises go on side by side.
    if (mode == Mode::Write && !booking.exec(isServer() ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE")))
        return booking.failure();
    const bool done = work(booking);
    // A statement left unread would hold its read lock past the end of the booking.
    finishStatements();
    if (!done) {
        if (mode == Mode::Write)
            rollback();
        // Work that gave up without a failed statement ends quietly (empty message).
        return booking.failure() == Booking::Failure::None ? Booking::Failure::Error : booking.failure();
    }
    if (mode == Mode::Write && !booking.exec(QStringLiteral("COMMIT"))) {
        rollback();
        return booking.failure();
    }
    return Booking::Failure::None;
}

QSqlQuery *TrainingDb::plainStatement(const QString &sql)
{
    auto &q = m_plainStatements[sql];
    if (!q) {
        q = std::make_unique<QSqlQuery>(m_db);
        q->setForwardOnly(true);
    }
    return q.get();
}

void TrainingDb::rollback()
{
    // Fails harmlessly when the engine has already ended the transaction.
    QSqlQuery q(m_db);
    q.exec(QStringLiteral("ROLLBACK"));
}

QString TrainingDb::forEngine(const QString &sql) const
{
    if (!isServer())
        return sql;
    // The unary plus that keeps SQLite's planner off an index on a yes/no field ("+D.fertig = 1") only
    // blinds the server's planner to the field's statistics. Our additions are always written with
    // spaces around the plus ("ID2 + 1"), so a plus right before a name is such a hint.
    static const QRegularExpression hint(QStringLiteral("(?<=[\\s(])\\+(?=[A-Za-z])"));
    return QString(sql).remove(hint);
}

QSqlQuery *TrainingDb::statement(const QString &sql, QSqlError &error)
{
    const auto found = m_statements.find(sql);
    if (found != m_statements.end())
        return found->second.get();
    auto q = std::make_unique<QSqlQuery>(m_db);
    // Forward-only: the driver hands rows through without keeping a copy of each.
    q->setForwardOnly(true);
    if (!q->prepare(forEngine(sql))) {
        error = q->lastError();
        return nullptr;
    }
    return m_statements.emplace(sql, std::move(q)).first->second.get();
}

bool TrainingDb::readRows(Booking &booking, const QString &sql, const QVariantList &values,
                          const std::function<void(const RowReader &)> &each)
{
    if (m_direct) {
        const DirectReader::Outcome outcome = m_direct->read(sql, values, each);
        return outcome.ok || booking.noteFailure(outcome.busy, outcome.message);
    }
    QSqlQuery *q = booking.select(sql, values);
    if (!q)
        return false;
    const QueryReader reader(*q);
    while (q->next())
        each(reader);
    if (q->lastError().isValid())
        return booking.noteError(q->lastError());
    return true;
}

template <typename Row>
Result<QList<Row>> TrainingDb::fetch(const QString &sql, const QVariantList &values, Row (*convert)(const RowReader &))
{
    QList<Row> rows;
    const Result<void> done = run(Mode::Read, [&](Booking &b) {
        rows.clear();
        return readRows(b, sql, values, [&](const RowReader &r) { rows.append(convert(r)); });
    });
    return done.with(std::move(rows));
}

Result<qint64> TrainingDb::AllocateId(Counter counter, qint64 n)
{
    qint64 last = 0;
    const Result<void> done = runBooking([&](Booking &b) {
        const std::optional<qint64> id = b.allocateId(counter, n);
        if (id)
            last = *id;
        return id.has_value();
    });
    return done.with(last);
}

Result<qint64> TrainingDb::counterValue(Counter counter)
{
    const auto values =
        fetch<qint64>(QStringLiteral("SELECT %1 FROM %2").arg(Schema::fieldName(counter), Schema::tableName(counter)),
                      {}, counterFrom);
    if (!values)
        return values.error();
    if (values->size() != 1)
        return RecordsError{
            RecordsError::Kind::Engine,
            QStringLiteral("%1 holds %2 rows instead of one. ").arg(Schema::tableName(counter)).arg(values->size())};
    return values->first();
}

Result<NameRow> TrainingDb::findOrCreateName(const QString &name, const QString &datei)
{
    const QString findSql =
        QStringLiteral("SELECT %1 FROM Namen WHERE Datei = ? AND Name = ? ORDER BY NameNr").arg(NameColumns);
    // Most learners are known already: look without the write lock first.
    const auto known = fetch<NameRow>(findSql, {datei, name}, nameFrom);
    if (!known)
        return known.error();
    if (!known->isEmpty())
        return known->first();

    NameRow row;
    const Result<void> done = runBooking([&](Booking &b) {
        // Another program may have added the learner since the look above.
        QList<NameRow> found;
        if (!readRows(b, findSql, {datei, name}, [&](const RowReader &r) { found.append(nameFrom(r)); }))
            return false;
        if (!found.isEmpty()) {
            row = found.first();
            return true;
        }
        const std::optional<qint64> nameNr = b.allocateId(Counter::NamenID, 1);
        if (!nameNr)
            return false;
        row = NameRow{*nameNr, name, datei};
        return b.exec(QStringLiteral("INSERT INTO Namen (NameNr, Name, Datei) VALUES (?, ?, ?)"),
                      {row.NameNr, row.Name, row.Datei});
    });
    return done.with(row);
}

Result<ExerciseRow> TrainingDb::newExercise(qint64 nameNr, const QList<qint64> &frageNos, Ranking ranking)
{
    ExerciseRow row;
    const Result<void> done = runBooking([&](Booking &b) {
        const std::optional<qint64> datNr = b.allocateId(Counter::DatID, 1);
        if (!datNr)
            return false;
        const QString datum = nowText();
        row = ExerciseRow{*datNr, nameNr, datumFromText(datum), ranking == Ranking::Ranked ? 0 : -1, 0, 0, 0, false};
        if (!b.exec(QStringLiteral("INSERT INTO Dat (DatNr, NameNr, Datum, Score, Zeit, A, F, fertig) "
                                   "VALUES (?, ?, ?, ?, 0, 0, 0, 0)"),
                    {row.DatNr, row.NameNr, datum, row.Score}))
            return false;
        if (frageNos.isEmpty())
            return true;
        const std::optional<qint64> last = b.allocateId(Counter::SplStandID, frageNos.size());
        if (!last)
            return false;
        qint64 spielStandNr = *last - frageNos.size() + 1;
        for (const qint64 frageNo : frageNos) {
            if (!b.exec(QStringLiteral("INSERT INTO SplStand (SpielStandNr, DatNr, FrageNo, FrZeit, falsch, notsolved) "
                                       "VALUES (?, ?, ?, 0, 0, 1)"),
                        {spielStandNr++, row.DatNr, frageNo}))
                return false;
        }
        return true;
    });
    return done.with(row);
}

Result<void> TrainingDb::resumeExercise(qint64 datNr)
{
    return runBooking([&](Booking &b) {
        return b.exec(QStringLiteral("UPDATE Dat SET Datum = ? WHERE DatNr = ?"), {nowText(), datNr});
    });
}

Result<void> TrainingDb::markWrong(qint64 spielStandNr, const QList<int> &choices)
{
    return runBooking([&](Booking &b) {
        const QString datum = nowText();
        for (const int choice : choices) {
            if (choice < 0 || choice > 3)
                return b.fail(QStringLiteral("There is no answer %1. ").arg(choice + 1));
            // Before the row is marked: a row not yet wrong makes this the first try. A row that is
            // gone records nothing.
            if (!b.exec(QStringLiteral("INSERT INTO WrongChoice (SpielStandNr, Datum, Antwort, ersterVersuch) "
                                       "SELECT SpielStandNr, ?, ?, CASE WHEN falsch = 1 THEN 0 ELSE 1 END "
                                       "FROM SplStand WHERE SpielStandNr = ?"),
                        {datum, QString(QChar(u'A' + choice)), spielStandNr}))
                return false;
        }
        return b.exec(QStringLiteral("UPDATE SplStand SET falsch = 1 WHERE SpielStandNr = ?"), {spielStandNr});
    });
}

Result<void> TrainingDb::questionSolved(qint64 datNr, const Progress &progress, qint64 spielStandNr, qint64 seconds)
{
    return runBooking([&](Booking &b) {
        return b.exec(QStringLiteral("UPDATE Dat SET A = ?, F = ?, Zeit = ? WHERE DatNr = ?"),
                      {progress.A, progress.F, progress.Zeit, datNr}) &&
               b.exec(QStringLiteral("UPDATE SplStand SET notsolved = 0, FrZeit = COALESCE(FrZeit, 0) + ? "
                                     "WHERE SpielStandNr = ?"),
                      {seconds, spielStandNr});
    });
}

Result<void> TrainingDb::bookTime(qint64 datNr, qint64 zeit, std::optional<qint64> spielStandNr, qint64 seconds)
{
    return runBooking([&](Booking &b) {
        if (!b.exec(QStringLiteral("UPDATE Dat SET Zeit = ? WHERE DatNr = ?"), {zeit, datNr}))
            return false;
        if (!spielStandNr)
            return true;
        return b.exec(QStringLiteral("UPDATE SplStand SET FrZeit = COALESCE(FrZeit, 0) + ? WHERE SpielStandNr = ?"),
                      {seconds, *spielStandNr});
    });
}

Result<void> TrainingDb::timeLimitReached(qint64 datNr, const Progress &progress)
{
    return runBooking([&](Booking &b) {
        return b.exec(QStringLiteral("UPDATE Dat SET A = ?, F = ?, Zeit = ? WHERE DatNr = ?"),
                      {progress.A, progress.F, progress.Zeit, datNr}) &&
               b.exec(
                   QStringLiteral("UPDATE SplStand SET falsch = 1, notsolved = 0 WHERE DatNr = ? AND +notsolved = 1"),
                   {datNr});
    });
}

Result<void> TrainingDb::finishExercise(qint64 datNr, qint64 score)
{
    return runBooking([&](Booking &b) {
        // A repetition is marked unranked when it is created; no later score ranks it.
        return b.exec(QStringLiteral("UPDATE Dat SET fertig = 1, Score = CASE WHEN Score < 0 THEN Score ELSE ? END "
                                     "WHERE DatNr = ?"),
                      {score, datNr});
    });
}

Result<void> TrainingDb::deleteExercise(qint64 datNr)
{
    return runBooking([&](Booking &b) {
        return b.exec(QStringLiteral("DELETE FROM SplStand WHERE DatNr = ?"), {datNr}) &&
               b.exec(QStringLiteral("DELETE FROM Dat WHERE DatNr = ?"), {datNr});
    });
}

Result<void> TrainingDb::removeStateRow(qint64 spielStandNr)
{
    return runBooking([&](Booking &b) {
        return b.exec(QStringLiteral("DELETE FROM SplStand WHERE SpielStandNr = ?"), {spielStandNr});
    });
}

Result<qint64> TrainingDb::removeOpenStates(qint64 datNr, const QList<qint64> &frageNos)
{
    const QString openCount = QStringLiteral("SELECT COUNT(*) FROM SplStand WHERE DatNr = ? AND +notsolved = 1");
    // Read on the booking's own connection, so the count after the deletes sees them.
    const auto count = [&](Booking &b) -> std::optional<qint64> {
        QSqlQuery *q = b.select(openCount, {datNr});
        if (!q || !q->next())
            return std::nullopt;
        const qint64 n = q->value(0).toLongLong();
        q->finish();
        return n;
    };
    qint64 removed = 0;
    const Result<void> done = runBooking([&](Booking &b) {
        const std::optional<qint64> before = count(b);
        if (!before)
            return false;
        for (const qint64 frageNo : frageNos)
            if (!b.exec(QStringLiteral("DELETE FROM SplStand WHERE DatNr = ? AND FrageNo = ? AND +notsolved = 1"),
                        {datNr, frageNo}))
                return false;
        const std::optional<qint64> after = count(b);
        if (!after)
            return false;
        removed = *before - *after;
        return true;
    });
    if (!done)
        return done.error();
    return removed;
}

Result<QList<NameRow>> TrainingDb::findName(const QString &name, const QString &datei)
{
    return fetch<NameRow>(
        QStringLiteral("SELECT %1 FROM Namen WHERE Datei = ? AND Name = ? ORDER BY NameNr").arg(NameColumns),
        {datei, name}, nameFrom);
}

Result<QList<ExerciseRow>> TrainingDb::exercisesWhere(qint64 nameNr, const QString &condition)
{
    // The unary plus keeps the planner on the learner's index: a yes/no field narrows nothing.
    return fetch<ExerciseRow>(
        QStringLiteral("SELECT %1 FROM Dat WHERE NameNr = ?%2 ORDER BY DatNr").arg(ExerciseColumns, condition),
        {nameNr}, exerciseFrom);
}

Result<QList<StateRow>> TrainingDb::statesWhere(qint64 datNr, const QString &condition)
{
    return fetch<StateRow>(QStringLiteral("SELECT %1 FROM SplStand WHERE DatNr = ?%2 ORDER BY DatNr, SpielStandNr")
                               .arg(StateColumns, condition),
                           {datNr}, stateFrom);
}

Result<QList<ExerciseRow>> TrainingDb::exercises(qint64 nameNr)
{
    return exercisesWhere(nameNr, QString());
}

Result<QList<ExerciseRow>> TrainingDb::unfinishedExercises(qint64 nameNr)
{
    return exercisesWhere(nameNr, QStringLiteral(" AND +fertig = 0"));
}

Result<QList<ExerciseRow>> TrainingDb::repetitionCandidates(qint64 nameNr)
{
    return exercisesWhere(nameNr, QStringLiteral(" AND ((F > 0) OR (A = 0))"));
}

Result<QList<StateRow>> TrainingDb::states(qint64 datNr)
{
    return statesWhere(datNr, QString());
}

Result<QList<StateRow>> TrainingDb::pendingStates(qint64 datNr)
{
    return statesWhere(datNr, QStringLiteral(" AND +notsolved = 1"));
}

Result<QList<StateRow>> TrainingDb::wrongStates(qint64 datNr)
{
    return statesWhere(datNr, QStringLiteral(" AND +falsch = 1"));
}

Result<QStringList> TrainingDb::questionnaireFiles()
{
    return fetch<QString>(QStringLiteral("SELECT DISTINCT Datei FROM Namen ORDER BY Datei"), {}, textFrom);
}

Result<QList<qint64>> TrainingDb::wrongQuestionNumbers(qint64 datNr)
{
    return fetch<qint64>(
        QStringLiteral("SELECT FrageNo FROM SplStand WHERE DatNr = ? AND +falsch = 1 ORDER BY FrageNo, SpielStandNr"),
        {datNr}, counterFrom);
}

Result<QStringList> TrainingDb::learnerKeys()
{
    return fetch<QString>(QStringLiteral("SELECT DISTINCT Name FROM Namen ORDER BY Name"), {}, textFrom);
}

Result<qint64> TrainingDb::stateCount(qint64 datNr)
{
    const auto count =
        fetch<qint64>(QStringLiteral("SELECT COUNT(*) FROM SplStand WHERE DatNr = ?"), {datNr}, counterFrom);
    if (!count)
        return count.error();
    return count->value(0);
}

Result<std::optional<StateRow>> TrainingDb::firstState(qint64 datNr, qint64 frageNo, bool openOnly)
{
    // A question has one row in an exercise, or a few in a repetition of everything: the lowest
    // number is chosen here, so the search runs on the index of exercise and question alone.
    const auto rows =
        fetch<StateRow>(QStringLiteral("SELECT %1 FROM SplStand WHERE DatNr = ? AND FrageNo = ?%2")
                            .arg(StateColumns, openOnly ? QStringLiteral(" AND +notsolved = 1") : QString()),
                        {datNr, frageNo}, stateFrom);
    if (!rows)
        return rows.error();
    std::optional<StateRow> first;
    for (const StateRow &row : *rows)
        if (!first || row.SpielStandNr < first->SpielStandNr)
            first = row;
    return first;
}

namespace {

// The statistics' rows without SQLite's GROUP BY: its sorter took half the time on a large range, and
// a question number is a small key that a map sums up directly. The results equal the grouped SQL.
const char *const StatisticRowsHead = "SELECT\n"
                                      " SP.FrageNo, SP.FrZeit IS NOT NULL, SP.FrZeit\n"
                                      "FROM Namen N\n"
                                      " INNER JOIN Dat D\n"
                                      "   ON (N.NameNr = D.NameNr)\n"
                                      "     INNER JOIN SplStand SP\n"
                                      "       ON (D.DatNr = SP.DatNr)\n";

struct TimeSum
{
    double sum = 0;
    qint64 withTime = 0; // AVG leaves out rows without a time
    qint64 rows = 0;
};

} // namespace

QString TrainingDb::rankingSql()
{
    return QStringLiteral("SELECT\n"
                          " N.Name, D.Score, D.Zeit, D.Datum, D.DatNr\n"
                          "FROM Namen N\n"
                          " INNER JOIN Dat D\n"
                          "   ON (N.NameNr = D.NameNr)\n") +
           QLatin1String(RankedExercises);
}

QString TrainingDb::questionTimeRowsSql()
{
    return QLatin1String(StatisticRowsHead) + QLatin1String(RankedExercises);
}

QString TrainingDb::wrongAnswerRowsSql()
{
    return QLatin1String(StatisticRowsHead) + QLatin1String(RankedExercises) +
           QStringLiteral("   AND (+SP.falsch = 1)\n");
}

QString TrainingDb::responseRowsSql()
{
    // No ORDER BY: sorting hundreds of thousands of state rows in the engine costs more than putting
    // the few thousand exercises in ranking order here (exerciseResponses does).
    return QStringLiteral("SELECT\n"
                          " D.DatNr, D.Score, D.Zeit, SP.SpielStandNr, SP.FrageNo, SP.falsch, SP.notsolved\n"
                          "FROM Namen N\n"
                          " INNER JOIN Dat D\n"
                          "   ON (N.NameNr = D.NameNr)\n"
                          "     INNER JOIN SplStand SP\n"
                          "       ON (D.DatNr = SP.DatNr)\n") +
           QLatin1String(RankedExercises);
}

QString TrainingDb::wrongChoiceRowsSql()
{
    return QStringLiteral("SELECT\n"
                          " D.DatNr, W.SpielStandNr, SP.FrageNo, W.Antwort, W.ersterVersuch, D.Datum\n"
                          "FROM Namen N\n"
                          " INNER JOIN Dat D\n"
                          "   ON (N.NameNr = D.NameNr)\n"
                          "     INNER JOIN SplStand SP\n"
                          "       ON (D.DatNr = SP.DatNr)\n"
                          "         INNER JOIN WrongChoice W\n"
                          "           ON (SP.SpielStandNr = W.SpielStandNr)\n") +
           QLatin1String(RankedExercises) + QStringLiteral("ORDER BY D.DatNr, W.SpielStandNr, W.rowid");
}

QString TrainingDb::questionTimesSql()
{
    return QStringLiteral("SELECT\n"
                          " SP.FrageNo,  AVG(SP.FrZeit) AS FrTime, COUNT(SP.FrageNo) AS Anzahl\n"
                          "FROM Namen N\n"
                          " INNER JOIN Dat D\n"
                          "   ON (N.NameNr = D.NameNr)\n"
                          "     INNER JOIN SplStand SP\n"
                          "       ON (D.DatNr = SP.DatNr)\n") +
           QLatin1String(RankedExercises) +
           QStringLiteral("GROUP BY SP.FrageNo\n"
                          "ORDER BY SP.FrageNo");
}

QString TrainingDb::wrongAnswerCountsSql()
{
    return QStringLiteral("SELECT\n"
                          " SP.FrageNo, COUNT(SP.FrageNo) AS AnzahlF\n"
                          "FROM Namen N\n"
                          " INNER JOIN Dat D\n"
                          "   ON (N.NameNr = D.NameNr)\n"
                          "     INNER JOIN SplStand SP\n"
                          "       ON (D.DatNr = SP.DatNr)\n") +
           QLatin1String(RankedExercises) +
           QStringLiteral("   AND (+SP.falsch = 1)\n"
                          "GROUP BY SP.FrageNo\n"
                          "ORDER BY SP.FrageNo");
}

Result<QList<RankingRow>> TrainingDb::ranking(const QString &datei, const QDate &von, const QDate &bis)
{
    auto rows = fetch<RankingRow>(rankingSql(), {datei, dayStart(von), dayStart(bis)}, rankingFrom);
    // Ordered here rather than by "ORDER BY Score DESC, Zeit ASC": SQLite's sorter carries every
    // column along and took longer for a large ranking than reading it.
    if (rows)
        std::sort(rows->begin(), rows->end(), [](const RankingRow &a, const RankingRow &b) {
            if (a.Score != b.Score)
                return a.Score > b.Score;
            if (a.Zeit != b.Zeit)
                return a.Zeit < b.Zeit;
            return a.DatNr < b.DatNr;
        });
    return rows;
}

Result<QList<QuestionTimeRow>> TrainingDb::questionTimes(const QString &datei, const QDate &von, const QDate &bis)
{
    // The server sums where the rows are: handing hundreds of thousands of state rows through the
    // connection costs more than its grouping.
    if (isServer())
        return fetch<QuestionTimeRow>(
            questionTimesSql(), {datei, dayStart(von), dayStart(bis)}, [](const RowReader &r) {
                return QuestionTimeRow{r.integer(0), r.isNull(1) ? 0.0 : r.real(1), r.integer(2)};
            });
    std::map<qint64, TimeSum> sums;
    const QString sql = questionTimeRowsSql();
    const Result<void> done = run(Mode::Read, [&](Booking &b) {
        sums.clear();
        auto last = sums.end();
        return readRows(b, sql, {datei, dayStart(von), dayStart(bis)}, [&](const RowReader &r) {
            const qint64 frageNo = r.integer(0);
            if (last == sums.end() || last->first != frageNo)
                last = sums.try_emplace(frageNo).first;
            ++last->second.rows;
            if (r.integer(1) != 0) {
                ++last->second.withTime;
                last->second.sum += r.real(2);
            }
        });
    });
    if (!done)
        return done.error();
    QList<QuestionTimeRow> rows;
    rows.reserve(qsizetype(sums.size()));
    for (const auto &[frageNo, t] : sums)
        rows.append(QuestionTimeRow{frageNo, t.withTime ? t.sum / double(t.withTime) : 0.0, t.rows});
    return rows;
}

Result<QList<WrongCountRow>> TrainingDb::wrongAnswerCounts(const QString &datei, const QDate &von, const QDate &bis)
{
    if (isServer())
        return fetch<WrongCountRow>(wrongAnswerCountsSql(), {datei, dayStart(von), dayStart(bis)},
                                    [](const RowReader &r) {
                                        return WrongCountRow{r.integer(0), r.integer(1)};
                                    });
    std::map<qint64, qint64> counts;
    const QString sql = wrongAnswerRowsSql();
    const Result<void> done = run(Mode::Read, [&](Booking &b) {
        counts.clear();
        return readRows(b, sql, {datei, dayStart(von), dayStart(bis)},
                        [&](const RowReader &r) { ++counts[r.integer(0)]; });
    });
    if (!done)
        return done.error();
    QList<WrongCountRow> rows;
    rows.reserve(qsizetype(counts.size()));
    for (const auto &[frageNo, n] : counts)
        rows.append(WrongCountRow{frageNo, n});
    return rows;
}

Result<void> TrainingDb::readTables(const QStringList &sqls, const std::function<bool(int, const RowReader &)> &row)
{
    return run(Mode::Read, [&](Booking &b) {
        // One snapshot for all the statements: the server's default gives each statement its own.
        if (!b.exec(isServer() ? QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY")
                               : QStringLiteral("BEGIN")))
            return false;
        bool more = true;
        bool ok = true;
        for (int i = 0; ok && more && i < sqls.size(); ++i) {
            const auto each = [&](const RowReader &r) { return more = row(i, r); };
            if (m_direct) {
                const DirectReader::Outcome outcome = m_direct->readWhile(sqls.at(i), {}, each);
                ok = outcome.ok || b.noteFailure(outcome.busy, outcome.message);
                continue;
            }
            QSqlQuery *q = b.select(sqls.at(i));
            if (!q) {
                ok = false;
                break;
            }
            const QueryReader reader(*q);
            while (more && q->next())
                each(reader);
            if (q->lastError().isValid())
                ok = b.noteError(q->lastError());
        }
        finishStatements();
        QSqlQuery(m_db).exec(QStringLiteral("COMMIT"));
        return ok;
    });
}

Result<QList<ExerciseResponses>> TrainingDb::exerciseResponses(const QString &datei, const QDate &von, const QDate &bis)
{
    struct Row
    {
        qint64 datNr;
        qint64 score;
        qint64 zeit;
        qint64 spielStandNr;
        qint64 frageNo;
        bool right;
    };
    std::vector<Row> rows;
    const QString sql = responseRowsSql();
    const Result<void> done = run(Mode::Read, [&](Booking &b) {
        rows.clear();
        return readRows(b, sql, {datei, dayStart(von), dayStart(bis)}, [&](const RowReader &r) {
            rows.push_back(Row{r.integer(0), r.integer(1), r.integer(2), r.integer(3), r.integer(4),
                               r.integer(5) == 0 && r.integer(6) == 0});
        });
    });
    // The ranking's order (best score, then the shorter time), each exercise's rows by SpielStandNr.
    std::sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) {
        return std::tie(b.score, a.zeit, a.datNr, a.spielStandNr) < std::tie(a.score, b.zeit, b.datNr, b.spielStandNr);
    });
    QList<ExerciseResponses> exercises;
    for (const Row &row : rows) {
        if (exercises.isEmpty() || exercises.last().DatNr != row.datNr)
            exercises.append(ExerciseResponses{row.datNr, row.score, {}});
        // A question's first row is its first try; a later row of the same question (asked again)
        // does not change that.
        exercises.last().rightFirstTry.try_emplace(row.frageNo, row.right);
    }
    return done.with(std::move(exercises));
}

Result<QList<RecordedChoice>> TrainingDb::wrongChoices(const QString &datei, const QDate &von, const QDate &bis)
{
    if (Result<void> opened = open(); !opened)
        return opened.error();
    // A database that no program of ours has written to since the clicks were recorded has no such
    // table; reading leaves it as it is.
    if (!m_db.tables().contains(QStringLiteral("WrongChoice"), Qt::CaseInsensitive))
        return QList<RecordedChoice>();
    QList<RecordedChoice> choices;
    const QString sql = wrongChoiceRowsSql();
    const Result<void> done = run(Mode::Read, [&](Booking &b) {
        choices.clear();
        return readRows(b, sql, {datei, dayStart(von), dayStart(bis)}, [&](const RowReader &r) {
            const QString letter = r.text(3).trimmed().toUpper();
            const int choice = letter.size() == 1 ? letter.at(0).unicode() - u'A' : -1;
            // Written by a later program, perhaps: a letter this one does not know is left out.
            if (choice < 0 || choice > 3)
                return;
            choices.append(RecordedChoice{r.integer(0), r.integer(1), r.integer(2), choice, r.integer(4) != 0,
                                          datumFromText(r.text(5)).date()});
        });
    });
    return done.with(std::move(choices));
}

Result<QStringList> TrainingDb::questionnaireFilesBetween(const QDate &von, const QDate &bis)
{
    return fetch<QString>(QStringLiteral("SELECT DISTINCT N.Datei\n"
                                         "FROM Namen N\n"
                                         " INNER JOIN Dat D\n"
                                         "   ON (N.NameNr = D.NameNr)\n"
                                         "WHERE (D.Score >= 0) AND (+D.fertig = 1)\n"
                                         "    AND (D.Datum >= :von)  AND (D.Datum <= :bis)\n"
                                         "ORDER BY N.Datei"),
                          {dayStart(von), dayStart(bis)}, textFrom);
}

QString TrainingDb::serverText(const QSqlError &error)
{
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.driverText().trimmed();
    text = text.section(u'\n', 0, 0).trimmed();
    for (const QLatin1String severity : {QLatin1String("ERROR:"), QLatin1String("FATAL:"), QLatin1String("PANIC:")})
        if (text.startsWith(severity))
            return text.mid(severity.size()).trimmed();
    return text;
}

QString TrainingDb::datumText(const QDateTime &datum)
{
    return datum.toString(DatumFormat);
}

QDateTime TrainingDb::datumFromText(QStringView text)
{
    // The fixed layout is read by hand: the ranking converts one date per row.
    auto number = [&](qsizetype from, qsizetype length) {
        int value = 0;
        for (qsizetype i = from; i < from + length; ++i) {
            const char16_t c = text[i].unicode();
            if (c < u'0' || c > u'9')
                return -1;
            value = value * 10 + (c - u'0');
        }
        return value;
    };
    if (text.size() == 19 && text[4] == u'-' && text[7] == u'-' && text[10] == u' ' && text[13] == u':' &&
        text[16] == u':') {
        const QDate date(number(0, 4), number(5, 2), number(8, 2));
        const QTime time(number(11, 2), number(14, 2), number(17, 2));
        if (date.isValid() && time.isValid())
            return QDateTime(date, time);
    }
    return QDateTime::fromString(text.toString(), Qt::ISODate);
}

Result<QList<NameRow>> TrainingDb::names(NameOrder order)
{
    QString by = QStringLiteral("NameNr");
    if (order == NameOrder::Name)
        by = QStringLiteral("Name, NameNr");
    else if (order == NameOrder::Datei)
        by = QStringLiteral("Datei, NameNr");
    return fetch<NameRow>(QStringLiteral("SELECT %1 FROM Namen ORDER BY %2").arg(NameColumns, by), {}, nameFrom);
}

Result<void> TrainingDb::deleteName(qint64 nameNr)
{
    return runBooking([&](Booking &b) {
        return b.exec(QStringLiteral("DELETE FROM SplStand WHERE DatNr IN (SELECT DatNr FROM Dat WHERE NameNr = ?)"),
                      {nameNr}) &&
               b.exec(QStringLiteral("DELETE FROM Dat WHERE NameNr = ?"), {nameNr}) &&
               b.exec(QStringLiteral("DELETE FROM Namen WHERE NameNr = ?"), {nameNr});
    });
}

Result<ExerciseRow> TrainingDb::importExercise(TrainingDb &source, qint64 datNr)
{
    // Everything of the other database is read first: its reads and this booking never overlap.
    const auto exercise = source.fetch<ExerciseRow>(
        QStringLiteral("SELECT %1 FROM Dat WHERE DatNr = ?").arg(ExerciseColumns), {datNr}, exerciseFrom);
    if (!exercise)
        return exercise.error();
    if (exercise->isEmpty())
        return RecordsError{RecordsError::Kind::Engine,
                            InterfaceTexts::format(InterfaceTexts::byLanguage(u"There is no exercise %s to import.",
                                                                              u"Es gibt keine Übung %s zum Import."),
                                                   {QString::number(datNr)})};
    const ExerciseRow from = exercise->first();
    const auto name = source.fetch<NameRow>(QStringLiteral("SELECT %1 FROM Namen WHERE NameNr = ?").arg(NameColumns),
                                            {from.NameNr}, nameFrom);
    if (!name)
        return name.error();
    if (name->isEmpty())
        return RecordsError{RecordsError::Kind::Engine,
                            InterfaceTexts::format(InterfaceTexts::byLanguage(u"The exercise %s has no learner.",
                                                                              u"Die Übung %s hat keinen Lerner."),
                                                   {QString::number(datNr)})};
    const NameRow learner = name->first();
    const auto states = source.states(datNr);
    if (!states)
        return states.error();
    // The raw date text, so the copy keeps exactly what the other database held.
    const auto datum =
        source.fetch<QString>(QStringLiteral("SELECT Datum FROM Dat WHERE DatNr = ?"), {datNr}, textFrom);
    if (!datum)
        return datum.error();
    // The answers clicked wrongly come along, where the other database recorded them.
    struct Click
    {
        qint64 spielStandNr;
        QString datum;
        QString antwort;
        qint64 ersterVersuch;
    };
    QList<Click> clicks;
    if (source.m_db.tables().contains(QStringLiteral("WrongChoice"), Qt::CaseInsensitive)) {
        const Result<void> read = source.run(Mode::Read, [&](Booking &b) {
            clicks.clear();
            return source.readRows(
                b,
                QStringLiteral("SELECT W.SpielStandNr, W.Datum, W.Antwort, W.ersterVersuch "
                               "FROM WrongChoice W JOIN SplStand S ON S.SpielStandNr = W.SpielStandNr "
                               "WHERE S.DatNr = ? ORDER BY W.rowid"),
                {datNr}, [&](const RowReader &r) {
                    clicks.append(Click{r.integer(0), r.text(1), r.text(2), r.integer(3)});
                });
        });
        if (!read)
            return read.error();
    }

    ExerciseRow row;
    const Result<void> done = runBooking([&](Booking &b) {
        QSqlQuery *found =
            b.select(QStringLiteral("SELECT NameNr FROM Namen WHERE Datei = ? AND Name = ? ORDER BY NameNr"),
                     {learner.Datei, learner.Name});
        if (!found)
            return false;
        std::optional<qint64> nameNr;
        if (found->next())
            nameNr = found->value(0).toLongLong();
        found->finish();
        if (!nameNr) {
            nameNr = b.allocateId(Counter::NamenID, 1);
            if (!nameNr || !b.exec(QStringLiteral("INSERT INTO Namen (NameNr, Name, Datei) VALUES (?, ?, ?)"),
                                   {*nameNr, learner.Name, learner.Datei}))
                return false;
        }
        const std::optional<qint64> newDatNr = b.allocateId(Counter::DatID, 1);
        if (!newDatNr)
            return false;
        row = from;
        row.DatNr = *newDatNr;
        row.NameNr = *nameNr;
        const QVariant datumValue = datum->isEmpty() || datum->first().isEmpty()
                                        ? QVariant(QMetaType(QMetaType::QString))
                                        : QVariant(datum->first());
        if (!b.exec(QStringLiteral("INSERT INTO Dat (DatNr, NameNr, Datum, Score, Zeit, A, F, fertig) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                    {row.DatNr, row.NameNr, datumValue, row.Score, row.Zeit, row.A, row.F, row.fertig ? 1 : 0}))
            return false;
        if (states->isEmpty())
            return true;
        // One block of numbers for all the rows.
        const std::optional<qint64> last = b.allocateId(Counter::SplStandID, states->size());
        if (!last)
            return false;
        qint64 spielStandNr = *last - states->size() + 1;
        QHash<qint64, qint64> renumbered;
        for (const StateRow &s : *states) {
            renumbered.insert(s.SpielStandNr, spielStandNr);
            if (!b.exec(QStringLiteral("INSERT INTO SplStand (SpielStandNr, DatNr, FrageNo, FrZeit, falsch, notsolved) "
                                       "VALUES (?, ?, ?, ?, ?, ?)"),
                        {spielStandNr++, row.DatNr, s.FrageNo, s.FrZeit, s.falsch ? 1 : 0, s.notsolved ? 1 : 0}))
                return false;
        }
        for (const Click &click : std::as_const(clicks)) {
            if (!b.exec(QStringLiteral("INSERT INTO WrongChoice (SpielStandNr, Datum, Antwort, ersterVersuch) "
                                       "VALUES (?, ?, ?, ?)"),
                        {renumbered.value(click.spielStandNr), click.datum, click.antwort, click.ersterVersuch}))
                return false;
        }
        return true;
    });
    return done.with(row);
}

} // namespace examora::records
