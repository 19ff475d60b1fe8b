/*
 * Checks the paper table, unit conversion and paper-size lookup of PaperSizes, then TMetafileList
 * as a page store that records QPicture pages either in memory or in a temporary file. Each store
 * test compares a page read back with the bytes of the picture that was added, so a page read from
 * a shifted or stale position shows up as a byte mismatch. Before each test, init points TMPDIR at
 * one temporary directory, and that is where the store's file must appear. The full-disk test runs
 * in a child process because it lowers the file size limit for the whole process.
 */
#include <csignal>
#include <sys/resource.h>

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPicture>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "common/ChildProcess.h"
#include "richtext/core/MetafileList.h"
#include "richtext/core/PaperSizes.h"

using namespace examora::richtext;

namespace {

/** A page whose recorded data grows with `lines`, marked with `mark` so pages differ. */
QPicture pictureOf(int mark, int lines = 1)
{
    QPicture picture;
    QPainter painter(&picture);
    for (int i = 0; i < lines; ++i)
        painter.drawText(QPoint(10, 20 + i * 12), QStringLiteral("page %1 line %2").arg(mark).arg(i));
    painter.end();
    return picture;
}

QByteArray bytesOf(const QPicture &picture)
{
    // Copies the recorded bytes, so a comparison still holds after the store reuses its cached
    // page object for another page.
    return QByteArray(picture.data(), picture.size());
}

} // namespace

class TestPageStore : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(m_temp.isValid());
        // The store's file is expected under TMPDIR, so clearingDeletesTheTemporaryFile finds it
        // inside m_temp.
        qputenv("TMPDIR", QFile::encodeName(m_temp.path()));
    }

    void paperTableCarriesThePrinterNumbers()
    {
        QList<int> numbers;
        for (int i = 0; i < PaperTypeCount; ++i)
            numbers.append(paperSize(TPaperType(i)).paperNumber);
        QList<int> expected;
        // 1 to 68 without 48 and 49 gives 66 numbers; with 256 appended that makes 67, the count
        // checked below.
        for (int n = 1; n <= 68; ++n)
            if (n != 48 && n != 49)
                expected.append(n);
        expected.append(256);
        QCOMPARE(numbers, expected);
        QCOMPARE(PaperTypeCount, 67);
        // A custom paper has no fixed size, so converting it gives an empty QSize.
        QCOMPARE(paperSizeIn(TPaperType::pCustom, TUnits::mmLoMetric, 96), QSize());
    }

    void convertUnits_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("ppi");
        QTest::addColumn<TUnits>("from");
        QTest::addColumn<TUnits>("to");
        QTest::addColumn<int>("expected");
        QTest::newRow("0.1 mm to 0.01 mm") << 2100 << 96 << TUnits::mmLoMetric << TUnits::mmHiMetric << 21000;
        QTest::newRow("twips to points") << 1440 << 96 << TUnits::mmTWIPS << TUnits::mmPoints << 72;
        QTest::newRow("an inch in 0.1 mm") << 1000 << 96 << TUnits::mmHiEnglish << TUnits::mmLoMetric << 254;
        // 2100 tenths of a millimetre is 210 mm; 210 / 25.4 × 96 = 793.7, which rounds to 794.
        QTest::newRow("A4 width in screen pixels") << 2100 << 96 << TUnits::mmLoMetric << TUnits::mmPixel << 794;
        QTest::newRow("pixels back at 300 ppi") << 300 << 300 << TUnits::mmPixel << TUnits::mmLoEnglish << 100;
        // 125 hundredths of a millimetre is 12.5 tenths, so the half rounds up to 13, 12.4 rounds
        // down to 12, and -12.5 goes away from zero to -13.
        QTest::newRow("a half rounds up") << 125 << 96 << TUnits::mmHiMetric << TUnits::mmLoMetric << 13;
        QTest::newRow("below a half rounds down") << 124 << 96 << TUnits::mmHiMetric << TUnits::mmLoMetric << 12;
        QTest::newRow("negative half away from zero") << -125 << 96 << TUnits::mmHiMetric << TUnits::mmLoMetric << -13;
        // 32767 twips is 32767 / 1440 inch, or 57797.4 hundredths of a millimetre, which rounds to
        // 57797.
        QTest::newRow("largest paper without overflow")
            << 32767 << 96 << TUnits::mmTWIPS << TUnits::mmHiMetric << 57797;
        // At 0 pixels per inch a pixel value converts to 0.
        QTest::newRow("no pixels per inch") << 100 << 0 << TUnits::mmPixel << TUnits::mmLoMetric << 0;
    }

    void convertUnits()
    {
        QFETCH(int, value);
        QFETCH(int, ppi);
        QFETCH(TUnits, from);
        QFETCH(TUnits, to);
        QFETCH(int, expected);
        QCOMPARE(ConvertUnits(value, ppi, from, to), expected);
    }

    void paperTypeOfSize_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<TUnits>("units");
        QTest::addColumn<TPaperType>("expected");
        QTest::newRow("A4 in 0.1 mm") << 2100 << 2970 << TUnits::mmLoMetric << TPaperType::pA4;
        QTest::newRow("square is custom") << 2000 << 2000 << TUnits::mmLoMetric << TPaperType::pCustom;
        QTest::newRow("letter in 0.1 mm") << 2159 << 2794 << TUnits::mmLoMetric << TPaperType::pLetter;
        QTest::newRow("letter in 0.01 in") << 850 << 1100 << TUnits::mmLoEnglish << TPaperType::pLetter;
        QTest::newRow("A4 in 0.01 mm") << 21000 << 29700 << TUnits::mmHiMetric << TPaperType::pA4;
        QTest::newRow("A3 in points") << 842 << 1191 << TUnits::mmPoints << TPaperType::pA3;
        // Only an exact size picks a paper: one tenth of a millimetre off A4 is already custom.
        QTest::newRow("A4 a tenth off") << 2101 << 2970 << TUnits::mmLoMetric << TPaperType::pCustom;
        QTest::newRow("A2, the largest ISO size") << 4200 << 5940 << TUnits::mmLoMetric << TPaperType::pA2;
    }

    void paperTypeOfSize()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(TUnits, units);
        QFETCH(TPaperType, expected);
        QCOMPARE(examora::richtext::paperTypeOfSize(width, height, units, 96), expected);
    }

    void storage_data()
    {
        QTest::addColumn<bool>("useTempFile");
        QTest::newRow("memory") << false;
        QTest::newRow("temporary file") << true;
    }

    // Reuses the memory/file column, so the test runs once for each kind of storage.
    void pagesReadBackInAnyOrder_data() { storage_data(); }
    void pagesReadBackInAnyOrder()
    {
        QFETCH(bool, useTempFile);
        TMetafileList store;
        store.setUseTempFile(useTempFile);
        // Each successful add emits changed once: 5 pages give 5 signals.
        QSignalSpy changed(&store, &TMetafileList::changed);
        QList<QByteArray> written;
        for (int i = 0; i < 5; ++i) {
            // Page i has i + 1 lines, so every page has a different length, and a wrong offset
            // reads wrong bytes.
            written.append(bytesOf(pictureOf(i, i + 1)));
            QVERIFY(store.add(pictureOf(i, i + 1)));
        }
        QCOMPARE(store.count(), 5);
        QCOMPARE(changed.count(), 5);
        // The order jumps backwards, reads page 4 twice and reaches both ends, so the store must
        // be able to reach any page. After each read, the cached index is the page just read.
        for (int i : {3, 0, 4, 4, 1, 2}) {
            QPicture *page = store.page(i);
            QVERIFY(page);
            QCOMPARE(bytesOf(*page), written[i]);
            QCOMPARE(store.cachedIndex(), i);
        }
        // An index past the last page or below zero gives null rather than a page.
        QVERIFY(!store.page(5));
        QVERIFY(!store.page(-1));
        // Only file storage has a temporary file name.
        QCOMPARE(store.tempFileName().isEmpty(), !useTempFile);
    }

    void rewritingACachedPageKeepsTheOthers_data()
    {
        QTest::addColumn<bool>("useTempFile");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("lines");
        // 40 lines makes the rewritten page longer than the original 5-line pages and 0 lines
        // makes it shorter. Index 3 is the last page, with no later pages to move.
        QTest::newRow("longer, memory") << false << 1 << 40;
        QTest::newRow("longer, file") << true << 1 << 40;
        QTest::newRow("shorter, memory") << false << 0 << 0;
        QTest::newRow("shorter, file") << true << 0 << 0;
        QTest::newRow("last page longer") << true << 3 << 40;
        QTest::newRow("last page shorter") << false << 3 << 0;
    }

    void rewritingACachedPageKeepsTheOthers()
    {
        QFETCH(bool, useTempFile);
        QFETCH(int, index);
        QFETCH(int, lines);
        TMetafileList store;
        store.setUseTempFile(useTempFile);
        QList<QByteArray> expected;
        for (int i = 0; i < 4; ++i) {
            expected.append(bytesOf(pictureOf(i, 5)));
            QVERIFY(store.add(pictureOf(i, 5)));
        }
        const qint64 sizeBefore = store.streamSize();

        QPicture *cached = store.page(index);
        QVERIFY(cached);
        *cached = pictureOf(100 + index, lines);
        expected[index] = bytesOf(*cached);
        QVERIFY(store.cachedPageChanged());

        qint64 total = 0;
        for (const QByteArray &bytes : expected)
            total += bytes.size();
        // After the rewrite the stream is exactly the sum of the page sizes, so the pages after
        // the rewritten one moved with no gap or overlap.
        QCOMPARE(store.streamSize(), total);
        QVERIFY(lines > 5 ? store.streamSize() > sizeBefore : store.streamSize() < sizeBefore);
        // Reading from the last page to the first checks each later page at its moved position.
        for (int i = expected.size() - 1; i >= 0; --i) {
            QPicture *page = store.page(i);
            QVERIFY2(page, qPrintable(QString::number(i)));
            QCOMPARE(bytesOf(*page), expected[i]);
        }
    }

    void clearingDeletesTheTemporaryFile()
    {
        TMetafileList store;
        store.setUseTempFile(true);
        QVERIFY(store.add(pictureOf(1)));
        const QString file = store.tempFileName();
        // The file name starts with PP and the file lies in the directory that init set as TMPDIR.
        QVERIFY(QFileInfo(file).fileName().startsWith(u"PP"));
        QCOMPARE(QFileInfo(file).absolutePath(), QDir(m_temp.path()).absolutePath());
        QVERIFY(QFileInfo::exists(file));
        QSignalSpy changed(&store, &TMetafileList::changed);
        // Clearing emits changed once, leaves no pages and removes the file from disk.
        store.clear();
        QCOMPARE(changed.count(), 1);
        QCOMPARE(store.count(), 0);
        QVERIFY(!QFileInfo::exists(file));
        QVERIFY(!store.page(0));
        QVERIFY(store.add(pictureOf(2))); // a cleared store records again
        QCOMPARE(store.count(), 1);
    }

    void switchingStorageKeepsThePages()
    {
        TMetafileList store;
        QList<QByteArray> expected;
        for (int i = 0; i < 3; ++i) {
            expected.append(bytesOf(pictureOf(i, i + 2)));
            QVERIFY(store.add(pictureOf(i, i + 2)));
        }
        // Page 1 is cached before the switch, so the stream must move to the file while a page is
        // held in the cache.
        QVERIFY(store.page(1));
        QVERIFY(store.setUseTempFile(true));
        const QString file = store.tempFileName();
        QVERIFY(QFileInfo::exists(file));
        // Moving to the file writes the whole stream there, so the file size equals the stream
        // size.
        QCOMPARE(QFileInfo(file).size(), store.streamSize());
        for (int i = 0; i < 3; ++i)
            QCOMPARE(bytesOf(*store.page(i)), expected[i]);
        // Going back to memory deletes the file and clears its name. A page added afterwards must
        // leave the three earlier pages intact; they are read back in reverse.
        QVERIFY(store.setUseTempFile(false));
        QVERIFY(!QFileInfo::exists(file));
        QVERIFY(store.tempFileName().isEmpty());
        QVERIFY(store.add(pictureOf(3)));
        for (int i = 2; i >= 0; --i)
            QCOMPARE(bytesOf(*store.page(i)), expected[i]);
    }

    void longDocumentInAFileReadsPageByPage()
    {
        TMetafileList store;
        store.setUseTempFile(true);
        // 2000 single-line pages in the file; each is read back by its index and compared with a
        // freshly drawn copy.
        for (int i = 0; i < 2000; ++i)
            QVERIFY(store.add(pictureOf(i)));
        QCOMPARE(store.count(), 2000);
        for (int i = 0; i < 2000; ++i) {
            QPicture *page = store.page(i);
            QVERIFY2(page, qPrintable(QString::number(i)));
            QCOMPARE(bytesOf(*page), bytesOf(pictureOf(i)));
        }
    }

    void aFullDiskKeepsThePagesRecorded()
    {
        // In a child, the file size limit plays a disk that fills up while pages are added.
        const QByteArray reply = childtest::inChild([] {
            // Ignoring SIGXFSZ makes a write past the file size limit fail with an error instead
            // of ending the child.
            std::signal(SIGXFSZ, SIG_IGN);
            TMetafileList store;
            store.setUseTempFile(true);
            if (!store.add(pictureOf(0)))
                return QByteArray("the first page was refused");
            // The limit allows about three first-page sizes, so one of the next 99 adds must fail.
            const rlimit limit{rlim_t(store.streamSize() * 3), rlim_t(store.streamSize() * 3)};
            setrlimit(RLIMIT_FSIZE, &limit);
            int added = 1;
            while (added < 100 && store.add(pictureOf(added)))
                ++added;
            // The loop must stop before 100 pages, and the count must hold only the pages that
            // were actually added.
            if (added == 100 || store.count() != added)
                return QByteArray("no failure seen or a failed page counted");
            // A failed add must not leave the stream longer than the limit allows.
            if (store.streamSize() > qint64(limit.rlim_cur))
                return QByteArray("the stream grew beyond the disk");
            for (int i = 0; i < added; ++i)
                if (!store.page(i) || bytesOf(*store.page(i)) != bytesOf(pictureOf(i)))
                    return QByteArray("page unreadable after the failure: ") + QByteArray::number(i);
            return QByteArray("ok");
        });
        // The child replies "ok" or names the first problem it found.
        QCOMPARE(reply, QByteArray("ok"));
    }

private:
    // QTEST_MAIN makes a single test object, so this directory serves the whole run; init only
    // points TMPDIR at it again before each test.
    QTemporaryDir m_temp;
};

QTEST_MAIN(TestPageStore)
#include "test_page_store.moc"
