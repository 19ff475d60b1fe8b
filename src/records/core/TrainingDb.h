#pragma once

#include "Booking.h"
#include "Rows.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <optional>

class QSqlQuery;

namespace examora::records {

class DirectReader;
class RowReader;

/** How hard a booking tries when another program holds the database. */
struct LockPolicy
{
    int tries = 100;        ///< attempts before the user is asked "Database is busy! Try again?"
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
 * The training records of one database folder: the SQLite file "Tallyrix.sqlite" in it, opened on
 * a connection of this object's own (closed and removed with the object).
 *
 * Every write is one transaction that takes the write lock at its start, so several programs can
 * share the folder; a locked database is tried again as LockPolicy says and then the user is asked.
 * When a function returns false or nothing, the user has been told already (error beep and an error
 * box with the engine's message, or the busy question answered Cancel); lastError() keeps the text.
 */
class TrainingDb
{
public:
    static QString fileName() { return QStringLiteral("Tallyrix.sqlite"); }

    explicit TrainingDb(const QString &folder, const LockPolicy &policy = {});
    ~TrainingDb();
    TrainingDb(const TrainingDb &) = delete;
    TrainingDb &operator=(const TrainingDb &) = delete;

    /** Creates the folder when it is missing and opens the database file in it. */
    bool open();
    bool isOpen() const;
    /**
     * Opens the database and creates the tables that are missing, the counter tables first (each
     * with one row holding 0), then `Namen`, `Dat` and `SplStand` with their indexes. Safe when
     * several programs do it at once.
     */
    bool createMissingTables();

    QString folder() const { return m_folder; }
    QString filePath() const;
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

    /** The message of the last failure, as it was shown. */
    QString lastError() const { return m_lastError; }
    /** What the last repair of a damaged counter said (it is said once, as a warning box). */
    QString lastNotice() const { return m_lastNotice; }
    /** The attempts the last booking made since it started or since the user said "Yes". */
    int lastAttempts() const { return m_lastAttempts; }

    /**
     * Runs `work` in one write transaction. It is run again from the start while the database is
     * locked (so it must not keep state from an earlier run); returning false, or a failed
     * statement, rolls everything back. The work talks to the database only through the Booking:
     * the other functions here start transactions of their own.
     */
    bool runBooking(const std::function<bool(Booking &)> &work);

    /** Reserves the n numbers after the counter's value, as a booking of its own; the last of them. */
    std::optional<qint64> AllocateId(Counter counter, qint64 n);
    /** The counter's current value (the last number handed out). */
    std::optional<qint64> counterValue(Counter counter);

    // Writes of a quiz window, each one transaction.

    /** The name row of this learner key and questionnaire file, created (new `NameNr`) when missing. */
    std::optional<NameRow> findOrCreateName(const QString &name, const QString &datei);
    /**
     * A new exercise of the name row, dated now, with one open state row per entry of frageNos,
     * numbered as one block in this order. Unranked exercises (repetitions) start with Score -1.
     */
    std::optional<ExerciseRow> newExercise(qint64 nameNr, const QList<qint64> &frageNos,
                                           Ranking ranking = Ranking::Ranked);
    /** A resumed exercise is dated now. */
    bool resumeExercise(qint64 datNr);
    /** A wrong answer or the show-answer command on a state row. */
    bool markWrong(qint64 spielStandNr);
    /** The exercise's counters as they stand; the state row is solved and gets `seconds` added. */
    bool questionSolved(qint64 datNr, const Progress &progress, qint64 spielStandNr, qint64 seconds);
    /** Skip or close: the exercise's time, and `seconds` added to the state row when there is one. */
    bool bookTime(qint64 datNr, qint64 zeit, std::optional<qint64> spielStandNr, qint64 seconds);
    /** The time limit ran out: the counters (Zeit = the limit) and every open row wrong and closed. */
    bool timeLimitReached(qint64 datNr, const Progress &progress);
    /** Finished with this score; an exercise created unranked keeps Score -1. */
    bool finishExercise(qint64 datNr, qint64 score);
    /** Deletes the exercise and its state rows; the name row stays. */
    bool deleteExercise(qint64 datNr);
    /** Drops one state row (an empty question); the other rows keep their question numbers. */
    bool removeStateRow(qint64 spielStandNr);
    /** Drops the open state rows of these questions (empty ones) in one booking; the other rows keep
     *  their question numbers. Returns how many rows went. */
    std::optional<qint64> removeOpenStates(qint64 datNr, const QList<qint64> &frageNos);

    // Reads. Rows in the order the quiz windows walk them.

    std::optional<QList<NameRow>> findName(const QString &name, const QString &datei);
    /** The exercises of a name row by `DatNr`. */
    std::optional<QList<ExerciseRow>> exercises(qint64 nameNr);
    /** Those not finished (`fertig` false). */
    std::optional<QList<ExerciseRow>> unfinishedExercises(qint64 nameNr);
    /** Those offered for repetition: "(F>0) or (A=0)". */
    std::optional<QList<ExerciseRow>> repetitionCandidates(qint64 nameNr);
    /** The state rows of an exercise by `DatNr`, `SpielStandNr`. */
    std::optional<QList<StateRow>> states(qint64 datNr);
    /** Those still open ("notsolved = True"). */
    std::optional<QList<StateRow>> pendingStates(qint64 datNr);
    /** Those answered wrongly ("falsch=True"). */
    std::optional<QList<StateRow>> wrongStates(qint64 datNr);
    /** Every distinct learner key (`Name`) of the name table, in key order. */
    std::optional<QStringList> learnerKeys();
    /** How many state rows an exercise has. */
    std::optional<qint64> stateCount(qint64 datNr);
    /**
     * The state row of the exercise for question frageNo with the lowest `SpielStandNr`, among the
     * open ones only when openOnly; the inner value is empty when there is none.
     */
    std::optional<std::optional<StateRow>> firstState(qint64 datNr, qint64 frageNo, bool openOnly);

    // The results and statistics. Only finished exercises with Score >= 0 count, dated from the
    // start of `von` up to the start of `bis` (so an exercise on the `bis` day itself is left out).

    /** The ranking of one questionnaire file: best score first, then the shorter time, then the
     *  earlier exercise. */
    std::optional<QList<RankingRow>> ranking(const QString &datei, const QDate &von, const QDate &bis);
    /** Per question number: average time and number of rows. */
    std::optional<QList<QuestionTimeRow>> questionTimes(const QString &datei, const QDate &von, const QDate &bis);
    /** Per question number with at least one wrong row: the number of wrong rows. */
    std::optional<QList<WrongCountRow>> wrongAnswerCounts(const QString &datei, const QDate &von, const QDate &bis);

    /** The SQL text of the ranking and statistics queries, with :datei, :von and :bis. The ranking's
     *  rows are put in order by ranking() itself. */
    static QString rankingSql();
    static QString questionTimesSql();
    static QString wrongAnswerCountsSql();
    /** How `Datum` and the date bounds are stored. */
    static QString datumText(const QDateTime &datum);
    static QDateTime datumFromText(QStringView text);

private:
    friend class Booking;
    enum class Mode
    {
        Read,
        Write
    };

    bool run(Mode mode, const std::function<bool(Booking &)> &work);
    Booking::Failure attempt(Mode mode, const std::function<bool(Booking &)> &work, Booking &booking);
    void rollback();
    /** A prepared statement kept for reuse, or nullptr with the error in `error`. */
    QSqlQuery *statement(const QString &sql, QSqlError &error);
    void report(const QString &message);

    /** Reads the rows of sql in the current attempt, handing each to `each`. */
    bool readRows(Booking &booking, const QString &sql, const QVariantList &values,
                  const std::function<void(const RowReader &)> &each);
    template <typename Row>
    std::optional<QList<Row>> fetch(const QString &sql, const QVariantList &values, Row (*convert)(const RowReader &));

    QString m_folder;
    QString m_connection;
    QSqlDatabase m_db;
    LockPolicy m_policy;
    QString m_lastError;
    QString m_lastNotice;
    int m_lastAttempts = 0;
    std::map<QString, std::unique_ptr<QSqlQuery>> m_statements;
    std::unique_ptr<DirectReader> m_direct;
    bool m_directWanted = true;
};

} // namespace examora::records
