#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "LearnerKey.h"
#include "records/core/Result.h"
#include "records/core/Rows.h"
#include "records/core/TrainingDb.h"

namespace examora::quiz {

/**
 * The training records of one quiz window, as its engine uses them. The records themselves show
 * nothing; here the learner is told, through the process-wide prompter and in the order the records
 * report it: a failure as an error box with the records' message after an error beep, a repaired
 * counter as a warning, and a database that another program holds through every try as the question
 * "Database is busy! Try again?" (Yes tries again, Cancel gives the call up without a further box).
 *
 * Each call returns its value, or nothing (false) once the learner has been told why.
 */
class QuizRecords
{
public:
    explicit QuizRecords(const QString &folder, const records::LockPolicy &policy = {});

    bool createMissingTables();

    /** Every distinct learner key of the name table, in key order, split into name and ID. */
    std::optional<QList<KnownName>> knownNames();
    std::optional<QList<records::NameRow>> findName(const QString &name, const QString &datei);
    std::optional<records::NameRow> findOrCreateName(const QString &name, const QString &datei);
    std::optional<QList<records::ExerciseRow>> unfinishedExercises(qint64 nameNr);
    std::optional<QList<records::ExerciseRow>> repetitionCandidates(qint64 nameNr);
    std::optional<QList<records::StateRow>> pendingStates(qint64 datNr);
    std::optional<QList<records::StateRow>> wrongStates(qint64 datNr);
    std::optional<qint64> stateCount(qint64 datNr);
    /**
     * The first state row (lowest `SpielStandNr`) of the exercise for question frageNo, open or not
     * or only among the open ones. `found` is empty when there is none; false when the read failed.
     */
    bool firstState(qint64 datNr, qint64 frageNo, bool openOnly, std::optional<records::StateRow> &found);

    std::optional<records::ExerciseRow> newExercise(qint64 nameNr, const QList<qint64> &frageNos,
                                                    records::Ranking ranking);
    bool resumeExercise(qint64 datNr);
    /** `choices`: the answers clicked wrongly, 0 to 3 for A to D in the questionnaire file's order. */
    bool markWrong(qint64 spielStandNr, const QList<int> &choices = {});
    bool questionSolved(qint64 datNr, const records::Progress &progress, qint64 spielStandNr, qint64 seconds);
    bool bookTime(qint64 datNr, qint64 zeit, std::optional<qint64> spielStandNr, qint64 seconds);
    bool timeLimitReached(qint64 datNr, const records::Progress &progress);
    bool finishExercise(qint64 datNr, qint64 score);
    bool deleteExercise(qint64 datNr);
    /** The open rows of these (empty) questions removed in one booking; how many went. */
    std::optional<qint64> removeOpenStates(qint64 datNr, const QList<qint64> &frageNos);

private:
    /** Tells what the result has to tell; its value when there is one. */
    template <typename T> std::optional<T> told(records::Result<T> result);
    bool told(const records::Result<void> &result);
    void tellNotice(const QString &notice);
    void tellError(const records::RecordsError &error);

    records::TrainingDb m_db;
};

} // namespace examora::quiz
