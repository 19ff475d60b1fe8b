/*
 * Runs the questionnaire command-line tool through clitest::run and checks its standard error,
 * exit code and the files it leaves, for import and export. Each test works in a fresh
 * QTemporaryDir: import rows write an input file, export rows start from kQuestionnaire saved as
 * quiz.qze. Exit code 0 means written with nothing left out, 1 written with something left out,
 * and 2 nothing written, in which case no output file may appear or change.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "base/core/TextFile.h"
#include "common/CliRun.h"

using namespace examora;

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Returns an empty array when the file cannot be opened, so a file never written compares equal to
// an empty expectation.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Header, the title T, a blank and the font, then two blocks of ten CRLF-ended lines; the second
// is the question GIFT writes with two right answers and Aiken leaves out.
const QByteArray kQuestionnaire = "** Questionnaire for Quiz Version 1.0 **\r\nT\r\n\r\nMS Sans Serif\r\n"
                                  "Capital?\r\nLyon\r\nParis\r\n\r\n\r\n1\r\n\r\n\r\n\r\n\r\n"
                                  "Spell colour\r\ncolour\r\ncolor\r\n\r\n\r\n4\r\n\r\n\r\n\r\n\r\n";

} // namespace

/** The terminal companion's import and export: what it writes, what it refuses and its exit codes. */
class TestInterchangeCli : public QObject
{
    Q_OBJECT

private slots:
    void import_data();
    void import();
    void importNeverOverwrites();
    void exportAs_data();
    void exportAs();
    void usageNamesTheExitCodes();
};

void TestInterchangeCli::import_data()
{
    QTest::addColumn<QString>("inName");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("outName");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("lines"); // of the written questionnaire from line 4; empty: nothing written
    QTest::addColumn<QString>("errPart");

    QTest::newRow("everything kept") << "bank.gift" << QByteArray("Capital?{~Lyon =Paris}\n") << QStringList{}
                                     << "out.qze" << 0 << QStringList{"Capital?", "Lyon", "Paris", "", "", "1"}
                                     << "1 of 1 questions taken";
    // A title and a numerical question are lost, so the file is written but the exit code is 1 and
    // standard error names the titles.
    QTest::newRow("something left out") << "bank.gift" << QByteArray("::T1::Capital?{~Lyon =Paris}\n\nM{#1}\n")
                                        << QStringList{} << "out.qze" << 1
                                        << QStringList{"Capital?", "Lyon", "Paris", "", "", "1"} << "titles";
    // Only the output extension .qzd differs from the first row, and the true/false answers come
    // out as Wahr and Falsch.
    QTest::newRow("true/false in a German questionnaire")
        << "bank.gift" << QByteArray("Sonne?{T}") << QStringList{} << "aus.qzd" << 0
        << QStringList{"Sonne?", "Wahr", "Falsch", "", "", "0"} << "";
    // The picture question is kept as a document named question1.htm; standard error says so and
    // the exit code stays 0.
    QTest::newRow("a picture question is a notice, no loss")
        << "physik.xml"
        << QByteArray("<?xml version=\"1.0\"?>\n<quiz><question type=\"multichoice\"><questiontext format=\"html\">"
                      "<text><![CDATA[<p>Farbe?</p><img src=\"@@PLUGINFILE@@/rot.png\">]]></text>"
                      "<file name=\"rot.png\" encoding=\"base64\">UE5H</file></questiontext><single>true</single>"
                      "<answer fraction=\"100\"><text>Rot</text></answer><answer fraction=\"0\"><text>Blau</text>"
                      "</answer></question></quiz>\n")
        << QStringList{} << "out.qze" << 0 << QStringList{"question1.htm", "Rot", "Blau", "", "", "0"}
        << "Kept as the document \"question1.htm\"";
    // A .txt name does not give the format: the CSV row needs --format, while the Aiken row is
    // recognised by its content.
    QTest::newRow("format given") << "sheet.txt" << QByteArray("Q;a;b;;;B\n") << QStringList{"--format", "CSV"}
                                  << "out.qze" << 0 << QStringList{"Q", "a", "b", "", "", "1"} << "";
    QTest::newRow("Aiken by its content") << "bank.txt" << QByteArray("Q?\nA. a\nB. b\nANSWER: A\n") << QStringList{}
                                          << "out.qzx" << 0 << QStringList{"Q?", "a", "b", "", "", "0"} << "";
    // Each row from here ends with code 2 and no file: nothing readable, every question refused,
    // an unknown extension, a bad --format value, an output name without a questionnaire
    // extension, an input that does not exist.
    QTest::newRow("nothing readable") << "bank.gift" << QByteArray("// nothing\n") << QStringList{} << "out.qze" << 2
                                      << QStringList{} << "no GIFT questions";
    QTest::newRow("every question refused")
        << "bank.gift" << QByteArray("Essay{}\n") << QStringList{} << "out.qze" << 2 << QStringList{} << "essay";
    QTest::newRow("unknown format") << "bank.doc" << QByteArray("x") << QStringList{} << "out.qze" << 2 << QStringList{}
                                    << "--format";
    QTest::newRow("bad format name") << "bank.gift" << QByteArray("Q{=a}") << QStringList{"--format", "odt"}
                                     << "out.qze" << 2 << QStringList{} << "usage";
    QTest::newRow("no questionnaire name")
        << "bank.gift" << QByteArray("Q{=a}") << QStringList{} << "out.txt" << 2 << QStringList{} << ".qze";
    QTest::newRow("missing input") << "" << QByteArray() << QStringList{"--format", "gift"} << "out.qze" << 2
                                   << QStringList{} << "cannot be read";
}

// The output goes into sub/, which the test never creates, so a written file shows the tool made
// that folder. Standard output stays empty in every row. The written file is decoded as
// Windows-1252, its title line must be the input's base name, such as bank for bank.gift, and its
// raw bytes must hold CRLF.
void TestInterchangeCli::import()
{
    QFETCH(QString, inName);
    QFETCH(QByteArray, content);
    QFETCH(QStringList, options);
    QFETCH(QString, outName);
    QFETCH(int, exitCode);
    QFETCH(QStringList, lines);
    QFETCH(QString, errPart);

    QTemporaryDir dir;
    // An empty inName leaves missing.gift unwritten, for the row about unreadable input.
    const QString in = dir.filePath(inName.isEmpty() ? "missing.gift" : inName);
    if (!inName.isEmpty())
        writeFile(in, content);
    const QString out = dir.filePath("sub/" + outName);
    const clitest::Run r = clitest::run(QStringList{"questionnaire", "import", in, out} + options);
    QVERIFY2(r.err.contains(errPart), qPrintable(r.err));
    QCOMPARE(r.out, QString());
    QCOMPARE(r.exitCode, exitCode);
    if (lines.isEmpty()) {
        QVERIFY(!QFile::exists(out));
        return;
    }
    // value() yields an empty string past the end, so a short file fails a comparison instead of
    // aborting the test.
    const QStringList written = base::splitLines(base::decode1252(readFile(out)));
    QCOMPARE(written.value(0), QStringLiteral("** Questionnaire for Quiz Version 1.0 **"));
    QCOMPARE(written.value(1), QFileInfo(in).completeBaseName());
    QCOMPARE(written.mid(4, lines.size()), lines);
    QVERIFY(readFile(out).contains("\r\n"));
}

// An import onto an existing questionnaire must stop with code 2 and leave its bytes as they were.
void TestInterchangeCli::importNeverOverwrites()
{
    QTemporaryDir dir;
    writeFile(dir.filePath("bank.gift"), "Q{=a ~b}");
    writeFile(dir.filePath("mine.qze"), kQuestionnaire);
    const clitest::Run r =
        clitest::run({"questionnaire", "import", dir.filePath("bank.gift"), dir.filePath("mine.qze")});
    QCOMPARE(r.exitCode, 2);
    QVERIFY2(r.err.contains("exists already"), qPrintable(r.err));
    QCOMPARE(readFile(dir.filePath("mine.qze")), kQuestionnaire);
}

// The format comes from --format or else from the output extension; an unknown extension without
// --format, or a format that can only be imported, gives code 2.
void TestInterchangeCli::exportAs_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<bool>("validInput");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<QString>("errPart");
    QTest::addColumn<QString>("outName");
    QTest::addColumn<QByteArray>("existing"); ///< what OUT holds before; empty: it does not exist

    const QByteArray gift = "Capital? {\n\t~Lyon\n\t=Paris\n}\n\nSpell colour {\n\t=colour\n\t=color\n}\n\n";
    QTest::newRow("GIFT by its extension") << QStringList{} << true << 0 << gift << "2 of 2 questions written"
                                           << "quiz.gift" << QByteArray();
    QTest::newRow("Aiken by its extension")
        << QStringList{} << true << 1 << QByteArray("Capital?\nA. Lyon\nB. Paris\nANSWER: B\n\n")
        << "Question 2 was not written"
        << "quiz.aiken" << QByteArray();
    // The XML bytes are not compared; exportAs only checks that the file holds <quiz> and a
    // shortanswer question.
    QTest::newRow("Moodle XML by its extension")
        << QStringList{} << true << 0 << QByteArray() << "2 of 2 questions written"
        << "quiz.xml" << QByteArray();
    QTest::newRow("an existing file is never replaced")
        << QStringList{"--format", "gift"} << true << 2 << QByteArray("::Q1:: my bank {=a}\n") << "exists already"
        << "bank.gift" << QByteArray("::Q1:: my bank {=a}\n");
    // Here the output path is the input itself, so the expected bytes are the unchanged
    // questionnaire.
    QTest::newRow("the questionnaire itself is never replaced")
        << QStringList{"--format", "gift"} << true << 2 << kQuestionnaire << "exists already"
        << "quiz.qze" << kQuestionnaire;
    QTest::newRow("gift") << QStringList{"--format", "gift"} << true << 0
                          << QByteArray(
                                 "Capital? {\n\t~Lyon\n\t=Paris\n}\n\nSpell colour {\n\t=colour\n\t=color\n}\n\n")
                          << "2 of 2 questions written"
                          << "quiz.out" << QByteArray();
    QTest::newRow("aiken leaves the typed question out")
        << QStringList{"--format", "aiken"} << true << 1 << QByteArray("Capital?\nA. Lyon\nB. Paris\nANSWER: B\n\n")
        << "Question 2 was not written"
        << "quiz.out" << QByteArray();
    QTest::newRow("no format") << QStringList{} << true << 2 << QByteArray() << "--format"
                               << "quiz.out" << QByteArray();
    QTest::newRow("import-only format") << QStringList{"--format", "qti"} << true << 2 << QByteArray() << "--format"
                                        << "quiz.out" << QByteArray();
    QTest::newRow("no questionnaire") << QStringList{"--format", "gift"} << false << 2 << QByteArray()
                                      << "This is no valid questionnaire!"
                                      << "quiz.out" << QByteArray();
}

// For rows that write nothing, readFile yields an empty array or the old bytes, so one comparison
// covers written, unwritten and untouched files.
void TestInterchangeCli::exportAs()
{
    QFETCH(QStringList, options);
    QFETCH(bool, validInput);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, written);
    QFETCH(QString, errPart);
    QFETCH(QString, outName);
    QFETCH(QByteArray, existing);

    QTemporaryDir dir;
    writeFile(dir.filePath("quiz.qze"), validInput ? kQuestionnaire : QByteArray("no header\r\n"));
    const QString out = dir.filePath(outName);
    // The questionnaire itself was written just above, so it is not written again as existing.
    if (!existing.isEmpty() && outName != "quiz.qze")
        writeFile(out, existing);
    const clitest::Run r =
        clitest::run(QStringList{"questionnaire", "export", dir.filePath("quiz.qze"), out} + options);
    QVERIFY2(r.err.contains(errPart), qPrintable(r.err));
    QCOMPARE(r.exitCode, exitCode);
    if (outName.endsWith(".xml"))
        QVERIFY2(readFile(out).contains("<quiz>") && readFile(out).contains("shortanswer"), readFile(out).constData());
    else
        QCOMPARE(readFile(out), written);
}

// Runs each command without paths; both must fail with code 2 and print all three exit code
// meanings.
void TestInterchangeCli::usageNamesTheExitCodes()
{
    // Scripts tell "written with losses" from "nothing written" by the code alone.
    for (const QString &command : {"import", "export"}) {
        const clitest::Run r = clitest::run({"questionnaire", command});
        QCOMPARE(r.exitCode, 2);
        for (const char *line : {"0 written, nothing left out", "1 written, something left out", "2 nothing written"})
            QVERIFY2(r.err.contains(line), qPrintable(r.err));
    }
}

// Makes a main that runs these tests under a QCoreApplication; the moc include serves the Q_OBJECT
// class in this file.
QTEST_GUILESS_MAIN(TestInterchangeCli)
#include "test_interchange_cli.moc"
