#pragma once

#include <climits>
#include <functional>
#include <memory>

#include <QList>
#include <QSizeF>
#include <QString>

class QPainter;
class QTextDocument;

namespace examora::richtext {

/** Page margins in whole millimetres, as the page setup keeps them. */
struct Margins
{
    int top = 25;
    int bottom = 20;
    int left = 25;
    int right = 25;

    bool operator==(const Margins &) const = default;
};

/** The paper and what goes on it besides the text. */
struct PageSetup
{
    QSizeF paperMm{210.0, 297.0}; ///< A4 portrait unless a printer says otherwise
    Margins margins;
    bool pageNumbers = false;

    bool operator==(const PageSetup &) const = default;
};

enum class PageParity
{
    All = 0,
    Odd = 1,
    Even = 2
};

/** Which pages a print job renders: a range (1-based, inclusive) and odd, even or all of them. */
struct PageSelection
{
    int from = 1;
    int to = INT_MAX;
    PageParity parity = PageParity::All;
};

/** Unit of the page coordinates below: a tenth of a millimetre, so paper of 210 mm is 2100 units. */
constexpr double UnitsPerMm = 10.0;

/**
 * Draws a page number the way printed pages carry it: centred on the paper's width, its top 15 mm
 * above the paper's bottom edge, 4 mm high. The painter's coordinates are tenths of a millimetre
 * with the paper's top-left corner at the origin.
 */
void drawPageNumber(QPainter &painter, int number, const QSizeF &paperMm);

/**
 * A document laid out on pages: a copy of the document, so the caller's document (and its undo
 * history) is never touched, formatted into the text rectangle that the margins leave. Form feeds
 * and page-break paragraphs start a new page; margins that leave less than 10 mm for the text are
 * pulled in so that every page makes progress.
 */
class DocumentPages
{
public:
    DocumentPages(const QTextDocument &document, const PageSetup &setup);
    ~DocumentPages();
    DocumentPages(const DocumentPages &) = delete;
    DocumentPages &operator=(const DocumentPages &) = delete;

    const PageSetup &setup() const;
    int pageCount() const;

    /**
     * Paints page `page` (from 1) with its number when the setup asks for numbers. The painter's
     * coordinates are tenths of a millimetre with the paper's top-left corner at the origin: a
     * caller drawing on a device of `dpi` dots per inch first scales by dpi / 254.
     */
    void paintPage(QPainter &painter, int page) const;
    /** The same without the page number, for callers that draw numbers themselves. */
    void paintPageContent(QPainter &painter, int page) const;

    /**
     * The pages a job with this selection renders, in order; empty when there is nothing to print
     * (a single page that the parity excludes, a range beyond the end): then no job is started.
     */
    QList<int> selectedPages(const PageSelection &selection) const;

private:
    struct Layout;
    std::unique_ptr<Layout> m_layout;
};

/**
 * Where a job's pages go: `newSheet` is called before every rendered page but the first, and
 * returns false when the device refused (the job is then given up). `painter` draws in device
 * pixels of `dpi` dots per inch.
 */
struct PageTarget
{
    QPainter *painter = nullptr;
    double dpi = 72.0;
    std::function<bool()> newSheet;
};

/** Renders the selected pages onto the target; false when there was nothing to render or the device
 *  gave up. */
bool renderPages(const DocumentPages &pages, const PageSelection &selection, PageTarget &target);

/**
 * Writes the document as a PDF file with the setup's paper, margins and page numbers, through a
 * temporary file that replaces `path` only when everything was written. On failure `error` gets
 * the reason and an existing file is left as it was.
 */
bool writePdf(const QTextDocument &document, const PageSetup &setup, const QString &path, const QString &title,
              QString *error = nullptr);

} // namespace examora::richtext
