#include "QuizEngine.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <QTimer>

#include "ExerciseSetup.h"
#include "Explanation.h"
#include "QuizTexts.h"
#include "base/core/Clock.h"
#include "base/core/Folders.h"
#include "package/core/PackageReader.h"
#include "questionnaire/core/FileDialogs.h"
#include "questionnaire/core/MarkerLine.h"

namespace examora::quiz {

using base::Beep;
using base::BoxKind;
using base::Button;
using questionnaire::Questionnaire;
using records::StateRow;

/** One call that may wait for the learner, marked for as long as it lives (see ModalCalls). */
class ModalCall
{
public:
    explicit ModalCall(QuizEngine &engine) : m_scope(engine.m_calls) {}

private:
    ModalCalls::Scope m_scope;
};

QuizEngine::QuizEngine(QuizView &view, base::MainServices &services, QObject *parent)
    : QObject(parent), m_view(view), m_services(services), m_timer(new QTimer(this)),
      m_calls([this] { return proceed(); })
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

bool QuizEngine::tell(Beep beep, BoxKind kind, const QString &message)
{
    return m_calls([&] { base::Prompter::instance().inform(beep, kind, message); });
}

Button QuizEngine::ask(Beep beep, BoxKind kind, const QString &message, base::Buttons buttons)
{
    return m_calls.only([&] { return base::Prompter::instance().ask(beep, kind, message, buttons); });
}

bool QuizEngine::proceed()
{
    if (m_closeRequested || m_phase == Phase::Closed)
        return false;
    if (!m_calls.waiting() && m_limitPending) {
        m_limitPending = false;
        reachTimeLimit();
        return false;
    }
    return true;
}

bool QuizEngine::ensureTables()
{
    if (!m_tablesReady)
        m_tablesReady = m_calls.only([&] { return m_db->createMissingTables(); });
    return m_tablesReady;
}

// --- Creating, showing, opening ---------------------------------------------------------------

void QuizEngine::FormCreate()
{
    m_questionnaire.lines().clear();
    m_quizFile.clear();
    m_db = std::make_unique<QuizRecords>(base::Folders::databaseFolder());
    ensureTables();
    m_view.showToSolve(0);
    m_view.showAnswered(0);
    m_view.showGauge(Gauge{});
    m_view.showElapsed(0);
    m_view.setSkipEnabled(false);
    const base::QuizOptions options = m_services.quizOptions();
    // With "No results table" the button would do nothing: it looks so.
    m_view.setResultsEnabled(m_services.hasResultsTable() && !options.noResultsTable);
    m_view.showTimeLimit(options.timeLimit, options.timeLimitMinutes);
}

void QuizEngine::FormShow()
{
    // Records that cannot be used were said at creation: no exercise could be kept, so the window
    // goes again rather than asking for a questionnaire and saying it a second time.
    if (!m_tablesReady) {
        closeWindow();
        return;
    }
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
    // Cancelled is an answer too: the question on screen goes on.
    const std::optional<QString> chosen = m_calls.only([&] { return base::Prompter::instance().openFile(request); });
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
    m_picker.clear();
    m_limitPending = false;

    // A package is read first: its settings are in force before the options below are read. Its
    // questionnaire never touches the disk.
    std::optional<QStringList> packaged;
    if (package::isPackageFileName(m_quizFile)) {
        packaged = takeHandedOverPackage(m_quizFile);
        if (!packaged)
            packaged = readPackage();
        if (!packaged)
            return;
    }

    // 1., 2.
    const base::QuizOptions options = m_services.quizOptions();
    m_limitEnabled = options.timeLimit;
    m_view.showTimeLimit(options.timeLimit, options.timeLimitMinutes);
    m_view.showLimitProgress(0);
    const bool wantsOtherKind = m_noFeedback ? !options.noFeedback : options.noFeedback;
    // A package handed to the other kind of window was read here already: its password is not asked
    // again, nor are its settings applied twice.
    if (wantsOtherKind && packaged)
        handOverPackage(m_quizFile, *packaged);
    const bool otherKind = wantsOtherKind && (m_noFeedback ? m_services.openInFeedbackWindow(m_quizFile)
                                                           : m_services.openInNoFeedbackWindow(m_quizFile));
    handOverPackage({}, {});
    if (otherKind) {
        closeWindow();
        return;
    }

    // 3., 4.
    m_view.resetDisplay();
    const QFileInfo file(m_quizFile);
    m_quizFolder = base::Folders::withSlash(file.absolutePath());
    m_quizParentFolder = base::Folders::withSlash(QFileInfo(file.absolutePath()).absolutePath());

    // 5., 6. A file that is refused leaves no lines.
    const questionnaire::ReadResult read =
        packaged ? m_questionnaire.load(*packaged) : m_questionnaire.read(m_quizFile);
    m_fileAnswers.clear();
    if (!read.ok()) {
        m_calls.only([&] { questionnaire::reportReadError(read); });
        return;
    }

    // 7.
    m_skipAllowed = options.allowSkipping;
    m_view.setSkipEnabled(m_skipAllowed);
    m_view.showTitle(m_questionnaire.title(), m_questionnaire.author(), m_questionnaire.font());

    // 8.
    m_unranked = false;
    m_questionCount = m_toSolve = m_questionnaire.questionCount();
    m_picker.seed(m_seed ? *m_seed : quint32(base::Clock::instance().now().toMSecsSinceEpoch()));
    // Nothing to ask: no learner is asked for and nothing is written.
    if (m_questionCount == 0) {
        tell(Beep::Error, BoxKind::Error, text(Text::NoQuestionInFile));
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
        tell(Beep::Error, BoxKind::Error, text(Text::NoQuestionInFile));
        closeWindow();
        return;
    }

    // 12.
    const std::optional<QList<StateRow>> open = openRowsOrClose();
    if (!open)
        return;
    m_picker.count(m_questionnaire, *open);

    // 13.
    std::optional<StateRow> first;
    if (const std::optional<int> opening = m_picker.opening()) {
        if (!firstState(*opening + 1, true, first)) {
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
    PresentQuestion();
}

namespace {

// The lines of a package read by one quiz window and handed to the other kind, with the file's time
// so that a package replaced in between is read anew.
struct HandedOverPackage
{
    QString path;
    QDateTime modified;
    QStringList lines;
};

HandedOverPackage &handedOver()
{
    static HandedOverPackage package;
    return package;
}

} // namespace

void QuizEngine::handOverPackage(const QString &path, const QStringList &lines)
{
    handedOver() = {path, path.isEmpty() ? QDateTime() : QFileInfo(path).lastModified(), lines};
}

std::optional<QStringList> QuizEngine::takeHandedOverPackage(const QString &path)
{
    HandedOverPackage &package = handedOver();
    if (path.isEmpty() || package.path != path || package.modified != QFileInfo(path).lastModified())
        return std::nullopt;
    const QStringList lines = package.lines;
    package = {};
    return lines;
}

std::optional<QStringList> QuizEngine::readPackage()
{
    const package::ReadResult read = m_calls.only([&] { return package::ReadPackage(m_quizFile); });
    if (!proceed())
        return std::nullopt;
    if (!read.settings.isEmpty()) {
        QList<base::PackageOption> settings;
        for (const package::PackageSetting &setting : read.settings)
            settings.append({setting.name(), setting.value});
        // Switching prevent cheating off asks for the teacher password.
        if (!m_calls([&] { m_services.applyPackageSettings(settings); }))
            return std::nullopt;
    }
    if (const QString refused = read.unpackMessage();
        !refused.isEmpty() && !tell(Beep::Warning, BoxKind::Warning, refused))
        return std::nullopt;
    if (!read.ok()) {
        tell(Beep::Error, BoxKind::Error, read.message());
        return std::nullopt;
    }
    return read.lines;
}

bool QuizEngine::establishExercise()
{
    const QString fileName = QFileInfo(m_quizFile).fileName();
    ExerciseSetup setup(*m_db, m_view, m_calls);
    const std::optional<Exercise> exercise = setup.run(fileName, m_questionCount, m_noFeedback);
    if (setup.learnerAsked()) {
        m_playerKey = setup.playerKey();
        m_quizFileName = fileName;
    }
    if (!exercise)
        return false;
    m_unranked = exercise->unranked;
    m_answered = exercise->answered;
    m_mistakes = exercise->mistakes;
    m_elapsed = exercise->elapsed;
    m_bookedZeit = exercise->elapsed;
    m_toSolve = exercise->toSolve;
    m_datNr = exercise->datNr;
    m_newExerciseNr = exercise->created ? exercise->datNr : 0;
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
    std::optional<QList<StateRow>> open = m_calls([&] { return m_db->pendingStates(m_datNr); });
    if (!open && !m_closeRequested)
        closeWindow();
    return open;
}

bool QuizEngine::firstState(qint64 frageNo, bool openOnly, std::optional<StateRow> &row)
{
    return m_calls([&] { return m_db->firstState(m_datNr, frageNo, openOnly, row); });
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
        if (const std::optional<int> next = m_picker.follower(m_current, m_keepOrder)) {
            std::optional<StateRow> row;
            if (!firstState(*next + 1, true, row)) {
                if (!m_closeRequested)
                    closeWindow();
                return false;
            }
            if (row) {
                m_currentState = *row;
                m_current = *next;
                return true;
            }
        }
        // 3., 4.
        const std::optional<int> chosen = m_picker.draw();
        if (!chosen) {
            trainingRecordError();
            return false;
        }
        m_current = *chosen;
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
        m_picker.takeOne(m_current + 1);
    }
}

void QuizEngine::trainingRecordError()
{
    const Button answer =
        ask(Beep::Error, BoxKind::Error, text(Text::TrainingRecordError), Button::Ok | Button::Cancel);
    if (answer == Button::Ok && m_datNr != 0)
        m_calls.only([&] { return m_db->deleteExercise(m_datNr); });
    closeWindow();
}

void QuizEngine::PresentQuestion()
{
    if (m_closeRequested)
        return;
    const int k = m_current + 1;
    m_keepOrder = m_questionnaire.keepsOrder(k);
    if (m_questionnaire.question(k).isEmpty()) {
        removeEmptyQuestion();
        return;
    }
    if (m_services.quizOptions().mixAnswers) {
        std::array<QString, 4> before;
        for (int i = 0; i < 4; ++i)
            before[i] = m_questionnaire.answer(k, i);
        m_services.mixAnswers(m_questionnaire.lines(), Questionnaire::lineIndex(k));
        // Mixing trades the places of two answers; the same trade follows in the file's order.
        QList<int> moved;
        for (int i = 0; i < 4; ++i)
            if (m_questionnaire.answer(k, i) != before[i])
                moved << i;
        if (moved.size() == 2) {
            auto [entry, added] = m_fileAnswers.try_emplace(k, std::array<int, 4>{0, 1, 2, 3});
            std::swap(entry->second[moved[0]], entry->second[moved[1]]);
        }
    }
    // What each text says is decided here, so that every view judges and enables alike.
    m_texts = QuestionTexts::resolve(m_quizFolder, m_questionnaire, k);
    m_view.showQuestionTexts(m_texts);
    PrepareAnswers(k);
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
    const QList<int> &pending = m_picker.pending();
    for (int f = 1; f < pending.size(); ++f)
        if (f != frageNo && pending.at(f) > 0 && m_questionnaire.question(f).isEmpty())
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
        m_picker.drop(int(f));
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
        tell(Beep::Error, BoxKind::Error, text(Text::NoQuestionInFile));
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

void QuizEngine::PrepareAnswers(int k)
{
    m_markerLine = m_questionnaire.marker(k);
    m_hits = 0;
    m_solution.clear();
    resetButtons();
    if (questionnaire::marker::isTyped(m_markerLine)) {
        m_mode = AnswerMode::Typed;
        m_solution = solutionText(m_questionnaire.answer(k, 0), m_questionnaire.answer(k, 1),
                                  m_questionnaire.answer(k, 2), m_questionnaire.answer(k, 3), text(Text::Or));
    } else {
        m_mode = AnswerMode::Choice;
    }
    m_view.showAnswerMode(m_mode, m_texts.usableAnswers());
    m_answerText = m_questionnaire.answerText(k);
    m_hint = m_questionnaire.hint(k);
    m_explanation = m_questionnaire.explanation(k);
    m_view.setHintEnabled(!m_hint.isEmpty());
}

void QuizEngine::nextQuestion()
{
    if (PickNextQuestion() && m_answered != m_toSolve)
        PresentQuestion();
}

// --- Answers ----------------------------------------------------------------------------------

void QuizEngine::BitBtnClick(int button)
{
    if (m_noFeedback || m_phase != Phase::Waiting || m_mode != AnswerMode::Choice || button < 0 || button > 3)
        return;
    // A marked button ignores clicks; C and D are usable only when their answers say something.
    if (m_marks[button] != ButtonMark::Letter || !m_texts.usableAnswers()[button])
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
        if (!MarkWrong({button}) || !proceed())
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
    if (!tell(Beep::None, BoxKind::Information, text(Text::Correct) + m_answerText))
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
    // Without case: the learner sees the answer lowered, and it is compared with the lowered texts.
    const bool caseSensitive = m_services.quizOptions().caseSensitive;
    const QLocale locale = QLocale::system();
    if (!caseSensitive)
        m_view.setTypedAnswer(locale.toLower(m_view.typedAnswer()));
    QStringList answers;
    for (int i = 0; i < 4; ++i)
        answers.append(caseSensitive ? m_texts.answer(i).text : locale.toLower(m_texts.answer(i).text));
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
    // Answer B filled: the question has alternatives, all of which are named.
    if (!m_questionnaire.answer(m_current + 1, 1).isEmpty()) {
        if (!tell(Beep::None, BoxKind::Information, text(Text::Yes) + m_solution + text(Text::IsCorrect)))
            return;
        if (!m_answerText.isEmpty()) {
            if (!tell(Beep::None, BoxKind::Information, m_answerText))
                return;
        }
    } else {
        if (!tell(Beep::None, BoxKind::Information, text(Text::Correct) + m_answerText))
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
    QList<int> wrongButtons;
    for (int i = 0; i < 4; ++i) {
        if (!down[i])
            continue;
        ++pressed;
        const int h = hitsFor(m_markerLine, QChar(u'0' + i));
        hits += h;
        if (h == 0)
            wrongButtons << i;
    }
    // A wrong answer chosen, or a right one left out (which clicks nothing wrong to record).
    submitOnce(hits != pressed || hits != m_markerLine.size(), wrongButtons);
}

void QuizEngine::submitOnce(bool wrong, const QList<int> &wrongButtons)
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
    if (wrong && !MarkWrong(wrongButtons)) {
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
    if (!tell(Beep::None, BoxKind::Information, m_solution + text(Text::IsCorrect)))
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
    case ExplanationTarget::Kind::Viewer:
        m_calls.only([&] { m_view.showDocument(target.path); });
        break;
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
    // Without a row (deleted behind the window's back) the exercise's counters still count.
    if (!m_calls.only([&] {
            return m_db->questionSolved(m_datNr, records::Progress{m_answered, mistakes, m_elapsed},
                                        row ? row->SpielStandNr : -1, m_elapsed - m_bookedZeit);
        }))
        return false;
    m_picker.takeOne(m_current + 1);
    m_mistakes = mistakes;
    if (!m_noFeedback)
        m_wasWrong = wasWrong;
    m_bookedZeit = m_elapsed;
    return true;
}

int QuizEngine::fileAnswer(int k, int button) const
{
    const auto found = m_fileAnswers.find(k);
    return found == m_fileAnswers.end() ? button : found->second[button];
}

bool QuizEngine::MarkWrong(const QList<int> &buttons)
{
    QList<int> choices;
    for (const int button : buttons)
        choices << fileAnswer(m_current + 1, button);
    if (!m_calls.only([&] { return m_db->markWrong(m_currentState.SpielStandNr, choices); }))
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
    const bool ok = m_calls.only([&] {
        return m_db->bookTime(m_datNr, m_elapsed, row ? std::optional<qint64>(row->SpielStandNr) : std::nullopt,
                              m_elapsed - m_bookedZeit);
    });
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
    if (m_calls.waiting())
        m_limitPending = true;
    else
        reachTimeLimit();
}

void QuizEngine::reachTimeLimit()
{
    m_timer->stop();
    m_phase = Phase::Feedback;
    const std::optional<QList<StateRow>> open = m_calls.only([&] { return m_db->pendingStates(m_datNr); });
    if (!open || m_closeRequested) {
        if (!m_closeRequested)
            closeWindow();
        return;
    }
    const int n = int(open->size());
    const int limit = std::max(1, m_services.quizOptions().timeLimitMinutes);
    const bool ok = m_calls.only([&] {
        return m_db->timeLimitReached(m_datNr, records::Progress{m_answered + n, m_mistakes + n, qint64(limit) * 60});
    });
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
    if (!m_calls.only([&] { return m_db->finishExercise(m_datNr, score); })) {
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
        m_calls.only([&] { m_services.showResultsTable(m_quizFileName); });
    }
    closeWindow();
}

void QuizEngine::ToolButton4Click()
{
    if (m_services.quizOptions().noResultsTable || !m_services.hasResultsTable())
        return;
    m_calls.only([&] { m_services.showResultsTable(m_quizFileName); });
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
