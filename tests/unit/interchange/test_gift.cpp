/*
 * Checks the GIFT reader and writer against small texts and files. readGift turns GIFT text into
 * DraftQuestion values and records in an ImportReport what it drops or cannot parse. writeGift
 * turns drafts back into text and records in the same kind of report what GIFT cannot hold.
 * buildQuestionnaire, importFile and exportFile carry drafts into and out of a Questionnaire, so
 * several tests read, write and read again and compare field by field. Report messages are matched
 * by English words, so init switches the interface texts to English before each test.
 */
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "base/core/InterfaceTexts.h"
#include "interchange/core/Gift.h"
#include "interchange/core/Interchange.h"
#include "questionnaire/core/Questionnaire.h"

using namespace examora;
using namespace examora::interchange;
using questionnaire::Questionnaire;

namespace {

/** An answer as "fraction|text|feedback". */
QStringList answerList(const DraftQuestion &d)
{
    // Joins each answer's fraction, text and feedback so one QCOMPARE covers all three.
    // QString::number keeps six significant digits, so a GIFT weight of 33.33333% arrives as
    // fraction 0.333333 and prints so, while -100% prints as "-1".
    QStringList list;
    for (const DraftAnswer &a : d.answers)
        list << QString::number(a.fraction) + u'|' + a.text.text + u'|' + a.feedback.text;
    return list;
}

// The file is closed and flushed when f leaves scope, before the caller reads it; a failed QVERIFY
// leaves only this helper, with the test already marked failed.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

class TestGift : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test function and each data row; later checks search report texts for
    // English words such as "categories", "case", "hint" and "pictures".
    void init() { base::InterfaceTexts::applyEnglish(); }

    void readsOneQuestion_data();
    void readsOneQuestion();
    void fileStructure();
    void malformedQuestionsAreNamed();
    void writerRoundTrip_data();
    void writerRoundTrip();
    void writerNamesWhatGiftCannotHold();
    void writerKeepsTextsThatLookLikeGift_data();
    void writerKeepsTextsThatLookLikeGift();
    void encodings_data();
    void encodings();
    void documentedExampleFile();
    void questionnaireThroughGiftKeepsItsLines();
};

void TestGift::readsOneQuestion_data()
{
    QTest::addColumn<QString>("gift");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("format");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<bool>("single");
    QTest::addColumn<QString>("general");

    const int mc = int(DraftKind::MultipleChoice), sa = int(DraftKind::ShortAnswer), tf = int(DraftKind::TrueFalse),
              no = int(DraftKind::Unsupported);
    const int plain = int(TextFormat::Plain), html = int(TextFormat::Html), md = int(TextFormat::Markdown);

    // An answer set at the end of the text: "=" marks the right answer with fraction 1, each "~" a
    // wrong one with 0, and one right answer makes singleAnswer true.
    QTest::newRow("multiple choice") << "Who's buried in Grant's tomb?{~Grant =no one ~Napoleon}" << mc << ""
                                     << "Who's buried in Grant's tomb?" << plain
                                     << QStringList{"0|Grant|", "1|no one|", "0|Napoleon|"} << true << "";
    QTest::newRow("title, answers on lines, feedback")
        << "::Q2:: What's between orange and green?\n{\n  =yellow # right; good!\n  ~red # wrong, it's yellow\n}" << mc
        << "Q2"
        << "What's between orange and green?" << plain
        << QStringList{"1|yellow|right; good!", "0|red|wrong, it's yellow"} << true << "";
    // Weights between percent signs are divided by 100, so %50% becomes 0.5; no answer has full
    // credit, so singleAnswer is false, while the next row keeps it true because "=a" is fully
    // right beside partial weights.
    QTest::newRow("several right answers by weight")
        << "Who lies in Grant's tomb? {~%-100%No one ~%50%Grant ~%50%Grant's wife ~%-100%Grant's father}" << mc << ""
        << "Who lies in Grant's tomb?" << plain
        << QStringList{"-1|No one|", "0.5|Grant|", "0.5|Grant's wife|", "-1|Grant's father|"} << false << "";
    QTest::newRow("partial credit with one right")
        << "Q {=a ~%50%b ~%33.33333%c ~d}" << mc << ""
        << "Q" << plain << QStringList{"1|a|", "0.5|b|", "0.333333|c|", "0|d|"} << true << "";
    // With only "=" answers the draft is short answer; "#" after an answer starts its feedback.
    QTest::newRow("short answer, several spellings")
        << "Who's buried in Grant's tomb?{=Grant =Ulysses S. Grant =%50%Ulysses#Which one?}" << sa << ""
        << "Who's buried in Grant's tomb?" << plain
        << QStringList{"1|Grant|", "1|Ulysses S. Grant|", "0.5|Ulysses|Which one?"} << true << "";
    // An answer set inside the text is cut out and replaced by a blank of five underscores, and
    // the rest of the sentence stays.
    QTest::newRow("missing word") << "Moodle costs {~lots of money =nothing ~a little} to download." << mc << ""
                                  << "Moodle costs _____ to download." << plain
                                  << QStringList{"0|lots of money|", "1|nothing|", "0|a little|"} << true << "";
    // T, FALSE and lower-case true all give the fixed answers True and False. With two feedbacks
    // the first goes to the wrong choice and the second to the right one, so for FALSE the text
    // "No, he is not in Egypt." lands on True.
    QTest::newRow("true short") << "The sun rises in the east.{T}" << tf << ""
                                << "The sun rises in the east." << plain << QStringList{"1|True|", "0|False|"} << true
                                << "";
    QTest::newRow("false long, both feedbacks")
        << "Grant is buried in Egypt.{FALSE#No, he is not in Egypt.#Right, he is not.}" << tf << ""
        << "Grant is buried in Egypt." << plain
        << QStringList{"0|True|No, he is not in Egypt.", "1|False|Right, he is not."} << true << "";
    QTest::newRow("true, lower case") << "Q{true}" << tf << ""
                                      << "Q" << plain << QStringList{"1|True|", "0|False|"} << true << "";
    QTest::newRow("escapes") << R"(Is 2 \= 1 \+ 1\: yes \{or\} no \# \~x \\ y? {=one \~ two#fb \# hash ~three})" << mc
                             << ""
                             << R"(Is 2 = 1 \+ 1: yes {or} no # ~x \ y?)" << plain
                             << QStringList{"1|one ~ two|fb # hash", "0|three|"} << true << "";
    // A backslash followed by n in the GIFT source becomes a line break, while a real line break
    // inside the text is joined with a space, giving "line two".
    QTest::newRow("escaped line break, wrapped line")
        << "Line one\\nline\ntwo{=a}" << sa << ""
        << "Line one\nline two" << plain << QStringList{"1|a|"} << true << "";
    QTest::newRow("title with escaped colon") << "::a\\:b::Q{=x}" << sa << "a:b"
                                              << "Q" << plain << QStringList{"1|x|"} << true << "";
    QTest::newRow("html") << "[html]<p>What is <b>bold</b>?</p>{=<b>this</b> ~that}" << mc << ""
                          << "<p>What is <b>bold</b>?</p>" << html << QStringList{"1|<b>this</b>|", "0|that|"} << true
                          << "";
    QTest::newRow("markdown after title")
        << "::T::[markdown]What is **bold**?\nstill{=yes ~no}" << mc << "T"
        << "What is **bold**?\nstill" << md << QStringList{"1|yes|", "0|no|"} << true << "";
    // The [moodle] tag is read as Plain, like an untagged text.
    QTest::newRow("moodle and plain formats") << "[moodle]x{=a ~b}" << mc << ""
                                              << "x" << plain << QStringList{"1|a|", "0|b|"} << true << "";
    // Four hashes after the last answer start general feedback, which belongs to the question and
    // not to answer b.
    QTest::newRow("general feedback") << "Q{=a ~b####Read chapter 2.}" << mc << ""
                                      << "Q" << plain << QStringList{"1|a|", "0|b|"} << true << "Read chapter 2.";
    // Numerical, matching, essay and description questions become Unsupported drafts without
    // answers; the test also requires a kindName for them.
    QTest::newRow("numerical") << "When was Grant born?{#1822:5}" << no << ""
                               << "When was Grant born?" << plain << QStringList{} << true << "";
    QTest::newRow("matching") << "Match{=cat -> meow =dog -> woof}" << no << ""
                              << "Match" << plain << QStringList{} << true << "";
    QTest::newRow("essay") << "Write about Grant.{}" << no << ""
                           << "Write about Grant." << plain << QStringList{} << true << "";
    QTest::newRow("description") << "Just some words." << no << ""
                                 << "Just some words." << plain << QStringList{} << true << "";
}

void TestGift::readsOneQuestion()
{
    QFETCH(QString, gift);
    QFETCH(int, kind);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(int, format);
    QFETCH(QStringList, answers);
    QFETCH(bool, single);
    QFETCH(QString, general);

    ImportReport report;
    const QList<DraftQuestion> drafts = readGift(gift, report);
    // A clean read leaves both the entry list and the failure text empty; on failure the whole
    // report text is printed.
    QVERIFY2(report.entries.isEmpty() && report.failure.isEmpty(), qPrintable(report.text()));
    QCOMPARE(drafts.size(), 1);
    const DraftQuestion &d = drafts.first();
    QCOMPARE(int(d.kind), kind);
    QCOMPARE(d.title, title);
    QCOMPARE(d.text.text, text);
    QCOMPARE(int(d.text.format), format);
    QCOMPARE(answerList(d), answers);
    QCOMPARE(d.singleAnswer, single);
    QCOMPARE(d.generalFeedback.text, general);
    if (kind == int(DraftKind::Unsupported))
        QVERIFY(!d.kindName.isEmpty());
    QVERIFY(!d.caseSensitive);
}

// A line starting with // is skipped even when it holds braces, a whitespace-only line counts as
// blank, and blank or comment lines inside an open brace do not split a question. Each draft's
// origin names the line where its question starts, counting from one.
void TestGift::fileStructure()
{
    const QString gift = "// a comment {=not a question}\n"
                         "$CATEGORY: $course$/Birds\n"
                         "\n\n"
                         "First{=a ~b}\n"
                         "   \n"
                         "Second {\n"
                         "  =a\n"
                         "\n"
                         "  // a comment inside\n"
                         "  ~b\n"
                         "}\n"
                         "\n"
                         "$CATEGORY: Fish\n"
                         "Third{T}";
    ImportReport report;
    const QList<DraftQuestion> drafts = readGift(gift, report);
    QCOMPARE(drafts.size(), 3);
    // The comment, the category and two blank lines come first, so First starts on the fifth line
    // and Second on the seventh, after the whitespace-only line.
    QCOMPARE(drafts.at(0).origin, QStringLiteral("line 5"));
    QCOMPARE(drafts.at(1).origin, QStringLiteral("line 7"));
    QCOMPARE(answerList(drafts.at(1)), (QStringList{"1|a|", "0|b|"}));
    QCOMPARE(drafts.at(2).origin, QStringLiteral("line 15"));
    // Categories are said once for the whole file.
    QCOMPARE(report.entries.size(), 1);
    QVERIFY(report.entries.first().what.contains("categories"));
    QCOMPARE(report.entries.first().question, 0);

    ImportReport empty;
    // Text without any question gives no drafts and sets failure rather than adding entries.
    QVERIFY(readGift("// only a comment\n\n", empty).isEmpty());
    QVERIFY(!empty.failure.isEmpty());
}

// Each malformed question is reported by its starting line and dropped, while the good one
// survives. The unclosed title on the first line fails alone; the brace opened on the third line
// runs through the blank lines and closes only at the end of the stray text on the sixth, making
// one entry; two answer sets in one question give the entry for the eighth line.
void TestGift::malformedQuestionsAreNamed()
{
    const QString gift = "::Untitled Q{=a}\n\n"
                         "Open {=a ~b\n\n\n"
                         "Stray text {a ~b}\n\n"
                         "Two sets {=a} and {=b}\n\n"
                         "Good one{=yes ~no}\n";
    ImportReport report;
    const QList<DraftQuestion> drafts = readGift(gift, report);
    // The unclosed brace swallows what follows up to the next closing brace, not the good question.
    QStringList origins;
    for (const ReportEntry &e : report.entries) {
        QCOMPARE(e.question, 0);
        origins << e.origin;
    }
    QVERIFY2(origins == (QStringList{"line 1", "line 3", "line 8"}),
             qPrintable(origins.join(" ") + " " + report.text()));
    QCOMPARE(drafts.size(), 1);
    QCOMPARE(drafts.first().text.text, QStringLiteral("Good one"));
    const ImportResult r = buildQuestionnaire(drafts, "t");
    QCOMPARE(r.questionnaire.questionCount(), 1);
}

// Each row must read, write and read back to an equal draft; escapes, line breaks, weights,
// feedback and format tags sit where the writer has to escape or tag them again.
void TestGift::writerRoundTrip_data()
{
    QTest::addColumn<QString>("gift");
    QTest::newRow("specials everywhere") << R"(::A\: b::Q \~ \= \# \{ \} \\ ok {=a\#1#fb \: x ~b \~ c####gen \{x\}})";
    QTest::newRow("line break") << R"(One\ntwo{=a\nb})";
    QTest::newRow("several right") << "Q{~%50%a ~%50%b ~%-100%c}";
    QTest::newRow("partial") << "Q{=a ~%33.33333%b ~c}";
    QTest::newRow("short with weight") << "Q{=a =b =%50%c#half}";
    QTest::newRow("true with feedback") << "Q{T#wrong#right}";
    QTest::newRow("false with wrong feedback only") << "Q{F#wrong}";
    QTest::newRow("html") << R"([html]<p>a &lt; b\: \{x\}</p>{=<i>i</i>#<b>f</b> ~plain})";
    QTest::newRow("markdown mixed with plain answers") << "[markdown]**Q**{=a ~b}";
}

// One report is shared by the first read, the write and the second read, so an entry from any of
// the three fails the check.
void TestGift::writerRoundTrip()
{
    QFETCH(QString, gift);
    ImportReport report;
    const QList<DraftQuestion> first = readGift(gift, report);
    QCOMPARE(first.size(), 1);
    const QString written = writeGift(first, report);
    const QList<DraftQuestion> second = readGift(written, report);
    QVERIFY2(report.entries.isEmpty(), qPrintable(report.text()));
    QCOMPARE(second.size(), 1);
    const DraftQuestion &a = first.first(), &b = second.first();
    QCOMPARE(b.kind, a.kind);
    QCOMPARE(b.title, a.title);
    QCOMPARE(b.singleAnswer, a.singleAnswer);
    QCOMPARE(b.generalFeedback.text, a.generalFeedback.text);
    if (a.text.format == TextFormat::Markdown) {
        // Written as HTML, since the answers are plain text and one question has one format.
        QCOMPARE(b.text.format, TextFormat::Html);
        QCOMPARE(b.text.text, QStringLiteral("<p><strong>Q</strong></p>"));
        return;
    }
    QCOMPARE(b.text.text, a.text.text);
    QCOMPARE(b.text.format, a.text.format);
    QCOMPARE(answerList(b), answerList(a));
}

// A question text at the start of a line must not come back as a comment, a category or a format.
void TestGift::writerKeepsTextsThatLookLikeGift_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("comment") << "// is the comment mark of C++";
    QTest::newRow("category") << "$CATEGORY: is written how?";
    QTest::newRow("format") << "[html] names a format";
    QTest::newRow("bracket") << "[1, 2] is a list";
}

// The draft is built by hand, so only writeGift decides how its text is placed; reading it back
// must give the same text, still Plain, the same two answers and no report entry.
void TestGift::writerKeepsTextsThatLookLikeGift()
{
    QFETCH(QString, text);
    DraftQuestion q;
    q.origin = "question 1";
    q.text = {text, TextFormat::Plain};
    q.answers = {DraftAnswer{{"yes", TextFormat::Plain}, 1.0, {}}, DraftAnswer{{"no", TextFormat::Plain}, 0.0, {}}};
    ImportReport report;
    const QList<DraftQuestion> back = readGift(writeGift({q}, report), report);
    QVERIFY2(report.entries.isEmpty(), qPrintable(report.text()));
    QCOMPARE(back.size(), 1);
    QCOMPARE(back.first().text.text, text);
    QCOMPARE(back.first().text.format, TextFormat::Plain);
    QCOMPARE(answerList(back.first()), answerList(q));
}

// The matching draft is left out entirely and its entry names its origin. The short answer is
// written as text, a brace and tab-indented answers, and its case sensitivity, hint and files are
// each reported, in that order after the dropped question.
void TestGift::writerNamesWhatGiftCannotHold()
{
    DraftQuestion matching;
    matching.origin = "question 1";
    matching.kind = DraftKind::Unsupported;
    matching.kindName = "matching";
    DraftQuestion typed;
    typed.origin = "question 2";
    typed.kind = DraftKind::ShortAnswer;
    typed.text = {"Q", TextFormat::Plain};
    typed.answers = {DraftAnswer{{"NaCl", TextFormat::Plain}, 1.0, {}}};
    typed.caseSensitive = true;
    typed.hints = {DraftText{"salt", TextFormat::Plain}};
    typed.files = {{"p.png", "x"}};
    ImportReport report;
    // Starts at 2 so the writer can be seen subtracting the one question it did not write.
    report.questionsTaken = 2;
    const QString gift = writeGift({matching, typed}, report);
    QCOMPARE(gift, QStringLiteral("Q {\n\t=NaCl\n}\n\n"));
    QCOMPARE(report.questionsTaken, 1);
    QCOMPARE(report.entries.size(), 4);
    QCOMPARE(report.entries.at(0).origin, QStringLiteral("question 1"));
    QVERIFY(report.entries.at(1).what.contains("case"));
    QVERIFY(report.entries.at(2).what.contains("hint"));
    QVERIFY(report.entries.at(3).what.contains("pictures"));
}

void TestGift::encodings_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // The literals are split after escapes because a C++ hex escape takes every following hex
    // digit, and the "e" would otherwise join the escape before it.
    QTest::newRow("UTF-8") << QByteArray("Gr\xc3\xbc\xc3\x9f"
                                         "e \xcf\x80{=a}");
    QTest::newRow("UTF-8 with byte order mark") << QByteArray("\xef\xbb\xbfGr\xc3\xbc\xc3\x9f"
                                                              "e \xcf\x80{=a}");
    QTest::newRow("Windows-1252") << QByteArray("Gr\xfc\xdf"
                                                "e \x80{=a}");
}

// importFile chooses the encoding from the bytes: both UTF-8 rows, with and without a byte order
// mark, must give the same question, and the Windows-1252 row another. The questionnaire title
// comes from the file's base name.
void TestGift::encodings()
{
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    writeFile(dir.filePath("bank.gift"), bytes);
    const ImportResult r = importFile(dir.filePath("bank.gift"), Format::Gift);
    QVERIFY2(r.report.lostNothing(), qPrintable(r.report.text()));
    const QString question = r.questionnaire.question(1);
    // As the expected strings show, the UTF-8 rows come back as an HTML-marked question with a
    // numeric character reference, the Windows-1252 row as plain text.
    if (QByteArray(QTest::currentDataTag()) == "Windows-1252")
        QCOMPARE(question, QStringLiteral("Grüße €"));
    else
        QCOMPARE(question, QStringLiteral("<!--html-->Grüße &#960;"));
    QCOMPARE(r.questionnaire.title(), QStringLiteral("bank"));
}

// Eight questions are read without a single entry; only buildQuestionnaire refuses kinds. It takes
// three: the true/false Q1, the multiple choice Q2 and the fill-in-the-blank Q3, whose answer set
// becomes a blank in the text.
void TestGift::documentedExampleFile()
{
    // Written after the format's public description: one question of each kind it shows.
    const QString gift = R"(// true/false
::Q1:: 1+1=2 {T}

// multiple choice with specified feedback for right and wrong answers
::Q2:: What's between orange and green in the spectrum?
{ =yellow # right; good! ~red # wrong, it's yellow ~blue # wrong, it's yellow }

// fill-in-the-blank
::Q3:: Two plus {=two =2} equals four.

// matching
::Q4:: Which animal eats which food? { =cat -> cat food =dog -> dog food }

// math range question
::Q5:: What is a number from 1 to 5? {#3:2}

// math range specified with interval end points
::Q6:: What is a number from 1 to 5? {#1..5}

// multiple numeric answers with partial credit and feedback
::Q7:: When was Ulysses S. Grant born? {#
         =1822:0      # Correct! Full credit.
         =%50%1822:2  # He was born in 1822. Half credit for being close.
}

// essay
::Q8:: How are you? {}
)";
    ImportReport readerReport;
    const QList<DraftQuestion> drafts = readGift(gift, readerReport);
    QVERIFY(readerReport.entries.isEmpty());
    QCOMPARE(drafts.size(), 8);
    const ImportResult r = buildQuestionnaire(drafts, "doc");
    QCOMPARE(r.report.questionsTaken, 3);
    QCOMPARE(r.questionnaire.question(1), QStringLiteral("1+1=2"));
    QCOMPARE(r.questionnaire.marker(1), QStringLiteral("0"));
    // The right answer's feedback of Q2 is kept, while each wrong answer's feedback becomes a
    // report entry.
    QCOMPARE(r.questionnaire.answerText(2), QStringLiteral("right; good!"));
    QCOMPARE(r.questionnaire.question(3), QStringLiteral("Two plus _____ equals four."));
    QCOMPARE(r.questionnaire.marker(3), QStringLiteral("4"));
    QCOMPARE(r.questionnaire.answer(3, 1), QStringLiteral("2"));
    // Titles once, the wrong answers' feedback of Q2, and five refused kinds by their line.
    QStringList refused;
    for (const ReportEntry &e : r.report.entries) {
        // Keeps entries tied to question 0 that carry an origin; the expected list shows these are
        // the refused drafts Q4 to Q8, each by its starting line.
        if (e.question == 0 && !e.origin.isEmpty())
            refused << e.origin;
    }
    QCOMPARE(refused, (QStringList{"line 12", "line 15", "line 18", "line 21", "line 27"}));
    QCOMPARE(r.report.entries.size(), 1 + 2 + 5);
}

// Exports a questionnaire to GIFT, imports it again and compares every line from index 4 on. The
// first four lines are header, title, a blank and the font; the title comes back from the file
// name, so they are skipped. The blocks put GIFT specials {, :, = and # into a question text and
// add an HTML question and a German true/false question.
void TestGift::questionnaireThroughGiftKeepsItsLines()
{
    const QStringList lines =
        QStringList{questionnaire::kHeader20, "Export", "", questionnaire::kNormalFont} +
        QStringList{"What is {x}: a = b # c?", "2", "4", "5", "9", "02", "", "Two and five.", "", ""} +
        QStringList{"Spell it", "colour", "color", "", "", "4", "", "", "", ""} +
        QStringList{"<!--html--><b>Bold</b> &#960;", "<!--html--><i>x</i>", "y", "", "", "1", "", "", "", ""} +
        QStringList{"Is it?", "Wahr", "Falsch", "", "", "1", "", "Yes.", "", ""};
    QTemporaryDir dir;
    ImportReport out;
    QString error;
    QVERIFY2(exportFile(Questionnaire(lines), dir.path(), dir.filePath("q.gift"), Format::Gift, out, &error),
             qPrintable(error));
    QVERIFY2(out.lostNothing(), qPrintable(out.text()));
    QCOMPARE(out.questionsTaken, 4);
    // German matches the Wahr and Falsch answers of the last block, so the true/false question is
    // rebuilt with the same words.
    const ImportResult back = importFile(dir.filePath("q.gift"), Format::Gift, QuestionnaireLanguage::German);
    QVERIFY2(back.report.lostNothing(), qPrintable(back.report.text()));
    QCOMPARE(back.questionnaire.lines().mid(4), lines.mid(4));
}

// Makes a main that runs the tests under a QCoreApplication; the moc include is needed for the
// Q_OBJECT class declared in this file.
QTEST_GUILESS_MAIN(TestGift)
#include "test_gift.moc"
