#include <algorithm>
#include <functional>
#include <memory>

#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "TestPaths.h"
#include "common/SqlConnection.h"

namespace {

const QString Cli = QStringLiteral(EXAMORA_BIN_DIR "/examora-cli");

struct Run
{
    int exitCode = -1;
    QString out;
    QString err;
};

Run runCli(const QStringList &args)
{
    QProcess p;
    p.start(Cli, QStringList{QStringLiteral("records")} + args);
    if (!p.waitForFinished(60000))
        return {};
    return Run{p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
               QString::fromUtf8(p.readAllStandardError())};
}

using Connection = SqlConnection;

} // namespace

class TestRecordsCli : public QObject
{
    Q_OBJECT

private slots:
    void initCreatesTheFolderAndTheTablesOnce()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + QStringLiteral("/server/share/Tallyrix");
        const Run init = runCli({"init", folder});
        QCOMPARE(init.exitCode, 0);
        QCOMPARE(init.err, QString());
        const QString file = folder + QStringLiteral("/Tallyrix.sqlite");
        QVERIFY(QFileInfo(file).isFile());
        {
            Connection db(file);
            QCOMPARE(db.value("SELECT count(*) FROM sqlite_master WHERE type = 'table'"), QStringLiteral("6"));
            QCOMPARE(db.value("SELECT ID1 + ID2 + ID3 FROM NamenID, DatID, SplStandID"), QStringLiteral("0"));
        }

        QCOMPARE(runCli({"allocate", folder, "SplStandID", "10"}).out, QStringLiteral("10\n"));
        QCOMPARE(runCli({"allocate", folder, "SplStandID", "3"}).out, QStringLiteral("13\n"));
        QCOMPARE(runCli({"allocate", folder, "NamenID", "1"}).out, QStringLiteral("1\n"));
        QCOMPARE(runCli({"init", folder}).exitCode, 0);
        QCOMPARE(runCli({"allocate", folder, "SplStandID", "1"}).out, QStringLiteral("14\n"));
    }

    void wrongArguments_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown counter") << QStringList{"allocate", "@", "Dat", "3"} << "unknown counter: Dat";
        QTest::newRow("counter name is exact")
            << QStringList{"allocate", "@", "datid", "3"} << "unknown counter: datid";
        QTest::newRow("zero numbers") << QStringList{"allocate", "@", "DatID", "0"} << "at least 1: 0";
        QTest::newRow("negative") << QStringList{"allocate", "@", "DatID", "-3"} << "at least 1: -3";
        QTest::newRow("not a number") << QStringList{"allocate", "@", "DatID", "ten"} << "at least 1: ten";
        QTest::newRow("N missing") << QStringList{"allocate", "@", "DatID"} << "usage:";
        QTest::newRow("unknown command") << QStringList{"reset", "@"} << "usage:";
    }
    void wrongArguments()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString folder = dir.path() + QStringLiteral("/Tallyrix");
        args.replaceInStrings(QStringLiteral("@"), folder);
        const Run run = runCli(args);
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(run.out, QString());
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        QVERIFY(!QFileInfo::exists(folder));
    }

    void busyDatabaseEndsTheCommand()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + QStringLiteral("/Tallyrix");
        QCOMPARE(runCli({"allocate", folder, "DatID", "5"}).out, QStringLiteral("5\n"));
        Connection holder(folder + QStringLiteral("/Tallyrix.sqlite"));
        QVERIFY(holder.exec("BEGIN EXCLUSIVE"));
        const Run run = runCli({"allocate", folder, "DatID", "1"});
        QVERIFY(holder.exec("ROLLBACK"));
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(run.out, QString());
        QCOMPARE(run.err, QStringLiteral("Database is busy! Try again?\n"));
        QCOMPARE(holder.value("SELECT ID2 FROM DatID"), QStringLiteral("5"));
    }

    void folderIsTheDatabaseFolderOrADataRoot_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("database");
        QTest::newRow("database folder") << "/server/Tallyrix"
                                         << "/server/Tallyrix/Tallyrix.sqlite";
        QTest::newRow("database folder with a slash") << "/server/Tallyrix/"
                                                      << "/server/Tallyrix/Tallyrix.sqlite";
        QTest::newRow("data root") << "/server"
                                   << "/server/Tallyrix/Tallyrix.sqlite";
        QTest::newRow("data root with a slash") << "/server/"
                                                << "/server/Tallyrix/Tallyrix.sqlite";
    }
    void folderIsTheDatabaseFolderOrADataRoot()
    {
        QFETCH(QString, given);
        QFETCH(QString, database);
        QTemporaryDir dir;
        QCOMPARE(runCli({"init", dir.path() + given}).exitCode, 0);
        QVERIFY(QFileInfo(dir.path() + database).isFile());
        QCOMPARE(runCli({"allocate", dir.path() + given, "DatID", "2"}).out, QStringLiteral("2\n"));
        // The other way of naming the same records goes on with the same numbers.
        QCOMPARE(runCli({"allocate", dir.path() + "/server", "DatID", "1"}).out, QStringLiteral("3\n"));
        QCOMPARE(runCli({"allocate", dir.path() + "/server/Tallyrix", "DatID", "1"}).out, QStringLiteral("4\n"));
        QVERIFY(!QFileInfo::exists(dir.path() + "/server/Tallyrix.sqlite"));
        QVERIFY(!QFileInfo::exists(dir.path() + "/server/Tallyrix/Tallyrix/Tallyrix.sqlite"));
    }

    void damagedCounterNeverHandsOutANumberInUse()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + QStringLiteral("/Tallyrix");
        QCOMPARE(runCli({"allocate", folder, "DatID", "1"}).out, QStringLiteral("1\n"));
        {
            Connection other(folder + QStringLiteral("/Tallyrix.sqlite"));
            QVERIFY(other.exec("INSERT INTO Dat (DatNr, NameNr, A, F, fertig) VALUES (9, 1, 0, 0, 0)"));
            QVERIFY(other.exec("UPDATE DatID SET ID2 = 'abc'"));
        }
        const Run run = runCli({"allocate", folder, "DatID", "2"});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, QStringLiteral("11\n"));
        QVERIFY2(run.err.contains(QLatin1String("DatID")), qPrintable(run.err));
        const Run again = runCli({"allocate", folder, "DatID", "1"});
        QCOMPARE(again.out, QStringLiteral("12\n"));
        QCOMPARE(again.err, QString());
    }

    void fourProgramsNeverShareANumber()
    {
        QTemporaryDir dir;
        // The programs also race to create the tables in the empty folder.
        const QString folder = dir.path() + QStringLiteral("/Tallyrix");
        constexpr int Programs = 4;
        constexpr int RunsEach = 24;
        const QStringList counters{"DatID", "SplStandID"};

        struct Booked
        {
            QString counter;
            qint64 n;
            Run run;
        };
        QList<Booked> booked;
        int running = Programs;
        QEventLoop loop;
        std::vector<std::unique_ptr<QProcess>> processes;
        std::vector<int> runsDone(Programs, 0);
        std::function<void(int)> startNext = [&](int worker) {
            const int k = runsDone[worker];
            const QString counter = counters.at((k + worker) % 2);
            const qint64 n = 1 + (k * 7 + worker) % 5;
            QProcess *p = processes[worker].get();
            p->setProperty("counter", counter);
            p->setProperty("n", n);
            p->start(Cli, {"records", "allocate", folder, counter, QString::number(n)});
        };
        for (int w = 0; w < Programs; ++w) {
            processes.push_back(std::make_unique<QProcess>());
            QProcess *p = processes.back().get();
            connect(p, &QProcess::finished, this, [&, w, p](int code, QProcess::ExitStatus status) {
                booked.append(
                    {p->property("counter").toString(), p->property("n").toLongLong(),
                     Run{status == QProcess::NormalExit ? code : -1, QString::fromUtf8(p->readAllStandardOutput()),
                         QString::fromUtf8(p->readAllStandardError())}});
                if (++runsDone[w] < RunsEach)
                    startNext(w);
                else if (--running == 0)
                    loop.quit();
            });
        }
        for (int w = 0; w < Programs; ++w)
            startNext(w);
        QTimer::singleShot(100000, &loop, &QEventLoop::quit);
        loop.exec();
        QCOMPARE(running, 0);
        QCOMPARE(booked.size(), Programs * RunsEach);

        Connection db(folder + QStringLiteral("/Tallyrix.sqlite"));
        for (const QString &counter : counters) {
            QList<qint64> numbers;
            for (const Booked &b : booked) {
                if (b.counter != counter)
                    continue;
                QVERIFY2(b.run.exitCode == 0, qPrintable(b.run.err));
                const qint64 last = b.run.out.trimmed().toLongLong();
                for (qint64 i = last - b.n + 1; i <= last; ++i)
                    numbers.append(i);
            }
            std::sort(numbers.begin(), numbers.end());
            QList<qint64> expected;
            for (qint64 i = 1; i <= numbers.size(); ++i)
                expected.append(i);
            QCOMPARE(numbers, expected);
            const QString field = counter == QLatin1String("DatID") ? QStringLiteral("ID2") : QStringLiteral("ID3");
            QCOMPARE(db.value(QStringLiteral("SELECT %1 FROM %2").arg(field, counter)).toLongLong(),
                     qint64(numbers.size()));
            QCOMPARE(db.value(QStringLiteral("SELECT count(*) FROM %1").arg(counter)), QStringLiteral("1"));
        }
    }
};

QTEST_GUILESS_MAIN(TestRecordsCli)
#include "test_records_cli.moc"
