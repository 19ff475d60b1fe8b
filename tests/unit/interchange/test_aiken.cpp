/*
 * Tests the Aiken format: reading text into draft questions, naming unreadable questions in the
 * import report, writing drafts as Aiken, and exporting a whole questionnaire to an Aiken file and
 * importing it again. English interface texts are applied before each test because report messages
 * are compared by their words. Read questions are single-answer multiple choice with fraction 1 on
 * the named letter and 0 on every other answer. The writer takes plain single-answer questions and
 * names in the report each draft it leaves out or shortens.
 */
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "base/core/InterfaceTexts.h"
#include "interchange/core/Aiken.h"
#include "interchange/core/Interchange.h"
#include "questionnaire/core/Questionnaire.h"

using namespace examora;
using namespace examora::interchange;
using questionnaire::Questionnaire;

namespace {

// Builds a plain multiple-choice draft whose answers get the texts p, q, r and so on, in order,
// with the given fractions. The origin defaults to "question 1", which the writer test expects in
// every report entry.
DraftQuestion question(const QString &text, const QList<double> &fractions, const QString &origin = "question 1")
{
    DraftQuestion d;
    d.origin = origin;
    d.text = {text, TextFormat::Plain};
    for (qsizetype i = 0; i < fractions.size(); ++i)
        d.answers << DraftAnswer{{QString(QChar(char16_t(u'p' + i))), TextFormat::Plain}, fractions.at(i), {}};
    return d;
}

} // namespace

class TestAiken : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test slot, so report texts such as "Not read" and "2 of 5 questions
    // written." appear in English.
    void init() { base::InterfaceTexts::applyEnglish(); }

    void reads_data();
    void reads();
    void malformedQuestionsAreNamed_data();
    void malformedQuestionsAreNamed();
    void moreThanFourAnswersFollowTheMapping();
    void writer_data();
    void writer();
    void questionnaireThroughAiken();
};

void TestAiken::reads_data()
{
    // Each row gives the Aiken text, then the question and answer texts read from it, then each
    // answer's fraction.
    QTest::addColumn<QString>("aiken");
    QTest::addColumn<QStringList>("texts"); // question, then answers
    QTest::addColumn<QList<double>>("fractions");

    QTest::newRow("documented example")
        << "What is the correct answer to this question?\nA. Is it this one?\nB. Maybe this answer?\n"
           "C. Possibly this one?\nD. Must be this one!\nANSWER: D\n"
        << QStringList{"What is the correct answer to this question?", "Is it this one?", "Maybe this answer?",
                       "Possibly this one?", "Must be this one!"}
        << QList<double>{0, 0, 0, 1};
    // A letter may be followed by ")" as well as ".", lines may end in CR LF, and the ANSWER line
    // and its letter may be lower case.
    QTest::newRow("parentheses, CR LF, lower-case answer")
        << "Which one?\r\nA) one\r\nB) two\r\nanswer: b\r\n"
        << QStringList{"Which one?", "one", "two"} << QList<double>{0, 1};
    // Lines before the first answer join into the question with a line feed, and the final newline
    // is optional.
    QTest::newRow("question over two lines") << "First line\nsecond line\nA. x\nB. y\nANSWER: A"
                                             << QStringList{"First line\nsecond line", "x", "y"} << QList<double>{1, 0};
    QTest::newRow("Unicode kept") << "Was ist π?\nA. Kreiszahl\nB. Bier\nANSWER: A"
                                  << QStringList{"Was ist π?", "Kreiszahl", "Bier"} << QList<double>{1, 0};
}

void TestAiken::reads()
{
    QFETCH(QString, aiken);
    QFETCH(QStringList, texts);
    QFETCH(QList<double>, fractions);
    ImportReport report;
    const QList<DraftQuestion> drafts = readAiken(aiken, report);
    // A good file must give neither report entries nor a failure, and the report text is shown if
    // it does.
    QVERIFY2(report.entries.isEmpty() && report.failure.isEmpty(), qPrintable(report.text()));
    QCOMPARE(drafts.size(), 1);
    QStringList got = {drafts.first().text.text};
    QList<double> gotFractions;
    for (const DraftAnswer &a : drafts.first().answers) {
        got << a.text.text;
        gotFractions << a.fraction;
    }
    QCOMPARE(got, texts);
    QCOMPARE(gotFractions, fractions);
    QCOMPARE(drafts.first().kind, DraftKind::MultipleChoice);
    QVERIFY(drafts.first().singleAnswer);
}

void TestAiken::malformedQuestionsAreNamed_data()
{
    QTest::addColumn<QString>("aiken");
    QTest::addColumn<QStringList>("origins");
    QTest::addColumn<QStringList>("taken");

    const QString good = "Good?\nA. yes\nB. no\nANSWER: A\n";
    // Each row pairs one bad question with a good one. The bad question is reported by the line it
    // starts on, and the good one is still taken, as with E, which names none of the two answers.
    QTest::newRow("answer names no answer")
        << "Bad?\nA. x\nB. y\nANSWER: E\n\n" + good << QStringList{"line 1"} << QStringList{"Good?"};
    QTest::newRow("no ANSWER line before the next question")
        << "Bad?\nA. x\nB. y\n\n" + good << QStringList{"line 1"} << QStringList{"Good?"};
    QTest::newRow("no ANSWER line at the end") << good + "\nLast?\nA. x\nB. y\n"
                                               << QStringList{"line 6"} << QStringList{"Good?"};
    QTest::newRow("one answer only") << "Bad?\nA. x\nANSWER: A\n" + good << QStringList{"line 1"}
                                     << QStringList{"Good?"};
    QTest::newRow("ANSWER without a question") << "ANSWER: A\n" + good << QStringList{"line 1"} << QStringList{"Good?"};
    // An ANSWER line may name only one letter.
    QTest::newRow("two letters") << "Bad?\nA. x\nB. y\nANSWER: AB\n" + good << QStringList{"line 1"}
                                 << QStringList{"Good?"};
}

void TestAiken::malformedQuestionsAreNamed()
{
    QFETCH(QString, aiken);
    QFETCH(QStringList, origins);
    QFETCH(QStringList, taken);
    ImportReport report;
    const QList<DraftQuestion> drafts = readAiken(aiken, report);
    QStringList gotOrigins, gotTaken;
    for (const ReportEntry &e : report.entries) {
        gotOrigins << e.origin;
        QCOMPARE(e.question, 0);
        QVERIFY(e.what.startsWith("Not read"));
    }
    for (const DraftQuestion &d : drafts)
        gotTaken << d.text.text;
    QCOMPARE(gotOrigins, origins);
    QCOMPARE(gotTaken, taken);
}

// Aiken may list six answers, but the questionnaire holds four. Building keeps a, b and c, puts
// the right answer f in the fourth place with marker line "3", and adds two report entries.
void TestAiken::moreThanFourAnswersFollowTheMapping()
{
    ImportReport report;
    const QList<DraftQuestion> drafts = readAiken("Six?\nA. a\nB. b\nC. c\nD. d\nE. e\nF. f\nANSWER: F\n", report);
    QCOMPARE(drafts.first().answers.size(), 6);
    const ImportResult r = buildQuestionnaire(drafts, "t");
    QCOMPARE(r.questionnaire.lines().mid(5, 5), (QStringList{"a", "b", "c", "f", "3"}));
    QCOMPARE(r.report.entries.size(), 2);
}

void TestAiken::writer_data()
{
    QTest::addColumn<QList<DraftQuestion>>("drafts");
    QTest::addColumn<QString>("aiken");
    QTest::addColumn<int>("notWritten");

    // The right answer's letter follows its place: fraction 1 is second, which gives ANSWER: B.
    // Each question ends with a blank line.
    QTest::newRow("one right") << QList{question("Which?", {0, 1, 0})} << "Which?\nA. p\nB. q\nC. r\nANSWER: B\n\n"
                               << 0;
    DraftQuestion typed = question("Type", {1});
    typed.kind = DraftKind::ShortAnswer;
    // Drafts the writer cannot express give empty output and one report entry each: a typed
    // question, several right answers, no right answer, HTML text, or attached files.
    QTest::newRow("typed") << QList{typed} << "" << 1;
    QTest::newRow("several right") << QList{question("Two", {0.5, 0.5})} << "" << 1;
    QTest::newRow("none right") << QList{question("None", {0, 0})} << "" << 1;
    DraftQuestion html = question("x", {1, 0});
    html.text = {"<b>x</b>", TextFormat::Html};
    QTest::newRow("HTML") << QList{html} << "" << 1;
    DraftQuestion picture = question("x", {1, 0});
    picture.files = {{"a.png", "x"}};
    QTest::newRow("document") << QList{picture} << "" << 1;
    DraftQuestion feedback = question("F", {1, 0});
    feedback.generalFeedback = {"Because.", TextFormat::Plain};
    feedback.hints = {DraftText{"Think.", TextFormat::Plain}};
    // Feedback and hints are dropped but the question is still written, and one report entry
    // records the loss.
    QTest::newRow("feedback and hint dropped, question written") << QList{feedback} << "F\nA. p\nB. q\nANSWER: A\n\n"
                                                                 << 1;
    DraftQuestion trueFalse = question("Sun is a star.", {1, 0});
    trueFalse.kind = DraftKind::TrueFalse;
    trueFalse.answers[0].text.text = "True";
    trueFalse.answers[1].text.text = "False";
    // True/false is written as an ordinary question with its two answers as A and B.
    QTest::newRow("true/false as two answers") << QList{trueFalse} << "Sun is a star.\nA. True\nB. False\nANSWER: A\n\n"
                                               << 0;
}

void TestAiken::writer()
{
    QFETCH(QList<DraftQuestion>, drafts);
    QFETCH(QString, aiken);
    QFETCH(int, notWritten);
    ImportReport report;
    // Every entry carries the draft's origin, which is "question 1" in every row here.
    QCOMPARE(writeAiken(drafts, report), aiken);
    QCOMPARE(report.entries.size(), notWritten);
    for (const ReportEntry &e : report.entries)
        QCOMPARE(e.origin, QStringLiteral("question 1"));
}

void TestAiken::questionnaireThroughAiken()
{
    const QStringList lines = QStringList{questionnaire::kHeader20, "A", "", questionnaire::kNormalFont} +
                              QStringList{"Capital of France?", "Lyon", "Paris", "Nice", "", "1", "", "", "", ""} +
                              QStringList{"Spell it", "colour", "", "", "", "4", "", "", "", ""} +
                              QStringList{"Primes?", "2", "4", "5", "", "02", "", "", "", ""} +
                              QStringList{"<!--html--><b>x</b>", "a", "b", "", "", "0", "", "", "", ""} +
                              QStringList{"Größer €?", "ja", "nein", "", "", "0", "", "", "", ""};
    QTemporaryDir dir;
    ImportReport out;
    QString error;
    // exportFile fills out with the counts and entries, and error is there to receive a message if
    // the export fails.
    QVERIFY(exportFile(Questionnaire(lines), dir.path(), dir.filePath("q.aiken"), Format::Aiken, out, &error));
    QCOMPARE(out.questionsRead, 5);
    QCOMPARE(out.questionsTaken, 2);
    QStringList origins;
    for (const ReportEntry &e : out.entries)
        origins << e.origin;
    // Only questions 1 and 5 are written. The report names the others by their place in the
    // questionnaire.
    QCOMPARE(origins, (QStringList{"Question 2", "Question 3", "Question 4"}));
    QVERIFY(out.text().startsWith("2 of 5 questions written."));

    const ImportResult back = importFile(dir.filePath("q.aiken"), Format::Aiken);
    QVERIFY2(back.report.lostNothing(), qPrintable(back.report.text()));
    QCOMPARE(back.questionnaire.lines().mid(4), lines.mid(4, 10) + lines.mid(44, 10));
}

QTEST_GUILESS_MAIN(TestAiken)
#include "test_aiken.moc"
