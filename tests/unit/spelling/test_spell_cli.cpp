/*
 * Runs the command-line program's "spell" command as a child process on small text files and
 * checks its output, exit code and error text. Each run gets a temporary program folder through an
 * environment variable. Findings come back one per line as "line:column word -> suggestions". Exit
 * code 1 means findings, 0 means none and 2 means an error.
 */
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "TestPaths.h"
#include "common/CliRun.h"

namespace {

using clitest::Run;

/** The terminal companion with a throwaway program folder, so no user dictionary of a user is read. */
Run spell(const QTemporaryDir &dir, const QStringList &args)
{
    // Waits up to 60 seconds. On timeout an empty Run is returned, and a crash gives exit code -1,
    // so neither matches an expected code.
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("EXAMORA_PROGRAM_FOLDER"), dir.filePath(QStringLiteral("program")));
    p.setProcessEnvironment(env);
    p.start(clitest::Cli, QStringList{QStringLiteral("spell")} + args);
    if (!p.waitForFinished(60000))
        return {};
    return Run{p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
               QString::fromUtf8(p.readAllStandardError())};
}

// Writes the bytes as given, with no conversion, so rows can pass UTF-8 or Windows-1252 text.
// Every call overwrites the same file.
QString textFile(const QTemporaryDir &dir, const QByteArray &bytes)
{
    const QString path = dir.filePath(QStringLiteral("text.txt"));
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
    return path;
}

} // namespace

class TestSpellCli : public QObject
{
    Q_OBJECT

private slots:
    // The program folder is created once and shared by every test in the class.
    void initTestCase() { QVERIFY(QDir().mkpath(m_dir.filePath(QStringLiteral("program")))); }

    void findings_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QStringList>("lines"); // each "line:column word", suggestions checked apart
        // Lines end in "\r\n". The second "teh" starts at index 19 of its line and is reported as
        // column 20, since columns are 1-based.
        const QByteArray english = "The hoose is green.\r\nA second line with teh error.\r\n";
        QTest::newRow("hunspell English")
            << QStringList{"--language", "en_US"} << english << 1 << QStringList{"1:5 hoose", "2:20 teh"};
        QTest::newRow("ispell English") << QStringList{"--engine", "ispell", "--language", "English (United States)"}
                                        << english << 1 << QStringList{"1:5 hoose", "2:20 teh"};
        QTest::newRow("the language alone")
            << QStringList{"--language", "english"} << english << 1 << QStringList{"1:5 hoose", "2:20 teh"};
        QTest::newRow("clean text") << QStringList{"--language", "1033"} << QByteArray("All is well.\n") << 0
                                    << QStringList{};
        const QByteArray german = "Die Straße ist grüün.\nÖl\n";
        QTest::newRow("hunspell German, UTF-8")
            << QStringList{"--language", "de_DE"} << german << 1 << QStringList{"1:16 grüün"};
        // The file is in Windows-1252, with one byte each for "ß" and "ü", yet the column is still
        // 16 because columns count characters.
        QTest::newRow("ispell German, Windows-1252") << QStringList{"--engine", "ispell", "--language", "de-DE"}
                                                     << QByteArray("Die Stra\xdf"
                                                                   "e ist gr\xfc\xfcn.")
                                                     << 1 << QStringList{"1:16 grüün"};
        const QByteArray page = "<p class=\"wrnog\">A <b>hoose</b></p>\n<!-- a < xqzzt -->fine <a\nhref=qqxv>teh</a>\n";
        QTest::newRow("html: tags and comments skipped")
            << QStringList{"--language", "en_US", "--html"} << page << 1 << QStringList{"1:23 hoose", "3:11 teh"};
        QTest::newRow("html with ispell") << QStringList{"--engine", "ispell", "--language", "en_US", "--html"} << page
                                          << 1 << QStringList{"1:23 hoose", "3:11 teh"};
        // Without --html the attribute value is checked; '=' ends the word before "wrnog", which
        // sits at column 10.
        QTest::newRow("without --html tags are words")
            << QStringList{"--language", "en_US"} << QByteArray("<p class=wrnog>fine</p>") << 1
            << QStringList{"1:10 wrnog"};
    }
    void findings()
    {
        QFETCH(QStringList, options);
        QFETCH(QByteArray, text);
        QFETCH(int, exitCode);
        QFETCH(QStringList, lines);
        const Run r = spell(m_dir, QStringList{textFile(m_dir, text)} + options);
        QCOMPARE(r.exitCode, exitCode);
        QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
        QStringList found;
        // Each output line must hold " ->"; only the part before it is compared, and suggestions
        // are checked separately.
        for (const QString &line : r.out.split(u'\n', Qt::SkipEmptyParts)) {
            QVERIFY2(line.contains(QLatin1String(" ->")), qPrintable(line));
            found << line.section(QLatin1String(" ->"), 0, 0);
        }
        QCOMPARE(found, lines);
    }

    void suggestionsFollowTheArrow()
    {
        // The text after the arrow is split at ", " to look for "spelling" among the suggestions.
        const Run r = spell(m_dir, {textFile(m_dir, "speling\n"), "--language", "en_US"});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.out.startsWith(QLatin1String("1:1 speling -> ")), qPrintable(r.out));
        QVERIFY2(r.out.section(QLatin1String(" -> "), 1).trimmed().split(QLatin1String(", ")).contains("spelling"),
                 qPrintable(r.out));
    }

    void errors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::newRow("no such engine") << QStringList{"TEXT", "--engine", "aspell"}
                                        << "There is no spell engine \"aspell\"";
        QTest::newRow("language not installed")
            << QStringList{"TEXT", "--language", "ru_RU"} << "Language ru_RU not installed";
        QTest::newRow("language not installed for ispell")
            << QStringList{"TEXT", "--engine", "ispell", "--language", "Klingon"} << "Language Klingon not installed";
        QTest::newRow("no such file") << QStringList{"/nonexistent/x.txt"} << "cannot be read";
        QTest::newRow("no file") << QStringList{"--html"} << "usage:";
        QTest::newRow("unknown option") << QStringList{"TEXT", "--fast"} << "usage:";
    }
    void errors()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        // The "TEXT" marker in each row's arguments becomes a real file path, so only the error
        // the row names can occur.
        args.replaceInStrings(QStringLiteral("TEXT"), textFile(m_dir, "teh\n"));
        const Run r = spell(m_dir, args);
        // Every error exits with code 2 and writes nothing to standard output.
        QCOMPARE(r.exitCode, 2);
        QVERIFY(r.out.isEmpty());
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
    }

    void usageNamesTheCommand()
    {
        // Goes through clitest::run with an unknown command; the usage text must still show the
        // spell command's syntax.
        const Run r = clitest::run({QStringLiteral("nonsense")});
        QVERIFY(r.err.contains(QLatin1String("examora-cli spell FILE [--engine hunspell|ispell]")));
    }

private:
    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(TestSpellCli)
#include "test_spell_cli.moc"
