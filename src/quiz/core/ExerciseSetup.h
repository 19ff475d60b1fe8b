#pragma once

#include <optional>

#include <QString>

namespace examora::quiz {

class ModalCalls;
class QuizRecords;
class QuizView;

/** The exercise a quiz window works on, as setting it up left it. */
struct Exercise
{
    /** `DatNr`; 0 when none was created because there is nothing to ask (no row would be made). */
    qint64 datNr = 0;
    /** Made by this setup, rather than resumed. */
    bool created = false;
    int answered = 0;
    int mistakes = 0;
    /** Seconds spent so far; also the exercise's `Zeit` as last written. */
    int elapsed = 0;
    /** State rows, i.e. answers needed to finish. */
    int toSolve = 0;
    /** A repetition: finished with Score -1, outside the ranking. */
    bool unranked = false;

    bool operator==(const Exercise &) const = default;
};

/**
 * Identifies the learner of a quiz window and establishes the exercise to be worked: the learner's
 * unfinished exercise on this questionnaire is resumed (one left without a state row is deleted, as
 * it could never be finished); otherwise a new one is made with all questions, or, when the learner
 * has worked this questionnaire before, with what the repetition dialog chooses: the questions of one
 * earlier exercise answered wrongly, or all questions and every one ever answered wrongly (both
 * unranked). The window without feedback never offers a repetition.
 *
 * Every step that may wait for the learner or the records goes through the window's ModalCalls; when
 * one fails (the learner has been told) or the window must stop, the setup stops there.
 */
class ExerciseSetup
{
public:
    ExerciseSetup(QuizRecords &records, QuizView &view, ModalCalls &calls);

    /** The exercise on quizFileName with its questionCount questions; nothing when the setup stopped. */
    std::optional<Exercise> run(const QString &quizFileName, int questionCount, bool noFeedback);

    /** The player dialog was answered: playerKey() is the learner's key, also when the setup stopped later. */
    bool learnerAsked() const { return m_learnerAsked; }
    QString playerKey() const { return m_playerKey; }

private:
    /** The unfinished exercise to resume, if any; false when the records failed or the window must stop. */
    bool resume(qint64 nameNr, std::optional<Exercise> &resumed);

    QuizRecords &m_records;
    QuizView &m_view;
    ModalCalls &m_calls;
    bool m_learnerAsked = false;
    QString m_playerKey;
};

} // namespace examora::quiz
