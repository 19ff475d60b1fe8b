/*
 * Builds an A4 report of ranked results, either one ranking list or a data sheet per entry listing
 * the question numbers answered wrongly, and draws it on a printer, into a PDF or onto a page
 * image. The factories `ranking` and `dataSheet` store their rows and call `layOut` once. `layOut`
 * splits the report into pages of bands, each with a top in millimetres and the row and sub-row it
 * shows. `paintPage` draws the bands of one page, turning millimetres into device dots by the
 * device's logical DPI. `print`, `pdf` and `pageImage` all draw through `paintPage`.
 */
#include "ResultsReport.h"

#include <algorithm>

#include <QBuffer>
#include <QFontMetricsF>
#include <QImage>
#include <QLocale>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include "TrainingDb.h"

namespace examora::records {

namespace {

// Band heights and positions in millimetres.
constexpr double PageHeaderHeight = 10.6;
constexpr double ColumnHeaderHeight = 10.6;
constexpr double DetailHeight = 7.1;
constexpr double PageFooterHeight = 8.5;
constexpr double GroupHeaderHeight = 13.2;
constexpr double SubDetailHeight = 5.6;
constexpr double GroupFooterHeight = 3.2;
constexpr double Margin = 10.0;
// Left edges of the rank, name, score, minutes, seconds and date columns; the colon between
// minutes and seconds stands at ColonLeft.
constexpr double ColumnLeft[6] = {0, 19.1, 93.1, 114.3, 127.0, 150.3};
constexpr double ColonLeft = 122.8;
constexpr double SubLeft = 4.0;

// Line widths were set in screen pixels of 1/96 inch.
constexpr double ThickPen = 2 * 25.4 / 96;
constexpr double ThinPen = 25.4 / 96;

QFont reportFont(double points, bool bold = false)
{
    // Arial's measures, which the column positions were made for, where one of its kind is installed.
    QFont font;
    // The families are tried in this order, with the style hint as the last resort.
    font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("Nimbus Sans"),
                      QStringLiteral("Helvetica"), QStringLiteral("DejaVu Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

} // namespace

QString datumDisplayText(const QString &storedDatum)
{
    // A stored date that cannot be read shows as an empty text.
    const QDateTime datum = TrainingDb::datumFromText(storedDatum);
    return datum.isValid() ? QLocale().toString(datum, QStringLiteral("ddd, dd. MMM. yyyy  hh:mm")) : QString();
}

ResultsReport::ResultsReport(Kind kind, ReportTexts texts) : m_kind(kind), m_texts(std::move(texts))
{
    // Padding to six titles keeps `columnTitles.at(c)` in the column header within range; titles
    // beyond the sixth are kept but never drawn.
    while (m_texts.columnTitles.size() < 6)
        m_texts.columnTitles.append(QString());
}

ResultsReport ResultsReport::ranking(const ReportTexts &texts, const QList<RankedRow> &rows)
{
    ResultsReport report(Kind::Ranking, texts);
    report.m_rows = rows;
    report.layOut();
    return report;
}

ResultsReport ResultsReport::dataSheet(const ReportTexts &texts, const QList<DataSheetEntry> &entries)
{
    ResultsReport report(Kind::DataSheet, texts);
    report.m_entries = entries;
    report.layOut();
    return report;
}

QPageLayout ResultsReport::pageLayout()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(Margin, Margin, Margin, Margin),
                       QPageLayout::Millimeter);
}

const RankedRow &ResultsReport::rowAt(int row) const
{
    // A data sheet entry carries its ranked row inside it.
    return m_kind == Kind::Ranking ? m_rows.at(row) : m_entries.at(row).row;
}

void ResultsReport::layOut()
{
    m_pages.clear();
    double y = 0;
    // Records the band at the current y, then moves y down by its height.
    auto add = [&](BandKind kind, double height, int row = -1, int sub = -1) {
        m_pages.last().append(Band{kind, y, row, sub});
        y += height;
    };
    auto startPage = [&] {
        m_pages.append(QList<Band>());
        y = 0;
        add(BandKind::PageHeader, PageHeaderHeight);
        add(BandKind::ColumnHeader, ColumnHeaderHeight);
    };
    // The footer sits at a fixed place at the foot of the page, however far the bands above reach.
    auto finishPage = [&] { m_pages.last().append(Band{BandKind::PageFooter, PageHeight - PageFooterHeight}); };
    // A band that does not fit above the page footer goes to the next page, under its headers.
    auto place = [&](BandKind kind, double height, int row, int sub = -1) {
        // The 1e-9 lets a band that ends exactly at the footer's top stay on its page despite
        // rounding in the sums.
        if (y + height > PageHeight - PageFooterHeight + 1e-9) {
            finishPage();
            startPage();
        }
        add(kind, height, row, sub);
    };

    // A page is always started, so a report without rows still has one page with headers and
    // footer.
    startPage();
    if (m_kind == Kind::Ranking) {
        for (int i = 0; i < m_rows.size(); ++i)
            place(BandKind::Detail, DetailHeight, i);
    } else {
        for (int i = 0; i < m_entries.size(); ++i) {
            // Each entry opens a new page; a long list of wrong questions flows onto further
            // pages, which get the headers again but not the entry's detail line.
            if (i > 0) {
                finishPage();
                startPage();
            }
            place(BandKind::Detail, DetailHeight, i);
            // The heading and its closing line stand also when nothing was answered wrongly.
            place(BandKind::GroupHeader, GroupHeaderHeight, i);
            for (int j = 0; j < m_entries.at(i).wrongQuestions.size(); ++j)
                place(BandKind::SubDetail, SubDetailHeight, i, j);
            place(BandKind::GroupFooter, GroupFooterHeight, i);
        }
    }
    finishPage();
}

void ResultsReport::paintPage(QPainter &painter, int page) const
{
    // An unknown page, or a painter with no device, draws nothing.
    if (page < 0 || page >= m_pages.size() || !painter.device())
        return;
    // The vertical DPI converts both axes.
    const double dotsPerMm = painter.device()->logicalDpiY() / 25.4;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::black);
    for (const Band &band : m_pages.at(page))
        paintBand(painter, band, page, dotsPerMm);
    painter.restore();
}

void ResultsReport::paintBand(QPainter &painter, const Band &band, int page, double dotsPerMm) const
{
    auto mm = [dotsPerMm](double v) { return v * dotsPerMm; };
    auto text = [&](double left, double top, double width, const QFont &font, const QString &s) {
        // A text a little too wide for its place (the date in a wide face) is narrowed; a long name
        // that would run into the next column ends in "…" at its column's end.
        QFont fitted = font;
        const double natural = QFontMetricsF(font, painter.device()).horizontalAdvance(s);
        // Narrowing applies only to a text at most 25% too wide; for example, 110 dots in 100
        // gives stretch int(90.9) − 1 = 89, never below 80. Whatever still overflows, and any
        // wider text, is elided below.
        if (natural > mm(width) && natural * 0.8 <= mm(width))
            fitted.setStretch(std::max(80, int(100 * mm(width) / natural) - 1));
        painter.setFont(fitted);
        const QFontMetricsF metrics(fitted, painter.device());
        const QString shown = metrics.elidedText(s, Qt::ElideRight, mm(width));
        painter.drawText(QRectF(mm(left), mm(band.top + top), mm(width), metrics.height() * 1.2),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, shown);
    };
    auto line = [&](double top, double width, const QColor &colour = Qt::black, Qt::PenStyle style = Qt::SolidLine) {
        // The width is given in millimetres, and the flat cap keeps the line from running past its
        // ends.
        QPen pen(colour, mm(width), style, Qt::FlatCap);
        painter.setPen(pen);
        painter.drawLine(QPointF(0, mm(band.top + top)), QPointF(mm(BandWidth), mm(band.top + top)));
        painter.setPen(Qt::black);
    };
    auto columnWidth = [](int column) {
        // Each column leaves a 1 mm gap before the next; the last runs to the band's width.
        return column < 5 ? ColumnLeft[column + 1] - ColumnLeft[column] - 1 : BandWidth - ColumnLeft[5];
    };

    switch (band.kind) {
    case BandKind::PageHeader:
        text(6.4, 2.1, BandWidth - 6.4, reportFont(12, true), m_texts.title);
        line(8.5, ThickPen);
        break;
    case BandKind::ColumnHeader:
        for (int c = 0; c < 6; ++c)
            text(ColumnLeft[c], 2.1, columnWidth(c), reportFont(10, true), m_texts.columnTitles.at(c));
        line(8.5, ThickPen);
        break;
    case BandKind::Detail: {
        const RankedRow &r = rowAt(band.row);
        const QFont font = reportFont(10);
        text(ColumnLeft[0], 0, columnWidth(0), font, QString::number(r.Rang));
        text(ColumnLeft[1], 0, columnWidth(1), font, r.row.Name);
        text(ColumnLeft[2], 0, columnWidth(2), font, QString::number(r.row.Score));
        // The minutes end at the colon, which gets a slot of its own.
        text(ColumnLeft[3], 0, ColonLeft - ColumnLeft[3], font, QString::number(r.Min));
        text(ColonLeft, 0, ColumnLeft[4] - ColonLeft, font, QStringLiteral(":"));
        text(ColumnLeft[4], 0, columnWidth(4), font, QString::number(r.Sec));
        text(ColumnLeft[5], 0, columnWidth(5), font, datumDisplayText(r.row.Datum));
        // Only the ranking separates its rows with a dotted line.
        if (m_kind == Kind::Ranking)
            line(4.2, ThinPen, Qt::black, Qt::DotLine);
        break;
    }
    case BandKind::GroupHeader:
        line(0, ThickPen);
        text(SubLeft, 6.1, BandWidth - SubLeft, reportFont(10, true), m_texts.incorrectlyAnswered);
        line(11.6, ThickPen, QColor(192, 192, 192));
        break;
    case BandKind::SubDetail:
        text(SubLeft, 0.5, BandWidth - SubLeft, reportFont(10),
             QString::number(m_entries.at(band.row).wrongQuestions.at(band.sub)));
        break;
    case BandKind::GroupFooter:
        line(0.5, ThickPen);
        break;
    case BandKind::PageFooter:
        // Pages are numbered from 1.
        text(88.9, 2.1, BandWidth - 88.9, reportFont(9), QString::number(page + 1));
        break;
    }
}

bool ResultsReport::print(QPagedPaintDevice &device) const
{
    // The layout is set before painting begins, so the painter's origin is the corner inside the
    // 10 mm margins.
    device.setPageLayout(pageLayout());
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    for (int page = 0; page < pageCount(); ++page) {
        // Every page after the first needs a page break; a failed break gives false.
        if (page > 0 && !device.newPage())
            return false;
        paintPage(painter, page);
    }
    return painter.end();
}

QByteArray ResultsReport::pdf() const
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The writer lives only inside this block; its output, finished when `print` ends the
        // painter, is read from the buffer afterwards.
        QPdfWriter writer(&buffer);
        writer.setCreator(QStringLiteral("Examora"));
        writer.setTitle(m_texts.title);
        // At 600 dpi, `paintPage` works with about 23.6 dots per millimetre.
        writer.setResolution(600);
        if (!print(writer))
            return {};
    }
    return buffer.data();
}

QImage ResultsReport::pageImage(int page, double dpi) const
{
    const double dotsPerMm = dpi / 25.4;
    // 210 × 297 mm is A4; at 96 dpi that is 3.78 dots per mm, so the image is 794 × 1123 pixels.
    QImage image(qRound(210 * dotsPerMm), qRound(297 * dotsPerMm), QImage::Format_RGB32);
    // Setting the image's resolution makes its logical DPI, which `paintPage` and the font
    // measures use, match the dpi asked for.
    image.setDotsPerMeterX(qRound(dotsPerMm * 1000));
    image.setDotsPerMeterY(qRound(dotsPerMm * 1000));
    image.fill(Qt::white);
    QPainter painter(&image);
    // The shift by the margins matches the origin a printer gives, so the image shows the page as
    // it prints.
    painter.translate(Margin * dotsPerMm, Margin * dotsPerMm);
    paintPage(painter, page);
    return image;
}

} // namespace examora::records
