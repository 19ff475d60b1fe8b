#pragma once

#include <memory>
#include <stdexcept>

#include <QAbstractScrollArea>
#include <QColor>
#include <QImage>
#include <QPointer>
#include <QWidget>

#include "richtext/core/PaperSizes.h"

class QMenu;
class QPicture;

namespace examora::richtext {

class TMetafileList;
class TPrintPreview;

/** How the zoom follows the window's size. */
enum class TZoomState
{
    zsZoomOther,
    zsZoomToWidth,
    zsZoomToHeight,
    zsZoomToFit,
};

enum class TPrinterOrientation
{
    poPortrait,
    poLandscape,
};

/** The look of the paper. An unset `ShadowColor` takes the palette's shadow colour. */
struct TPaperPreviewOptions
{
    QColor PaperColor = Qt::white;
    QColor BorderColor = Qt::black;
    int BorderWidth = 1;
    QColor ShadowColor;
    int ShadowWidth = 3;
    Qt::CursorShape Cursor = Qt::ArrowCursor;
    Qt::CursorShape DragCursor = Qt::OpenHandCursor;
    Qt::CursorShape GrabCursor = Qt::ClosedHandCursor;
    QPointer<QMenu> PopupMenu;
};

/** A page could not be created or kept; the recording goes on without it. */
class PageCreationError : public std::runtime_error
{
public:
    PageCreationError();
};

/**
 * The sheet of paper the preview scrolls: frame, offset shadow and the page. It draws into a picture of
 * its own size, frame once per size, page only after invalidate(); a paint just copies that picture.
 */
class TPaperPreview : public QWidget
{
    Q_OBJECT

public:
    explicit TPaperPreview(TPrintPreview *owner);

    void setOptions(const TPaperPreviewOptions &options);
    /** Sizes the control for a page of `pageSize` pixels; false when its picture cannot be had (too large),
     *  and then nothing is painted. */
    bool setPageSize(const QSize &pageSize);
    QSize pageSize() const { return m_pageSize; }
    /** The page area inside frame and shadow. */
    QRect pageRect() const;
    /** Plays the page again at the next paint. */
    void invalidate();
    /** The off-screen picture as it stands (null when it could not be allocated). */
    const QImage &picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void drawFrame();

    TPrintPreview *m_owner;
    TPaperPreviewOptions m_options;
    QSize m_pageSize;
    QImage m_picture;
    bool m_frameDrawn = false;
    bool m_pageValid = false;
    QPoint m_grabPos;
    bool m_grabbing = false;
    bool m_dragged = false;
};

/**
 * Records a document as pages drawn by its owner (BeginDoc, PageCanvas, NewPage, EndDoc) and shows them
 * one at a time on a sheet of paper that zooms, scrolls and pages. Pages live in a TMetafileList, so only
 * the page shown is unpacked. The page canvas draws in `Units` with the paper's top-left at the origin.
 */
class TPrintPreview : public QAbstractScrollArea
{
    Q_OBJECT

public:
    static constexpr int PaperLimit = 32767;

    explicit TPrintPreview(QWidget *parent = nullptr);
    ~TPrintPreview() override;

    TUnits Units() const { return m_units; }
    /** Changes the unit; the paper keeps its physical size. */
    void setUnits(TUnits units);
    TPaperType PaperType() const { return m_paperType; }
    void setPaperType(TPaperType type);
    int PaperWidth() const { return m_paperWidth; }
    int PaperHeight() const { return m_paperHeight; }
    /** Kept between 1 and PaperLimit; selects the named type of that size, else pCustom. Ignored
     *  while recording, as are the type and orientation. */
    void setPaperWidth(int width);
    void setPaperHeight(int height);
    TPrinterOrientation Orientation() const { return m_orientation; }
    /** Turning the paper swaps width and height. */
    void setOrientation(TPrinterOrientation orientation);

    int Zoom() const { return m_zoom; }
    /** Clamped to ZoomMin..ZoomMax; switches to zsZoomOther. A zoom the paper cannot take is taken back. */
    void setZoom(int zoom);
    int ZoomMin() const { return m_zoomMin; }
    int ZoomMax() const { return m_zoomMax; }
    int ZoomStep() const { return m_zoomStep; }
    void setZoomMin(int value);
    void setZoomMax(int value);
    void setZoomStep(int value);
    TZoomState ZoomState() const { return m_zoomState; }
    void setZoomState(TZoomState state);
    bool ZoomSavePos() const { return m_zoomSavePos; }
    void setZoomSavePos(bool keep) { m_zoomSavePos = keep; }

    bool UseTempFile() const;
    void setUseTempFile(bool useTempFile);
    QString PrintJobTitle() const { return m_printJobTitle; }
    void setPrintJobTitle(const QString &title) { m_printJobTitle = title; }
    bool FastPrint() const { return m_fastPrint; }
    void setFastPrint(bool fast) { m_fastPrint = fast; }

    const TPaperPreviewOptions &PaperView() const { return m_paperView; }
    void setPaperView(const TPaperPreviewOptions &options);

    /** Clears the pages, starts recording and opens the first page. */
    void BeginDoc();
    /** Stores the open page and opens the next. Throws PageCreationError when a page cannot be made or kept. */
    void NewPage();
    /** Stores the open page and ends recording. Throws PageCreationError when the page cannot be kept. */
    void EndDoc();
    /** Drops the open page and every stored one. */
    void AbortDoc();
    void ClearPages();
    bool isRecording() const { return m_recording; }
    /** The open page's canvas while recording, else nullptr. */
    QPainter *PageCanvas() const { return m_canvas.get(); }
    int PageCount() const;
    int ShownPage() const { return m_shownPage; }
    void setShownPage(int page);

    TPaperPreview *paper() const { return m_paper; }
    TMetafileList *pages() const { return m_pages; }
    /** The paper's size in screen pixels at 100 %. */
    QSize paperPixels() const;

signals:
    void OnBeginDoc();
    void OnEndDoc();
    void OnNewPage();
    void OnEndPage();
    void OnAbort();
    void OnChange();
    void OnZoomChange();
    void OnClick();
    void OnDblClick();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    friend class TPaperPreview;

    void storeChanged();
    /** Lays the paper out for the zoom state; false when the paper could not take the size. */
    bool updateLayout();
    void placePaper();
    void reportZoom();
    void finishPage();
    /** finishPage(), telling whether the page was stored instead of throwing. */
    bool finishPageKept();
    void applyPaperSize(int width, int height);
    void paintPage(QPainter &painter, const QRect &area);
    bool canScroll() const;
    void panBy(const QPoint &delta);
    void changeZoomBy(int steps);
    double referenceDpi() const;

    TMetafileList *m_pages;
    TPaperPreview *m_paper;
    TPaperPreviewOptions m_paperView;
    TUnits m_units = TUnits::mmHiMetric;
    TPaperType m_paperType = TPaperType::pA4;
    int m_paperWidth = 0;
    int m_paperHeight = 0;
    TPrinterOrientation m_orientation = TPrinterOrientation::poPortrait;
    int m_zoom = 100;
    int m_reportedZoom = 100;
    int m_zoomMin = 10;
    int m_zoomMax = 500;
    int m_zoomStep = 10;
    TZoomState m_zoomState = TZoomState::zsZoomToFit;
    bool m_zoomSavePos = true;
    bool m_fastPrint = true;
    QString m_printJobTitle;

    bool m_recording = false;
    std::unique_ptr<QPicture> m_openPage;
    std::unique_ptr<QPainter> m_canvas;
    int m_shownPage = 0;

    bool m_inLayout = false;
    QPoint m_panOffset;
    int m_wheelRest = 0;
};

} // namespace examora::richtext
