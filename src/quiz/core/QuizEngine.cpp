#include "QuizEngine.h"

#include "Explanation.h"
#include "RecordReads.h"
#include "QuizTexts.h"

#include "base/core/Clock.h"
#include "base/core/Folders.h"
#include "base/core/Random.h"
#include "questionnaire/core/FileDialogs.h"
#include "questionnaire/core/MarkerLine.h"
#include "questionnaire/core/Questionnaire.h"
#include "records/core/TrainingDb.h"

#include <QFileInfo>
#include <QLocale>
#include <QTimer>

namespace examora::quiz {

using base::Beep;
using base::BoxKind;
using base::Button;
using records::StateRow;
using records::TrainingDb;

namespace {

const QString ApplicationTitle = QStringLiteral("Examora");
const QString DefaultName = QStringLiteral("XXX");
const QString OrderKept = QStringLiteral("C");

} // namespace

/**
 * Marks the time the engine waits on something that runs the event loop (a box, a dialog, a
 * booking that may ask "Database is busy! Try again?"): a clock tick then must not finish the
 * exercise under the feet of the waiting handler.
 */
class ModalCall
{
public:
    explicit ModalCall(QuizEngine &engine) : m_engine(engine) { ++m_engine.m_modal; }
    ~ModalCall() { --m_engine.m_modal; }
    ModalCall(const ModalCall &) = delete;
    ModalCall &operator=(const ModalCall &) = delete;

private:
    QuizEngine &m_engine;
};

QuizEngine::QuizEngine(QuizView &view, base::MainServices &services, QObject *parent)
    : QObject(parent), m_view(view), m_services(services), m_timer(new QTimer(this))
{
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &QuizEngine::Timer1Timer);
}

QuizEngine::~QuizEngine() = default;

bool QuizEngine::clockRunning() const
{
    return m_timer->isActive();
}

void QuizEngine::playSound(const QString &path)
{
    m_services.playSoundFile(path);
}

void QuizEngine::tell(Beep beep, BoxKind kind, const QString &message)
{
    ModalCall modal(*this);
    base::Prompter::instance().inform(beep, kind, message);
}

Button QuizEngine::ask(Beep beep, BoxKind kind, const QString &message, base::Buttons buttons)
{
    ModalCall modal(*this);
    return base::Prompter::instance().ask(beep, kind, message, buttons);
}

bool QuizEngine::proceed()
{
    if (m_closeRequested || m_phase == Phase::Closed)
        return false;
    if (m_modal == 0 && m_limitPending) {
        m_limitPending = false;
        reachTimeLimit();
        return false;
    }
    return true;
}

bool QuizEngine::ensureTables()
{
    if (m_tablesReady)
        return true;
    ModalCall modal(*this);
    m_tablesReady = m_db->createMissingTables();
    return m_tablesReady;
}

// --- Creating, showing, opening ---------------------------------------------------------------

void QuizEngine::FormCreate()
{
    m_lines.clear();
    m_quizFile.clear();
    m_db = std::make_unique<TrainingDb>(base::Folders::databaseFolder());
    ensureTables();
    m_view.showToSolve(0);
    m_view.showAnswered(0);
    m_view.showGauge(Gauge{});
    m_view.showElapsed(0);
    m_view.setSkipEnabled(false);
    m_view.setResultsEnabled(m_services.hasResultsTable());
    const base::QuizOptions options = m_services.quizOptions();
    m_view.showTimeLimit(options.timeLimit, options.timeLimitMinutes);
}

void QuizEngine::FormShow()
{
    const QString start = m_services.startFile();
    if (m_services.startFilePending() && !start.isEmpty() && QFileInfo(start).isFile()) {
        m_services.clearStartFilePending();
        m_quizFile = start;
        LoadQuestionnaire();
    } else if (!m_services.openingForFile()) {
        ToolButton1Click();
    }
}

bool QuizEngine::stopAndBookTime()
{
    if (!m_timer->isActive())
        return true;
    m_timer->stop();
    if (!BookQuestionTime()) {
        if (proceed())
            m_timer->start();
        return false;
    }
    return proceed();
}

void QuizEngine::ToolButton1Click()
{
    if (m_closeRequested)
        return;
    // The question on screen stays unfinished in the records; its time so far is its own.
    const bool wasWaiting = m_timer->isActive();
    if (!stopAndBookTime())
        return;
    playSound(base::Folders::programFolder() + QStringLiteral("three.wav"));
    base::FileRequest request;
    request.caption = text(Text::OpenFile);
    request.folder = base::Folders::dataRoot() + QStringLiteral("Quiz Files");
    request.filter = questionnaire::quizFileFilter();
    request.filterIndex = m_services.quizFilterIndex();
    request.defaultExtensions = questionnaire::quizDefaultExtensions();
    std::optional<QString> chosen;
    {
        ModalCall modal(*this);
        chosen = base::Prompter::instance().openFile(request);
    }
    if (!proceed())
        return;
    if (!chosen) {
        if (wasWaiting && m_phase == Phase::Waiting)
            m_timer->start();
        return;
    }
    m_quizFile = *chosen;
    LoadQuestionnaire();
}

void QuizEngine::OpenQuizFile(const QString &path)
{
    if (m_closeRequested || !stopAndBookTime())
        return;
    m_quizFile = path;
    LoadQuestionnaire();
}

// --- Loading -----------------------------------------------------------------------------------

void QuizEngine::LoadQuestionnaire()
{
    if (!stopAndBookTime())
        return;
    m_phase = Phase::Empty;
    m_datNr = 0;
    m_newExerciseNr = 0;
    m_current = -1;
    m_keepOrder = false;
    m_pending.clear();
    m_limitPending = false;

    // 1., 2.
    const base::QuizOptions options = m_services.quizOptions();
    m_limitEnabled = options.timeLimit;
    m_view.showTimeLimit(options.timeLimit, options.timeLimitMinutes);
    m_view.showLimitProgress(0);
    const bool otherKind = m_noFeedback ? !options.noFeedback && m_services.openInFeedbackWindow(m_quizFile)
                                        : options.noFeedback && m_services.openInNoFeedbackWindow(m_quizFile);
    if (otherKind) {
        closeWindow();
        return;
    }

    // 3., 4.
    m_view.resetDisplay();
    const QFileInfo file(m_quizFile);
    m_quizFolder = base::Folders::withSlash(file.absolutePath());
    m_quizParentFolder = base::Folders::withSlash(QFileInfo(file.absolutePath()).absolutePath());

    // 5., 6. A package (".zip") is read like any other file until packages can be opened.
    questionnaire::Questionnaire questionnaire;
    const questionnaire::ReadResult read = questionnaire.read(m_quizFile);
    if (!read.ok()) {
        m_lines.clear();
        ModalCall modal(*this);
        questionnaire::reportReadError(read);
        return;
    }
    m_lines = questionnaire.lines();

    // 7.
    m_skipAllowed = options.allowSkipping;
    m_view.setSkipEnabled(m_skipAllowed);
    m_view.showTitle(questionnaire.title(), questionnaire.author(), questionnaire.font());

    // 8.
    m_unranked = false;
    m_questionCount = m_toSolve = questionnaire::Questionnaire::questionCount(m_lines);
    base::Random::seed(m_seed ? *m_seed : quint32(base::Clock::instance().now().toMSecsSinceEpoch()));
    // Nothing to ask: no learner is asked for and nothing is written.
    if (m_questionCount == 0) {
        tell(Beep::Error, BoxKind::Error, text(Text::NoQuestion));
        closeWindow();
        return;
    }

    // 9.
    if (!ensureTables() || !establishExercise() || !proceed())
        return;

    // 10.
    m_view.showAnswered(m_answered);
    if (m_noFeedback) {
        // No gauge: nothing may tell how the answers went.
    } else if (m_answered >= 1)
        UpdateGauge();
    else {
        m_gauge = Gauge{};
        m_view.showGauge(m_gauge);
    }
    m_view.showToSolve(m_toSolve);
    m_view.showElapsed(m_elapsed);

    // 11.
    if (m_toSolve == 0) {
        tell(Beep::Error, BoxKind::Error, text(Text::NoQuestion));
        closeWindow();
        return;
    }

    // 12.
    const std::optional<QList<StateRow>> open = openRowsOrClose();
    if (!open)
        return;
    m_pending = QList<int>(m_questionCount + 1, 0);
    for (const StateRow &row : *open)
        if (row.FrageNo >= 1 && row.FrageNo <= m_questionCount)
            ++m_pending[row.FrageNo];

    // 13.
    std::optional<StateRow> first;
    if (m_lines.value(10) == OrderKept) {
        if (!firstState(1, true, first)) {
            closeWindow();
            return;
        }
    }
    if (first) {
        m_currentState = *first;
        m_current = 0;
    } else {
        m_current = -1;
        if (!PickNextQuestion())
            return;
    }

    // 14.
    PresentQuestion(CurrentBase());
}

bool QuizEngine::establishExercise()
{
    std::optional<QList<KnownName>> known;
    {
        ModalCall modal(*this);
        known = RecordReads(*m_db).knownNames();
    }
    if (!known || !proceed())
        return false;
    {
        ModalCall modal(*this);
        m_playerKey = m_view.askPlayer(*known, DefaultName, QString());
    }
    if (!proceed())
        return false;

    m_quizFileName = QFileInfo(m_quizFile).fileName();
    m_view.setCaption(m_quizFileName + QStringLiteral(" - ") + m_playerKey + QStringLiteral(" - ") + ApplicationTitle);

    std::optional<QList<records::NameRow>> existing;
    std::optional<records::NameRow> pair;
    {
        ModalCall modal(*this);
        existing = m_db->findName(m_playerKey, m_quizFileName);
        if (existing)
            pair = existing->isEmpty() ? m_db->findOrCreateName(m_playerKey, m_quizFileName) : existing->first();
    }
    if (!pair || !proceed())
        return false;
    const bool newPair = existing->isEmpty();

    bool resumed = false;
    if (!resumeExercise(pair->NameNr, resumed))
        return false;
    if (resumed)
        return true;

    QList<qint64> frageNos;
    records::Ranking ranking = records::Ranking::Ranked;
    auto allQuestions = [&] {
        for (int i = 1; i <= m_questionCount; ++i)
            frageNos.append(i);
    };
    auto appendWrongOf = [&](qint64 datNr) {
        std::optional<QList<StateRow>> wrong;
        {
            ModalCall modal(*this);
            wrong = m_db->wrongStates(datNr);
        }
        if (!wrong)
            return false;
        for (const StateRow &row : *wrong)
            frageNos.append(row.FrageNo);
        return true;
    };

    if (newPair || m_noFeedback) {
        allQuestions();
    } else {
        std::optional<QList<records::ExerciseRow>> candidates;
        {
            ModalCall modal(*this);
            candidates = m_db->repetitionCandidates(pair->NameNr);
        }
        if (!candidates || !proceed())
            return false;
        QList<RepetitionEntry> entries;
        for (const records::ExerciseRow &row : *candidates)
            entries.append(RepetitionEntry{row.DatNr, row.F, row.Datum});
        RepetitionChoice choice;
        {
            ModalCall modal(*this);
            base::Prompter::instance().beep(Beep::Question);
            choice = m_view.chooseRepetition(entries);
        }
        if (!proceed())
            return false;
        switch (choice.kind) {
        case RepetitionChoice::Kind::NewExercise:
            allQuestions();
            break;
        case RepetitionChoice::Kind::Exercise:
            ranking = records::Ranking::Unranked;
            if (!appendWrongOf(choice.DatNr) || !proceed())
                return false;
            break;
        case RepetitionChoice::Kind::All:
            ranking = records::Ranking::Unranked;
            allQuestions();
            for (const RepetitionEntry &entry : entries)
                if (!appendWrongOf(entry.DatNr) || !proceed())
                    return false;
            break;
        }
    }

    m_unranked = ranking == records::Ranking::Unranked;
    m_answered = m_mistakes = m_elapsed = 0;
    m_bookedZeit = 0;
    m_toSolve = int(frageNos.size());
    // An exercise without a single state row would only come back unfinished at every start:
    // none is created (the caller reports that there is no question).
    if (frageNos.isEmpty())
        return true;
    std::optional<records::ExerciseRow> exercise;
    {
        ModalCall modal(*this);
        exercise = m_db->newExercise(pair->NameNr, frageNos, ranking);
    }
    if (!exercise || !proceed())
        return false;
    m_datNr = m_newExerciseNr = exercise->DatNr;
    return true;
}

bool QuizEngine::resumeExercise(qint64 nameNr, bool &resumed)
{
    resumed = false;
    std::optional<QList<records::ExerciseRow>> unfinished;
    {
        ModalCall modal(*this);
        unfinished = m_db->unfinishedExercises(nameNr);
    }
    if (!unfinished || !proceed())
        return false;
    for (const records::ExerciseRow &exercise : *unfinished) {
        std::optional<qint64> rows;
        {
            ModalCall modal(*this);
            rows = RecordReads(*m_db).stateCount(exercise.DatNr);
        }
        if (!rows || !proceed())
            return false;
        // Left without a question it could never be finished, and would greet the learner with
        // the same error at every start.
        if (*rows == 0) {
            bool deleted = false;
            {
                ModalCall modal(*this);
                deleted = m_db->deleteExercise(exercise.DatNr);
            }
            if (!deleted || !proceed())
                return false;
            continue;
        }
        tell(Beep::None, BoxKind::Information, text(Text::Welcome) + shortDateLongTime(exercise.Datum));
        if (!proceed())
            return false;
        bool dated = false;
        {
            ModalCall modal(*this);
            dated = m_db->resumeExercise(exercise.DatNr);
        }
        if (!dated || !proceed())
            return false;
        m_answered = int(exercise.A);
        m_mistakes = int(exercise.F);
        m_elapsed = int(exercise.Zeit);
        m_bookedZeit = exercise.Zeit;
        m_toSolve = int(*rows);
        // A repetition was marked when it was created; its number of rows says nothing.
        m_unranked = exercise.Score < 0;
        m_datNr = exercise.DatNr;
        resumed = true;
        return true;
    }
    return true;
}

// --- Choosing and presenting ------------------------------------------------------------------

bool QuizEngine::rowOfQuestion(qint64 frageNo, std::optional<StateRow> &row)
{
    // A question can have several rows (the All choice adds earlier wrong ones): the open row with
    // the lowest number is the one being worked, so each row is solved once and none stays open in a
    // finished exercise. Only when none is open does the first row of all take the booking.
    if (!firstState(frageNo, true, row))
        return false;
    return row ? true : firstState(frageNo, false, row);
}

std::optional<QList<StateRow>> QuizEngine::openRowsOrClose()
{
    std::optional<QList<StateRow>> open;
    {
        ModalCall modal(*this);
        open = m_db->pendingStates(m_datNr);
    }
    if (!open || !proceed()) {
        if (!m_closeRequested)
            closeWindow();
        return std::nullopt;
    }
    return open;
}

bool QuizEngine::firstState(qint64 frageNo, bool openOnly, std::optional<StateRow> &row)
{
    bool ok = false;
    {
        ModalCall modal(*this);
        ok = RecordReads(*m_db).firstState(m_datNr, frageNo, openOnly, row);
    }
    return ok && proceed();
}

bool QuizEngine::PickNextQuestion()
{
    for (;;) {
        // 1.
        if (m_answered == m_toSolve) {
            FinishExercise();
            return false;
        }
        // 2.
        if (m_keepOrder && m_current >= 0 && m_current + 2 <= m_questionCount) {
            std::optional<StateRow> next;
            if (!firstState(m_current + 2, true, next)) {
                if (!m_closeRequested)
                    closeWindow();
                return false;
            }
            if (next) {
                m_currentState = *next;
                ++m_current;
                return true;
            }
        }
        // 3.
        int i = base::Random::bounded(m_questionCount);
        int probes = 0;
        while (m_pending.value(i + 1) <= 0) {
            i = (i + 1) % m_questionCount;
            if (++probes > m_questionCount + 1) {
                trainingRecordError();
                return false;
            }
        }
        // 4. The earliest of the unbroken run of pending "C" questions that ends at the choice.
        m_current = i;
        while (i >= 0 && m_lines.value(10 * i + 10) == OrderKept && m_pending.value(i + 1) >= 1) {
            m_current = i;
            --i;
        }
        // 5.
        std::optional<StateRow> row;
        if (!rowOfQuestion(m_current + 1, row)) {
            if (!m_closeRequested)
                closeWindow();
            return false;
        }
        if (row) {
            m_currentState = *row;
            return true;
        }
        --m_pending[m_current + 1];
    }
}

void QuizEngine::trainingRecordError()
{
    const Button answer =
        ask(Beep::Error, BoxKind::Error, text(Text::TrainingRecordError), Button::Ok | Button::Cancel);
    if (answer == Button::Ok && m_datNr != 0) {
        ModalCall modal(*this);
        m_db->deleteExercise(m_datNr);
    }
    closeWindow();
}

void QuizEngine::PresentQuestion(int b)
{
    if (m_closeRequested)
        return;
    m_keepOrder = m_lines.value(b + 6) == OrderKept;
    if (m_lines.value(b).isEmpty()) {
        removeEmptyQuestion();
        return;
    }
    if (m_services.quizOptions().mixAnswers)
        m_services.mixAnswers(m_lines, b);
    m_view.showQuestionTexts(m_lines, b);
    PrepareAnswers(b);
    m_phase = Phase::Waiting;
    m_timer->start();
}

void QuizEngine::removeEmptyQuestion()
{
    // The teacher's file stays as it is and every question keeps its number: the question only
    // leaves this exercise, with all of its open rows, so the picker never lands on it again. The
    // other empty questions still to come go in the same booking: one booking (and a read of every
    // open row) for each of them made a questionnaire of many empty questions cost the square of
    // their number. The learner is told of each one as before.
    const int frageNo = m_current + 1;
    QList<qint64> empty{frageNo};
    for (int f = 1; f < m_pending.size(); ++f)
        if (f != frageNo && m_pending.at(f) > 0 && m_lines.value(10 * f - 6).isEmpty())
            empty << f;
    std::optional<qint64> removed;
    {
        ModalCall modal(*this);
        removed = m_db->removeOpenStates(m_datNr, empty);
    }
    if (!removed || !proceed()) {
        if (!m_closeRequested)
            closeWindow();
        return;
    }
    m_toSolve -= int(*removed);
    for (const qint64 f : std::as_const(empty))
        if (f < m_pending.size())
            m_pending[f] = 0;
    m_view.showToSolve(m_toSolve);

    // Each empty question is reported as if met on its own; the last one, when nothing is left,
    // as a questionnaire without a question.
    const qsizetype reported = m_toSolve <= 0 ? empty.size() - 1 : empty.size();
    for (qsizetype i = 0; i < reported; ++i) {
        tell(Beep::Error, BoxKind::Information, text(Text::EmptyQuestionDeleted));
        if (!proceed())
            return;
    }
    if (m_toSolve <= 0) {
        // No row left: the exercise could never be finished.
        {
            ModalCall modal(*this);
            m_db->deleteExercise(m_datNr);
        }
        m_datNr = 0;
        tell(Beep::Error, BoxKind::Error, text(Text::NoQuestion));
        closeWindow();
        return;
    }
    nextQuestion();
}

void QuizEngine::resetButtons()
{
    for (int i = 0; i < 4; ++i) {
        m_marks[i] = ButtonMark::Letter;
        m_view.markAnswerButton(i, ButtonMark::Letter);
    }
}

void QuizEngine::PrepareAnswers(int b)
{
    m_markerLine = m_lines.value(b + 5);
    m_hits = 0;
    m_solution.clear();
    resetButtons();
    if (questionnaire::marker::isTyped(m_markerLine)) {
        m_mode = AnswerMode::Typed;
        m_solution = solutionText(m_lines.value(b + 1), m_lines.value(b + 2), m_lines.value(b + 3),
                                  m_lines.value(b + 4), text(Text::Or));
    } else {
        m_mode = AnswerMode::Choice;
    }
    m_view.showAnswerMode(m_mode);
    m_answerText = m_lines.value(b + 7);
    m_hint = m_lines.value(b + 8);
    m_explanation = m_lines.value(b + 9);
    m_view.setHintEnabled(!m_hint.isEmpty());
}

void QuizEngine::nextQuestion()
{
    if (PickNextQuestion() && m_answered != m_toSolve)
        PresentQuestion(CurrentBase());
}

// --- Answers ----------------------------------------------------------------------------------

void QuizEngine::BitBtnClick(int button)
{
    if (m_noFeedback || m_phase != Phase::Waiting || m_mode != AnswerMode::Choice || button < 0 || button > 3)
        return;
    // A marked button ignores clicks; C and D are usable only when they have an answer.
    if (m_marks[button] != ButtonMark::Letter || (button >= 2 && m_view.answerViewText(button).isEmpty()))
        return;
    CheckChoice(QChar(u'0' + button), button);
}

void QuizEngine::CheckChoice(QChar digit, int button)
{
    // 1.
    const int before = m_hits;
    const int hits = hitsFor(m_markerLine, digit);
    if (hits > 0) {
        m_hits += hits;
        m_marks[button] = ButtonMark::Ok;
        m_view.markAnswerButton(button, ButtonMark::Ok);
    }
    // 2.
    if (m_hits == before) {
        playSound(m_services.answerSound(base::AnswerSound::No));
        m_marks[button] = ButtonMark::Wrong;
        m_view.markAnswerButton(button, ButtonMark::Wrong);
        if (!MarkWrong() || !proceed())
            return;
    }
    // 3.
    if (m_hits != m_markerLine.size())
        return;
    if (!solveQuestion()) {
        // Not booked: the click did not count, and the button can be clicked again.
        m_hits = before;
        if (hits > 0 && !m_closeRequested) {
            m_marks[button] = ButtonMark::Letter;
            m_view.markAnswerButton(button, ButtonMark::Letter);
        }
        return;
    }
    resetButtons();
    tell(Beep::None, BoxKind::Information, text(Text::Correct) + m_answerText);
    if (!proceed())
        return;
    OfferExplanation();
    if (!proceed())
        return;
    nextQuestion();
}

bool QuizEngine::solveQuestion()
{
    m_timer->stop();
    m_phase = Phase::Feedback;
    ++m_answered;
    m_view.showAnswered(m_answered);
    if (!RecordSolved()) {
        // Not booked, so not solved: the question waits again.
        --m_answered;
        m_view.showAnswered(m_answered);
        if (proceed()) {
            m_phase = Phase::Waiting;
            m_timer->start();
        }
        return false;
    }
    if (!proceed())
        return false;
    UpdateGauge();
    playSound(m_services.answerSound(soundAfterCorrect(m_wasWrong, m_gauge.value)));
    return true;
}

void QuizEngine::OKButtonClick()
{
    if (m_phase != Phase::Waiting || m_mode != AnswerMode::Typed)
        return;
    if (!m_services.quizOptions().caseSensitive) {
        const QLocale locale = QLocale::system();
        m_view.setTypedAnswer(locale.toLower(m_view.typedAnswer()));
        for (int i = 0; i < 4; ++i)
            m_view.setAnswerViewText(i, locale.toLower(m_view.answerViewText(i)));
    }
    QStringList answers;
    for (int i = 0; i < 4; ++i)
        answers.append(m_view.answerViewText(i));
    if (m_noFeedback) {
        submitOnce(m_view.typedAnswer().isEmpty() || !typedAnswerMatches(m_view.typedAnswer(), answers));
        return;
    }
    if (!typedAnswerMatches(m_view.typedAnswer(), answers)) {
        playSound(m_services.answerSound(base::AnswerSound::No));
        if (!MarkWrong() || !proceed())
            return;
        m_view.selectTypedAnswer();
        return;
    }

    if (!solveQuestion())
        return;
    const int b = CurrentBase();
    if (!m_lines.value(b + 2).isEmpty()) {
        tell(Beep::None, BoxKind::Information, text(Text::Yes) + m_solution + text(Text::IsCorrect));
        if (!proceed())
            return;
        if (!m_answerText.isEmpty()) {
            tell(Beep::None, BoxKind::Information, m_answerText);
            if (!proceed())
                return;
        }
    } else {
        tell(Beep::None, BoxKind::Information, text(Text::Correct) + m_answerText);
        if (!proceed())
            return;
    }
    OfferExplanation();
    if (!proceed())
        return;
    m_view.setTypedAnswer(QString());
    nextQuestion();
}

void QuizEngine::SendButtonClick(const std::array<bool, 4> &down)
{
    if (!m_noFeedback || m_phase != Phase::Waiting || m_mode != AnswerMode::Choice)
        return;
    int pressed = 0;
    int hits = 0;
    for (int i = 0; i < 4; ++i) {
        if (!down[i])
            continue;
        ++pressed;
        hits += hitsFor(m_markerLine, QChar(u'0' + i));
    }
    // A wrong answer chosen, or a right one left out.
    submitOnce(hits != pressed || hits != m_markerLine.size());
}

void QuizEngine::submitOnce(bool wrong)
{
    m_timer->stop();
    m_phase = Phase::Feedback;
    auto waitAgain = [this] {
        if (proceed()) {
            m_phase = Phase::Waiting;
            m_timer->start();
        }
    };
    // Booked as wrong before the answer counts, so the solved booking counts the mistake.
    if (wrong && !MarkWrong()) {
        waitAgain();
        return;
    }
    if (!proceed())
        return;
    ++m_answered;
    m_view.showAnswered(m_answered);
    if (!RecordSolved()) {
        --m_answered;
        m_view.showAnswered(m_answered);
        waitAgain();
        return;
    }
    if (!proceed())
        return;
    if (m_mode == AnswerMode::Typed)
        m_view.setTypedAnswer(QString());
    nextQuestion();
}

void QuizEngine::LoesungButtonClick()
{
    if (m_phase != Phase::Waiting || m_mode != AnswerMode::Typed)
        return;
    tell(Beep::None, BoxKind::Information, m_solution + text(Text::IsCorrect));
    if (!proceed())
        return;
    if (!MarkWrong() || !proceed())
        return;
    m_view.selectTypedAnswer();
}

void QuizEngine::BitBtn5Click()
{
    if (m_phase != Phase::Waiting || m_hint.isEmpty())
        return;
    tell(Beep::None, BoxKind::Information, m_hint);
    proceed();
}

void QuizEngine::UpdateGauge()
{
    m_gauge = Gauge::of(m_answered, m_mistakes);
    m_view.showGauge(m_gauge);
}

void QuizEngine::OfferExplanation()
{
    if (m_explanation.isEmpty() || m_services.quizOptions().noExplanations)
        return;
    const Button answer = ask(Beep::Question, BoxKind::Confirmation, text(Text::KnowMore), Button::Yes | Button::No);
    if (!proceed() || answer != Button::Yes)
        return;
    const ExplanationTarget target = ExplanationTarget::resolve(m_quizFolder, m_explanation);
    switch (target.kind) {
    case ExplanationTarget::Kind::Viewer: {
        ModalCall modal(*this);
        m_view.showDocument(target.path);
        break;
    }
    case ExplanationTarget::Kind::Desktop:
        m_view.openExternally(target.path);
        m_services.minimiseMainWindow();
        ask(Beep::None, BoxKind::Confirmation, text(Text::Continue), Button::Ok);
        m_services.restoreMainWindow();
        break;
    case ExplanationTarget::Kind::Missing:
    case ExplanationTarget::Kind::Refused:
        // Nothing the quiz may open: as if there were no such document.
        tell(Beep::Error, BoxKind::Error,
             text(Text::FileNotFound) + m_quizFolder + QStringLiteral("Knowledge/") + m_explanation);
        break;
    }
}

// --- Booking ----------------------------------------------------------------------------------

bool QuizEngine::RecordSolved()
{
    std::optional<StateRow> row;
    if (!rowOfQuestion(m_current + 1, row))
        return false;
    const bool wasWrong = row && row->falsch;
    const int mistakes = m_mistakes + (wasWrong ? 1 : 0);
    bool ok = false;
    {
        ModalCall modal(*this);
        // Without a row (deleted behind the window's back) the exercise's counters still count.
        ok = m_db->questionSolved(m_datNr, records::Progress{m_answered, mistakes, m_elapsed},
                                  row ? row->SpielStandNr : -1, m_elapsed - m_bookedZeit);
    }
    if (!ok)
        return false;
    if (m_current + 1 < m_pending.size())
        --m_pending[m_current + 1];
    m_mistakes = mistakes;
    if (!m_noFeedback)
        m_wasWrong = wasWrong;
    m_bookedZeit = m_elapsed;
    return true;
}

bool QuizEngine::MarkWrong()
{
    ModalCall modal(*this);
    if (!m_db->markWrong(m_currentState.SpielStandNr))
        return false;
    m_currentState.falsch = true;
    return true;
}

bool QuizEngine::BookQuestionTime()
{
    if (m_datNr == 0)
        return true;
    std::optional<StateRow> row;
    if (m_current >= 0 && !rowOfQuestion(m_current + 1, row))
        return false;
    bool ok = false;
    {
        ModalCall modal(*this);
        ok = m_db->bookTime(m_datNr, m_elapsed, row ? std::optional<qint64>(row->SpielStandNr) : std::nullopt,
                            m_elapsed - m_bookedZeit);
    }
    if (ok)
        m_bookedZeit = m_elapsed;
    return ok;
}

// --- Skip, clock, finish, close ---------------------------------------------------------------

void QuizEngine::SkipButtonClick()
{
    if (m_phase != Phase::Waiting || !m_skipAllowed)
        return;
    m_timer->stop();
    if (!BookQuestionTime()) {
        if (proceed())
            m_timer->start();
        return;
    }
    if (!proceed())
        return;
    resetButtons();
    // Not the successor of a "C" question: the order rule applies only after an answer.
    m_current = -1;
    nextQuestion();
}

void QuizEngine::Timer1Timer()
{
    if (!m_timer->isActive())
        return;
    ++m_elapsed;
    m_view.showElapsed(m_elapsed);
    if (!m_limitEnabled)
        return;
    const int limit = std::max(1, m_services.quizOptions().timeLimitMinutes);
    const int position = std::min(100, int(qint64(m_elapsed) * 100 / (qint64(limit) * 60)));
    m_view.showLimitProgress(position);
    if (position < 100)
        return;
    m_timer->stop();
    if (m_modal > 0)
        m_limitPending = true;
    else
        reachTimeLimit();
}

void QuizEngine::reachTimeLimit()
{
    m_timer->stop();
    m_phase = Phase::Feedback;
    std::optional<QList<StateRow>> open;
    {
        ModalCall modal(*this);
        open = m_db->pendingStates(m_datNr);
    }
    if (!open || m_closeRequested) {
        if (!m_closeRequested)
            closeWindow();
        return;
    }
    const int n = int(open->size());
    const int limit = std::max(1, m_services.quizOptions().timeLimitMinutes);
    bool ok = false;
    {
        ModalCall modal(*this);
        ok = m_db->timeLimitReached(m_datNr, records::Progress{m_answered + n, m_mistakes + n, qint64(limit) * 60});
    }
    if (!ok || m_closeRequested) {
        if (!m_closeRequested)
            closeWindow();
        return;
    }
    m_answered += n;
    m_mistakes += n;
    m_bookedZeit = qint64(limit) * 60;
    m_view.showAnswered(m_answered);
    FinishExercise();
}

void QuizEngine::FinishExercise()
{
    m_timer->stop();
    playSound(base::Folders::programFolder() + QStringLiteral("finished.wav"));
    const qint64 score = m_unranked ? -1 : scoreOf(m_answered, m_mistakes);
    bool ok = false;
    {
        ModalCall modal(*this);
        ok = m_db->finishExercise(m_datNr, score);
    }
    if (!ok) {
        // Left unfinished, the exercise is finished when the learner comes back.
        closeWindow();
        return;
    }
    m_finalScore = score;
    m_phase = Phase::Finished;
    const base::QuizOptions options = m_services.quizOptions();
    if (m_unranked || options.noResultsTable || !m_services.hasResultsTable()) {
        tell(Beep::None, BoxKind::Information, text(Text::Congratulation));
    } else {
        ModalCall modal(*this);
        m_services.showResultsTable(m_quizFileName);
    }
    closeWindow();
}

void QuizEngine::ToolButton4Click()
{
    if (m_services.quizOptions().noResultsTable || !m_services.hasResultsTable())
        return;
    ModalCall modal(*this);
    m_services.showResultsTable(m_quizFileName);
}

void QuizEngine::closeWindow()
{
    if (m_closeRequested)
        return;
    m_closeRequested = true;
    m_timer->stop();
    m_view.closeWindow();
}

void QuizEngine::FormClose()
{
    if (m_phase == Phase::Closed)
        return;
    if (m_timer->isActive()) {
        m_timer->stop();
        BookQuestionTime();
    }
    m_closeRequested = true;
    m_phase = Phase::Closed;
}

} // namespace examora::quiz
