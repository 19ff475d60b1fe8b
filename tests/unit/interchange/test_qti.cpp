/*
 * Unit tests for the QTI 2.1 reader and importer. Each test writes an item file or a zip package
 * into a temporary directory, calls readQti or importFile, and compares the result. Single items
 * are flattened by describe into one text, so each data row checks marks, text, answers, pictures
 * and left-out notes in a single string. Package tests build zips with writeZip from item,
 * choiceItem, manifest and itemResource, and check manifest order, picture renaming, paths that
 * leave the package, and refusals. The report keeps a whole-file failure apart from per-item
 * entries, and each test asserts which of the two was filled.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "DraftDescription.h"
#include "base/core/InterfaceTexts.h"
#include "interchange/core/Interchange.h"
#include "interchange/core/Qti.h"
#include "package/core/ZipArchive.h"

using namespace examora;
using namespace examora::interchange;

using ZipEntries = QList<QPair<QString, QByteArray>>;

// Addresses stay out of raw string literals: moc takes their "//" for a comment.
const QByteArray kQtiNamespace = "http://www.imsglobal.org/xsd/imsqti_v2p1";
// Namespace written into the root of each generated manifest.
const QByteArray kContentPackageNamespace = "http://www.imsglobal.org/xsd/imscp_v1p1";
// Response processing template that every generated item names; all items share it, so the
// differing marks in the rows come from the declarations and mappings alone.
const QByteArray kMatchCorrect = "http://www.imsglobal.org/question/qti_v2p1/rptemplates/match_correct";

namespace {

// Renders a draft as the text the rows compare; the two names passed to describeDraft show up as
// the first word of each expected text, "choice" or "typed".
QString describe(const DraftQuestion &q)
{
    return describeDraft(q, {QStringLiteral("choice"), QStringLiteral("typed")});
}

// Builds a complete assessmentItem with identifier "i": the declarations, then a fixed float SCORE
// outcome, the body inside itemBody, and the responseProcessing template. The after argument goes
// behind responseProcessing, which is where the modal feedback row puts its modalFeedback
// elements. Passing {} as declarations gives an item with no responseDeclaration, as the
// refused-interaction rows do.
QByteArray item(const QByteArray &declarations, const QByteArray &body, const QByteArray &title = "Item",
                const QByteArray &after = {})
{
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<assessmentItem xmlns=")" +
           kQtiNamespace + R"(" identifier="i" title=")" + title + R"(" adaptive="false" timeDependent="false">
)" + declarations +
           R"(
<outcomeDeclaration identifier="SCORE" cardinality="single" baseType="float"/>
<itemBody>)" +
           body + R"(</itemBody>
<responseProcessing template=")" +
           kMatchCorrect + R"("/>
)" + after +
           "</assessmentItem>\n";
}

/** A choice item on one line per choice: "A", "B", "C" with the given correct values. */
QByteArray choiceItem(const QByteArray &title, const QByteArray &correct, const QByteArray &body = "<p>Pick.</p>")
{
    // Declares a single-cardinality identifier response whose one correct value is correct, then
    // appends two simpleChoice elements, A and B, after the given body; with correct "A" the
    // answers come out as marks 1 and 0.
    return item(R"(<responseDeclaration identifier="RESPONSE" cardinality="single" baseType="identifier">
<correctResponse><value>)" +
                    correct + R"(</value></correctResponse></responseDeclaration>)",
                body + R"(<choiceInteraction responseIdentifier="RESPONSE" maxChoices="1">
<simpleChoice identifier="A">a</simpleChoice><simpleChoice identifier="B">b</simpleChoice></choiceInteraction>)",
                title);
}

/** A zip of these entries (name, bytes), in this order. */
void writeZip(const QString &path, const ZipEntries &entries)
{
    package::ZipArchive zip;
    // Holds the message of whichever zip call fails, so QVERIFY2 can print it.
    QString error;
    QVERIFY2(zip.create(path, &error), qPrintable(error));
    // Entries are added in list order, which lets tests place items in a different order from the
    // manifest.
    for (const auto &[name, bytes] : entries)
        QVERIFY2(zip.addBytes(name, bytes, {}, &error), qPrintable(error));
    // QVERIFY2 inside this void helper returns only from the helper, so a failed zip is recorded
    // as a failure but the calling test goes on.
    QVERIFY2(zip.close(&error), qPrintable(error));
}

// Wraps resource elements in a content-package manifest with QTI 2.1 package metadata and an empty
// organizations element; the package tests expect the reader to walk the resources in this textual
// order.
QByteArray manifest(const QByteArray &resources)
{
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<manifest xmlns=")" +
           kContentPackageNamespace + R"(" identifier="m">
  <metadata><schema>QTIv2.1 Package</schema><schemaversion>1.0.0</schemaversion></metadata>
  <organizations/>
  <resources>
)" + resources +
           R"(
  </resources>
</manifest>
)";
}

QByteArray itemResource(const QByteArray &href, const QByteArray &type = "imsqti_item_xmlv2p1")
{
    // The href is used three times: after "r-" in the identifier, as the resource href, and as its
    // single file href. A path like "../../etc/passwd" therefore reaches the reader unchanged,
    // which packageNamesWhatLeavesIt relies on.
    return R"(<resource identifier="r-)" + href + R"(" type=")" + type + R"(" href=")" + href + R"("><file href=")" +
           href + R"("/></resource>)";
}

// Flattens the report entries into "origin: what" lines, the form that the refusal tests match by
// prefix and print on failure.
QStringList entries(const ImportReport &report)
{
    QStringList list;
    for (const ReportEntry &e : report.entries)
        list << e.origin + QStringLiteral(": ") + e.what;
    return list;
}

} // namespace

class TestQti : public QObject
{
    Q_OBJECT

private slots:
    // Sets the English interface texts before every test, since the compared report messages and
    // left-out notes are English sentences.
    void init() { base::InterfaceTexts::applyEnglish(); }

    void readsItems_data();
    void readsItems();
    void refusesItems_data();
    void refusesItems();
    void readsPackageItemsInManifestOrder();
    void readsItemsATestNames();
    void packageNamesWhatLeavesIt();
    void refusesWhatIsNoPackage_data();
    void refusesWhatIsNoPackage();
    void importsPackageIntoQuestionnaire();
};

void TestQti::readsItems_data()
{
    // Each row gives the item XML and the exact describe text of the one draft it must yield.
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("expected");

    // Typed after the "choice" example of the QTI 2.1 documentation.
    QTest::newRow("choice example")
        << item(R"(<responseDeclaration identifier="RESPONSE" cardinality="single" baseType="identifier">
  <correctResponse><value>ChoiceA</value></correctResponse>
</responseDeclaration>)",
                R"(
  <p>Look at the text in the picture.</p>
  <p><img src="images/sign.png" alt="NEVER LEAVE LUGGAGE UNATTENDED"/></p>
  <choiceInteraction responseIdentifier="RESPONSE" shuffle="false" maxChoices="1">
    <prompt>What does it say?</prompt>
    <simpleChoice identifier="ChoiceA">You must stay with your luggage at all times.</simpleChoice>
    <simpleChoice identifier="ChoiceB">Do not let someone else look after your luggage.</simpleChoice>
    <simpleChoice identifier="ChoiceC">Remember your luggage when you leave.</simpleChoice>
  </choiceInteraction>
)",
                "Unattended Luggage")
        << "choice single\ntitle Unattended Luggage\ntext html: <p>Look at the text in the picture.</p>\n  "
           "<p><img src=\"sign.png\" alt=\"NEVER LEAVE LUGGAGE UNATTENDED\"></p>\n  <p>What does it say?</p>\n"
           "answer 1 plain: You must stay with your luggage at all times.\n"
           "answer 0 plain: Do not let someone else look after your luggage.\n"
           "answer 0 plain: Remember your luggage when you leave.\nfile sign.png = SIGN";
    // Typed after the "text entry" example.
    QTest::newRow("text entry example, mapping with partial credit")
        << item(R"(<responseDeclaration identifier="RESPONSE" cardinality="single" baseType="string">
  <correctResponse><value>York</value></correctResponse>
  <mapping defaultValue="0">
    <mapEntry mapKey="York" mappedValue="1" caseSensitive="true"/>
    <mapEntry mapKey="york" mappedValue="0.5" caseSensitive="true"/>
  </mapping>
</responseDeclaration>)",
                R"(<p>Identify the missing word in this famous quote from Shakespeare's Richard III.</p>
<blockquote><p>Now is the winter of our discontent<br/> Made glorious summer by this sun of <textEntryInteraction responseIdentifier="RESPONSE" expectedLength="15"/>;</p></blockquote>)",
                "Richard III (Take 3)")
        << "typed case\ntitle Richard III (Take 3)\ntext html: <p>Identify the missing word in this famous quote "
           "from Shakespeare's Richard III.</p>\n<blockquote><p>Now is the winter of our discontent<br> Made "
           "glorious summer by this sun of _____;</p></blockquote>\nanswer 1 plain: York\nanswer 0.5 plain: york";
    // Both entries map to 2, the highest value, so each becomes mark 1. With caseSensitive false
    // on every entry the kind is plain "typed", unlike "typed case" in the row above.
    QTest::newRow("text entry without regard to case")
        << item(R"(<responseDeclaration identifier="R" cardinality="single" baseType="string">
  <mapping defaultValue="0"><mapEntry mapKey="Paris" mappedValue="2" caseSensitive="false"/>
  <mapEntry mapKey="Paris, France" mappedValue="2" caseSensitive="false"/></mapping></responseDeclaration>)",
                R"(<p>Capital of France? <textEntryInteraction responseIdentifier="R"/></p>)")
        << "typed\ntitle Item\ntext html: <p>Capital of France? _____</p>\nanswer 1 plain: Paris\n"
           "answer 1 plain: Paris, France";
    // With no mapping, the two correct values A and C split the full mark, 1 / 2 = 0.5 each, and B
    // gets 0; multiple cardinality makes it "choice multiple", and the prompt becomes a paragraph
    // of the text.
    QTest::newRow("several choices, correct values share the mark")
        << item(R"(<responseDeclaration identifier="R" cardinality="multiple" baseType="identifier">
  <correctResponse><value>A</value><value>C</value></correctResponse></responseDeclaration>)",
                R"(<choiceInteraction responseIdentifier="R" maxChoices="0"><prompt>Which are <em>prime</em>?</prompt>
<simpleChoice identifier="A">2</simpleChoice><simpleChoice identifier="B">4</simpleChoice>
<simpleChoice identifier="C">5</simpleChoice></choiceInteraction>)")
        << "choice multiple\ntitle Item\ntext html: <p>Which are <em>prime</em>?</p>\nanswer 0.5 plain: 2\n"
           "answer 0 plain: 4\nanswer 0.5 plain: 5";
    // Mapped values are divided by 3, which here is both the sum of the positive values (2 + 1)
    // and the upperBound: 2 / 3 = 0.666667, 1 / 3 = 0.333333, -1.5 / 3 = -0.5. This row therefore
    // cannot tell those two divisors apart.
    QTest::newRow("several choices, mapped points become shares")
        << item(R"(<responseDeclaration identifier="R" cardinality="multiple" baseType="identifier">
  <correctResponse><value>A</value><value>B</value></correctResponse>
  <mapping lowerBound="0" upperBound="3" defaultValue="0"><mapEntry mapKey="A" mappedValue="2"/>
  <mapEntry mapKey="B" mappedValue="1"/><mapEntry mapKey="C" mappedValue="-1.5"/></mapping></responseDeclaration>)",
                R"(<p>Q</p><choiceInteraction responseIdentifier="R" maxChoices="3">
<simpleChoice identifier="A">a</simpleChoice><simpleChoice identifier="B">b</simpleChoice>
<simpleChoice identifier="C">c</simpleChoice></choiceInteraction>)")
        << "choice multiple\ntitle Item\ntext html: <p>Q</p>\nanswer 0.666667 plain: a\nanswer 0.333333 plain: b\n"
           "answer -0.5 plain: c";
    // With no correctResponse, the mapping alone sets the marks, scaled to the highest value 4: A
    // is 4 / 4 = 1, B is 2 / 4 = 0.5, and the unmapped C is 0. The strong element keeps answer A
    // as html while the others stay plain.
    QTest::newRow("one choice, mapping gives partial credit")
        << item(R"(<responseDeclaration identifier="R" cardinality="single" baseType="identifier">
  <mapping defaultValue="0"><mapEntry mapKey="A" mappedValue="4"/><mapEntry mapKey="B" mappedValue="2"/></mapping>
  </responseDeclaration>)",
                R"(<p>Q</p><choiceInteraction responseIdentifier="R" maxChoices="1">
<simpleChoice identifier="A"><strong>a</strong></simpleChoice><simpleChoice identifier="B">b</simpleChoice>
<simpleChoice identifier="C">c</simpleChoice></choiceInteraction>)")
        << "choice single\ntitle Item\ntext html: <p>Q</p>\nanswer 1 html: <strong>a</strong>\nanswer 0.5 plain: b\n"
           "answer 0 plain: c";
    // Both modalFeedback texts are joined in document order into one general feedback, B's text
    // before A's, whatever their identifiers.
    QTest::newRow("modal feedback becomes the general feedback")
        << item(
               R"(<responseDeclaration identifier="R" cardinality="single" baseType="identifier">
  <correctResponse><value>B</value></correctResponse></responseDeclaration>)",
               R"(<p>Q</p><choiceInteraction responseIdentifier="R" maxChoices="1">
<simpleChoice identifier="A">a</simpleChoice><simpleChoice identifier="B">b</simpleChoice></choiceInteraction>)",
               "Item",
               R"(<modalFeedback outcomeIdentifier="FEEDBACK" identifier="B" showHide="show">Well <b>done</b>.</modalFeedback>
<modalFeedback outcomeIdentifier="FEEDBACK" identifier="A" showHide="show">Not quite.</modalFeedback>)")
        << "choice single\ntitle Item\ntext html: <p>Q</p>\nanswer 0 plain: a\nanswer 1 plain: b\n"
           "general html: Well <b>done</b>. Not quite.";
    // The feedbackInline is dropped from the text and noted as left out on the draft; readsItems
    // still requires report.entries to be empty, because such notes live on the draft, not in the
    // report.
    QTest::newRow("feedback inside the body is named")
        << choiceItem(
               "Item", "A",
               R"(<p>Q<feedbackInline outcomeIdentifier="F" identifier="x" showHide="show">hm</feedbackInline></p>)")
        << "choice single\ntitle Item\ntext html: <p>Q</p>\nanswer 1 plain: a\nanswer 0 plain: b\n"
           "left out: the element <feedbackInline> in the question";
    // Seen from items/q.xml, "../secret.png" leads to a file that exists but lies outside the
    // item's folder, and images/none.png is absent. Each is named as left out while every img
    // stays in the text unchanged; the expected text has no note for the absolute address.
    QTest::newRow("pictures outside the item's folder or missing are named")
        << choiceItem(
               "Item", "A",
               "<p><img src=\"../secret.png\"/><img src=\"images/none.png\"/><img src=\"http://x.org/a.png\"/></p>")
        << "choice single\ntitle Item\ntext html: <p><img src=\"../secret.png\"><img src=\"images/none.png\">"
           "<img src=\"http://x.org/a.png\"></p>\nanswer 1 plain: a\nanswer 0 plain: b\n"
           "left out: the picture \"../secret.png\" outside the package\n"
           "left out: the picture \"images/none.png\", which is not in the package";
    // The order, match, hotspot and extended-text rows each yield a draft of kind "unsupported"
    // named after its interaction, keeping only the body text around it. Here the prompt does not
    // reach the text, which stays plain and empty.
    QTest::newRow("order is refused by name")
        << item(
               R"(<responseDeclaration identifier="R" cardinality="ordered" baseType="identifier"/>)",
               R"(<orderInteraction responseIdentifier="R"><prompt>Sort</prompt><simpleChoice identifier="A">a</simpleChoice></orderInteraction>)")
        << "unsupported orderInteraction\ntitle Item\ntext plain: ";
    // The paragraph before the refused interaction still survives as html text.
    QTest::newRow("match is refused by name")
        << item(
               {},
               R"(<p>Pair</p><matchInteraction responseIdentifier="R" maxAssociations="2"><simpleMatchSet/></matchInteraction>)")
        << "unsupported matchInteraction\ntitle Item\ntext html: <p>Pair</p>";
    // An interaction alone in the body leaves empty plain text.
    QTest::newRow("hotspot is refused by name")
        << item(
               {},
               R"(<hotspotInteraction responseIdentifier="R" maxChoices="1"><object data="a.png" type="image/png"/></hotspotInteraction>)")
        << "unsupported hotspotInteraction\ntitle Item\ntext plain: ";
    // extendedTextInteraction is refused as well, rather than read as a typed answer.
    QTest::newRow("extended text is refused by name")
        << item({}, R"(<p>Discuss.</p><extendedTextInteraction responseIdentifier="R"/>)")
        << "unsupported extendedTextInteraction\ntitle Item\ntext html: <p>Discuss.</p>";
}

void TestQti::readsItems()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, expected);
    // The item sits in items/ next to images/sign.png, and secret.png is placed one level up so
    // that "../secret.png" resolves to a real file outside the item's folder.
    QTemporaryDir dir;
    writeFile(dir.filePath("items/images/sign.png"), "SIGN");
    writeFile(dir.filePath("secret.png"), "SECRET");
    writeFile(dir.filePath("items/q.xml"), xml);
    ImportReport report;
    // A single XML file yields at most one draft, whose origin is "item" followed by the file name
    // without its folder.
    const QList<DraftQuestion> drafts = readQti(dir.filePath("items/q.xml"), report);
    // No row may produce a failure or a report entry, not even the refused interactions, which
    // come back as drafts of kind "unsupported".
    QVERIFY2(report.failure.isEmpty(), qPrintable(report.failure));
    QVERIFY2(report.entries.isEmpty(), qPrintable(entries(report).join(u'\n')));
    QCOMPARE(drafts.size(), 1);
    QCOMPARE(drafts.at(0).origin, QStringLiteral("item q.xml"));
    QCOMPARE(describe(drafts.at(0)), expected);
}

void TestQti::refusesItems_data()
{
    QTest::addColumn<QByteArray>("xml");
    // Exactly one of failure and entry is non-empty per row: entry for an item the reader rejects,
    // failure for a file refused as a whole.
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("entry");

    // The entry lists the three interactions in body order, both textEntryInteraction elements
    // before the choice.
    QTest::newRow("two interactions")
        << item(
               {},
               R"(<p>a <textEntryInteraction responseIdentifier="A"/> b <textEntryInteraction responseIdentifier="B"/></p>
<choiceInteraction responseIdentifier="C" maxChoices="1"><simpleChoice identifier="x">x</simpleChoice></choiceInteraction>)")
        << ""
        << "item q.xml: Not read: it has 3 interactions (textEntryInteraction, textEntryInteraction, "
           "choiceInteraction); a question holds one.";
    QTest::newRow("no interaction") << item({}, "<p>Just reading.</p>") << ""
                                    << "item q.xml: Not read: it asks nothing (no interaction).";
    // The root is assessmentItem, so broken XML becomes an item-level entry naming the line; the
    // plain-text row below has no root at all and fails the whole file.
    QTest::newRow("broken XML") << QByteArray("<assessmentItem><itemBody><p>x</itemBody></assessmentItem>") << ""
                                << "item q.xml: Not read: the XML is broken in line 1";
    // A well-formed file with another root element fails as a whole, naming that element.
    QTest::newRow("a Moodle quiz") << QByteArray("<?xml version=\"1.0\"?>\n<quiz><question/></quiz>")
                                   << "This is no QTI item: it begins with <quiz> instead of <assessmentItem>."
                                   << "";
    QTest::newRow("plain text") << QByteArray("What is 2+2?") << "This is no QTI item: the XML is broken"
                                << "";
    // An empty file gets its own failure message.
    QTest::newRow("empty") << QByteArray() << "This is no QTI item: it is empty."
                           << "";
}

void TestQti::refusesItems()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, failure);
    QFETCH(QString, entry);
    QTemporaryDir dir;
    writeFile(dir.filePath("q.xml"), xml);
    ImportReport report;
    // Every row yields no draft, whether it is refused as a file or as an item.
    QVERIFY(readQti(dir.filePath("q.xml"), report).isEmpty());
    // An item refusal leaves failure empty with exactly one entry, and a file refusal leaves
    // entries empty; both are matched by prefix.
    if (failure.isEmpty()) {
        QVERIFY2(report.failure.isEmpty(), qPrintable(report.failure));
        QCOMPARE(report.entries.size(), 1);
        QVERIFY2(entries(report).at(0).startsWith(entry), qPrintable(entries(report).at(0)));
    } else {
        QVERIFY2(report.failure.startsWith(failure), qPrintable(report.failure));
        QVERIFY(report.entries.isEmpty());
    }
}

void TestQti::readsPackageItemsInManifestOrder()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("package.zip");
    // The zip holds the items in another order than the manifest names them; two items have a picture
    // of the same name but different content, one reaches a shared folder through "..".
    writeZip(path,
             {{"items/b.xml", choiceItem("Second", "B", R"(<p><img src="img/pic.png"/></p>)")},
              {"items/a.xml", choiceItem("First", "A", R"(<p><img src="../media/pic.png"/></p>)")},
              {"items/c%20d.xml", choiceItem("Third", "A", R"(<p><img src="../media/pic.png"/></p>)")},
              {"items/img/pic.png", "OTHER"},
              {"media/pic.png", "SHARED"},
              {"imsmanifest.xml", manifest(itemResource("items/a.xml") + itemResource("items/b.xml") +
                                           R"(<resource identifier="w" type="webcontent" href="media/pic.png"/>)" +
                                           itemResource("items/c%2520d.xml"))}});
    ImportReport report;
    const QList<DraftQuestion> drafts = readQti(path, report);
    QVERIFY2(report.failure.isEmpty(), qPrintable(report.failure));
    QVERIFY2(report.entries.isEmpty(), qPrintable(entries(report).join(u'\n')));
    // Manifest order is a, b, then c. The webcontent resource in between yields nothing, and the
    // href items/c%2520d.xml, decoded once, names the zip entry items/c%20d.xml.
    QCOMPARE(titles(drafts), (QStringList{"First", "Second", "Third"}));
    QCOMPARE(drafts.at(0).origin, QStringLiteral("item items/a.xml"));
    // The picture path is cut to its file name in the text, and the file carries the shared
    // folder's content.
    QCOMPARE(drafts.at(0).text.text, QStringLiteral("<p><img src=\"pic.png\"></p>"));
    QCOMPARE(drafts.at(0).files.size(), 1);
    QCOMPARE(drafts.at(0).files.at(0).data, QByteArray("SHARED"));
    // Item b's own img/pic.png clashes by name with the shared picture that a already uses, so it
    // is renamed 2-pic.png in both text and file and keeps its content OTHER.
    QCOMPARE(drafts.at(1).text.text, QStringLiteral("<p><img src=\"2-pic.png\"></p>"));
    QCOMPARE(drafts.at(1).files.at(0).name, QStringLiteral("2-pic.png"));
    QCOMPARE(drafts.at(1).files.at(0).data, QByteArray("OTHER"));
    QCOMPARE(drafts.at(2).files.at(0).name, QStringLiteral("pic.png")); // the same picture keeps its name
}

void TestQti::readsItemsATestNames()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("test.zip");
    // The test refers to its items through "..", resolved from the tests/ folder, and lists two
    // before one.
    const QByteArray test = R"(<?xml version="1.0"?>
<assessmentTest xmlns=")" + kQtiNamespace +
                            R"(" identifier="t" title="Test">
  <testPart identifier="p" navigationMode="linear" submissionMode="individual">
    <assessmentSection identifier="s" title="S" visible="true">
      <assessmentItemRef identifier="i2" href="../items/two.xml"/>
      <assessmentItemRef identifier="i1" href="../items/one.xml"/>
    </assessmentSection>
  </testPart>
</assessmentTest>)";
    // The manifest names only the test resource, so items can be reached only by following the
    // test's assessmentItemRef elements.
    writeZip(path, {{"items/one.xml", choiceItem("One", "A")},
                    {"items/two.xml", choiceItem("Two", "B")},
                    {"tests/test.xml", test},
                    {"imsmanifest.xml", manifest(itemResource("tests/test.xml", "imsqti_test_xmlv2p1"))}});
    ImportReport report;
    const QList<DraftQuestion> drafts = readQti(path, report);
    QVERIFY2(report.failure.isEmpty(), qPrintable(report.failure));
    // Drafts follow the test's reference order, not the zip's entry order.
    QCOMPARE(titles(drafts), (QStringList{"Two", "One"}));
}

void TestQti::packageNamesWhatLeavesIt()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("package.zip");
    // In manifest order: a.xml is read with a picture that escapes the root, two hrefs leave the
    // package, b.xml is absent from the zip, c.xml is truncated XML, and d.xml is read.
    writeZip(path, {{"a.xml", choiceItem("A", "A", R"(<p><img src="../../etc/x.png"/></p>)")},
                    {"c.xml", "<assessmentItem><itemBody>"},
                    {"d.xml", choiceItem("D", "B")},
                    {"imsmanifest.xml",
                     manifest(itemResource("a.xml") + itemResource("../../etc/passwd") + itemResource("/etc/passwd") +
                              itemResource("b.xml") + itemResource("c.xml") + itemResource("d.xml"))}});
    ImportReport report;
    const QList<DraftQuestion> drafts = readQti(path, report);
    // Bad items do not fail the package; each becomes one report entry in manifest order while
    // good items still come through.
    QVERIFY(report.failure.isEmpty());
    QCOMPARE(titles(drafts), (QStringList{"A", "D"}));
    // The escaping picture is a left-out note on draft A rather than a report entry, so the list
    // below holds four entries, not five.
    QCOMPARE(drafts.at(0).leftOut, QStringList{"the picture \"../../etc/x.png\" outside the package"});
    const QStringList list = entries(report);
    QCOMPARE(list.size(), 4);
    QCOMPARE(list.at(0), QStringLiteral("item ../../etc/passwd: Not read: the item lies outside the package."));
    QCOMPARE(list.at(1), QStringLiteral("item /etc/passwd: Not read: the item lies outside the package."));
    QCOMPARE(list.at(2), QStringLiteral("item b.xml: Not read: the item is missing from the package or unreadable."));
    QVERIFY2(list.at(3).startsWith(QStringLiteral("item c.xml: Not read: the XML is broken")), qPrintable(list.at(3)));
}

void TestQti::refusesWhatIsNoPackage_data()
{
    QTest::addColumn<ZipEntries>("zip"); // empty: a file of text named .zip
    QTest::addColumn<QString>("failure");

    using Entries = ZipEntries;
    // An empty entry list makes the test write plain text instead of a zip, so the archive cannot
    // be opened.
    QTest::newRow("no zip") << Entries{} << "This is no QTI package: the zip file cannot be opened";
    QTest::newRow("no manifest") << Entries{{"items/a.xml", choiceItem("A", "A")}}
                                 << "This is no QTI package: it holds no imsmanifest.xml.";
    // A zip without imsmanifest.xml is refused the same way whatever else it holds.
    QTest::newRow("a quiz package of our own")
        << Entries{{"Bio.qze", "** Questionnaire for Quiz Version 1.0 **\r\n"}, {"Bio.ini", "x"}}
        << "This is no QTI package: it holds no imsmanifest.xml.";
    // A manifest whose resources are all of other types has no QTI 2.1 item, which counts as a
    // failure rather than an empty success.
    QTest::newRow("a content package without QTI 2.1 items")
        << Entries{{"imsmanifest.xml",
                    manifest(itemResource("a.xml", "imsqti_xmlv1p2") + itemResource("b.html", "webcontent"))},
                   {"a.xml", "<questestinterop/>"}}
        << "This QTI package holds no items of QTI 2.1.";
    QTest::newRow("broken manifest") << Entries{{"imsmanifest.xml", "<manifest><resources>"}}
                                     << "This is no QTI package: its imsmanifest.xml is broken";
}

void TestQti::refusesWhatIsNoPackage()
{
    QFETCH(ZipEntries, zip);
    QFETCH(QString, failure);
    QTemporaryDir dir;
    const QString path = dir.filePath("package.zip");
    if (zip.isEmpty())
        writeFile(path, "not a zip at all");
    else
        writeZip(path, zip);
    ImportReport report;
    // Each row fails as a whole: no drafts, and a failure that starts with the row's prefix;
    // entries are not checked here.
    QVERIFY(readQti(path, report).isEmpty());
    QVERIFY2(report.failure.startsWith(failure), qPrintable(report.failure));
}

void TestQti::importsPackageIntoQuestionnaire()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("export.zip");
    // Both mapped answers score 1 without regard to case, so the typed question carries two
    // answers into the questionnaire.
    const QByteArray typed = item(R"(<responseDeclaration identifier="R" cardinality="single" baseType="string">
  <correctResponse><value>Seine</value></correctResponse>
  <mapping defaultValue="0"><mapEntry mapKey="Seine" mappedValue="1" caseSensitive="false"/>
  <mapEntry mapKey="La Seine" mappedValue="1" caseSensitive="false"/></mapping></responseDeclaration>)",
                                  R"(<p>The river of Paris: <textEntryInteraction responseIdentifier="R"/></p>)");
    // q3 holds a sliderInteraction, which is read but cannot be imported.
    writeZip(path,
             {{"imsmanifest.xml", manifest(itemResource("q1.xml") + itemResource("q2.xml") + itemResource("q3.xml"))},
              {"q1.xml", choiceItem("One", "B", R"(<p>Capital of <em>France</em>?</p>)")},
              {"q2.xml", typed},
              {"q3.xml", item({}, R"(<sliderInteraction responseIdentifier="R" lowerBound="0" upperBound="10"/>)")}});
    // importFile with Format::Qti reads the package and turns the drafts into a questionnaire plus
    // a report.
    const ImportResult result = importFile(path, Format::Qti);
    QVERIFY2(result.report.failure.isEmpty(), qPrintable(result.report.failure));
    const QStringList lines = result.questionnaire.lines();
    // Two questions are imported although three were read (questionsRead 3); the slider item is
    // dropped and named in the report text.
    QCOMPARE(result.questionnaire.questionCount(), 2);
    // Each question is checked as six lines starting at 4 and 14. The choice text keeps its html
    // behind the html marker, while the typed text, whose only markup was the paragraph, comes out
    // plain with the blank as _____.
    QCOMPARE(lines.mid(4, 6), (QStringList{"<!--html--><p>Capital of <em>France</em>?</p>", "a", "b", "", "", "1"}));
    QCOMPARE(lines.mid(14, 6), (QStringList{"The river of Paris: _____", "Seine", "La Seine", "", "", "4"}));
    QCOMPARE(result.report.questionsRead, 3);
    QVERIFY2(result.report.text().contains(QStringLiteral("sliderInteraction")), qPrintable(result.report.text()));
}

// Runs the tests without a GUI application object; the moc include supplies the generated code for
// the Q_OBJECT class defined in this file.
QTEST_GUILESS_MAIN(TestQti)
#include "test_qti.moc"
