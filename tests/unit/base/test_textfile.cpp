#include "base/core/TextFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace examora::base;

class TestTextFile : public QObject
{
    Q_OBJECT

private slots:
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

    void everyByteRoundTrips()
    {
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all.append(char(b));
        QCOMPARE(encode1252(decode1252(all)), all);
    }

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
        const QStringList lines{"** Header **", "", "Ä€"};
        QVERIFY(writeLines1252(path, lines));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("** Header **\r\n\r\n\xc4\x80\r\n"));
        QStringList back;
        QVERIFY(readLines1252(path, back));
        QCOMPARE(back, lines);
    }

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
