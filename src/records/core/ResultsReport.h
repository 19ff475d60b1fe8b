#pragma once

#include <QByteArray>
#include <QList>
#include <QPageLayout>
#include <QString>
#include <QStringList>

#include "RankingExport.h"

class QImage;
class QPagedPaintDevice;
class QPainter;

namespace examora::records {

/** The texts a printed results report shows, in the language in force when it is made. */
struct ReportTexts
{
    QString title;               ///< the heading of every page
    QStringList columnTitles;    ///< the results grid's six column titles, in grid order
    QString incorrectlyAnswered; ///< the heading over an exercise's wrongly answered questions
};

/** One exercise of the data sheet with the numbers of its wrongly answered questions. */
struct DataSheetEntry
{
    RankedRow row;
    QList<qint64> wrongQuestions;
};

/** `Datum` as the grid and the reports show it ("ddd, dd. MMM. yyyy  hh:mm" in the system's words). */
QString datumDisplayText(const QString &storedDatum);

/**
 * A printed results report: the ranking list (one line per ranked exercise) or the data sheet (a page
 * of its own for every exercise, with its wrongly answered questions). The pages are laid out once,
 * in millimetres on A4 portrait with 10 mm margins; they are painted onto any paged device (a printer,
 * a PDF file, a preview) or into an image.
 *
 * Every page has the title and column headings at the top and the page number at the bottom; a
 * report without rows still has its one page.
 */
class ResultsReport
{
public:
    static ResultsReport ranking(const ReportTexts &texts, const QList<RankedRow> &rows);
    static ResultsReport dataSheet(const ReportTexts &texts, const QList<DataSheetEntry> &entries);

    /** A4 portrait, 10 mm on every side. */
    static QPageLayout pageLayout();
    /** The printed width inside the margins, in millimetres. */
    static constexpr double BandWidth = 190.0;
    static constexpr double PageHeight = 277.0;

    int pageCount() const { return int(m_pages.size()); }

    /**
     * Paints one page (from 0). The painter's origin is the top-left corner of the printed area and
     * its device's logical resolution gives the millimetre.
     */
    void paintPage(QPainter &painter, int page) const;
    /** Puts the page layout on the device and paints every page; false when the device cannot be
     *  painted on (a PDF file that cannot be opened). */
    bool print(QPagedPaintDevice &device) const;
    /** The whole report as a PDF file's bytes; empty when it could not be made. */
    QByteArray pdf() const;
    /** One page, margins included, at dpi dots per inch on white. */
    QImage pageImage(int page, double dpi) const;

    // What the layout put where, for the preview and the tests: the bands in printing order.
    enum class BandKind
    {
        PageHeader,
        ColumnHeader,
        Detail,
        GroupHeader,
        SubDetail,
        GroupFooter,
        PageFooter
    };
    struct Band
    {
        BandKind kind;
        double top = 0; ///< mm from the top of the printed area
        int row = -1;   ///< the row or exercise it shows
        int sub = -1;   ///< the wrong answer it shows
    };
    QList<Band> bands(int page) const { return m_pages.value(page); }

private:
    enum class Kind
    {
        Ranking,
        DataSheet
    };
    ResultsReport(Kind kind, ReportTexts texts);
    void layOut();
    void paintBand(QPainter &painter, const Band &band, int page, double dotsPerMm) const;
    const RankedRow &rowAt(int row) const;

    Kind m_kind;
    ReportTexts m_texts;
    QList<RankedRow> m_rows;
    QList<DataSheetEntry> m_entries;
    QList<QList<Band>> m_pages;
};

} // namespace examora::records
