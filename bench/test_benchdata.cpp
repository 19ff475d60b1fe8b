#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

/** Where the benchmarks look for the data they generate: the build folder, or the folder given. */
class TestBenchData : public QObject
{
    Q_OBJECT

private:
    /** What bench_quiz says when it finds no database (it stops there, before any work). */
    static QString missingDatabaseMessage(const QStringList &arguments)
    {
        QProcess p;
        p.start(QStringLiteral(BENCH_QUIZ), arguments);
        if (!p.waitForFinished(30000) || p.exitCode() != 2)
            return QStringLiteral("bench_quiz did not stop for want of a database");
        return QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
    }

private slots:
    void defaultFolderIsInTheBuildFolder()
    {
        const QString expected = QStringLiteral(BUILD_DIR "/benchdata/records-v1/Tallyrix/Tallyrix.sqlite");
        if (QFile::exists(expected))
            QSKIP("the benchmark data has been generated: bench_quiz would run for real");
        const QString message = missingDatabaseMessage({});
        QVERIFY2(message.startsWith(QStringLiteral("no database at ") + expected + u':'), qPrintable(message));
    }

    void folderGivenOnTheCommandLine()
    {
        QTemporaryDir elsewhere;
        const QString database = elsewhere.filePath("Tallyrix.sqlite");
        const QString message = missingDatabaseMessage({database});
        QVERIFY2(message.startsWith(QStringLiteral("no database at ") + database + u':'), qPrintable(message));
    }
};

QTEST_GUILESS_MAIN(TestBenchData)
#include "test_benchdata.moc"
