/*
 * Runs the built program as a separate process with a controlled environment, then checks its exit
 * code, its standard error and the settings file left in a temporary program folder. Each test
 * slot builds the environment through environment(), sometimes adds the offscreen platform and the
 * exit-after-show variable, starts program() and waits with a time limit. Qt Test calls each slot
 * ending in _data first and runs the slot of the same name once per row it adds.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "TestPaths.h"
#include "common/HostileFiles.h"

/** The program as a whole, started the way a user or a script starts it. */
class TestStartup : public QObject
{
    Q_OBJECT

private:
    static QString program() { return QStringLiteral(EXAMORA_BIN_DIR "/examora"); }

    // Strips every display variable and the exit-after-show switch so a test only gets them by
    // adding them back, and points the program folder at the test's temporary directory, where the
    // settings file is then checked.
    static QProcessEnvironment environment(const QString &programFolder)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "EXAMORA_EXIT_AFTER_SHOW"})
            env.remove(QLatin1String(name));
        env.insert(QStringLiteral("EXAMORA_PROGRAM_FOLDER"), programFolder);
        return env;
    }

private slots:
    void withoutDisplayItSaysHowToRun()
    {
        QTemporaryDir folder;
        QProcess p;
        p.setProcessEnvironment(environment(folder.path()));
        p.start(program(), {});
        QVERIFY(p.waitForFinished(20000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        // With no display the program must end normally with code 2 and a hint naming xvfb-run,
        // without creating the settings file.
        QCOMPARE(p.exitCode(), 2);
        const QString err = QString::fromLocal8Bit(p.readAllStandardError());
        QVERIFY2(err.contains("display"), qPrintable(err));
        QVERIFY2(err.contains("xvfb-run -a"), qPrintable(err));
        QVERIFY(!QFile::exists(folder.filePath("Examora.ini")));
    }

    void firstStartShowsTheMainWindow_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("no file") << QStringList{};
        // A path to a missing file must not stop the start: the main window still shows and the
        // exit code stays 0.
        QTest::newRow("a file that does not exist") << QStringList{"/nonexistent/quiz.qze"};
    }
    void firstStartShowsTheMainWindow()
    {
        QFETCH(QStringList, arguments);
        QTemporaryDir folder;
        QProcessEnvironment env = environment(folder.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("EXAMORA_EXIT_AFTER_SHOW"), QStringLiteral("1"));
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(program(), arguments);
        QVERIFY(p.waitForFinished(30000));
        const QString err = QString::fromLocal8Bit(p.readAllStandardError());
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QVERIFY2(p.exitCode() == 0, qPrintable(err));
        // The pattern accepts an optional minus sign, so "main window shown after -3 ms" matches
        // as well as "main window shown after 412 ms".
        QVERIFY2(QRegularExpression("main window shown after -?\\d+ ms").match(err).hasMatch(), qPrintable(err));
        // The settings file is created empty at the first start.
        QFile ini(folder.filePath("Examora.ini"));
        QVERIFY(ini.exists());
        QCOMPARE(ini.size(), 0);
    }

    void settingsFileThatIsNoFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("pipe") << "pipe";
        QTest::newRow("link to a device") << "device";
    }
    void settingsFileThatIsNoFile()
    {
        // A pipe would hold the start until somebody writes to it, a device would fill the memory:
        // the program starts with the defaults and leaves the thing where it is.
        QFETCH(QString, kind);
        QTemporaryDir folder;
        const QString ini = folder.filePath("Examora.ini");
        if (kind == "pipe")
            QVERIFY(makePipe(ini));
        else
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), ini));
        // The watchdog is built before the program starts so it covers the whole run, and
        // blocked() is read only after the process has ended.
        const PipeWatchdog watchdog(ini, 5000, "sound off\r\n");
        QProcessEnvironment env = environment(folder.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("EXAMORA_EXIT_AFTER_SHOW"), QStringLiteral("1"));
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(program(), {});
        const bool finished = p.waitForFinished(30000);
        // Kills a hung process before QVERIFY fails and returns, so the child does not keep
        // running past the test.
        if (!finished)
            p.kill();
        QVERIFY(finished);
        const QString err = QString::fromLocal8Bit(p.readAllStandardError());
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QVERIFY2(p.exitCode() == 0, qPrintable(err));
        QVERIFY2(QRegularExpression("main window shown after -?\\d+ ms").match(err).hasMatch(), qPrintable(err));
        QVERIFY(!watchdog.blocked());
        const QFileInfo after(ini);
        // The pipe must remain a non-regular file and the link must still point to /dev/zero, so
        // neither was replaced by a regular file.
        if (kind == "pipe")
            QVERIFY(after.exists() && !after.isFile() && !after.isSymLink());
        else
            QCOMPARE(after.symLinkTarget(), QStringLiteral("/dev/zero"));
    }
};

// The test binary needs no display of its own. Only the child process runs the GUI.
QTEST_GUILESS_MAIN(TestStartup)
#include "test_startup.moc"
