#include <algorithm>
#include <functional>
#include <memory>

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "TestPaths.h"
#include "common/CliRun.h"
#include "common/SqlConnection.h"

namespace {

using clitest::Cli;
using clitest::Run;

Run runCli(const QStringList &args)
{
    return clitest::run(QStringList{QStringLiteral("records")} + args);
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
            // The six of every database and the wrong clicks' table.
            QCOMPARE(db.value("SELECT count(*) FROM sqlite_master WHERE type = 'table'"), QStringLiteral("7"));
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

    void companionFoundBesideOrSaidMissing()
    {
        // The records commands live in examora-cli-full: found beside examora-cli as installed, and
        // said clearly, not run half, when it is not there.
        QTemporaryDir dir;
        const QString bin = dir.filePath(QStringLiteral("usr/bin"));
        QDir().mkpath(bin);
        QVERIFY(QFile::copy(clitest::Cli, bin + QStringLiteral("/examora-cli")));
        QFile::setPermissions(bin + QStringLiteral("/examora-cli"), QFile::ReadOwner | QFile::ExeOwner);
        const QString folder = dir.filePath(QStringLiteral("Tallyrix"));
        QProcess p;
        p.start(bin + QStringLiteral("/examora-cli"), {QStringLiteral("records"), QStringLiteral("init"), folder});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 2);
        QVERIFY2(QString::fromUtf8(p.readAllStandardError()).contains(QStringLiteral("needs examora-cli-full")),
                 "the missing companion is named");
        QVERIFY(!QFileInfo::exists(folder));

        const QString libexec = dir.filePath(QStringLiteral("usr/libexec/examora"));
        QDir().mkpath(libexec);
        QVERIFY(QFile::copy(QFileInfo(clitest::Cli).absolutePath() + QStringLiteral("/examora-cli-full"),
                            libexec + QStringLiteral("/examora-cli-full")));
        QFile::setPermissions(libexec + QStringLiteral("/examora-cli-full"), QFile::ReadOwner | QFile::ExeOwner);
        p.start(bin + QStringLiteral("/examora-cli"), {QStringLiteral("records"), QStringLiteral("init"), folder});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        QVERIFY(QFileInfo::exists(folder + QStringLiteral("/Tallyrix.sqlite")));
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

    void resultsRankTheFinishedExercisesOfTheRange()
    {
        QTemporaryDir dir;
        const QString root = dir.path() + QStringLiteral("/server");
        QCOMPARE(runCli({"init", root}).exitCode, 0);
        {
            Connection db(root + QStringLiteral("/Tallyrix/Tallyrix.sqlite"));
            QVERIFY(db.exec("INSERT INTO Namen VALUES (1, 'Anna,17', 'Physics.qzd')"));
            QVERIFY(db.exec("INSERT INTO Namen VALUES (2, 'Smith,J, 7', 'Physics.qzd')"));
            QVERIFY(db.exec("INSERT INTO Namen VALUES (3, 'Ben,3', 'Other.qze')"));
            const QString dat = QStringLiteral("INSERT INTO Dat (DatNr, NameNr, Datum, Score, Zeit, A, F, fertig) "
                                               "VALUES (%1, %2, '%3', %4, %5, 1, 0, %6)");
            for (const QString &row : {dat.arg(1).arg(1).arg("2024-03-05 09:30:15").arg(80).arg(125).arg(1),
                                       dat.arg(2).arg(2).arg("2024-03-05 10:00:00").arg(80).arg(90).arg(1),
                                       dat.arg(3).arg(1).arg("2024-03-06 00:00:00").arg(100).arg(300).arg(1),
                                       // Left out: unfinished, unranked, on the --to day, another file.
                                       dat.arg(4).arg(1).arg("2024-03-05 11:00:00").arg(100).arg(10).arg(0),
                                       dat.arg(5).arg(2).arg("2024-03-05 11:00:00").arg(-1).arg(10).arg(1),
                                       dat.arg(6).arg(2).arg("2024-03-07 08:00:00").arg(100).arg(10).arg(1),
                                       dat.arg(7).arg(3).arg("2024-03-05 11:00:00").arg(100).arg(10).arg(1)})
                QVERIFY2(db.exec(row), qPrintable(row));
        }
        const QStringList args{"--quiz", "Physics.qzd", "--from", "2024-03-05", "--to", "2024-03-07"};
        QProcess p;
        p.start(Cli, QStringList{"results", root} + args);
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        const QString expected = QStringLiteral("Rank,Name,ID,% correct,Min,Sec,Date\n"
                                                "1,Anna,17,100,5,0,03/06/2024\n"
                                                "2,Smith,\"J, 7\",80,1,30,03/05/2024 10:00:00\n"
                                                "3,Anna,17,80,2,5,03/05/2024 09:30:15\n");
        QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()), expected);

        // The same lines into a file, with CR LF; the old file is replaced only when all is written.
        const QString out = dir.path() + QStringLiteral("/PhysicsR.csv");
        p.start(Cli, QStringList{"results", root} + args + QStringList{"--csv", out});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        QFile file(out);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QString(expected).replace(QStringLiteral("\n"), QStringLiteral("\r\n")).toLatin1());
    }

    void resultsRefuseWhatTheyCannotRead_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::newRow("no records") << QStringList{"@/none",     "--quiz", "a.qze",     "--from",
                                                   "2024-01-01", "--to",   "2024-02-01"}
                                    << "No training records in";
        QTest::newRow("bad date") << QStringList{"@", "--quiz", "a.qze", "--from", "5.3.2024", "--to", "2024-02-01"}
                                  << "not a date";
        QTest::newRow("no questionnaire") << QStringList{"@", "--from", "2024-01-01", "--to", "2024-02-01"}
                                          << "missing: --quiz\nusage: examora-cli results";
        // A mistake is named before the usage is shown.
        const QStringList range{"@", "--quiz", "a.qze", "--from", "2024-01-01", "--to", "2024-02-01"};
        QTest::newRow("unknown option") << range + QStringList{"--bogus"} << "unknown option: --bogus\nusage:";
        QTest::newRow("--pdf without a file") << range + QStringList{"--pdf"} << "--pdf needs a value";
        QTest::newRow("--csv and --pdf") << range + QStringList{"--csv", "a.csv", "--pdf", "a.pdf"}
                                         << "--csv and --pdf: one at a time";
        QTest::newRow("--data-sheet alone") << range + QStringList{"--data-sheet"} << "--data-sheet goes with --pdf";
    }
    void resultsRefuseWhatTheyCannotRead()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        QTemporaryDir dir;
        QCOMPARE(runCli({"init", dir.path()}).exitCode, 0);
        args.replaceInStrings(QStringLiteral("@"), dir.path());
        QProcess p;
        p.start(Cli, QStringList{"results"} + args);
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 2);
        const QString err = QString::fromUtf8(p.readAllStandardError());
        QVERIFY2(err.contains(message), qPrintable(err));
    }

    void resultsAsPdf_data()
    {
        QTest::addColumn<QStringList>("extra");
        QTest::addColumn<QString>("storedPassword");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("said");
        QTest::addColumn<int>("pages");
        // "pw" in the old number form: its byte sum times 1713.
        const QString pw = QStringLiteral("395703");
        QTest::newRow("ranking list") << QStringList{} << pw << 0 << "1 pages" << 1;
        QTest::newRow("data sheet, no password set") << QStringList{"--data-sheet"} << "" << 0 << "3 pages" << 3;
        QTest::newRow("data sheet, password")
            << QStringList{"--data-sheet", "--password", "pw"} << pw << 0 << "3 pages" << 3;
        QTest::newRow("data sheet, password missing") << QStringList{"--data-sheet"} << pw << 2 << "--password" << 0;
        QTest::newRow("data sheet, wrong password")
            << QStringList{"--data-sheet", "--password", "px"} << pw << 2 << "Authorisation denied!" << 0;
    }
    void resultsAsPdf()
    {
        QFETCH(QStringList, extra);
        QFETCH(QString, storedPassword);
        QFETCH(int, exitCode);
        QFETCH(QString, said);
        QFETCH(int, pages);
        QTemporaryDir dir;
        const QString root = dir.path() + QStringLiteral("/root");
        QCOMPARE(runCli({"init", root}).exitCode, 0);
        {
            Connection db(root + QStringLiteral("/Tallyrix/Tallyrix.sqlite"));
            QVERIFY(db.exec("INSERT INTO Namen VALUES (1, 'Anna,17', 'Physics.qzd'), (2, 'Ben,', 'Physics.qzd')"));
            QVERIFY(db.exec("INSERT INTO Dat (DatNr, NameNr, Datum, Score, Zeit, A, F, fertig) VALUES "
                            "(1, 1, '2024-03-05 09:30:15', 80, 125, 5, 1, 1), (2, 2, '2024-03-05 10:00:00', 100, 90, "
                            "5, 0, 1), (3, 1, '2024-03-06 10:00:00', 60, 90, 5, 2, 1)"));
            QVERIFY(db.exec("INSERT INTO SplStand VALUES (1, 1, 2, 5, 1, 0), (2, 3, 1, 5, 1, 0), (3, 3, 4, 5, 1, 0)"));
        }
        // The teacher's settings beside the records; the terminal's own program folder holds none.
        QStringList settings(44);
        settings[7] = storedPassword;
        QFile ini(root + QStringLiteral("/Examora.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write(settings.join(QStringLiteral("\r\n")).toLatin1() + "\r\n");
        ini.close();
        QDir().mkpath(dir.path() + QStringLiteral("/program"));
        const QString out = dir.path() + QStringLiteral("/report.pdf");
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("EXAMORA_PROGRAM_FOLDER"), dir.path() + QStringLiteral("/program"));
        p.setProcessEnvironment(env);
        p.start(Cli, QStringList{"results", root, "--quiz", "Physics.qzd", "--from", "2024-03-01", "--to", "2024-03-07",
                                 "--pdf", out} +
                         extra);
        QVERIFY(p.waitForFinished(60000));
        const QString told = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
        QCOMPARE(p.exitCode(), exitCode);
        QVERIFY2(told.contains(said), qPrintable(told));
        QFile pdf(out);
        if (pages == 0) {
            QVERIFY(!pdf.exists());
            return;
        }
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        const QByteArray bytes = pdf.readAll();
        QVERIFY(bytes.startsWith("%PDF"));
        static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?!s)"));
        QCOMPARE(int(QString::fromLatin1(bytes).count(page)), pages);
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
