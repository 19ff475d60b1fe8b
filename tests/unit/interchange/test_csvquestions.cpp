/*
 * Tests reading question rows from CSV bytes into drafts. It covers separators, headers, quoting,
 * encodings, the many ways right answers are written, and how bad rows and unknown columns are
 * reported. The brief helper folds a draft into one line, so a whole read compares as a list of
 * strings. The last test builds a questionnaire from read drafts and checks that the rows land in
 * its ten-line layout.
 */
#include <QTest>

#include "base/core/InterfaceTexts.h"
#include "interchange/core/CsvQuestions.h"
#include "interchange/core/Interchange.h"

using namespace examora;
using namespace examora::interchange;

namespace {

/** A draft in short: "kind|question|answer:fraction,...|feedback|hint". */
QString brief(const DraftQuestion &d)
{
    // QString::number prints half credit as 0.5 and full credit as 1.
    QStringList answers;
    for (const DraftAnswer &a : d.answers)
        answers << a.text.text + u':' + QString::number(a.fraction);
    // ShortAnswer reads as "typed", and other kinds read as "one" or "several" depending on
    // singleAnswer. Only the first hint appears in the brief line.
    const QString kind = d.kind == DraftKind::ShortAnswer ? "typed" : d.singleAnswer ? "one" : "several";
    return QStringList{kind, d.text.text, answers.join(u','), d.generalFeedback.text,
                       d.hints.isEmpty() ? QString() : d.hints.first().text}
        .join(u'|');
}

} // namespace

class TestCsvQuestions : public QObject
{
    Q_OBJECT

private slots:
    void init() { base::InterfaceTexts::applyEnglish(); }

    void reads_data();
    void reads();
    void badRowsAreNamed();
    void headerNamesTheColumns_data();
    void headerNamesTheColumns();
    void importedAsQuestionnaire();
};

// Without a header the columns are the question, answers A to D, the right letters, then feedback
// and hint.
void TestCsvQuestions::reads_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QStringList>("drafts");

    // One right letter makes a single-answer question: B gives Paris 1 and the others 0, and the
    // empty D cell adds no answer.
    QTest::newRow("comma, no header") << QByteArray("Capital?,Lyon,Paris,Nice,,B,Paris it is,Seine\n")
                                      << QStringList{"one|Capital?|Lyon:0,Paris:1,Nice:0|Paris it is|Seine"};
    // Two right letters split the credit, so A,C gives 0.5 each. The header is recognised by its
    // words and skipped.
    QTest::newRow("header by its words, semicolon")
        << QByteArray("Question;A;B;C;D;Right;Answer text;Hint\r\nPrimes?;2;4;5;9;A,C;;\r\n")
        << QStringList{"several|Primes?|2:0.5,4:0,5:0.5,9:0||"};
    // A header is found even when only its right column has a known heading, and the tab separator
    // and the lower-case b are read as well.
    QTest::newRow("header by a right column without letters")
        << QByteArray("Frage\tW1\tW2\tW3\tW4\tLösung\n2+2?\t3\t4\t\t\tb\n") << QStringList{"one|2+2?|3:0,4:1||"};
    // AC, "A,C", "a c" and "c;a" all mean A and C, and quoting lets the cell hold a comma.
    QTest::newRow("letters in many spellings")
        << QByteArray("Q1,a,b,c,d,AC\nQ2,a,b,c,d,\"A,C\"\nQ3,a,b,c,d,a c\nQ4,a,b,c,d,c;a\n")
        << QStringList{"several|Q1|a:0.5,b:0,c:0.5,d:0||", "several|Q2|a:0.5,b:0,c:0.5,d:0||",
                       "several|Q3|a:0.5,b:0,c:0.5,d:0||", "several|Q4|a:0.5,b:0,c:0.5,d:0||"};
    // Quotes around a cell allow commas and line breaks inside it, and a doubled quote stands for
    // one quote.
    QTest::newRow("quotes, doubled quotes, line break inside")
        << QByteArray("\"Say \"\"hi\"\", then\nwave\",\"a,b\",c,,,A\n")
        << QStringList{"one|Say \"hi\", then\nwave|a,b:1,c:0||"};
    // With no right letters the row becomes a typed question, and every answer it has counts as
    // right.
    QTest::newRow("empty right column makes a typed question")
        << QByteArray("Spell colour,colour,color,,,,British or American\n")
        << QStringList{"typed|Spell colour|colour:1,color:1|British or American|"};
    // Without a byte order mark, these bytes are read as Windows-1252, giving Größe and groß.
    QTest::newRow("Windows-1252") << QByteArray("Gr\xf6\xdf"
                                                "e?;gro\xdf;klein;;;A\n")
                                  << QStringList{"one|Größe?|groß:1,klein:0||"};
    // A UTF-8 byte order mark is skipped, and blank lines and rows of empty cells are passed over
    // without a report entry.
    QTest::newRow("UTF-8 with byte order mark, blank rows")
        << QByteArray("\xef\xbb\xbfQuestion,A,B,C,D,Right\n\n,,,,,\n\xcf\x80?,3.14,3,,,A\n")
        << QStringList{"one|π?|3.14:1,3:0||"};
    // A heading word followed by more text in the cell does not make the row a header, so both
    // rows are questions.
    QTest::newRow("a question that starts with the word is no header")
        << QByteArray("Question 1: which?,x,y,,,A\nFrage: wer?,p,q,,,B\n")
        << QStringList{"one|Question 1: which?|x:1,y:0||", "one|Frage: wer?|p:0,q:1||"};
    // When a line holds tabs, tab is the separator even though commas appear in the texts.
    QTest::newRow("tab beats commas in texts")
        << QByteArray("a, b?\tx, y\tz\t\t\tB\n") << QStringList{"one|a, b?|x, y:0,z:1||"};
}

void TestCsvQuestions::reads()
{
    QFETCH(QByteArray, csv);
    QFETCH(QStringList, drafts);
    ImportReport report;
    QStringList got;
    for (const DraftQuestion &d : readCsvQuestions(csv, report))
        got << brief(d);
    QVERIFY2(report.entries.isEmpty() && report.failure.isEmpty(), qPrintable(report.text()));
    QCOMPARE(got, drafts);
}

// Row numbers count the header as row 1. Rows 3, 4 and 5 are refused, and row 6 is taken with its
// surplus cell left out.
void TestCsvQuestions::badRowsAreNamed()
{
    const QByteArray csv = "Question,A,B,C,D,Right\n"
                           "Good,a,b,,,A\n"
                           "No answers,,,,,A\n"
                           "Wrong letters,a,b,c,d,1\n"
                           "Empty answer named,a,b,,,C\n"
                           "Extra,a,b,,,B,,,surplus\n";
    ImportReport report;
    const QList<DraftQuestion> drafts = readCsvQuestions(csv, report);
    QStringList origins;
    for (const ReportEntry &e : report.entries)
        origins << e.origin;
    // Rows are refused when they have no answers, when the right column names no letter, or when a
    // letter points at an empty answer.
    QCOMPARE(origins, (QStringList{"row 3", "row 4", "row 5"}));
    // The teacher learns how to write the cell, not only that it is wrong.
    QVERIFY2(report.entries.at(1).what.contains("\"1\"") &&
                 report.entries.at(1).what.contains("letters A to D of the right answers") &&
                 report.entries.at(1).what.contains("empty for a typed question"),
             qPrintable(report.entries.at(1).what));
    QCOMPARE(drafts.size(), 2);
    QCOMPARE(drafts.at(1).origin, QStringLiteral("row 6"));
    QCOMPARE(drafts.at(1).leftOut.size(), 1);
    QVERIFY(drafts.at(1).leftOut.first().contains("surplus"));

    // Empty input reads no drafts and sets failure rather than adding an entry.
    ImportReport nothing;
    QVERIFY(readCsvQuestions("", nothing).isEmpty());
    QVERIFY(!nothing.failure.isEmpty());
}

// Rows give the CSV, the drafts read from it, and the start of each expected report line, with
// header entries first.
void TestCsvQuestions::headerNamesTheColumns_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QStringList>("drafts");
    QTest::addColumn<QStringList>("reported"); // entries of the report: origin and words

    QTest::newRow("German, hint in the seventh place")
        << QByteArray("Frage;Antwort A;Antwort B;Antwort C;Antwort D;Richtig;Hinweis\n"
                      "Hauptstadt?;Wien;Graz;;;A;Denk an Mozart\n")
        << QStringList{"one|Hauptstadt?|Wien:1,Graz:0||Denk an Mozart"} << QStringList{};
    // A header lets columns come in any order and under other words, such as Correct and Feedback.
    QTest::newRow("English, any order") << QByteArray("Hint,Question,Correct,A,B,Feedback\nThink,Sky?,B,red,blue,Yes\n")
                                        << QStringList{"one|Sky?|red:0,blue:1|Yes|Think"} << QStringList{};
    QTest::newRow("German words with colons, tab")
        << QByteArray("Frage:\tA\tB\tC\tLösung:\tTipp\tRückmeldung\n2+2?\t3\t4\t5\tB\tgerade\tVier.\n")
        << QStringList{"one|2+2?|3:0,4:1,5:0|Vier.|gerade"} << QStringList{};
    QTest::newRow("right answers named, answers by place")
        << QByteArray("Question;W1;W2;W3;W4;Right answers;Answer text;Hint\nQ;a;b;;;B;why;how\n")
        << QStringList{"one|Q|a:0,b:1|why|how"} << QStringList{};
    // An unknown heading is reported once from the header with an empty origin, and each of its
    // cells is left out of its row's draft.
    QTest::newRow("unknown heading named, its cells left out")
        << QByteArray("Question,A,B,Right,Remark\nQ,a,b,A,my note\n") << QStringList{"one|Q|a:1,b:0||"}
        << QStringList{": Column 5 \"Remark\" left out", "row 2: Column 5 left out: \"my note\""};
    // Without a header, words such as Hinweis in the data stay plain text in their fixed places.
    QTest::newRow("no header: the fixed order")
        << QByteArray("Q,a,b,,,A,Hinweis,Tipp\n") << QStringList{"one|Q|a:1,b:0|Hinweis|Tipp"} << QStringList{};
}

void TestCsvQuestions::headerNamesTheColumns()
{
    QFETCH(QByteArray, csv);
    QFETCH(QStringList, drafts);
    QFETCH(QStringList, reported);
    ImportReport report;
    QStringList got;
    QStringList entries;
    const QList<DraftQuestion> read = readCsvQuestions(csv, report);
    for (const DraftQuestion &d : read) {
        got << brief(d);
        for (const QString &what : d.leftOut)
            entries << d.origin + ": " + what;
    }
    // prepend puts the report entries in front of the drafts' left-out lines, matching the order
    // of reported.
    for (const ReportEntry &e : report.entries)
        entries.prepend(e.origin + ": " + e.what);
    QVERIFY2(report.failure.isEmpty(), qPrintable(report.failure));
    QCOMPARE(got, drafts);
    QCOMPARE(entries.size(), reported.size());
    // Only the start of each line is compared, so the rest of a message may differ.
    for (qsizetype i = 0; i < reported.size(); ++i)
        QVERIFY2(entries.at(i).startsWith(reported.at(i)), qPrintable(entries.at(i)));
}

void TestCsvQuestions::importedAsQuestionnaire()
{
    ImportReport report;
    const QList<DraftQuestion> drafts =
        readCsvQuestions("Primes?;2;4;5;9;AC;Two and five.;Odd\nColour?;colour;color;;;;;\n", report);
    const ImportResult r = buildQuestionnaire(drafts, "sheet");
    QVERIFY2(r.report.lostNothing(), qPrintable(r.report.text()));
    // Each draft fills ten lines. For Primes? they are the question, four answers, marker "02", an
    // empty line, feedback, hint and an empty line, and the typed Colour? question gets marker
    // "4".
    QCOMPARE(
        r.questionnaire.lines().mid(4),
        (QStringList{"Primes?", "2", "4", "5", "9", "02", "", "Two and five.", "Odd", "", "Colour?", "colour", "color",
                     "",        "",  "4", "",  "",  "",   ""}));
    QCOMPARE(r.questionnaire.line(0), questionnaire::kHeader20);
}

QTEST_GUILESS_MAIN(TestCsvQuestions)
#include "test_csvquestions.moc"
