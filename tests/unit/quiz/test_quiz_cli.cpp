/*
 * Runs the examora-cli quiz command as a child process, with the learner's lines piped to its
 * input, and checks its output, error text, exit code and the records it writes. Terminal owns a
 * temporary folder and splits it into a program folder, named to the child through
 * EXAMORA_PROGRAM_FOLDER, and a separate data root for the database. It writes questionnaires and
 * settings files, and quiz() adds the data root and a fixed seed to every run. The tests cover
 * scoring with and without feedback, resuming after input ends early, a failed booking, typed
 * answers with hints and documents, settings switches, seeded mixing, repetitions, and rejected
 * arguments or files.
 */
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTest>

#include "TestPaths.h"
#include "common/CliRun.h"
#include "common/QuizFixture.h"

using quiztest::Question;

namespace {

using clitest::Cli;
using clitest::Run;

/** The terminal companion as a learner runs it: a program folder of its own, lines typed in. */
class Terminal
{
public:
    // Only the program folder is made here. The data root and the database inside it are left for
    // the CLI to create.
    Terminal() { QDir().mkpath(programFolder()); }

    QString programFolder() const { return m_dir.path() + "/program/"; }
    QString dataRoot() const { return m_dir.path() + "/server/"; }
    QString databaseFile() const { return dataRoot() + "Tallyrix/Tallyrix.sqlite"; }

    // A file that cannot be written stops the whole test binary through qFatal, not just the
    // current test.
    QString write(const QString &name, const QStringList &lines) const
    {
        const QString file = m_dir.path() + "/" + name;
        if (!examora::base::writeLines1252(file, lines))
            qFatal("cannot write %s", qPrintable(file));
        return file;
    }

    /** Settings file lines of the program folder (line number, text). */
    void settings(const QMap<int, QString> &lines) const
    {
        QStringList all;
        for (int i = 0; i < 44; ++i)
            all << lines.value(i);
        examora::base::writeLines1252(programFolder() + "Examora.ini", all);
    }

    // All input is written and the channel is closed before waiting, so the CLI reaches end of
    // input after the last line. A run still going after 60 seconds gives a default Run. A crash
    // reports exit code -1, so it can never pass as 0 or 2.
    Run run(const QStringList &args, const QString &input) const
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("EXAMORA_PROGRAM_FOLDER", programFolder());
        p.setProcessEnvironment(env);
        p.start(Cli, QStringList{"quiz"} + args);
        p.write(input.toUtf8());
        p.closeWriteChannel();
        if (!p.waitForFinished(60000))
            return {};
        return Run{p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                   QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
    }
    // Every run uses seed 5, so two runs over the same files produce the same order, which
    // aSeedRepeatsTheMixedAnswers relies on.
    Run quiz(const QString &file, const QString &input, const QStringList &more = {}) const
    {
        return run(QStringList{file, "--data-root", dataRoot(), "--seed", "5"} + more, input);
    }

private:
    QTemporaryDir m_dir;
};

// Both questions have A right (marker "0"). The empty third answer of the first question checks
// that blank answers are not listed.
QStringList twoChoices()
{
    return quiztest::questionnaireLines(
        {Question::choice("Largest planet?", {"Jupiter", "Mars", "", "Venus"}, "0").withAnswerText("By far."),
         Question::choice("Nearest star?", {"The Sun", "Sirius"}, "0").withHint("It rises every morning.")});
}

} // namespace

class TestQuizCli : public QObject
{
    Q_OBJECT

private slots:
    void answersToTheScore_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("score");
        QTest::addColumn<QString>("exercise");
        // The input gives the name and the ID number, then one letter per attempt. Lower-case "a"
        // is accepted.
        QTest::newRow("all right") << "Anna\n17\nA\na\n"
                                   << "Score: 100"
                                   << "2|0|100|1";
        // With feedback, the wrong B leaves the question open and A solves it. The first attempt
        // was wrong, so one of two right gives a score of 50 with one mistake.
        QTest::newRow("one wrong click first") << "Anna\n17\nB\nA\nA\n"
                                               << "Score: 50"
                                               << "2|1|50|1";
    }
    void answersToTheScore()
    {
        QFETCH(QString, input);
        QFETCH(QString, score);
        QFETCH(QString, exercise);
        Terminal t;
        const Run r = t.quiz(t.write("Space.qze", twoChoices()), input);
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
        QStringList lines = r.out.split('\n');
        QVERIFY(lines.contains("What´s your name?"));
        QVERIFY(lines.contains("ID Number?"));
        QVERIFY(lines.contains("Largest planet?"));
        QVERIFY(lines.contains("A: Jupiter"));
        QVERIFY(lines.contains("D: Venus"));
        QVERIFY(!lines.contains("C: ")); // an empty answer is left out
        QVERIFY(lines.contains("Congratulation, you have answered all questions!"));
        // The output ends with a newline, so the last element is empty and the score is the line
        // before it.
        QCOMPARE(lines.value(lines.size() - 2), score);
        // The wrong click is marked with an X beside its letter.
        if (score.endsWith("50"))
            QVERIFY(lines.contains("B: X"));
        quiztest::Records records(t.databaseFile());
        QCOMPARE(records.value("SELECT A, F, Score, fertig FROM Dat"), exercise);
        // Name holds the name and the ID joined by a comma, and Datei holds only the file name,
        // not its folder.
        QCOMPARE(records.value("SELECT Name, Datei FROM Namen"), QStringLiteral("Anna,17|Space.qze"));
        // The records went to the data root, not to the program folder.
        QVERIFY(!QFileInfo::exists(t.programFolder() + "Tallyrix/Tallyrix.sqlite"));
    }

    void noFeedbackTakesOneLineOfLettersPerQuestion_data()
    {
        QTest::addColumn<QString>("answers");
        QTest::addColumn<QString>("exercise");
        // Planets: B and D are right; Sun: A is right.
        QTest::newRow("both right") << "db\na\n"
                                    << "2|0|100|1";
        QTest::newRow("one of two chosen") << "B\nA\n"
                                           << "2|1|50|1";
        // An empty line submits no choice, which is wrong for a question with marked answers.
        QTest::newRow("nothing chosen") << "\nA\n"
                                        << "2|1|50|1";
        QTest::newRow("one too many") << "ABD\nA\n"
                                      << "2|1|50|1";
    }
    void noFeedbackTakesOneLineOfLettersPerQuestion()
    {
        QFETCH(QString, answers);
        QFETCH(QString, exercise);
        Terminal t;
        const QString file = t.write(
            "Planets.qze",
            quiztest::questionnaireLines(
                // "C": asked first, then the next one, whatever the random choice.
                {Question::choice("Which have rings?", {"Mars", "Saturn", "Venus", "Uranus"}, "13").withOrder("C"),
                 Question::choice("Nearest star?", {"The Sun", "Sirius"}, "0")}));
        // In this mode each question takes exactly one line, so no line is spent on a retry.
        const Run r = t.quiz(file, "Anna\n17\n" + answers, {"--no-feedback"});
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
        const QStringList lines = r.out.split('\n');
        // Nothing is said after an answer: no marks, no "Correct!".
        QVERIFY(!lines.contains("B: X"));
        QVERIFY(!lines.contains("B: OK"));
        QVERIFY(std::none_of(lines.begin(), lines.end(), [](const QString &l) { return l.startsWith("Correct!"); }));
        QVERIFY(lines.contains("Congratulation, you have answered all questions!"));
        QCOMPARE(lines.value(lines.size() - 2), exercise.endsWith("100|1") ? "Score: 100" : "Score: 50");
        quiztest::Records records(t.databaseFile());
        QCOMPARE(records.value("SELECT A, F, Score, fertig FROM Dat"), exercise);
    }

    void endOfInputLeavesTheExerciseToResume()
    {
        Terminal t;
        const QString file = t.write("Space.qze", twoChoices());
        Run r = t.quiz(file, "Anna\n17\nA\n");
        // Input ending after one answer is a normal exit, with no score and the exercise stored
        // unfinished with one answer.
        QCOMPARE(r.exitCode, 0);
        QVERIFY(!r.out.contains("Score:"));
        {
            quiztest::Records records(t.databaseFile());
            QCOMPARE(records.value("SELECT A, fertig FROM Dat"), QStringLiteral("1|0"));
        }
        r = t.quiz(file, "Anna\n17\nA\n");
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.out.contains("Welcome for continuation of your lesson of the "), qPrintable(r.out));
        // The resumed run needs only the second question, and A answers it right, finishing with
        // 100.
        QVERIFY(r.out.contains("Score: 100"));
    }

    void failedBookingEndsWithFailure()
    {
        Terminal t;
        const QString file = t.write("Space.qze", twoChoices());
        // Name and ID alone make the records, so the trigger below has a table to attach to.
        QCOMPARE(t.quiz(file, "Anna\n17\n").exitCode, 0);
        {
            // The disk fills up between two answers: every later write of an answer fails.
            quiztest::Records records(t.databaseFile());
            QVERIFY(records.exec("CREATE TRIGGER full BEFORE UPDATE ON SplStand "
                                 "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END"));
        }
        // The input ends after the answer whose booking failed: the run still failed.
        const Run r = t.quiz(file, "Anna\n17\nA\n");
        QVERIFY2(r.err.contains("database or disk is full"), qPrintable(r.err));
        // A failed booking ends with exit code 2, the same code as the rejected arguments and
        // files in failures().
        QCOMPARE(r.exitCode, 2);
    }

    void typedAnswerHintAndShowAnswer()
    {
        Terminal t;
        const QString file =
            t.write("City.qze", quiztest::questionnaireLines({Question::typed("Capital of France?", {"Paris", "paris"})
                                                                  .withHint("On the Seine")
                                                                  .withAnswerText("Since 987.")}));
        // "?" asks for the hint and "!" for the answer before Paris is typed, as the expected
        // lines show.
        const Run r = t.quiz(file, "Anna\n17\n?\n!\nParis\n");
        QCOMPARE(r.exitCode, 0);
        const QStringList lines = r.out.split('\n');
        QVERIFY(lines.contains("Capital of France?"));
        QVERIFY(!lines.contains("A: Paris")); // a typed question keeps its answers to itself
        QVERIFY(lines.contains("On the Seine"));
        QVERIFY(lines.contains("\"Paris\" or \"paris\" is correct!"));
        QVERIFY(lines.contains("Yes, \"Paris\" or \"paris\" is correct!"));
        QVERIFY(lines.contains("Since 987."));
        // Paris is right, but the answer was shown first, so the single question scores 0.
        QVERIFY(lines.contains("Score: 0"));
    }

    void typedAnswersAreJudgedAgainstTheDocumentsText_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("exercise");
        // Venus is right at once. The extra "Venus" line is left unread after the only question.
        QTest::newRow("the document's text") << "Venus"
                                             << "1|0|100|1";
        // The file name is judged wrong, giving one mistake and a score of 0. The following Venus
        // then finishes the question.
        QTest::newRow("the document's name") << "Full.rtf"
                                             << "1|1|0|1";
    }
    void typedAnswersAreJudgedAgainstTheDocumentsText()
    {
        QFETCH(QString, typed);
        QFETCH(QString, exercise);
        Terminal t;
        // The answer line names a document: the window shows, and judges by, the text it holds.
        const QString file =
            t.write("Hot.qze", quiztest::questionnaireLines({Question::typed("Hottest planet?", {"Full.rtf"})}));
        QDir().mkpath(QFileInfo(file).absolutePath() + "/rtfQuestions");
        // The RTF's text is "Venus", which becomes the expected answer in place of the file name.
        QVERIFY(writeBytes(QFileInfo(file).absolutePath() + "/rtfQuestions/Full.rtf", "{\\rtf1\\ansi Venus\\par}"));
        // A wrong word first is a mistake; then the document's text solves the question.
        const Run r = t.quiz(file, "Anna\n17\n" + typed + "\nVenus\n");
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
        quiztest::Records records(t.databaseFile());
        QCOMPARE(records.value("SELECT A, F, Score, fertig FROM Dat"), exercise);
    }

    void skippingFollowsTheSettingsFile_data()
    {
        QTest::addColumn<QString>("skipping");
        QTest::addColumn<QString>("score");
        QTest::newRow("allowed: skipped, then answered") << "Allow skipping"
                                                         << "Score: 100";
        QTest::newRow("not allowed: \">\" is a wrong answer") << ""
                                                              << "Score: 0";
    }
    void skippingFollowsTheSettingsFile()
    {
        QFETCH(QString, skipping);
        QFETCH(QString, score);
        Terminal t;
        t.settings({{13, skipping}});
        const QString file =
            t.write("One.qze", quiztest::questionnaireLines({Question::typed("Capital of France?", {"Paris"})}));
        const Run r = t.quiz(file, "Anna\n17\n>\nParis\n");
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.out.contains(score), qPrintable(r.out));
        // The settings file is read, never written.
        QStringList lines;
        examora::base::readLines1252(t.programFolder() + "Examora.ini", lines);
        QCOMPARE(lines.value(13), skipping);
    }

    void aSeedRepeatsTheMixedAnswers()
    {
        QList<Question> questions;
        for (int k = 1; k <= 6; ++k)
            questions << Question::choice(QStringLiteral("Question %1").arg(k),
                                          {QStringLiteral("Right %1").arg(k), QStringLiteral("Wrong %1").arg(k),
                                           QStringLiteral("Other %1").arg(k)},
                                          "0");
        // Each question: A, B, C in turn, so whichever place the right answer took, it is found.
        const QString input = "Anna\n17\n" + QStringLiteral("A\nB\nC\n").repeated(6);
        QStringList outputs;
        for (int run = 0; run < 2; ++run) {
            Terminal t;
            t.settings({{39, "Mix Answers"}});
            const Run r = t.quiz(t.write("Mixed.qze", quiztest::questionnaireLines(questions)), input);
            QCOMPARE(r.exitCode, 0);
            outputs << r.out;
        }
        // At least one question shows a wrong answer at A, so the answers were mixed away from the
        // file's order.
        QVERIFY2(outputs[0].contains(QRegularExpression("\nA: (Wrong|Other) ")), qPrintable(outputs[0]));
        // Two runs in separate folders with the same seed print identical output.
        QCOMPARE(outputs[1], outputs[0]);
    }

    void repetitionChosenByNumber()
    {
        Terminal t;
        const QString file = t.write("Space.qze", twoChoices());
        // The first run finishes with a mistake on the first question, so there is a lesson to
        // repeat.
        QCOMPARE(t.quiz(file, "Anna\n17\nB\nA\nA\n").exitCode, 0);
        // "1" picks the first offered lesson from the list shown before the quiz starts.
        const Run r = t.quiz(file, "Anna\n17\n1\nA\n");
        QCOMPARE(r.exitCode, 0);
        QVERIFY(r.out.contains("then choose a lesson here!"));
        QVERIFY2(r.out.contains(QRegularExpression("\n1: 1  \\S+ \\d\\d\\. \\S+ \\d{4}, \\d\\d:\\d\\d\n")),
                 qPrintable(r.out));
        QVERIFY(r.out.contains("Score: -1"));
        quiztest::Records records(t.databaseFile());
        // The repetition is a new exercise holding only the question missed before. It is answered
        // right and stored with score -1, while the first exercise keeps 2|1|50|1.
        QCOMPARE(records.rows("SELECT A, F, Score, fertig FROM Dat ORDER BY DatNr"),
                 (QStringList{"2|1|50|1", "1|0|-1|1"}));
    }

    // "%1" is replaced with the temporary folder. Every case must end with exit code 2 and an
    // error text starting with the message.
    void failures_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing file") << QStringList{"%1/none.qze"} << QStringList{} << "Could not find the file:\n";
        QTest::newRow("not a questionnaire")
            << QStringList{"%1/bad.qze"} << QStringList{"hello"} << "This is no valid questionnaire!\n";
        QTest::newRow("no question") << QStringList{"%1/bad.qze"}
                                     << QStringList{"** Questionnaire for Quiz Version 1.0 **", "T", "A", "F"}
                                     << "This file does not contain any question\n";
        QTest::newRow("no file named") << QStringList{} << QStringList{} << "usage: examora-cli quiz";
        // The file is not a questionnaire, yet the usage text comes first, so a bad seed is
        // rejected before the file is read.
        QTest::newRow("a seed that is no number")
            << QStringList{"%1/bad.qze", "--seed", "x"} << QStringList{"hello"} << "usage: examora-cli quiz";
    }
    void failures()
    {
        QFETCH(QStringList, args);
        QFETCH(QStringList, lines);
        QFETCH(QString, message);
        Terminal t;
        // bad.qze is always written, holding "x" when no lines are given, so the named file exists
        // in every case except the missing one.
        QString folder = t.write("bad.qze", lines.isEmpty() ? QStringList{"x"} : lines);
        folder = QFileInfo(folder).absolutePath();
        for (QString &a : args)
            if (a.contains("%1"))
                a = a.arg(folder);
        const Run r = t.run(args, "Anna\n17\n");
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(r.err.startsWith(message), qPrintable(r.err));
        // Every failure comes before the learner is asked for a name.
        QVERIFY(!r.out.contains("What´s your name?"));
    }
};

QTEST_GUILESS_MAIN(TestQuizCli)
#include "test_quiz_cli.moc"
