/*
 * Tests LanguageFile::read, which accepts a file only with exactly LineCount lines (368 here) and
 * the exact header line, and the command-line tool's "language check" and "language write"
 * commands, run as child processes. languageBytes builds files of any length, first line and line
 * break, and textLines lists every line that carries a text along with its built-in English text.
 * The shipped files are checked byte by byte for their format, line by line for the shape of each
 * translation against the English text, and then applied to InterfaceTexts to see each text taken
 * from the file. initTestCase applies English because the refusal messages are expected in
 * English.
 */
#include <sys/stat.h>

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "TestPaths.h"
#include "base/core/InterfaceTexts.h"
#include "base/core/TextFile.h"
#include "common/FileBytes.h"
#include "common/TranslationShape.h"
#include "shell/core/BuiltInLanguageFile.h"
#include "shell/core/LanguageFile.h"

using examora::base::InterfaceTexts;
using examora::shell::LanguageFile;
using translation::shapeProblem;
namespace Line = examora::base::Line;

namespace {

/** A language file's bytes: the header (or another first line), the name in line 11, `count` lines. */
QByteArray languageBytes(int count, const QByteArray &first = "** Language file Version 1.8 for Examora **",
                         const QByteArray &lineEnd = "\r\n")
{
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes += (i == 0    ? first
                  : i == 11 ? QByteArray("Fran\xe7"
                                         "ais")
                            : "line " + QByteArray::number(i)) +
                 lineEnd;
    return bytes;
}

// Path of a file in resources/program of the source tree, where the shipped language files and the
// sounds they name lie.
QString shippedFile(const QString &name)
{
    return QStringLiteral(EXAMORA_SOURCE_DIR "/resources/program/") + name;
}

// Runs examora-cli with args and waits up to 60 seconds; returns -1 if it did not finish,
// otherwise its exit code, and copies its standard output into out when out is given.
int runCli(const QStringList &args, QByteArray *out = nullptr)
{
    QProcess p;
    p.start(QStringLiteral(EXAMORA_BIN_DIR "/examora-cli"), args);
    if (!p.waitForFinished(60000))
        return -1;
    if (out)
        *out = p.readAllStandardOutput();
    return p.exitCode();
}

/** The lines of a language file that carry texts, with the built-in English text of each. */
QList<std::pair<int, QString>> textLines()
{
    // Spell texts come first, only those that have a line (spellLine(n) >= 0); then
    // TimeLimitSpinHint, every line from Line::First to Line::Last, and each text from Reserved2
    // on at FirstEntryLine plus its offset from Reserved2.
    QList<std::pair<int, QString>> lines;
    for (int n = 1; n <= InterfaceTexts::SpellTextCount; ++n) {
        if (InterfaceTexts::spellLine(n) >= 0)
            lines.append({InterfaceTexts::spellLine(n), InterfaceTexts::englishSpell(n)});
    }
    lines.append({Line::TimeLimitSpinHint, InterfaceTexts::englishLine(Line::TimeLimitSpinHint)});
    for (int line = Line::First; line <= Line::Last; ++line)
        lines.append({line, InterfaceTexts::englishLine(line)});
    for (int i = examora::base::Text::Reserved2; i < InterfaceTexts::Count; ++i)
        lines.append({LanguageFile::FirstEntryLine + i - examora::base::Text::Reserved2, InterfaceTexts::english(i)});
    return lines;
}

} // namespace

class TestLanguageFile : public QObject
{
    Q_OBJECT

private slots:
    // The refusal messages in validity and missingFileAndNoFile are expected in English, the
    // language in force.
    void initTestCase() { examora::base::InterfaceTexts::applyEnglish(); }

    void validity_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("valid");
        // 368 lines are accepted with any of the three kinds of line break and without a break
        // after the last line.
        QTest::newRow("368 lines") << languageBytes(368) << true;
        QTest::newRow("368 lines, LF only")
            << languageBytes(368, "** Language file Version 1.8 for Examora **", "\n") << true;
        QTest::newRow("368 lines, CR only")
            << languageBytes(368, "** Language file Version 1.8 for Examora **", "\r") << true;
        QTest::newRow("no break after the last line") << languageBytes(368).chopped(2) << true;
        QTest::newRow("369 lines") << languageBytes(369) << false;
        QTest::newRow("367 lines") << languageBytes(367) << false;
        // The extra "\r\n" starts a 369th, empty line, so the file is refused.
        QTest::newRow("an empty line at the end is a line") << languageBytes(368) + "\r\n" << false;
        // The header is compared with case, and the version in it must match.
        QTest::newRow("header in other case")
            << languageBytes(368, "** LANGUAGE FILE VERSION 1.8 FOR EXAMORA **") << false;
        QTest::newRow("other version") << languageBytes(368, "** Language file Version 1.7 for Examora **") << false;
        QTest::newRow("empty") << QByteArray() << false;
    }
    void validity()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, valid);
        QTemporaryDir dir;
        const QString path = dir.filePath("Francais.lgex");
        QVERIFY(writeBytes(path, bytes));
        const LanguageFile file = LanguageFile::read(path);
        QCOMPARE(file.ok(), valid);
        if (valid) {
            QCOMPARE(file.languageName(), QStringLiteral("Français"));
            QCOMPARE(file.lines().size(), 368);
        } else {
            // Every refused row, the empty file included, gets the same message.
            QCOMPARE(file.message(), QStringLiteral("This is no valid language file for this version of Examora!"));
        }
    }

    void missingFileAndNoFile()
    {
        QTemporaryDir dir;
        const QString missing = dir.filePath("none.lgex");
        // A missing file has a status of its own and a message that ends with the path after a CR
        // LF.
        QCOMPARE(LanguageFile::read(missing).status(), LanguageFile::Status::FileMissing);
        QCOMPARE(LanguageFile::read(missing).message(), QStringLiteral("Could not find the file:\r\n") + missing);
        // A pipe is refused without being opened, so nothing waits for a writer.
        const QString fifo = dir.filePath("pipe.lgex");
        // mkfifo must succeed for the check below to mean anything; mode 0600 gives the pipe to
        // the owner alone.
        QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QCOMPARE(LanguageFile::read(fifo).status(), LanguageFile::Status::Invalid);
        // A folder path is refused as Invalid too, not as FileMissing.
        QCOMPARE(LanguageFile::read(dir.path()).status(), LanguageFile::Status::Invalid);
    }

    // Success prints "<name>, <count> lines" on standard output with exit code 0; a refused file
    // prints the message on standard error with exit code 2.
    void terminalCheck()
    {
        QTemporaryDir dir;
        const QString good = dir.filePath("Francais.lgex");
        const QString bad = dir.filePath("Bad.lgex");
        QVERIFY(writeBytes(good, languageBytes(368)));
        QVERIFY(writeBytes(bad, languageBytes(369)));
        QProcess p;
        p.start(QStringLiteral(EXAMORA_BIN_DIR "/examora-cli"), {"language", "check", good});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()), QStringLiteral("Français, 368 lines\n"));
        // The same QProcess is started a second time, once the first run has finished.
        p.start(QStringLiteral(EXAMORA_BIN_DIR "/examora-cli"), {"language", "check", bad});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 2);
        QCOMPARE(QString::fromUtf8(p.readAllStandardError()),
                 QStringLiteral("This is no valid language file for this version of Examora!\n"));
    }

    // The four files the program ships: exact format, every text translated in the English text's
    // shape, and each one accepted by the program and by the terminal check.
    void shippedFiles_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("help");
        QTest::newRow("English") << "English.lgex"
                                 << "English"
                                 << "ExamoraEn.hlp";
        QTest::newRow("Deutsch") << "Deutsch.lgex"
                                 << "Deutsch"
                                 << "ExamoraDe.hlp";
        QTest::newRow("Francais") << "Francais.lgex"
                                  << "Français"
                                  << "ExamoraEn.hlp";
        QTest::newRow("Espanol") << "Espanol.lgex"
                                 << "Español"
                                 << "ExamoraEn.hlp";
    }
    void shippedFiles()
    {
        QFETCH(QString, file);
        QFETCH(QString, name);
        QFETCH(QString, help);
        const QString path = shippedFile(file);
        // The format is checked on the raw bytes because read() also accepts files with LF-only or
        // CR-only breaks, as validity shows.
        const QByteArray bytes = fileBytes(path);
        // CR LF after every line, the last one too, and no other line break.
        QCOMPARE(bytes.count("\r\n"), LanguageFile::LineCount);
        QCOMPARE(bytes.count('\r'), LanguageFile::LineCount);
        QCOMPARE(bytes.count('\n'), LanguageFile::LineCount);
        QVERIFY(bytes.endsWith("\r\n"));
        const LanguageFile lgex = LanguageFile::read(path);
        QVERIFY(lgex.ok());
        // Windows-1252: UTF-8 bytes would read back as "Ã" and another letter.
        QCOMPARE(lgex.languageName(), name);
        QVERIFY(!lgex.lines().join(u'\n').contains(u'Ã'));
        QCOMPARE(lgex.lines().at(LanguageFile::HelpFileLine), help);
        // Every shipped file is left to right: its reading order line holds the left-to-right
        // mark.
        QCOMPARE(lgex.lines().at(LanguageFile::ReadingOrderLine), LanguageFile::leftToRightMark());
        // Each sound a file names must exist as a file in resources/program, where the file itself
        // lies.
        for (int line : {LanguageFile::SoundFineLine, LanguageFile::SoundGreatLine})
            QVERIFY2(QFileInfo(shippedFile(lgex.lines().at(line))).isFile(), qPrintable(lgex.lines().at(line)));
        for (int line = 1; line <= 10; ++line)
            QVERIFY2(!lgex.lines().at(line).isEmpty(), "lines 1 to 10 tell what the file is");

        for (const auto &[line, english] : textLines()) {
            // shapeProblem compares each translation with the English text as asLanguageFileLine
            // gives it; a non-empty result names what differs, and the failure message shows the
            // line, the problem and both texts.
            const QString problem = shapeProblem(examora::shell::asLanguageFileLine(english), lgex.lines().at(line));
            if (!problem.isEmpty())
                QFAIL(qPrintable(QStringLiteral("line %1: %2 (\"%3\" / \"%4\")")
                                     .arg(line)
                                     .arg(problem, english, lgex.lines().at(line))));
        }
        // Applied, every text is the file's own: none falls back to English.
        InterfaceTexts::applyLanguageLines(lgex.lines());
        for (int i = examora::base::Text::Reserved2; i < InterfaceTexts::Count; ++i)
            QCOMPARE(InterfaceTexts::text(i), lgex.lines().at(i + 227));
        for (int line = Line::First; line <= Line::Last; ++line)
            QCOMPARE(InterfaceTexts::line(line), lgex.lines().at(line));
        for (int n = 1; n <= InterfaceTexts::SpellTextCount; ++n) {
            if (InterfaceTexts::spellLine(n) >= 0)
                QCOMPARE(InterfaceTexts::spellText(n), lgex.lines().at(InterfaceTexts::spellLine(n)));
        }
        // English is applied again so the next row and the later tests start from the English
        // texts.
        InterfaceTexts::applyEnglish();

        QByteArray out;
        // The shipped file must also pass the command-line check, which prints its name and 368
        // lines.
        QCOMPARE(runCli({"language", "check", path}, &out), 0);
        QCOMPARE(QString::fromUtf8(out), name + QStringLiteral(", 368 lines\n"));
    }

    // The shipped English and German files are the built-in sets, written by the terminal command,
    // a text with line breaks as one line with a blank for each break.
    void builtInFilesMatchTheTables_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("which");
        QTest::addColumn<bool>("german");
        QTest::newRow("English") << "English.lgex"
                                 << "english" << false;
        QTest::newRow("Deutsch") << "Deutsch.lgex"
                                 << "german" << true;
    }
    void builtInFilesMatchTheTables()
    {
        QFETCH(QString, file);
        QFETCH(QString, which);
        QFETCH(bool, german);
        QTemporaryDir dir;
        const QString written = dir.filePath(file);
        // The write command's output must equal the shipped file byte for byte, so the shipped
        // English and German files can be produced again from the built-in tables.
        QCOMPARE(runCli({"language", "write", which, written}), 0);
        QCOMPARE(fileBytes(written), fileBytes(shippedFile(file)));

        const QStringList lines = LanguageFile::read(shippedFile(file)).lines();
        QCOMPARE(lines.size(), LanguageFile::LineCount);
        // Finds a line's built-in text: lines from FirstEntryLine on are entry line - 227, then
        // the spell lines are searched, and the line table is the fallback.
        const auto builtIn = [german](int line) {
            if (line >= LanguageFile::FirstEntryLine) {
                const int i = line - 227;
                return german ? InterfaceTexts::german(i) : InterfaceTexts::english(i);
            }
            for (int n = 1; n <= InterfaceTexts::SpellTextCount; ++n) {
                if (InterfaceTexts::spellLine(n) == line)
                    return german ? InterfaceTexts::germanSpell(n) : InterfaceTexts::englishSpell(n);
            }
            return german ? InterfaceTexts::germanLine(line) : InterfaceTexts::englishLine(line);
        };
        for (const auto &[line, english] : textLines()) {
            Q_UNUSED(english);
            QString text = builtIn(line);
            // Each CR LF, lone CR or lone LF becomes one blank; CR LF comes first in the pattern,
            // so it gives one blank, not two.
            text.replace(QRegularExpression(QStringLiteral("\r\n|\r|\n")), QStringLiteral(" "));
            QCOMPARE(lines.at(line), text);
        }
        // The help file line holds entry 0 of the built-in set.
        QCOMPARE(lines.at(LanguageFile::HelpFileLine), german ? InterfaceTexts::german(0) : InterfaceTexts::english(0));
        // Entry 115 holds a line break.
        QCOMPARE(lines.at(115 + 227), german
                                          ? QStringLiteral("Die Verbindung zur Datenbank auf dem Server konnte nicht "
                                                           "hergestellt werden! Die lokale Datenbank wird verwendet.")
                                          : QStringLiteral("The connection to the server database could not be "
                                                           "established! The local database will be used."));
    }
};

QTEST_GUILESS_MAIN(TestLanguageFile)
#include "test_languagefile.moc"
