#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include "AnswerChecking.h"
#include "ModalCalls.h"
#include "QuestionPicker.h"
#include "QuizRecords.h"
#include "QuizView.h"
#include "base/core/MainServices.h"
#include "base/core/Prompter.h"
#include "questionnaire/core/Questionnaire.h"
#include "records/core/Rows.h"

class QTimer;

namespace examora::quiz {

/**
 * The engine of a quiz window (with feedback, or without: setNoFeedback): it opens a questionnaire, has the learner and
 * the exercise established, chooses the questions, judges the answers, books answers, mistakes and time in the training
 * records, counts down the time limit and finishes the exercise.
 *
 * It owns the window's training records (over the database folder of the data root) and its
 * one-second clock `Timer1`, and talks to the window only through a QuizView; messages go through
 * the process-wide prompter. Handlers are named after the window's controls and may be called at
 * any time: each does nothing unless the window is in a state where its control is usable.
 *
 * The parts: ExerciseSetup identifies the learner and gives the exercise to work, QuestionPicker
 * chooses the questions (its own random generator, the order rule, the pending counts), QuestionTexts
 * says what a question's texts say (a document a line names is read for its text), QuizRecords books
 * and tells the learner when the records refuse, and ModalCalls runs every call that may wait for
 * the learner.
 *
 * The questionnaire is only read, never written: an empty question is dropped from the exercise,
 * not from the file, and question numbers never change.
 *
 * A clock tick can arrive while a message box or a booking of this window is waiting for the
 * learner; a time limit reached then finishes the exercise once that box is closed, and every
 * handler looks at the state again after each such call. When the training records refuse a
 * booking the step stops there: the message has been shown and nothing is counted that was not
 * booked.
 */
class QuizEngine : public QObject
{
    Q_OBJECT

public:
    enum class Phase
    {
        Empty,    ///< no questionnaire loaded (after a cancelled dialog or an invalid file)
        Waiting,  ///< a question is on screen and the clock runs
        Feedback, ///< a correct answer is being acknowledged
        Finished, ///< the exercise is finished
        Closed,   ///< the window is closing or closed
    };

    QuizEngine(QuizView &view, base::MainServices &services, QObject *parent = nullptr);
    ~QuizEngine() override;

    /**
     * Makes this the engine of a window without feedback: every question is submitted once (the
     * toggles' selection or the typed word), booked right or wrong in silence, and the next one
     * follows; no repetition is offered and there is no gauge.
     */
    void setNoFeedback(bool on) { m_noFeedback = on; }
    bool noFeedback() const { return m_noFeedback; }

    /** Fixes the seed the choice of questions takes at every load (otherwise the clock's). */
    void setSeed(std::optional<quint32> seed) { m_seed = seed; }

    // The window's handlers.

    /** Opens (and creates when missing) the training records of the data root. */
    void FormCreate();
    /** The command-line file once, or the open dialog unless the main window brings a file. */
    void FormShow();
    /** The open dialog, then loading; a question on screen gets its time booked first. */
    void ToolButton1Click();
    /** Loads a file the main window hands over. */
    void OpenQuizFile(const QString &path);
    /** Answer button 0 (A) to 3 (D). */
    void BitBtnClick(int button);
    void OKButtonClick();
    /** Without feedback: submits the selection of toggles A to D (true = down). */
    void SendButtonClick(const std::array<bool, 4> &down);
    void LoesungButtonClick();
    void BitBtn5Click();
    void SkipButtonClick();
    void Timer1Timer();
    void ToolButton4Click();
    /** The window is closing: a waiting question gets its time booked. */
    void FormClose();

    // State, as the window shows it.

    Phase phase() const { return m_phase; }
    QString QuizFile() const { return m_quizFile; }
    QString QuizFileName() const { return m_quizFileName; }
    QString QuizFolder() const { return m_quizFolder; }
    QString QuizParentFolder() const { return m_quizParentFolder; }
    const QStringList &Lines() const { return m_questionnaire.lines(); }
    QString PlayerKey() const { return m_playerKey; }
    int QuestionCount() const { return m_questionCount; }
    int ToSolve() const { return m_toSolve; }
    int Answered() const { return m_answered; }
    int Mistakes() const { return m_mistakes; }
    int Elapsed() const { return m_elapsed; }
    int Current() const { return m_current; }
    int CurrentBase() const { return questionnaire::Questionnaire::lineIndex(m_current + 1); }
    /** Open state rows per question number (index 0 unused). */
    const QList<int> &Pending() const { return m_picker.pending(); }
    bool Unranked() const { return m_unranked; }
    bool KeepOrder() const { return m_keepOrder; }
    bool WasWrong() const { return m_wasWrong; }
    /** The exercise being worked (`DatNr`), 0 while there is none. */
    qint64 exerciseNr() const { return m_datNr; }
    /** `DatNr` of the exercise this window created, 0 when it resumed one or created none. */
    qint64 NewExerciseNr() const { return m_newExerciseNr; }
    /** The state row that became current when the question was chosen. */
    const records::StateRow &currentState() const { return m_currentState; }

    AnswerMode answerMode() const { return m_mode; }
    QString MarkerLine() const { return m_markerLine; }
    int Hits() const { return m_hits; }
    QString Solution() const { return m_solution; }
    QString AnswerText() const { return m_answerText; }
    QString Hint() const { return m_hint; }
    QString Explanation() const { return m_explanation; }
    /** The texts of the question on screen, as they are shown and judged. */
    const QuestionTexts &texts() const { return m_texts; }
    ButtonMark mark(int button) const { return m_marks.at(button); }
    bool skipAllowed() const { return m_skipAllowed; }
    bool timeLimitEnabled() const { return m_limitEnabled; }
    Gauge gauge() const { return m_gauge; }
    /** The score written at the finish. */
    std::optional<qint64> finalScore() const { return m_finalScore; }

    QTimer *Timer1() const { return m_timer; }
    bool clockRunning() const;

private:
    friend class ModalCall;

    void LoadQuestionnaire();
    /** Reads the package at QuizFile and applies its settings; its lines, or nothing when it gave none (said). */
    /** Keeps a package's lines for the other kind of quiz window that takes the file over. */
    static void handOverPackage(const QString &path, const QStringList &lines);
    static std::optional<QStringList> takeHandedOverPackage(const QString &path);
    std::optional<QStringList> readPackage();
    bool establishExercise();
    bool PickNextQuestion();
    /** Presents the question `Current`. */
    void PresentQuestion();
    void PrepareAnswers(int k);
    void CheckChoice(QChar digit, int button);
    void submitOnce(bool wrong, const QList<int> &wrongButtons = {});
    bool solveQuestion();
    bool RecordSolved();
    /** `buttons`: the answer buttons clicked wrongly, recorded by their letters in the file. */
    bool MarkWrong(const QList<int> &buttons = {});
    /** The answer of the questionnaire file (0 to 3) that button shows for question k. */
    int fileAnswer(int k, int button) const;
    bool BookQuestionTime();
    bool stopAndBookTime();
    void UpdateGauge();
    void OfferExplanation();
    void nextQuestion();
    void resetButtons();
    void removeEmptyQuestion();
    void trainingRecordError();
    void reachTimeLimit();
    void FinishExercise();
    void closeWindow();
    /** After a call that may have waited for the learner: false when the handler must stop. */
    bool proceed();
    /** The exercise's open rows; when the read fails or the window is closing meanwhile, the window
     *  closes and nothing is returned. */
    std::optional<QList<records::StateRow>> openRowsOrClose();
    bool firstState(qint64 frageNo, bool openOnly, std::optional<records::StateRow> &row);
    bool rowOfQuestion(qint64 frageNo, std::optional<records::StateRow> &row);
    bool ensureTables();

    void playSound(const QString &path);
    /** A box with its beep; true when the handler may go on afterwards. */
    bool tell(base::Beep beep, base::BoxKind kind, const QString &text);
    base::Button ask(base::Beep beep, base::BoxKind kind, const QString &text, base::Buttons buttons);

    QuizView &m_view;
    base::MainServices &m_services;
    std::unique_ptr<QuizRecords> m_db;
    bool m_tablesReady = false;
    QTimer *m_timer = nullptr;
    std::optional<quint32> m_seed;
    bool m_noFeedback = false;
    ModalCalls m_calls;
    QuestionPicker m_picker;

    Phase m_phase = Phase::Empty;
    bool m_limitPending = false;
    bool m_closeRequested = false;

    QString m_quizFile;
    QString m_quizFileName;
    QString m_quizFolder;
    QString m_quizParentFolder;
    questionnaire::Questionnaire m_questionnaire;
    /** Per question whose answers were mixed: the file's answer each button shows. Mixing moves the
     *  lines held in memory, again at every presentation, so the file's order is kept here. */
    std::map<int, std::array<int, 4>> m_fileAnswers;
    QString m_playerKey;
    int m_questionCount = 0;
    int m_toSolve = 0;
    int m_answered = 0;
    int m_mistakes = 0;
    int m_elapsed = 0;
    /** `Zeit` of the exercise row as last written: a question's time is Elapsed minus this. */
    qint64 m_bookedZeit = 0;
    int m_current = -1;
    bool m_unranked = false;
    qint64 m_datNr = 0;
    qint64 m_newExerciseNr = 0;
    bool m_keepOrder = false;
    bool m_wasWrong = false;
    bool m_skipAllowed = false;
    bool m_limitEnabled = false;
    records::StateRow m_currentState;

    QuestionTexts m_texts;
    AnswerMode m_mode = AnswerMode::Choice;
    QString m_markerLine;
    int m_hits = 0;
    QString m_solution;
    QString m_answerText;
    QString m_hint;
    QString m_explanation;
    std::array<ButtonMark, 4> m_marks{ButtonMark::Letter, ButtonMark::Letter, ButtonMark::Letter, ButtonMark::Letter};
    Gauge m_gauge;
    std::optional<qint64> m_finalScore;
};

} // namespace examora::quiz
