#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include "Booking.h"
#include "ItemAnalysis.h"
#include "Location.h"
#include "Result.h"
#include "Rows.h"

class QSqlQuery;

namespace examora::records {

class DirectReader;
class RowReader;

/** How hard a booking tries when another program holds the database. */
struct LockPolicy
{
    int tries = 100;        ///< attempts before the busy question is asked
    int busyTimeoutMs = 50; ///< how long the engine itself waits for the lock within one attempt
    int maxPauseMs = 49;    ///< a random pause of 0 to maxPauseMs between attempts
};

/** Whether a new exercise takes part in the ranking; a repetition does not and keeps Score -1. */
enum class Ranking
{
    Ranked,
    Unranked
};

/**
 * The training records of one location: the SQLite file "Tallyrix.sqlite" of a database folder, or a
 * database on a PostgreSQL server with the same tables; opened on a connection of this object's own
 * (closed and removed with the object).
 *
 * Every write is one transaction that takes the write lock at its start (SQLite), or locks the counter
 * rows it hands numbers from (PostgreSQL), so several programs can share the records; a locked database
 * (on the server also a deadlock or a serialization failure) is tried again as LockPolicy says, and then
 * as often as the busy question (setBusyQuestion) says so. A server connection that breaks fails the
 * call in flight with its message and is opened again by the next call.
 *
 * It shows nothing itself: every call returns its value or a RecordsError with the message the user
 * is to read (the engine's own for database errors), and a success may carry a notice (a repaired
 * counter). The caller decides what is shown.
 */
class TrainingDb
{
public:
    static QString fileName() { return QStringLiteral("Tallyrix.sqlite"); }

    /** The records of a database folder; for the data root's folder those of the server in use, when
     *  one is (Location::setServerInUse). */
    explicit TrainingDb(const QString &folder, const LockPolicy &policy = {});
    explicit TrainingDb(const Location &location, const LockPolicy &policy = {});
    ~TrainingDb();
    TrainingDb(const TrainingDb &) = delete;
    TrainingDb &operator=(const TrainingDb &) = delete;

    /** Creates the folder when it is missing and opens the database file in it; connects to a server. */
    Result<void> open();
    /** Opens an existing database file for reading only: neither the folder nor the file is created,
     *  and nothing can be written through this object (another installation's records). */
    Result<void> openReadOnly();
    bool isOpen() const;
    /**
     * Whether there are records to look at, without making any: the database file of a folder, the
     * tables on a server. A server that cannot be reached counts as having them, so that the reading
     * that follows says why it fails instead of showing an empty window.
     */
    static bool recordsExist(const Location &where);
    /**
     * Opens the database and creates the tables that are missing, the counter tables first (each
     * with one row holding 0), then `Namen`, `Dat` and `SplStand` with their indexes, then `WrongChoice`
     * with the trigger that deletes a state row's clicks with it. Safe when
     * several programs do it at once.
     */
    Result<void> createMissingTables();

    /** The database folder; empty for a server. */
    QString folder() const { return m_folder; }
    /** The database file, or a server's address (for messages). */
    QString filePath() const;
    const Location &location() const { return m_location; }
    bool isServer() const { return m_location.isServer(); }
    /** The connection, for read-only use by views (a query model over the tables). A statement
     *  left half-read holds a read lock that keeps every other program from committing: fetch to
     *  the end or clear it. */
    QSqlDatabase database() const { return m_db; }
    const LockPolicy &policy() const { return m_policy; }

    /**
     * Whether reads go straight through SQLite's C interface (the default, when Qt's driver runs on
     * the same SQLite library) or through Qt's driver. Off is for comparisons and tests.
     */
    void setDirectReading(bool on);
    bool readsDirectly() const { return m_direct != nullptr; }

    /**
     * Asked when a call has found the database locked on every one of its tries: true tries again as
     * often, false gives up with a Busy error. Without a question (the default) a call gives up at once.
     * The quiz windows ask the learner "Database is busy! Try again?".
     */
    void setBusyQuestion(std::function<bool()> question) { m_busyQuestion = std::move(question); }
    /** The attempts the last call made since it started or since the busy question said "try again". */
    int lastAttempts() const { return m_lastAttempts; }

    /**
     * Runs `work` in one write transaction. It is run again from the start while the database is
     * locked (so it must not keep state from an earlier run); returning false, or a failed
     * statement, rolls everything back. The work talks to the database only through the Booking:
     * the other functions here start transactions of their own.
     */
    Result<void> runBooking(const std::function<bool(Booking &)> &work);

    /** Reserves the n numbers after the counter's value, as a booking of its own; the last of them. */
    Result<qint64> AllocateId(Counter counter, qint64 n);
    /** The counter's current value (the last number handed out). */
    Result<qint64> counterValue(Counter counter);

    // Writes of a quiz window, each one transaction.

    /** The name row of this learner key and questionnaire file, created (new `NameNr`) when missing. */
    Result<NameRow> findOrCreateName(const QString &name, const QString &datei);
    /**
     * A new exercise of the name row, dated now, with one open state row per entry of frageNos,
     * numbered as one block in this order. Unranked exercises (repetitions) start with Score -1.
     */
    Result<ExerciseRow> newExercise(qint64 nameNr, const QList<qint64> &frageNos, Ranking ranking = Ranking::Ranked);
    /** A resumed exercise is dated now. */
    Result<void> resumeExercise(qint64 datNr);
    /**
     * A wrong answer or the show-answer command on a state row. `choices` are the answers clicked
     * wrongly (0 to 3 for A to D, in the questionnaire file's order), each recorded in `WrongChoice`
     * in the same booking; a typed answer has none.
     */
    Result<void> markWrong(qint64 spielStandNr, const QList<int> &choices = {});
    /** The exercise's counters as they stand; the state row is solved and gets `seconds` added. */
    Result<void> questionSolved(qint64 datNr, const Progress &progress, qint64 spielStandNr, qint64 seconds);
    /** Skip or close: the exercise's time, and `seconds` added to the state row when there is one. */
    Result<void> bookTime(qint64 datNr, qint64 zeit, std::optional<qint64> spielStandNr, qint64 seconds);
    /** The time limit ran out: the counters (Zeit = the limit) and every open row wrong and closed. */
    Result<void> timeLimitReached(qint64 datNr, const Progress &progress);
    /** Finished with this score; an exercise created unranked keeps Score -1. */
    Result<void> finishExercise(qint64 datNr, qint64 score);
    /** Deletes the exercise and its state rows; the name row stays. */
    Result<void> deleteExercise(qint64 datNr);
    /** Drops one state row (an empty question); the other rows keep their question numbers. */
    Result<void> removeStateRow(qint64 spielStandNr);
    /** Drops the open state rows of these questions (empty ones) in one booking; the other rows keep
     *  their question numbers. Gives how many rows went. */
    Result<qint64> removeOpenStates(qint64 datNr, const QList<qint64> &frageNos);

    // Reads. Rows in the order the quiz windows walk them.

    Result<QList<NameRow>> findName(const QString &name, const QString &datei);
    /** The exercises of a name row by `DatNr`. */
    Result<QList<ExerciseRow>> exercises(qint64 nameNr);
    /** Those not finished (`fertig` false). */
    Result<QList<ExerciseRow>> unfinishedExercises(qint64 nameNr);
    /** Those offered for repetition: "(F>0) or (A=0)". */
    Result<QList<ExerciseRow>> repetitionCandidates(qint64 nameNr);
    /** The state rows of an exercise by `DatNr`, `SpielStandNr`. */
    Result<QList<StateRow>> states(qint64 datNr);
    /** Those still open ("notsolved = True"). */
    Result<QList<StateRow>> pendingStates(qint64 datNr);
    /** Those answered wrongly ("falsch=True"). */
    Result<QList<StateRow>> wrongStates(qint64 datNr);
    /** The questionnaire files (`Datei`) that have records, each once, in name order. */
    Result<QStringList> questionnaireFiles();
    /** The question numbers of an exercise's wrongly answered state rows, in question order (a
     *  question asked again in a repetition can be there twice). */
    Result<QList<qint64>> wrongQuestionNumbers(qint64 datNr);
    /** Every distinct learner key (`Name`) of the name table, in key order. */
    Result<QStringList> learnerKeys();
    /** How many state rows an exercise has. */
    Result<qint64> stateCount(qint64 datNr);
    /**
     * The state row of the exercise for question frageNo with the lowest `SpielStandNr`, among the
     * open ones only when openOnly; the value is empty when there is none.
     */
    Result<std::optional<StateRow>> firstState(qint64 datNr, qint64 frageNo, bool openOnly);

    // Maintenance by hand.

    /** The columns the name rows can be listed by. */
    enum class NameOrder
    {
        NameNr,
        Name,
        Datei
    };
    /** Every name row, by the column (then by `NameNr`). */
    Result<QList<NameRow>> names(NameOrder order = NameOrder::NameNr);
    /** Deletes the name row with all its exercises and their state rows, in one transaction. */
    Result<void> deleteName(qint64 nameNr);
    /**
     * Copies the exercise datNr of another database (with its state rows) into this one, in one
     * transaction: the learner is matched by questionnaire file and key and added when missing; the
     * exercise and its rows always get new numbers, so copying it twice gives two exercises.
     */
    Result<ExerciseRow> importExercise(TrainingDb &source, qint64 datNr);

    // The results and statistics. Only finished exercises with Score >= 0 count, dated from the
    // start of `von` up to the start of `bis` (so an exercise on the `bis` day itself is left out).

    /** The ranking of one questionnaire file: best score first, then the shorter time, then the
     *  earlier exercise. */
    Result<QList<RankingRow>> ranking(const QString &datei, const QDate &von, const QDate &bis);
    /** Per question number: average time and number of rows. */
    Result<QList<QuestionTimeRow>> questionTimes(const QString &datei, const QDate &von, const QDate &bis);
    /** Per question number with at least one wrong row: the number of wrong rows. */
    Result<QList<WrongCountRow>> wrongAnswerCounts(const QString &datei, const QDate &von, const QDate &bis);

    /**
     * The answers of the same exercises as the ranking, for the item analysis: per exercise its score
     * and, per question, whether its first state row was solved without being marked wrong. In ranking
     * order (best score, then the shorter time, then the earlier exercise).
     */
    /**
     * Runs the statements one after the other in one read transaction, so that together they show one
     * moment while quiz windows write, and hands each row to `row` with the statement's index; a false
     * from `row` stops the reading (the call still succeeds). For reading whole tables.
     */
    Result<void> readTables(const QStringList &sqls, const std::function<bool(int, const RowReader &)> &row);
    Result<QList<ExerciseResponses>> exerciseResponses(const QString &datei, const QDate &von, const QDate &bis);
    /** The wrong clicks recorded in the same exercises as exerciseResponses(), by `DatNr` and state row
     *  in the order they were booked. Exercises from before the clicks were recorded have none. */
    Result<QList<RecordedChoice>> wrongChoices(const QString &datei, const QDate &von, const QDate &bis);
    /** The questionnaire files (`Datei`) with at least one finished, ranked exercise in the range, each
     *  once, in name order. */
    Result<QStringList> questionnaireFilesBetween(const QDate &von, const QDate &bis);

    /** The SQL that ranking(), questionTimes() and wrongAnswerCounts() run, with the file name and the
     *  two date bounds bound in that order. The ranking's rows are put in order by ranking() itself;
     *  the statistics read one row per state row and sum them per question number. */
    static QString rankingSql();
    static QString questionTimeRowsSql();
    static QString wrongAnswerRowsSql();
    /** One row per state row for exerciseResponses(), bound as rankingSql(). */
    static QString responseRowsSql();
    /** One row per recorded wrong click for wrongChoices(), bound as rankingSql(). */
    static QString wrongChoiceRowsSql();
    /** The statistics as grouped SQL, to which the sums above are equal: the reference that tests and
     *  the benchmarks compare with. The program does not run them. */
    static QString questionTimesSql();
    static QString wrongAnswerCountsSql();
    /** How `Datum` and the date bounds are stored. */
    static QString datumText(const QDateTime &datum);
    static QDateTime datumFromText(QStringView text);
    /** A statement as this engine runs it: on the server without SQLite's planner hints. */
    QString forEngine(const QString &sql) const;
    /** A server's error as the user is to read it: its first line, without "ERROR:" or "FATAL:". */
    static QString serverText(const QSqlError &error);

private:
    friend class Booking;
    /** The learner's exercises (or an exercise's state rows) that also meet condition (" AND …"). */
    Result<QList<ExerciseRow>> exercisesWhere(qint64 nameNr, const QString &condition);
    Result<QList<StateRow>> statesWhere(qint64 datNr, const QString &condition);
    enum class Mode
    {
        Read,
        Write
    };

    Result<void> run(Mode mode, const std::function<bool(Booking &)> &work);
    Booking::Failure attempt(Mode mode, const std::function<bool(Booking &)> &work, Booking &booking);
    void rollback();
    /** A prepared statement kept for reuse, or nullptr with the error in `error`. */
    QSqlQuery *statement(const QString &sql, QSqlError &error);
    /** A query kept for a statement without values that is run as its text: the server prepares
     *  only reads and row changes, not BEGIN or CREATE. */
    QSqlQuery *plainStatement(const QString &sql);
    void finishStatements();

    /** Reads the rows of sql in the current attempt, handing each to `each`. */
    bool readRows(Booking &booking, const QString &sql, const QVariantList &values,
                  const std::function<void(const RowReader &)> &each);
    template <typename Row>
    Result<QList<Row>> fetch(const QString &sql, const QVariantList &values, Row (*convert)(const RowReader &));

    /** A server connection that broke is closed, so that the next call connects anew. */
    void forgetConnection();
    /** The message of a server that cannot be reached. */
    QString unreachableText(const QString &detail) const;

    Location m_location;
    QString m_folder;
    QString m_connection;
    QSqlDatabase m_db;
    LockPolicy m_policy;
    std::function<bool()> m_busyQuestion;
    int m_lastAttempts = 0;
    std::map<QString, std::unique_ptr<QSqlQuery>> m_statements;
    std::map<QString, std::unique_ptr<QSqlQuery>> m_plainStatements;
    bool m_readOnly = false;
    std::unique_ptr<DirectReader> m_direct;
    bool m_directWanted = true;
};

} // namespace examora::records
