/*
 * Tests for results reports and the training database behind them. ResultsReport builds ranking
 * and data-sheet reports from generated learners; the tests check how the report splits them into
 * pages of typed bands, that its PDF holds that many pages, and that rendered page images show
 * rules, text and blank space at fixed millimetre positions. One test fills TrainingDb tables with
 * raw SQL and checks its questionnaire-file and wrong-answer queries.
 */
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "common/SqlConnection.h"
#include "records/core/ResultsReport.h"
#include "records/core/TrainingDb.h"

using namespace examora::records;
using Band = ResultsReport::BandKind;

namespace {

/** The pages of a PDF file as Qt's writer and other programs count them: its page objects. */
int pdfPages(const QByteArray &pdf)
{
    // The negative lookahead keeps the page-tree object "/Type /Pages" from being counted along
    // with the pages.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?!s)"));
    return int(QString::fromLatin1(pdf).count(page));
}

ReportTexts texts()
{
    return ReportTexts{QStringLiteral("Data sheet: Physics.qzd, from 1/10/24 to 3/11/24"),
                       {"Rank", "Name", "% correct", "Min", "Sec", "Date"},
                       QStringLiteral("INCORRECTLY ANSWERED QUESTIONS")};
}

QList<RankedRow> rows(int n)
{
    // Learner i gets score 100 - i % 100, so the scores fall as i grows (0 gets 100, 1 gets 99),
    // and each name fills both %1 markers with i, giving "Learner 3,3".
    QList<RankingRow> plain;
    for (int i = 0; i < n; ++i)
        plain.append(
            RankingRow{QStringLiteral("Learner %1,%1").arg(i), 100 - i % 100, 125, "2024-03-05 09:30:15", i + 1});
    return rankRows(plain);
}

QList<DataSheetEntry> entries(const QList<int> &wrongCounts)
{
    // Entry i is paired with ranked row i, so the wrong-answer lists follow ranking order.
    const QList<RankedRow> ranked = rows(int(wrongCounts.size()));
    QList<DataSheetEntry> out;
    for (int i = 0; i < wrongCounts.size(); ++i) {
        QList<qint64> wrong;
        // Wrong question numbers run from 1 up to the count, so {0, 3} gives an empty list and
        // then [1, 2, 3].
        for (int q = 1; q <= wrongCounts.at(i); ++q)
            wrong.append(q);
        out.append(DataSheetEntry{ranked.at(i), wrong});
    }
    return out;
}

QList<Band> kinds(const ResultsReport &report, int page)
{
    QList<Band> out;
    // Only the kinds are kept, so whole page layouts can be compared as lists.
    for (const ResultsReport::Band &b : report.bands(page))
        out.append(b.kind);
    return out;
}

void saveShot(const QImage &image, const QString &name)
{
    const QString folder = qEnvironmentVariable("EXAMORA_SCREENSHOT_DIR");
    // The image is written only when the variable names a folder, so normal runs leave no files
    // behind.
    if (!folder.isEmpty())
        image.save(folder + u'/' + name + QStringLiteral(".png"));
}

/** Dark pixels of one row of an image between two x positions. */
int darkInRow(const QImage &image, int y, int x0, int x1, int below = 128)
{
    int n = 0;
    // Pixels with a gray level below the threshold count as dark. x0 is included and x1 is not.
    for (int x = x0; x < x1; ++x)
        n += qGray(image.pixel(x, y)) < below;
    return n;
}

} // namespace

class TestResultsReport : public QObject
{
    Q_OBJECT

private slots:
    void questionnaireFilesAndWrongAnswers()
    {
        // A fresh temporary directory keeps each run's database apart from the others.
        QTemporaryDir dir;
        TrainingDb db(dir.path());
        QVERIFY(db.createMissingTables());
        {
            SqlConnection sql(db.filePath());
            QVERIFY(sql.exec("INSERT INTO Namen VALUES (1, 'Anna,1', 'b.qze'), (2, 'Ben,2', 'a.qzd'), "
                             "(3, 'Cleo,3', 'b.qze')"));
            QVERIFY(sql.exec("INSERT INTO Dat VALUES (1, 1, '2024-03-05 09:00:00', 50, 10, 4, 2, 1), "
                             "(2, 2, '2024-03-05 09:00:00', 100, 10, 4, 0, 1)"));
            // Stored out of question order, a question asked twice, and another exercise's wrong row.
            QVERIFY(sql.exec("INSERT INTO SplStand VALUES (1, 1, 4, 1, 1, 0), (2, 1, 2, 1, 0, 0), "
                             "(3, 1, 1, 1, 1, 0), (4, 1, 4, 1, 1, 0), (5, 2, 3, 1, 1, 0)"));
        }
        // The file names come back sorted, and b.qze appears once although two learners use it.
        QCOMPARE(db.questionnaireFiles().value(), (QStringList{"a.qzd", "b.qze"}));
        // Rows with 0 in the fifth column are left out, and the rest come back in question order
        // with the repeat kept. An exercise with no rows gives an empty list, not an error.
        QCOMPARE(db.wrongQuestionNumbers(1).value(), (QList<qint64>{1, 4, 4}));
        QCOMPARE(db.wrongQuestionNumbers(2).value(), (QList<qint64>{3}));
        QCOMPARE(db.wrongQuestionNumbers(99).value(), QList<qint64>());
    }

    void rankingPages_data()
    {
        QTest::addColumn<int>("rowCount");
        QTest::addColumn<int>("pages");
        QTest::newRow("no rows: the headings alone") << 0 << 1;
        // With 34 rows per page, 35 spills onto a second page and 69 (34 + 34 + 1) needs three.
        QTest::newRow("a full page") << 34 << 1;
        QTest::newRow("one more") << 35 << 2;
        QTest::newRow("three pages") << 69 << 3;
    }
    void rankingPages()
    {
        QFETCH(int, rowCount);
        QFETCH(int, pages);
        const ResultsReport report = ResultsReport::ranking(texts(), rows(rowCount));
        QCOMPARE(report.pageCount(), pages);
        int next = 0;
        for (int p = 0; p < pages; ++p) {
            const QList<ResultsReport::Band> bands = report.bands(p);
            QCOMPARE(bands.first().kind, Band::PageHeader);
            QCOMPARE(bands.at(1).kind, Band::ColumnHeader);
            QCOMPARE(bands.last().kind, Band::PageFooter);
            // The footer starts 8.5 mm above the bottom of the page on every page.
            QCOMPARE(bands.last().top, ResultsReport::PageHeight - 8.5);
            for (const ResultsReport::Band &b : bands) {
                if (b.kind != Band::Detail)
                    continue;
                // Row indices carry on across pages without gaps, and the check after the loop
                // proves each row appears exactly once.
                QCOMPARE(b.row, next++);
                // Each 7.1 mm detail row must end above the footer. The 1e-9 allows for
                // floating-point rounding.
                QVERIFY(b.top + 7.1 <= ResultsReport::PageHeight - 8.5 + 1e-9);
            }
        }
        QCOMPARE(next, rowCount);
    }

    void dataSheetGivesEveryExerciseItsPages()
    {
        // No wrong answers, three, and more than a page holds.
        const ResultsReport report = ResultsReport::dataSheet(texts(), entries({0, 3, 60}));
        // One page each for the exercises with 0 and 3 wrong answers, and two for the 60, split 40
        // + 20.
        QCOMPARE(report.pageCount(), 4);
        const QList<Band> head{Band::PageHeader, Band::ColumnHeader};
        const QList<Band> first{Band::PageHeader,  Band::ColumnHeader, Band::Detail,
                                Band::GroupHeader, Band::GroupFooter,  Band::PageFooter};
        QCOMPARE(kinds(report, 0), first);
        const QList<Band> second{Band::PageHeader,  Band::ColumnHeader, Band::Detail,
                                 Band::GroupHeader, Band::SubDetail,    Band::SubDetail,
                                 Band::SubDetail,   Band::GroupFooter,  Band::PageFooter};
        QCOMPARE(kinds(report, 1), second);
        // The long list goes on under the headings of the next page; the numbers keep their order.
        QCOMPARE(kinds(report, 2).count(Band::SubDetail), 40);
        QCOMPARE(kinds(report, 3).count(Band::SubDetail), 20);
        QCOMPARE(kinds(report, 3).mid(0, 2), head);
        QVERIFY(!kinds(report, 3).contains(Band::Detail));
        QCOMPARE(kinds(report, 3).at(kinds(report, 3).size() - 2), Band::GroupFooter);
        // The continued list picks up at wrong answer 40, the first one the previous page could
        // not hold.
        QCOMPARE(report.bands(3).at(2).sub, 40);
        // Each exercise starts its own page, so the detail row on page p is row p.
        for (int p = 0; p < 3; ++p)
            QCOMPARE(report.bands(p).at(2).row, p);

        // A data sheet with no entries still gives one page.
        QCOMPARE(ResultsReport::dataSheet(texts(), {}).pageCount(), 1);
    }

    void pdfHoldsThePages_data()
    {
        QTest::addColumn<bool>("dataSheet");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("pages");
        QTest::newRow("empty ranking") << false << 0 << 1;
        QTest::newRow("ranking of 35") << false << 35 << 2;
        QTest::newRow("data sheet of 3") << true << 3 << 3;
    }
    void pdfHoldsThePages()
    {
        QFETCH(bool, dataSheet);
        QFETCH(int, count);
        QFETCH(int, pages);
        const ResultsReport report = dataSheet ? ResultsReport::dataSheet(texts(), entries(QList<int>(count, 2)))
                                               : ResultsReport::ranking(texts(), rows(count));
        const QByteArray pdf = report.pdf();
        QVERIFY(pdf.startsWith("%PDF"));
        QCOMPARE(pdfPages(pdf), pages);
        // 595 points is the width of A4 (210 mm) in PDF units.
        QVERIFY(pdf.contains("/MediaBox [0 0 595"));
    }

    void pagesShowTheirBands()
    {
        const double dpi = 100;
        const double dpm = dpi / 25.4;
        // Paper millimetres become pixel rows after a 10 mm top margin. At 100 dpi, dpm is about
        // 3.937, so y(8.5) = round(18.5 * 3.937) = 73.
        auto y = [&](double mmFromPrintTop) { return qRound((10 + mmFromPrintTop) * dpm); };
        // These bounds (47 and 780 pixels) mark the edges of the band, so a full rule needs more
        // than 733 * 9 / 10 = 659 dark pixels.
        const int left = qRound(12 * dpm), right = qRound(198 * dpm);

        const ResultsReport ranking = ResultsReport::ranking(texts(), rows(3));
        const QImage page = ranking.pageImage(0, dpi);
        QCOMPARE(page.size(), QSize(qRound(210 * dpm), qRound(297 * dpm)));
        saveShot(page, QStringLiteral("report-ranking"));
        // The title's ink, the heavy rules under the title and under the column headings.
        QVERIFY(darkInRow(page, y(2.1 + 2), left, right) > 0);
        QVERIFY(darkInRow(page, y(8.5), left, right) > (right - left) * 9 / 10);
        QVERIFY(darkInRow(page, y(10.6 + 8.5), left, right) > (right - left) * 9 / 10);
        // A dotted rule under each row: broken, yet across the band.
        const int dots = darkInRow(page, y(21.2 + 4.2), left, right, 200);
        QVERIFY2(dots > (right - left) / 5 && dots < (right - left) * 9 / 10, qPrintable(QString::number(dots)));
        // The page number in the footer, nothing below the last row down to it.
        int footerInk = 0;
        // Only a strip between 98.9 and 110 mm from the paper's left edge is searched, where the
        // page number is expected.
        for (int r = y(268.5 + 2.1); r < y(277); ++r)
            footerInk += darkInRow(page, r, qRound((10 + 88.9) * dpm), qRound((10 + 100) * dpm));
        QVERIFY(footerInk > 0);
        // From 1 mm below the third row (43.5 mm) down to the footer, every row must be blank.
        for (int r = y(21.2 + 3 * 7.1 + 1); r < y(268.5); ++r)
            QCOMPARE(darkInRow(page, r, left, right), 0);

        // The page of an exercise without wrong answers: its heading between the black and the silver rule.
        const ResultsReport sheet = ResultsReport::dataSheet(texts(), entries({0, 2}));
        const QImage empty = sheet.pageImage(0, dpi);
        saveShot(empty, QStringLiteral("report-datasheet-page1"));
        saveShot(sheet.pageImage(1, dpi), QStringLiteral("report-datasheet-page2"));
        // The group heading starts 28.3 mm below the print top, after the single 7.1 mm detail
        // row.
        const double group = 21.2 + 7.1;
        QVERIFY(darkInRow(empty, y(group), left, right) > (right - left) * 9 / 10);
        int heading = 0;
        for (double mm = group + 6.5; mm < group + 10; mm += 0.25)
            heading += darkInRow(empty, y(mm), qRound(14 * dpm), right);
        QVERIFY(heading > 0);
        const QRgb silver = empty.pixel((left + right) / 2, y(group + 11.6));
        // A grey pixel near 192 with equal red and blue is taken as the silver rule, as opposed to
        // black or a colour.
        QVERIFY2(qAbs(qRed(silver) - 192) < 24 && qRed(silver) == qBlue(silver),
                 qPrintable(QString::number(silver, 16)));
        QVERIFY(darkInRow(empty, y(group + 13.2 + 0.5), left, right) > (right - left) * 9 / 10);
        // No dotted rule under the row on a data sheet.
        QCOMPARE(darkInRow(empty, y(21.2 + 4.2), qRound(120 * dpm), qRound(150 * dpm), 200), 0);
    }

    void longNamesStayInTheirColumn()
    {
        const QList<RankedRow> ranked =
            rankRows({RankingRow{QString(80, u'W') + QStringLiteral(",1"), 55, 61, "2024-03-05 09:30:15", 1}});
        const QImage page = ResultsReport::ranking(texts(), ranked).pageImage(0, 100);
        const double dpm = 100 / 25.4;
        // Between the end of the name column and the score there is a clear gap.
        int ink = 0;
        // Across the first 4 mm of the row, the 0.8 mm strip at 92.2 mm must stay free of ink, so
        // the name has to be clipped before it.
        for (int r = qRound((10 + 21.2) * dpm); r < qRound((10 + 21.2 + 4) * dpm); ++r)
            ink += darkInRow(page, r, qRound((10 + 92.2) * dpm), qRound((10 + 93.0) * dpm));
        QCOMPARE(ink, 0);
    }
};

// The moc include below is needed because a Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestResultsReport)
#include "test_results_report.moc"
