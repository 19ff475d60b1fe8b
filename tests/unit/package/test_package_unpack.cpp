/*
 * Checks how ReadPackage unpacks a zip package into the folder that holds it. This covers which
 * entry names safeEntryPath accepts and how it rewrites them, and it checks that refused names,
 * links, devices and an entry named like the package neither write outside that folder nor change
 * the package. It also checks how UnpackLimits bound the entry count and the total bytes. Each
 * test builds its own package with makeZip inside a Layout, then compares ReadResult's status,
 * lines, unpacked and notUnpacked lists with the files actually found below the outer folder. The
 * questionnaire entry ends up in lines and the .ini in settings, and neither appears as a file;
 * other entries become files.
 */
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "ZipFixture.h"
#include "common/ChildProcess.h"
#include "common/FileBytes.h"
#include "package/core/EntryNames.h"
#include "package/core/PackageReader.h"

using namespace examora;
using namespace examora::package;

namespace {

// The two test questions as a packaged questionnaire holds them, CR LF joined and Windows-1252
// encoded. read.lines is compared with twoQuestions, not with these bytes.
const QByteArray kQuiz = base::encode1252(base::joinCrLf(twoQuestions()));

/**
 * A package folder inside an outer folder, so whatever lands outside the package's folder is seen:
 * outer/pkg/Quiz.zip.
 */
struct Layout
{
    // Removed with everything below it when the Layout goes out of scope. Members are initialised
    // in declaration order, so folder can use outer and package can use folder only while they
    // keep this order.
    QTemporaryDir outer;
    QString folder = outer.filePath(QStringLiteral("pkg"));
    QString package = folder + QStringLiteral("/Quiz.zip");
    // Creates only the pkg folder. The package file itself is left to each test.
    Layout() { QDir().mkpath(folder); }
};

} // namespace

class TestPackageUnpack : public QObject
{
    Q_OBJECT

private slots:
    // Accepted names come back with forward slashes, with . parts and doubled separators dropped,
    // and with the trailing separator of a folder kept. A name is refused when it has any .. part,
    // a leading separator, a drive letter with or without a separator, or a control character, or
    // when nothing is left after the dots are dropped. Two dots inside a file name are not a
    // parent part.
    void entryNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("path"); // "-": refused
        QTest::newRow("plain") << "Knowledge/a.rtf"
                               << "Knowledge/a.rtf";
        QTest::newRow("backslashes") << "rtfQuestions\\pics\\b.bmp"
                                     << "rtfQuestions/pics/b.bmp";
        QTest::newRow("dots and doubled separators") << "./Knowledge//./a.rtf"
                                                     << "Knowledge/a.rtf";
        QTest::newRow("folder") << "Knowledge\\sub\\"
                                << "Knowledge/sub/";
        QTest::newRow("two dots inside a name") << "Knowledge/a..rtf"
                                                << "Knowledge/a..rtf";
        QTest::newRow("parent") << "../evil.txt"
                                << "-";
        QTest::newRow("parent with backslashes") << "..\\evil.txt"
                                                 << "-";
        QTest::newRow("parent in the middle") << "Knowledge/../../evil.txt"
                                              << "-";
        QTest::newRow("absolute") << "/etc/evil"
                                  << "-";
        QTest::newRow("absolute with backslash") << "\\evil.txt"
                                                 << "-";
        QTest::newRow("network path") << "\\\\server\\share\\evil.txt"
                                      << "-";
        QTest::newRow("drive letter") << "C:\\evil.txt"
                                      << "-";
        QTest::newRow("drive letter, no separator") << "c:evil.txt"
                                                    << "-";
        QTest::newRow("control character") << "Knowledge/a\nb.rtf"
                                           << "-";
        QTest::newRow("only dots") << "./."
                                   << "-";
        QTest::newRow("empty") << ""
                               << "-";
    }
    void entryNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, path);
        // A refused name gives an empty optional, and value_or turns it into the "-" that the data
        // rows use.
        const std::optional<QString> safe = safeEntryPath(name);
        QCOMPARE(safe.value_or(QStringLiteral("-")), path);
    }

    void hostileEntriesNeverLandOutside_data()
    {
        // mode holds the Unix file type and permission bits stored with the entry. For a link,
        // data is the link target.
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<quint32>("mode");
        QTest::addColumn<QByteArray>("data");
        const quint32 file = S_IFREG | 0644;
        QTest::newRow("parent") << QByteArray("../evil.txt") << file << QByteArray("x");
        QTest::newRow("parent, backslashes") << QByteArray("..\\evil.txt") << file << QByteArray("x");
        QTest::newRow("deeper parent") << QByteArray("Knowledge/../../evil.txt") << file << QByteArray("x");
        QTest::newRow("drive letter") << QByteArray("C:\\evil.txt") << file << QByteArray("x");
        // A Knowledge/link pointing two levels up would reach the outer folder if it were created.
        QTest::newRow("link to a file outside")
            << QByteArray("Knowledge/link") << quint32(S_IFLNK | 0777) << QByteArray("../../evil.txt");
        QTest::newRow("link to a folder outside")
            << QByteArray("rtfQuestions") << quint32(S_IFLNK | 0777) << QByteArray("..");
        QTest::newRow("device") << QByteArray("Knowledge/dev") << quint32(S_IFCHR | 0644) << QByteArray();
        // An entry with the package's own name would overwrite Quiz.zip while it is being read.
        QTest::newRow("the package itself") << QByteArray("Quiz.zip") << file << QByteArray("overwritten");
    }
    void hostileEntriesNeverLandOutside()
    {
        QFETCH(QByteArray, name);
        QFETCH(quint32, mode);
        QFETCH(QByteArray, data);
        Layout l;
        // The refused entry sits between the questionnaire and a good document, so unpacking must
        // carry on past a refusal.
        QList<ZipEntry> entries{{"Quiz.qze", kQuiz}, {name, data, {}, mode}};
        // A second entry that would write through the link if the link had been made.
        if (S_ISLNK(mode))
            entries << ZipEntry{name + "/evil.txt", "through the link"};
        entries << ZipEntry{"Knowledge/good.rtf", "good"};
        QVERIFY(makeZip(l.package, entries));
        // Copy of the package bytes, used afterwards to show that no entry replaced the package.
        const QByteArray package = fileBytes(l.package);
        const ReadResult read = ReadPackage(l.package);
        QCOMPARE(read.status, ReadResult::Status::Ok);
        QCOMPARE(read.lines, twoQuestions());
        // What came after a refused link is a plain file inside, never something reached through it.
        QStringList expected{"pkg/Knowledge/good.rtf", "pkg/Quiz.zip"};
        // For the folder link, for example, rtfQuestions/evil.txt is expected as a real file at
        // pkg/rtfQuestions/evil.txt.
        if (S_ISLNK(mode))
            expected << "pkg/" + QString::fromUtf8(name) + "/evil.txt";
        // Sorted so it lines up with the list filesBelow returns.
        expected.sort();
        QCOMPARE(filesBelow(l.outer.path()), expected);
        QCOMPARE(fileBytes(l.package), package);
        // The refused entry is reported under its raw name from the zip, not under a rewritten
        // path.
        QVERIFY(read.notUnpacked.contains(QString::fromUtf8(name)));
        // One message names them.
        QVERIFY(read.unpackMessage().startsWith(QStringLiteral("These files of the package were not unpacked:\r\n")));
        QVERIFY(read.unpackMessage().contains(QString::fromUtf8(name)));
    }

    // Links made before unpacking, one to a folder outside and one dangling link in place of
    // a.rtf, must not be written through. Both entries land in notUnpacked in zip order, and the
    // other folder stays empty.
    void linkAlreadyBesideThePackageIsNotFollowed()
    {
        Layout l;
        QTemporaryDir elsewhere;
        QVERIFY(QFile::link(elsewhere.path(), l.folder + QStringLiteral("/Knowledge")));
        QVERIFY(QFile::link(elsewhere.filePath(QStringLiteral("target.rtf")), l.folder + QStringLiteral("/a.rtf")));
        QVERIFY(makeZip(l.package, {{"Quiz.qze", kQuiz}, {"Knowledge/x.rtf", "x"}, {"a.rtf", "a"}}));
        const ReadResult read = ReadPackage(l.package);
        QCOMPARE(read.notUnpacked, (QStringList{"Knowledge/x.rtf", "a.rtf"}));
        QCOMPARE(filesBelow(elsewhere.path()), QStringList());
    }

    void documentsKeepTheirFoldersButNoExecuteBits()
    {
        Layout l;
        // The 0755 script keeps its folder path, with backslashes turned into slashes, but must
        // lose every execute bit. The explicit folder entry does not appear in unpacked, which
        // lists files only.
        QVERIFY(makeZip(l.package, {{"Quiz.qze", kQuiz},
                                    {"Quiz.ini", "[environment]\r\nsound=0\r\n"},
                                    {"Knowledge\\sub\\run.sh", "#!/bin/sh\n", {}, S_IFREG | 0755},
                                    {"rtfQuestions/", {}, {}, S_IFDIR | 0755},
                                    {"rtfQuestions/q1.rtf", "{\\rtf1 q}"}}));
        // A document already there is replaced by the package's.
        QDir(l.folder).mkpath(QStringLiteral("rtfQuestions"));
        // An old q1.rtf is put in place before the read, so the compare below shows that the
        // package's copy replaced it.
        QVERIFY(base::saveFileSafely(l.folder + QStringLiteral("/rtfQuestions/q1.rtf"), "old"));
        const ReadResult read = ReadPackage(l.package);
        QCOMPARE(read.unpacked, (QStringList{"Knowledge/sub/run.sh", "rtfQuestions/q1.rtf"}));
        QCOMPARE(read.notUnpacked, QStringList());
        QCOMPARE(read.unpackMessage(), QString());
        QCOMPARE(fileBytes(l.folder + QStringLiteral("/rtfQuestions/q1.rtf")), QByteArray("{\\rtf1 q}"));
        const QFileInfo script(l.folder + QStringLiteral("/Knowledge/sub/run.sh"));
        QVERIFY(script.isFile());
        QVERIFY(!script.isExecutable());
        QVERIFY(!(script.permissions() & (QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther)));
        // The settings were read in memory and never appear as a file.
        QVERIFY(!QFileInfo::exists(l.folder + QStringLiteral("/Quiz.ini")));
    }

    // Columns: the entry and total-byte limits, how many documents of what size the package holds,
    // and how many of them must be unpacked. With 25000 bytes allowed and three 10000-byte
    // documents, two fit, while a third would bring the total to 30000, so it is refused rather
    // than written in part. The questionnaire does not count against maxEntries: a limit of 5
    // unpacks five of eight documents.
    void limitsBoundWhatIsWritten_data()
    {
        QTest::addColumn<int>("maxEntries");
        QTest::addColumn<qint64>("maxBytes");
        QTest::addColumn<int>("documents");
        QTest::addColumn<int>("documentSize");
        QTest::addColumn<int>("unpacked");
        QTest::newRow("entry count") << 5 << qint64(1 << 20) << 8 << 1 << 5;
        QTest::newRow("total size: the document over it is not left half written")
            << 100 << qint64(25000) << 3 << 10000 << 2;
        // One 50,000,000-byte run of a single letter compresses to little but is far over the 1
        // MiB limit, so nothing is unpacked.
        QTest::newRow("a deflate bomb") << 100 << qint64(1 << 20) << 1 << 50000000 << 0;
        // Thirty documents against a limit of three leave 27 refused. The message names twenty of
        // them and sums up the other seven.
        QTest::newRow("many refused, twenty named") << 3 << qint64(1 << 20) << 30 << 1 << 3;
    }
    void limitsBoundWhatIsWritten()
    {
        QFETCH(int, maxEntries);
        QFETCH(qint64, maxBytes);
        QFETCH(int, documents);
        QFETCH(int, documentSize);
        QFETCH(int, unpacked);
        Layout l;
        QList<ZipEntry> entries{{"Quiz.qze", kQuiz}};
        for (int i = 0; i < documents; ++i)
            entries << ZipEntry{"Knowledge/d" + QByteArray::number(i) + ".txt", QByteArray(documentSize, 'z')};
        QVERIFY(makeZip(l.package, entries));
        UnpackLimits limits;
        limits.maxEntries = maxEntries;
        limits.maxTotalBytes = maxBytes;
        const ReadResult read = ReadPackage(l.package, limits);
        QCOMPARE(read.status, ReadResult::Status::Ok);
        QCOMPARE(read.unpacked.size(), unpacked);
        QCOMPARE(read.notUnpacked.size(), documents - unpacked);
        // Below the package folder there are only the package and each unpacked document. Every
        // document has its full size, so a refused one was not left truncated.
        QCOMPARE(filesBelow(l.folder).size(), 1 + unpacked);
        for (const QString &file : filesBelow(l.folder))
            if (file != QLatin1String("Quiz.zip"))
                QCOMPARE(QFileInfo(l.folder + QLatin1Char('/') + file).size(), qint64(documentSize));
        if (documents - unpacked > 20)
            QVERIFY(read.unpackMessage().contains(QStringLiteral("... and %1 more").arg(documents - unpacked - 20)));
    }

    void defaultLimitCountsEntries()
    {
        Layout l;
        QList<ZipEntry> entries{{"Quiz.qze", kQuiz}};
        // Entries with empty data still count one each toward the default maxEntries, so exactly
        // three past it are refused.
        for (int i = 0; i < UnpackLimits{}.maxEntries + 3; ++i)
            entries << ZipEntry{"Knowledge/" + QByteArray::number(i), {}};
        QVERIFY(makeZip(l.package, entries));
        const ReadResult read = ReadPackage(l.package);
        QCOMPARE(read.unpacked.size(), UnpackLimits{}.maxEntries);
        QCOMPARE(read.notUnpacked.size(), 3);
    }

    // The package folder is made unwritable and the read runs in a child process. The child
    // replies with four text lines: the status, the questions joined by |, the settings count and
    // the refused names.
    void readOnlyFolderStillGivesTheQuizAndItsSettings()
    {
        // Run as another user than root, who writes everywhere.
        Layout l;
        QVERIFY(makeZip(l.package, {{"Quiz.qze", kQuiz},
                                    {"Quiz.ini", "[testconditions]\r\ntimelimit=1\r\ntimelimitvalue=10\r\n"},
                                    {"Knowledge/k.rtf", "k"}}));
        // The outer folder and the package stay readable by others, so the child can still reach
        // and open the package after it leaves root.
        QFile::setPermissions(l.package, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
        QFile::setPermissions(l.outer.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                                  QFileDevice::ReadOther | QFileDevice::ExeOther);
        QFile::setPermissions(l.folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                            QFileDevice::ExeOther);
        const QByteArray bytes = childtest::inChild([&] {
            // As root, the child switches to another user id because root could write to the
            // folder anyway. If the switch fails, it replies with nothing and the size check below
            // fails.
            if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
                return QByteArray();
            const ReadResult read = ReadPackage(l.package);
            const QStringList reply{QString::number(int(read.status)), read.lines.join(u'|'),
                                    QString::number(read.settings.size()), read.notUnpacked.join(u'|')};
            return reply.join(u'\n').toUtf8();
        });
        // Write permission is given back to the owner so that the temporary folder can be removed.
        QFile::setPermissions(l.folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        const QStringList reply = QString::fromUtf8(bytes).split(u'\n');
        QCOMPARE(reply.size(), 4);
        QCOMPARE(reply.at(0).toInt(), int(ReadResult::Status::Ok));
        QCOMPARE(reply.at(1), twoQuestions().join(u'|'));
        // Both settings from Quiz.ini are read, even though no document could be unpacked.
        QCOMPARE(reply.at(2), QStringLiteral("2"));
        QCOMPARE(reply.at(3), QStringLiteral("Knowledge/k.rtf"));
        // Only the package is below the folder: the refused document left nothing behind.
        QCOMPARE(filesBelow(l.folder), QStringList{"Quiz.zip"});
    }

    void brokenFiles_data()
    {
        // An empty bytes value means no file is written, which gives the missing case. These
        // messages put CR LF after the colon, unlike the LF the command-line output uses.
        QTest::addColumn<QByteArray>("bytes"); // empty: no file at all
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << QByteArray() << int(ReadResult::Status::FileMissing)
                                 << "Could not find the file:\r\n";
        QTest::newRow("not a zip") << QByteArray("** Questionnaire for Quiz Version 1.0 **\r\n")
                                   << int(ReadResult::Status::NotAPackage) << "This is no valid questionnaire!";
        QTest::newRow("cut short") << QByteArray("PK\x03\x04\x14\x00\x00\x00", 8)
                                   << int(ReadResult::Status::NotAPackage) << "This is no valid questionnaire!";
    }
    void brokenFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, status);
        QFETCH(QString, message);
        Layout l;
        if (!bytes.isEmpty())
            QVERIFY(writeBytes(l.package, bytes));
        const ReadResult read = ReadPackage(l.package);
        QCOMPARE(int(read.status), status);
        QCOMPARE(read.lines, QStringList());
        // Only the start is compared, because the missing-file message goes on with the path.
        QVERIFY(read.message().startsWith(message));
    }

    void damagedQuestionnaireGivesNoQuiz()
    {
        Layout l;
        // Repeated fifty times so that the compressed data stays long enough for the 16 flipped
        // bytes, 40 to 55 bytes past the first occurrence of the name, to fall inside it.
        QVERIFY(makeZip(l.package, {{"Quiz.qze", kQuiz.repeated(50)}}));
        QByteArray bytes = fileBytes(l.package);
        // Spoil the deflated data in the middle of the entry.
        const qsizetype middle = bytes.indexOf("Quiz.qze") + 40;
        for (qsizetype i = middle; i < middle + 16; ++i)
            bytes[i] = char(bytes[i] ^ 0x5a);
        QVERIFY(writeBytes(l.package, bytes));
        const ReadResult read = ReadPackage(l.package);
        // A questionnaire that cannot be inflated is treated as empty, with status EmptyQuiz and
        // the single line no quiz, rather than as NotAPackage.
        QCOMPARE(read.status, ReadResult::Status::EmptyQuiz);
        QCOMPARE(read.lines, QStringList{"no quiz"});
    }
};

QTEST_GUILESS_MAIN(TestPackageUnpack)
#include "test_package_unpack.moc"
