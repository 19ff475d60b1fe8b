/*
 * Checks how saves behave when the disk fills up, by giving a process a file-size limit of
 * FileLimit bytes so that any write past it fails with EFBIG. saveInFullDisk runs a save callback
 * under that limit in a child and passes back a success flag and the error text. The parent then
 * checks three things: a failing save leaves the old file and no other file behind, a small save
 * is written whole, and the command-line converter reports the failure and exits with 2.
 */
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "TestPaths.h"
#include "base/core/TextFile.h"
#include "common/ChildProcess.h"
#include "common/FileBytes.h"

using examora::base::saveFileSafely;
using examora::base::writeLines1252;

namespace {

/** The largest file a process limited with fileLimit may write: writes beyond fail as on a full disk. */
constexpr rlim_t FileLimit = 4096;

/** In the child: writes past FileLimit fail with EFBIG instead of killing the process. */
void limitFileSize()
{
    // Both the soft and the hard limit are set to FileLimit; the limit applies to this process and
    // is kept by any process it starts.
    const rlimit limit{FileLimit, FileLimit};
    setrlimit(RLIMIT_FSIZE, &limit);
    // By default SIGXFSZ ends the process, so the failing write would never return its error to
    // the save.
    std::signal(SIGXFSZ, SIG_IGN);
}

struct ChildResult
{
    bool saved = true;
    QString error;
};

/** Runs a save in a child process whose disk is "full" after FileLimit bytes. */
ChildResult saveInFullDisk(const std::function<bool(QString *)> &save)
{
    // The reply is one flag byte, '1' or '0', followed by the error text as UTF-8, e.g. "0File too
    // large" for a failed save.
    const QByteArray reply = childtest::inChild([&] {
        limitFileSize();
        QString error;
        const bool ok = save(&error);
        return (ok ? QByteArray("1") : QByteArray("0")) + error.toUtf8();
    });
    // A reply not starting with '1', an empty one included, counts as a failed save; mid(1) drops
    // the flag byte.
    return ChildResult{reply.startsWith('1'), QString::fromUtf8(reply.mid(1))};
}

} // namespace

class TestFullDisk : public QObject
{
    Q_OBJECT

private slots:
    void saveThatDoesNotFitKeepsTheOldFile_data()
    {
        QTest::addColumn<int>("size");
        // Under the save's write buffer, just over the limit, and well past the buffer.
        QTest::newRow("8 KB") << 8192;
        // 4097 bytes is the smallest size the limit rejects.
        QTest::newRow("limit + 1") << int(FileLimit) + 1;
        QTest::newRow("100 KB") << 100 * 1024;
    }
    void saveThatDoesNotFitKeepsTheOldFile()
    {
        QFETCH(int, size);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Examora.ini"));
        const QByteArray old = "old settings\r\n";
        // The old file is written in the test process, which has no size limit.
        QVERIFY(saveFileSafely(path, old));

        const ChildResult r =
            saveInFullDisk([&](QString *error) { return saveFileSafely(path, QByteArray(size, 'x'), error); });
        QVERIFY(!r.saved);
        QVERIFY2(r.error.contains(QLatin1String("File too large")), qPrintable(r.error));
        // The failed save must leave the old bytes in place.
        QCOMPARE(fileBytes(path), old);
        // Nothing is left behind beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"Examora.ini"});
    }

    void saveThatFitsIsWhole()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("small.txt"));
        // Two lines ended by CRLF make six bytes, far under FileLimit, so this save must complete.
        const ChildResult r = saveInFullDisk([&](QString *error) { return writeLines1252(path, {"a", "b"}, error); });
        QVERIFY2(r.saved, qPrintable(r.error));
        QCOMPARE(fileBytes(path), QByteArray("a\r\nb\r\n"));
    }

    void terminalConvertSaysSoAndKeepsTheOldFile()
    {
        QTemporaryDir dir;
        const QString in = dir.filePath(QStringLiteral("in.rtf"));
        const QString out = dir.filePath(QStringLiteral("out.txt"));
        // A thousand 21-character lines make the text written out run far past FileLimit.
        QByteArray rtf = "{\\rtf1\\ansi ";
        for (int i = 0; i < 1000; ++i)
            rtf += "Line of the worksheet\\par ";
        rtf += "}";
        QVERIFY(saveFileSafely(in, rtf));
        QVERIFY(saveFileSafely(out, "old"));

        QProcess p;
        // The limit is set in the started process before the converter runs, so only its writes
        // are capped.
        p.setChildProcessModifier(limitFileSize);
        p.start(QStringLiteral(EXAMORA_BIN_DIR "/examora-cli"), {"rtf", "convert", in, out});
        QVERIFY(p.waitForFinished(60000));
        const QString err = QString::fromUtf8(p.readAllStandardError());
        // The converter must exit with 2 and name the output file and the system's error text, not
        // a generic "Unknown error".
        QCOMPARE(p.exitCode(), 2);
        QVERIFY2(err.contains(out) && err.contains(QLatin1String("File too large")), qPrintable(err));
        QVERIFY2(!err.contains(QLatin1String("Unknown error")), qPrintable(err));
        QCOMPARE(fileBytes(out), QByteArray("old"));
    }
};

QTEST_GUILESS_MAIN(TestFullDisk)
#include "test_fulldisk.moc"
