#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "TestPaths.h"

/** The program as a whole, started the way a user or a script starts it. */
class TestStartup : public QObject
{
    Q_OBJECT

private:
    static QString program() { return QStringLiteral(EXAMORA_BIN_DIR "/examora"); }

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
        QVERIFY2(QRegularExpression("main window shown after -?\\d+ ms").match(err).hasMatch(), qPrintable(err));
        // The settings file is created empty at the first start.
        QFile ini(folder.filePath("Examora.ini"));
        QVERIFY(ini.exists());
        QCOMPARE(ini.size(), 0);
    }
};

QTEST_GUILESS_MAIN(TestStartup)
#include "test_startup.moc"
