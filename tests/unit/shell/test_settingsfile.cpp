/*
 * Tests SettingsFile, which loads an ini file as a list of text lines, reads typed settings from
 * fixed line numbers and writes chosen ones back, leaving the other lines as they were. A file may
 * be shorter or longer than 44 lines: lines beyond its end read as empty, and a save writes at
 * least 44 while keeping any extra lines. Lines are read with CR, LF or CR LF breaks and saved
 * with CR LF, in Windows-1252 except where a line needs UTF-8. readings gathers what every typed
 * reader returns, so a test compares the whole picture and notices a change that spills into
 * another setting. After a load that fails, the defaults hold and save fails without touching what
 * stands at the path.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "TestPaths.h"
#include "common/FileBytes.h"
#include "common/HostileFiles.h"
#include "shell/core/SettingsFile.h"

using examora::shell::OptionSettings;
using examora::shell::PageMargins;
using examora::shell::SettingsFile;
namespace SettingsLine = examora::shell::SettingsLine;

namespace {

/** Everything the typed readers say, so a test sees when one line changes more than its own reader. */
QVariantMap readings(const SettingsFile &s)
{
    const OptionSettings o = s.readOptions();
    const PageMargins m = s.pageMargins();
    return QVariantMap{
        {"language", s.language()},
        {"sound", o.sound},
        {"caseSensitive", o.caseSensitive},
        {"preventCheating", o.preventCheating},
        {"allowSkipping", o.allowSkipping},
        {"timeLimit", o.timeLimit},
        {"minutes", o.timeLimitMinutes},
        {"minutesReader", s.timeLimitMinutes()},
        {"noFeedback", o.noFeedback},
        {"noResultsTable", o.noResultsTable},
        {"mixAnswers", o.mixAnswers},
        {"autoIdNo", o.autoIdNo},
        {"showChoice", o.showChoiceGroup},
        {"showOptions", o.showOptionsGroup},
        {"maximised", s.mainWindowMaximised()},
        {"mainWindow", s.mainWindowGeometry()},
        {"preview", s.previewGeometry()},
        {"editor", s.editorGeometry()},
        {"margins", QVariantList{m.top, m.bottom, m.left, m.right}},
        {"pageNumbers", s.pageNumbers()},
    };
}

} // namespace

class TestSettingsFile : public QObject
{
    Q_OBJECT

private:
    // A fresh temporary folder for each test (see init), so one test's file or permissions do not
    // reach the next.
    std::unique_ptr<QTemporaryDir> m_dir;
    // The ini file's path in that folder, under the name SettingsFile::fileName() gives.
    QString iniPath() const { return m_dir->filePath(SettingsFile::fileName()); }

private slots:
    void init() { m_dir = std::make_unique<QTemporaryDir>(); }

    // A missing file is created empty on load, the list in memory still has 44 empty lines, and
    // the first save writes them as 44 CR LF pairs, 88 bytes.
    void missingFileIsCreatedEmptyAndSavedWith44Lines()
    {
        SettingsFile s;
        QCOMPARE(s.load(iniPath()), SettingsFile::LoadOutcome::Created);
        QVERIFY(QFile::exists(iniPath()));
        QCOMPARE(fileBytes(iniPath()), QByteArray());
        QCOMPARE(s.lineCount(), 44);
        QVERIFY(s.save());
        QCOMPARE(fileBytes(iniPath()), QByteArray("\r\n").repeated(44));
    }

    void everyLineIsKept_data()
    {
        QTest::addColumn<QStringList>("fileLines");
        QTest::addColumn<int>("savedCount");

        QStringList shortFile{"font", "reserved one", "reserved two", "English", "sound off"};
        QTest::newRow("fewer than 44 lines") << shortFile << 44;

        QStringList longFile;
        // 47 lines are loaded and saved as 47, so lines past 44 are kept.
        for (int i = 0; i < 47; ++i)
            longFile << QStringLiteral("line %1").arg(i);
        QTest::newRow("more than 44 lines") << longFile << 47;
    }
    void everyLineIsKept()
    {
        QFETCH(QStringList, fileLines);
        QFETCH(int, savedCount);
        // The lines are written as Latin-1 with a CR LF after each, the last one included.
        QVERIFY(writeBytes(iniPath(), fileLines.join("\r\n").toLatin1() + "\r\n"));

        SettingsFile s;
        QCOMPARE(s.load(iniPath()), SettingsFile::LoadOutcome::Loaded);
        QCOMPARE(s.lineCount(), savedCount);
        for (int i = fileLines.size(); i < 44; ++i)
            QCOMPARE(s.line(i), QString());

        // What the closing writes must leave every other line alone.
        s.storeOptions(OptionSettings{});
        s.storeMainWindowNormal(QRect(1, 2, 300, 200));
        QVERIFY(s.save());

        SettingsFile back;
        QCOMPARE(back.load(iniPath()), SettingsFile::LoadOutcome::Loaded);
        QCOMPARE(back.lineCount(), savedCount);
        const QList<int> untouched{0,  1,  2,  3,  6,  7,  8,  9,  10, 11, 12, 18, 19, 20, 21, 22,
                                   28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 43, 44, 45, 46};
        for (int i : untouched)
            QCOMPARE(back.line(i), i < fileLines.size() ? fileLines[i] : QString());
    }

    void installationFileReadsAndWritesBackByteForByte()
    {
        const QString fixture = QStringLiteral(EXAMORA_TEST_DATA_DIR "/shell/windows-install.ini");
        QVERIFY(QFile::copy(fixture, iniPath()));
        // The copy is made owner-readable and writable so that the save below can replace it,
        // whatever permissions the copy got.
        QFile::setPermissions(iniPath(), QFile::ReadOwner | QFile::WriteOwner);

        SettingsFile s;
        QCOMPARE(s.load(iniPath()), SettingsFile::LoadOutcome::Loaded);
        QCOMPARE(s.line(1), QStringLiteral("Grüße"));
        QCOMPARE(s.line(8), QStringLiteral("C:\\Examora\\"));

        // The fields left out, preventCheating and showChoiceGroup, are expected at
        // OptionSettings' own defaults.
        OptionSettings expected;
        expected.sound = false;
        expected.caseSensitive = false;
        expected.allowSkipping = true;
        expected.timeLimit = true;
        expected.timeLimitMinutes = 20;
        expected.noFeedback = true;
        expected.noResultsTable = true;
        expected.mixAnswers = true;
        expected.autoIdNo = false;
        expected.showOptionsGroup = false;
        QCOMPARE(s.readOptions(), expected);
        QVERIFY(!s.mainWindowMaximised());
        QCOMPARE(s.mainWindowGeometry(), QRect(120, 80, 700, 500));
        QCOMPARE(s.previewGeometry(), QRect(60, 50, 640, 480));
        QCOMPARE(s.editorGeometry(), QRect(70, 60, 820, 610));
        QCOMPARE(s.pageMargins(), (PageMargins{15, 10, 20, 20}));
        QVERIFY(s.pageNumbers());

        // Storing the same values again gives the same file: the words written are the words read.
        s.storeOptions(s.readOptions());
        s.storeMainWindowNormal(s.mainWindowGeometry());
        QVERIFY(s.save());
        // The bytes must equal the fixture's, encoding and line breaks included.
        QCOMPARE(fileBytes(iniPath()), fileBytes(fixture));
    }

    void foldersBeyondWindows1252_data()
    {
        QTest::addColumn<int>("line");
        QTest::newRow("language file") << int(SettingsLine::Language);
        QTest::newRow("server folder") << int(SettingsLine::ServerFolder);
        QTest::newRow("background picture") << int(SettingsLine::BackgroundPicture);
    }
    void foldersBeyondWindows1252()
    {
        // A folder name Windows-1252 cannot hold is stored as UTF-8, and only that line: the lines
        // around it keep their Windows-1252 bytes.
        QFETCH(int, line);
        // The Greek letters are outside Windows-1252, so this path has to be stored as UTF-8.
        const QString path = QStringLiteral("/srv/Ωmega/Σχολείο/");
        SettingsFile s;
        s.load(iniPath());
        s.setLine(1, QStringLiteral("Grüße"));
        s.setLine(line, path);
        QVERIFY(s.save());
        // Split at LF, each stored line still ends in the CR of its CR LF, so the expected bytes
        // end in '\r'.
        const QList<QByteArray> stored = fileBytes(iniPath()).split('\n');
        QCOMPARE(stored.value(line), path.toUtf8() + '\r');
        QCOMPARE(stored.value(1), QByteArray("Gr\xfc\xdf"
                                             "e\r"));

        SettingsFile back;
        QCOMPARE(back.load(iniPath()), SettingsFile::LoadOutcome::Loaded);
        QCOMPARE(back.line(line), path);
        QCOMPARE(back.line(1), QStringLiteral("Grüße"));
        // Read and saved again, nothing changes.
        const QByteArray first = fileBytes(iniPath());
        QVERIFY(back.save());
        QCOMPARE(fileBytes(iniPath()), first);
    }

    void lineEndsOfEveryKindAreRead()
    {
        QVERIFY(writeBytes(iniPath(), "a\rb\nc\r\nEnglish\n\rsound off"));
        SettingsFile s;
        s.load(iniPath());
        QCOMPARE(s.lines().mid(0, 6), (QStringList{"a", "b", "c", "English", "", "sound off"}));
        s.setLine(4, "sound off");
        QVERIFY(!s.readOptions().sound);
        QVERIFY(s.save());
        // On save every line ends in CR LF, whatever break it was read with.
        QVERIFY(fileBytes(iniPath()).startsWith("a\r\nb\r\nc\r\nEnglish\r\nsound off\r\nsound off\r\n\r\n"));
    }

    void unusableFile_data()
    {
        QTest::addColumn<QString>("kind");
        // Unreadable is expected where a folder, a pipe, a link to a device or a 64 MiB file
        // stands at the path, and NotCreated where no file can be made there.
        QTest::addColumn<int>("outcome");
        QTest::newRow("a folder in the file's place") << "folder" << int(SettingsFile::LoadOutcome::Unreadable);
        QTest::newRow("program folder that cannot exist")
            << "under a file" << int(SettingsFile::LoadOutcome::NotCreated);
        QTest::newRow("read-only folder") << "read-only folder" << int(SettingsFile::LoadOutcome::NotCreated);
        QTest::newRow("a pipe in the file's place") << "pipe" << int(SettingsFile::LoadOutcome::Unreadable);
        QTest::newRow("a link to a device") << "device" << int(SettingsFile::LoadOutcome::Unreadable);
        QTest::newRow("far too large to be ours") << "large" << int(SettingsFile::LoadOutcome::Unreadable);
    }
    void unusableFile()
    {
        QFETCH(QString, kind);
        QFETCH(int, outcome);
        QString path = iniPath();
        // A load that waits on the pipe gets settings after a while instead of waiting for ever.
        std::unique_ptr<PipeWatchdog> watchdog;
        if (kind == "folder") {
            QVERIFY(QDir().mkpath(path));
        } else if (kind == "pipe") {
            QVERIFY(makePipe(path));
            watchdog = std::make_unique<PipeWatchdog>(path, 3000, "\r\n\r\n\r\n\r\nsound off\r\n");
        } else if (kind == "device") {
            // A symbolic link to /dev/zero, which yields endless zero bytes when read.
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
        } else if (kind == "large") {
            QFile large(path);
            QVERIFY(large.open(QIODevice::WriteOnly));
            // resize gives a 64 MiB file without writing its bytes; the load must refuse it.
            QVERIFY(large.resize(64 * 1024 * 1024));
        } else if (kind == "under a file") {
            // The plain file named "plain" makes the folder "plain/sub" impossible to create.
            QVERIFY(writeBytes(m_dir->filePath("plain"), "x"));
            path = m_dir->filePath("plain/sub/Examora.ini");
        } else {
            const QString folder = m_dir->filePath("locked");
            QVERIFY(QDir().mkpath(folder));
            // Read and execute only: the folder can be listed and entered but not written to.
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
            // The probe checks whether the permission holds; a user who can write anyway, such as
            // root, skips the row.
            QFile probe(folder + "/probe");
            if (probe.open(QIODevice::WriteOnly)) {
                probe.remove();
                QSKIP("this user writes into read-only folders (root)");
            }
            path = folder + "/Examora.ini";
        }

        SettingsFile s;
        QCOMPARE(int(s.load(path)), outcome);
        // Whatever the outcome, 44 lines stay in memory and every reader gives the values of a
        // fresh SettingsFile.
        QCOMPARE(s.lineCount(), 44);
        QCOMPARE(readings(s), readings(SettingsFile()));
        s.setLine(4, "sound off");
        // Even after a change, save must fail for every kind.
        QVERIFY(!s.save());
        if (watchdog)
            QVERIFY(!watchdog->blocked());
        // Whatever stood in the file's place is still there, unchanged.
        if (kind == "folder")
            QVERIFY(QFileInfo(path).isDir());
        else if (kind == "pipe")
            QVERIFY(QFileInfo(path).exists() && !QFileInfo(path).isFile());
        else if (kind == "device")
            QCOMPARE(QFileInfo(path).symLinkTarget(), QStringLiteral("/dev/zero"));
        else if (kind == "large")
            QCOMPARE(QFileInfo(path).size(), 64 * 1024 * 1024);
        else
            QVERIFY(!QFile::exists(path));
    }

    void readOnlyFileIsLeftAlone()
    {
        QVERIFY(writeBytes(iniPath(), "keep\r\n"));
        // Read-only for everyone; save must fail and leave "keep" as it was, and write permission
        // is given back afterwards.
        QFile::setPermissions(iniPath(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        SettingsFile s;
        QCOMPARE(s.load(iniPath()), SettingsFile::LoadOutcome::Loaded);
        s.setLine(0, "changed");
        QVERIFY(!s.save());
        QCOMPARE(fileBytes(iniPath()), QByteArray("keep\r\n"));
        QFile::setPermissions(iniPath(), QFile::ReadOwner | QFile::WriteOwner);
    }

    void readers_data()
    {
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        // same adds a row whose text must leave every reading at its default; row names the
        // readings key and the value it must take.
        const auto same = [](const char *name, int line, const char *text) {
            QTest::newRow(name) << line << QString::fromUtf8(text) << QString() << QVariant();
        };
        const auto row = [](const char *name, int line, const char *text, const char *key, const QVariant &v) {
            QTest::newRow(name) << line << QString::fromUtf8(text) << QString::fromLatin1(key) << v;
        };
        row("language", 3, "Deutsch", "language", "Deutsch");
        row("sound off", 4, "sound off", "sound", false);
        // The words are compared exactly: "Sound off" and "sound off " leave sound at its default,
        // true.
        same("sound off, other case", 4, "Sound off");
        same("sound off, trailing blank", 4, "sound off ");
        row("case off", 5, "not case sensitive", "caseSensitive", false);
        same("case off, other case", 5, "Not case sensitive");
        row("prevent cheating", 6, "Mogeln verhindern", "preventCheating", true);
        same("prevent cheating, lower case", 6, "mogeln verhindern");
        row("skipping", 13, "Allow skipping", "allowSkipping", true);
        same("skipping, lower case", 13, "allow skipping");
        // An off word such as "Do not allow skipping" reads like any other text that is not the on
        // word, so the default stays.
        same("skipping, off word", 13, "Do not allow skipping");
        row("time limit", 14, "TimeLimit", "timeLimit", true);
        same("time limit, lower case", 14, "timelimit");
        same("time limit, off word", 14, "No TimeLimit");
        row("no feedback", 16, "No feedback", "noFeedback", true);
        same("no feedback, lower case", 16, "no feedback");
        same("feedback, normal", 16, "normal");
        row("no results table", 17, "No results table", "noResultsTable", true);
        same("results enabled", 17, "Enable results");
        row("mix answers", 39, "Mix Answers", "mixAnswers", true);
        same("mix answers, lower case", 39, "Mix answers");
        // The auto ID off word is "NO Auto ID No" in exactly that case; "No Auto ID No" leaves the
        // default, true.
        row("auto ID off", 40, "NO Auto ID No", "autoIdNo", false);
        same("auto ID off, other case", 40, "No Auto ID No");
        row("choice hidden", 41, "hide Choice", "showChoice", false);
        same("choice hidden, lower case", 41, "hide choice");
        row("options hidden", 42, "hide Options", "showOptions", false);
        same("options hidden, lower case", 42, "Hide Options");
        // Only the exact "wsNormal" clears maximised; lower case or "wsMinimized" keeps the
        // default, maximised.
        row("normal window", 23, "wsNormal", "maximised", false);
        same("normal window, lower case", 23, "wsnormal");
        same("minimised word", 23, "wsMinimized");
        row("window left", 24, "100", "mainWindow", QRect(100, 30, 600, 400));
        row("window width", 26, "800", "mainWindow", QRect(30, 30, 800, 400));
        // A value that is not a number leaves the default, here a height of 400.
        same("window height not a number", 27, "4OO");
        // Beyond the largest window anybody could have saved: within it, a position plus a size
        // still adds up.
        row("window left beyond any screen", 24, "2147483647", "mainWindow", QRect(16777215, 30, 600, 400));
        // Both directions are clamped: 2147483647 becomes 16777215 and -2147483648 becomes
        // -16777215.
        row("window top far above", 25, "-2147483648", "mainWindow", QRect(30, -16777215, 600, 400));
        row("window width beyond any screen", 26, "2147483647", "mainWindow", QRect(30, 30, 16777215, 400));
        row("editor height beyond any screen", 38, "99999999", "editor", QRect(50, 40, 800, 16777215));
        row("preview height", 32, "500", "preview", QRect(50, 40, 600, 500));
        row("preview left", 29, "7", "preview", QRect(7, 40, 600, 400));
        row("editor left", 35, "10", "editor", QRect(10, 40, 800, 600));
        row("editor height", 38, "700", "editor", QRect(50, 40, 800, 700));
        row("top margin", 18, "10", "margins", QVariantList{10, 20, 25, 25});
        row("right margin", 21, "30", "margins", QVariantList{25, 20, 25, 30});
        same("bottom margin not a number", 19, "2O");
        // Only the exact "PageNoPrint" turns page numbers on.
        row("page numbers", 28, "PageNoPrint", "pageNumbers", true);
        same("page numbers, off word", 28, "No PageNo");
        same("page numbers, lower case", 28, "pagenoprint");
    }
    void readers()
    {
        QFETCH(int, line);
        QFETCH(QString, text);
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        SettingsFile s;
        // The expected map starts from a fresh file's readings, so a row changes at most its own
        // key.
        QVariantMap expected = readings(s);
        if (!key.isEmpty())
            expected[key] = value;
        s.setLine(line, text);
        QCOMPARE(readings(s), expected);
    }

    void placementWithinTheScreen_data()
    {
        QTest::addColumn<QRect>("stored");
        QTest::addColumn<QRect>("fitted");
        const QRect screen(0, 0, 1280, 1024);
        QTest::newRow("fits") << QRect(100, 120, 640, 480) << QRect(100, 120, 640, 480);
        // A rectangle larger than the screen is cut to the whole screen, (0, 0, 1280, 1024).
        QTest::newRow("larger than the screen") << QRect(100, 100, 16777215, 16777215) << screen;
        // Too far right: the size is kept and the left edge moves to 1280 - 600 = 680.
        QTest::newRow("far to the right") << QRect(16777215, 30, 600, 400) << QRect(680, 30, 600, 400);
        // Negative positions move to the screen's top left corner, (0, 0).
        QTest::newRow("above and left") << QRect(-5000, -40, 600, 400) << QRect(0, 0, 600, 400);
        // The bottom at 900 + 400 = 1300 passes 1024, so the top becomes 1024 - 400 = 624.
        QTest::newRow("sticks out below") << QRect(30, 900, 600, 400) << QRect(30, 624, 600, 400);
        // A width of 0 and a negative height both become 1.
        QTest::newRow("no size") << QRect(30, 30, 0, -5) << QRect(30, 30, 1, 1);
    }
    void placementWithinTheScreen()
    {
        QFETCH(QRect, stored);
        QFETCH(QRect, fitted);
        QCOMPARE(examora::shell::placementWithin(stored, QRect(0, 0, 1280, 1024)), fitted);
        // A second screen to the right, below a task bar.
        const QRect second(1280, 40, 1280, 984);
        // On a second screen that starts at (1280, 40), only containment is checked, for every
        // row.
        QVERIFY(second.contains(examora::shell::placementWithin(stored, second)));
    }

    void defaults()
    {
        // These are what every reader returns on a fresh SettingsFile, the baseline the readers
        // rows compare against.
        const QVariantMap d = readings(SettingsFile());
        QCOMPARE(d["sound"], true);
        QCOMPARE(d["caseSensitive"], true);
        QCOMPARE(d["autoIdNo"], true);
        QCOMPARE(d["showChoice"], true);
        QCOMPARE(d["showOptions"], true);
        QCOMPARE(d["preventCheating"], false);
        QCOMPARE(d["minutes"], 45);
        QCOMPARE(d["maximised"], true);
        QCOMPARE(d["mainWindow"], QRect(30, 30, 600, 400));
        QCOMPARE(d["preview"], QRect(50, 40, 600, 400));
        QCOMPARE(d["editor"], QRect(50, 40, 800, 600));
        QCOMPARE(d["margins"], (QVariantList{25, 20, 25, 25}));
        QCOMPARE(d["pageNumbers"], false);
    }

    void minutes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("minutes");
        QTest::newRow("ordinary") << "30" << 30;
        QTest::newRow("one") << "1" << 1;
        // Zero and negative minutes are raised to 1, while text that is not a whole int, such as
        // "12abc", "12.5" or a value beyond int, gives the default 45; blanks around a number are
        // allowed.
        QTest::newRow("zero gives the minimum") << "0" << 1;
        QTest::newRow("negative gives the minimum") << "-5" << 1;
        QTest::newRow("not a number") << "abc" << 45;
        QTest::newRow("empty") << "" << 45;
        QTest::newRow("blanks around") << " 12 " << 12;
        QTest::newRow("trailing letters") << "12abc" << 45;
        QTest::newRow("decimal") << "12.5" << 45;
        QTest::newRow("beyond int") << "99999999999" << 45;
    }
    void minutes()
    {
        QFETCH(QString, text);
        QFETCH(int, minutes);
        SettingsFile s;
        s.setLine(15, text);
        // timeLimitMinutes() and readOptions() must agree for every row.
        QCOMPARE(s.timeLimitMinutes(), minutes);
        QCOMPARE(s.readOptions().timeLimitMinutes, minutes);
    }

    void storedWords_data()
    {
        QTest::addColumn<bool>("on");
        QTest::addColumn<QStringList>("words"); // lines 4, 5, 13, 14, 15, 16, 17, 39, 40, 41, 42
        QTest::newRow("all on") << true
                                << QStringList{"sound on",   "case sensitive", "Allow skipping",   "TimeLimit",
                                               "7",          "No feedback",    "No results table", "Mix Answers",
                                               "Auto ID No", "show Choice",    "show Options"};
        QTest::newRow("all off")
            << false
            << QStringList{"sound off",   "not case sensitive", "Do not allow skipping", "No TimeLimit",  "7",
                           "normal",      "Enable results",     "No Mix Answers",        "NO Auto ID No", "hide Choice",
                           "hide Options"};
    }
    void storedWords()
    {
        QFETCH(bool, on);
        QFETCH(QStringList, words);
        OptionSettings o;
        // All switches take the row's value; for noFeedback and noResultsTable, on means the "No
        // ..." words.
        o.sound = o.caseSensitive = o.allowSkipping = o.timeLimit = o.noFeedback = o.noResultsTable = o.mixAnswers =
            o.autoIdNo = o.showChoiceGroup = o.showOptionsGroup = on;
        o.preventCheating = !on;
        o.timeLimitMinutes = 7;

        SettingsFile s;
        s.setLine(6, "left as it was");
        s.storeOptions(o);
        const QList<int> lines{4, 5, 13, 14, 15, 16, 17, 39, 40, 41, 42};
        for (int i = 0; i < lines.size(); ++i)
            QCOMPARE(s.line(lines[i]), words[i]);
        // Prevent cheating is written only by its own switch.
        QCOMPARE(s.line(6), QStringLiteral("left as it was"));

        OptionSettings back = s.readOptions();
        back.preventCheating = o.preventCheating;
        QCOMPARE(back, o);
    }

    void windowState()
    {
        SettingsFile s;
        s.storeMainWindowNormal(QRect(5, 6, 700, 500));
        QCOMPARE(s.lines().mid(23, 5), (QStringList{"wsNormal", "5", "6", "700", "500"}));
        QVERIFY(!s.mainWindowMaximised());
        s.storeMainWindowMaximised();
        QCOMPARE(s.lines().mid(23, 5), (QStringList{"wsMaximized", "5", "6", "700", "500"}));
        QVERIFY(s.mainWindowMaximised());
        QCOMPARE(s.mainWindowGeometry(), QRect(5, 6, 700, 500));
    }

    void setLineBeyondTheEndGrows()
    {
        SettingsFile s;
        s.setLine(50, "far");
        QCOMPARE(s.lineCount(), 51);
        QCOMPARE(s.line(49), QString());
        QCOMPARE(s.line(50), QStringLiteral("far"));
        QCOMPARE(s.line(99), QString());
    }
};

QTEST_GUILESS_MAIN(TestSettingsFile)
#include "test_settingsfile.moc"
