/*
 * Tests Questionnaire's line model and file format. This covers reading with the exact header
 * check, line ends and Windows-1252 text, the fixed addressing of questions in blocks, saving with
 * padding and the choice between the 1.0 and 2.0 headers, the marker-line and special-font rules,
 * the file dialog filters, and the questionnaire group of examora-cli. A questionnaire is a list
 * of lines: four head lines (header, title, author, font) followed by ten-line blocks, one per
 * question, and only complete blocks count as questions. Most tests write bytes to a temporary
 * file, read them with Questionnaire::read, and compare the lines or the bytes a save writes.
 * initTestCase makes every message compare in English.
 */
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "TestPaths.h"
#include "base/core/InterfaceTexts.h"
#include "base/core/ScriptedPrompter.h"
#include "common/FileBytes.h"
#include "questionnaire/core/FileDialogs.h"
#include "questionnaire/core/MarkerLine.h"
#include "questionnaire/core/Questionnaire.h"
#include "questionnaire/core/SpecialFont.h"

using namespace examora;
using namespace examora::questionnaire;

namespace {

// Folder of the checked-in sample files. It ends in a slash so that file names can be appended
// directly.
const QString kData = QStringLiteral(EXAMORA_TEST_DATA_DIR "/questionnaire/");

/** A questionnaire with one block per marker line, every other line telling where it stands. */
Questionnaire withMarkers(const QStringList &markers, const QStringList &trailing = {})
{
    Questionnaire q;
    q.setTitle(QStringLiteral("T"));
    q.setAuthor(QStringLiteral("A"));
    q.setFont(kNormalFont);
    // Blocks are numbered from 1, and BlockLine(i) for i below BlockSize names each line of a
    // block. The marker line is then overwritten with the row's marker.
    for (int k = 1; k <= markers.size(); ++k) {
        for (int i = 0; i < Questionnaire::BlockSize; ++i)
            q.setLine(k, BlockLine(i), QStringLiteral("q%1 line %2").arg(k).arg(i));
        q.setLine(k, BlockLine::Marker, markers.at(k - 1));
    }
    // The trailing lines go after the last full block. When fewer than ten are given, they form an
    // incomplete block that is not counted as a question.
    q.lines() += trailing;
    return q;
}

} // namespace

// The group's usage, as a script reading stderr sees it.
const QString kQuestionnaireUsage = QStringLiteral(
    "usage: examora-cli questionnaire check FILE\n"
    "       examora-cli questionnaire import IN OUT.qze [--format gift|aiken|moodlexml|qti|csv]\n"
    "       examora-cli questionnaire export IN.qze OUT [--format gift|aiken|moodlexml]\n"
    "import reads GIFT, Aiken, Moodle XML, QTI 2.1 or a spreadsheet into a new questionnaire; export writes one\n"
    "as GIFT, Aiken or Moodle XML. Without --format the extension decides (export: .gift, .aiken, .xml).\n"
    "Neither replaces an existing OUT. The report goes to the error output.\n"
    "exit codes: 0 written, nothing left out\n"
    "            1 written, something left out or refused (the report names it)\n"
    "            2 nothing written\n");

class TestQuestionnaire : public QObject
{
    Q_OBJECT

private slots:
    // Tests that switch a text call applyEnglish again afterwards, so later tests still see
    // English.
    void initTestCase() { base::InterfaceTexts::applyEnglish(); }

    // --- reading --------------------------------------------------------------------------------

    void countsWholeBlocksOnly_data()
    {
        // Rows cover 0 to 3 full blocks with 0 to 9 extra lines. For example, row 4+10*2+7 has 31
        // lines: four head lines, two blocks and seven left over.
        QTest::addColumn<int>("blocks");
        QTest::addColumn<int>("rest");
        for (int n = 0; n <= 3; ++n)
            for (int r = 0; r <= 9; ++r)
                QTest::addRow("4+10*%d+%d", n, r) << n << r;
    }
    void countsWholeBlocksOnly()
    {
        QFETCH(int, blocks);
        QFETCH(int, rest);
        QByteArray bytes = kHeader10.toLatin1() + "\r\n";
        const int total = 4 + 10 * blocks + rest;
        // Single-character marker lines in complete blocks keep the 1.0 header; the marker position of
        // an incomplete block holds a long text, which must not count.
        for (int i = 1; i < total; ++i) {
            const bool countedMarker = i >= 4 && (i - 4) % 10 == 5 && (i - 4) / 10 < blocks;
            bytes += (countedMarker ? QByteArray("4") : "x" + QByteArray::number(i)) + "\r\n";
        }
        QTemporaryDir dir;
        const QString path = dir.filePath("q.qze");
        QVERIFY(writeBytes(path, bytes));

        Questionnaire q;
        QVERIFY(q.read(path).ok());
        // Every line is kept, including those of the incomplete block.
        QCOMPARE(q.lines().size(), total);
        QCOMPARE(q.questionCount(), blocks);
        // The extra lines belong to no question but are neither lost nor changed by a save.
        QVERIFY(q.save(path, blocks));
        QCOMPARE(fileBytes(path), bytes);
    }

    void countIsNeverNegative()
    {
        for (int size = 0; size < 4; ++size)
            QCOMPARE(Questionnaire::questionCount(QStringList(size)), 0);
    }

    void headerTest_data()
    {
        // The header must be exactly the first line: a space before or after it, another case, an
        // unknown version, a byte order mark or a leading empty line makes the file invalid. A
        // header with no line break after it still reads.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("version");
        const QByteArray rest = "\r\nTitle\r\nAuthor\r\nMS Sans Serif\r\n";
        QTest::newRow("1.0") << QByteArray("** Questionnaire for Quiz Version 1.0 **" + rest)
                             << int(HeaderVersion::V10);
        QTest::newRow("2.0") << QByteArray("** Questionnaire for Quiz Version 2.0 **" + rest)
                             << int(HeaderVersion::V20);
        QTest::newRow("header alone, no break")
            << QByteArray("** Questionnaire for Quiz Version 2.0 **") << int(HeaderVersion::V20);
        QTest::newRow("trailing space") << QByteArray("** Questionnaire for Quiz Version 1.0 ** " + rest)
                                        << int(HeaderVersion::Invalid);
        QTest::newRow("leading space") << QByteArray(" ** Questionnaire for Quiz Version 1.0 **" + rest)
                                       << int(HeaderVersion::Invalid);
        QTest::newRow("other case") << QByteArray("** questionnaire for quiz version 1.0 **" + rest)
                                    << int(HeaderVersion::Invalid);
        QTest::newRow("unknown version") << QByteArray("** Questionnaire for Quiz Version 3.0 **" + rest)
                                         << int(HeaderVersion::Invalid);
        QTest::newRow("UTF-8 byte order mark")
            << QByteArray("\xEF\xBB\xBF** Questionnaire for Quiz Version 1.0 **" + rest) << int(HeaderVersion::Invalid);
        QTest::newRow("header not first")
            << QByteArray("\r\n** Questionnaire for Quiz Version 1.0 **" + rest) << int(HeaderVersion::Invalid);
        QTest::newRow("empty file") << QByteArray() << int(HeaderVersion::Invalid);
        QByteArray binary;
        // 512 bytes of a fixed arithmetic pattern, standing for a file that is not text.
        for (int i = 0; i < 512; ++i)
            binary.append(char((i * 37 + 11) % 256));
        QTest::newRow("binary") << binary << int(HeaderVersion::Invalid);
    }
    void headerTest()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, version);
        QTemporaryDir dir;
        const QString path = dir.filePath("q.qze");
        QVERIFY(writeBytes(path, bytes));

        Questionnaire q;
        // The leftover line shows that read replaces the content: after a failed read the
        // questionnaire is empty and the old line is gone.
        q.setLines({"left over from before"});
        const ReadResult result = q.read(path);
        QCOMPARE(int(q.headerVersion()), version);
        if (version == int(HeaderVersion::Invalid)) {
            QCOMPARE(result.status, ReadResult::Status::NotAQuestionnaire);
            QVERIFY(q.lines().isEmpty());
            QCOMPARE(result.message(), QStringLiteral("This is no valid questionnaire!"));
        } else {
            QVERIFY(result.ok());
            // headerLine gives the header text of a version, so the first line read back is that
            // header exactly.
            QCOMPARE(q.lines().first(), headerLine(HeaderVersion(version)));
        }
    }

    void packagedLinesPassTheSameTest()
    {
        // load takes lines already in memory, as they come from a package, and applies the same
        // exact header test as read. No lines at all, or text after the header, is refused and
        // leaves no lines.
        Questionnaire q;
        QCOMPARE(q.load({}).status, ReadResult::Status::NotAQuestionnaire);
        QCOMPARE(q.load({"** Questionnaire for Quiz Version 1.0 **x", "t"}).status,
                 ReadResult::Status::NotAQuestionnaire);
        QVERIFY(q.lines().isEmpty());
        QVERIFY(q.load({kHeader20, "t"}).ok());
        QCOMPARE(q.title(), QStringLiteral("t"));
    }

    void lineEnds_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray h = kHeader10.toLatin1();
        // CR LF, LF and a lone CR each end a line, and CR LF counts once. The mixed row has LF,
        // then CR, then CR LF, and must still give the four lines with one empty.
        QTest::newRow("CR LF") << QByteArray(h + "\r\nT\r\n\r\nfont\r\n");
        QTest::newRow("LF") << QByteArray(h + "\nT\n\nfont\n");
        QTest::newRow("CR") << QByteArray(h + "\rT\r\rfont\r");
        QTest::newRow("mixed") << QByteArray(h + "\nT\r\r\nfont\r\n");
        // Without a final break the last line is still read, and no empty line is added after it.
        QTest::newRow("no final break") << QByteArray(h + "\r\nT\r\n\r\nfont");
    }
    void lineEnds()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString path = dir.filePath("q.qze");
        QVERIFY(writeBytes(path, bytes));
        Questionnaire q;
        QVERIFY(q.read(path).ok());
        QCOMPARE(q.lines(), (QStringList{kHeader10, "T", "", "font"}));
        // Whatever came in, every line goes out with CR LF.
        QVERIFY(q.save(path, 0));
        QCOMPARE(fileBytes(path), QByteArray(kHeader10.toLatin1() + "\r\nT\r\n\r\nfont\r\n"));
    }

    void windows1252SurvivesReadAndWrite()
    {
        // The sample is Windows-1252, so characters such as Ü, – and € must be decoded from single
        // bytes and encoded back to the same bytes. The byte compare after the save proves the
        // whole round trip.
        const QString source = kData + "windows1252.qzd";
        Questionnaire q;
        QVERIFY(q.read(source).ok());
        QCOMPARE(q.questionCount(), 2);
        QCOMPARE(q.lines().size(), 27);
        QCOMPARE(q.title(), QStringLiteral("Übungen – Größen und Maße"));
        QCOMPARE(q.question(2), QStringLiteral("Wie viel kostet das? (in €)"));
        QCOMPARE(q.hint(1), QStringLiteral("Denk an das Lineal…"));
        // Spaces are kept as they are; bytes Windows-1252 leaves undefined come back unchanged.
        QCOMPARE(q.lines().at(24), QStringLiteral("Rest  "));

        QTemporaryDir dir;
        const QString copy = dir.filePath("copy.qzd");
        QVERIFY(q.save(copy, q.questionCount()));
        QCOMPARE(fileBytes(copy), fileBytes(source));
    }

    void readErrors()
    {
        QTemporaryDir dir;
        // Both a missing path and a folder path give FileMissing, and the message joins the fixed
        // text and the path with CR LF.
        const QString missing = dir.filePath("missing.qze");
        Questionnaire q;
        ReadResult result = q.read(missing);
        QCOMPARE(result.status, ReadResult::Status::FileMissing);
        QCOMPARE(result.message(), QStringLiteral("Could not find the file:\r\n") + missing);
        QCOMPARE(q.read(dir.path()).status, ReadResult::Status::FileMissing);

        // The box text is taken when the box is shown, so it follows a language switched meanwhile.
        result = q.read(kData + "invalid_header.qze");
        base::InterfaceTexts::setText(base::Text::NoValidQuestionnaire,
                                      QStringLiteral("Das ist kein gültiger Fragebogen!"));
        // Records the beeps and boxes that reportReadError raises, so they can be checked instead
        // of being shown.
        base::ScriptedPrompter prompter;
        reportReadError(result);
        // English is restored before the checks, so a failing compare cannot leave the German text
        // set for later tests.
        base::InterfaceTexts::applyEnglish();
        QCOMPARE(prompter.beeps, QList<base::Beep>{base::Beep::Error});
        QCOMPARE(prompter.boxes.size(), 1);
        QCOMPARE(prompter.boxes.first().kind, base::BoxKind::Error);
        QCOMPARE(prompter.boxes.first().text, QStringLiteral("Das ist kein gültiger Fragebogen!"));
    }

    void unreadableFileGivesSystemReason()
    {
        // A write-only file exists but cannot be opened. This gives Unreadable with a non-empty
        // message, not FileMissing.
        if (::geteuid() == 0)
            QSKIP("file permissions do not bind root");
        QTemporaryDir dir;
        const QString path = dir.filePath("locked.qze");
        QVERIFY(writeBytes(path, kHeader10.toLatin1()));
        QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
        Questionnaire q;
        const ReadResult result = q.read(path);
        QCOMPARE(result.status, ReadResult::Status::Unreadable);
        QVERIFY(!result.message().isEmpty());
    }

    // --- the line model -------------------------------------------------------------------------

    void addressing()
    {
        // Each line from index 4 on holds its own index as text, so every accessor can be checked
        // against the index it should read.
        QStringList lines{kHeader10, "title", "author", "font"};
        for (int i = 4; i < 4 + 30 + 3; ++i)
            lines << QString::number(i);
        const Questionnaire q(lines);
        QCOMPARE(q.questionCount(), 3);
        for (int k = 1; k <= 3; ++k) {
            // Block k starts after the four head lines at 4 + 10*(k-1) = 10*k - 6, for example at
            // 24 for question 3.
            const int b = 10 * k - 6;
            QCOMPARE(Questionnaire::lineIndex(k), b);
            QCOMPARE(q.question(k), QString::number(b));
            for (int c = 0; c < 4; ++c)
                QCOMPARE(q.answer(k, c), QString::number(b + 1 + c));
            QCOMPARE(q.marker(k), QString::number(b + 5));
            QCOMPARE(q.orderLine(k), QString::number(b + 6));
            QCOMPARE(q.answerText(k), QString::number(b + 7));
            QCOMPARE(q.hint(k), QString::number(b + 8));
            QCOMPARE(q.explanation(k), QString::number(b + 9));
        }
        // Beyond the end reads as empty rather than failing.
        QCOMPARE(q.explanation(4), QString());
        // Question 0 also reads as empty, so numbering starts at 1.
        QCOMPARE(q.question(0), QString());
    }

    void settingBeyondTheEndPads()
    {
        Questionnaire q;
        // On an empty questionnaire, setting a line pads with empty lines up to it. Block 2 starts
        // at 14 and its hint is at 14 + 8 = 22, so the list grows to 23 lines.
        q.setLine(2, BlockLine::Hint, QStringLiteral("hint"));
        QCOMPARE(q.lines().size(), 23);
        QCOMPARE(q.hint(2), QStringLiteral("hint"));
        QCOMPARE(q.questionCount(), 1); // 23 lines: the second block is not complete yet
        // A negative line index is ignored, with no padding and no failure.
        q.setLine(-1, QStringLiteral("ignored"));
        QCOMPARE(q.lines().size(), 23);
    }

    void newQuestionnaire()
    {
        Questionnaire q = Questionnaire::createNew();
        // createNew gives 14 lines: the four head lines with only the font set, and one block
        // whose marker is the typed marker 4. Every other line is empty.
        QStringList expected(14);
        expected[3] = QStringLiteral("MS Sans Serif");
        expected[9] = QStringLiteral("4");
        QCOMPARE(q.lines(), expected);
        QCOMPARE(q.questionCount(), 1);
        QVERIFY(marker::isTyped(q.marker(1)));
        QCOMPARE(q.headerVersion(), HeaderVersion::Invalid); // written at the first save

        QTemporaryDir dir;
        const QString path = dir.filePath("new.qze");
        // The save writes the 1.0 header in place of the empty first line.
        QVERIFY(q.save(path, 1));
        QCOMPARE(fileBytes(path), QByteArray(kHeader10.toLatin1() + "\r\n\r\n\r\nMS Sans Serif\r\n\r\n\r\n\r\n\r\n\r\n"
                                                                    "4\r\n\r\n\r\n\r\n\r\n"));
    }

    // --- writing --------------------------------------------------------------------------------

    void versionHeaderRule_data()
    {
        // A file gets the 2.0 header when any counted question's marker has more than one
        // character, whether it is a multi-answer set, a repeated digit or invalid text.
        // Single-character and empty markers keep 1.0.
        QTest::addColumn<QStringList>("markers");
        QTest::addColumn<QStringList>("trailing");
        QTest::addColumn<int>("version");
        QTest::newRow("single answers and typed")
            << QStringList{"0", "4", "3", "1"} << QStringList{} << int(HeaderVersion::V10);
        QTest::newRow("empty marker") << QStringList{"", "2"} << QStringList{} << int(HeaderVersion::V10);
        QTest::newRow("A and C") << QStringList{"0", "02"} << QStringList{} << int(HeaderVersion::V20);
        QTest::newRow("B and D, mixed order") << QStringList{"31"} << QStringList{} << int(HeaderVersion::V20);
        QTest::newRow("one answer named twice") << QStringList{"4", "11"} << QStringList{} << int(HeaderVersion::V20);
        QTest::newRow("invalid long marker") << QStringList{"01x23"} << QStringList{} << int(HeaderVersion::V20);
        // Where a marker would stand in an incomplete block: not a question, so it does not count.
        QTest::newRow("long marker after the last block")
            << QStringList{"0"} << QStringList{"q", "a", "b", "c", "d", "02", "", "", ""} << int(HeaderVersion::V10);
        QTest::newRow("no question") << QStringList{} << QStringList{} << int(HeaderVersion::V10);
    }
    void versionHeaderRule()
    {
        QFETCH(QStringList, markers);
        QFETCH(QStringList, trailing);
        QFETCH(int, version);
        Questionnaire q = withMarkers(markers, trailing);
        // A 2.0 file whose multi-answer questions were edited away goes back to 1.0, and vice versa.
        q.setLine(0, version == int(HeaderVersion::V10) ? kHeader20 : kHeader10);
        QTemporaryDir dir;
        const QString path = dir.filePath("q.qze");
        // Saving with markers.size() questions adds no padding. The save also rewrites the header
        // in q's own lines, since the lines read back, with the right header, equal q's.
        QVERIFY(q.save(path, markers.size()));
        Questionnaire back;
        QVERIFY(back.read(path).ok());
        QCOMPARE(int(back.headerVersion()), version);
        QCOMPARE(back.lines(), q.lines());
    }

    void addingAMultiAnswerQuestionSwitchesTo20()
    {
        // Markers 1 and 4 are one character each, so the first save is 1.0. A third question
        // marked A and C, built as 02, makes the next save 2.0.
        Questionnaire q = withMarkers({"1", "4"});
        QTemporaryDir dir;
        const QString path = dir.filePath("q.qze");
        QVERIFY(q.save(path, 2));
        QCOMPARE(fileBytes(path).left(kHeader10.size()), kHeader10.toLatin1());
        q.setLine(3, BlockLine::Question, QStringLiteral("new"));
        q.setLine(3, BlockLine::Marker, marker::build(false, marker::ChoiceA | marker::ChoiceC));
        QVERIFY(q.save(path, 3));
        QCOMPARE(fileBytes(path).left(kHeader20.size()), kHeader20.toLatin1());
    }

    void savePadsToTheHighestQuestion()
    {
        Questionnaire q = Questionnaire::createNew();
        q.setTitle(QStringLiteral("Capitals"));
        q.setAuthor(QStringLiteral("Ms Ng"));
        q.setFont(QStringLiteral("Symbol"));
        q.setLine(1, BlockLine::Question, QStringLiteral("Capital of France?"));
        QTemporaryDir dir;
        const QString path = dir.filePath("q.qze");
        // save(path, n) pads with empty blocks up to n questions: 4 + 10*5 = 54 lines for five
        // questions, and q itself grows to that size too.
        QVERIFY(q.save(path, 5));
        QCOMPARE(q.lines().size(), 54);
        Questionnaire back;
        QVERIFY(back.read(path).ok());
        QCOMPARE(back.questionCount(), 5);
        QCOMPARE(back.title(), QStringLiteral("Capitals"));
        QCOMPARE(back.author(), QStringLiteral("Ms Ng"));
        QCOMPARE(back.font(), QStringLiteral("Symbol"));
        QCOMPARE(back.marker(5), QString()); // padded questions keep empty marker lines
        // A lower question number never cuts lines off.
        QVERIFY(q.save(path, 2));
        QCOMPARE(q.lines().size(), 54);
    }

    void saveFailureKeepsTheOldFile()
    {
        QTemporaryDir dir;
        Questionnaire q = withMarkers({"0"});
        QString error;
        // A save into a missing folder fails and fills in error.
        QVERIFY(!q.save(dir.filePath("no such folder/q.qze"), 1, &error));
        QVERIFY(!error.isEmpty());

        if (::geteuid() == 0)
            QSKIP("folder permissions do not bind root");
        const QString folder = dir.filePath("ro");
        QVERIFY(QDir().mkdir(folder));
        const QString path = folder + "/q.qze";
        QVERIFY(writeBytes(path, "old contents"));
        // Only the folder loses write permission; the file keeps its own. The save must still
        // fail, so save needs to create a file in the folder rather than only rewrite the existing
        // one.
        QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        error.clear();
        const bool saved = q.save(path, 1, &error);
        // Write permission comes back before the checks, so that the temporary folder can still be
        // removed if one of them fails.
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QVERIFY(!saved);
        QVERIFY(!error.isEmpty());
        QCOMPARE(fileBytes(path), QByteArray("old contents"));
    }

    // --- marker line, font rule -----------------------------------------------------------------

    void markerLine_data()
    {
        // The digits 0 to 3 name answers A to D in any order, and a repeat counts once. A lone 4
        // marks a typed answer, and an empty line means no correct answer. Any other character, a
        // 4 among others, or more than four characters makes the line invalid, yet the valid
        // digits in it still count: 1x still marks B.
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("typed");
        QTest::addColumn<int>("choices");
        QTest::addColumn<bool>("invalid");
        using namespace marker;
        QTest::newRow("typed") << "4" << true << 0 << false;
        QTest::newRow("empty: no correct answer") << "" << false << 0 << false;
        QTest::newRow("A") << "0" << false << int(ChoiceA) << false;
        QTest::newRow("B and D") << "13" << false << int(ChoiceB | ChoiceD) << false;
        QTest::newRow("mixed order") << "31" << false << int(ChoiceB | ChoiceD) << false;
        QTest::newRow("all four") << "3210" << false << int(ChoiceA | ChoiceB | ChoiceC | ChoiceD) << false;
        QTest::newRow("repeated digit") << "11" << false << int(ChoiceB) << false;
        QTest::newRow("five characters") << "01230" << false << int(ChoiceA | ChoiceB | ChoiceC | ChoiceD) << true;
        QTest::newRow("digit 4 among others") << "14" << false << int(ChoiceB) << true;
        QTest::newRow("44 is not typed") << "44" << false << 0 << true;
        QTest::newRow("letter") << "1x" << false << int(ChoiceB) << true;
        QTest::newRow("space") << " 2" << false << int(ChoiceC) << true;
    }
    void markerLine()
    {
        QFETCH(QString, line);
        QFETCH(bool, typed);
        QFETCH(int, choices);
        QFETCH(bool, invalid);
        QCOMPARE(marker::isTyped(line), typed);
        QCOMPARE(int(marker::correctChoices(line)), choices);
        QCOMPARE(marker::isInvalid(line), invalid);
        // Bit c of choices stands for answer c and must agree with isCorrect.
        for (int c = 0; c < 4; ++c)
            QCOMPARE(marker::isCorrect(line, c), bool(choices & (1 << c)));
    }

    void markerAsTheComposerWritesIt()
    {
        using namespace marker;
        // build writes a typed marker as 4, and otherwise writes the chosen digits in ascending
        // order, such as 13 for B and D. Each of the 16 choice sets reads back as itself.
        QCOMPARE(build(true, ChoiceA), QStringLiteral("4"));
        QCOMPARE(build(false, ChoiceD | ChoiceB), QStringLiteral("13"));
        QCOMPARE(build(false, 0), QString());
        for (int set = 0; set < 16; ++set)
            QCOMPARE(int(correctChoices(build(false, set))), set);
    }

    void dashRule_data()
    {
        // Columns: whether the special font is used for the question and for the answers, and
        // whether the symbol charset is set. A dash as the second character gives both, as in a-b
        // or --Greek. A dash only as the first gives the answers. Anything else gives the
        // question. Only the exact name Symbol sets the charset, and the normal font gets no
        // special font at all.
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("font");
        QTest::addColumn<bool>("question");
        QTest::addColumn<bool>("answers");
        QTest::addColumn<bool>("symbol");
        QTest::newRow("dash then letter: answers") << "-Greek letters"
                                                   << "Symbol" << false << true << true;
        QTest::newRow("two dashes: both") << "--Greek"
                                          << "Symbol" << true << true << true;
        QTest::newRow("letter dash: both") << "a-b test"
                                           << "Symbol" << true << true << true;
        QTest::newRow("space dash: both") << " -x"
                                          << "Symbol" << true << true << true;
        QTest::newRow("no dash: question") << "Greek"
                                           << "Symbol" << true << false << true;
        QTest::newRow("dash later: question") << "ab-c"
                                              << "Symbol" << true << false << true;
        QTest::newRow("only a dash: answers") << "-"
                                              << "Symbol" << false << true << true;
        QTest::newRow("empty title: question") << ""
                                               << "Symbol" << true << false << true;
        QTest::newRow("Hebrew: no symbol set") << "-x"
                                               << "HebrewTH" << false << true << false;
        QTest::newRow("own font") << "x-"
                                  << "Courier New" << true << true << false;
        QTest::newRow("symbol in other case is a plain font") << "x"
                                                              << "symbol" << true << false << false;
        QTest::newRow("normal font: none") << "--x"
                                           << "MS Sans Serif" << false << false << false;
    }
    void dashRule()
    {
        QFETCH(QString, title);
        QFETCH(QString, font);
        QFETCH(bool, question);
        QFETCH(bool, answers);
        QFETCH(bool, symbol);
        const SpecialFont f = specialFont(title, font);
        QCOMPARE(f.question, question);
        QCOMPARE(f.answers, answers);
        QCOMPARE(f.symbolCharset, symbol);
        // family carries the font name only when some part uses the font, and is empty otherwise.
        QCOMPARE(f.family, f.any() ? font : QString());
    }

    // --- file dialogs ---------------------------------------------------------------------------

    void dialogFilters()
    {
        // Filters are caption|pattern pairs joined by |. The composer's filter is the quiz filter
        // without the locked .zip pair, and the extension lists differ in the same way.
        QCOMPARE(quizFileFilter(),
                 QStringLiteral("Quiz File|*.qz?|Quiz File English|*.qze|Quiz Datei Deutsch|*.qzd|Questionnaire "
                                "Français|*.qzf|archivo Quiz Español|*.qzs|Quiz File other language|*.qzx|Locked "
                                "Quiz File|*.zip"));
        QCOMPARE(quizDefaultExtensions(), QStringLiteral("qze;qzd;qzf;qzs;qzx;zip"));
        QCOMPARE(composerFileFilter() + "|Locked Quiz File|*.zip", quizFileFilter());
        QCOMPARE(composerDefaultExtensions(), QStringLiteral("qze;qzd;qzf;qzs;qzx"));
    }

    void filterIndex_data()
    {
        // Built-in languages pick their extension directly, even when a language file name is set.
        // For a language file, only the exact names Deutsch, Espanol, Francais and English.lgex
        // map to an extension, matched on the name part of a path. Any other name, another case or
        // no name gives *.qzx.
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("pattern");
        const int file = int(InterfaceLanguage::LanguageFile);
        QTest::newRow("English") << int(InterfaceLanguage::English) << ""
                                 << "*.qze";
        QTest::newRow("German") << int(InterfaceLanguage::German) << ""
                                << "*.qzd";
        QTest::newRow("built-in set wins over a stale name") << int(InterfaceLanguage::English) << "Deutsch.lgex"
                                                             << "*.qze";
        QTest::newRow("Deutsch.lgex") << file << "Deutsch.lgex"
                                      << "*.qzd";
        QTest::newRow("Espanol.lgex") << file << "Espanol.lgex"
                                      << "*.qzs";
        QTest::newRow("Francais.lgex") << file << "Francais.lgex"
                                       << "*.qzf";
        QTest::newRow("English.lgex") << file << "English.lgex"
                                      << "*.qze";
        QTest::newRow("full path") << file << "/opt/examora/Francais.lgex"
                                   << "*.qzf";
        QTest::newRow("other case is another language") << file << "deutsch.lgex"
                                                        << "*.qzx";
        QTest::newRow("Nederlands.lgex") << file << "Nederlands.lgex"
                                         << "*.qzx";
        QTest::newRow("no name") << file << ""
                                 << "*.qzx";
    }
    void filterIndex()
    {
        QFETCH(int, language);
        QFETCH(QString, fileName);
        QFETCH(QString, pattern);
        const int index = quizFilterIndex(InterfaceLanguage(language), fileName);
        // The index is 1-based over the caption|pattern pairs of both dialogs' filters.
        for (const QString &filter : {quizFileFilter(), composerFileFilter()})
            QCOMPARE(filter.split(u'|').value(2 * index - 1), pattern);
    }

    // --- examora-cli ----------------------------------------------------------------------------

    void cliCheck_data()
    {
        // check prints the count, header version, title, author and font on stdout and exits 0.
        // Every failure prints nothing on stdout and exits 2, with LF rather than CR LF in its
        // message. A missing file name or an unknown command prints the group usage.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        QTest::newRow("valid") << QStringList{"questionnaire", "check", kData + "windows1252.qzd"} << 0
                               << QStringLiteral("questions: 2\nheader: 2.0\ntitle: Übungen – Größen und Maße\n"
                                                 "author: Jürgen Weiß\nfont: MS Sans Serif\n")
                               << QString();
        QTest::newRow("invalid header") << QStringList{"questionnaire", "check", kData + "invalid_header.qze"} << 2
                                        << QString() << QStringLiteral("This is no valid questionnaire!\n");
        QTest::newRow("missing file") << QStringList{"questionnaire", "check", kData + "nothing.qze"} << 2 << QString()
                                      << QStringLiteral("Could not find the file:\n%1nothing.qze\n").arg(kData);
        QTest::newRow("no file named") << QStringList{"questionnaire", "check"} << 2 << QString()
                                       << kQuestionnaireUsage;
        QTest::newRow("unknown command") << QStringList{"questionnaire", "verify", "x"} << 2 << QString()
                                         << kQuestionnaireUsage;
    }
    void cliCheck()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QProcess p;
        // Runs the built binary. A run that does not end within 30 seconds fails and shows the
        // process error.
        p.start(QStringLiteral(EXAMORA_BIN_DIR "/examora-cli"), args);
        QVERIFY2(p.waitForFinished(30000), qPrintable(p.errorString()));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(QString::fromUtf8(p.readAllStandardError()), err);
        QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()), out);
        QCOMPARE(p.exitCode(), exitCode);
    }

    void cliCheckOfANewQuestionnaire()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("new.qze");
        // A new questionnaire saved with one question checks as a 1.0 file with an empty author.
        // Its title is printed as it is, including the leading dash.
        Questionnaire q = Questionnaire::createNew();
        q.setTitle(QStringLiteral("-Alpha"));
        QVERIFY(q.save(path, 1));
        QProcess p;
        p.start(QStringLiteral(EXAMORA_BIN_DIR "/examora-cli"), {"questionnaire", "check", path});
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()),
                 QStringLiteral("questions: 1\nheader: 1.0\ntitle: -Alpha\nauthor: \nfont: MS Sans Serif\n"));
    }
};

QTEST_GUILESS_MAIN(TestQuestionnaire)
#include "test_questionnaire.moc"
