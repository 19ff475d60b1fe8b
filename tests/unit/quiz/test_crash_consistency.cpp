#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QTest>
#include <QThread>

#include "TestPaths.h"
#include "common/QuizFixture.h"

using quiztest::Question;

namespace {

const QString Cli = QStringLiteral(EXAMORA_BIN_DIR "/examora-cli");
constexpr int Questions = 60;
constexpr int Kills = 36;

} // namespace

/**
 * The terminal quiz killed (SIGKILL) at random moments, as a pupil pulling the plug would: after
 * every kill the records must be whole, hold every answer the pupil was told was right, never hand
 * out a number twice, and let the next run resume the exercise.
 */
class TestCrashConsistency : public QObject
{
    Q_OBJECT

private slots:
    void killedQuizLosesNothingAcknowledged()
    {
        QTemporaryDir dir;
        const QString programFolder = dir.path() + QStringLiteral("/program/");
        const QString dataRoot = dir.path() + QStringLiteral("/server/");
        QDir().mkpath(programFolder);
        QList<Question> questions;
        for (int k = 1; k <= Questions; ++k)
            questions << Question::typed(QStringLiteral("Say yes %1").arg(k), {QStringLiteral("yes")});
        const QString file = dir.path() + QStringLiteral("/Yes.qze");
        QVERIFY(examora::base::writeLines1252(file, quiztest::questionnaireLines(questions)));

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("EXAMORA_PROGRAM_FOLDER"), programFolder);
        QString input = QStringLiteral("Anna\n17\n");
        for (int k = 0; k < Questions; ++k)
            input += QStringLiteral("yes\n");

        QRandomGenerator random(20261212);
        int acknowledged = 0;
        int killedAfterAnswers = 0;
        bool unfinishedBefore = false;
        for (int run = 0; run <= Kills; ++run) {
            const bool lastRun = run == Kills;
            QProcess p;
            p.setProcessEnvironment(env);
            p.start(Cli, {QStringLiteral("quiz"), file, QStringLiteral("--data-root"), dataRoot,
                          QStringLiteral("--seed"), QString::number(run)});
            QVERIFY(p.waitForStarted());
            p.write(input.toUtf8());
            // Into the pipe now: the kill below must not find the answers still in this process.
            QVERIFY(p.waitForBytesWritten(10000));
            p.closeWriteChannel();
            QString out;
            if (lastRun) {
                QVERIFY(p.waitForFinished(60000));
                QCOMPARE(p.exitCode(), 0);
            } else {
                // Killed after a random number of answers it was told were right, a random moment
                // later: before start-up is done, between two answers or in the middle of a booking.
                const int target = int(random.bounded(0, 6));
                while (out.count(QStringLiteral("Correct! ")) < target && p.state() == QProcess::Running) {
                    p.waitForReadyRead(1000);
                    out += QString::fromUtf8(p.readAllStandardOutput());
                }
                QThread::usleep(random.bounded(0, 3000));
                p.kill();
                p.waitForFinished(10000);
                QCOMPARE(p.state(), QProcess::NotRunning);
            }
            out += QString::fromUtf8(p.readAllStandardOutput());
            const int told = int(out.count(QStringLiteral("Correct! ")));
            acknowledged += told;
            if (told > 0 && !lastRun)
                ++killedAfterAnswers;
            // A run that got as far as a question had to resume the exercise left unfinished.
            if (unfinishedBefore && out.contains(QStringLiteral("Say yes")))
                QVERIFY2(out.contains(QStringLiteral("Welcome for continuation")), qPrintable(out));

            // Killed before the records were made: nothing may have been told yet.
            const QString database = dataRoot + QStringLiteral("Tallyrix/Tallyrix.sqlite");
            if (!QFileInfo::exists(database)) {
                QCOMPARE(acknowledged, 0);
                continue;
            }
            quiztest::Records records(database);
            QCOMPARE(records.value(QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
            const int solved =
                records.value(QStringLiteral("SELECT COUNT(*) FROM SplStand WHERE notsolved = 0")).toInt();
            QVERIFY2(solved >= acknowledged, qPrintable(QStringLiteral("run %1: %2 solved rows, %3 answers told right")
                                                            .arg(run)
                                                            .arg(solved)
                                                            .arg(acknowledged)));
            // At most the one answer in flight at each kill so far is booked without being told.
            QVERIFY(solved <= acknowledged + run + 1);
            for (const auto &[counter, field, table, number] :
                 {std::tuple{"NamenID", "ID1", "Namen", "NameNr"}, std::tuple{"DatID", "ID2", "Dat", "DatNr"},
                  std::tuple{"SplStandID", "ID3", "SplStand", "SpielStandNr"}}) {
                const QString highest =
                    records.value(QStringLiteral("SELECT COALESCE(MAX(%1), 0) FROM %2").arg(number, table));
                const QString value = records.value(QStringLiteral("SELECT %1 FROM %2").arg(field, counter));
                if (!value.isEmpty())
                    QVERIFY2(value.toLongLong() >= highest.toLongLong(), counter);
            }
            QCOMPARE(records.value(QStringLiteral("SELECT COUNT(*) FROM (SELECT SpielStandNr FROM SplStand "
                                                  "GROUP BY SpielStandNr HAVING COUNT(*) > 1)")),
                     QStringLiteral("0"));
            unfinishedBefore = records.value(QStringLiteral("SELECT COUNT(*) FROM Dat WHERE fertig = 0")) != "0";
        }
        // The kills did fall in the middle of quizzes, not only before or after them.
        QVERIFY2(killedAfterAnswers >= 5, qPrintable(QString::number(killedAfterAnswers)));
    }
};

QTEST_GUILESS_MAIN(TestCrashConsistency)
#include "test_crash_consistency.moc"
