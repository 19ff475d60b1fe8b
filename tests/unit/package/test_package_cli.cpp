/*
 * Runs the command-line tool's package group end to end through clitest::run and checks its
 * stdout, stderr and exit code. Each test builds its inputs in a fresh temporary folder: a
 * two-question questionnaire written in Windows-1252 by questionnaireIn and, for the failure rows,
 * a set of zip packages made with makeZip. writeThenRead feeds the package that write produced
 * straight into read and expects the questionnaire lines back, followed by the settings.
 * documentsTravelAndUnpack also checks that the external unzip tool can open a locked package. The
 * failure rows share one setup and replace every @ with the folder path before the tool runs.
 */
#include <unistd.h>

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "TestPaths.h"
#include "ZipFixture.h"
#include "common/CliRun.h"
#include "common/FileBytes.h"

namespace {

using clitest::Cli;
using clitest::Run;

// Puts the group name in front of the arguments, so every call here runs one subcommand of the
// package group and the tests pass only the subcommand and its options.
Run runCli(const QStringList &args)
{
    return clitest::run(QStringList{QStringLiteral("package")} + args);
}

// Writes the two test questions to name inside dir and returns the full path. The caller chooses
// the file name, and with it the extension the tool sees.
QString questionnaireIn(const QTemporaryDir &dir, const QString &name)
{
    const QString path = dir.filePath(name);
    examora::base::writeLines1252(path, twoQuestions());
    return path;
}

// The questionnaire text that read prints: the same two questions, each ended by a single LF. The
// expected settings text is appended to it.
QString linesOut()
{
    return twoQuestions().join(u'\n') + u'\n';
}

} // namespace

class TestPackageCli : public QObject
{
    Q_OBJECT

private slots:
    // Each row pairs options for write and read with the settings text that read must print after
    // the questions. The printed order is fixed and does not follow the order of --set: autoidno,
    // timelimit and sound given in that order come out as sound, timelimit, timelimitvalue,
    // autoidno. timelimitvalue is printed in every row, as 45 without --minutes and as 30 with
    // --minutes 30.
    void writeThenRead_data()
    {
        QTest::addColumn<QStringList>("writeOptions");
        QTest::addColumn<QStringList>("readOptions");
        QTest::addColumn<QString>("settings");
        QTest::newRow("no setting: the minutes alone") << QStringList{} << QStringList{} << "timelimitvalue=45\n";
        QTest::newRow("settings in the order they apply")
            << QStringList{"--set", "autoidno=0", "--set", "timelimit=1", "--set", "sound=1", "--minutes", "30"}
            << QStringList{} << "sound=1\ntimelimit=1\ntimelimitvalue=30\nautoidno=0\n";
        QTest::newRow("prevent cheating off is still listed")
            << QStringList{"--set", "preventcheating=0"} << QStringList{} << "preventcheating=0\ntimelimitvalue=45\n";
        // A package written with a password reads back when read is given the same password, and
        // its settings print the same as for an unlocked one.
        QTest::newRow("locked") << QStringList{"--password", "Geheim 1"} << QStringList{"--password", "Geheim 1"}
                                << "timelimitvalue=45\n";
    }
    void writeThenRead()
    {
        QFETCH(QStringList, writeOptions);
        QFETCH(QStringList, readOptions);
        QFETCH(QString, settings);
        QTemporaryDir dir;
        const QString quiz = questionnaireIn(dir, QStringLiteral("Chemie.qzd"));
        const QString out = dir.filePath(QStringLiteral("Chemie.zip"));
        // write reports each entry it stored, one per line: the questionnaire under its own name
        // and a settings file with the same base name and the .ini extension.
        const Run write = runCli(QStringList{"write", quiz, out} + writeOptions);
        QCOMPARE(write.err, QString());
        QCOMPARE(write.exitCode, 0);
        QCOMPARE(write.out, QStringLiteral("Chemie.qzd\nChemie.ini\n"));
        // read opens the package written just before, so a failure here can come from either step.
        const Run read = runCli(QStringList{"read", out} + readOptions);
        QCOMPARE(read.err, QString());
        QCOMPARE(read.exitCode, 0);
        QCOMPARE(read.out, linesOut() + settings);
    }

    // With --documents, files from the Knowledge folder beside the questionnaire go into the
    // package under their relative path. read unpacks them beside the package, which here is a
    // different folder from the one they came from.
    void documentsTravelAndUnpack()
    {
        QTemporaryDir dir;
        const QString quiz = questionnaireIn(dir, QStringLiteral("Bio.qze"));
        QDir(dir.path()).mkpath(QStringLiteral("Knowledge"));
        QVERIFY(writeBytes(dir.filePath(QStringLiteral("Knowledge/k1.rtf")), "{\\rtf1 k1}"));
        QTemporaryDir learner;
        const QString out = learner.filePath(QStringLiteral("Bio.zip"));
        QCOMPARE(runCli({"write", quiz, out, "--documents", "--password", "x"}).out,
                 QStringLiteral("Bio.qze\nBio.ini\nKnowledge/k1.rtf\n"));
        // Reading puts k1.rtf under the learner folder, next to Bio.zip, and the compare below
        // checks its bytes there.
        QCOMPARE(runCli({"read", out, "--password", "x"}).exitCode, 0);
        QCOMPARE(fileBytes(learner.filePath(QStringLiteral("Knowledge/k1.rtf"))), QByteArray("{\\rtf1 k1}"));
        // Info-ZIP reads it with the prefix before the password.
        QProcess unzip;
        // -p sends the entry to stdout instead of extracting it, and -P gives the password on the
        // command line. The wait is bounded at 60 seconds.
        unzip.start(QStringLiteral("unzip"), {"-p", "-P", "Quernx", out, "Knowledge/k1.rtf"});
        QVERIFY(unzip.waitForFinished(60000));
        QCOMPARE(unzip.exitCode(), 0);
        QCOMPARE(unzip.readAllStandardOutput(), QByteArray("{\\rtf1 k1}"));
    }

    // Every row must fail with exit code 2 and nothing on stdout, and stderr must start with err.
    // The usage rows therefore check only the first word of the usage text.
    void failures_data()
    {
        QTest::addColumn<QStringList>("args"); // @ stands for the folder
        QTest::addColumn<QString>("err");
        QTest::newRow("wrong password") << QStringList{"read", "@/Locked.zip", "--password", "wrong"}
                                        << "Authorisation denied!\n";
        QTest::newRow("no password for a locked package")
            << QStringList{"read", "@/Locked.zip"} << "Authorisation denied!\n";
        QTest::newRow("empty questionnaire") << QStringList{"read", "@/Empty.zip"} << "no quiz\n";
        QTest::newRow("no questionnaire") << QStringList{"read", "@/None.zip"} << "This is no valid questionnaire!\n";
        // Only a lower-case .zip counts as a package: the same content stored as QUIZ.ZIP is
        // refused as no questionnaire.
        QTest::newRow("capital extension is no package")
            << QStringList{"read", "@/QUIZ.ZIP"} << "This is no valid questionnaire!\n";
        QTest::newRow("missing package") << QStringList{"read", "@/gone.zip"}
                                         << "Could not find the file:\n@/gone.zip\n";
        QTest::newRow("missing questionnaire")
            << QStringList{"write", "@/gone.qze", "@/gone.zip"} << "Could not find the file:\n@/gone.qze\n";
        QTest::newRow("unknown setting") << QStringList{"write", "@/Plain.qze", "@/P.zip", "--set", "colour=1"}
                                         << "not a setting KEY=0|1: colour=1\n";
        QTest::newRow("setting not 0 or 1")
            << QStringList{"write", "@/Plain.qze", "@/P.zip", "--set", "sound=2"} << "not a setting KEY=0|1: sound=2\n";
        // timelimitvalue is refused through --set even with a 0 or 1 value, so --minutes is the
        // only way to set it.
        QTest::newRow("minutes through --set")
            << QStringList{"write", "@/Plain.qze", "@/P.zip", "--set", "timelimitvalue=1"}
            << "not a setting KEY=0|1: timelimitvalue=1\n";
        QTest::newRow("minutes not a number") << QStringList{"write", "@/Plain.qze", "@/P.zip", "--minutes", "x"}
                                              << "not a whole number of minutes (1 or more): x\n";
        QTest::newRow("zero minutes") << QStringList{"write", "@/Plain.qze", "@/P.zip", "--minutes", "0"}
                                      << "not a whole number of minutes (1 or more): 0\n";
        QTest::newRow("negative minutes") << QStringList{"write", "@/Plain.qze", "@/P.zip", "--minutes", "-3"}
                                          << "not a whole number of minutes (1 or more): -3\n";
        // The target is an existing folder, so the package cannot be written there. Only the start
        // of the message is compared.
        QTest::newRow("unwritable place")
            << QStringList{"write", "@/Plain.qze", "@/folder/"} << "The package @/folder/ could not be written:\n";
        QTest::newRow("no command") << QStringList{} << "usage:";
        QTest::newRow("read without a package") << QStringList{"read"} << "usage:";
        QTest::newRow("unknown option") << QStringList{"read", "@/Locked.zip", "--pass", "x"} << "usage:";
    }
    // Every fixture is made for every row, whether or not that row uses it.
    void failures()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, err);
        QTemporaryDir dir;
        questionnaireIn(dir, QStringLiteral("Plain.qze"));
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("folder")));
        // Inside a package the questionnaire lines are Windows-1252 with CR LF breaks, unlike the
        // LF-joined text that read prints.
        const QByteArray quiz = examora::base::encode1252(examora::base::joinCrLf(twoQuestions()));
        // Only Locked.zip gets a third entry field. It locks the entry for the wrong-password and
        // no-password rows.
        QVERIFY(makeZip(dir.filePath(QStringLiteral("Locked.zip")), {{"Locked.qze", quiz, "Quernright"}}));
        QVERIFY(makeZip(dir.filePath(QStringLiteral("Empty.zip")), {{"Empty.qze", ""}}));
        QVERIFY(makeZip(dir.filePath(QStringLiteral("None.zip")), {{"Other.txt", "x"}}));
        QVERIFY(makeZip(dir.filePath(QStringLiteral("QUIZ.ZIP")), {{"QUIZ.qze", quiz}}));
        // @ is replaced in both the arguments and the expected message, because the folder exists
        // only while the test runs.
        for (QString &a : args)
            a.replace(u'@', dir.path());
        err.replace(u'@', dir.path());
        const Run run = runCli(args);
        QCOMPARE(run.exitCode, 2);
        // A prefix match lets messages that go on with more text match on their first part. If it
        // fails, the actual stderr is printed.
        QVERIFY2(run.err.startsWith(err), qPrintable(run.err));
        QCOMPARE(run.out, QString());
    }
};

QTEST_GUILESS_MAIN(TestPackageCli)
#include "test_package_cli.moc"
