/*
 * Unit tests for Composition, the editing model a questionnaire window works on. It holds the
 * file's lines in memory: a header, title, author and font line, then blocks of ten lines per
 * question, then any leftover lines. It also tracks the file name, whether it is untitled or only
 * a proposed name, the modified flag and the current question. The tests build files with
 * questionnaireLines, run open, merge, navigation, insert, delete, interchange and save, then
 * compare lines, saved bytes and State snapshots. A refused command must leave State exactly as it
 * was.
 */
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "base/core/InterfaceTexts.h"
#include "base/core/TextFile.h"
#include "common/FileBytes.h"
#include "composer/core/Composition.h"
#include "questionnaire/core/Questionnaire.h"
#include "richtext/core/SymbolFont.h"

using namespace examora;
using namespace examora::composer;
namespace symbolfont = examora::richtext::symbolfont;
using examora::questionnaire::BlockLine;
using examora::questionnaire::kHeader10;
using examora::questionnaire::kHeader20;
using examora::questionnaire::Questionnaire;
using examora::questionnaire::ReadResult;

namespace {

/** The bytes a questionnaire file holds: Windows-1252, every line ended by CR LF. */
QByteArray bytesOf(const QStringList &lines)
{
    return base::encode1252(base::joinCrLf(lines));
}

bool writeLines(const QString &path, const QStringList &lines)
{
    return writeBytes(path, bytesOf(lines));
}

/**
 * The lines of a questionnaire with one block per marker line; every other line says where it stands,
 * so a shifted or lost line shows in a comparison. The leftover lines follow the last block.
 */
QStringList questionnaireLines(const QStringList &markers, int leftover = 0, const QString &name = "V",
                               const QString &header = kHeader10)
{
    // The four lines before the first block are header, title, author and font. For markers
    // {"0","13"} and name V the result has 4 + 2*10 lines, and block k's line i reads "V qk line
    // i" except at the marker position.
    QStringList lines{header, name + " title", name + " author", "MS Sans Serif"};
    for (int k = 1; k <= markers.size(); ++k)
        for (int i = 0; i < Questionnaire::BlockSize; ++i)
            lines << (i == int(BlockLine::Marker) ? markers.at(k - 1)
                                                  : QStringLiteral("%1 q%2 line %3").arg(name).arg(k).arg(i));
    for (int i = 0; i < leftover; ++i)
        lines << QStringLiteral("%1 leftover %2").arg(name).arg(i);
    return lines;
}

/** The lines with the block of question k taken out. */
QStringList withoutQuestion(QStringList lines, int k)
{
    // lineIndex(k) is the first line of block k, so removing BlockSize lines there drops exactly
    // that question and moves later blocks and leftover lines up.
    lines.remove(Questionnaire::lineIndex(k), Questionnaire::BlockSize);
    return lines;
}

/** Everything a refused command must leave as it was. */
struct State
{
    QStringList lines;
    QString fileName;
    bool untitled;
    bool proposal;
    bool modified;
    int current;

    // Captures every observable part of a composition at once, so a before-and-after comparison
    // needs a single QCOMPARE.
    static State of(const Composition &c)
    {
        return {c.lines(), c.fileName(), c.isUntitled(), c.nameIsProposal(), c.modified(), c.currentQuestion()};
    }
    // The defaulted comparison checks all six members, lines compared element by element.
    bool operator==(const State &) const = default;
};

} // namespace

namespace QTest {
// QCOMPARE prints this on a mismatch and frees it with delete[], which fits qstrdup's allocation;
// only the line count is printed, not the lines themselves.
template <> char *toString(const State &s)
{
    return qstrdup(QStringLiteral("%1 lines, name %2, untitled %3, proposal %4, modified %5, question %6")
                       .arg(s.lines.size())
                       .arg(s.fileName)
                       .arg(s.untitled)
                       .arg(s.proposal)
                       .arg(s.modified)
                       .arg(s.current)
                       .toUtf8()
                       .constData());
}
} // namespace QTest

class TestComposition : public QObject
{
    Q_OBJECT

private slots:
    // Loads the English texts once for every slot, so message checks compare against the English
    // entries.
    void initTestCase() { base::InterfaceTexts::applyEnglish(); }

    // --- new, open ------------------------------------------------------------------------------

    void newQuestionnaireSavedUnchanged()
    {
        Composition c;
        const QStringList expected{"", "", "", "MS Sans Serif", "", "", "", "", "", "4", "", "", "", ""};
        QCOMPARE(c.lines(), expected);
        QCOMPARE(c.questionCount(), 1);
        QCOMPARE(c.currentQuestion(), 1);
        QVERIFY(!c.modified());
        QVERIFY(c.isUntitled());
        QVERIFY(c.nameIsProposal());
        // "XXX" is the name reported while untitled, and folder stays empty until a real path is
        // set.
        QCOMPARE(c.fileName(), QStringLiteral("XXX"));
        QCOMPARE(c.shortName(), QStringLiteral("XXX"));
        QCOMPARE(c.folder(), QString());
        QVERIFY(c.currentFields().typed);

        QTemporaryDir dir;
        const QString path = dir.filePath("new.qze");
        QString error;
        QVERIFY2(c.saveTo(path, &error), qPrintable(error));
        // The save writes the 1.0 header because the one marker has a single character, and ends
        // every line, the last too, with CR LF.
        QCOMPARE(fileBytes(path), QByteArray("** Questionnaire for Quiz Version 1.0 **\r\n"
                                             "\r\n\r\nMS Sans Serif\r\n"
                                             "\r\n\r\n\r\n\r\n\r\n4\r\n\r\n\r\n\r\n\r\n"));
        // A successful save makes the target the file name and clears the untitled, proposal and
        // modified flags.
        QVERIFY(!c.isUntitled());
        QVERIFY(!c.nameIsProposal());
        QVERIFY(!c.modified());
        QCOMPARE(c.fileName(), path);
        QCOMPARE(c.shortName(), QStringLiteral("new.qze"));
        QCOMPARE(c.folder(), QFileInfo(path).absolutePath());
    }

    void newDiscardsTheQuestionnaireBefore()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Verbs.qze");
        QVERIFY(writeLines(path, questionnaireLines({"0", "1", "2"})));
        Composition c;
        QVERIFY(c.open(path).ok());
        c.setCurrentQuestion(3);
        c.storeQuestion(c.currentFields());

        // reset must drop the opened three-question file and the stored, moved-to state, and match
        // a fresh Composition in lines and flags.
        c.reset();
        QCOMPARE(c.lines(), Composition().lines());
        QCOMPARE(c.currentQuestion(), 1);
        QVERIFY(!c.modified());
        QVERIFY(c.isUntitled());
        QCOMPARE(c.fileName(), QStringLiteral("XXX"));
    }

    void untitledIsNoFileName()
    {
        // A real file called XXX is a file like any other.
        QTemporaryDir dir;
        const QString path = dir.filePath("XXX");
        QVERIFY(writeLines(path, questionnaireLines({"4"})));
        Composition c;
        // Untitled depends on how the composition was made, not on whether its name equals the
        // placeholder.
        QVERIFY(c.open(path).ok());
        QVERIFY(!c.isUntitled());
        QVERIFY(!c.nameIsProposal());
        QCOMPARE(c.fileName(), path);
        QCOMPARE(c.folder(), QFileInfo(path).absolutePath());
    }

    void openReplacesEverything()
    {
        QTemporaryDir dir;
        const QString first = dir.filePath("Nouns.qze");
        const QString second = dir.filePath("Verbs.qzd");
        QVERIFY(writeLines(first, questionnaireLines({"4", "4", "4"}, 0, "N")));
        // The second file has the 2.0 header and three leftover lines. open must take its lines
        // exactly as they are, go back to question 1 and clear modified, although the first file
        // had unsaved changes.
        const QStringList lines = questionnaireLines({"0", "13"}, 3, "V", kHeader20);
        QVERIFY(writeLines(second, lines));

        Composition c;
        QVERIFY(c.open(first).ok());
        c.setCurrentQuestion(3);
        c.storeQuestion(c.currentFields());
        QVERIFY(c.open(second).ok());
        QCOMPARE(c.lines(), lines);
        QCOMPARE(c.currentQuestion(), 1);
        QCOMPARE(c.fileName(), second);
        QVERIFY(!c.modified());
        QVERIFY(!c.nameIsProposal());
        QCOMPARE(c.title(), QStringLiteral("V title"));
        QCOMPARE(c.author(), QStringLiteral("V author"));
        QCOMPARE(c.fontLine(), QStringLiteral("MS Sans Serif"));
    }

    void refusedOpenChangesNothing_data()
    {
        QTest::addColumn<QString>("file");
        // The bytes are written only for rows whose file is neither missing nor a folder; status
        // is the ReadResult code open must return.
        QTest::addColumn<QByteArray>("bytes"); // written unless empty
        QTest::addColumn<int>("status");
        QTest::newRow("wrong header") << "wrong.qze"
                                      << bytesOf(questionnaireLines({"4"}, 0, "W", "** Questionnaire for Quiz **"))
                                      << int(ReadResult::Status::NotAQuestionnaire);
        // The header must match exactly, so one trailing space is enough to refuse the file.
        QTest::newRow("header with a trailing space")
            << "space.qze" << bytesOf(questionnaireLines({"4"}, 0, "W", kHeader10 + " "))
            << int(ReadResult::Status::NotAQuestionnaire);
        QTest::newRow("empty file") << "empty.qze" << QByteArray() << int(ReadResult::Status::NotAQuestionnaire);
        QTest::newRow("missing file") << "missing.qze" << QByteArray() << int(ReadResult::Status::FileMissing);
        // A folder with the questionnaire's name is reported as a missing file.
        QTest::newRow("a folder") << "folder.qze" << QByteArray() << int(ReadResult::Status::FileMissing);
    }
    void refusedOpenChangesNothing()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, bytes);
        QFETCH(int, status);
        QTemporaryDir dir;
        const QString path = dir.filePath(file);
        if (file == "folder.qze")
            QVERIFY(QDir(dir.path()).mkdir(file));
        else if (file != "missing.qze")
            QVERIFY(writeBytes(path, bytes));

        // Work in progress: an opened file, changed, on its second question.
        const QString own = dir.filePath("Verbs.qze");
        QVERIFY(writeLines(own, questionnaireLines({"0", "13"})));
        Composition c;
        QVERIFY(c.open(own).ok());
        c.setCurrentQuestion(2);
        QuestionFields shown = c.currentFields();
        shown.hint = "typed hint";
        c.storeQuestion(shown);
        // The snapshot is taken after storeQuestion, so it holds the changed hint line and the set
        // modified flag, which the refused open must keep.
        const State before = State::of(c);

        const ReadResult result = c.open(path);
        QCOMPARE(int(result.status), status);
        QCOMPARE(State::of(c), before);
        if (status == int(ReadResult::Status::NotAQuestionnaire))
            QCOMPARE(result.message(), QStringLiteral("This is no valid questionnaire!"));
        // The refused file keeps its bytes, or stays absent.
        if (file == "missing.qze")
            QVERIFY(!QFile::exists(path));
        else if (file != "folder.qze")
            QCOMPARE(fileBytes(path), bytes);

        // And an untitled questionnaire stays untitled: no save can reach the refused file.
        Composition fresh;
        // A fresh composition is given a title and the modified flag, so a refused open that reset
        // it would show in the comparison.
        fresh.setTitle("typed title");
        fresh.setModified(true);
        const State freshBefore = State::of(fresh);
        QVERIFY(!fresh.open(path).ok());
        QCOMPARE(State::of(fresh), freshBefore);
    }

    void shortFileIsPaddedInMemoryOnly_data()
    {
        QTest::addColumn<int>("lineCount");
        for (int n : {1, 2, 3, 4, 9, 13})
            QTest::addRow("%d lines", n) << n;
    }
    void shortFileIsPaddedInMemoryOnly()
    {
        QFETCH(int, lineCount);
        const QStringList lines = questionnaireLines({"0"}).mid(0, lineCount);
        QTemporaryDir dir;
        const QString path = dir.filePath("short.qze");
        QVERIFY(writeLines(path, lines));

        Composition c;
        QVERIFY(c.open(path).ok());
        QCOMPARE(c.lineCount(), 14);
        QCOMPARE(c.questionCount(), 1);
        QCOMPARE(c.lines().mid(0, lineCount), lines);
        // A file without its font line gets the normal font, never an empty font name.
        QCOMPARE(c.fontLine(), QStringLiteral("MS Sans Serif"));
        for (int i = std::max(lineCount, 4); i < 14; ++i)
            QCOMPARE(c.lines().at(i), QString());
        QVERIFY(!c.modified());
        QVERIFY(!c.hasUnsavedWork(c.title(), c.author(), c.currentFields()));
        QCOMPARE(fileBytes(path), bytesOf(lines));

        // Only a save writes the padding.
        QVERIFY(c.saveTo(path));
        QStringList saved;
        QVERIFY(base::readLines1252(path, saved));
        QCOMPARE(saved.size(), 14);
    }

    // --- lines, markers, header -----------------------------------------------------------------

    void leftoverLinesAreKeptNotCounted_data()
    {
        QTest::addColumn<int>("questions");
        QTest::addColumn<int>("leftover");
        for (int n : {1, 3})
            for (int r : {0, 1, 5, 6, 9})
                QTest::addRow("4+10*%d+%d", n, r) << n << r;
    }
    // Leftover lines are the lines after the last whole block. With 3 questions and 6 leftovers
    // the file has 4 + 30 + 6 = 40 lines, and questionCount stays 3.
    void leftoverLinesAreKeptNotCounted()
    {
        QFETCH(int, questions);
        QFETCH(int, leftover);
        QStringList lines = questionnaireLines(QStringList(questions, "4"), leftover);
        // Where a further marker line would stand, a long line must not count towards the 2.0 header.
        if (leftover > int(BlockLine::Marker))
            lines[Questionnaire::lineIndex(questions + 1, BlockLine::Marker)] = "0123";
        QTemporaryDir dir;
        const QString path = dir.filePath("rest.qze");
        QVERIFY(writeLines(path, lines));

        Composition c;
        QVERIFY(c.open(path).ok());
        QCOMPARE(c.lineCount(), 4 + 10 * questions + leftover);
        QCOMPARE(c.questionCount(), questions);
        QCOMPARE(c.lines(), lines);

        // Saving a copy must give back the input bytes: leftover lines are written unchanged, and
        // the 1.0 header stays because no counted marker has more than one character.
        const QString copy = dir.filePath("copy.qze");
        QVERIFY(c.saveTo(copy));
        QCOMPARE(fileBytes(copy), bytesOf(lines));
    }

    // A marker lists correct answers as digits 0 to 3, each setting bit 1 << digit in choices:
    // "13" gives 0x2 | 0x8 = 0xA. Other characters, including a 4 among digits, are dropped,
    // repeats collapse, and digits are written back sorted, so "2031" becomes "0123". A line with
    // no digit 0 to 3, empty or "44", shows as typed and is written as "4".
    void markerLineShownAndWrittenBack_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("typed");
        QTest::addColumn<int>("choices");
        QTest::addColumn<QString>("written");
        QTest::newRow("typed") << "4" << true << 0 << "4";
        QTest::newRow("empty shows not") << "" << true << 0 << "4";
        QTest::newRow("A") << "0" << false << 0x1 << "0";
        QTest::newRow("D") << "3" << false << 0x8 << "3";
        QTest::newRow("B and D") << "13" << false << 0xA << "13";
        QTest::newRow("B and D reversed") << "31" << false << 0xA << "13";
        QTest::newRow("all four mixed") << "2031" << false << 0xF << "0123";
        QTest::newRow("other characters ignored") << "5x2" << false << 0x4 << "2";
        QTest::newRow("4 among digits") << "40" << false << 0x1 << "0";
        QTest::newRow("repeated digit") << "11" << false << 0x2 << "1";
        QTest::newRow("44 shows not") << "44" << true << 0 << "4";
    }
    void markerLineShownAndWrittenBack()
    {
        QFETCH(QString, line);
        QFETCH(bool, typed);
        QFETCH(int, choices);
        QFETCH(QString, written);
        QTemporaryDir dir;
        const QString path = dir.filePath("m.qze");
        QVERIFY(writeLines(path, questionnaireLines({line})));
        Composition c;
        QVERIFY(c.open(path).ok());

        const QuestionFields shown = c.currentFields();
        QCOMPARE(shown.typed, typed);
        QCOMPARE(int(shown.choices), choices);
        QCOMPARE(shown.markerLine(), written);
        // Controls showing the line as it would be written back are no change by the user.
        QuestionFields rewritten = shown;
        rewritten.showMarkerLine(written);
        QVERIFY(!c.hasUnsavedWork(c.title(), c.author(), rewritten));

        c.storeQuestion(shown);
        QCOMPARE(c.lines().at(Questionnaire::lineIndex(1, BlockLine::Marker)), written);
        QVERIFY(c.saveTo(path));
        QStringList saved;
        QVERIFY(base::readLines1252(path, saved));
        // Index 9 is question 1's marker line. The saved header is 2.0 only when that line holds
        // more than one character.
        QCOMPARE(saved.at(9), written);
        QCOMPARE(saved.at(0), written.size() > 1 ? kHeader20 : kHeader10);
    }

    // The save writes the 2.0 header when any counted question's marker has more than one
    // character, otherwise 1.0. An empty marker counts as short, and a long line in the leftover
    // part does not count.
    void headerFollowsCountedMarkers_data()
    {
        QTest::addColumn<QStringList>("markers");
        QTest::addColumn<int>("leftover");
        QTest::addColumn<QString>("header");
        QTest::newRow("typed") << QStringList{"4"} << 0 << kHeader10;
        QTest::newRow("single digits and typed") << QStringList{"0", "3", "4", "2"} << 0 << kHeader10;
        QTest::newRow("empty marker") << QStringList{"4", ""} << 0 << kHeader10;
        QTest::newRow("two correct answers") << QStringList{"4", "13"} << 0 << kHeader20;
        QTest::newRow("two correct answers last") << QStringList{"0", "1", "2", "31"} << 0 << kHeader20;
        QTest::newRow("long marker in leftover lines") << QStringList{"4"} << 6 << kHeader10;
    }
    void headerFollowsCountedMarkers()
    {
        QFETCH(QStringList, markers);
        QFETCH(int, leftover);
        QFETCH(QString, header);
        // The file starts with the other header, so only the rule can give the expected one.
        QStringList lines = questionnaireLines(markers, leftover, "V", header == kHeader10 ? kHeader20 : kHeader10);
        // With six leftovers the leftover part covers where question n+1's marker would stand;
        // "13" is put there to show it is not counted.
        if (leftover > int(BlockLine::Marker))
            lines[Questionnaire::lineIndex(markers.size() + 1, BlockLine::Marker)] = "13";
        QTemporaryDir dir;
        const QString path = dir.filePath("h.qze");
        QVERIFY(writeLines(path, lines));
        Composition c;
        QVERIFY(c.open(path).ok());
        QVERIFY(c.saveTo(path));
        lines[0] = header;
        QCOMPARE(fileBytes(path), bytesOf(lines));
    }

    // Title, question and answer A contain characters of the code page. Each search includes the
    // surrounding CR LF, so it matches whole lines, and question and answer A must be adjacent
    // lines of the block.
    void savesWindows1252()
    {
        Composition c;
        c.setTitle(QStringLiteral("Übungen – Maße"));
        QuestionFields shown = c.currentFields();
        shown.question = QStringLiteral("Preis in €?");
        shown.answers[0] = QStringLiteral("5 €");
        c.storeQuestion(shown);
        QTemporaryDir dir;
        const QString path = dir.filePath("de.qzd");
        QVERIFY(c.saveTo(path));
        const QByteArray bytes = fileBytes(path);
        QVERIFY(bytes.contains("\r\n\xDC"
                               "bungen \x96 Ma\xDF"
                               "e\r\n"));
        QVERIFY(bytes.contains("\r\nPreis in \x80?\r\n5 \x80\r\n"));
    }

    // --- navigation, insert, delete -------------------------------------------------------------

    void movingToQuestionFiveMakesFive()
    {
        Composition c;
        QuestionFields first = c.currentFields();
        first.question = "first";
        // What the window does when the number box changes from 1 to 5.
        c.padLines(5);
        c.storeQuestion(first);
        c.setCurrentQuestion(5);
        QCOMPARE(c.lineCount(), 54);
        QCOMPARE(c.questionCount(), 5);
        for (int k = 2; k <= 5; ++k) {
            QCOMPARE(c.lines().at(Questionnaire::lineIndex(k, BlockLine::Marker)), QString());
            QVERIFY(c.fields(k).typed); // an empty marker line shows "not multiple choice"
        }
        // Moving back never shortens the questionnaire.
        c.padLines(2);
        QCOMPARE(c.lineCount(), 54);

        // Saving stores the question shown; questions 2 to 4 were never visited.
        QuestionFields fifth = c.currentFields();
        fifth.question = "fifth";
        c.storeQuestion(fifth);
        QTemporaryDir dir;
        const QString path = dir.filePath("five.qze");
        QVERIFY(c.saveTo(path));
        Questionnaire back;
        QVERIFY(back.read(path).ok());
        QCOMPARE(back.questionCount(), 5);
        QCOMPARE(back.lines().at(0), kHeader10);
        const QStringList markers{back.marker(1), back.marker(2), back.marker(3), back.marker(4), back.marker(5)};
        // Questions 1 and 5 went through storeQuestion and get "4" from their typed fields.
        // Questions 2 to 4 keep empty markers in the file, and the header stays 1.0.
        QCOMPARE(markers, (QStringList{"4", "", "", "", "4"}));
        QCOMPARE(back.question(1), QStringLiteral("first"));
        QCOMPARE(back.question(5), QStringLiteral("fifth"));
    }

    // The current question is clamped to 1..10000. padLines with the unclamped number grows only
    // up to the clamped count: 10001 gives 4 + 10*10000 lines, and 0 or -3 give 14.
    void questionNumberIsClamped_data()
    {
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("current");
        QTest::newRow("zero") << 0 << 1;
        QTest::newRow("negative") << -3 << 1;
        QTest::newRow("one") << 1 << 1;
        QTest::newRow("highest") << 10000 << 10000;
        QTest::newRow("beyond") << 10001 << 10000;
    }
    void questionNumberIsClamped()
    {
        QFETCH(int, asked);
        QFETCH(int, current);
        Composition c;
        c.setCurrentQuestion(asked);
        QCOMPARE(c.currentQuestion(), current);
        c.padLines(asked);
        QCOMPARE(c.lineCount(), 4 + 10 * current);
    }

    void saveReachesTheCurrentQuestion()
    {
        // A question reached but never stored still exists in the file.
        Composition c;
        c.setCurrentQuestion(3);
        QTemporaryDir dir;
        const QString path = dir.filePath("three.qze");
        QVERIFY(c.saveTo(path));
        QStringList saved;
        QVERIFY(base::readLines1252(path, saved));
        // The save pads up to the current question itself: three blocks make 4 + 3*10 = 34 lines.
        QCOMPARE(saved.size(), 34);
    }

    void insertOnThreeOfFive_data()
    {
        QTest::addColumn<int>("leftover");
        QTest::newRow("whole questions") << 0;
        QTest::newRow("leftover lines") << 3;
    }
    void insertOnThreeOfFive()
    {
        QFETCH(int, leftover);
        const QStringList lines = questionnaireLines({"0", "1", "2", "3", "13"}, leftover);
        QTemporaryDir dir;
        const QString path = dir.filePath("five.qze");
        QVERIFY(writeLines(path, lines));
        Composition c;
        QVERIFY(c.open(path).ok());
        c.setCurrentQuestion(3);
        // Insert puts ten empty lines at the start of the current block. The current question
        // becomes the new empty one, old questions 3..5 move to 4..6, and leftover lines follow
        // unchanged. The old fifth question keeps marker "13", so question 6 shows choices 0xA.
        c.insertQuestion();

        QCOMPARE(c.questionCount(), 6);
        QCOMPARE(c.currentQuestion(), 3);
        QVERIFY(c.modified());
        QStringList expected = lines;
        for (int i = 0; i < 10; ++i)
            expected.insert(Questionnaire::lineIndex(3), QString());
        QCOMPARE(c.lines(), expected);
        const QuestionFields empty = c.currentFields();
        // An empty marker shows as typed, and an empty order line leaves keepOrder off.
        QVERIFY(empty.typed);
        QVERIFY(!empty.keepOrder);
        QCOMPARE(empty.question, QString());
        QCOMPARE(c.fields(4).question, QStringLiteral("V q3 line 0"));
        QCOMPARE(int(c.fields(6).choices), 0xA);
    }

    void insertBeyondTheEnd()
    {
        Composition c;
        c.setCurrentQuestion(3);
        // Inserting on question 3 of a one-question composition first fills up to question 3, then
        // adds one, which gives 4. Question 1's marker at index 9 keeps "4".
        c.insertQuestion();
        QCOMPARE(c.questionCount(), 4);
        QCOMPARE(c.currentQuestion(), 3);
        QCOMPARE(c.lines().at(9), QStringLiteral("4"));
    }

    void deleteQuestion_data()
    {
        // removed says whether deleteQuestion acts. The single whole question is never deleted,
        // even when up to nine leftover lines follow it, since those make no second block.
        // Deleting the last question moves the current number back one; otherwise the number stays
        // and shows the following question.
        QTest::addColumn<QStringList>("markers");
        QTest::addColumn<int>("leftover");
        QTest::addColumn<int>("current");
        QTest::addColumn<bool>("removed");
        QTest::addColumn<int>("currentAfter");
        QTest::newRow("only question") << QStringList{"4"} << 0 << 1 << false << 1;
        QTest::newRow("one question plus leftover lines") << QStringList{"4"} << 7 << 1 << false << 1;
        QTest::newRow("one question plus nine leftover lines") << QStringList{"4"} << 9 << 1 << false << 1;
        QTest::newRow("last of several") << QStringList{"0", "1", "2"} << 0 << 3 << true << 2;
        QTest::newRow("first of three") << QStringList{"0", "1", "2"} << 0 << 1 << true << 1;
        QTest::newRow("middle of three") << QStringList{"0", "1", "2"} << 0 << 2 << true << 2;
        QTest::newRow("last of two, leftover lines") << QStringList{"0", "1"} << 5 << 2 << true << 1;
        QTest::newRow("first of two, leftover lines") << QStringList{"0", "1"} << 5 << 1 << true << 1;
    }
    void deleteQuestion()
    {
        QFETCH(QStringList, markers);
        QFETCH(int, leftover);
        QFETCH(int, current);
        QFETCH(bool, removed);
        QFETCH(int, currentAfter);
        const QStringList lines = questionnaireLines(markers, leftover);
        QTemporaryDir dir;
        const QString path = dir.filePath("d.qze");
        QVERIFY(writeLines(path, lines));
        Composition c;
        QVERIFY(c.open(path).ok());
        c.setCurrentQuestion(current);

        QCOMPARE(c.deleteQuestion(), removed);
        // A refused delete must leave even the leftover lines in place; a done one removes exactly
        // the current block.
        QCOMPARE(c.lines(), removed ? withoutQuestion(lines, current) : lines);
        QCOMPARE(c.currentQuestion(), currentAfter);
        QCOMPARE(c.modified(), removed);
        QCOMPARE(c.questionCount(), int(markers.size()) - (removed ? 1 : 0));
        // Whatever was removed, the question now shown is a whole one.
        QVERIFY(c.currentQuestion() <= c.questionCount());
    }

    void deletingDownToOneQuestion()
    {
        // Deleting on question 3 moves to 2, deleting again moves to 1, and the third call is
        // refused at one question. The four leftover lines survive both deletions and the save.
        const QStringList lines = questionnaireLines({"0", "1", "2"}, 4);
        QTemporaryDir dir;
        const QString path = dir.filePath("d.qze");
        QVERIFY(writeLines(path, lines));
        Composition c;
        QVERIFY(c.open(path).ok());
        c.setCurrentQuestion(3);
        QVERIFY(c.deleteQuestion());
        QVERIFY(c.deleteQuestion());
        QCOMPARE(c.currentQuestion(), 1);
        QVERIFY(!c.deleteQuestion());
        QCOMPARE(c.lines(), withoutQuestion(withoutQuestion(lines, 3), 2));
        // The leftover lines are still saved.
        QVERIFY(c.saveTo(path));
        QCOMPARE(fileBytes(path), bytesOf(withoutQuestion(withoutQuestion(lines, 3), 2)));
    }

    // --- merge ----------------------------------------------------------------------------------

    void mergeNames_data()
    {
        // The proposed name joins the merged file's base name, an underscore and the current
        // file's name, in the merged file's folder: Nouns.qzd into Verbs.qze gives
        // Nouns_Verbs.qze. A current file called XXX has no extension, so the proposal has none
        // either.
        QTest::addColumn<QString>("current"); // empty: untitled
        QTest::addColumn<QString>("merged");
        QTest::addColumn<QString>("name"); // empty: the result stays untitled
        QTest::newRow("into a file") << "Verbs.qze"
                                     << "Nouns.qzd"
                                     << "Nouns_Verbs.qze";
        // Nothing to combine: the placeholder is no name.
        QTest::newRow("into an untitled questionnaire") << ""
                                                        << "Nouns.qzd"
                                                        << "";
        QTest::newRow("into a file called XXX") << "XXX"
                                                << "Nouns.qzd"
                                                << "Nouns_XXX";
    }
    void mergeNames()
    {
        QFETCH(QString, current);
        QFETCH(QString, merged);
        QFETCH(QString, name);
        QTemporaryDir dir;
        // The current file lies elsewhere: the name is built in the merged file's folder.
        QVERIFY(QDir(dir.path()).mkdir("own"));
        const QString mergedPath = dir.filePath(merged);
        QVERIFY(writeLines(mergedPath, questionnaireLines({"4"}, 0, "N")));
        Composition c;
        if (!current.isEmpty()) {
            const QString own = dir.filePath("own/" + current);
            QVERIFY(writeLines(own, questionnaireLines({"4"})));
            QVERIFY(c.open(own).ok());
        }

        // A successful merge always sets modified and marks the name as a proposal, whether or not
        // the questionnaire was untitled.
        QVERIFY(c.merge(mergedPath).ok());
        QVERIFY(c.nameIsProposal());
        QVERIFY(c.modified());
        if (name.isEmpty()) {
            QVERIFY(c.isUntitled());
            QCOMPARE(c.fileName(), QStringLiteral("XXX"));
            QCOMPARE(c.folder(), QString());
            QVERIFY(!QFile::exists(dir.filePath("Nouns_XXX")));
            // The untitled result has no name to save under, so the test picks one for the save
            // below.
            name = "chosen.qze";
        } else {
            QCOMPARE(c.fileName(), dir.filePath(name));
            QCOMPARE(c.shortName(), name);
            QVERIFY(!c.isUntitled());
            // Nothing is written until the proposal is saved.
            QVERIFY(!QFile::exists(dir.filePath(name)));
        }

        QVERIFY(c.saveTo(dir.filePath(name)));
        QVERIFY(!c.nameIsProposal());
        QVERIFY(!c.modified());
        Questionnaire back;
        QVERIFY(back.read(dir.filePath(name)).ok());
        // Each side holds one question, so the saved file holds two.
        QCOMPARE(back.questionCount(), 2);
    }

    void mergeAppendsWholeQuestions_data()
    {
        QTest::addColumn<int>("leftover");
        QTest::addColumn<int>("mergedLeftover");
        QTest::newRow("whole questions") << 0 << 0;
        QTest::newRow("one leftover line") << 1 << 0;
        QTest::newRow("six leftover lines") << 6 << 0;
        QTest::newRow("nine leftover lines") << 9 << 0;
        QTest::newRow("merged file has leftover lines") << 3 << 4;
    }
    void mergeAppendsWholeQuestions()
    {
        QFETCH(int, leftover);
        QFETCH(int, mergedLeftover);
        QTemporaryDir dir;
        const QString own = dir.filePath("Verbs.qze");
        const QString other = dir.filePath("Nouns.qzd");
        // The two files get different font lines, so the check below shows that title, author and
        // font come from the current file.
        QStringList ownLines = questionnaireLines({"0", "1"}, leftover, "V");
        ownLines[3] = "Symbol";
        QStringList otherLines = questionnaireLines({"2", "4", "13"}, mergedLeftover, "N", kHeader20);
        otherLines[3] = "HebrewTH";
        QVERIFY(writeLines(own, ownLines));
        QVERIFY(writeLines(other, otherLines));

        Composition c;
        QVERIFY(c.open(own).ok());
        c.setCurrentQuestion(2);
        QVERIFY(c.merge(other).ok());

        QCOMPARE(c.title(), QStringLiteral("V title"));
        QCOMPARE(c.author(), QStringLiteral("V author"));
        QCOMPARE(c.fontLine(), QStringLiteral("Symbol"));
        QCOMPARE(c.currentQuestion(), 2);
        // Before merging, the current file's leftover lines are filled with empty lines to a whole
        // block. With 1..9 leftovers that block becomes one more question, hence 2 + padded + 3.
        const int padded = leftover > 0 ? 1 : 0;
        QCOMPARE(c.questionCount(), 2 + padded + 3);
        QStringList expected = ownLines;
        // Fills to a multiple of ten after the four first lines: 3 leftovers get 7 empty lines.
        // The merged file's lines from index 4 follow, its leftovers included.
        while ((expected.size() - 4) % 10 != 0)
            expected << QString();
        expected += otherLines.mid(4);
        QCOMPARE(c.lines(), expected);
        // Every merged question is whole and in its place.
        for (int k = 1; k <= 3; ++k)
            QCOMPARE(c.fields(2 + padded + k).question, QStringLiteral("N q%1 line 0").arg(k));
        QCOMPARE(int(c.fields(2 + padded + 3).choices), 0xA);
        // Merging reads the other file only; its bytes stay as written.
        QCOMPARE(fileBytes(other), bytesOf(otherLines));
    }

    void refusedMergeChangesNothing_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("modified");
        QTest::newRow("wrong header") << "wrong.qzd" << false;
        QTest::newRow("wrong header, modified") << "wrong.qzd" << true;
        QTest::newRow("missing file") << "missing.qzd" << false;
        QTest::newRow("a folder") << "folder.qzd" << true;
    }
    void refusedMergeChangesNothing()
    {
        QFETCH(QString, file);
        QFETCH(bool, modified);
        QTemporaryDir dir;
        // The header line "Questionnaire" is not accepted, so merging this file is refused like a
        // missing file or a folder, whatever the modified flag was.
        QVERIFY(writeLines(dir.filePath("wrong.qzd"), questionnaireLines({"4"}, 0, "N", "Questionnaire")));
        QVERIFY(QDir(dir.path()).mkdir("folder.qzd"));
        const QString own = dir.filePath("Verbs.qze");
        QVERIFY(writeLines(own, questionnaireLines({"0", "1"}, 3)));
        Composition c;
        QVERIFY(c.open(own).ok());
        c.setCurrentQuestion(2);
        c.setModified(modified);
        const State before = State::of(c);

        QVERIFY(!c.merge(dir.filePath(file)).ok());
        QCOMPARE(State::of(c), before);
    }

    // --- interchange ----------------------------------------------------------------------------

    void interchangeTwiceRestores()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Verbs.qzd");
        // Interchange swaps question and answer A in each counted question, clears answers B to D,
        // and adds a leading dash to the title or removes one. The name gets the same dash and
        // becomes a proposal; nothing is written, and the source file keeps its bytes.
        QStringList lines = questionnaireLines({"4", "4"}, 2, "V");
        lines[1] = "Verbs";
        QVERIFY(writeLines(path, lines));
        Composition c;
        QVERIFY(c.open(path).ok());
        QVERIFY(c.canInterchange());

        QVERIFY(c.interchange());
        QCOMPARE(c.title(), QStringLiteral("-Verbs"));
        QCOMPARE(c.fileName(), dir.filePath("-Verbs.qzd"));
        QVERIFY(c.nameIsProposal());
        QVERIFY(c.modified());
        QVERIFY(!QFile::exists(dir.filePath("-Verbs.qzd")));
        QCOMPARE(fileBytes(path), bytesOf(lines));
        QStringList expected = lines;
        expected[1] = "-Verbs";
        for (int k = 1; k <= 2; ++k) {
            expected[Questionnaire::lineIndex(k, BlockLine::Question)] = lines[Questionnaire::lineIndex(k, 1)];
            expected[Questionnaire::lineIndex(k, BlockLine::AnswerA)] = lines[Questionnaire::lineIndex(k, 0)];
            for (int i = 2; i <= 4; ++i)
                expected[Questionnaire::lineIndex(k, i)] = QString();
        }
        QCOMPARE(c.lines(), expected);

        QVERIFY(c.interchange());
        QCOMPARE(c.title(), QStringLiteral("Verbs"));
        QCOMPARE(c.fileName(), path);
        QCOMPARE(c.fields(1).question, QStringLiteral("V q1 line 0"));
        QCOMPARE(c.fields(1).answers[0], QStringLiteral("V q1 line 1"));
        // Answers B to D are gone for good.
        QCOMPARE(c.fields(1).answers[1], QString());
        QCOMPARE(c.fields(2).answers[3], QString());
        // Lines after the last whole question are no question and stay.
        QCOMPARE(c.lines().mid(24), lines.mid(24));
    }

    // With an empty title, the file's short name, extension included, takes its place before the
    // dash is added.
    void interchangeEmptyTitle()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Verbs.qzd");
        QStringList lines = questionnaireLines({"4"});
        lines[1].clear();
        QVERIFY(writeLines(path, lines));
        Composition c;
        QVERIFY(c.open(path).ok());
        QVERIFY(c.interchange());
        QCOMPARE(c.title(), QStringLiteral("-Verbs.qzd"));
        QCOMPARE(c.fileName(), dir.filePath("-Verbs.qzd"));

        // Untitled: there is no name for the title, which only toggles its dash; it stays untitled.
        Composition fresh;
        QVERIFY(fresh.interchange());
        QCOMPARE(fresh.title(), QStringLiteral("-"));
        QVERIFY(fresh.isUntitled());
        QCOMPARE(fresh.fileName(), QStringLiteral("XXX"));
        QVERIFY(fresh.interchange());
        QCOMPARE(fresh.title(), QString());
    }

    // Interchange needs every counted marker to be exactly "4". Two correct answers, an empty
    // marker, a single choice and "44" each refuse it, although "44" shows as typed.
    void interchangeRefused_data()
    {
        QTest::addColumn<QStringList>("markers");
        QTest::newRow("two correct answers") << QStringList{"4", "13"};
        QTest::newRow("empty marker line") << QStringList{"4", ""};
        QTest::newRow("one correct answer first") << QStringList{"0", "4"};
        QTest::newRow("44") << QStringList{"44"};
    }
    void interchangeRefused()
    {
        QFETCH(QStringList, markers);
        QTemporaryDir dir;
        const QString path = dir.filePath("Verbs.qzd");
        QVERIFY(writeLines(path, questionnaireLines(markers, 2)));
        Composition c;
        QVERIFY(c.open(path).ok());
        c.setCurrentQuestion(2);
        const State before = State::of(c);
        QVERIFY(!c.canInterchange());
        QVERIFY(!c.interchange());
        QCOMPARE(State::of(c), before);
    }

    void interchangeIgnoresLeftoverLines()
    {
        // A long line where a further marker would stand belongs to no question.
        QStringList lines = questionnaireLines({"4"}, 6);
        // Where question 2's marker would stand, inside the six leftover lines.
        lines[Questionnaire::lineIndex(2, BlockLine::Marker)] = "13";
        QTemporaryDir dir;
        const QString path = dir.filePath("Verbs.qzd");
        QVERIFY(writeLines(path, lines));
        Composition c;
        QVERIFY(c.open(path).ok());
        QVERIFY(c.canInterchange());
        QVERIFY(c.interchange());
        // Index 14 is the first leftover line; from there the lines stay as they were written.
        QCOMPARE(c.lines().mid(14), lines.mid(14));
    }

    // --- save -----------------------------------------------------------------------------------

    void failedSaveKeepsTheWork_data()
    {
        // Each start state is tried against a target inside a folder that does not exist and
        // against a target that is itself a folder.
        QTest::addColumn<QString>("start"); // "untitled", "opened", "merged"
        QTest::addColumn<QString>("target");
        for (const char *start : {"untitled", "opened", "merged"}) {
            QTest::addRow("%s, missing folder", start) << start << "no such folder/q.qze";
            QTest::addRow("%s, a folder", start) << start << "folder.qze";
        }
    }
    void failedSaveKeepsTheWork()
    {
        QFETCH(QString, start);
        QFETCH(QString, target);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("folder.qze"));
        const QString own = dir.filePath("Verbs.qze");
        const QStringList ownLines = questionnaireLines({"0", "1"});
        QVERIFY(writeLines(own, ownLines));
        QVERIFY(writeLines(dir.filePath("Nouns.qzd"), questionnaireLines({"4"}, 0, "N")));
        Composition c;
        if (start != "untitled")
            QVERIFY(c.open(own).ok());
        if (start == "merged")
            QVERIFY(c.merge(dir.filePath("Nouns.qzd")).ok());
        QuestionFields shown = c.currentFields();
        shown.question = "typed";
        c.storeQuestion(shown);
        const State before = State::of(c);

        QString error;
        QVERIFY(!c.saveTo(dir.filePath(target), &error));
        QVERIFY(!error.isEmpty());
        State after = State::of(c);
        // Line 0 may hold the header the save would have written; nothing else changes.
        after.lines[0] = before.lines[0];
        QCOMPARE(after, before);
        // The failed save must not have replaced the folder, and the opened file keeps its bytes.
        QVERIFY(QFileInfo(dir.filePath("folder.qze")).isDir());
        QCOMPARE(fileBytes(own), bytesOf(ownLines));
    }

    void failedSaveKeepsTheOldFile()
    {
        // Folder permissions do not stop the root user, so this failure could not be provoked as
        // root.
        if (::geteuid() == 0)
            QSKIP("folder permissions do not bind root");
        QTemporaryDir dir;
        const QString folder = dir.filePath("ro");
        QVERIFY(QDir().mkdir(folder));
        const QString path = folder + "/Verbs.qze";
        const QStringList lines = questionnaireLines({"0"});
        QVERIFY(writeLines(path, lines));
        Composition c;
        QVERIFY(c.open(path).ok());
        QuestionFields shown = c.currentFields();
        shown.question = "typed";
        c.storeQuestion(shown);

        // With read and enter permission only on the folder, the save is expected to fail and the
        // file to keep its old bytes.
        QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        QString error;
        const bool saved = c.saveTo(path, &error);
        // Write permission comes back before the checks: a failing QVERIFY returns at once, and
        // QTemporaryDir must still be able to remove the folder.
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QVERIFY(!saved);
        QVERIFY(!error.isEmpty());
        QVERIFY(c.modified());
        QCOMPARE(fileBytes(path), bytesOf(lines));
    }

    // --- unsaved work, title dashes -------------------------------------------------------------

    void hasUnsavedWork_data()
    {
        // Each row applies one edit to the given question of a file with markers "4", "" and "31",
        // then expects whether hasUnsavedWork reports work. Showing what a line already means is
        // no work: "not" on an empty marker, or B and D on "31". Saving after typing clears the
        // work, and setting the same font line again is no change.
        QTest::addColumn<QString>("edit");
        QTest::addColumn<int>("question");
        QTest::addColumn<bool>("unsaved");
        QTest::newRow("nothing") << "" << 1 << false;
        QTest::newRow("not ticked on an empty marker line") << "not" << 2 << false;
        QTest::newRow("B and D ticked on 31") << "B and D" << 3 << false;
        QTest::newRow("modified") << "modified" << 1 << true;
        QTest::newRow("title") << "title" << 1 << true;
        QTest::newRow("author") << "author" << 1 << true;
        QTest::newRow("question") << "question" << 1 << true;
        QTest::newRow("answer D") << "answer D" << 1 << true;
        QTest::newRow("box ticked") << "box" << 1 << true;
        QTest::newRow("box ticked on empty marker") << "box" << 2 << true;
        QTest::newRow("not instead of boxes") << "not" << 3 << true;
        QTest::newRow("order") << "order" << 1 << true;
        QTest::newRow("answer text") << "answer text" << 1 << true;
        QTest::newRow("hint") << "hint" << 1 << true;
        QTest::newRow("explanation") << "explanation" << 1 << true;
        QTest::newRow("stored") << "stored" << 1 << true;
        QTest::newRow("deleted") << "deleted" << 2 << true;
        QTest::newRow("inserted") << "inserted" << 2 << true;
        QTest::newRow("saved after typing") << "saved" << 1 << false;
        QTest::newRow("font changed") << "font" << 1 << true;
        QTest::newRow("same font again") << "same font" << 1 << false;
    }
    void hasUnsavedWork()
    {
        QFETCH(QString, edit);
        QFETCH(int, question);
        QFETCH(bool, unsaved);
        QTemporaryDir dir;
        const QString path = dir.filePath("Verbs.qze");
        QStringList lines = questionnaireLines({"4", "", "31"});
        // Question 1's order line is given a value, so the "order" edit has a stored line to
        // differ from.
        lines[Questionnaire::lineIndex(1, BlockLine::Order)] = "C";
        QVERIFY(writeLines(path, lines));
        Composition c;
        QVERIFY(c.open(path).ok());
        c.setCurrentQuestion(question);

        QString title = c.title();
        QString author = c.author();
        QuestionFields shown = c.currentFields();
        if (edit == "modified")
            c.setModified(true);
        else if (edit == "title")
            title += "s";
        else if (edit == "author")
            author.clear();
        else if (edit == "question")
            shown.question += "?";
        else if (edit == "answer D")
            shown.answers[3] = "new";
        else if (edit == "box") {
            shown.typed = false;
            shown.choices = 0x4;
        } else if (edit == "B and D") {
            shown.typed = false;
            shown.choices = 0xA;
        } else if (edit == "not") {
            shown.typed = true;
            shown.choices = 0;
        } else if (edit == "order")
            shown.keepOrder = !shown.keepOrder;
        else if (edit == "answer text")
            shown.answerText = "Well done";
        else if (edit == "hint")
            shown.hint.clear();
        else if (edit == "explanation")
            shown.explanation = "more.rtf";
        else if (edit == "stored")
            c.storeQuestion(shown);
        else if (edit == "font")
            c.setFontLine("Symbol");
        else if (edit == "same font")
            c.setFontLine("MS Sans Serif");
        else if (edit == "deleted") {
            QVERIFY(c.deleteQuestion());
            shown = c.currentFields();
        } else if (edit == "inserted") {
            c.insertQuestion();
            shown = c.currentFields();
        } else if (edit == "saved") {
            shown.question = "typed";
            c.storeQuestion(shown);
            QVERIFY(c.saveTo(path));
        }
        // The shown title, author and fields are compared with the stored lines, and the modified
        // flag is reported too.
        QCOMPARE(c.hasUnsavedWork(title, author, shown), unsaved);
    }

    // --- characters the file cannot hold --------------------------------------------------------

    void unencodableTextIsNamed_data()
    {
        // Each row puts text on one line of a two-question file and expects one finding. The
        // finding names the line, the question (0 for lines before the first block), the field,
        // and the characters that do not fit, each listed once in order of first use. html is set
        // for question and answer lines that begin with the HTML marker, in either case, but not
        // for a hint that does.
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("question"); // 0: none
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("characters"); // empty: the line fits
        QTest::addColumn<bool>("html");
        // The first line of question 2; offsets from it pick the lines inside that block.
        const int q2 = Questionnaire::lineIndex(2);
        QTest::newRow("plain question") << q2 << "Łódź" << 2 << int(TextField::Question) << "Łź" << false;
        QTest::newRow("each character once") << q2 + 2 << "ŁŁ ł Ł" << 2 << int(TextField::AnswerB) << "Łł" << false;
        QTest::newRow("HTML answer") << q2 + 4 << "<!--HTML--><b>Łódź</b>" << 2 << int(TextField::AnswerD) << "Łź"
                                     << true;
        QTest::newRow("HTML marker in a hint is no HTML")
            << q2 + 8 << "<!--html-->Ł" << 2 << int(TextField::Hint) << "Ł" << false;
        QTest::newRow("explanation") << q2 + 9 << "Ελλάδα.rtf" << 2 << int(TextField::Explanation) << "Ελάδα" << false;
        QTest::newRow("title") << 1 << "Łódź" << 0 << int(TextField::Title) << "Łź" << false;
        QTest::newRow("author") << 2 << "Dvořák" << 0 << int(TextField::Author) << "ř" << false;
        QTest::newRow("own font") << 3 << "ＭＳ 明朝" << 0 << int(TextField::Font) << "ＭＳ明朝" << false;
        QTest::newRow("beyond the first plane")
            << q2 << "<!--html-->😀 and 😀" << 2 << int(TextField::Question) << "😀" << true;
        // The file's own characters, the ones above 0x7F included, are no loss.
        QTest::newRow("Windows-1252") << q2 << "€ Œ œ Ÿ ‚ „ … † ‡ ˆ ‰ Š ‹ Ž ‘ ’ “ ” • – — ˜ ™ š › ž ä ß é ÿ" << 0 << 0
                                      << "" << false;
        // U+0081 and U+009D encode back to their own bytes, so they are no loss.
        QTest::newRow("bytes without a character") << q2 << QString(QChar(0x81)) + QChar(0x9D) << 0 << 0 << "" << false;
    }
    void unencodableTextIsNamed()
    {
        QFETCH(int, line);
        QFETCH(QString, text);
        QFETCH(int, question);
        QFETCH(int, field);
        QFETCH(QString, characters);
        QFETCH(bool, html);
        QStringList lines = questionnaireLines({"4", "4"});
        lines[line] = text;
        const QList<UnencodableText> found = unencodableText(lines);
        if (characters.isEmpty()) {
            QVERIFY(found.isEmpty());
            return;
        }
        QCOMPARE(found.size(), 1);
        QCOMPARE(found[0].line, line);
        QCOMPARE(found[0].question, question);
        QCOMPARE(int(found[0].field), field);
        QCOMPARE(found[0].characters, characters);
        QCOMPARE(found[0].html, html);
    }

    void unencodableTextInLeftoverLinesAndHeader()
    {
        QStringList lines = questionnaireLines({"4"}, 3);
        lines[0] = "Ł header, which the save writes itself";
        lines[Questionnaire::lineIndex(2, BlockLine::AnswerA)] = "<!--html-->Ł";
        const QList<UnencodableText> found = unencodableText(lines);
        QCOMPARE(found.size(), 1);
        // The leftover line is named by its place, but no counted question: no references there.
        QCOMPARE(found[0].question, 2);
        QCOMPARE(found[0].field, TextField::AnswerA);
        QVERIFY(!found[0].html);
        QStringList referenced = lines;
        QCOMPARE(referenceUnencodableInHtml(referenced), 0);
        QCOMPARE(referenced, lines);
    }

    void characterReferencesKeepHtmlLines()
    {
        // Each character outside the code page becomes a decimal reference to its code point, one
        // per character even beyond 16 bits. Characters that fit and existing entities stay.
        QCOMPARE(questionnaire::withCharacterReferences("Łódź 😀 € &amp;"), QStringLiteral("&#321;ód&#378; &#128512; € &amp;"));

        QTemporaryDir dir;
        const QString path = dir.filePath("Cities.qze");
        QVERIFY(writeLines(path, questionnaireLines({"4", "0"})));
        Composition c;
        QVERIFY(c.open(path).ok());
        QuestionFields first = c.fields(1);
        first.question = "<!--html-->Where is Łódź?";
        first.answers[0] = "Poland 😀";
        first.hint = "<!--html-->Gdańsk";
        c.storeQuestion(first);
        c.setCurrentQuestion(2);
        QuestionFields second = c.fields(2);
        second.answers[2] = "<!--HTML-->Kraków, Gdańsk";
        c.storeQuestion(second);
        // Four findings: question 1's question, answer A and hint, and question 2's answer C.
        QCOMPARE(c.unencodableText().size(), 4);

        // Only the HTML question and answer lines take references; the rest stays for the teacher to decide.
        QCOMPARE(c.referenceUnencodableInHtml(), 2);
        QVERIFY(c.modified());
        QCOMPARE(c.fields(1).question, QStringLiteral("<!--html-->Where is &#321;ód&#378;?"));
        QCOMPARE(c.fields(2).answers[2], QStringLiteral("<!--HTML-->Kraków, Gda&#324;sk"));
        QCOMPARE(c.fields(1).answers[0], QStringLiteral("Poland 😀"));
        QCOMPARE(c.fields(1).hint, QStringLiteral("<!--html-->Gdańsk"));
        const QList<UnencodableText> left = c.unencodableText();
        QCOMPARE(left.size(), 2);
        QVERIFY(!left[0].html && !left[1].html);
        // A second call finds no HTML line left to change.
        QCOMPARE(c.referenceUnencodableInHtml(), 0);

        // Saving anyway writes what the file can hold: one "?" for each character it cannot.
        QVERIFY(c.saveTo(path));
        QStringList saved;
        QVERIFY(base::readLines1252(path, saved));
        QCOMPARE(saved[Questionnaire::lineIndex(1, BlockLine::Question)],
                 QStringLiteral("<!--html-->Where is &#321;ód&#378;?"));
        QCOMPARE(saved[Questionnaire::lineIndex(1, BlockLine::AnswerA)], QStringLiteral("Poland ?"));
        QCOMPARE(saved[Questionnaire::lineIndex(1, BlockLine::Hint)], QStringLiteral("<!--html-->Gda?sk"));
        QCOMPARE(saved[Questionnaire::lineIndex(2, BlockLine::AnswerC)],
                 QStringLiteral("<!--HTML-->Kraków, Gda&#324;sk"));
    }

    void symbolFontShowsAndTakesBackEveryByte()
    {
        // Every line the composer can hold comes back byte for byte from the Greek font's display,
        // whatever the byte (undefined ones included), so showing a field never changes its line.
        QByteArray all;
        // The loop starts at 0x20, so control bytes are not part of this check.
        for (int b = 0x20; b <= 0xFF; ++b)
            all.append(char(b));
        const QString line = base::decode1252(all);
        QCOMPARE(symbolfont::line(symbolfont::display(line)), line);
        QCOMPARE(symbolfont::display(QStringLiteral("abgpW 12")), QStringLiteral("αβγπΩ 12"));
        // Typing Greek directly gives the same line as typing the Latin letter the font turns into it.
        QCOMPARE(symbolfont::line(QStringLiteral("πa")), QStringLiteral("pa"));
        // A character the font cannot draw stays as typed.
        QCOMPARE(symbolfont::line(QStringLiteral("ж")), QStringLiteral("ж"));
        // Where the text is only read, the font's second ®, © and ™ look like the first.
        const QString twice = base::decode1252(QByteArray("\xd2\xe2\xd3\xe3\xd4\xe4"));
        QCOMPARE(symbolfont::drawn(twice), u"®®©©™™"_qs);
        QCOMPARE(symbolfont::drawn(u"aŁ"_qs), u"αŁ"_qs);
    }

    void symbolFontKeepsWhatTheFileCannotHold_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("Polish") << QStringLiteral("Kraków or Łódź");
        QTest::newRow("Czech") << QStringLiteral("Dvořák, Žižkov");
        QTest::newRow("Cyrillic") << QStringLiteral("Москва");
        QTest::newRow("Chinese") << QStringLiteral("東京 Tokyo");
        QTest::newRow("beyond the basic plane") << QStringLiteral("Mars 🔴 red");
        QTest::newRow("question mark beside") << QStringLiteral("Łódź?");
    }
    void symbolFontKeepsWhatTheFileCannotHold()
    {
        // Text typed or pasted in the normal font survives a switch to the Greek font and back: a
        // character without a Windows-1252 byte stays itself in the Greek field, and taking the field
        // back gives it again (the save check still names it).
        QFETCH(QString, text);
        const QString shown = symbolfont::display(text);
        // The display maps one UTF-16 unit to one, so index i matches in both strings. For a
        // character beyond 16 bits each surrogate half is checked alone; neither fits the code
        // page, so both must stay as typed.
        QCOMPARE(shown.size(), text.size());
        for (qsizetype i = 0; i < text.size(); ++i)
            if (!base::fitsIn1252(text.mid(i, 1)))
                QCOMPARE(shown.at(i), text.at(i));
        QCOMPARE(symbolfont::line(shown), text);
        // Typing in the Greek field shows the field through the same mapping: it keeps them too.
        QCOMPARE(symbolfont::display(symbolfont::line(shown)), shown);
    }

    // first means a '-' at index 0 and second a '-' at index 1. Only the plain hyphen-minus
    // counts, and a dash further in is ignored.
    void titleDashes_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("first");
        QTest::addColumn<bool>("second");
        QTest::newRow("empty") << "" << false << false;
        QTest::newRow("plain") << "Verbs" << false << false;
        QTest::newRow("dash alone") << "-" << true << false;
        QTest::newRow("interchanged") << "-Verbs" << true << false;
        QTest::newRow("second character") << "A-Verbs" << false << true;
        QTest::newRow("two dashes") << "--Verbs" << true << true;
        QTest::newRow("dash later") << "Ve-rbs" << false << false;
        QTest::newRow("leading space") << " -Verbs" << false << true;
        QTest::newRow("en dash is no dash") << "\u2013Verbs" << false << false;
    }
    void titleDashes()
    {
        QFETCH(QString, title);
        QFETCH(bool, first);
        QFETCH(bool, second);
        const TitleDashes d = TitleDashes::of(title);
        QCOMPARE(d.first, first);
        QCOMPARE(d.second, second);
    }
};

QTEST_GUILESS_MAIN(TestComposition)
#include "test_composition.moc"
