/*
 * Tests document paging and printing. DocumentPages lays a document out under a PageSetup, and
 * selectedPages picks pages by range and parity. renderPages paints the chosen pages through a
 * PageTarget whose newSheet callback starts each further sheet. The helpers paint pages into white
 * images at one resolution and count dark pixels. writePdf output is checked with the external
 * pdfinfo and pdftotext tools through run.
 */
#include <deque>

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "common/FileBytes.h"
#include "richtext/core/PagePrinting.h"
#include "richtext/core/TextProperties.h"

using namespace examora::richtext;

namespace {

/** A document of `pages` pages, each started by a page-break paragraph holding "Page n". */
void fillPages(QTextDocument &document, int pages)
{
    // Page 1's text goes into the document's initial block. Each later page gets a new block whose
    // PageBreak_AlwaysBefore policy puts it on a fresh page.
    QTextCursor cursor(&document);
    for (int page = 1; page <= pages; ++page) {
        if (page > 1) {
            QTextBlockFormat format;
            format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            cursor.insertBlock(format);
        }
        cursor.insertText(QStringLiteral("Page %1").arg(page));
    }
}

// Sheets and reference images share this resolution, so renderPages output and pageImage can be
// compared pixel for pixel.
constexpr double Dpi = 60.0;

QImage blankSheet(const PageSetup &setup)
{
    // Converts millimetres to pixels: 210 x 297 mm at 60 dpi is round(496.06) x round(701.57) =
    // 496 x 702.
    QImage image(qRound(setup.paperMm.width() / 25.4 * Dpi), qRound(setup.paperMm.height() / 25.4 * Dpi),
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

/** The page painted alone, as a reference for what a job's sheet must show. */
QImage pageImage(const DocumentPages &pages, int page)
{
    QImage image = blankSheet(pages.setup());
    QPainter painter(&image);
    // Maps 254 painting units onto one inch at Dpi, i.e. one unit per tenth of a millimetre.
    painter.scale(Dpi / 254.0, Dpi / 254.0);
    pages.paintPage(painter, page);
    return image;
}

int inkIn(const QImage &image, const QRect &area)
{
    int ink = 0;
    // Clipping to the image first means an area reaching past the edge reads no pixel outside it.
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (qGray(image.pixel(x, y)) < 160)
                ++ink;
    return ink;
}

QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // A timeout, a failed start or a non-zero exit gives "<failed: ...>" with the tool's error
    // output, which then appears in the failing check's message.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QStringLiteral("<failed: %1>").arg(QString::fromLocal8Bit(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

class TestPagePrinting : public QObject
{
    Q_OBJECT

private slots:
    void pagesChosenForAJob_data();
    void pagesChosenForAJob();
    void sheetsCarryTheirOwnPageNumbers();
    void pageNumberSitsAboveTheBottomEdge();
    void breaksStartPages_data();
    void breaksStartPages();
    void hiddenTextIsNotPrintedAndTheDocumentIsUntouched();
    void impossibleMarginsStillMakeProgress();
    void pdfHasEveryPageAndItsNumbers();
    void pdfToAMissingFolderFailsAndSaysSo();
};

void TestPagePrinting::pagesChosenForAJob_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    // Parity 0 keeps every page, 1 odd pages and 2 even pages, as the rows below show.
    QTest::addColumn<int>("parity");
    QTest::addColumn<QList<int>>("pages");

    // Seven pages throughout.
    QTest::newRow("all") << 1 << INT_MAX << 0 << QList<int>{1, 2, 3, 4, 5, 6, 7};
    QTest::newRow("3 to 5, odd") << 3 << 5 << 1 << QList<int>{3, 5};
    QTest::newRow("3 to 5, even") << 3 << 5 << 2 << QList<int>{4};
    QTest::newRow("single even page, odd pages: no job") << 2 << 2 << 1 << QList<int>{};
    QTest::newRow("single odd page, even pages: no job") << 3 << 3 << 2 << QList<int>{};
    QTest::newRow("single page 3, all") << 3 << 3 << 0 << QList<int>{3};
    // Ranges are clipped to pages 1..7: a start below 1 reads as 1, an end past 7 as 7, and a
    // range wholly past the end gives nothing.
    QTest::newRow("range past the end") << 9 << 12 << 0 << QList<int>{};
    QTest::newRow("range running over the end") << 6 << 9999 << 0 << QList<int>{6, 7};
    QTest::newRow("from below 1") << -4 << 2 << 0 << QList<int>{1, 2};
}

void TestPagePrinting::pagesChosenForAJob()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, parity);
    QFETCH(QList<int>, pages);

    QTextDocument document;
    fillPages(document, 7);
    const DocumentPages laidOut(document, PageSetup{});
    QCOMPARE(laidOut.pageCount(), 7);
    QCOMPARE(laidOut.selectedPages(PageSelection{from, to, PageParity(parity)}), pages);
}

void TestPagePrinting::sheetsCarryTheirOwnPageNumbers()
{
    // Pages 3 to 5 with odd pages: two sheets showing pages 3 and 5 with their own numbers, not 1 and 2.
    QTextDocument document;
    fillPages(document, 6);
    PageSetup setup;
    setup.pageNumbers = true;
    const DocumentPages pages(document, setup);

    // A deque keeps existing elements in place when new ones are appended, so the image the
    // painter is bound to never moves.
    std::deque<QImage> sheets;
    sheets.push_back(blankSheet(setup));
    QPainter painter(&sheets.back());
    PageTarget target;
    target.painter = &painter;
    target.dpi = Dpi;
    // Ends painting on the finished sheet, appends a blank one and reports whether painting could
    // begin on it; two pages must lead to exactly one call.
    target.newSheet = [&] {
        painter.end();
        sheets.push_back(blankSheet(setup));
        return painter.begin(&sheets.back());
    };
    QVERIFY(renderPages(pages, PageSelection{3, 5, PageParity::Odd}, target));
    painter.end();

    QCOMPARE(int(sheets.size()), 2);
    // Each sheet must match its page painted alone, pixel for pixel.
    QCOMPARE(sheets[0], pageImage(pages, 3));
    QCOMPARE(sheets[1], pageImage(pages, 5));
    QVERIFY(sheets[0] != pageImage(pages, 1));

    // Nothing to print starts nothing.
    int newSheets = 0;
    QImage unused = blankSheet(setup);
    QPainter other(&unused);
    // The fields are, in order, painter, dpi and newSheet; the callback counts its calls and
    // always returns true.
    PageTarget none{&other, Dpi, [&] { return ++newSheets > 0; }};
    // Page 2 alone with odd parity selects nothing, so renderPages must return false, never ask
    // for a sheet and leave the image blank.
    QVERIFY(!renderPages(pages, PageSelection{2, 2, PageParity::Odd}, none));
    QCOMPARE(newSheets, 0);
    QCOMPARE(inkIn(unused, unused.rect()), 0);
}

void TestPagePrinting::pageNumberSitsAboveTheBottomEdge()
{
    QTextDocument document;
    document.setPlainText(QStringLiteral("One page"));
    PageSetup setup;
    setup.pageNumbers = true;
    const QImage numbered = pageImage(DocumentPages(document, setup), 1);
    setup.pageNumbers = false;
    const QImage plain = pageImage(DocumentPages(document, setup), 1);

    // One millimetre is about 2.362 pixels. The middle of 105 mm is column 248 and 15 mm above the
    // bottom of 297 mm is row 666, so the box spans columns 239 to 257 and rows 665 to 676.
    const double pixelsPerMm = Dpi / 25.4;
    const int centre = qRound(105 * pixelsPerMm);
    const int top = qRound((297 - 15) * pixelsPerMm);
    const QRect numberBox(centre - qRound(4 * pixelsPerMm), top - 1, qRound(8 * pixelsPerMm), qRound(5 * pixelsPerMm));
    QVERIFY(inkIn(numbered, numberBox) > 0);
    // The same box stays blank without page numbers, so its ink must come from the number.
    QCOMPARE(inkIn(plain, numberBox), 0);
    // Centred: nothing of the number lies left of the middle's neighbourhood or above its line.
    QCOMPARE(inkIn(numbered, QRect(0, top - 1, centre - qRound(4 * pixelsPerMm), numberBox.height())), 0);
    // Rows 642 to 662, a 9 mm band just above the number, must hold no ink across the full width.
    QCOMPARE(inkIn(numbered, QRect(0, top - qRound(10 * pixelsPerMm), numbered.width(), qRound(9 * pixelsPerMm))), 0);
}

void TestPagePrinting::breaksStartPages_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pages");

    QTest::newRow("no break") << QStringLiteral("one") << 1;
    QTest::newRow("form feeds inside a paragraph") << QStringLiteral("one\ftwo\fthree") << 3;
    // A form feed that ends a paragraph followed by a new paragraph counts as one break, giving
    // two pages rather than three.
    QTest::newRow("form feed at the end of a paragraph") << QStringLiteral("one\f\ntwo") << 2;
}

void TestPagePrinting::breaksStartPages()
{
    QFETCH(QString, text);
    QFETCH(int, pages);

    QTextDocument document;
    document.setPlainText(text);
    QCOMPARE(DocumentPages(document, PageSetup{}).pageCount(), pages);
    // Paging must leave the text, form feeds included, exactly as it was.
    QCOMPARE(document.toPlainText(), text);
}

void TestPagePrinting::hiddenTextIsNotPrintedAndTheDocumentIsUntouched()
{
    QTextDocument document;
    QTextCursor cursor(&document);
    cursor.insertText(QStringLiteral("Shown "));
    QTextCharFormat hidden;
    hidden.setProperty(TextProperty::Hidden, true);
    // A long run of wide letters would clearly show on the page if any of it were painted.
    cursor.insertText(QStringLiteral("WWWWWWWWWWWWWWWWWWWW"), hidden);
    const int undoSteps = document.availableUndoSteps();

    QTextDocument shownOnly;
    shownOnly.setPlainText(QStringLiteral("Shown "));

    PageSetup setup;
    QCOMPARE(pageImage(DocumentPages(document, setup), 1), pageImage(DocumentPages(shownOnly, setup), 1));
    QCOMPARE(document.toPlainText(), QStringLiteral("Shown WWWWWWWWWWWWWWWWWWWW"));
    // An unchanged undo count shows that paging made no undoable edit.
    QCOMPARE(document.availableUndoSteps(), undoSteps);
}

void TestPagePrinting::impossibleMarginsStillMakeProgress()
{
    // Margins wider than the paper and a picture taller than a page must neither hang nor lose text.
    QTextDocument document;
    QTextCursor cursor(&document);
    for (int i = 0; i < 60; ++i)
        cursor.insertText(QStringLiteral("Line %1\n").arg(i));
    QTextImageFormat tall;
    document.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("tall")),
                         QImage(100, 5000, QImage::Format_RGB32));
    tall.setName(QStringLiteral("tall"));
    cursor.insertImage(tall);
    cursor.insertText(QStringLiteral("\nLast line"));

    PageSetup setup;
    setup.margins = {400, 400, 300, 300};
    const DocumentPages pages(document, setup);
    // The page count is bounded on both sides, and ink on the last page shows the final content
    // was still placed.
    QVERIFY(pages.pageCount() > 1);
    QVERIFY(pages.pageCount() < 1000);
    const QImage last = pageImage(pages, pages.pageCount());
    QVERIFY(inkIn(last, last.rect()) > 0);
}

void TestPagePrinting::pdfHasEveryPageAndItsNumbers()
{
    QTemporaryDir dir;
    QTextDocument document;
    fillPages(document, 3);
    PageSetup setup;
    setup.pageNumbers = true;
    const QString path = dir.filePath(QStringLiteral("pages.pdf"));
    QString error;
    QVERIFY2(writePdf(document, setup, path, QStringLiteral("Three pages"), &error), qPrintable(error));

    // pdfinfo must report three pages, the title string passed to writePdf, and a size of 595 by
    // 841 or 842 points, so rounding either way passes.
    const QString info = run(QStringLiteral("pdfinfo"), {path});
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\b"))), qPrintable(info));
    QVERIFY2(info.contains(QStringLiteral("Three pages")), qPrintable(info));
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+595(\\.\\d+)? x 84[12]"))),
             qPrintable(info));
    for (int page = 1; page <= 3; ++page) {
        const QString text = run(QStringLiteral("pdftotext"),
                                 {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                  QString::number(page), QStringLiteral("-layout"), path, QStringLiteral("-")})
                                 .simplified();
        // Each page, extracted alone with whitespace collapsed, must read "Page n n": the body
        // text, then the printed page number.
        QCOMPARE(text, QStringLiteral("Page %1 %1").arg(page));
    }

    // One paragraph running over several pages: every word on the pages, in order. (Qt's text layout
    // also emits the line above a page's top edge, clipped away: it cannot be seen, so only order counts.)
    QTextDocument longOne;
    QStringList words;
    for (int i = 0; i < 3000; ++i)
        words << QStringLiteral("w%1").arg(i);
    longOne.setPlainText(words.join(u' '));
    setup.pageNumbers = false;
    QVERIFY2(writePdf(longOne, setup, path, {}, &error), qPrintable(error));
    QStringList found;
    // Keeping only the first occurrence of each word ignores a repeated line, but any lost or
    // reordered word still makes found differ from words.
    for (const QString &word : run(QStringLiteral("pdftotext"), {path, QStringLiteral("-")})
                                   .split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        if (!found.contains(word))
            found << word;
    QCOMPARE(found, words);
}

void TestPagePrinting::pdfToAMissingFolderFailsAndSaysSo()
{
    QTemporaryDir dir;
    QTextDocument document;
    document.setPlainText(QStringLiteral("text"));
    QString error;
    // A path under folders that do not exist must make writePdf return false and fill error.
    QVERIFY(!writePdf(document, PageSetup{}, dir.filePath(QStringLiteral("no/such/folder/out.pdf")), {}, &error));
    QVERIFY(!error.isEmpty());
}

QTEST_MAIN(TestPagePrinting)
#include "test_page_printing.moc"
