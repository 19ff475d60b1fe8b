/*
 * Checks how draft questions from exchange formats map onto the ten-line question blocks of a
 * Questionnaire, and back. buildQuestionnaire turns a list of DraftQuestion into a questionnaire,
 * an ImportReport and the attachments its documents need. draftsFromQuestionnaire reverses that,
 * and writeAttachments puts the attachments into the rtfQuestions folder. exportFile, importFile
 * and formatFromPath cover whole files. The helpers build drafts and read question blocks and
 * report entries. init switches the interface texts to English before every test, so the expected
 * English wording holds even after a test has switched to German.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "base/core/InterfaceTexts.h"
#include "interchange/core/Interchange.h"
#include "interchange/core/TextLines.h"
#include "questionnaire/core/Documents.h"
#include "questionnaire/core/Questionnaire.h"

using namespace examora;
using namespace examora::interchange;
using questionnaire::BlockLine;
using questionnaire::Questionnaire;

namespace {

// Builds a DraftAnswer with plain text and plain feedback. fraction is the share of credit the
// rows use: 1 for full, 0 for wrong, a negative value for a penalty, something in between for
// partial credit.
DraftAnswer answer(const QString &text, double fraction, const QString &feedback = {})
{
    DraftAnswer a;
    a.text = {text, TextFormat::Plain};
    a.fraction = fraction;
    a.feedback = {feedback, TextFormat::Plain};
    return a;
}

DraftQuestion choice(const QString &text, const QList<DraftAnswer> &answers, bool single = true)
{
    DraftQuestion d;
    d.origin = QStringLiteral("line 1");
    d.text = {text, TextFormat::Plain};
    d.answers = answers;
    d.singleAnswer = single;
    return d;
}

/** The answers A to D, marker line, answer text and hint of question k. */
QStringList block(const Questionnaire &q, int k)
{
    // Collects the lines of question k's block from index 0 through BlockLine::Hint, using
    // Questionnaire::lineIndex. The callers compare element 0 with the question text, so mid(1, 5)
    // gives the four answer lines and the marker.
    QStringList lines;
    for (int i = 0; i <= int(BlockLine::Hint); ++i)
        lines << q.line(Questionnaire::lineIndex(k, i));
    return lines;
}

// Gathers the text of every report entry, to print in QVERIFY2 failure messages.
QStringList whats(const ImportReport &report)
{
    QStringList list;
    for (const ReportEntry &e : report.entries)
        list << e.what;
    return list;
}

// Returns true as soon as any entry's text holds the words as a substring. A row therefore needs
// only a distinctive phrase, and one entry can match several phrases.
bool mentions(const ImportReport &report, const QString &words)
{
    for (const ReportEntry &e : report.entries) {
        if (e.what.contains(words))
            return true;
    }
    return false;
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened gives an empty array, so a missing file never equals expected
    // non-empty content.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString &path, const QByteArray &data)
{
    // Creates the missing parent folders first, so a test can write straight into
    // "rtfQuestions/..." under a fresh temporary folder.
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    // A failing QVERIFY here returns only from this helper and marks the running test as failed.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

} // namespace

// QTest runs the private slots as test functions. Each name ending in _data supplies the rows for
// the slot of the same name, and the slot reads them with QFETCH.
class TestMapping : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test function. Some tests switch the interface texts to German and never
    // switch back, so this reset keeps the English report wording that the other tests compare
    // against.
    void init() { base::InterfaceTexts::applyEnglish(); }

    void textBecomesLine_data();
    void textBecomesLine();
    void multipleChoice_data();
    void multipleChoice();
    void shortAnswer_data();
    void shortAnswer();
    void trueFalseTakesTheQuestionnairesLanguage_data();
    void trueFalseTakesTheQuestionnairesLanguage();
    void feedbackAndHints();
    void refusedQuestionsAreNamedAndLeaveNoBlock();
    void titlesAreSaidOnce();
    void headerFollowsSeveralRightAnswers();
    void picturesBecomeDocuments();
    void writeAttachmentsRenamesOnAClash();
    void writeAttachmentsKeepsNamesInsideTheFolder();
    void draftsFromQuestionnaire_data();
    void draftsFromQuestionnaire();
    void draftsTakeDocumentsAndNameWhatCannotGo();
    void roundTripKeepsEveryLine();
    void reportTextFollowsTheInterfaceLanguage();
    void typedAnswersAreNeverHtmlLines_data();
    void typedAnswersAreNeverHtmlLines();
    void plainLinesWithReferencesAreNamed();
    void documentsAreNoticesNotLosses();
    void reportNamesPlaceTitleAndNewNumber();
    void germanReportTranslatesKindsAndSaysQuestionnaire();
    void typedQuestionsWithoutCaseAreCounted();
    void exportTakesPendingDocuments();
    void exportReportSpeaksInSentences();
    void wrongFilesAreToldPlainly_data();
    void wrongFilesAreToldPlainly();
    void formatFromPath_data();
    void formatFromPath();
};

// Rows for lineFromText. A text stays a plain line only when it fits on one line and stays plain
// under the rules shown. Otherwise it becomes an HTML line that starts with the "<!--html-->"
// marker.
void TestMapping::textBecomesLine_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("line");

    // The format is stored as an int column and cast back to TextFormat in textBecomesLine.
    const int plain = int(TextFormat::Plain), html = int(TextFormat::Html), md = int(TextFormat::Markdown);
    QTest::newRow("plain stays") << plain << "Capital of France? 5 €"
                                 << "Capital of France? 5 €";
    QTest::newRow("plain keeps spaces") << plain << "  x  "
                                        << "  x  ";
    // A line cannot hold a line break, so plain text with one becomes an HTML line with <br>. CR
    // LF in the next row also turns into a single <br>, and "<" is escaped.
    QTest::newRow("plain line break") << plain << "one\ntwo"
                                      << "<!--html-->one<br>two";
    QTest::newRow("plain CR LF, escaped") << plain << "a < b\r\nc"
                                          << "<!--html-->a &lt; b<br>c";
    // "²" exists in Windows-1252 and stays as it is. π does not, so it becomes the numeric
    // reference of its code point, &#960;.
    QTest::newRow("plain beyond 1252") << plain << "Area = π r²"
                                       << "<!--html-->Area = &#960; r²";
    // The emoji becomes one reference to its full code point, U+1F600 = 128512, and not two
    // references to surrogate halves.
    QTest::newRow("plain emoji") << plain << "ok 😀"
                                 << "<!--html-->ok &#128512;";
    // Plain text that begins with something like the marker, in any letter case, is escaped inside
    // a real HTML line. Otherwise it would be read back as markup.
    QTest::newRow("plain that looks like an HTML line") << plain << "<!--HTML--> x"
                                                        << "<!--html-->&lt;!--HTML--&gt; x";
    // HTML that is a single bare paragraph with no other markup collapses to a plain line, with
    // its entities decoded. In the next row "&nbsp;" becomes U+00A0.
    QTest::newRow("one paragraph") << html << "<p>Paris &amp; Rome</p>"
                                   << "Paris & Rome";
    QTest::newRow("no markup, entities") << html << "a &lt;b&gt; &nbsp;c"
                                         << "a <b> \u00a0c";
    // The newline and indentation inside the paragraph collapse to one space, giving "one two".
    QTest::newRow("paragraph over two lines") << html << "<p>one\n  two</p>"
                                              << "one two";
    // Two paragraphs, any inline tag or an attribute on the paragraph keep the markup as an HTML
    // line.
    QTest::newRow("two paragraphs") << html << "<p>a</p><p>b</p>"
                                    << "<!--html--><p>a</p><p>b</p>";
    QTest::newRow("bold") << html << "<b>x</b>"
                          << "<!--html--><b>x</b>";
    QTest::newRow("paragraph with attribute") << html << "<p style=\"color:red\">x</p>"
                                              << "<!--html--><p style=\"color:red\">x</p>";
    // Line breaks inside markup, LF or CR LF, become single spaces, so the HTML still fits on one
    // line.
    QTest::newRow("markup over lines") << html << "<ul>\n<li>a</li>\r\n</ul>"
                                       << "<!--html--><ul> <li>a</li> </ul>";
    // An existing reference is kept as it is, and ω outside Windows-1252 becomes &#969;.
    QTest::newRow("paragraph beyond 1252") << html << "<p>&#960; and ω</p>"
                                           << "<!--html--><p>&#960; and &#969;</p>";
    // Markdown without any markup is treated like plain text and stays a plain line.
    QTest::newRow("markdown plain words") << md << "just words"
                                          << "just words";
    QTest::newRow("markdown emphasis")
        << md << "**bold** and *it* and `a*b*c`"
        << "<!--html--><p><strong>bold</strong> and <em>it</em> and <code>a*b*c</code></p>";
    QTest::newRow("markdown list") << md << "Pick:\n\n- a\n- b"
                                   << "<!--html--><p>Pick:</p><ul><li>a</li><li>b</li></ul>";
    QTest::newRow("markdown heading and link")
        << md << "# Title\nsee [here](http://x.org/a)"
        << "<!--html--><h1>Title</h1><p>see <a href=\"http://x.org/a\">here</a></p>";
    QTest::newRow("markdown hard break") << md << "a  \nb"
                                         << "<!--html--><p>a<br>b</p>";
    // Without Markdown markup the result is a plain line with no marker, so the quiz shows the
    // tags as literal text. The next row shows that once markup makes it an HTML line, the raw tag
    // is escaped to &lt;img ...&gt;.
    QTest::newRow("markdown escapes raw HTML") << md << "<script>x</script>"
                                               << "<script>x</script>";
    QTest::newRow("markdown escapes raw HTML beside markup") << md << "*a* <img src=x>"
                                                             << "<!--html--><p><em>a</em> &lt;img src=x&gt;</p>";
}

void TestMapping::textBecomesLine()
{
    QFETCH(int, format);
    QFETCH(QString, text);
    QFETCH(QString, line);
    // The draft text is built from the row's text and its format cast back to TextFormat.
    QCOMPARE(lineFromText(DraftText{text, TextFormat(format)}), line);
}

// Rows for multiple-choice drafts. lines holds answer lines A to D and the marker. The marker
// lists the zero-based slots of the right answers, for example "02" for A and C, and stays empty
// when no answer is right. reported holds phrases that the report entries must contain.
void TestMapping::multipleChoice_data()
{
    QTest::addColumn<QList<DraftAnswer>>("answers");
    QTest::addColumn<bool>("single");
    QTest::addColumn<QStringList>("lines"); // A to D, marker
    QTest::addColumn<QStringList>("reported");

    QTest::newRow("one right") << QList{answer("a", 0), answer("b", 1), answer("c", 0), answer("d", 0)} << true
                               << QStringList{"a", "b", "c", "d", "1"} << QStringList{};
    QTest::newRow("two answers") << QList{answer("yes", 1), answer("no", 0)} << true
                                 << QStringList{"yes", "no", "", "", "0"} << QStringList{};
    // Right answers with equal shares of 0.5, and a wrong answer costing -1, fit the several-right
    // form exactly, so nothing is reported.
    QTest::newRow("several right, equal shares, wrong costs all")
        << QList{answer("a", 0.5), answer("b", -1), answer("c", 0.5), answer("d", 0)} << false
        << QStringList{"a", "b", "c", "d", "02"} << QStringList{};
    // Shares of 0.7 and 0.3 are unequal, so the two right answers become a plain "01" marker and
    // the report names the weights.
    QTest::newRow("several right, weighted") << QList{answer("a", 0.7), answer("b", 0.3), answer("c", -0.5)} << false
                                             << QStringList{"a", "b", "c", "", "01"} << QStringList{"weights"};
    // Only four slots exist. Both wrong answers w3 and w4 are dropped and reported, while the
    // right ones r1 and r2 move up into C and D, which gives the marker "23".
    QTest::newRow("six answers, rights at the end")
        << QList{answer("w1", 0), answer("w2", 0),   answer("w3", 0),
                 answer("w4", 0), answer("r1", 0.5), answer("r2", 0.5)}
        << false << QStringList{"w1", "w2", "r1", "r2", "23"} << QStringList{"\"w3\"", "\"w4\""};
    // With one answer too many, the wrong answer "d" is dropped so that the right answer "e" takes
    // slot D, and the marker becomes "3".
    QTest::newRow("five answers, one right")
        << QList{answer("a", 0), answer("b", 0), answer("c", 0), answer("d", 0), answer("e", 1)} << true
        << QStringList{"a", "b", "c", "e", "3"} << QStringList{"\"d\" left out"};
    // With no answer above zero, the marker stays empty and the report says that no answer is
    // right.
    QTest::newRow("no right answer") << QList{answer("a", 0), answer("b", 0)} << true
                                     << QStringList{"a", "b", "", "", ""} << QStringList{"No right answer"};
    // On a one-answer question, b's half credit cannot be kept, so b is counted as right as well
    // ("01") and the partial credit is reported.
    QTest::newRow("partial credit on one answer")
        << QList{answer("a", 1), answer("b", 0.5), answer("c", 0)} << true << QStringList{"a", "b", "c", "", "01"}
        << QStringList{"Partial credit"};
    // A penalty of -0.25 is lost as well. The marker keeps only the full answer, "0".
    QTest::newRow("penalty on one answer") << QList{answer("a", 1), answer("b", -0.25)} << true
                                           << QStringList{"a", "b", "", "", "0"} << QStringList{"Partial credit"};
    // Two full answers on a question that takes one answer become a several-right marker "01". The
    // report says the learner must now pick all of them.
    QTest::newRow("two full answers on a one-answer question")
        << QList{answer("a", 1), answer("b", 1), answer("c", 0)} << true << QStringList{"a", "b", "c", "", "01"}
        << QStringList{"pick all of them"};
}

void TestMapping::multipleChoice()
{
    QFETCH(QList<DraftAnswer>, answers);
    QFETCH(bool, single);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, reported);

    // A single draft with title "t" must give exactly one question, whatever was left out.
    const ImportResult r = buildQuestionnaire({choice("Q?", answers, single)}, "t");
    QCOMPARE(r.questionnaire.questionCount(), 1);
    // The block starts with the question text, followed by the row's five expected lines.
    QCOMPARE(block(r.questionnaire, 1).mid(0, 6), QStringList{"Q?"} + lines);
    // The entry count must equal the number of expected phrases, so no extra entry goes unnoticed.
    QCOMPARE(r.report.entries.size(), reported.size());
    for (const QString &words : reported)
        QVERIFY2(mentions(r.report, words), qPrintable(whats(r.report).join('|')));
    // Every entry belongs to question 1 and carries the draft's origin.
    for (const ReportEntry &e : r.report.entries) {
        QCOMPARE(e.question, 1);
        QCOMPARE(e.origin, QStringLiteral("line 1"));
    }
    // lostNothing holds exactly when the row expects no entry.
    QCOMPARE(r.report.lostNothing(), reported.isEmpty());
}

// Rows for typed answers. Accepted spellings fill A to D, and the marker line is always "4". Only
// answers with a fraction of 1 become spellings.
void TestMapping::shortAnswer_data()
{
    QTest::addColumn<QList<DraftAnswer>>("answers");
    QTest::addColumn<bool>("caseSensitive");
    QTest::addColumn<QStringList>("lines"); // A to D
    QTest::addColumn<QStringList>("reported");

    QTest::newRow("two spellings") << QList{answer("colour", 1), answer("color", 1)} << false
                                   << QStringList{"colour", "color", "", ""} << QStringList{};
    // Four slots take four spellings, so the fifth, "e", is reported as left out.
    QTest::newRow("five spellings") << QList{answer("a", 1), answer("b", 1), answer("c", 1), answer("d", 1),
                                             answer("e", 1)}
                                    << false << QStringList{"a", "b", "c", "d"} << QStringList{"\"e\""};
    // The half-credit spelling is reported, and so is "Lyon" because of its feedback. The "*"
    // answer has a fraction of 0 and no feedback, and it is dropped without an entry, which keeps
    // the count at two.
    QTest::newRow("partial credit and wrong with feedback")
        << QList{answer("Paris", 1), answer("paris france", 0.5), answer("Lyon", 0, "No, that is Lyon"), answer("*", 0)}
        << false << QStringList{"Paris", "", "", ""} << QStringList{"partial credit", "\"Lyon\" with its feedback"};
    // Case sensitivity cannot be kept in the block, so it gets its own entry.
    QTest::newRow("case sensitive") << QList{answer("NaCl", 1)} << true << QStringList{"NaCl", "", "", ""}
                                    << QStringList{"Case-sensitive"};
    // With no spelling worth 1, all four lines stay empty, the marker still reads "4", and two
    // entries follow.
    QTest::newRow("no accepted answer") << QList{answer("x", 0.5)} << false << QStringList{"", "", "", ""}
                                        << QStringList{"partial credit", "No accepted answer"};
}

void TestMapping::shortAnswer()
{
    QFETCH(QList<DraftAnswer>, answers);
    QFETCH(bool, caseSensitive);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, reported);

    // choice fills the text and answers. kind and caseSensitive are then set, because choice has
    // no parameters for them.
    DraftQuestion d = choice("Type it", answers);
    d.kind = DraftKind::ShortAnswer;
    d.caseSensitive = caseSensitive;
    const ImportResult r = buildQuestionnaire({d}, "t");
    // Compares only A to D and the marker. Element 0, the question text, is skipped.
    QCOMPARE(block(r.questionnaire, 1).mid(1, 5), lines + QStringList{"4"});
    QCOMPARE(r.report.entries.size(), reported.size());
    for (const QString &words : reported)
        QVERIFY2(mentions(r.report, words), qPrintable(whats(r.report).join('|')));
}

// The target file name picks the questionnaire's language through questionnaireLanguage. The rows
// show that letter case in the extension does not matter ("QZD"), and that an unrecognised
// extension falls back to the English words.
void TestMapping::trueFalseTakesTheQuestionnairesLanguage_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("right");
    QTest::addColumn<QString>("wrong");
    QTest::newRow("English") << "out.qze"
                             << "True"
                             << "False";
    QTest::newRow("other language") << "out.qzx"
                                    << "True"
                                    << "False";
    QTest::newRow("German") << "out.QZD"
                            << "Wahr"
                            << "Falsch";
    QTest::newRow("French") << "out.qzf"
                            << "Vrai"
                            << "Faux";
    QTest::newRow("Spanish") << "out.qzs"
                             << "Verdadero"
                             << "Falso";
}

void TestMapping::trueFalseTakesTheQuestionnairesLanguage()
{
    QFETCH(QString, target);
    QFETCH(QString, right);
    QFETCH(QString, wrong);
    // The draft's "True" is wrong and its "False" is right. Each carries feedback, so the mapping
    // has to move or report both.
    DraftQuestion d = choice("The sun is a star.", {answer("True", 0, "It is not."), answer("False", 1, "Right.")});
    d.kind = DraftKind::TrueFalse;
    const ImportResult r = buildQuestionnaire({d}, "t", questionnaireLanguage(target));
    // The answer words are replaced by the language's pair. The right second answer gives marker
    // "1", its feedback "Right." becomes the answer text at index 7, and the order line at index 6
    // stays empty.
    QCOMPARE(block(r.questionnaire, 1).mid(1, 7), (QStringList{right, wrong, "", "", "1", "", "Right."}));
    // The wrong answer's feedback is lost, and the report names that answer by its translated
    // word.
    QVERIFY(mentions(r.report, "\"" + right + "\""));

    // Written out again, the pair is a true/false question whatever language it was written in.
    ImportReport report;
    // Reading the block back recognises the pair in any of these languages. It yields TrueFalse
    // with the English "True" first, and the right second answer keeps its fraction of 1.
    const QList<DraftQuestion> back = interchange::draftsFromQuestionnaire(r.questionnaire, QString(), report);
    QCOMPARE(back.size(), 1);
    QCOMPARE(back.first().kind, DraftKind::TrueFalse);
    QCOMPARE(back.first().answers.at(0).text.text, QStringLiteral("True"));
    QCOMPARE(back.first().answers.at(1).fraction, 1.0);
}

void TestMapping::feedbackAndHints()
{
    // Only a's feedback belongs to a right answer. b's feedback has nowhere to go, and c has none.
    DraftQuestion d = choice("Q", {answer("a", 1, "Well done."), answer("b", 0, "Too small."), answer("c", 0)});
    // A single HTML paragraph, so it is flattened to plain text, and the newline inside it becomes
    // a space.
    d.generalFeedback = {"<p>Read <b>chapter 2</b>,\nplease.</p>", TextFormat::Html};
    d.hints = {DraftText{"Think of π.", TextFormat::Plain}, DraftText{"Second hint", TextFormat::Plain}};
    d.leftOut = {"An unknown element was left out."};
    const ImportResult r = buildQuestionnaire({d}, "t");
    // The answer text is the general feedback followed by the right answer's feedback, joined with
    // a space.
    QCOMPARE(r.questionnaire.answerText(1), QStringLiteral("Read chapter 2, please. Well done."));
    // Only the first hint fits. Its π becomes &#960;, and that change is reported.
    QCOMPARE(r.questionnaire.hint(1), QStringLiteral("Think of &#960;."));
    // Four entries: the hint shown as a reference, b's lost feedback, the second hint, and the
    // leftOut text passed through unchanged.
    QCOMPARE(r.report.entries.size(), 4);
    QVERIFY(mentions(r.report, "The hint is shown as \"Think of &#960;.\""));
    QVERIFY(mentions(r.report, "\"b\""));
    QVERIFY(mentions(r.report, "\"Second hint\""));
    QVERIFY(mentions(r.report, "An unknown element was left out."));
}

void TestMapping::refusedQuestionsAreNamedAndLeaveNoBlock()
{
    // Three drafts must be refused: an unsupported kind, a question whose text is only spaces, and
    // five right answers, which cannot fit four slots.
    DraftQuestion matching = choice("Match", {});
    matching.kind = DraftKind::Unsupported;
    matching.kindName = "matching";
    matching.origin = "line 3";
    DraftQuestion empty = choice("  ", {answer("a", 1)});
    empty.origin = "line 7";
    const DraftQuestion fiveRight =
        choice("Five", {answer("a", .2), answer("b", .2), answer("c", .2), answer("d", .2), answer("e", .2)}, false);
    const ImportResult r =
        buildQuestionnaire({matching, empty, fiveRight, choice("Kept", {answer("x", 1), answer("y", 0)})}, "bank");
    // Only "Kept" becomes a block. Refused drafts leave no empty block behind.
    QCOMPARE(r.questionnaire.questionCount(), 1);
    QCOMPARE(r.questionnaire.question(1), QStringLiteral("Kept"));
    // questionsRead counts every draft, and questionsTaken counts only those that got a block.
    QCOMPARE(r.report.questionsRead, 4);
    QCOMPARE(r.report.questionsTaken, 1);
    QCOMPARE(r.report.entries.size(), 3);
    // A refused question has no number in the new questionnaire, so its entries use question 0.
    for (const ReportEntry &e : r.report.entries)
        QCOMPARE(e.question, 0);
    // The entries keep the order of the drafts: the kind name first, then the origin of the empty
    // question, then the count of right answers.
    QVERIFY(r.report.entries.at(0).what.contains("\"matching\""));
    QCOMPARE(r.report.entries.at(1).origin, QStringLiteral("line 7"));
    QVERIFY(r.report.entries.at(2).what.contains("5 right answers"));

    // Nothing taken still gives a questionnaire that saves as a new one would.
    const ImportResult none = buildQuestionnaire({matching}, "bank");
    // A result with no question taken still holds the one blank question a new questionnaire has,
    // and it keeps the given title.
    QCOMPARE(none.questionnaire.questionCount(), 1);
    QCOMPARE(none.questionnaire.title(), QStringLiteral("bank"));
    QCOMPARE(none.report.questionsTaken, 0);
}

void TestMapping::titlesAreSaidOnce()
{
    DraftQuestion a = choice("Q1", {answer("x", 1)});
    a.title = "First";
    DraftQuestion b = choice("Q2", {answer("x", 1)});
    b.title = "Second";
    const ImportResult r = buildQuestionnaire({a, b}, "t");
    // Titles of several questions produce one entry with question 0, not one entry per question.
    QCOMPARE(r.report.entries.size(), 1);
    QCOMPARE(r.report.entries.first().question, 0);
    QVERIFY(r.report.entries.first().what.contains("titles"));
    // Without a title, a single right answer on its own loses nothing.
    QVERIFY(buildQuestionnaire({choice("Q", {answer("x", 1)})}, "t").report.lostNothing());
}

void TestMapping::headerFollowsSeveralRightAnswers()
{
    const DraftQuestion one = choice("Q", {answer("a", 1), answer("b", 0)});
    const DraftQuestion two = choice("Q", {answer("a", 0.5), answer("b", 0.5)}, false);
    // When every question has at most one right answer, the header line is kHeader10.
    QCOMPARE(buildQuestionnaire({one}, "t").questionnaire.line(0), questionnaire::kHeader10);
    const ImportResult r = buildQuestionnaire({one, two}, "Title");
    // As soon as one question has several right answers, the header becomes kHeader20.
    QCOMPARE(r.questionnaire.line(0), questionnaire::kHeader20);
    QCOMPARE(r.questionnaire.title(), QStringLiteral("Title"));
    QCOMPARE(r.questionnaire.font(), questionnaire::kNormalFont);
    // Four header lines (header, title, a blank line, font) plus two blocks of ten: 4 + 20 = 24.
    QCOMPARE(r.questionnaire.lines().size(), 4 + 20);
}

void TestMapping::picturesBecomeDocuments()
{
    // Three drafts share "bird.png". d1 and d3 hold the same bytes, and d2 holds different bytes
    // under that name.
    DraftQuestion d1 = choice("", {answer("a", 1), answer("b", 0)});
    d1.text = {"<p>Which bird?</p><img src=\"bird.png\">", TextFormat::Html};
    // The path "sub/../tit.png" must be reduced to a bare file name, and the src that points to it
    // rewritten.
    d1.answers[1].text = {"<img src='sub/../tit.png' alt=x>", TextFormat::Html};
    d1.files = {{"bird.png", "PNG1"}, {"sub/../tit.png", "PNG2"}};
    DraftQuestion d2 = choice("", {answer("a", 1)});
    d2.text = {"<img src=\"bird.png\"> again", TextFormat::Html};
    d2.files = {{"bird.png", "OTHER"}};
    DraftQuestion d3 = choice("", {answer("a", 1)});
    d3.text = {"<img src=\"bird.png\">", TextFormat::Html};
    d3.files = {{"bird.png", "PNG1"}};

    const ImportResult r = buildQuestionnaire({d1, d2, d3}, "t");
    QVERIFY(r.report.lostNothing());
    // A question with a picture becomes a document, and its line holds the name question<k>.htm.
    QCOMPARE(r.questionnaire.question(1), QStringLiteral("question1.htm"));
    QCOMPARE(r.questionnaire.answer(1, 0), QStringLiteral("a"));
    // An answer with a picture becomes its own document, named after the question number and the
    // answer letter B.
    QCOMPARE(r.questionnaire.answer(1, 1), QStringLiteral("question1B.htm"));
    QCOMPARE(r.questionnaire.question(2), QStringLiteral("question2.htm"));

    QMap<QString, QByteArray> files;
    for (const Attachment &a : r.attachments) {
        // Each attachment name must be unique.
        QVERIFY2(!files.contains(a.name), qPrintable(a.name));
        files.insert(a.name, a.data);
    }
    // QMap keeps its keys sorted, so the expected list is sorted. d3 adds no picture of its own
    // because its bytes equal d1's.
    QCOMPARE(files.keys(), (QStringList{"bird-2.png", "bird.png", "question1.htm", "question1B.htm", "question2.htm",
                                        "question3.htm", "tit.png"}));
    QCOMPARE(files.value("bird.png"), QByteArray("PNG1"));
    // The same name with different bytes gets the suffix "-2", and question2's src follows the new
    // name.
    QCOMPARE(files.value("bird-2.png"), QByteArray("OTHER"));
    QVERIFY(files.value("question1.htm").contains("<img src=\"bird.png\">"));
    // Each document declares UTF-8 as its character set.
    QVERIFY(files.value("question1.htm").contains("charset=\"utf-8\""));
    QVERIFY(files.value("question1B.htm").contains("src='tit.png'"));
    QVERIFY(files.value("question2.htm").contains("<img src=\"bird-2.png\"> again"));
    QVERIFY(files.value("question3.htm").contains("<img src=\"bird.png\">"));
}

void TestMapping::writeAttachmentsRenamesOnAClash()
{
    QTemporaryDir dir;
    // writeAttachments writes into the rtfQuestions folder below the given folder. Three files
    // already wait there.
    const QString docs = dir.filePath("rtfQuestions");
    writeAll(docs + "/question1.htm", "someone else's document");
    writeAll(docs + "/bird.png", "PNG1");
    writeAll(docs + "/bird-2.png", "taken too");

    DraftQuestion d1 = choice("", {answer("a", 1)});
    d1.text = {"<img src=\"bird.png\">", TextFormat::Html};
    d1.files = {{"bird.png", "PNG1"}};
    DraftQuestion d2 = choice("", {answer("a", 1)});
    // "bird.pngx" only starts with the clashing name. It must stay untouched when bird.png is
    // renamed.
    d2.text = {"<img src=\"bird.png\"><img src=\"bird.pngx\">", TextFormat::Html};
    d2.files = {{"bird.png", "OTHER"}};
    ImportResult r = buildQuestionnaire({d1, d2}, "t");
    QCOMPARE(r.questionnaire.question(2), QStringLiteral("question2.htm"));

    QString error;
    // writeAttachments changes r.questionnaire when a document has to be renamed, so r is not
    // const.
    QVERIFY2(writeAttachments(r.questionnaire, r.attachments, dir.path(), &error), qPrintable(error));
    // The same picture was there already: kept. The clashing document and picture: new names, followed.
    QCOMPARE(readAll(docs + "/bird.png"), QByteArray("PNG1"));
    // A document of the same name with other content is never overwritten. The question's line
    // moves to question1-2.htm instead.
    QCOMPARE(readAll(docs + "/question1.htm"), QByteArray("someone else's document"));
    QCOMPARE(r.questionnaire.question(1), QStringLiteral("question1-2.htm"));
    QVERIFY(readAll(docs + "/question1-2.htm").contains("<img src=\"bird.png\">"));
    // "bird-2.png" is taken by other content, so the picture moves on to "bird-3.png", and
    // question2.htm refers to that name.
    QCOMPARE(readAll(docs + "/bird-2.png"), QByteArray("taken too"));
    QCOMPARE(readAll(docs + "/bird-3.png"), QByteArray("OTHER"));
    QCOMPARE(r.questionnaire.question(2), QStringLiteral("question2.htm"));
    QVERIFY(readAll(docs + "/question2.htm").contains("<img src=\"bird-3.png\"><img src=\"bird.pngx\">"));

    // Writing the same result again changes nothing.
    QVERIFY(writeAttachments(r.questionnaire, r.attachments, dir.path(), &error));
    // The second call finds its own files with the same content, so nothing is renamed. The folder
    // holds 3 earlier files plus question1-2.htm, bird-3.png and question2.htm, which makes 6.
    QCOMPARE(r.questionnaire.question(1), QStringLiteral("question1-2.htm"));
    QCOMPARE(QDir(docs).entryList(QDir::Files).size(), 6);
}

void TestMapping::writeAttachmentsKeepsNamesInsideTheFolder()
{
    QTemporaryDir dir;
    Questionnaire q = Questionnaire::createNew();
    // Names climbing out with ".." or holding a backslash must end up as bare names inside
    // quiz/rtfQuestions.
    QList<Attachment> attachments = {{"../../escape.png", "X"}, {"..\\win.png", "Y"}};
    QString error;
    QVERIFY(writeAttachments(q, attachments, dir.filePath("quiz"), &error));
    QCOMPARE(readAll(dir.filePath("quiz/rtfQuestions/escape.png")), QByteArray("X"));
    QCOMPARE(readAll(dir.filePath("quiz/rtfQuestions/win.png")), QByteArray("Y"));
    QVERIFY(!QFile::exists(dir.filePath("escape.png")));

    // A folder that cannot be made is an error, not a silent loss.
    writeAll(dir.filePath("file"), "x");
    // The target "file" is an ordinary file, so no rtfQuestions folder can be made below it. The
    // call must return false and fill in error.
    QVERIFY(!writeAttachments(q, attachments, dir.filePath("file"), &error));
    QVERIFY(!error.isEmpty());
}

// Rows for reading one block back. The marker decides the kind and the fractions. Any content in
// the order or explanation line counts as one report entry each.
void TestMapping::draftsFromQuestionnaire_data()
{
    QTest::addColumn<QStringList>("block"); // question, A-D, marker, order, answer text, hint, explanation
    QTest::addColumn<int>("kind");
    QTest::addColumn<QList<double>>("fractions");
    QTest::addColumn<bool>("single");
    QTest::addColumn<int>("reported");

    // Marker "2" with D empty: three answers, and only C gets 1.
    QTest::newRow("one right") << QStringList{"Q", "a", "b", "c", "", "2", "", "", "", ""}
                               << int(DraftKind::MultipleChoice) << QList<double>{0, 0, 1} << true << 0;
    // Marker "13": two right answers share 1 equally, 0.5 each, and the wrong ones cost -1.
    QTest::newRow("two right") << QStringList{"Q", "a", "b", "c", "d", "13", "", "", "", ""}
                               << int(DraftKind::MultipleChoice) << QList<double>{-1, 0.5, -1, 0.5} << false << 0;
    // Marker "4" gives a typed question. The empty B is skipped, leaving two spellings worth 1
    // each.
    QTest::newRow("typed") << QStringList{"Q", "colour", "", "color", "", "4", "", "", "", ""}
                           << int(DraftKind::ShortAnswer) << QList<double>{1, 1} << true << 0;
    // The German pair is recognised as true/false. Marker "0" makes the first answer right.
    QTest::newRow("German true/false") << QStringList{"Q", "Wahr", "Falsch", "", "", "0", "", "", "", ""}
                                       << int(DraftKind::TrueFalse) << QList<double>{1, 0} << true << 0;
    // The order "C" and the explanation "why.rtf" cannot be carried over, so they give two
    // entries.
    QTest::newRow("explanation and order") << QStringList{"Q", "a", "b", "", "", "0", "C", "", "", "why.rtf"}
                                           << int(DraftKind::MultipleChoice) << QList<double>{1, 0} << true << 2;
}

void TestMapping::draftsFromQuestionnaire()
{
    QFETCH(QStringList, block);
    QFETCH(int, kind);
    QFETCH(QList<double>, fractions);
    QFETCH(bool, single);
    QFETCH(int, reported);

    // Four header lines (header, title, a blank line, font) come before the ten-line block.
    Questionnaire q(QStringList{questionnaire::kHeader10, "t", "", questionnaire::kNormalFont} + block);
    ImportReport report;
    const QList<DraftQuestion> drafts = interchange::draftsFromQuestionnaire(q, QString(), report);
    QCOMPARE(drafts.size(), 1);
    QCOMPARE(int(drafts.first().kind), kind);
    QCOMPARE(drafts.first().singleAnswer, single);
    QList<double> got;
    for (const DraftAnswer &a : drafts.first().answers)
        got << a.fraction;
    QCOMPARE(got, fractions);
    QCOMPARE(report.entries.size(), reported);
    for (const ReportEntry &e : report.entries)
        QCOMPARE(e.question, 1);
}

void TestMapping::draftsTakeDocumentsAndNameWhatCannotGo()
{
    QTemporaryDir dir;
    // A question document is read from rtfQuestions. Only its body content becomes the draft's
    // HTML text, and the picture it refers to is attached.
    writeAll(dir.filePath("rtfQuestions/q1.htm"),
             "<html><head><title>x</title></head><body><p>Which bird?</p><img src=\"bird.png\"></body></html>");
    writeAll(dir.filePath("rtfQuestions/bird.png"), "PNG");
    writeAll(dir.filePath("rtfQuestions/q2.rtf"), "{\\rtf1 x}");
    writeAll(dir.filePath("rtfQuestions/map.gif"), "GIF");
    // Four blocks: an HTML document, an RTF document, an empty question, and an HTML line with
    // pictures as answers. The font "Symbol" is not the normal font.
    Questionnaire q(QStringList{questionnaire::kHeader10, "t", "", "Symbol"} +
                    QStringList{"q1.htm", "a", "b", "", "", "0", "", "Yes: &#960;", "", ""} +
                    QStringList{"q2.rtf", "a", "", "", "", "0", "", "", "", ""} +
                    QStringList{"", "a", "", "", "", "0", "", "", "", ""} +
                    QStringList{"<!--html-->&#960; r", "map.gif", "no.gif", "", "", "0", "", "", "h", ""});
    ImportReport report;
    const QList<DraftQuestion> drafts = interchange::draftsFromQuestionnaire(q, dir.path(), report);
    // The RTF question and the empty question give no draft, so 4 blocks yield 2 drafts.
    QCOMPARE(drafts.size(), 2);
    QCOMPARE(drafts.at(0).text.format, TextFormat::Html);
    QCOMPARE(drafts.at(0).text.text, QStringLiteral("<p>Which bird?</p><img src=\"bird.png\">"));
    QCOMPARE(drafts.at(0).files.size(), 1);
    QCOMPARE(drafts.at(0).files.first().data, QByteArray("PNG"));
    // The answer text becomes the general feedback exactly as it stands, reference included.
    QCOMPARE(drafts.at(0).generalFeedback.text, QStringLiteral("Yes: &#960;"));
    // The HTML marker is removed and the reference decoded, so "&#960; r" reads "π r".
    QCOMPARE(drafts.at(1).text.text, QStringLiteral("π r"));
    // An answer that names an existing file in the folder becomes an img tag. "no.gif" has no file
    // and stays text.
    QCOMPARE(drafts.at(1).answers.at(0).text.text, QStringLiteral("<img src=\"map.gif\">"));
    QCOMPARE(drafts.at(1).answers.at(1).text.text, QStringLiteral("no.gif"));
    QCOMPARE(drafts.at(1).hints.first().text, QStringLiteral("h"));
    // The special font once, the RTF question by its number.
    QCOMPARE(report.entries.size(), 2);
    // The empty question gives no entry. Only the font and the RTF document are reported.
    QVERIFY(report.entries.at(0).what.contains("Symbol"));
    QCOMPARE(report.entries.at(1).origin, QStringLiteral("Question 2"));
    QVERIFY(report.entries.at(1).what.contains("q2.rtf"));
}

void TestMapping::roundTripKeepsEveryLine()
{
    // kHeader20 matches the several-right marker "02" in the first block. The four blocks cover
    // several right answers, typed spellings, HTML lines and true/false.
    const QStringList lines =
        QStringList{questionnaire::kHeader20, "Round", "", questionnaire::kNormalFont} +
        QStringList{"Which are prime?", "2", "4", "5", "9", "02", "", "Two and five.", "Odd?", ""} +
        QStringList{"Spell it", "colour", "color", "", "", "4", "", "", "", ""} +
        QStringList{"<!--html--><b>Bold</b> &#960;", "<!--html--><i>x</i>", "y", "", "", "1", "", "", "", ""} +
        QStringList{"Is it?", "True", "False", "", "", "1", "", "", "", ""};
    const Questionnaire q(lines);
    ImportReport report;
    const QList<DraftQuestion> drafts = interchange::draftsFromQuestionnaire(q, QString(), report);
    QVERIFY(report.lostNothing());
    const ImportResult back = buildQuestionnaire(drafts, "Round");
    // Building again from the drafts must lose nothing and reproduce every line exactly, the
    // header included.
    QVERIFY2(back.report.lostNothing(), qPrintable(back.report.text()));
    QCOMPARE(back.questionnaire.lines(), lines);
}

void TestMapping::reportTextFollowsTheInterfaceLanguage()
{
    DraftQuestion d = choice("Q", {answer("a", 1), answer("b", 0, "no")});
    d.title = "T";
    // The second draft has no text and no answers, so it is refused.
    ImportResult r = buildQuestionnaire({d, choice("", {})}, "t");
    const QStringList english = r.report.text().split('\n');
    // A summary line, then one line per entry. Three entries come from the title, b's feedback and
    // the refused draft.
    QCOMPARE(english.size(), 4);
    QCOMPARE(english.at(0), QStringLiteral("1 of 2 questions taken into the questionnaire. Left out or refused:"));
    // The origin is capitalised, the title quoted, and the arrow leads to the new question number.
    QVERIFY2(english.at(2).startsWith("Line 1, \"T\" \u2192 question 1 of the new questionnaire: "),
             qPrintable(english.at(2)));
    // A refused question has no new number, so its line has no arrow.
    QVERIFY(english.at(3).startsWith("Line 1: Refused"));

    base::InterfaceTexts::applyGerman();
    r = buildQuestionnaire({d}, "t");
    // After applyGerman the summary is German, while the origin and the draft's own text stay as
    // given.
    QVERIFY(r.report.text().startsWith("1 von 1 Fragen in das Questionnaire übernommen"));
    QVERIFY2(r.report.text().contains("Line 1, \"T\" \u2192 Frage 1 des neuen Questionnaires: Die Rückmeldung"),
             qPrintable(r.report.text()));

    ImportReport failed;
    failed.failure = "cannot";
    // With a failure set, text() is just the failure message, and lostNothing is false.
    QCOMPARE(failed.text(), QStringLiteral("cannot"));
    QVERIFY(!failed.lostNothing());
}

void TestMapping::typedAnswersAreNeverHtmlLines_data()
{
    QTest::addColumn<QList<DraftAnswer>>("answers");
    // An empty lines list means the whole question is refused.
    QTest::addColumn<QStringList>("lines");    // A to D; empty: the question is refused
    QTest::addColumn<QStringList>("reported"); // words of the entries, in order

    // π is outside Windows-1252 and would need a reference, so it cannot be typed and is left out.
    // "pi" takes slot A.
    QTest::newRow("pi left out, its spelling kept")
        << QList{answer("\u03c0", 1), answer("pi", 1)} << QStringList{"pi", "", "", ""}
        << QStringList{"\"\u03c0\" left out: it cannot be typed"};
    // With no typeable spelling left, the question is refused.
    QTest::newRow("only pi: refused") << QList{answer("\u03c0", 1)} << QStringList{}
                                      << QStringList{"Refused: no accepted answer can be typed"};
    QTest::newRow("a line break is no typed answer")
        << QList{answer("two\nlines", 1), answer("two lines", 1)} << QStringList{"two lines", "", "", ""}
        << QStringList{"cannot be typed"};
    // ß, ö and € exist in Windows-1252, so they stay and nothing is reported.
    QTest::newRow("Windows-1252 letters are typed")
        << QList{answer("Größe", 1), answer("\u20ac", 1)} << QStringList{"Größe", "\u20ac", "", ""} << QStringList{};
}

void TestMapping::typedAnswersAreNeverHtmlLines()
{
    QFETCH(QList<DraftAnswer>, answers);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, reported);
    DraftQuestion d = choice("Type it", answers);
    d.kind = DraftKind::ShortAnswer;
    const ImportResult r = buildQuestionnaire({d}, "t");
    QCOMPARE(whats(r.report).size(), reported.size());
    // Entries are checked in order, each against its phrase.
    for (qsizetype i = 0; i < reported.size(); ++i)
        QVERIFY2(whats(r.report).at(i).contains(reported.at(i)), qPrintable(whats(r.report).at(i)));
    if (lines.isEmpty()) {
        QCOMPARE(r.report.questionsTaken, 0);
        // A refused question has no block, so its entry carries question 0.
        QCOMPARE(r.report.entries.first().question, 0);
        return;
    }
    QCOMPARE(block(r.questionnaire, 1).mid(1, 5), lines + QStringList{"4"});
    // None of the four answer lines may be an HTML line, so every typed spelling is compared as
    // plain text.
    for (int i = 0; i < 4; ++i)
        QVERIFY(!questionnaire::isHtmlLine(r.questionnaire.answer(1, i)));
}

void TestMapping::plainLinesWithReferencesAreNamed()
{
    // The quiz shows the answer text and the hint as they stand: "&#960;" is what the learner reads.
    DraftQuestion d = choice("Circle?", {answer("2\u03c0r", 1), answer("\u03c0r\u00b2", 0)});
    // The answer text and the hint are plain lines. π can only appear there as the literal text
    // "&#960;", and each such change gets an entry.
    d.generalFeedback = {"U = 2\u03c0r", TextFormat::Plain};
    d.hints = {DraftText{"Think of \u03c0", TextFormat::Plain}};
    DraftQuestion plain = choice("Circle?", {answer("a", 1)});
    // Größe and € fit Windows-1252, so this draft adds no entry.
    plain.generalFeedback = {"Größe: 2 €", TextFormat::Plain};
    const ImportResult r = buildQuestionnaire({d, plain}, "t");
    // The general feedback is converted on its own, since the right answer has no feedback to
    // append.
    QCOMPARE(r.questionnaire.answerText(1), QStringLiteral("U = 2&#960;r"));
    QCOMPARE(r.report.entries.size(), 2);
    QCOMPARE(r.report.entries.at(0).what, QStringLiteral("The answer text is shown as \"U = 2&#960;r\": the quiz shows "
                                                         "characters Windows-1252 lacks as numeric references."));
    QVERIFY2(r.report.entries.at(1).what.startsWith("The hint is shown as \"Think of &#960;\""),
             qPrintable(r.report.entries.at(1).what));
    // The hint's entry belongs to question 1, like the answer text entry before it.
    QCOMPARE(r.report.entries.at(1).question, 1);
    // These entries count as losses, unlike document notices, so lostNothing is false.
    QVERIFY(!r.report.lostNothing());
}

void TestMapping::documentsAreNoticesNotLosses()
{
    DraftQuestion d = choice("", {answer("red", 1), answer("blue", 0)});
    d.text = {"<p>Which colour?</p><img src=\"red.png\">", TextFormat::Html};
    d.files = {{"red.png", "PNG"}};
    // The plain question comes first, so the picture question becomes question 2.
    const ImportResult r = buildQuestionnaire({choice("Plain?", {answer("a", 1)}), d}, "t");
    QCOMPARE(r.report.entries.size(), 1);
    const ReportEntry &e = r.report.entries.first();
    // A document kept in rtfQuestions is flagged as a notice, not as a loss.
    QVERIFY(e.notice);
    QCOMPARE(e.question, 2);
    QVERIFY2(e.what.contains("\"question2.htm\"") && e.what.contains("\"rtfQuestions\"") &&
                 e.what.contains("first saved"),
             qPrintable(e.what));
    // Notices alone leave lostNothing true. The summary then says nothing was left out, and the
    // notices follow under "To note:".
    QVERIFY(r.report.lostNothing());
    const QStringList text = r.report.text().split('\n');
    QVERIFY2(text.first().endsWith("nothing was left out."), qPrintable(text.first()));
    QCOMPARE(text.at(1), QStringLiteral("To note:"));
    QVERIFY(text.at(2).startsWith("Line 1 \u2192 question 2 of the new questionnaire: Kept as the document"));
}

void TestMapping::reportNamesPlaceTitleAndNewNumber()
{
    DraftQuestion planets = choice("Planet?", {answer("Mars", 1), answer("Venus", 0, "No")});
    planets.origin = "line 7";
    planets.title = "Q2 Planets";
    DraftQuestion matching;
    matching.origin = "line 49";
    matching.title = "Q15  Matching";
    matching.kind = DraftKind::Unsupported;
    matching.kindName = "matching";
    DraftQuestion untitled = choice("Sun?", {answer("star", 1), answer("planet", 0, "No")});
    untitled.origin = "line 60";
    // Five lines of text: the summary, then four entries. Only the last three are checked.
    const QStringList text = buildQuestionnaire({planets, matching, untitled}, "t").report.text().split('\n');
    QCOMPARE(text.size(), 5);
    QCOMPARE(text.at(2), QStringLiteral("Line 7, \"Q2 Planets\" \u2192 question 1 of the new questionnaire: The "
                                        "feedback of the wrong answer \"Venus\" was left out."));
    // The double space in the title collapses to one. The refused question shows its title but no
    // arrow or new number.
    QCOMPARE(text.at(3), QStringLiteral("Line 49, \"Q15 Matching\": Refused: a question of the kind \"matching\" "
                                        "cannot be held in a questionnaire."));
    // The untitled question shows only its line and its new number, 2, because the refused draft
    // took no number.
    QVERIFY2(text.at(4).startsWith("Line 60 \u2192 question 2 of the new questionnaire: "), qPrintable(text.at(4)));
}

void TestMapping::germanReportTranslatesKindsAndSaysQuestionnaire()
{
    base::InterfaceTexts::applyGerman();
    QList<DraftQuestion> drafts;
    // Five unsupported kind names, each refused with an entry that names its kind.
    for (const char *kind : {"essay", "matching", "numerical", "extendedTextInteraction", "ddwtos"}) {
        DraftQuestion d;
        d.origin = "Zeile 1";
        d.kind = DraftKind::Unsupported;
        d.kindName = kind;
        drafts << d;
    }
    drafts << choice("Q", {answer("a", 1)});
    drafts.last().title = "T";
    const QString text = buildQuestionnaire(drafts, "t").report.text();
    // Known kind names appear by their German names.
    for (const char *word : {"\"Freitext\"", "\"Zuordnung\"", "\"Zahlenantwort\"", "\"Ziehen in Textlücken\""})
        QVERIFY2(text.contains(QString::fromUtf8(word)), qPrintable(text));
    // None of the raw kind names may show through, not even the "Interaction" part of a longer
    // name.
    for (const char *english : {"essay", "matching", "numerical", "Interaction", "ddwtos", "Fragebogen"})
        QVERIFY2(!text.contains(english), qPrintable(text));
    // The word the German interface uses for a questionnaire.
    QVERIFY(text.contains("in das Questionnaire übernommen"));
    // The German text keeps the word "Questionnaire" both in the summary and in the refusals.
    QVERIFY(text.contains("ein Questionnaire hat keine"));
}

void TestMapping::typedQuestionsWithoutCaseAreCounted()
{
    DraftQuestion loose = choice("Salt?", {answer("NaCl", 1)});
    loose.kind = DraftKind::ShortAnswer;
    // A copy of the typed draft that differs only in case sensitivity.
    DraftQuestion strict = loose;
    strict.caseSensitive = true;
    const ImportResult r = buildQuestionnaire({loose, strict, loose, choice("Q", {answer("a", 1)})}, "t");
    // Two loose typed questions count. The case-sensitive one and the multiple-choice question do
    // not.
    QCOMPARE(r.typedWithoutCase, 2);
    // caseSensitiveQuizNotice builds a notice entry from that count, starting with the number.
    const ReportEntry notice = caseSensitiveQuizNotice(r.typedWithoutCase);
    QVERIFY(notice.notice);
    QVERIFY2(notice.what.startsWith("2 typed") && notice.what.contains("\"Case sensitive\" is on"),
             qPrintable(notice.what));
    ImportReport report;
    report.entries << notice;
    // A report holding only this notice still loses nothing.
    QVERIFY(report.lostNothing());
}

void TestMapping::exportTakesPendingDocuments()
{
    // Exported before the first save: the document and its picture wait in the composer, not in a folder.
    DraftQuestion d = choice("", {answer("Rot", 1), answer("Blau", 0)});
    // The document and its picture exist only as attachments of the import result.
    d.text = {"<p>Welche Farbe?</p><img src=\"rot.png\">", TextFormat::Html};
    d.files = {{"rot.png", "PNGDATA"}};
    const ImportResult imported = buildQuestionnaire({d}, "t");
    QCOMPARE(imported.questionnaire.question(1), QStringLiteral("question1.htm"));
    QTemporaryDir dir;
    ImportReport report;
    QString error;
    // The folder "nowhere" does not exist. The attachments passed in supply the document and the
    // picture.
    QVERIFY(exportFile(imported.questionnaire, dir.filePath("nowhere"), dir.filePath("out.xml"), Format::MoodleXml,
                       report, &error, imported.attachments));
    QVERIFY2(report.lostNothing(), qPrintable(report.text()));
    const QByteArray xml = readAll(dir.filePath("out.xml"));
    QVERIFY2(xml.contains("Welche Farbe?"), xml.constData());
    QVERIFY(xml.contains("rot.png"));
    // The picture goes into the XML as base64 of its bytes.
    QVERIFY(xml.contains(QByteArray("PNGDATA").toBase64()));

    // Without them the question cannot go, and the report says so.
    ImportReport without;
    // Without attachments the question names a document that cannot be found.
    QVERIFY(exportFile(imported.questionnaire, dir.filePath("nowhere"), dir.filePath("out2.xml"), Format::MoodleXml,
                       without, &error));
    QCOMPARE(without.questionsTaken, 0);
    QVERIFY2(without.text().contains("Question 1 was not written"), qPrintable(without.text()));
}

void TestMapping::exportReportSpeaksInSentences()
{
    // Question 1 has an answer text and a hint. Question 2 is typed, with marker "4".
    const Questionnaire q(QStringList{questionnaire::kHeader10, "t", "", questionnaire::kNormalFont} +
                          QStringList{"Capital?", "Lyon", "Paris", "", "", "1", "", "Paris it is.", "Seine", ""} +
                          QStringList{"Spell colour", "colour", "", "", "", "4", "", "", "", ""});
    QTemporaryDir dir;
    ImportReport report;
    QString error;
    QVERIFY(exportFile(q, dir.path(), dir.filePath("q.aiken"), Format::Aiken, report, &error));
    const QStringList text = report.text().split('\n');
    // A summary line and one sentence for each question.
    QCOMPARE(text.size(), 3);
    QCOMPARE(text.at(0), QStringLiteral("1 of 2 questions written. Left out or not written:"));
    QCOMPARE(
        text.at(1),
        QStringLiteral("Question 1 was written without its answer text and its hint (Aiken has no place for them)."));
    // Aiken cannot hold a typed question, so question 2 is not written at all.
    QCOMPARE(text.at(2), QStringLiteral("Question 2 was not written: Aiken holds multiple-choice questions only, not "
                                        "typed answers."));
}

void TestMapping::wrongFilesAreToldPlainly_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("format");
    // The failure message is used when there is one, otherwise the first entry as "origin: what".
    QTest::addColumn<QStringList>("said"); // words of the failure, or of the first entry when there is none

    const QByteArray moodle = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz>\n<question type=\"truefalse\">"
                              "</question>\n</quiz>\n";
    const QByteArray qti = "<?xml version=\"1.0\"?>\n<assessmentItem xmlns=\"http://www.imsglobal.org/xsd/"
                           "imsqti_v2p1\" identifier=\"q\"></assessmentItem>\n";
    QTest::newRow("empty") << QByteArray() << int(Format::Gift) << QStringList{"bank.in", "is empty"};
    // A byte order mark followed by a line break counts as empty.
    QTest::newRow("byte order mark only")
        << QByteArray("\xEF\xBB\xBF\r\n") << int(Format::Aiken) << QStringList{"bank.in", "is empty"};
    QTest::newRow("empty QTI item") << QByteArray() << int(Format::Qti) << QStringList{"bank.in", "is empty"};
    // Whitespace-only XML counts as empty as well.
    QTest::newRow("empty Moodle XML") << QByteArray(" \n") << int(Format::MoodleXml)
                                      << QStringList{"bank.in", "is empty"};
    // The explicit length 20 keeps the embedded zero bytes. Without it the array would end at the
    // first zero.
    QTest::newRow("a picture") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10", 20) << int(Format::Gift)
                               << QStringList{"bank.in", "is no text file"};
    // The message names the format the content looks like, and quotes its name.
    QTest::newRow("Moodle XML as GIFT") << moodle << int(Format::Gift)
                                        << QStringList{"looks like Moodle XML, not GIFT", "\"Moodle XML\""};
    QTest::newRow("Moodle XML as a spreadsheet")
        << moodle << int(Format::Csv) << QStringList{"looks like Moodle XML, not Spreadsheet (CSV)"};
    QTest::newRow("QTI as Aiken") << qti << int(Format::Aiken) << QStringList{"looks like QTI 2.1", "\"QTI 2.1\""};
    QTest::newRow("GIFT questions without a blank line")
        << QByteArray("::Q1:: Sky? {=blue ~red}\n::Q2:: Grass? {=green ~red}\n") << int(Format::Gift)
        << QStringList{"line 1", "blank line between them"};
}

void TestMapping::wrongFilesAreToldPlainly()
{
    QFETCH(QByteArray, content);
    QFETCH(int, format);
    QFETCH(QStringList, said);
    QTemporaryDir dir;
    writeAll(dir.filePath("bank.in"), content);
    const ImportResult r = importFile(dir.filePath("bank.in"), Format(format));
    // An empty failure with no entries gives an empty message, and the phrase check below then
    // fails.
    const QString message = r.report.failure.isEmpty() && !r.report.entries.isEmpty()
                                ? r.report.entries.first().origin + ": " + r.report.entries.first().what
                                : r.report.failure;
    for (const QString &words : said)
        QVERIFY2(message.contains(words), qPrintable(message));
    // No row may take any question.
    QCOMPARE(r.report.questionsTaken, 0);
}

// Rows for formatFromPath. The extension decides when it is unambiguous. For .txt and .xml the
// rows show that the content decides. -1 stands for no format.
void TestMapping::formatFromPath_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("format"); // -1: none

    // Extensions are matched without regard to letter case.
    QTest::newRow("gift") << "bank.GIFT" << QByteArray() << int(Format::Gift);
    // A .txt file with braces is taken as GIFT.
    QTest::newRow("txt with braces") << "bank.txt" << QByteArray("Q {=a ~b}\n") << int(Format::Gift);
    // A .txt file with lettered answers and an ANSWER line is taken as Aiken.
    QTest::newRow("txt in Aiken form") << "bank.txt" << QByteArray("Q?\nA. a\nB. b\nANSWER: B\n") << int(Format::Aiken);
    QTest::newRow("aiken") << "bank.aiken" << QByteArray() << int(Format::Aiken);
    QTest::newRow("moodle xml") << "quiz.xml" << QByteArray("<?xml version=\"1.0\"?><quiz></quiz>")
                                << int(Format::MoodleXml);
    QTest::newRow("qti item") << "item.xml"
                              << QByteArray("<?xml version=\"1.0\"?>\n<assessmentItem xmlns=\"http://www.imsglobal.org/"
                                            "xsd/imsqti_v2p1\" identifier=\"q\">")
                              << int(Format::Qti);
    // A .zip is taken as QTI without reading its content.
    QTest::newRow("qti package") << "pack.zip" << QByteArray() << int(Format::Qti);
    QTest::newRow("csv") << "sheet.csv" << QByteArray() << int(Format::Csv);
    QTest::newRow("tsv") << "sheet.tsv" << QByteArray() << int(Format::Csv);
    QTest::newRow("unknown") << "notes.doc" << QByteArray() << -1;
}

void TestMapping::formatFromPath()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(int, format);
    QTemporaryDir dir;
    // The file is written first, so formatFromPath can read its content.
    writeAll(dir.filePath(name), content);
    const auto found = interchange::formatFromPath(dir.filePath(name));
    // An empty optional maps to -1, matching the row's "none".
    QCOMPARE(found ? int(*found) : -1, format);
    // formatFromName maps a format name to a Format, and an unknown name gives std::nullopt.
    QCOMPARE(formatFromName("MoodleXML"), std::optional(Format::MoodleXml));
    QCOMPARE(formatFromName("odt"), std::nullopt);
}

// Q_OBJECT is declared in this .cpp, so the generated moc file is included here.
QTEST_GUILESS_MAIN(TestMapping)
#include "test_mapping.moc"
