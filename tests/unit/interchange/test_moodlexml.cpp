/*
 * Exercises the Moodle XML reader and writer. readMoodleXml turns a quiz document into
 * DraftQuestion values plus an ImportReport, writeMoodleXml turns drafts back into a quiz
 * document, and moodleXmlTitle takes a title from the first category. Data-driven slots pass XML
 * fragments or drafts through small helpers: one wraps a body in a quiz root, one strips layout,
 * and one renders a draft as text through describeDraft. The results are compared with expected
 * descriptions, report entries or XML fragments. Other slots go through exportFile and importFile
 * in a temporary directory to check that whole questionnaires, pictures and attachments survive a
 * round trip. init resets the interface texts to English before each test, so report wording is
 * predictable unless a slot switches the language itself.
 */
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "DraftDescription.h"
#include "base/core/InterfaceTexts.h"
#include "interchange/core/Interchange.h"
#include "interchange/core/MoodleXml.h"
#include "questionnaire/core/Questionnaire.h"

using namespace examora;
using namespace examora::interchange;
using questionnaire::BlockLine;
using questionnaire::Questionnaire;

namespace {

QByteArray quiz(const QByteArray &body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz>\n" + body + "\n</quiz>\n";
}

// Renders a draft into the multi-line text that the expected column of readsQuestions is written
// in, so one string comparison checks kind, title, texts, weights, feedback, hints, files and
// left-out notes together.
QString describe(const DraftQuestion &q)
{
    return describeDraft(q, {QStringLiteral("multichoice"), QStringLiteral("shortanswer")});
}

/** The XML without the line breaks and indents of its layout, so fragments can be looked for. */
QString flat(const QByteArray &xml)
{
    // Static, so the expression is built only once across calls. Each newline is removed together
    // with the indent after it, so "<a>\n  <b>" becomes "<a><b>", while spaces inside a line, such
    // as those between attributes, are kept for fragment matching.
    static const QRegularExpression layout(QStringLiteral("\n\\s*"));
    return QString::fromUtf8(xml).remove(layout);
}

// Builds one answer from its text, weight and format; plain is the default format, so most rows
// give only the text and the weight.
DraftAnswer answer(const QString &text, double fraction, TextFormat format = TextFormat::Plain)
{
    DraftAnswer a;
    a.text = {text, format};
    a.fraction = fraction;
    return a;
}

// Builds a draft of the given kind with its text and answers; title, general feedback, hints and
// files keep their defaults, and writesQuestions fills some of them in later.
DraftQuestion draft(DraftKind kind, const QString &text, const QList<DraftAnswer> &answers,
                    TextFormat format = TextFormat::Plain)
{
    DraftQuestion d;
    d.kind = kind;
    d.text = {text, format};
    d.answers = answers;
    return d;
}

// Gives an empty array when the file cannot be opened, so a failed export shows up as missing
// fragments in the comparisons that follow.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestMoodleXml : public QObject
{
    Q_OBJECT

private slots:
    // QTest calls init before each test, so a language switch made in
    // failureSpeaksTheInterfaceLanguage cannot change the English wording that the other slots
    // compare against.
    void init() { base::InterfaceTexts::applyEnglish(); }

    void readsQuestions_data();
    void readsQuestions();
    void readsPastDamagedQuestions_data();
    void readsPastDamagedQuestions();
    void refusesWhatIsNoQuiz_data();
    void refusesWhatIsNoQuiz();
    void failureSpeaksTheInterfaceLanguage();
    void readsDeclaredEncodings_data();
    void readsDeclaredEncodings();
    void titleIsTheFirstCategorysName_data();
    void titleIsTheFirstCategorysName();
    void writesQuestions_data();
    void writesQuestions();
    void writesPicturesBesideTheTextsNamingThem();
    void roundTripKeepsTheQuestionnaire_data();
    void roundTripKeepsTheQuestionnaire();
    void exportEmbedsHtmlDocumentsWithTheirPictures();
    void importsTheDocumentedExample();
};

// Each row gives the question elements without the quiz wrapper and the full expected description
// of the one draft they should yield.
void TestMoodleXml::readsQuestions_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("expected");

    // defaultgrade, penalty, hidden, shuffleanswers and answernumbering leave no trace in the
    // description; fraction 100 reads as weight 1 and fraction 0 as weight 0.
    QTest::newRow("multiple choice, one right, grading and numbering ignored")
        << QByteArray(R"(<question type="multichoice">
    <name><text>Capital</text></name>
    <questiontext format="html"><text><![CDATA[<p>Which is the capital of <b>France</b>?</p>]]></text></questiontext>
    <generalfeedback format="html"><text><![CDATA[<p>Paris since 508.</p>]]></text></generalfeedback>
    <defaultgrade>1.0000000</defaultgrade><penalty>0.3333333</penalty><hidden>0</hidden>
    <single>true</single><shuffleanswers>true</shuffleanswers><answernumbering>abc</answernumbering>
    <answer fraction="100" format="html"><text>Paris</text><feedback format="html"><text>Right.</text></feedback></answer>
    <answer fraction="0" format="html"><text>Lyon</text><feedback format="html"><text>In the south.</text></feedback></answer>
</question>)")
        << "multichoice single\ntitle Capital\ntext html: <p>Which is the capital of <b>France</b>?</p>\n"
           "answer 1 html: Paris | feedback html: Right.\nanswer 0 html: Lyon | feedback html: In the south.\n"
           "general html: <p>Paris since 508.</p>";
    // single=false gives a multiple-answer question. Fractions are percentages divided by 100: 50
    // becomes 0.5, -100 becomes -1, and 33.33333 is printed as 0.333333. plain_text reads as
    // plain.
    QTest::newRow("multiple choice, several right with shares and penalties")
        << QByteArray(
               R"(<question type="multichoice"><questiontext format="plain_text"><text>Primes?</text></questiontext>
    <single>false</single>
    <answer fraction="50"><text>2</text></answer><answer fraction="-100"><text>4</text></answer>
    <answer fraction="50"><text>5</text></answer><answer fraction="33.33333"><text>7</text></answer>
</question>)")
        << "multichoice multiple\ntext plain: Primes?\nanswer 0.5 plain: 2\nanswer -1 plain: 4\nanswer 0.5 plain: 5\n"
           "answer 0.333333 plain: 7";
    // Without CDATA the parser resolves each entity once: "&amp;amp;" becomes "&amp;" inside the
    // HTML text, and "&#x3C0;" becomes π. An answer without a format attribute reads as plain.
    QTest::newRow("entities in text without CDATA")
        << QByteArray(
               R"(<question type="multichoice"><questiontext format="html"><text>&lt;p&gt;Tom &amp;amp; Jerry&lt;/p&gt;</text></questiontext>
    <answer fraction="100"><text>&quot;cat&quot; &#x3C0;</text></answer></question>)")
        << "multichoice single\ntext html: <p>Tom &amp; Jerry</p>\nanswer 1 plain: \"cat\" π";
    // Child elements inside text are taken as HTML markup and serialised back, with the attribute
    // quotes kept and the ampersand escaped again as &amp;.
    QTest::newRow("XHTML written as elements inside the text")
        << QByteArray(
               R"(<question type="multichoice"><questiontext format="html"><text><p class="q">Hello <b>you</b> &amp; me</p></text></questiontext></question>)")
        << "multichoice single\ntext html: <p class=\"q\">Hello <b>you</b> &amp; me</p>";
    // markdown stays markdown, and plain_text becomes plain with its entity resolved.
    // moodle_auto_format without markup stays plain and keeps its line break; with markup it
    // becomes html and the newline becomes "<br>". No format attribute means plain.
    QTest::newRow("formats: plain, markdown, auto format with and without markup, none")
        << QByteArray(
               R"(<question type="multichoice"><questiontext format="markdown"><text>**bold** text</text></questiontext>
    <answer fraction="100" format="plain_text"><text>a &lt; b</text></answer>
    <answer fraction="0" format="moodle_auto_format"><text>line one
line two</text></answer>
    <answer fraction="0" format="moodle_auto_format"><text><![CDATA[<i>x</i>
y]]></text></answer>
    <answer fraction="0"><text>no format</text></answer></question>)")
        << "multichoice single\ntext markdown: **bold** text\nanswer 1 plain: a < b\nanswer 0 plain: line one\nline "
           "two\n"
           "answer 0 html: <i>x</i><br>y\nanswer 0 plain: no format";
    // usecase 1 shows as "case". An answer with a bare * is dropped and noted as left out, while
    // the escaped "5\*3" is read as the literal "5*3".
    QTest::newRow("short answer: case, partial credit, wildcard left out, escaped star kept")
        << QByteArray(R"(<question type="shortanswer"><name><text>City</text></name>
    <questiontext format="html"><text>Capital of France?</text></questiontext><usecase>1</usecase>
    <answer fraction="100"><text>Paris</text><feedback><text>Yes</text></feedback></answer>
    <answer fraction="50"><text>Pari</text></answer>
    <answer fraction="100"><text>Par*</text></answer>
    <answer fraction="100"><text>5\*3</text></answer></question>)")
        << "shortanswer case\ntitle City\ntext html: Capital of France?\nanswer 1 plain: Paris | feedback plain: Yes\n"
           "answer 0.5 plain: Pari\nanswer 1 plain: 5*3\nleft out: the answer \"Par*\" with the wildcard *";
    // Without usecase the question carries no "case" flag, and a questiontext without a format
    // attribute is plain.
    QTest::newRow("short answer compares without case by default")
        << QByteArray(R"(<question type="shortanswer"><questiontext><text>Two?</text></questiontext>
    <answer fraction="100"><text>two</text></answer></question>)")
        << "shortanswer\ntext plain: Two?\nanswer 1 plain: two";
    // The answer words are matched without regard to case ("TRUE"). They come out as True and
    // False with True first, whatever order the file uses, and each feedback stays with its own
    // answer.
    QTest::newRow("true/false, false written first, feedback follows its answer")
        << QByteArray(
               R"(<question type="truefalse"><questiontext format="html"><text>The sun is a star.</text></questiontext>
    <answer fraction="0" format="moodle_auto_format"><text>false</text><feedback><text>It is one.</text></feedback></answer>
    <answer fraction="100" format="moodle_auto_format"><text>TRUE</text><feedback><text>Right.</text></feedback></answer>
</question>)")
        << "truefalse\ntext html: The sun is a star.\nanswer 1 plain: True | feedback plain: Right.\n"
           "answer 0 plain: False | feedback plain: It is one.";
    // Sub-options of a hint such as shownumcorrect are dropped, and a hint with empty text adds no
    // hint line.
    QTest::newRow("several hints, their options ignored")
        << QByteArray(R"(<question type="multichoice"><questiontext><text>Q</text></questiontext>
    <hint format="html"><text>First think.</text><shownumcorrect/></hint>
    <hint format="html"><text>Then look.</text><clearwrong/></hint><hint><text></text></hint></question>)")
        << "multichoice single\ntext plain: Q\nhint html: First think.\nhint html: Then look.";
    // Kinds the reader does not take become unsupported drafts that keep their kind name and text;
    // the numerical row shows that plain answers are still read, while matching subquestions are
    // not.
    QTest::newRow("description is refused")
        << QByteArray(
               R"(<question type="description"><questiontext><text>Read this first.</text></questiontext></question>)")
        << "unsupported description\ntext plain: Read this first.";
    QTest::newRow("matching is refused by name")
        << QByteArray(R"(<question type="matching"><questiontext><text>Pair them</text></questiontext>
    <subquestion><text>a</text><answer><text>b</text></answer></subquestion></question>)")
        << "unsupported matching\ntext plain: Pair them";
    QTest::newRow("numerical is refused by name")
        << QByteArray(R"(<question type="numerical"><questiontext><text>2+2?</text></questiontext>
    <answer fraction="100"><text>4</text><tolerance>0</tolerance></answer></question>)")
        << "unsupported numerical\ntext plain: 2+2?\nanswer 1 plain: 4";
    QTest::newRow("essay is refused by name")
        << QByteArray(
               R"(<question type="essay"><questiontext><text>Discuss.</text></questiontext><responseformat>editor</responseformat></question>)")
        << "unsupported essay\ntext plain: Discuss.";
    QTest::newRow("cloze is refused by name")
        << QByteArray(
               R"(<question type="cloze"><questiontext><text>{1:SHORTANSWER:=Berlin}</text></questiontext></question>)")
        << "unsupported cloze\ntext plain: {1:SHORTANSWER:=Berlin}";
    QTest::newRow("ddwtos is refused by name")
        << QByteArray(
               R"(<question type="ddwtos"><questiontext><text>[[1]] is</text></questiontext><dragbox><text>a</text></dragbox></question>)")
        << "unsupported ddwtos\ntext plain: [[1]] is";
    // The @@PLUGINFILE@@ prefix and the path are removed from src, and percent-escapes are decoded
    // (%20 becomes a space, %26 becomes &). Each base64 file element becomes a named file; the
    // entity in the name attribute is resolved, while the HTML src shows it as &amp;.
    QTest::newRow("pictures: files decoded, references become plain names")
        << QByteArray(R"(<question type="multichoice"><questiontext format="html">
    <text><![CDATA[<p><img src="@@PLUGINFILE@@/my%20pic.png" alt="a"></p>]]></text>
    <file name="my pic.png" path="/" encoding="base64">UElDMQ==</file></questiontext>
    <answer fraction="100" format="html"><text><![CDATA[<img src="@@PLUGINFILE@@/sub/b%26c.png">]]></text>
    <file name="b&amp;c.png" path="/sub/" encoding="base64">UElDMg==</file></answer></question>)")
        << "multichoice single\ntext html: <p><img src=\"my pic.png\" alt=\"a\"></p>\nanswer 1 html: <img "
           "src=\"b&amp;c.png\">\n"
           "file my pic.png = PIC1\nfile b&c.png = PIC2";
    // A file whose base64 cannot be decoded is noted as left out. "A.png" clashes with "a.png"
    // because it has different content under a name that differs only in case.
    QTest::newRow("pictures: undecodable and clashing files are named")
        << QByteArray(R"(<question type="multichoice"><questiontext format="html"><text>x</text>
    <file name="a.png" encoding="base64">UElDMQ==</file><file name="b.png" encoding="base64">!!!</file></questiontext>
    <generalfeedback format="html"><text>y</text><file name="A.png" encoding="base64">T1RIRVI=</file></generalfeedback>
    </question>)")
        << "multichoice single\ntext html: x\ngeneral html: y\nfile a.png = PIC1\n"
           "left out: the file \"b.png\" (not readable)\nleft out: a second, different file \"A.png\"";
    // A non-default right-answer feedback is added to the general feedback after a space. The
    // default partly-right wording is dropped silently, while the custom wrong-answer text is
    // noted as left out.
    QTest::newRow("combined feedback: right one joins the general feedback, defaults say nothing")
        << QByteArray(R"(<question type="multichoice"><questiontext><text>Q</text></questiontext>
    <generalfeedback format="html"><text>See page 4.</text></generalfeedback>
    <correctfeedback format="html"><text><![CDATA[<p>Well done!</p>]]></text></correctfeedback>
    <partiallycorrectfeedback format="html"><text><![CDATA[<p>Your answer is partially correct.</p>]]></text></partiallycorrectfeedback>
    <incorrectfeedback format="html"><text>Read chapter 2.</text></incorrectfeedback></question>)")
        << "multichoice single\ntext plain: Q\ngeneral html: See page 4. <p>Well done!</p>\n"
           "left out: the feedback for a wrong or partly right answer \"Read chapter 2.\"";
    // Default combined-feedback wording, with or without a surrounding paragraph, produces no loss
    // note.
    QTest::newRow("default combined feedback is no loss")
        << QByteArray(R"(<question type="multichoice"><questiontext><text>Q</text></questiontext>
    <correctfeedback format="html"><text>Your answer is correct.</text></correctfeedback>
    <incorrectfeedback format="html"><text><![CDATA[<p>Your answer is incorrect.</p>]]></text></incorrectfeedback></question>)")
        << "multichoice single\ntext plain: Q";
    // Unknown elements are noted only when they have content; an empty one is ignored.
    QTest::newRow("an unknown element with content is named, an empty one is not")
        << QByteArray(R"(<question type="multichoice"><questiontext><text>Q</text></questiontext>
    <myplugin><setting>7</setting></myplugin><emptything/></question>)")
        << "multichoice single\ntext plain: Q\nleft out: the unknown element <myplugin>";
}

// Every row must read without a file-level failure and give exactly one draft.
void TestMoodleXml::readsQuestions()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, expected);
    ImportReport report;
    const QList<DraftQuestion> drafts = readMoodleXml(quiz(xml), report);
    QVERIFY2(report.failure.isEmpty(), qPrintable(report.failure));
    // Losses inside a question travel in the draft itself and appear as "left out" lines of
    // describe, so these rows expect no report entries; entries are kept for questions that could
    // not be read at all.
    QVERIFY2(report.entries.isEmpty(), qPrintable(report.entries.value(0).what));
    QCOMPARE(drafts.size(), 1);
    QCOMPARE(describe(drafts.at(0)), expected);
}

void TestMoodleXml::readsPastDamagedQuestions_data()
{
    QTest::addColumn<QByteArray>("damaged"); // the question on line 4, between "One" (line 3) and "Three" (line 5)
    QTest::addColumn<QString>("why");
    QTest::addColumn<QString>("origin"); // where the damage is named

    // A weight that is not a number rejects the whole question, and the entry names the question
    // by its title.
    QTest::newRow("weight is no number")
        << QByteArray(
               R"(<question type="multichoice"><name><text>Two</text></name><answer fraction="lots"><text>a</text></answer></question>)")
        << "\"Two\" was not read: the weight \"lots\""
        << "line 4";
    // Even with crossing tags, reading recovers and continues with the next question.
    QTest::newRow("elements cross")
        << QByteArray(
               R"(<question type="multichoice"><name><text>Two</text></name><questiontext><text>x</questiontext></text></question>)")
        << "\"Two\" was not read: the XML is broken in line 4"
        << "line 4";
    QTest::newRow("undeclared entity")
        << QByteArray(
               R"(<question type="multichoice"><name><text>Two</text></name><questiontext><text>a&nbsp;b</text></questiontext></question>)")
        << "\"Two\" was not read: the XML is broken"
        << "line 4";
    // A question without a type attribute is rejected; the row checks only the part of the message
    // after the title.
    QTest::newRow("no type") << QByteArray(R"(<question><name><text>Two</text></name></question>)")
                             << "not read: it has no type"
                             << "line 4";
    // A true/false question must have exactly two answers; three answers reject it.
    QTest::newRow("true/false with three answers")
        << QByteArray(
               R"(<question type="truefalse"><name><text>Two</text></name><answer fraction="100"><text>true</text></answer><answer><text>false</text></answer><answer><text>maybe</text></answer></question>)")
        << "\"Two\" was not read: a true/false question with 3 answers"
        << "line 4";
    // A stray closing tag between questions is reported once on its own line, and the questions on
    // either side are still read.
    QTest::newRow("broken between questions") << QByteArray(R"(</oops>)") << "the XML is broken in line 4"
                                              << "line 4";
}

void TestMoodleXml::readsPastDamagedQuestions()
{
    QFETCH(QByteArray, damaged);
    QFETCH(QString, why);
    QFETCH(QString, origin);
    const auto question = [](const char *name) {
        return QByteArray(R"(<question type="multichoice"><name><text>)") + name +
               R"(</text></name><questiontext><text>Q</text></questiontext><answer fraction="100"><text>a</text></answer></question>)";
    };
    const QByteArray xml = "<?xml version=\"1.0\"?>\n<quiz>\n" + question("One") + '\n' + damaged + '\n' +
                           question("Three") + "\n</quiz>\n";
    ImportReport report;
    const QList<DraftQuestion> drafts = readMoodleXml(xml, report);
    // Damage inside the quiz never fails the whole file; only the damaged part is skipped.
    QVERIFY(report.failure.isEmpty());
    QCOMPARE(titles(drafts), (QStringList{"One", "Three"}));
    QCOMPARE(drafts.at(1).origin, QStringLiteral("line 5"));
    QCOMPARE(report.entries.size(), 1);
    QCOMPARE(report.entries.at(0).origin, origin);
    QCOMPARE(report.entries.at(0).question, 0);
    // The message is checked with contains rather than equality, so each row gives only the part
    // that tells its cause apart.
    QVERIFY2(report.entries.at(0).what.contains(why), qPrintable(report.entries.at(0).what));
}

void TestMoodleXml::refusesWhatIsNoQuiz_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("why");

    // Empty input, plain text and GIFT all fail before any root element is found, giving "it is no
    // XML"; well-formed XML with another root is named by that root.
    QTest::newRow("empty") << QByteArray() << "it is no XML";
    QTest::newRow("plain text") << QByteArray("What is 2+2?\nA. 3\nB. 4\nANSWER: B\n") << "it is no XML";
    QTest::newRow("GIFT") << QByteArray("::Q1:: What? {=yes ~no}") << "it is no XML";
    QTest::newRow("a QTI item") << QByteArray(R"(<?xml version="1.0"?><assessmentItem identifier="x"/>)")
                                << "begins with <assessmentItem> instead of <quiz>";
    QTest::newRow("a web page") << QByteArray("<html><body><p>Quiz</p></body></html>")
                                << "begins with <html> instead of <quiz>";
}

void TestMoodleXml::refusesWhatIsNoQuiz()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, why);
    ImportReport report;
    QVERIFY(readMoodleXml(data, report).isEmpty());
    // Every refusal shares a fixed opening and gives no drafts; the reason follows in the same
    // message.
    QVERIFY2(report.failure.startsWith(QStringLiteral("This is no Moodle XML file")), qPrintable(report.failure));
    QVERIFY2(report.failure.contains(why), qPrintable(report.failure));
}

void TestMoodleXml::failureSpeaksTheInterfaceLanguage()
{
    // After the switch both kinds of message are expected in German: the file-level failure and
    // the per-question entry with its origin.
    base::InterfaceTexts::applyGerman();
    ImportReport report;
    readMoodleXml("<html/>", report);
    QCOMPARE(report.failure,
             QStringLiteral("Das ist keine Moodle-XML-Datei: Sie beginnt mit <html> statt mit <quiz>."));
    readMoodleXml(quiz(R"(<question type="multichoice"><name><text>Q</text></name><answer fraction="x"/></question>)"),
                  report);
    QCOMPARE(report.entries.value(0).origin, QStringLiteral("Zeile 3"));
    QVERIFY2(report.entries.value(0).what.startsWith(QStringLiteral("Die Frage „Q“ wurde nicht gelesen")),
             qPrintable(report.entries.value(0).what));
}

void TestMoodleXml::readsDeclaredEncodings_data()
{
    QTest::addColumn<QByteArray>("data");

    // Each row carries the same one-question quiz containing Ä, encoded differently; reading must
    // always give back "Ärger".
    const QByteArray body =
        R"(<quiz><question type="multichoice"><questiontext><text>Ärger</text></questiontext></question></quiz>)";
    QTest::newRow("UTF-8 without declaration") << body;
    // The UTF-8 byte-order mark comes before the declaration and must be skipped.
    QTest::newRow("UTF-8 with byte-order mark") << "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + body;
    // Converted to Latin-1, so Ä is a single byte that only the declared encoding can explain.
    QTest::newRow("ISO-8859-1 declared")
        << QString::fromUtf8("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + body).toLatin1();
    const QString utf16 = QString::fromUtf8("<?xml version=\"1.0\" encoding=\"UTF-16\"?>" + body);
    QTest::newRow("UTF-16 with byte-order mark")
        << QByteArray("\xFF\xFE", 2) + QByteArray(reinterpret_cast<const char *>(utf16.utf16()), utf16.size() * 2);
}

void TestMoodleXml::readsDeclaredEncodings()
{
    QFETCH(QByteArray, data);
    ImportReport report;
    const QList<DraftQuestion> drafts = readMoodleXml(data, report);
    QVERIFY2(report.failure.isEmpty(), qPrintable(report.failure));
    QCOMPARE(drafts.size(), 1);
    QCOMPARE(drafts.at(0).text.text, QStringLiteral("Ärger"));
}

void TestMoodleXml::titleIsTheFirstCategorysName_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("title");

    const QByteArray question =
        R"(<question type="multichoice"><questiontext><text>Q</text></questiontext></question>)";
    // A category pseudo-question carrying a path and an info element; it sets the title but must
    // not count as a question.
    const auto category = [](const char *path) {
        return QByteArray(R"(<question type="category"><category><text>)") + path +
               R"(</text></category><info format="html"><text>About</text></info></question>)";
    };
    // The "$course$" context and the "top" root are skipped, and the last part of the path is the
    // title.
    QTest::newRow("last part of the path") << category("$course$/top/Biology/Cells") + question << "Cells";
    // Only the first category counts; later ones do not change the title.
    QTest::newRow("first category counts")
        << category("$course$/top/Cells") + question + category("$course$/top/Other") << "Cells";
    // "//" is an escaped slash inside one name, so the title is "Physik/Chemie" and not the last
    // part after it.
    QTest::newRow("double slash is a slash in a name")
        << category("$module$/top/Physik//Chemie") + question << "Physik/Chemie";
    // A path with nothing after the root, or only the context, gives an empty title, just as no
    // category does.
    QTest::newRow("only the root") << category("$course$/top") + question << "";
    QTest::newRow("only the context") << category("$course$") + question << "";
    QTest::newRow("no category") << question << "";
}

void TestMoodleXml::titleIsTheFirstCategorysName()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, title);
    QCOMPARE(moodleXmlTitle(quiz(xml)), title);
    ImportReport report;
    QCOMPARE(readMoodleXml(quiz(xml), report).size(), 1); // a category is no question
    // The category's info element is not reported as a loss either.
    QVERIFY(report.entries.isEmpty());
}

void TestMoodleXml::writesQuestions_data()
{
    // Each row gives a draft, fragments expected in the flattened output, and a text expected in
    // the only report entry, where an empty text means no entry at all.
    QTest::addColumn<DraftQuestion>("question");
    QTest::addColumn<QStringList>("fragments");
    QTest::addColumn<QString>("reported");

    // With no title, the name is taken from the question text. One right answer gives single=true,
    // and weights 1 and 0 become fractions 100 and 0.
    QTest::newRow("one right answer: 100 and 0")
        << draft(DraftKind::MultipleChoice, "Capital of France?", {answer("Paris", 1), answer("Lyon", 0)})
        << QStringList{R"(<question type="multichoice"><name><text>Capital of France?</text></name>)",
                       R"(<questiontext format="plain_text"><text>Capital of France?</text></questiontext>)",
                       "<single>true</single>",
                       R"(<answer fraction="100" format="plain_text"><text>Paris</text></answer>)",
                       R"(<answer fraction="0" format="plain_text"><text>Lyon</text></answer>)"}
        << "";
    // Thirds are written with seven decimals as 33.33333, and -1 becomes -100.
    QTest::newRow("three right answers share 100, a wrong one costs it all")
        << draft(DraftKind::MultipleChoice, "Primes?",
                 {answer("2", 1.0 / 3), answer("3", 1.0 / 3), answer("4", -1), answer("5", 1.0 / 3)})
        << QStringList{"<single>false</single>", R"(<answer fraction="33.33333" format="plain_text"><text>2</text>)",
                       R"(<answer fraction="33.33333" format="plain_text"><text>3</text>)",
                       R"(<answer fraction="-100" format="plain_text"><text>4</text>)",
                       R"(<answer fraction="33.33333" format="plain_text"><text>5</text>)"}
        << "";
    // Weights of 1 on two right answers split 100 evenly into 50 each; the wrong answer with
    // weight 0 is written as -100 because several answers are right.
    QTest::newRow("two right answers of weights given as 1")
        << draft(DraftKind::MultipleChoice, "Even?", {answer("2", 1), answer("3", 0), answer("4", 1)})
        << QStringList{R"(<answer fraction="50" format="plain_text"><text>2</text>)",
                       R"(<answer fraction="-100" format="plain_text"><text>3</text>)",
                       R"(<answer fraction="50" format="plain_text"><text>4</text>)"}
        << "";
    // A question with no right answer is still written, and the report says so.
    QTest::newRow("no right answer is written and said")
        << draft(DraftKind::MultipleChoice, "Q", {answer("a", 0), answer("b", 0)})
        << QStringList{R"(<answer fraction="0" format="plain_text"><text>a</text>)"} << "without a right answer";
    // Accepted spellings each get 100, case is ignored (usecase 0), and a star is escaped as "\*"
    // because a bare star is read as a wildcard.
    QTest::newRow("short answer: accepted spellings, no case, star escaped")
        << draft(DraftKind::ShortAnswer, "5 times 3?", {answer("15", 1), answer("5*3", 1)})
        << QStringList{R"(<question type="shortanswer">)", "<usecase>0</usecase>",
                       R"(<answer fraction="100" format="moodle_auto_format"><text>15</text></answer>)",
                       R"(<answer fraction="100" format="moodle_auto_format"><text>5\*3</text></answer>)"}
        << "";
    // True/false answers are written in lower case, in moodle_auto_format.
    QTest::newRow("true/false kind")
        << draft(DraftKind::TrueFalse, "The sun is a star.", {answer("True", 1), answer("False", 0)})
        << QStringList{R"(<question type="truefalse">)",
                       R"(<answer fraction="100" format="moodle_auto_format"><text>true</text></answer>)",
                       R"(<answer fraction="0" format="moodle_auto_format"><text>false</text></answer>)"}
        << "";
    // Two multiple-choice answers forming a German true/false pair are written as truefalse, with
    // true first; here the fraction 100 goes to false because "Falsch" is the right one.
    QTest::newRow("German pair, the false one right")
        << draft(DraftKind::MultipleChoice, "Der Mond ist ein Stern.", {answer("Wahr", 0), answer("Falsch", 1)})
        << QStringList{R"(<question type="truefalse">)",
                       R"(<answer fraction="0" format="moodle_auto_format"><text>true</text></answer>)",
                       R"(<answer fraction="100" format="moodle_auto_format"><text>false</text></answer>)"}
        << "";
    // A pair given false first is written true first, so the weights swap places with it.
    QTest::newRow("Spanish pair written false first")
        << draft(DraftKind::MultipleChoice, "¿La luna es una estrella?", {answer("Falso", 1), answer("Verdadero", 0)})
        << QStringList{R"(<answer fraction="0" format="moodle_auto_format"><text>true</text></answer>)",
                       R"(<answer fraction="100" format="moodle_auto_format"><text>false</text></answer>)"}
        << "";
    QTest::newRow("French pair") << draft(DraftKind::MultipleChoice, "?", {answer("Vrai", 1), answer("Faux", 0)})
                                 << QStringList{R"(<question type="truefalse">)"} << "";
    // Yes and No are not taken as a true/false pair.
    QTest::newRow("yes and no stay multiple choice")
        << draft(DraftKind::MultipleChoice, "?", {answer("Yes", 1), answer("No", 0)})
        << QStringList{R"(<question type="multichoice">)"} << "";
    // Numeric references become characters (π, ², ω), but the one for "<" stays a reference inside
    // the HTML; the marker comment is dropped. The name is the text without tags, escaped for XML.
    QTest::newRow("HTML: references back to characters, markup references kept, marker dropped")
        << draft(DraftKind::MultipleChoice, "<!--html--><p>&#960; r&#178; &#60; &#x3c9;</p>", {answer("a", 1)},
                 TextFormat::Html)
        << QStringList{R"(<name><text>π r² &lt; ω</text></name>)",
                       R"(<questiontext format="html"><text><![CDATA[<p>π r² &#60; ω</p>]]></text></questiontext>)"}
        << "";
    // Plain text containing & or < goes into CDATA instead of being escaped with entities.
    QTest::newRow("plain text with markup characters in CDATA")
        << draft(DraftKind::MultipleChoice, "Tom & Jerry <3", {answer("a", 1)})
        << QStringList{R"(<questiontext format="plain_text"><text><![CDATA[Tom & Jerry <3]]></text></questiontext>)"}
        << "";
    // A "]]>" in the text is split across two CDATA sections, so the first section never ends
    // early.
    QTest::newRow("CDATA end inside a text")
        << draft(DraftKind::MultipleChoice, "<p>a]]>b</p>", {answer("a", 1)}, TextFormat::Html)
        << QStringList{R"(<![CDATA[<p>a]]]]><![CDATA[>b</p>]]>)"} << "";
    // A 70-character text becomes a name of 49 characters plus an ellipsis.
    QTest::newRow("long text makes a shortened name")
        << draft(DraftKind::MultipleChoice, QString(70, u'x'), {answer("a", 1)})
        << QStringList{"<name><text>" + QString(49, u'x') + "…</text></name>"} << "";
    // An unsupported draft is not written at all; the report entry names it as Question 1,
    // together with its kind.
    QTest::newRow("matching is not written") << [] {
        DraftQuestion d = draft(DraftKind::Unsupported, "Pair", {});
        d.kindName = "matching";
        return d;
    }() << QStringList{} << "Question 1 was not written: a question of the kind \"matching\" has no place in it.";
}

void TestMoodleXml::writesQuestions()
{
    QFETCH(DraftQuestion, question);
    QFETCH(QStringList, fragments);
    QFETCH(QString, reported);
    // Every row gets general feedback and two hints, so the checks below can always look for them,
    // in plain and in CDATA-wrapped HTML.
    question.generalFeedback = {QStringLiteral("Well done."), TextFormat::Plain};
    question.hints = {{QStringLiteral("Think."), TextFormat::Plain}, {QStringLiteral("<b>Look</b>"), TextFormat::Html}};
    ImportReport report;
    const QByteArray xml = writeMoodleXml({question}, report);
    QVERIFY(xml.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz"));
    // Flattening lets fragments match whatever indentation the writer uses.
    const QString text = flat(xml);
    for (const QString &fragment : std::as_const(fragments))
        QVERIFY2(text.contains(fragment), qPrintable(fragment + "\n in \n" + QString::fromUtf8(xml)));
    if (reported.isEmpty()) {
        QVERIFY(report.entries.isEmpty());
        QVERIFY(text.contains(R"(<generalfeedback format="plain_text"><text>Well done.</text></generalfeedback>)"));
        QVERIFY(text.contains(R"(<hint format="plain_text"><text>Think.</text></hint>)"));
        QVERIFY(text.contains(R"(<hint format="html"><text><![CDATA[<b>Look</b>]]></text></hint>)"));
    } else {
        QCOMPARE(report.entries.size(), 1);
        QCOMPARE(report.entries.at(0).origin, QStringLiteral("Question 1"));
        QVERIFY2(report.entries.at(0).what.contains(reported), qPrintable(report.entries.at(0).what));
    }
    // What was written reads back as the same kind of question with the same right answers.
    ImportReport back;
    const QList<DraftQuestion> read = readMoodleXml(xml, back);
    QVERIFY(back.failure.isEmpty());
    // An unsupported question leaves an empty quiz, which reads back as no drafts without failing.
    if (question.kind == DraftKind::Unsupported) {
        QVERIFY(read.isEmpty());
        return;
    }
    QCOMPARE(read.size(), 1);
    QCOMPARE(read.at(0).answers.size(), question.answers.size());
    for (qsizetype i = 0; i < read.at(0).answers.size(); ++i) {
        // Read back, a true/false question always lists True first. When the original began with
        // an F-word (False, Falso, Faux), its order was false first, so answer i matches original
        // 1 - i; the German row, which starts with "Wahr", keeps i.
        const qsizetype original =
            read.at(0).kind == DraftKind::TrueFalse && question.answers.at(0).text.text.startsWith(u'F') ? 1 - i : i;
        // Only whether each weight is positive is compared, since the writer rescales weights (1/3
        // becomes 33.33333 and back, 1 on two answers becomes 50).
        QCOMPARE(read.at(0).answers.at(i).fraction > 0, question.answers.at(original).fraction > 0);
    }
    QCOMPARE(read.at(0).hints.size(), 2);
}

void TestMoodleXml::writesPicturesBesideTheTextsNamingThem()
{
    DraftQuestion q =
        draft(DraftKind::MultipleChoice, R"(<p>Which? <img src="cell.png" alt="cell"></p>)",
              {answer(R"(<img src='b one.png'>)", 1, TextFormat::Html), answer("none", 0)}, TextFormat::Html);
    // Each entry pairs a file name with its bytes; unused.png is named by no text.
    q.files = {{"cell.png", "CELL"}, {"b one.png", "BONE"}, {"unused.png", "UNUSED"}};
    ImportReport report;
    const QByteArray xml = writeMoodleXml({q}, report);
    const QString text = flat(xml);
    // A picture named in the question text, and any file named nowhere, go into questiontext as
    // base64 with path "/", and src gains the plugin-file prefix.
    QVERIFY2(
        text.contains(
            R"(<questiontext format="html"><text><![CDATA[<p>Which? <img src="@@PLUGINFILE@@/cell.png" alt="cell"></p>]]></text>)"
            R"(<file name="cell.png" path="/" encoding="base64">Q0VMTA==</file>)"
            R"(<file name="unused.png" path="/" encoding="base64">VU5VU0VE</file></questiontext>)"),
        xml.constData());
    // The picture named in the answer goes into that answer; the space in its src is encoded as
    // %20, and the single quotes are kept.
    QVERIFY2(
        text.contains(
            R"(<answer fraction="100" format="html"><text><![CDATA[<img src='@@PLUGINFILE@@/b%20one.png'>]]></text>)"
            R"(<file name="b one.png" path="/" encoding="base64">Qk9ORQ==</file></answer>)"),
        xml.constData());
    // Each file is written exactly once: three files give three file elements.
    QCOMPARE(text.count("<file "), 3);

    // The same report is reused; the writer left it empty, so any entry comes from reading.
    const QList<DraftQuestion> read = readMoodleXml(xml, report);
    QVERIFY(report.entries.isEmpty());
    QCOMPARE(read.size(), 1);
    QCOMPARE(read.at(0).text.text, q.text.text);
    // Reading removes the prefix and decodes %20, giving back the original src.
    QCOMPARE(read.at(0).answers.at(0).text.text, QStringLiteral("<img src='b one.png'>"));
    // Skips the five lines before the file lines; the files named in the question text come before
    // the one named in the answer.
    QCOMPARE(describe(read.at(0)).section(u'\n', 5), QStringLiteral("file cell.png = CELL\nfile unused.png = UNUSED\n"
                                                                    "file b one.png = BONE"));
}

void TestMoodleXml::roundTripKeepsTheQuestionnaire_data()
{
    QTest::addColumn<QStringList>("block"); // question, A-D, marker, order, answer text, hint, explanation

    QTest::newRow("one right answer, answer text and hint")
        << QStringList{"Capital of France?", "Lyon", "Paris", "Nice", "Lille", "1", "", "Since 508.", "The Seine.", ""};
    QTest::newRow("several right answers") << QStringList{"Which are prime?", "2", "4", "5", "9", "02", "", "", "", ""};
    QTest::newRow("typed, three spellings")
        << QStringList{"Name the river of Paris.", "Seine", "La Seine", "seine river", "", "4", "", "", "", ""};
    QTest::newRow("true and false") << QStringList{
        "The sun is a star.", "True", "False", "", "", "0", "", "It is.", "", ""};
    QTest::newRow("HTML line with references")
        << QStringList{"<!--html--><p>Area: &#960; r<sup>2</sup> &amp; more</p><p>Pick.</p>",
                       "<!--html--><b>x</b>",
                       "y",
                       "",
                       "",
                       "0",
                       "",
                       "",
                       "",
                       ""};
    QTest::newRow("Windows-1252 characters")
        << QStringList{"Ärger über Öl – „wer“?", "ß", "€ 5", "", "", "1", "", "", "", ""};
    QTest::newRow("markup characters in a plain line")
        << QStringList{"Is 1 < 2 & 3 > 2?", "<yes>", "no", "", "", "0", "", "", "", ""};
}

// The block is exported through a questionnaire, imported again, and must come back unchanged,
// while the only report entry concerns the added titles.
void TestMoodleXml::roundTripKeepsTheQuestionnaire()
{
    QFETCH(QStringList, block);
    QTemporaryDir dir;
    // Four header lines come before the block, so its ten lines sit at indexes 4 to 13 of lines().
    Questionnaire original(QStringList{questionnaire::kHeader10, "Quiz", "", questionnaire::kNormalFont} + block);
    const QString path = dir.filePath("quiz.xml");
    ImportReport written;
    QString error;
    // exportFile takes the questionnaire's own directory, so the documents and pictures it names
    // can be resolved there.
    QVERIFY2(exportFile(original, dir.path(), path, Format::MoodleXml, written, &error), qPrintable(error));
    QVERIFY2(written.entries.isEmpty(), qPrintable(written.text()));

    const ImportResult back = importFile(path, Format::MoodleXml);
    QVERIFY2(back.report.failure.isEmpty(), qPrintable(back.report.failure));
    const QStringList lines = back.questionnaire.lines();
    QCOMPARE(back.questionnaire.questionCount(), 1);
    QCOMPARE(lines.mid(4, 10), block);
    // Only the titles Moodle needs are new, and the report says so once.
    QCOMPARE(back.report.entries.size(), 1);
    QVERIFY2(back.report.entries.at(0).what.contains(QStringLiteral("titles")), qPrintable(back.report.text()));
}

void TestMoodleXml::exportEmbedsHtmlDocumentsWithTheirPictures()
{
    QTemporaryDir dir;
    // The HTML document names a picture beside it, and the RTF document stands for a question text
    // the export cannot embed.
    writeFile(dir.filePath("rtfQuestions/cell.htm"),
              R"(<html><body><p>What is this? <img src="cell.png"></p></body></html>)");
    writeFile(dir.filePath("rtfQuestions/cell.png"), "PNG-BYTES");
    writeFile(dir.filePath("rtfQuestions/intro.rtf"), R"({\rtf1 Hello})");
    Questionnaire q(QStringList{questionnaire::kHeader10, "Cells", "", questionnaire::kNormalFont} +
                    QStringList{"cell.htm", "A nucleus", "A cell", "", "", "1", "", "", "", ""} +
                    QStringList{"intro.rtf", "yes", "no", "", "", "0", "", "", "", ""});
    ImportReport report;
    QString error;
    const QString path = dir.filePath("out.xml");
    // The export succeeds even though one question is dropped; the drop shows up only as a report
    // entry.
    QVERIFY2(exportFile(q, dir.path(), path, Format::MoodleXml, report, &error), qPrintable(error));
    const QString xml = flat(readFile(path));
    QVERIFY2(xml.contains(R"(<img src="@@PLUGINFILE@@/cell.png">)"), qPrintable(xml));
    // The expected base64 is computed from the known bytes, so the picture must be embedded
    // unchanged.
    QVERIFY2(xml.contains(R"(<file name="cell.png" path="/" encoding="base64">)" +
                          QString::fromLatin1(QByteArray("PNG-BYTES").toBase64()) + "</file>"),
             qPrintable(xml));
    // Only the HTML question is written; the RTF one is skipped, and the one report entry names
    // it.
    QCOMPARE(xml.count(R"(<question type=)"), 1);
    QCOMPARE(report.entries.size(), 1);
    QVERIFY2(report.entries.at(0).what.contains(QStringLiteral("intro.rtf")), qPrintable(report.text()));

    // Read back, the picture comes along as an attachment beside the question's document.
    const ImportResult back = importFile(path, Format::MoodleXml);
    QCOMPARE(back.questionnaire.questionCount(), 1);
    // After import, the picture's bytes must come back as an attachment named cell.png.
    const auto picture = std::find_if(back.attachments.cbegin(), back.attachments.cend(),
                                      [](const Attachment &a) { return a.name == u"cell.png"; });
    QVERIFY(picture != back.attachments.cend());
    QCOMPARE(picture->data, QByteArray("PNG-BYTES"));
}

void TestMoodleXml::importsTheDocumentedExample()
{
    // Typed after the question kinds of the Moodle XML format's documentation.
    const QByteArray xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<quiz>
<!-- question: 0  -->
  <question type="category">
    <category>
      <text>$course$/top/Geography</text>
    </category>
  </question>
  <question type="multichoice">
    <name>
      <text>Name of question</text>
    </name>
    <questiontext format="html">
      <text>What is the answer to this question?</text>
    </questiontext>
    <answer fraction="100">
      <text>The correct answer</text>
      <feedback><text>Correct!</text></feedback>
    </answer>
    <answer fraction="0">
      <text>A distractor</text>
      <feedback><text>Ooops!</text></feedback>
    </answer>
    <answer fraction="0">
      <text>Another distractor</text>
      <feedback><text>Ooops!</text></feedback>
    </answer>
    <shuffleanswers>1</shuffleanswers>
    <single>true</single>
    <answernumbering>abc</answernumbering>
  </question>
  <question type="truefalse">
    <name><text>Sun</text></name>
    <questiontext format="html"><text>The sun rises in the east.</text></questiontext>
    <answer fraction="100"><text>true</text><feedback><text>Correct!</text></feedback></answer>
    <answer fraction="0"><text>false</text><feedback><text>Ooops!</text></feedback></answer>
  </question>
  <question type="shortanswer">
    <name><text>Shakespeare</text></name>
    <questiontext format="html"><text>Who wrote "Romeo and Juliet"?</text></questiontext>
    <answer fraction="100"><text>Shakespeare</text><feedback><text>Correct!</text></feedback></answer>
    <answer fraction="100"><text>William Shakespeare</text></answer>
  </question>
  <question type="matching">
    <name><text>Capitals</text></name>
    <questiontext format="html"><text>Match the capitals.</text></questiontext>
    <subquestion format="html"><text>France</text><answer><text>Paris</text></answer></subquestion>
    <subquestion format="html"><text>Italy</text><answer><text>Rome</text></answer></subquestion>
  </question>
  <question type="essay">
    <name><text>Essay</text></name>
    <questiontext format="html"><text>Describe a river.</text></questiontext>
  </question>
</quiz>
)";
    QTemporaryDir dir;
    const QString path = dir.filePath("geo.xml");
    writeFile(path, xml);
    // The title is taken from the category path "$course$/top/Geography" before any import.
    QCOMPARE(moodleXmlTitle(xml), QStringLiteral("Geography"));
    const ImportResult result = importFile(path, Format::MoodleXml);
    const Questionnaire &q = result.questionnaire;
    QVERIFY2(result.report.failure.isEmpty(), qPrintable(result.report.failure));
    QCOMPARE(q.title(), QStringLiteral("Geography"));
    // Five questions are read (the category does not count), and three are kept: multichoice,
    // truefalse and shortanswer; matching and essay appear only in the report.
    QCOMPARE(q.questionCount(), 3);
    // Each question fills ten lines, so the questions start at indexes 4, 14 and 24. The right
    // answer's feedback "Correct!" is kept, while the distractors' feedback is not.
    QCOMPARE(q.lines().mid(4, 10),
             (QStringList{"What is the answer to this question?", "The correct answer", "A distractor",
                          "Another distractor", "", "0", "", "Correct!", "", ""}));
    // The true/false question becomes the answers True and False, with True right.
    QCOMPARE(q.lines().mid(14, 6), (QStringList{"The sun rises in the east.", "True", "False", "", "", "0"}));
    QCOMPARE(q.lines().mid(24, 6),
             (QStringList{"Who wrote \"Romeo and Juliet\"?", "Shakespeare", "William Shakespeare", "", "", "4"}));
    QCOMPARE(result.report.questionsRead, 5);
    QCOMPARE(result.report.questionsTaken, 3);
    const QString text = result.report.text();
    QVERIFY2(text.contains(QStringLiteral("matching")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("essay")), qPrintable(text));
    // The dropped distractor feedback is named in the report by the answer it belonged to.
    QVERIFY2(text.contains(QStringLiteral("feedback of the wrong answer \"A distractor\"")), qPrintable(text));
}

QTEST_GUILESS_MAIN(TestMoodleXml)
#include "test_moodlexml.moc"
