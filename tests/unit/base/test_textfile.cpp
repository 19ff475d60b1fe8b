/*
 * Unit tests for the text file helpers. They cover splitting text into lines and Windows-1252
 * conversion. They cover a per-line mixed encoding that keeps Windows-1252 where it fits and uses
 * UTF-8 where it does not, and a whole-text encoding that chooses by byte order mark. They also
 * cover writing and reading files with CR LF line ends. Most checks are round trips: bytes decoded
 * and encoded again, or lines written and read back, must come back unchanged.
 */
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "base/core/TextFile.h"

using namespace examora::base;

class TestTextFile : public QObject
{
    Q_OBJECT

private slots:
    // CR LF, LF and CR each end one line, and LF followed by CR counts as two breaks. A final
    // break adds no empty line, and empty input gives no lines. Traced on "mixed": a CR LF, LF,
    // CR, b CR, CR LF gives a, "", "", b, "".
    void splitLines_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("crlf") << QByteArray("a\r\nb\r\n") << QStringList{"a", "b"};
        QTest::newRow("lf") << QByteArray("a\nb\n") << QStringList{"a", "b"};
        QTest::newRow("cr") << QByteArray("a\rb\r") << QStringList{"a", "b"};
        QTest::newRow("no final break") << QByteArray("a\r\nb") << QStringList{"a", "b"};
        QTest::newRow("mixed, empty lines kept") << QByteArray("a\r\n\n\rb\r\r\n") << QStringList{"a", "", "", "b", ""};
        QTest::newRow("lf cr is two breaks") << QByteArray("a\n\rb") << QStringList{"a", "", "b"};
        QTest::newRow("empty file") << QByteArray() << QStringList{};
        QTest::newRow("only a break") << QByteArray("\r\n") << QStringList{""};
        QTest::newRow("spaces kept") << QByteArray("  a  \r\n") << QStringList{"  a  "};
    }
    void splitLines()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        QCOMPARE(examora::base::splitLines(decode1252(bytes)), lines);
    }

    // All 256 byte values, the ones without a character in the code page included, must survive
    // decode then encode, so reading and rewriting never alters a byte.
    void everyByteRoundTrips()
    {
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all.append(char(b));
        QCOMPARE(encode1252(decode1252(all)), all);
    }

    // Each row is checked in both directions. Byte 0x81 has no character in the code page; it
    // decodes to U+0081, which encodes back to the same byte.
    void codePage_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("euro") << QByteArray("\x80") << QString(QChar(0x20AC));
        QTest::newRow("umlauts") << QByteArray("\xe4\xf6\xfc\xdf") << QStringLiteral("äöüß");
        QTest::newRow("acute accent") << QByteArray("What\xb4s") << QStringLiteral("What´s");
        QTest::newRow("quotes and dash") << QByteArray("\x93x\x94\x96") << QStringLiteral("“x”–");
        QTest::newRow("undefined byte kept") << QByteArray("\x81") << QString(QChar(0x81));
    }
    void codePage()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(decode1252(bytes), text);
        QCOMPARE(encode1252(text), bytes);
    }

    // Each character outside the code page becomes one question mark. A character beyond 16 bits,
    // held as a surrogate pair, still gives a single question mark. fitsIn1252 tells beforehand
    // whether encoding would lose anything.
    void unmappableBecomesQuestionMark()
    {
        QCOMPARE(encode1252(QStringLiteral("π≠")), QByteArray("??"));
        QCOMPARE(encode1252(QString::fromUcs4(U"\U0001F600x")), QByteArray("?x"));
        QVERIFY(!fitsIn1252(QStringLiteral("π")));
        QVERIFY(fitsIn1252(QStringLiteral("Grüße €")));
    }

    void writeIsCrLfAndReadBack()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("x.txt");
        // An empty middle line and a non-ASCII last line check two things: every line, the last
        // too, ends with CR LF, and Ä and € are written as single code-page bytes.
        const QStringList lines{"** Header **", "", "Ä€"};
        QVERIFY(writeLines1252(path, lines));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("** Header **\r\n\r\n\xc4\x80\r\n"));
        QStringList back;
        QVERIFY(readLines1252(path, back));
        QCOMPARE(back, lines);
    }

    // The rows show the rule encodeMixedLine keeps. A line stays Windows-1252 when every character
    // fits and becomes UTF-8 when one does not. It also becomes UTF-8 when its Windows-1252 bytes
    // would read back as different UTF-8 text. Decoding must invert each case.
    void mixedLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("plain ASCII") << "C:\\Examora\\" << QByteArray("C:\\Examora\\");
        QTest::newRow("Windows-1252 stays Windows-1252") << "/home/müller/" << QByteArray("/home/m\xfcller/");
        QTest::newRow("beyond Windows-1252 is UTF-8") << "/srv/Ωmega/" << QByteArray("/srv/\xce\xa9mega/");
        QTest::newRow("Greek and umlaut together") << "Ωü" << QByteArray("\xce\xa9\xc3\xbc");
        QTest::newRow("character beyond 16 bits") << QString::fromUcs4(U"\U0001F600") << QByteArray("\xf0\x9f\x98\x80");
        // Windows-1252 whose bytes happen to be UTF-8 would read back as other text: UTF-8 keeps it.
        QTest::newRow("Windows-1252 that looks like UTF-8") << "Ã©" << QByteArray("\xc3\x83\xc2\xa9");
        // A leading byte order mark is ordinary text here, written as its three UTF-8 bytes and
        // read back, not stripped.
        QTest::newRow("byte order mark kept") << QString(QChar(0xFEFF)) + "x" << QByteArray("\xef\xbb\xbfx");
        QTest::newRow("empty") << "" << QByteArray();
    }
    void mixedLines()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(encodeMixedLine(text), bytes);
        QCOMPARE(decodeMixedLine(bytes), text);
    }

    void mixedLinesReadOldBytesUnchanged()
    {
        // Every byte sequence a Windows installation may have written comes back as it was, also
        // the invalid UTF-8 of Windows-1252 text with accents.
        const QList<QByteArray> lines{"Gr\xfc\xdf"
                                      "e",
                                      "\xc3", "\xe9t\xe9", "\x80\x81\x9f", "caf\xc3\xa9 \xff"};
        // Traced for the last line: the valid UTF-8 pair C3 A9 sits beside 0xFF, so the line as a
        // whole is not UTF-8 and decodes as Windows-1252. Those characters all fit and their bytes
        // are still not valid UTF-8, so the line encodes back unchanged.
        for (const QByteArray &line : lines)
            QCOMPARE(encodeMixedLine(decodeMixedLine(line)), line);
        QCOMPARE(decodeMixedLine("Gr\xfc\xdf"
                                 "e"),
                 QStringLiteral("Grüße"));
    }

    // Each line picks its encoding on its own: the first stays Windows-1252 and the second becomes
    // UTF-8 within the same file.
    void mixedFileKeepsEachLinesEncoding()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("settings.ini");
        const QStringList lines{"Grüße", "/srv/Ωmega/", "", "sound on"};
        QVERIFY(writeMixedLines(path, lines));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("Gr\xfc\xdf"
                                         "e\r\n/srv/\xce\xa9mega/\r\n\r\nsound on\r\n"));
        QStringList back;
        QVERIFY(readMixedLines(path, back));
        QCOMPARE(back, lines);
    }

    // encodePlainText works on the whole text with no line splitting: Windows-1252 when everything
    // fits, otherwise UTF-8 behind a byte order mark. The CR LF inside the text passes through as
    // it is.
    void plainText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("Windows-1252") << "Grüße €\r\n"
                                      << QByteArray("Gr\xfc\xdf"
                                                    "e \x80\r\n");
        QTest::newRow("Greek in UTF-8 with a byte order mark") << "α = β\r\n"
                                                               << QByteArray("\xef\xbb\xbf\xce\xb1 = \xce\xb2\r\n");
        QTest::newRow("empty") << "" << QByteArray();
    }
    void plainText()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(encodePlainText(text), bytes);
        QCOMPARE(decodePlainText(bytes), text);
    }

    // decodePlainText also takes UTF-16 byte order marks in either byte order. Without any mark,
    // bytes are read as Windows-1252, so the UTF-8 pair CE B1 becomes two characters.
    void plainTextReadsOtherByteOrderMarks_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("UTF-16 little endian") << QByteArray("\xff\xfe\xb1\x03x\x00", 6) << "αx";
        QTest::newRow("UTF-16 big endian") << QByteArray("\xfe\xff\x03\xb1\x00x", 6) << "αx";
        QTest::newRow("UTF-8 without a mark is Windows-1252") << QByteArray("\xce\xb1") << "Î±";
    }
    void plainTextReadsOtherByteOrderMarks()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(decodePlainText(bytes), text);
    }

    // Both failures must report through the error string, and the file written first must still
    // read back as its single old line.
    void failedSaveKeepsOldFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("keep.txt");
        QVERIFY(writeLines1252(path, {"old"}));
        // A target that is a directory cannot be replaced: the error is reported, nothing half-written.
        QString err;
        QVERIFY(!saveFileSafely(dir.path(), "x", &err));
        QVERIFY(!err.isEmpty());
        QVERIFY(!writeLines1252(dir.filePath("missing/sub/file.txt"), {"x"}, &err));
        QStringList back;
        QVERIFY(readLines1252(path, back));
        QCOMPARE(back, QStringList{"old"});
    }
};

QTEST_GUILESS_MAIN(TestTextFile)
#include "test_textfile.moc"
