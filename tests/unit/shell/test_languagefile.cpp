#include <sys/stat.h>

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "TestPaths.h"
#include "base/core/InterfaceTexts.h"
#include "common/FileBytes.h"
#include "shell/core/LanguageFile.h"

using examora::shell::LanguageFile;

namespace {

/** A language file's bytes: the header (or another first line), the name in line 11, `count` lines. */
QByteArray languageBytes(int count, const QByteArray &first = "** Language file Version 1.8 for Examora **",
                         const QByteArray &lineEnd = "\r\n")
{
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes += (i == 0    ? first
                  : i == 11 ? QByteArray("Fran\xe7"
                                         "ais")
                            : "line " + QByteArray::number(i)) +
                 lineEnd;
    return bytes;
}

} // namespace

class TestLanguageFile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { examora::base::InterfaceTexts::applyEnglish(); }

    void validity_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("valid");
        QTest::newRow("368 lines") << languageBytes(368) << true;
        QTest::newRow("368 lines, LF only")
            << languageBytes(368, "** Language file Version 1.8 for Examora **", "\n") << true;
        QTest::newRow("368 lines, CR only")
            << languageBytes(368, "** Language file Version 1.8 for Examora **", "\r") << true;
        QTest::newRow("no break after the last line") << languageBytes(368).chopped(2) << true;
        QTest::newRow("369 lines") << languageBytes(369) << false;
        QTest::newRow("367 lines") << languageBytes(367) << false;
        QTest::newRow("an empty line at the end is a line") << languageBytes(368) + "\r\n" << false;
        QTest::newRow("header in other case")
            << languageBytes(368, "** LANGUAGE FILE VERSION 1.8 FOR EXAMORA **") << false;
        QTest::newRow("other version") << languageBytes(368, "** Language file Version 1.7 for Examora **") << false;
        QTest::newRow("empty") << QByteArray() << false;
    }
    void validity()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, valid);
        QTemporaryDir dir;
        const QString path = dir.filePath("Francais.lgex");
        QVERIFY(writeBytes(path, bytes));
        const LanguageFile file = LanguageFile::read(path);
        QCOMPARE(file.ok(), valid);
        if (valid) {
            QCOMPARE(file.languageName(), QStringLiteral("Français"));
            QCOMPARE(file.lines().size(), 368);
        } else {
            QCOMPARE(file.message(), QStringLiteral("This is no valid language file for this version of Examora!"));
        }
    }

    void missingFileAndNoFile()
    {
        QTemporaryDir dir;
        const QString missing = dir.filePath("none.lgex");
        QCOMPARE(LanguageFile::read(missing).status(), LanguageFile::Status::FileMissing);
        QCOMPARE(LanguageFile::read(missing).message(), QStringLiteral("Could not find the file:\r\n") + missing);
        // A pipe is refused without being opened, so nothing waits for a writer.
        const QString fifo = dir.filePath("pipe.lgex");
        QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QCOMPARE(LanguageFile::read(fifo).status(), LanguageFile::Status::Invalid);
        QCOMPARE(LanguageFile::read(dir.path()).status(), LanguageFile::Status::Invalid);
    }

    void terminalCheck()
    {
        QTemporaryDir dir;
        const QString good = dir.filePath("Francais.lgex");
        const QString bad = dir.filePath("Bad.lgex");
        QVERIFY(writeBytes(good, languageBytes(368)));
        QVERIFY(writeBytes(bad, languageBytes(369)));
        QProcess p;
        p.start(QStringLiteral(EXAMORA_BIN_DIR "/examora-cli"), {"language", "check", good});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()), QStringLiteral("Français, 368 lines\n"));
        p.start(QStringLiteral(EXAMORA_BIN_DIR "/examora-cli"), {"language", "check", bad});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 2);
        QCOMPARE(QString::fromUtf8(p.readAllStandardError()),
                 QStringLiteral("This is no valid language file for this version of Examora!\n"));
    }
};

QTEST_GUILESS_MAIN(TestLanguageFile)
#include "test_languagefile.moc"
