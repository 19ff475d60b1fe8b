/*
 * Unit tests for the pure helpers behind answer checking. They cover swapping correct answers
 * among the four slots of a questionnaire question, the solution text, counting a digit in a
 * marker, matching a typed answer, the gauge with its score and sound, splitting a learner key,
 * and finding an explanation document on disk. Table-driven slots feed rows through QFETCH. The
 * explanation test builds a real folder tree with symbolic links, an executable file and a named
 * pipe, so it needs a POSIX file system.
 */
#include <sys/stat.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "base/core/Random.h"
#include "common/QuizFixture.h"
#include "quiz/core/AnswerChecking.h"
#include "quiz/core/AnswerMixing.h"
#include "quiz/core/Explanation.h"
#include "quiz/core/LearnerKey.h"

using namespace examora;
using namespace examora::quiz;

// Registered so that these enums can serve as test-table columns.
Q_DECLARE_METATYPE(base::AnswerSound)
Q_DECLARE_METATYPE(ExplanationTarget::Kind)

namespace {

/** The draws a test dictates, and the ranges the routine asked for. */
struct Draws
{
    // Values are handed out in order, and 0 once they run out. ranges records each bound the
    // routine passed, so a row can check how many draws were made and with which limits.
    QList<int> values;
    QList<int> ranges;

    Draw draw()
    {
        return [this](int n) {
            ranges.append(n);
            return values.isEmpty() ? 0 : values.takeFirst();
        };
    }
};

// Creates the parent folders, writes one byte and then sets the permissions; the executable row
// needs the owner execute bit set here.
void touch(const QString &path, QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();
    QVERIFY(f.setPermissions(permissions));
}

} // namespace

class TestAnswerChecking : public QObject
{
    Q_OBJECT

private slots:
    void mixing_data()
    {
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QString>("marker");
        QTest::addColumn<QList<int>>("draws");
        QTest::addColumn<QStringList>("mixedAnswers");
        QTest::addColumn<QString>("mixedMarker");
        QTest::addColumn<QList<int>>("ranges");

        const QStringList abcd{"a", "b", "c", "d"};
        // A marker of "4" marks a typed question: nothing is drawn and ranges stays empty.
        QTest::newRow("typed question never mixed") << abcd << "4" << QList<int>{2} << abcd << "4" << QList<int>{};
        // With one correct answer, a single draw of range 3 picks a candidate slot. A wrong,
        // non-empty candidate trades places with the correct answer, and the marker follows.
        QTest::newRow("A correct, candidate 0: nothing moves")
            << abcd << "0" << QList<int>{0} << abcd << "0" << QList<int>{3};
        QTest::newRow("A correct, candidate 2: A and C swap")
            << abcd << "0" << QList<int>{2} << QStringList{"c", "b", "a", "d"} << "2" << QList<int>{3};
        // An empty candidate is passed over for a wrong answer below it: drawing 2 over an empty C
        // lands on A or B.
        QTest::newRow("C and D empty: only A and B swap") << QStringList{"a", "b", "", ""} << "0" << QList<int>{2}
                                                          << QStringList{"b", "a", "", ""} << "1" << QList<int>{3};
        QTest::newRow("empty C, correct B: falls to A") << QStringList{"a", "b", "", "d"} << "1" << QList<int>{2}
                                                        << QStringList{"b", "a", "", "d"} << "0" << QList<int>{3};
        // B and C are empty and A is the correct answer, so there is nothing to trade with and
        // nothing moves, even though the draw was made.
        QTest::newRow("no wrong answer left below the candidate")
            << QStringList{"a", "", "", "d"} << "0" << QList<int>{2} << QStringList{"a", "", "", "d"} << "0"
            << QList<int>{3};
        // Candidate B is itself correct, so no swap happens.
        QTest::newRow("candidate is a correct answer")
            << abcd << "01" << QList<int>{1} << abcd << "01" << QList<int>{3};
        QTest::newRow("D correct, candidate 0: A and D swap")
            << abcd << "3" << QList<int>{0} << QStringList{"d", "b", "c", "a"} << "0" << QList<int>{3};
        // With several correct answers further draws are made, and each row lists their ranges; in
        // these rows the last correct answer keeps its slot.
        QTest::newRow("B and D correct: the first moves, the last stays")
            << abcd << "13" << QList<int>{2, 0} << QStringList{"a", "c", "b", "d"} << "23" << QList<int>{3, 1};
        QTest::newRow("three correct: the second may move, order of the swap kept")
            << abcd << "013" << QList<int>{2, 1} << QStringList{"a", "c", "b", "d"} << "023" << QList<int>{3, 2};
        // Marker digits are rewritten by where each text ends up: r2 moves from C to A, so its
        // digit becomes 0.
        QTest::newRow("marker digits follow the swap, not the alphabet")
            << QStringList{"w", "r1", "r2", "x"} << "21" << QList<int>{0, 0} << QStringList{"r2", "r1", "w", "x"}
            << "01" << QList<int>{3, 1};
        // A marker that is empty, too long, or holds anything but the digits 0 to 3 leaves the
        // question untouched and draws nothing.
        QTest::newRow("empty marker left alone") << abcd << "" << QList<int>{2} << abcd << "" << QList<int>{};
        QTest::newRow("five digits left alone") << abcd << "01230" << QList<int>{2} << abcd << "01230" << QList<int>{};
        QTest::newRow("a digit beyond D left alone") << abcd << "04" << QList<int>{2} << abcd << "04" << QList<int>{};
        QTest::newRow("a letter left alone") << abcd << "0a" << QList<int>{2} << abcd << "0a" << QList<int>{};
    }
    void mixing()
    {
        QFETCH(QStringList, answers);
        QFETCH(QString, marker);
        QFETCH(QList<int>, draws);
        QFETCH(QStringList, mixedAnswers);
        QFETCH(QString, mixedMarker);
        QFETCH(QList<int>, ranges);

        // The question sits in the middle of a questionnaire: nothing around it may move.
        quiztest::Question q = quiztest::Question::choice("Q2", answers, marker);
        q.order = "C";
        q.answerText = "well";
        QStringList lines = quiztest::questionnaireLines(
            {quiztest::Question::choice("Q1", {"x", "y"}, "1"), q, quiztest::Question::choice("Q3", {"z"}, "0")});
        QStringList expected = lines;
        for (int i = 0; i < 4; ++i)
            expected[15 + i] = mixedAnswers[i];
        expected[19] = mixedMarker;

        Draws d{draws, {}};
        const bool moved = MixAnswers(lines, 14, d.draw());
        QCOMPARE(lines, expected);
        // The return value tells whether any answer text changed place.
        QCOMPARE(moved, mixedAnswers != answers);
        QCOMPARE(d.ranges, ranges);
    }

    void mixingRepeatedKeepsAnswersAndCorrectness()
    {
        // Whatever the draws, mixing only permutes: the set of answers and which texts are correct
        // stay the same.
        examora::base::Random::seed(7);
        QStringList lines = quiztest::questionnaireLines(
            {quiztest::Question::choice("Q", {"right 1", "wrong 1", "right 2", "wrong 2"}, "02")});
        // Uses the routine's own random draws, seeded so the 200 rounds repeat. After each round
        // the marker digits must still point at the two right texts.
        for (int round = 0; round < 200; ++round) {
            MixAnswers(lines, 4);
            QStringList correct;
            for (const QChar c : lines[9])
                correct << lines[5 + (c.unicode() - u'0')];
            correct.sort();
            QCOMPARE(correct, (QStringList{"right 1", "right 2"}));
            QStringList all = lines.mid(5, 4);
            all.sort();
            QCOMPARE(all, (QStringList{"right 1", "right 2", "wrong 1", "wrong 2"}));
        }
    }

    void solution_data()
    {
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QString>("solution");
        QTest::newRow("A only") << QStringList{"Paris", "", "", ""} << "\"Paris\"";
        QTest::newRow("A and B") << QStringList{"Paris", "paris", "", ""} << "\"Paris\" or \"paris\"";
        // Non-empty alternatives are quoted in the order A, D, C, B, with " or " before the last;
        // answer A is quoted even when it is empty.
        QTest::newRow("A, B and C") << QStringList{"A", "B", "C", ""} << "\"A\", \"C\" or \"B\"";
        QTest::newRow("all four") << QStringList{"A", "B", "C", "D"} << "\"A\", \"D\", \"C\" or \"B\"";
        QTest::newRow("A and D") << QStringList{"A", "", "", "D"} << "\"A\", \"D\"";
        QTest::newRow("empty A still quoted") << QStringList{"", "B", "", ""} << "\"\" or \"B\"";
    }
    void solution()
    {
        QFETCH(QStringList, answers);
        QFETCH(QString, solution);
        QCOMPARE(solutionText(answers[0], answers[1], answers[2], answers[3], QStringLiteral(" or ")), solution);
    }

    void hits_data()
    {
        QTest::addColumn<QString>("marker");
        QTest::addColumn<QChar>("digit");
        QTest::addColumn<int>("hits");
        QTest::newRow("named once") << "13" << QChar('3') << 1;
        QTest::newRow("not named") << "13" << QChar('0') << 0;
        // Each occurrence counts, so a doubled digit gives 2.
        QTest::newRow("named twice counts twice") << "11" << QChar('1') << 2;
        QTest::newRow("empty marker") << "" << QChar('0') << 0;
        QTest::newRow("a letter never matches") << "a" << QChar('0') << 0;
    }
    void hits()
    {
        QFETCH(QString, marker);
        QFETCH(QChar, digit);
        QFETCH(int, hits);
        QCOMPARE(hitsFor(marker, digit), hits);
    }

    void typedAnswers_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("exact") << "Paris" << QStringList{"Paris", "", "", ""} << true;
        QTest::newRow("an alternative") << "paris" << QStringList{"Paris", "paris", "", ""} << true;
        // The comparison is exact: case and surrounding blanks count, and empty answers B to D
        // never match an empty entry.
        QTest::newRow("other case") << "PARIS" << QStringList{"Paris", "", "", ""} << false;
        QTest::newRow("trailing blank") << "Paris " << QStringList{"Paris", "", "", ""} << false;
        QTest::newRow("leading blank") << " Paris" << QStringList{"Paris", "", "", ""} << false;
        QTest::newRow("empty against empty answers") << "" << QStringList{"Paris", "", "", ""} << false;
    }
    void typedAnswers()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, answers);
        QFETCH(bool, accepted);
        QCOMPARE(typedAnswerMatches(typed, answers), accepted);
    }

    void gauge_data()
    {
        QTest::addColumn<int>("answered");
        QTest::addColumn<int>("mistakes");
        QTest::addColumn<int>("value");
        QTest::addColumn<QRgb>("colour");
        QTest::addColumn<base::AnswerSound>("sound");
        // The value is the share answered right, truncated: (3−1)/3 gives 66 and (100−51)/100
        // gives 49. Below 50 is red, 50 and 66 are yellow, 80 and 100 are green, and only 80 and
        // 100 earn the Great sound.
        QTest::newRow("3 with 1 mistake") << 3 << 1 << 66 << GaugeYellow << base::AnswerSound::Fine;
        QTest::newRow("5 with 1 mistake") << 5 << 1 << 80 << GaugeGreen << base::AnswerSound::Great;
        QTest::newRow("2 with 1 mistake") << 2 << 1 << 50 << GaugeYellow << base::AnswerSound::Fine;
        QTest::newRow("49 percent") << 100 << 51 << 49 << GaugeRed << base::AnswerSound::Fine;
        QTest::newRow("all right") << 4 << 0 << 100 << GaugeGreen << base::AnswerSound::Great;
        // Nothing answered gives 0 and red, with no division by zero.
        QTest::newRow("nothing answered") << 0 << 0 << 0 << GaugeRed << base::AnswerSound::Fine;
    }
    void gauge()
    {
        QFETCH(int, answered);
        QFETCH(int, mistakes);
        QFETCH(int, value);
        QFETCH(QRgb, colour);
        QFETCH(base::AnswerSound, sound);
        const Gauge g = Gauge::of(answered, mistakes);
        QCOMPARE(g.value, value);
        QCOMPARE(g.colour, colour);
        // The stored score equals the gauge value.
        QCOMPARE(scoreOf(answered, mistakes), qint64(value));
        QCOMPARE(soundAfterCorrect(false, g.value), sound);
        // A question answered wrongly first always sounds "ok", whatever the gauge says.
        QCOMPARE(soundAfterCorrect(true, g.value), base::AnswerSound::Ok);
    }

    void knownNames_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("id");
        QTest::newRow("name and ID") << "Anna,17"
                                     << "Anna"
                                     << "17";
        QTest::newRow("no ID") << "Anna,"
                               << "Anna"
                               << "";
        // Only the first comma splits; the rest of the key belongs to the ID.
        QTest::newRow("split at the first comma") << "Ann,a,1"
                                                  << "Ann"
                                                  << "a,1";
        // Without a comma the whole key is taken as the ID.
        QTest::newRow("no comma: all ID") << "Anna"
                                          << ""
                                          << "Anna";
        QTest::newRow("blanks kept") << " Anna , 1 "
                                     << " Anna "
                                     << " 1 ";
    }
    void knownNames()
    {
        QFETCH(QString, key);
        QFETCH(QString, name);
        QFETCH(QString, id);
        const KnownName known = KnownName::fromKey(key);
        QCOMPARE(known.name, name);
        QCOMPARE(known.id, id);
        // playerKey must rebuild the key from the split parts; keys without a comma are left out
        // of this check.
        if (key.contains(u','))
            QCOMPARE(playerKey(known.name, known.id), key);
    }

    void explanation_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<ExplanationTarget::Kind>("kind");
        QTest::addColumn<QString>("found"); // relative to the course folder
        using K = ExplanationTarget::Kind;
        // The Knowledge folder beside the quiz folder is searched before the one inside it, and
        // names match whatever their case.
        QTest::newRow("beside the quiz folder first") << "Both.rtf" << K::Viewer << "Knowledge/Both.rtf";
        QTest::newRow("inside the quiz folder") << "Inner.rtf" << K::Viewer << "quiz/Knowledge/Inner.rtf";
        QTest::newRow("name in another case") << "mars.RTF" << K::Viewer << "Knowledge/Mars.rtf";
        // Rtf, txt, htm and html files, in any case, open in the viewer; other documents go to the
        // desktop, and executables are refused.
        QTest::newRow("plain text") << "Notes.txt" << K::Viewer << "Knowledge/Notes.txt";
        QTest::newRow("html page") << "Page.HTML" << K::Viewer << "Knowledge/Page.HTML";
        QTest::newRow("htm page in a subfolder") << "more/Page.htm" << K::Viewer << "Knowledge/more/Page.htm";
        QTest::newRow("other document") << "Sheet.pdf" << K::Desktop << "Knowledge/Sheet.pdf";
        QTest::newRow("executable") << "run.sh" << K::Refused << "Knowledge/run.sh";
        // Links are followed. A target outside the course folder is refused, even for viewer
        // types, while a link to another course file is accepted.
        QTest::newRow("link to a file outside") << "Linked.pdf" << K::Refused << "Knowledge/Linked.pdf";
        QTest::newRow("through a linked folder") << "away/Secret.pdf" << K::Refused << "Knowledge/away/Secret.pdf";
        QTest::newRow("viewer document linked from outside") << "pw.txt" << K::Refused << "Knowledge/pw.txt";
        QTest::newRow("viewer document through a linked folder")
            << "away/Secret.rtf" << K::Refused << "Knowledge/away/Secret.rtf";
        QTest::newRow("viewer document linked beside it") << "Again.rtf" << K::Viewer << "Knowledge/Again.rtf";
        // A named pipe is reported as missing, and a link to a device is refused.
        QTest::newRow("pipe") << "pipe.txt" << K::Missing << "";
        QTest::newRow("link to a device") << "zero.html" << K::Refused << "Knowledge/zero.html";
        // Names that climb out with .. or are absolute are not found, even though Outside.pdf
        // exists in the course folder.
        QTest::newRow("stepping out") << "../Outside.pdf" << K::Missing << "";
        QTest::newRow("absolute") << "/etc/hostname" << K::Missing << "";
        QTest::newRow("missing") << "Nothing.rtf" << K::Missing << "";
    }
    void explanation()
    {
        QFETCH(QString, name);
        QFETCH(ExplanationTarget::Kind, kind);
        QFETCH(QString, found);
        QTemporaryDir dir;
        QTemporaryDir elsewhere;
        // The course folder holds the quiz folder; elsewhere is a second temporary folder that
        // links inside the course point into.
        const QString course = dir.path() + "/course/";
        for (const char *file : {"Knowledge/Both.rtf", "quiz/Knowledge/Both.rtf", "quiz/Knowledge/Inner.rtf",
                                 "Knowledge/Mars.rtf", "Knowledge/Notes.txt", "Knowledge/Page.HTML",
                                 "Knowledge/more/Page.htm", "Knowledge/Sheet.pdf", "Outside.pdf"})
            touch(course + file);
        touch(course + "Knowledge/run.sh", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        touch(elsewhere.path() + "/Secret.pdf");
        touch(elsewhere.path() + "/Secret.rtf");
        touch(elsewhere.path() + "/passwd");
        QVERIFY(QFile::link(elsewhere.path() + "/Secret.pdf", course + "Knowledge/Linked.pdf"));
        QVERIFY(QFile::link(elsewhere.path(), course + "Knowledge/away"));
        QVERIFY(QFile::link(elsewhere.path() + "/passwd", course + "Knowledge/pw.txt"));
        QVERIFY(QFile::link(course + "Knowledge/Mars.rtf", course + "Knowledge/Again.rtf"));
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), course + "Knowledge/zero.html"));
        // mkfifo returns 0 on success, and the pipe row needs the pipe to exist.
        QCOMPARE(::mkfifo(QFile::encodeName(course + "Knowledge/pipe.txt").constData(), 0600), 0);

        // resolve is given the quiz folder, with its trailing slash, and the name as written in
        // the question.
        const ExplanationTarget target = ExplanationTarget::resolve(course + "quiz/", name);
        QCOMPARE(target.kind, kind);
        // Paths are compared after cleanPath, so doubled slashes or dot segments do not matter;
        // rows for missing files carry no path to compare.
        if (!found.isEmpty())
            QCOMPARE(QDir::cleanPath(target.path), QDir::cleanPath(course + found));
    }
};

QTEST_GUILESS_MAIN(TestAnswerChecking)
#include "test_answer_checking.moc"
