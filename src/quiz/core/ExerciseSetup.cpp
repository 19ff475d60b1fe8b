/*
 * Establishes the exercise a quiz window works on. run asks for the learner, then finds or creates
 * the name row for that learner and questionnaire. resume then picks up an unfinished exercise;
 * failing that, run collects question numbers and creates a new exercise row. Every step goes
 * through m_calls, and an empty or false result ends the setup with nullopt. m_playerKey and
 * m_learnerAsked stay set for the caller even then.
 */
#include "ExerciseSetup.h"

#include "ModalCalls.h"
#include "QuizRecords.h"
#include "QuizTexts.h"
#include "QuizView.h"
#include "base/core/Prompter.h"

namespace examora::quiz {

using base::Beep;
using base::BoxKind;
using records::ExerciseRow;
using records::NameRow;
using records::StateRow;

namespace {

const QString ApplicationTitle = QStringLiteral("Examora");
const QString DefaultName = QStringLiteral("XXX");

} // namespace

ExerciseSetup::ExerciseSetup(QuizRecords &records, QuizView &view, ModalCalls &calls)
    : m_records(records), m_view(view), m_calls(calls)
{
}

std::optional<Exercise> ExerciseSetup::run(const QString &quizFileName, int questionCount, bool noFeedback)
{
    // An empty optional from m_calls means the records failed or the window must stop.
    const std::optional<QList<KnownName>> known = m_calls([&] { return m_records.knownNames(); });
    if (!known)
        return std::nullopt;
    // The dialog's answer is taken as it is; whether the setup may go on is asked separately
    // through mayGoOn.
    m_playerKey = m_calls.only([&] { return m_view.askPlayer(*known, DefaultName, QString()); });
    m_learnerAsked = true;
    if (!m_calls.mayGoOn())
        return std::nullopt;
    m_view.setCaption(quizFileName + QStringLiteral(" - ") + m_playerKey + QStringLiteral(" - ") + ApplicationTitle);

    std::optional<QList<NameRow>> existing;
    const std::optional<NameRow> pair = m_calls([&]() -> std::optional<NameRow> {
        // existing is captured so that, after the call, an empty list shows the learner has not
        // worked this questionnaire before; an existing pair uses its first row.
        existing = m_records.findName(m_playerKey, quizFileName);
        if (!existing)
            return std::nullopt;
        return existing->isEmpty() ? m_records.findOrCreateName(m_playerKey, quizFileName) : existing->first();
    });
    if (!pair)
        return std::nullopt;
    // existing is always set here, because the lambda returns nullopt before pair can be set
    // without it.
    const bool newPair = existing->isEmpty();

    std::optional<Exercise> resumed;
    if (!resume(pair->NameNr, resumed))
        return std::nullopt;
    if (resumed)
        return resumed;

    // Numbers may repeat: with 3 questions and question 2 wrong in an earlier exercise, All gives
    // 1, 2, 3, 2.
    QList<qint64> frageNos;
    records::Ranking ranking = records::Ranking::Ranked;
    auto allQuestions = [&] {
        for (int i = 1; i <= questionCount; ++i)
            frageNos.append(i);
    };
    auto appendWrongOf = [&](qint64 datNr) {
        const std::optional<QList<StateRow>> wrong = m_calls([&] { return m_records.wrongStates(datNr); });
        if (!wrong)
            return false;
        for (const StateRow &row : *wrong)
            frageNos.append(row.FrageNo);
        return true;
    };

    // A new pair has no earlier exercise to repeat, and the window without feedback skips the
    // repetition choice.
    if (newPair || noFeedback) {
        allQuestions();
    } else {
        const std::optional<QList<ExerciseRow>> candidates =
            m_calls([&] { return m_records.repetitionCandidates(pair->NameNr); });
        if (!candidates)
            return std::nullopt;
        QList<RepetitionEntry> entries;
        for (const ExerciseRow &row : *candidates)
            entries.append(RepetitionEntry{row.DatNr, row.F, row.Datum});
        const std::optional<RepetitionChoice> choice = m_calls([&] {
            base::Prompter::instance().beep(Beep::Question);
            return m_view.chooseRepetition(entries);
        });
        if (!choice)
            return std::nullopt;
        switch (choice->kind) {
        case RepetitionChoice::Kind::NewExercise:
            allQuestions();
            break;
        case RepetitionChoice::Kind::Exercise:
            // Both repetition choices are Unranked; only a new exercise with all questions stays
            // Ranked.
            ranking = records::Ranking::Unranked;
            if (!appendWrongOf(choice->DatNr))
                return std::nullopt;
            break;
        case RepetitionChoice::Kind::All:
            ranking = records::Ranking::Unranked;
            allQuestions();
            for (const RepetitionEntry &entry : entries)
                if (!appendWrongOf(entry.DatNr))
                    return std::nullopt;
            break;
        }
    }

    Exercise exercise;
    exercise.unranked = ranking == records::Ranking::Unranked;
    exercise.toSolve = int(frageNos.size());
    // An exercise without a single state row would only come back unfinished at every start:
    // none is created (the window reports that there is no question).
    if (frageNos.isEmpty())
        return exercise;
    const std::optional<ExerciseRow> created =
        m_calls([&] { return m_records.newExercise(pair->NameNr, frageNos, ranking); });
    if (!created)
        return std::nullopt;
    exercise.datNr = created->DatNr;
    exercise.created = true;
    return exercise;
}

bool ExerciseSetup::resume(qint64 nameNr, std::optional<Exercise> &resumed)
{
    const std::optional<QList<ExerciseRow>> unfinished = m_calls([&] { return m_records.unfinishedExercises(nameNr); });
    if (!unfinished)
        return false;
    // The rows are tried in the order the records return them. The first one with state rows is
    // resumed, which ends the loop.
    for (const ExerciseRow &row : *unfinished) {
        const std::optional<qint64> rows = m_calls([&] { return m_records.stateCount(row.DatNr); });
        if (!rows)
            return false;
        // Left without a question it could never be finished, and would greet the learner with
        // the same error at every start.
        if (*rows == 0) {
            // After an empty exercise is deleted, the loop moves on to the next unfinished row.
            if (!m_calls([&] { return m_records.deleteExercise(row.DatNr); }))
                return false;
            continue;
        }
        // The welcome with the exercise's date also goes through m_calls, so a stop while it is
        // open ends the setup.
        if (!m_calls([&] {
                base::Prompter::instance().inform(Beep::None, BoxKind::Information,
                                                  text(Text::Welcome) + shortDateLongTime(row.Datum));
            }))
            return false;
        if (!m_calls([&] { return m_records.resumeExercise(row.DatNr); }))
            return false;
        Exercise exercise;
        exercise.datNr = row.DatNr;
        exercise.answered = int(row.A);
        exercise.mistakes = int(row.F);
        exercise.elapsed = int(row.Zeit);
        exercise.toSolve = int(*rows);
        // A repetition was marked when it was created; its number of rows says nothing.
        exercise.unranked = row.Score < 0;
        resumed = exercise;
        return true;
    }
    // Returning true with resumed left empty means there is nothing to resume, and run goes on to
    // make a new exercise.
    return true;
}

} // namespace examora::quiz
