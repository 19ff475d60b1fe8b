/*
 * Unit tests for the base platform helpers: interface texts looked up by entry number, seeding a
 * data folder from shipped files, path getters built from a program folder and an optional data
 * root, a scripted prompter that answers message boxes, and a seedable random source. The slots
 * share process-wide state through the static Folders, Prompter and Random calls. The folder slot
 * clears the data root again at its end, so a later slot sees the data root following the program
 * folder.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "base/core/Folders.h"
#include "base/core/InterfaceTexts.h"
#include "base/core/Random.h"
#include "base/core/ScriptedPrompter.h"

using namespace examora::base;

class TestPlatform : public QObject
{
    Q_OBJECT

private slots:
    // Each row pairs an entry number with its exact text, blanks and CR LF included; entry 2 and
    // the numbers outside 0..140 all expect an empty string, so a lookup out of range returns
    // empty instead of failing.
    void englishTexts_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("text");
        // Entries that are joined to other texts keep their blanks.
        QTest::newRow("0 help") << 0 << "ExamoraEn.hlp";
        QTest::newRow("1 readme") << 1 << "ReadMeEnP.rtf";
        QTest::newRow("2 reserved") << 2 << "";
        QTest::newRow("36") << 36 << "This is no valid questionnaire!";
        QTest::newRow("37 trailing blank") << 37 << "The file ";
        QTest::newRow("38 leading blank") << 38 << " has been changed. Do you want to save it?";
        QTest::newRow("50 both") << 50 << " Number of questions: ";
        QTest::newRow("80 two blanks") << 80 << "Please solve the following problems! There are:  ";
        QTest::newRow("85 acute accent") << 85 << QStringLiteral("What´s your name?");
        QTest::newRow("97") << 97 << " or ";
        QTest::newRow("115 line break") << 115
                                        << "The connection to the server database could not be established!\r\n"
                                           "The local database will be used.";
        QTest::newRow("121") << 121 << "Database is busy! Try again?";
        QTest::newRow("125 quotes") << 125
                                    << "This option is available only localy. Set \"Network settings\" on local!";
        QTest::newRow("140 last") << 140 << "Page No";
        QTest::newRow("141 outside") << 141 << "";
        QTest::newRow("-1 outside") << -1 << "";
    }
    void englishTexts()
    {
        QFETCH(int, entry);
        QFETCH(QString, text);
        QCOMPARE(InterfaceTexts::text(entry), text);
    }

    void seedingKeepsExistingFilesAndMakesEmptyFolders()
    {
        // The expectations show what seedMissing does: the nested and empty folders are created in
        // target, a file target lacks is copied, and a file target already holds keeps its own
        // bytes.
        QTemporaryDir shipped, target;
        QDir(shipped.path()).mkpath("Tallyrix/NetDir");
        QDir(shipped.path()).mkpath("Quiz Files");
        // A QVERIFY inside the lambda returns only from the lambda, so a failed open skips that
        // write while the test goes on.
        auto write = [](const QString &path, const QByteArray &data) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(data);
        };
        write(shipped.filePath("ok.wav"), "new");
        write(shipped.filePath("Quiz Files/a.qze"), "sample");
        write(target.filePath("ok.wav"), "teacher's own");
        Folders::seedMissing(shipped.path(), target.path());
        QVERIFY(QDir(target.filePath("Tallyrix/NetDir")).exists());
        QVERIFY(QFile::exists(target.filePath("Quiz Files/a.qze")));
        QFile f(target.filePath("ok.wav"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("teacher's own"));
    }

    void foldersEndWithSlash()
    {
        QTemporaryDir dir;
        // The path is given without a trailing slash and the getters add one; databaseFolder is
        // the exception and ends without it. The data root equals the program folder until
        // setDataRoot is called, and databaseFolder follows the data root.
        Folders::setProgramFolder(dir.path());
        QCOMPARE(Folders::programFolder(), dir.path() + "/");
        QCOMPARE(Folders::tempFolder(), dir.path() + "/temp/");
        QCOMPARE(Folders::dataRoot(), dir.path() + "/");
        QCOMPARE(Folders::databaseFolder(), dir.path() + "/Tallyrix");
        Folders::setDataRoot(dir.path() + "/server");
        QCOMPARE(Folders::databaseFolder(), dir.path() + "/server/Tallyrix");
        // The folder settings are static and outlive this slot, so the data root is emptied before
        // the slot ends.
        Folders::setDataRoot(QString());
    }

    void scriptedPrompterAnswersInOrderAndRecordsTheRest()
    {
        // Constructing a ScriptedPrompter makes it the object Prompter::instance() returns, as the
        // address comparison checks.
        ScriptedPrompter p;
        QCOMPARE(&Prompter::instance(), &p);
        // One queued answer is used up per ask, in order; each ask also records its beep and its
        // box, whether a queued answer was left or not.
        p.answers << Button::Yes;
        QCOMPARE(Prompter::instance().ask(Beep::Question, BoxKind::Confirmation, "one?", Button::Yes | Button::No),
                 Button::Yes);
        // No answer left: the box is recorded as unexpected and answered negatively, never blocking.
        QCOMPARE(Prompter::instance().ask(Beep::Error, BoxKind::Warning, "two?", Button::Yes | Button::Cancel),
                 Button::Cancel);
        QCOMPARE(p.beeps, (QList<Beep>{Beep::Question, Beep::Error}));
        QCOMPARE(p.boxes.size(), 2);
        QCOMPARE(p.unexpected, QStringList{"box: two?"});
    }

    // Seeding with the same value must repeat the same 20 draws. bounded(0) and bounded(1) both
    // give 0, so an empty or one-value range needs no special case.
    void seededRandomRepeats()
    {
        QList<int> a, b;
        Random::seed(7);
        for (int i = 0; i < 20; ++i)
            a << Random::bounded(10);
        Random::seed(7);
        for (int i = 0; i < 20; ++i)
            b << Random::bounded(10);
        QCOMPARE(a, b);
        QCOMPARE(Random::bounded(0), 0);
        QCOMPARE(Random::bounded(1), 0);
    }
};

// QTest runs the slots in the order they are declared, with no GUI application, inside one
// process.
QTEST_GUILESS_MAIN(TestPlatform)
#include "test_platform.moc"
