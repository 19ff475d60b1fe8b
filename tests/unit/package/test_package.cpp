/*
 * Exercises writing and reading of quiz packages end to end: settings entries are rendered and
 * parsed, packages are written from a questionnaire folder and read back from a copy in a second
 * temporary folder, and archives built directly with libzip or with the Info-ZIP zip tool stand in
 * for packages from other programs. Reading goes through ReadPackage while a ScriptedPrompter on
 * the stack holds the answers a teacher would type, so tests can check the prompt count and labels
 * afterwards. Writing tests check the entry names, the encryption and compression libzip reports,
 * and that a refused or failed write leaves the folder as it was.
 */
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include "ZipFixture.h"
#include "base/core/InterfaceTexts.h"
#include "base/core/ScriptedPrompter.h"
#include "common/ChildProcess.h"
#include "common/FileBytes.h"
#include "package/core/PackageReader.h"
#include "package/core/PackageWriter.h"

using namespace examora;
using namespace examora::package;
using Status = ReadResult::Status;

// QTest::addColumn and QFETCH only accept types registered as metatypes, so both types used as
// data columns are declared here.
Q_DECLARE_METATYPE(examora::package::PackageOptions)
Q_DECLARE_METATYPE(QList<examora::package::PackageSetting>)

namespace {

using Key = SettingKey;

// A default PackageOptions with only the minutes set; the row "nothing included" shows its
// settings entry holds just timelimitvalue under [testconditions].
PackageOptions noneIncluded(int minutes = 45)
{
    PackageOptions o;
    o.timeLimitMinutes = minutes;
    return o;
}

/** The dialog as it starts: every setting included, sound, case and AUTO ID pressed, 45 minutes. */
PackageOptions dialogDefaults()
{
    PackageOptions o;
    // Clears all SwitchCount switches before three keys are pressed; the row "the dialog at start"
    // expects the resulting entry to list every key, with 1 only for sound, casesensitive and
    // autoidno.
    for (int i = 0; i < SwitchCount; ++i)
        o.switches[size_t(i)] = false;
    o[Key::Sound] = o[Key::CaseSensitive] = o[Key::AutoIdNo] = true;
    return o;
}

QList<PackageSetting> settingsOf(std::initializer_list<std::pair<Key, int>> list)
{
    QList<PackageSetting> s;
    for (auto [key, value] : list)
        s << PackageSetting{key, value, key == Key::PreventCheating && value == 0};
    return s;
}

/** Writes a questionnaire file into folder. */
QString questionnaireIn(const QString &folder, const QString &name, const QStringList &lines = twoQuestions())
{
    const QString path = folder + QLatin1Char('/') + name;
    // qFatal ends the whole run here, so no test goes on comparing against a questionnaire that
    // was never written.
    if (!base::writeLines1252(path, lines))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

int runTool(const QString &program, const QStringList &args, const QString &folder)
{
    QProcess p;
    p.setWorkingDirectory(folder);
    p.start(program, args);
    // waitForFinished also returns false when the program could not be started, so a missing zip
    // or unzip gives -1 just like a run over 60 seconds.
    if (!p.waitForFinished(60000))
        return -1;
    // A crash counts as -1 rather than its exit code, so a test expecting 0 cannot pass on a
    // program killed by a signal.
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

/** A package opened with the teacher's password typed once, as the quiz window asks for it. */
ReadResult readWithPassword(const QString &path, const QString &password)
{
    base::ScriptedPrompter prompter;
    // One queued answer: callers such as infoZipPackagesOpen expect exactly one prompt, which they
    // check through read.prompts.
    prompter.texts << password;
    return ReadPackage(path);
}

/** The package folder's Bio.zip copied into other, where it is unpacked away from the files it was made of. */
QString copyOfPackage(const QTemporaryDir &folder, const QTemporaryDir &other)
{
    const QString copy = other.filePath(QStringLiteral("Bio.zip"));
    // QFile::copy fails when the target already exists, so each call needs a fresh other folder; a
    // failure stops the run with qFatal.
    if (!QFile::copy(folder.filePath(QStringLiteral("Bio.zip")), copy))
        qFatal("cannot copy the package");
    return copy;
}

} // namespace

// Each private slot is one test; a slot ending in _data fills the rows that QFETCH reads in the
// slot of the same name without the suffix.
class TestPackage : public QObject
{
    Q_OBJECT

private slots:
    void settingsEntryHoldsTheIncludedSettings_data()
    {
        QTest::addColumn<PackageOptions>("options");
        QTest::addColumn<QByteArray>("entry");
        QTest::newRow("nothing included: the minutes alone")
            << noneIncluded(30) << QByteArray("[testconditions]\r\ntimelimitvalue=30\r\n");
        QTest::newRow("the dialog at start")
            << dialogDefaults()
            << QByteArray(
                   "[environment]\r\nsound=1\r\npreventcheating=0\r\nskiping=0\r\nnofeedback=0\r\nnoresults=0\r\n"
                   "mixanswers=0\r\nnoexplanations=0\r\nautoidno=1\r\n[testconditions]\r\ncasesensitive=1\r\n"
                   "timelimit=0\r\ntimelimitvalue=45\r\n");
        // One minute, to show the value is written as given, and two environment keys switched on
        // in a package with nothing else included.
        PackageOptions some = noneIncluded(1);
        some[Key::NoExplanations] = true;
        some[Key::AutoIdNo] = true;
        QTest::newRow("no explanations and AUTO ID travel together")
            << some
            << QByteArray("[environment]\r\nnoexplanations=1\r\nautoidno=1\r\n[testconditions]\r\n"
                          "timelimitvalue=1\r\n");
    }
    void settingsEntryHoldsTheIncludedSettings()
    {
        QFETCH(PackageOptions, options);
        QFETCH(QByteArray, entry);
        // Compares raw bytes, so the CRLF line ends and key order in the expected entries are part
        // of the contract.
        QCOMPARE(settingsEntry(options), entry);
    }

    void settingsAreReadInTheOrderTheyApply_data()
    {
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<QList<PackageSetting>>("settings");
        QTest::newRow("the minutes alone change only the minutes")
            << QByteArray("[testconditions]\r\ntimelimitvalue=20\r\n") << settingsOf({{Key::TimeLimitValue, 20}});
        // The input is written in file order (mixanswers before casesensitive), yet the expected
        // list follows the main window's order, with CaseSensitive, TimeLimit and TimeLimitValue
        // before MixAnswers; reading therefore reorders rather than keeping file order.
        QTest::newRow("everything, applied in the main window's order") << settingsEntry(dialogDefaults())
                                                                        << settingsOf({{Key::Sound, 1},
                                                                                       {Key::PreventCheating, 0},
                                                                                       {Key::Skipping, 0},
                                                                                       {Key::NoFeedback, 0},
                                                                                       {Key::NoResults, 0},
                                                                                       {Key::CaseSensitive, 1},
                                                                                       {Key::TimeLimit, 0},
                                                                                       {Key::TimeLimitValue, 45},
                                                                                       {Key::MixAnswers, 0},
                                                                                       {Key::NoExplanations, 0},
                                                                                       {Key::AutoIdNo, 1}});
        QTest::newRow("prevent cheating switched on needs no password")
            << QByteArray("[environment]\npreventcheating=1\n") << settingsOf({{Key::PreventCheating, 1}});
        QTest::newRow("any number but 0 is on; not a number is missing")
            << QByteArray("[Environment]\r\nSOUND = 7\r\nskiping=yes\r\nnofeedback=\r\n[TESTCONDITIONS]\r\n"
                          "TimeLimit=-1\r\ntimelimitvalue=12x\r\n")
            << settingsOf({{Key::Sound, 1}, {Key::TimeLimit, 1}});
        QTest::newRow("a key in the other section, comments, the first of two")
            << QByteArray("; made by hand\r\n[testconditions]\r\nsound=0\r\ncasesensitive=0\r\ncasesensitive=1\r\n")
            << settingsOf({{Key::CaseSensitive, 0}});
        // An empty entry yields an empty list rather than defaults.
        QTest::newRow("nothing") << QByteArray() << QList<PackageSetting>{};
    }
    void settingsAreReadInTheOrderTheyApply()
    {
        QFETCH(QByteArray, entry);
        QFETCH(QList<PackageSetting>, settings);
        QCOMPARE(readSettingsEntry(entry), settings);
    }

    void packageNames_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("package");
        // Only the exact lower-case ".zip" ending counts; upper or mixed case and ".zip" in the
        // middle of the name do not.
        QTest::newRow("lower case") << "/q/quiz.zip" << true;
        QTest::newRow("capitals") << "/q/QUIZ.ZIP" << false;
        QTest::newRow("mixed") << "/q/quiz.Zip" << false;
        QTest::newRow("questionnaire") << "/q/quiz.qze" << false;
        QTest::newRow("zip inside the name") << "/q/quiz.zip.qze" << false;
    }
    void packageNames()
    {
        QFETCH(QString, path);
        QFETCH(bool, package);
        QCOMPARE(isPackageFileName(path), package);
    }

    void writtenPackageReadsBack()
    {
        QTemporaryDir dir;
        const QString quiz = questionnaireIn(dir.path(), QStringLiteral("Physics.qzd"));
        // A file of the settings entry's name beside the questionnaire belongs to the user: it is
        // neither packed, nor emptied, nor deleted.
        const QByteArray userIni = "[environment]\r\nmixanswers=1\r\n";
        // The user's own Physics.ini is written first so the checks below can show the write
        // neither packs it nor changes it.
        QVERIFY(base::saveFileSafely(dir.filePath(QStringLiteral("Physics.ini")), userIni));
        WriteRequest request;
        request.questionnairePath = quiz;
        request.options = noneIncluded(25);
        request.options[Key::Sound] = false;
        request.options[Key::PreventCheating] = true;
        const WriteResult written = WritePackage(request);
        QVERIFY2(written.ok(), qPrintable(written.message()));
        QCOMPARE(written.packagePath, dir.filePath(QStringLiteral("Physics.zip")));
        // Physics.ini is listed although the file on disk is not packed: its content comes from
        // the options, as the read-back settings at 300 show.
        QCOMPARE(written.entries, (QStringList{"Physics.qzd", "Physics.ini"}));
        QCOMPARE(fileBytes(dir.filePath(QStringLiteral("Physics.ini"))), userIni);

        // Read in another folder, as a learner's copy.
        QTemporaryDir other;
        const QString copy = other.filePath(QStringLiteral("Physics.zip"));
        QVERIFY(QFile::copy(written.packagePath, copy));
        base::ScriptedPrompter prompter;
        // No password was set, so the prompter holds no answers and the read must not ask, checked
        // by read.prompts and prompter.unexpected.
        const ReadResult read = ReadPackage(copy);
        QCOMPARE(read.status, Status::Ok);
        QCOMPARE(read.lines, twoQuestions());
        QCOMPARE(read.questionnaireEntry, QStringLiteral("Physics.qzd"));
        // Sound switched off is still read back as Sound 0, and the minutes from noneIncluded(25)
        // arrive as TimeLimitValue 25.
        QCOMPARE(read.settings, settingsOf({{Key::Sound, 0}, {Key::PreventCheating, 1}, {Key::TimeLimitValue, 25}}));
        QCOMPARE(read.prompts, 0);
        QCOMPARE(prompter.unexpected, QStringList());
        // The questionnaire and the settings stay in memory.
        QCOMPARE(filesBelow(other.path()), QStringList{"Physics.zip"});
    }

    void questionnaireEntryIsFoundInItsOrder_data()
    {
        QTest::addColumn<QString>("package");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("found"); // empty: none
        // The rows together show qze is taken over qzd, qzd over qzx, and qzf over both qzs and
        // qzx when the package's base name matches.
        QTest::newRow("qzd after qze") << "Physics.zip" << QStringList{"Physics.qzx", "Physics.qzd"} << "Physics.qzd";
        QTest::newRow("qze first") << "Physics.zip" << QStringList{"Physics.qzd", "Physics.qze"} << "Physics.qze";
        QTest::newRow("each in turn") << "Physics.zip" << QStringList{"Physics.qzx", "Physics.qzs", "Physics.qzf"}
                                      << "Physics.qzf";
        // A renamed package whose base name matches no entry still opens its single top-level
        // questionnaire; Knowledge/x.qze below a folder is not counted as a second one.
        QTest::newRow("renamed: the one questionnaire")
            << "Copy of Physics.zip" << QStringList{"Physics.qzd", "Knowledge/x.qze"} << "Physics.qzd";
        // With two top-level questionnaires and no name match, neither is chosen.
        QTest::newRow("renamed: two questionnaires, none chosen")
            << "Other.zip" << QStringList{"Physics.qzd", "Chemistry.qze"} << "";
        // The base name and extension are compared case-sensitively, so physics.QZE is no match
        // and a.qzd is one of no matching name.
        QTest::newRow("name compared exactly") << "Physics.zip" << QStringList{"physics.QZE", "a.qzd"} << "";
        QTest::newRow("no questionnaire") << "Physics.zip" << QStringList{"Physics.ini"} << "";
    }
    void questionnaireEntryIsFoundInItsOrder()
    {
        QFETCH(QString, package);
        QFETCH(QStringList, entries);
        QFETCH(QString, found);
        QTemporaryDir dir;
        QList<ZipEntry> zip;
        for (const QString &name : entries) {
            QStringList lines = twoQuestions();
            lines[1] = name; // the title tells which entry was read
            zip << ZipEntry{name.toUtf8(), base::encode1252(base::joinCrLf(lines))};
            const QByteArray settings = settingsEntryName(name).toUtf8();
            // Adds one settings entry per questionnaire unless the entries already name it or an
            // earlier iteration added it, since libzip refuses duplicate names and makeZip would
            // fail.
            if (!entries.contains(QString::fromUtf8(settings)) &&
                std::none_of(zip.cbegin(), zip.cend(), [&](const ZipEntry &e) { return e.name == settings; }))
                zip << ZipEntry{settings, "[environment]\r\nsound=0\r\n"};
        }
        // A document entry, used to check that a successful read unpacks documents and a failed
        // one does not.
        zip << ZipEntry{"Knowledge/doc.rtf", "{\\rtf1 x}"};
        const QString path = dir.filePath(package);
        QVERIFY(makeZip(path, zip));
        const ReadResult read = ReadPackage(path);
        if (found.isEmpty()) {
            // Empty lines for the quiz window to refuse; nothing unpacked, nothing applied.
            QCOMPARE(read.status, Status::NoQuestionnaire);
            QCOMPARE(read.lines, QStringList());
            QCOMPARE(read.settings, QList<PackageSetting>());
            // Only the package remains in the folder: on failure nothing was unpacked.
            QCOMPARE(filesBelow(dir.path()), QStringList{package});
            QCOMPARE(read.message(), QStringLiteral("This is no valid questionnaire!"));
        } else {
            QCOMPARE(read.status, Status::Ok);
            QCOMPARE(read.questionnaireEntry, found);
            QCOMPARE(read.lines.value(1), found);
            // The settings entry of the questionnaire's own base name.
            QCOMPARE(read.settings, settingsOf({{Key::Sound, 0}}));
            QVERIFY(read.unpacked.contains(QStringLiteral("Knowledge/doc.rtf")));
        }
    }

    void emptyQuestionnaireGivesNoQuiz()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Empty.zip"));
        // An empty questionnaire entry next to a valid settings entry.
        QVERIFY(makeZip(path, {{"Empty.qze", ""}, {"Empty.ini", "[testconditions]\r\ntimelimitvalue=9\r\n"}}));
        const ReadResult read = ReadPackage(path);
        QCOMPARE(read.status, Status::EmptyQuiz);
        QCOMPARE(read.lines, QStringList{"no quiz"});
        // The settings are still read although the quiz itself is empty, unlike a wrong password,
        // which yields none.
        QCOMPARE(read.settings, settingsOf({{Key::TimeLimitValue, 9}}));
    }

    void passwordPrompts_data()
    {
        QTest::addColumn<QList<std::optional<QString>>>("answers");
        QTest::addColumn<int>("prompts");
        QTest::addColumn<bool>("opens");
        using Answers = QList<std::optional<QString>>;
        const std::optional<QString> cancel;
        QTest::newRow("right at once") << Answers{"geheim"} << 1 << true;
        QTest::newRow("wrong, then right") << Answers{"falsch", "geheim"} << 2 << true;
        QTest::newRow("cancel, then right") << Answers{cancel, "geheim"} << 2 << true;
        // The fourth answer is the last one tried: in the next row the fifth answer, though right,
        // stays in the queue.
        QTest::newRow("the fourth answer is tried") << Answers{"a", "b", "c", "geheim"} << 4 << true;
        QTest::newRow("four wrong answers") << Answers{"a", "b", "c", "d", "geheim"} << 4 << false;
        QTest::newRow("four cancels") << Answers{cancel, cancel, cancel, cancel} << 4 << false;
        // The prefix is added by the reader itself, so typing it along with the password fails;
        // the empty answers that follow count as wrong answers.
        QTest::newRow("the prefix typed as well") << Answers{"Querngeheim", "", "", ""} << 4 << false;
    }
    void passwordPrompts()
    {
        QFETCH(QList<std::optional<QString>>, answers);
        QFETCH(int, prompts);
        QFETCH(bool, opens);
        QTemporaryDir dir;
        const QString quiz = questionnaireIn(dir.path(), QStringLiteral("Locked.qze"));
        QDir(dir.path()).mkpath(QStringLiteral("Knowledge"));
        QVERIFY(base::saveFileSafely(dir.filePath(QStringLiteral("Knowledge/k1.rtf")), "{\\rtf1 k1}"));
        WriteRequest request;
        request.questionnairePath = quiz;
        // The password is written as typed; as encryptionFollowsThePassword shows, the archive
        // password carries a prefix before it.
        request.password = QStringLiteral("geheim");
        request.includeDocuments = true;
        request.options[Key::Skipping] = true;
        QVERIFY(WritePackage(request).ok());

        QTemporaryDir other;
        const QString copy = other.filePath(QStringLiteral("Locked.zip"));
        QVERIFY(QFile::copy(dir.filePath(QStringLiteral("Locked.zip")), copy));
        base::ScriptedPrompter prompter;
        for (const std::optional<QString> &a : answers)
            prompter.texts.enqueue(a);
        const ReadResult read = ReadPackage(copy);
        QCOMPARE(read.prompts, prompts);
        // Each prompt consumes exactly one queued answer, so whatever remains is the answers never
        // asked for.
        QCOMPARE(prompter.texts.size(), answers.size() - prompts);
        // A prompt that comes again after a wrong answer says so; after Cancel it asks plainly.
        for (int i = 1; i < prompts; ++i)
            QCOMPARE(prompter.textLabels.at(i).startsWith(QStringLiteral("Wrong password. ")),
                     answers.at(i - 1).has_value());
        QCOMPARE(prompter.textLabels.first(), base::InterfaceTexts::line(base::Line::PasswordLabel1Caption));
        if (opens) {
            QCOMPARE(read.status, Status::Ok);
            QCOMPARE(read.lines, twoQuestions());
            QCOMPARE(read.settings, settingsOf({{Key::Skipping, 1}, {Key::TimeLimitValue, 45}}));
            // A correct password unpacks the document folder beside the copy; a wrong one at 425
            // unpacks nothing.
            QCOMPARE(filesBelow(other.path()), (QStringList{"Knowledge/k1.rtf", "Locked.zip"}));
        } else {
            QCOMPARE(read.status, Status::WrongPassword);
            QCOMPARE(read.lines, QStringList{"no quiz"});
            QCOMPARE(read.settings, QList<PackageSetting>());
            QCOMPARE(filesBelow(other.path()), QStringList{"Locked.zip"});
            QCOMPARE(read.message(), QStringLiteral("Authorisation denied!"));
        }
    }

    void wrongPasswordThatPassesTheCipherCheckLoadsNothing()
    {
        // The old cipher checks one byte of the password: about one wrong password in 256 is taken
        // at opening and only the checksum tells. Find such a password and answer with it.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Locked.zip"));
        // Both entries are encrypted with the prefix already in the password, as the reader will
        // form it from a typed answer.
        QVERIFY(makeZip(path, {{"Locked.qze", base::encode1252(base::joinCrLf(twoQuestions())), "Quernright"},
                               {"Locked.ini", "[environment]\r\nsound=0\r\n", "Quernright"}}));
        QString sneaky;
        zip_t *z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, nullptr);
        QVERIFY(z);
        // Tries candidates with the same prefix until libzip accepts one at opening; 20000 tries
        // make a miss unlikely, and the check at 449 fails the test if none is found.
        for (int i = 0; i < 20000 && sneaky.isEmpty(); ++i) {
            const QByteArray candidate = "Quernw" + QByteArray::number(i);
            if (zip_file_t *f = zip_fopen_encrypted(z, "Locked.qze", 0, candidate.constData())) {
                zip_fclose(f);
                // The stored answer lacks the prefix, since the reader prepends it to what the
                // prompter returns.
                sneaky = QStringLiteral("w%1").arg(i);
            }
        }
        zip_close(z);
        QVERIFY(!sneaky.isEmpty());

        base::ScriptedPrompter prompter;
        prompter.texts << sneaky << sneaky << sneaky << sneaky;
        const ReadResult read = ReadPackage(path);
        // All four prompts are used: an answer that passes at opening but fails when the data is
        // checked counts as wrong, and nothing is loaded.
        QCOMPARE(read.prompts, 4);
        QCOMPARE(read.status, Status::WrongPassword);
        QCOMPARE(read.lines, QStringList{"no quiz"});
        QCOMPARE(read.settings, QList<PackageSetting>());
    }

    void encryptionFollowsThePassword_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("encryption");
        QTest::newRow("empty: a plain zip") << "" << int(ZIP_EM_NONE);
        // A typed password switches on traditional PKWARE encryption for every entry rather than
        // AES.
        QTest::newRow("typed: the old cipher") << "abc" << int(ZIP_EM_TRAD_PKWARE);
    }
    void encryptionFollowsThePassword()
    {
        QFETCH(QString, password);
        QFETCH(int, encryption);
        QTemporaryDir dir;
        const QString quiz = questionnaireIn(dir.path(), QStringLiteral("Quiz.qze"));
        QDir(dir.path()).mkpath(QStringLiteral("rtfQuestions/pictures"));
        QVERIFY(base::saveFileSafely(dir.filePath(QStringLiteral("rtfQuestions/pictures/p.bmp")), "BM"));
        WriteRequest request;
        request.questionnairePath = quiz;
        request.password = password;
        request.includeDocuments = true;
        QVERIFY(WritePackage(request).ok());
        const QList<ZipListing> listing = listZip(dir.filePath(QStringLiteral("Quiz.zip")));
        // Three entries: the questionnaire, its generated settings entry and the one picture below
        // rtfQuestions.
        QCOMPARE(listing.size(), 3);
        for (const ZipListing &entry : listing) {
            QCOMPARE(entry.encryption, encryption);
            QCOMPARE(entry.compression, int(ZIP_CM_DEFLATE));
        }
        // Any zip program opens it, with the prefix before the typed password.
        const QStringList test = password.isEmpty() ? QStringList{"-t", "Quiz.zip"}
                                                    : QStringList{"-t", "-P", "Quern" + password, "Quiz.zip"};
        // unzip -t tests every entry, so 0 means all of them decrypt and pass their checksums.
        QCOMPARE(runTool(QStringLiteral("unzip"), test, dir.path()), 0);
        if (!password.isEmpty())
            QVERIFY(runTool(QStringLiteral("unzip"), {"-t", "-P", password, "Quiz.zip"}, dir.path()) != 0);
    }

    void infoZipPackagesOpen()
    {
        QTemporaryDir dir;
        questionnaireIn(dir.path(), QStringLiteral("Bio.qzd"));
        QVERIFY(base::saveFileSafely(dir.filePath(QStringLiteral("Bio.ini")), "[environment]\r\nnofeedback=1\r\n"));
        QDir(dir.path()).mkpath(QStringLiteral("Knowledge"));
        QVERIFY(base::saveFileSafely(dir.filePath(QStringLiteral("Knowledge/zelle.rtf")), "{\\rtf1 Zelle}"));
        // Info-ZIP at its highest compression, with the prefixed password and the Knowledge folder
        // added recursively.
        QCOMPARE(runTool(QStringLiteral("zip"),
                         {"-q", "-9", "-r", "-P", "Quernlehrer", "Bio.zip", "Bio.qzd", "Bio.ini", "Knowledge"},
                         dir.path()),
                 0);
        QTemporaryDir other;
        // The answer is typed without the prefix, as a teacher would.
        const ReadResult read = readWithPassword(copyOfPackage(dir, other), QStringLiteral("lehrer"));
        QCOMPARE(read.status, Status::Ok);
        QCOMPARE(read.prompts, 1);
        QCOMPARE(read.lines, twoQuestions());
        QCOMPARE(read.settings, settingsOf({{Key::NoFeedback, 1}}));
        QCOMPARE(fileBytes(other.filePath(QStringLiteral("Knowledge/zelle.rtf"))), QByteArray("{\\rtf1 Zelle}"));
    }

    void lockedDocumentsReadBackWhole_data()
    {
        // Each non-empty row runs Info-ZIP with these extra options; -0 stores entries without
        // compression.
        QTest::addColumn<QStringList>("zipOptions"); // empty: written by us
        QTest::newRow("ours, deflated") << QStringList();
        QTest::newRow("Info-ZIP, deflated") << QStringList{"-9"};
        QTest::newRow("Info-ZIP, stored") << QStringList{"-0"};
    }
    void lockedDocumentsReadBackWhole()
    {
        // Documents far larger than one read, half noise that does not deflate, must come out byte for
        // byte under the cipher, whichever program wrote them and whether they were deflated or stored.
        QFETCH(QStringList, zipOptions);
        QTemporaryDir dir;
        questionnaireIn(dir.path(), QStringLiteral("Bio.qze"));
        QDir(dir.path()).mkpath(QStringLiteral("Knowledge"));
        QByteArray big;
        QRandomGenerator random(7);
        // Appends either a random base-36 number or a fixed RTF fragment until past 300000 bytes,
        // so about half the content resists deflate; the fixed seed 7 makes every run build the
        // same document.
        while (big.size() < 300000)
            big += random.bounded(2) ? QByteArray::number(random.generate64(), 36) : QByteArray("{\\par Zelle} ");
        const QList<QPair<QString, QByteArray>> documents{
            {"Knowledge/big.rtf", big}, {"Knowledge/empty.rtf", QByteArray()}, {"Knowledge/one.rtf", "x"}};
        for (const auto &[name, bytes] : documents)
            QVERIFY(base::saveFileSafely(dir.filePath(name), bytes));
        if (zipOptions.isEmpty()) {
            WriteRequest request;
            request.questionnairePath = dir.filePath(QStringLiteral("Bio.qze"));
            request.password = QStringLiteral("lehrer");
            request.includeDocuments = true;
            QVERIFY(WritePackage(request).ok());
        } else {
            QCOMPARE(runTool(QStringLiteral("zip"),
                             QStringList{"-q", "-r", "-P", "Quernlehrer"} + zipOptions +
                                 QStringList{"Bio.zip", "Bio.qze", "Knowledge"},
                             dir.path()),
                     0);
        }
        QTemporaryDir other;
        const QString copy = copyOfPackage(dir, other);
        const ReadResult read = readWithPassword(copy, QStringLiteral("lehrer"));
        QCOMPARE(read.status, Status::Ok);
        QCOMPARE(read.lines, twoQuestions());
        // An empty notUnpacked list means every entry was written out.
        QCOMPARE(read.notUnpacked, QStringList());
        for (const auto &[name, bytes] : documents)
            QCOMPARE(fileBytes(other.filePath(name)), bytes);

        // A damaged byte in the middle of the big document is found, and the old copy stays.
        QByteArray zipBytes = fileBytes(copy);
        // Counts from the first occurrence of the name, 200000 bytes in when stored, or 200000 / 3
        // = 66666 when deflated, since compressed data is shorter and the offset must still fall
        // inside the big document's data.
        const qsizetype at = zipBytes.indexOf("big.rtf") + 200000 / (zipOptions == QStringList{"-0"} ? 1 : 3);
        // XOR with a nonzero value always changes the byte.
        zipBytes[at] = char(zipBytes.at(at) ^ 0x5a);
        QVERIFY(base::saveFileSafely(copy, zipBytes));
        const ReadResult damaged = readWithPassword(copy, QStringLiteral("lehrer"));
        // A damaged document does not fail the read: the questionnaire still opens and the
        // document is only listed in notUnpacked.
        QCOMPARE(damaged.status, Status::Ok);
        QVERIFY(damaged.notUnpacked.contains(QStringLiteral("Knowledge/big.rtf")));
        // The copy unpacked by the first read is left untouched rather than replaced by damaged
        // data.
        QCOMPARE(fileBytes(other.filePath(QStringLiteral("Knowledge/big.rtf"))), big);
    }

    void aesPackagesOfOtherProgramsOpen()
    {
        // AES support depends on how libzip was built, so the test is skipped rather than failed
        // without it.
        if (!zip_encryption_method_supported(ZIP_EM_AES_256, 1))
            QSKIP("this libzip has no AES");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Aes.zip"));
        // The password holds non-ASCII letters after the prefix, so reading must encode the typed
        // answer the same way libzip did here.
        QVERIFY(makeZip(path, {{"Aes.qze", base::encode1252(base::joinCrLf(twoQuestions())), "Quernäöü", S_IFREG | 0644,
                                ZIP_EM_AES_256}}));
        base::ScriptedPrompter prompter;
        prompter.texts << QStringLiteral("wrong") << QStringLiteral("äöü");
        const ReadResult read = ReadPackage(path);
        QCOMPARE(read.status, Status::Ok);
        // The wrong answer costs one prompt and the right one opens the package on the second.
        QCOMPARE(read.prompts, 2);
        QCOMPARE(read.lines, twoQuestions());
    }

    void writingIsRefused_data()
    {
        QTest::addColumn<QString>("name"); // the questionnaire path below the folder; empty: none
        QTest::addColumn<bool>("untitled");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("untitled, although a file of the placeholder name exists")
            << "XXX" << true << int(WriteResult::Status::Untitled)
            << "Save the questionnaire under a name before you lock it.";
        QTest::newRow("no name") << "" << false << int(WriteResult::Status::Untitled)
                                 << "Save the questionnaire under a name before you lock it.";
        QTest::newRow("no such file") << "gone.qze" << false << int(WriteResult::Status::QuestionnaireMissing)
                                      << "Could not find the file:\r\n";
    }
    void writingIsRefused()
    {
        QFETCH(QString, name);
        QFETCH(bool, untitled);
        QFETCH(int, status);
        QFETCH(QString, message);
        QTemporaryDir dir;
        questionnaireIn(dir.path(), QStringLiteral("XXX"));
        WriteRequest request;
        request.questionnairePath = name.isEmpty() ? QString() : dir.filePath(name);
        request.untitled = untitled;
        const WriteResult result = WritePackage(request);
        QCOMPARE(int(result.status), status);
        QVERIFY2(result.message().startsWith(message), qPrintable(result.message()));
        // Only the questionnaire XXX remains: a refused write creates no package and no settings
        // file.
        QCOMPARE(filesBelow(dir.path()), QStringList{"XXX"});
    }

    void failedWriteKeepsTheOldPackage()
    {
        QTemporaryDir dir;
        const QString quiz = questionnaireIn(dir.path(), QStringLiteral("Big.qze"));
        QDir(dir.path()).mkpath(QStringLiteral("Knowledge"));
        // Random bytes do not deflate, so the package grows past the limit below.
        QByteArray noise(256 * 1024, Qt::Uninitialized);
        QRandomGenerator random(42);
        // fillRange fills whole 32-bit words; 256 KiB divides by 4 exactly, so every byte is
        // random.
        random.fillRange(reinterpret_cast<quint32 *>(noise.data()), noise.size() / 4);
        QVERIFY(base::saveFileSafely(dir.filePath(QStringLiteral("Knowledge/noise.bin")), noise));
        WriteRequest request;
        request.questionnairePath = quiz;
        // The first package leaves the documents out and so stays small enough to compare against
        // later.
        QVERIFY(WritePackage(request).ok());
        const QByteArray old = fileBytes(dir.filePath(QStringLiteral("Big.zip")));

        // In a child whose disk is full after 64 KB.
        request.includeDocuments = true;
        const QByteArray reply = childtest::inChild([&] {
            const rlimit limit{64 * 1024, 64 * 1024};
            // RLIMIT_FSIZE caps the size of any file the child writes at 64 KiB, making the larger
            // write fail part way.
            setrlimit(RLIMIT_FSIZE, &limit);
            // By default exceeding the limit raises SIGXFSZ and kills the child; ignoring it makes
            // the write fail with an error instead, so WritePackage can report it.
            std::signal(SIGXFSZ, SIG_IGN);
            const WriteResult r = WritePackage(request);
            // The first byte carries success as '1' or '0' and the message follows, so the parent
            // can check both from the child's reply.
            return (r.ok() ? "1" : "0") + r.message().toUtf8();
        });
        QVERIFY2(reply.startsWith('0'), reply.constData());
        QVERIFY2(reply.contains("could not be written"), reply.constData());
        // The earlier package is byte for byte unchanged, so the failed write did not replace it.
        QCOMPARE(fileBytes(dir.filePath(QStringLiteral("Big.zip"))), old);
        // No partial or temporary file is left beside the package either.
        QCOMPARE(filesBelow(dir.path()), (QStringList{"Big.qze", "Big.zip", "Knowledge/noise.bin"}));
    }

    void packageInPlaceOfAFolderIsReported()
    {
        QTemporaryDir dir;
        const QString quiz = questionnaireIn(dir.path(), QStringLiteral("Quiz.qze"));
        // A folder with content stands where the package file would go, so the package cannot be
        // created.
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("Quiz.zip/inside")));
        WriteRequest request;
        request.questionnairePath = quiz;
        const WriteResult result = WritePackage(request);
        QCOMPARE(result.status, WriteResult::Status::Failed);
        QVERIFY(result.message().startsWith(QStringLiteral("The package ") + dir.filePath(QStringLiteral("Quiz.zip"))));
        // The folder and its content survive the failed write.
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("Quiz.zip/inside"))).isDir());
    }

    void documentsArePlainVisibleFiles()
    {
        QTemporaryDir dir;
        const QString quiz = questionnaireIn(dir.path(), QStringLiteral("Docs.qze"));
        QDir d(dir.path());
        d.mkpath(QStringLiteral("knowledge/sub"));
        d.mkpath(QStringLiteral("rtfQuestions/.cache"));
        d.mkpath(QStringLiteral("Other"));
        QVERIFY(base::saveFileSafely(dir.filePath(QStringLiteral("knowledge/a.rtf")), "a"));
        QVERIFY(base::saveFileSafely(dir.filePath(QStringLiteral("knowledge/sub/b.txt")), "b"));
        QVERIFY(base::saveFileSafely(dir.filePath(QStringLiteral("knowledge/.hidden")), "h"));
        QVERIFY(base::saveFileSafely(dir.filePath(QStringLiteral("rtfQuestions/q.htm")), "q"));
        QVERIFY(base::saveFileSafely(dir.filePath(QStringLiteral("rtfQuestions/.cache/c")), "c"));
        QVERIFY(base::saveFileSafely(dir.filePath(QStringLiteral("Other/o.rtf")), "o"));
        // A link to a file outside the folder and at 675 a link to another folder, both to be left
        // out of the package.
        QVERIFY(QFile::link(QStringLiteral("/etc/hostname"), dir.filePath(QStringLiteral("knowledge/link.txt"))));
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("Other")), dir.filePath(QStringLiteral("knowledge/linked"))));

        WriteRequest request;
        request.questionnairePath = quiz;
        // Without includeDocuments only the questionnaire and its settings entry are packed.
        QCOMPARE(WritePackage(request).entries, (QStringList{"Docs.qze", "Docs.ini"}));
        request.includeDocuments = true;
        const WriteResult result = WritePackage(request);
        // Only regular, visible files below knowledge and rtfQuestions are packed: hidden files,
        // hidden folders such as .cache, both links and the Other folder are all skipped, and
        // lower-case knowledge is accepted.
        QCOMPARE(result.entries,
                 (QStringList{"Docs.qze", "Docs.ini", "knowledge/a.rtf", "knowledge/sub/b.txt", "rtfQuestions/q.htm"}));
    }
};

// Builds a main that runs the tests under a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestPackage)
#include "test_package.moc"
