/*
 * Runs a quiz file in a terminal. runQuiz parses the command line, points the records at a folder
 * or a server, and drives a QuizEngine through a TerminalView that prints what the quiz window
 * would show. One Input object is shared by the view, the message-box callback and the main loop,
 * so each reads the next line of stdin just when the engine asks for it. Message boxes go through
 * a ScriptedPrompter whose callback prints the box and picks a button from a "y"/"n" line.
 * Wall-clock seconds are replayed as engine timer ticks after every line read.
 */
#include <array>
#include <optional>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include "Commands.h"
#include "RecordsPlace.h"
#include "base/core/Folders.h"
#include "base/core/InterfaceTexts.h"
#include "base/core/ScriptedPrompter.h"
#include "base/core/TextFile.h"
#include "quiz/core/QuizEngine.h"
#include "quiz/core/QuizTexts.h"
#include "quiz/core/QuizView.h"
#include "quiz/core/StandaloneServices.h"
#include "shell/core/SettingsFile.h"

namespace examora::cli {

namespace {

using quiz::AnswerMode;
using quiz::QuizEngine;

constexpr int ExitSuccess = 0;

const char *const QuizUsage =
    "usage: examora-cli quiz FILE [--data-root DIR] [--database postgresql://user@host:port/db] [--seed N]\n"
    "                        [--no-feedback]\n";

/** Standard input, one line at a time; nothing more once it has ended. */
class Input
{
public:
    explicit Input(QTextStream &in) : m_in(in) {}
    // Returns the next line, or nullopt from the first failed read onward.
    std::optional<QString> line()
    {
        if (m_ended)
            return std::nullopt;
        QString text;
        if (!m_in.readLineInto(&text)) {
            // Once set, the flag makes every later call, from the view, the prompter or the loop,
            // return nullopt without touching the stream.
            m_ended = true;
            return std::nullopt;
        }
        return text;
    }
    bool ended() const { return m_ended; }

private:
    QTextStream &m_in;
    bool m_ended = false;
};

/** The quiz window in a terminal: it prints what the window would show and reads the learner's lines. */
class TerminalView : public quiz::QuizView
{
public:
    TerminalView(Input &input, QTextStream &out) : m_input(input), m_out(out) {}

    // Set only by closeWindow; runQuiz leaves its loop and stops delivering ticks once it is true.
    bool closed = false;

    void setCaption(const QString &) override {}
    void closeWindow() override { closed = true; }
    // Clearing the typed text keeps a reply to one question from being submitted again with the
    // next.
    void resetDisplay() override { m_typed.clear(); }
    void showTitle(const QString &title, const QString &author, const QString &) override
    {
        print(title);
        if (!author.isEmpty())
            print(author);
    }
    // The texts are only stored here; nothing is printed until showAnswerMode, because only then
    // is it known whether the answers may be shown.
    void showQuestionTexts(const quiz::QuestionTexts &texts) override
    {
        // What the texts say: a document named by a line is printed as the text it holds.
        m_question = texts.question().text;
        for (int i = 0; i < 4; ++i)
            m_answers[i] = texts.answer(i).text;
    }
    // Prints a blank line, the question and, in Choice mode, each non-empty answer as "A: ...",
    // "B: ..." and so on; the per-button flags are ignored.
    void showAnswerMode(AnswerMode mode, const std::array<bool, 4> &) override
    {
        m_mode = mode;
        print(QString());
        print(m_question);
        // A typed question keeps its answers to itself.
        if (mode == AnswerMode::Choice)
            for (int i = 0; i < 4; ++i)
                if (!m_answers[i].isEmpty())
                    print(QChar(u'A' + i) + QStringLiteral(": ") + m_answers[i]);
    }
    // A Letter mark leaves the plain letter, so nothing is printed; any other mark prints, for
    // example, "C: " followed by that mark's caption.
    void markAnswerButton(int i, quiz::ButtonMark mark) override
    {
        if (mark != quiz::ButtonMark::Letter)
            print(QChar(u'A' + i) + QStringLiteral(": ") + quiz::markCaption(mark));
    }
    void setHintEnabled(bool enabled) override { m_hint = enabled; }
    void setSkipEnabled(bool enabled) override { m_skip = enabled; }
    void setResultsEnabled(bool) override {}
    QString typedAnswer() const override { return m_typed; }
    void setTypedAnswer(const QString &text) override { m_typed = text; }
    void selectTypedAnswer() override {}
    void showToSolve(int) override {}
    void showAnswered(int) override {}
    void showGauge(const quiz::Gauge &) override {}
    void showElapsed(int) override {}
    void showTimeLimit(bool, int) override {}
    void showLimitProgress(int) override {}

    // Reads two lines: the name first, then the id. An empty name line or ended input gives
    // defaultName; the id falls back to defaultId only when input has ended.
    QString askPlayer(const QList<quiz::KnownName> &, const QString &defaultName, const QString &defaultId) override
    {
        // An empty line keeps what the field holds, as the dialog's OK does.
        print(quiz::text(quiz::Text::WhatsYourName));
        const std::optional<QString> name = m_input.line();
        print(quiz::text(quiz::Text::IdNumber));
        const std::optional<QString> id = m_input.line();
        return quiz::playerKey(name && !name->isEmpty() ? *name : defaultName, id ? *id : defaultId);
    }

    // Reads lines until one is understood. An empty line or ended input gives a default
    // RepetitionChoice (a new exercise). "all" in any case gives All. A number from 1 to the list
    // size picks that entry's DatNr; with three entries, "2" picks exercises[1]. Any other line is
    // ignored, and another line is read.
    quiz::RepetitionChoice chooseRepetition(const QList<quiz::RepetitionEntry> &exercises) override
    {
        print(forTerminal(QStringLiteral(
            "If you want to repeat only the questions, you answered \r\nwrong, then choose a lesson here!")));
        for (int i = 0; i < exercises.size(); ++i)
            print(QStringLiteral("%1: %2  %3")
                      .arg(i + 1)
                      .arg(exercises[i].F)
                      .arg(quiz::exerciseDate(exercises[i].Datum)));
        print(QStringLiteral("(a number, \"all\", or an empty line for a new exercise)"));
        for (;;) {
            const std::optional<QString> line = m_input.line();
            if (!line || line->trimmed().isEmpty())
                return {};
            if (line->trimmed().compare(QLatin1String("all"), Qt::CaseInsensitive) == 0)
                return {quiz::RepetitionChoice::Kind::All, 0};
            bool ok = false;
            const int n = line->trimmed().toInt(&ok);
            if (ok && n >= 1 && n <= exercises.size())
                return {quiz::RepetitionChoice::Kind::Exercise, exercises[n - 1].DatNr};
        }
    }

    void showDocument(const QString &path) override { showFile(path); }
    void openExternally(const QString &path) override { showFile(path); }

    AnswerMode mode() const { return m_mode; }
    bool hintEnabled() const { return m_hint; }
    bool skipEnabled() const { return m_skip; }

    // Flushing after each line keeps the output in step with the lines the learner reads and
    // types.
    void print(const QString &text)
    {
        m_out << text << '\n';
        m_out.flush();
    }

private:
    // The suffix test ignores case, so "NOTES.TXT" is printed too; a .txt file that cannot be
    // opened falls through to printing its path.
    void showFile(const QString &path)
    {
        // Plain text is printed; other documents are named for the learner to open.
        if (QFileInfo(path).suffix().compare(QLatin1String("txt"), Qt::CaseInsensitive) == 0) {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly)) {
                for (const QString &line : base::splitLines(base::decodePlainText(file.readAll())))
                    print(line);
                return;
            }
        }
        print(path);
    }

    Input &m_input;
    QTextStream &m_out;
    QString m_question;
    std::array<QString, 4> m_answers;
    AnswerMode m_mode = AnswerMode::Choice;
    QString m_typed;
    bool m_hint = false;
    bool m_skip = false;
};

/** The options of the program's settings file, read without creating or changing it. */
base::QuizOptions settingsOptions()
{
    shell::SettingsFile settings;
    const QString path = shell::SettingsFile::defaultPath();
    QStringList lines;
    if (QFileInfo(path).isFile() && base::readMixedLines(path, lines))
        for (int i = 0; i < lines.size(); ++i)
            settings.setLine(i, lines[i]);
    const shell::OptionSettings o = settings.readOptions();
    base::QuizOptions options;
    options.sound = o.sound;
    options.caseSensitive = o.caseSensitive;
    options.timeLimit = o.timeLimit;
    options.timeLimitMinutes = o.timeLimitMinutes;
    options.allowSkipping = o.allowSkipping;
    options.mixAnswers = o.mixAnswers;
    options.noFeedback = o.noFeedback;
    options.noResultsTable = o.noResultsTable;
    options.autoIdNo = o.autoIdNo;
    // The settings file has no line for "No explanations"; the main window starts with it off.
    options.noExplanations = false;
    return options;
}

} // namespace

// Checks the arguments and the file, sets up the records location, view, prompter and engine in
// that order, then runs the question loop until the window closes, the engine leaves Waiting or
// stdin ends. The exit code is failure on any usage problem, error box, or abandoned busy
// database.
int runQuiz(const QStringList &given, QTextStream &in, QTextStream &out, QTextStream &err)
{
    QStringList args = given;
    std::optional<records::Location> server;
    // The --database option and its value are removed here, so the loop below never sees them.
    if (!takeDatabaseOption(args, server, err)) {
        err << QuizUsage;
        return ExitFailure;
    }
    QString file;
    QString dataRoot;
    std::optional<quint32> seed;
    bool noFeedback = false;
    // The first argument not starting with "--" is the quiz file. A second such argument, an
    // unknown option, or "--data-root"/"--seed" given as the last argument (no value follows) all
    // end in the usage text.
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (a == QLatin1String("--no-feedback")) {
            noFeedback = true;
        } else if (a == QLatin1String("--data-root") && i + 1 < args.size()) {
            dataRoot = args.at(++i);
        } else if (a == QLatin1String("--seed") && i + 1 < args.size()) {
            bool ok = false;
            // A non-numeric or negative seed fails toUInt and is a usage error; a valid one is
            // kept for both answer mixing and the engine.
            seed = args.at(++i).toUInt(&ok);
            if (!ok) {
                err << QuizUsage;
                return ExitFailure;
            }
        } else if (!a.startsWith(QLatin1String("--")) && file.isEmpty()) {
            file = a;
        } else {
            err << QuizUsage;
            return ExitFailure;
        }
    }
    if (file.isEmpty()) {
        err << QuizUsage;
        return ExitFailure;
    }
    if (!QFileInfo(file).isFile()) {
        err << forTerminal(base::InterfaceTexts::text(base::Text::FileNotFound) + file) << '\n';
        return ExitFailure;
    }
    if (!dataRoot.isEmpty())
        base::Folders::setDataRoot(base::Folders::withSlash(QFileInfo(dataRoot).absoluteFilePath()));
    // The quiz engine opens the data root's records: on the server, when one is given.
    records::Location::setServerInUse(server);

    Input input(in);
    TerminalView view(input, out);

    // Every box is printed with the window's text (errors to stderr); a question is answered with
    // a line "y" or "n", and the end of the input means "n".
    base::ScriptedPrompter prompter;
    bool failed = false;
    prompter.onBox = [&](const base::ScriptedPrompter::Box &box) {
        const QString text = forTerminal(box.text);
        // A box counts as a question unless its buttons are exactly Ok or none at all.
        const bool question = box.buttons != base::Buttons(base::Button::Ok) && box.buttons != base::Buttons();
        const QString shown = text + (question ? QStringLiteral(" [y/n]") : QString());
        if (box.kind == base::BoxKind::Error) {
            err << shown << '\n';
            err.flush();
            // An error box makes the whole run exit with failure, even if the quiz later finishes.
            failed = true;
        } else {
            view.print(shown);
        }
        base::Button answer = base::Button::Ok;
        if (question) {
            const std::optional<QString> line = input.line();
            const bool yes = line && line->trimmed().compare(QLatin1String("y"), Qt::CaseInsensitive) == 0;
            // "y" (trimmed, any case) picks Yes when offered, otherwise Ok. Any other line, or
            // ended input, picks No if offered, otherwise Cancel.
            if (box.buttons.testFlag(base::Button::Yes))
                answer = yes ? base::Button::Yes
                             : (box.buttons.testFlag(base::Button::No) ? base::Button::No : base::Button::Cancel);
            else
                answer = yes ? base::Button::Ok : base::Button::Cancel;
        }
        // A busy database that the learner gives up on is a booking that failed.
        if (box.text == base::InterfaceTexts::text(base::Text::DatabaseBusyTryAgain) && answer != base::Button::Yes)
            failed = true;
        prompter.answers.prepend(answer);
    };

    quiz::StandaloneServices services;
    services.options = settingsOptions();
    // The terminal has one kind of window: the one asked for, whatever the settings say.
    services.options.noFeedback = noFeedback;
    services.openingFile = true;
    if (seed)
        services.seedMixing(*seed);

    // The no-feedback flag, the seed and FormCreate are all applied before OpenQuizFile loads the
    // file.
    QuizEngine engine(view, services);
    engine.setNoFeedback(noFeedback);
    engine.setSeed(seed);
    engine.FormCreate();
    engine.OpenQuizFile(file);

    // The clock ticks with the seconds that pass while the learner thinks.
    QElapsedTimer clock;
    clock.start();
    qint64 ticked = 0;
    // Fires one tick per whole second elapsed but not yet counted. With 2 ticks counted and 5400
    // ms elapsed, seconds is 5, so ticks 2, 3 and 4 fire. A tick that arrives while the clock is
    // stopped or the window is closed is still counted, so that time is dropped rather than
    // delivered later.
    auto catchUp = [&] {
        const qint64 seconds = clock.elapsed() / 1000;
        for (; ticked < seconds; ++ticked)
            if (!view.closed && engine.clockRunning())
                engine.Timer1Timer();
    };

    while (!view.closed && engine.phase() == QuizEngine::Phase::Waiting) {
        const std::optional<QString> line = input.line();
        // Ticks are delivered after the read, so the seconds spent waiting for the line reach the
        // engine before the action is applied.
        catchUp();
        if (!line) {
            // The learner left: the window closes, the exercise stays unfinished.
            engine.FormClose();
            return failed ? ExitFailure : ExitSuccess;
        }
        // The ticks just delivered may have closed the window or ended the exercise, for example
        // on a time limit, so the line is not applied.
        if (view.closed || engine.phase() != QuizEngine::Phase::Waiting)
            break;
        const QString action = *line;
        // "?" asks for a hint and ">" skips, each only when the view has that button enabled; "!"
        // shows the solution only in Typed mode. In any other case, these characters are treated
        // as an ordinary answer.
        if (action == QLatin1String("?") && view.hintEnabled()) {
            engine.BitBtn5Click();
        } else if (action == QLatin1String("!") && view.mode() == AnswerMode::Typed) {
            engine.LoesungButtonClick();
        } else if (action == QLatin1String(">") && view.skipEnabled()) {
            engine.SkipButtonClick();
        } else if (view.mode() == AnswerMode::Typed) {
            // In Typed mode the whole line, untrimmed, becomes the answer.
            view.setTypedAnswer(action);
            engine.OKButtonClick();
        } else if (noFeedback) {
            // One submission: the letters chosen (any order, either case), an empty line for none.
            std::array<bool, 4> down{};
            // "db" becomes "DB" and sets down[3] and down[1]; characters other than A to D are
            // ignored.
            for (const QChar c : action.trimmed().toUpper())
                if (c >= u'A' && c <= u'D')
                    down[c.unicode() - u'A'] = true;
            engine.SendButtonClick(down);
        } else {
            // With feedback, only a single letter A to D after trimming is a click; anything else
            // is ignored and the next line is read.
            const QString letter = action.trimmed().toUpper();
            if (letter.size() == 1 && letter.at(0) >= u'A' && letter.at(0) <= u'D')
                engine.BitBtnClick(letter.at(0).unicode() - u'A');
        }
    }
    engine.FormClose();
    // A score is printed whenever the engine has one. Without a score, success needs both no
    // failure and a Finished phase.
    if (engine.finalScore()) {
        out << "Score: " << *engine.finalScore() << '\n';
        return failed ? ExitFailure : ExitSuccess;
    }
    return failed || engine.phase() != QuizEngine::Phase::Finished ? ExitFailure : ExitSuccess;
}

} // namespace examora::cli
