/*
 * Qt Test suite that drives a TPrintPreview widget through recording pages, paper sizing, zoom,
 * keyboard, wheel and mouse input, and a temporary-file page store. Before each test, init builds
 * a fresh, shown 700 by 500 preview working in tenths of a millimetre, and cleanup destroys it
 * again. Pages are recorded through record, which paints one black square per page at one of ten
 * places along the top of the paper. marksShown can then tell which page is on screen by sampling
 * those ten spots in a grab of the paper control. The remaining helpers map paper units to the
 * control's pixels and deliver synthetic wheel and mouse events synchronously to a widget.
 */
#include <csignal>
#include <memory>
#include <sys/resource.h>

#include <QDir>
#include <QPainter>
#include <QPicture>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "common/ChildProcess.h"
#include "common/WindowChecks.h"
#include "richtext/core/MetafileList.h"
#include "richtext/ui/TPrintPreview.h"

using namespace examora::richtext;

namespace {

/** The black square that marks page `page`: 10 mm wide, one of ten places along the top of the paper. */
QRect markOf(int page)
{
    // Page numbers wrap every ten places: page 1 starts at x 370, page 10 falls back to place 0 at
    // x 200, and place 9 ends at 1830. All ten squares therefore fit across an A4 width of 2100
    // units, at y 300 to 400.
    return {200 + 170 * (page % 10), 300, 100, 100};
}

/** Records `count` A4 pages in tenths of a millimetre, each with its mark. */
void record(TPrintPreview &preview, int count)
{
    // BeginDoc already supplies the first page, so page 1 is painted before any NewPage call;
    // recordingPages confirms that BeginDoc plus two NewPage calls gives three pages.
    preview.BeginDoc();
    for (int page = 1; page <= count; ++page) {
        preview.PageCanvas()->fillRect(markOf(page), Qt::black);
        // NewPage is only called between pages; calling it after the last one would add an empty
        // extra page and change PageCount.
        if (page < count)
            preview.NewPage();
    }
    preview.EndDoc();
}

/** Where a point of the paper, in its units, lands in the paper control's pixels. */
QPoint toPixels(TPrintPreview &preview, const QPoint &units)
{
    // The scaling is linear from paper units to the page rectangle, multiplying before dividing so
    // integer division loses little. For example, a page 700 pixels wide showing 2100 units maps x
    // 370 to left + 123 (370 * 700 / 2100 = 123.3, truncated).
    const QRect page = preview.paper()->pageRect();
    return {page.left() + units.x() * page.width() / preview.PaperWidth(),
            page.top() + units.y() * page.height() / preview.PaperHeight()};
}

// A gray level below 60 counts as black, so a sampled pixel need not be exactly 0 to match a mark.
bool isBlack(QRgb c)
{
    return qGray(c) < 60;
}

QImage paperShot(TPrintPreview &preview)
{
    // The grab covers the whole paper control, frame and shadow included; RGB32 makes every pixel
    // opaque so pixel() can be compared with qRgb values directly.
    return preview.paper()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

/** Which of the ten mark places of a page are black on the paper shown. */
QList<int> marksShown(TPrintPreview &preview)
{
    // Each place is sampled at the centre of its square; the result holds page % 10 for the page
    // drawn, so page 10 reports place 0.
    const QImage shot = paperShot(preview);
    QList<int> shown;
    for (int place = 0; place < 10; ++place)
        if (isBlack(shot.pixel(toPixels(preview, markOf(place).center()))))
            shown.append(place);
    return shown;
}

void wheel(QWidget *target, int delta, Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons = Qt::NoButton)
{
    // The event is aimed at the centre of the target, in its own coordinates, with the matching
    // global position.
    const QPointF pos(target->width() / 2.0, target->height() / 2.0);
    // Only the vertical angle delta is set and the pixel delta stays empty; 120 is one notch,
    // which the wheel rows rely on.
    QWheelEvent event(pos, target->mapToGlobal(pos), QPoint(), QPoint(0, delta), buttons, modifiers, Qt::NoScrollPhase,
                      false);
    // sendEvent delivers the event synchronously, so the caller can check the result straight
    // after this returns.
    QCoreApplication::sendEvent(target, &event);
}

void mouse(QWidget *target, QEvent::Type type, const QPoint &pos, Qt::MouseButton button, Qt::MouseButtons held)
{
    // The position is given both local to the target and mapped to global, the same way the wheel
    // helper does it.
    QMouseEvent event(type, QPointF(pos), target->mapToGlobal(QPointF(pos)), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

} // namespace

// Each private slot is a test function; the *_data slots feed rows to the slot of the same name
// without the suffix.
class TestPrintPreview : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init before every test function, so each test starts with no document, A4
    // paper and the default zoom state.
    void init()
    {
        // The directory is created once with the test object; if it could not be made, the
        // temp-file tests would have nowhere to look.
        QVERIFY(m_temp.isValid());
        // TMPDIR is set before the preview exists, because longDocumentInATemporaryFile expects
        // the page file to appear inside this directory.
        qputenv("TMPDIR", QFile::encodeName(m_temp.path()));
        m_preview = std::make_unique<TPrintPreview>();
        // Lo-metric units are tenths of a millimetre, which markOf, record and the size rows all
        // assume.
        m_preview->setUnits(TUnits::mmLoMetric);
        m_preview->resize(700, 500);
        m_preview->show();
        // The window must really be shown: grabs, scroll bar visibility and viewport sizes all
        // depend on a laid-out, exposed widget.
        QVERIFY(QTest::qWaitForWindowExposed(m_preview.get()));
    }

    // Destroying the preview after each test means no pages, temporary file or zoom setting
    // carries over into the next test.
    void cleanup() { m_preview.reset(); }

    // The rows check that the paper type is recognised from the size. Turned A4 counts as A4 only
    // in landscape; the same 2970 by 2100 in portrait is custom, and 2159 by 2794 tenths of a
    // millimetre is letter.
    void paperTypeFollowsTheSize_data()
    {
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<TPaperType>("type");
        QTest::newRow("A4") << false << 2100 << 2970 << TPaperType::pA4;
        QTest::newRow("square") << false << 2000 << 2000 << TPaperType::pCustom;
        QTest::newRow("A4 turned") << true << 2970 << 2100 << TPaperType::pA4;
        QTest::newRow("A4 sideways but portrait") << false << 2970 << 2100 << TPaperType::pCustom;
        QTest::newRow("letter") << false << 2159 << 2794 << TPaperType::pLetter;
    }

    void paperTypeFollowsTheSize()
    {
        QFETCH(bool, landscape);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(TPaperType, type);
        // Orientation is set before the size, so the width and height are read against the
        // landscape sides.
        if (landscape)
            m_preview->setOrientation(TPrinterOrientation::poLandscape);
        m_preview->setPaperWidth(width);
        m_preview->setPaperHeight(height);
        QCOMPARE(m_preview->PaperType(), type);
        QCOMPARE(m_preview->PaperWidth(), width);
        QCOMPARE(m_preview->PaperHeight(), height);
    }

    void paperSizeRules()
    {
        // Choosing a type fills in its size: letter is 215.9 by 279.4 mm.
        m_preview->setPaperType(TPaperType::pLetter);
        QCOMPARE(QSize(m_preview->PaperWidth(), m_preview->PaperHeight()), QSize(2159, 2794));
        // Turning to landscape swaps width and height but keeps the type.
        m_preview->setOrientation(TPrinterOrientation::poLandscape);
        QCOMPARE(QSize(m_preview->PaperWidth(), m_preview->PaperHeight()), QSize(2794, 2159));
        QCOMPARE(m_preview->PaperType(), TPaperType::pLetter);

        m_preview->setPaperType(TPaperType::pCustom); // keeps whatever size was set
        QCOMPARE(QSize(m_preview->PaperWidth(), m_preview->PaperHeight()), QSize(2794, 2159));

        // Out-of-range sizes are clamped rather than refused: width 0 becomes 1 and height 40000
        // becomes 32767.
        m_preview->setPaperWidth(0);
        m_preview->setPaperHeight(40000);
        QCOMPARE(QSize(m_preview->PaperWidth(), m_preview->PaperHeight()), QSize(1, 32767));

        m_preview->setOrientation(TPrinterOrientation::poPortrait);
        m_preview->setPaperType(TPaperType::pA4);
        // Changing units rescales the stored size, so A4 in hundredths of a millimetre reads 21000
        // by 29700 and stays pA4.
        m_preview->setUnits(TUnits::mmHiMetric);
        QCOMPARE(QSize(m_preview->PaperWidth(), m_preview->PaperHeight()), QSize(21000, 29700));
        QCOMPARE(m_preview->PaperType(), TPaperType::pA4);
        m_preview->setUnits(TUnits::mmLoMetric);

        // While a document is being recorded, type, width and orientation changes have no effect:
        // the A4 portrait size from before BeginDoc stays.
        m_preview->BeginDoc();
        m_preview->setPaperType(TPaperType::pA3);
        m_preview->setPaperWidth(1000);
        m_preview->setOrientation(TPrinterOrientation::poLandscape);
        QCOMPARE(QSize(m_preview->PaperWidth(), m_preview->PaperHeight()), QSize(2100, 2970));
        QCOMPARE(m_preview->Orientation(), TPrinterOrientation::poPortrait);
        m_preview->EndDoc();
    }

    void recordingPages()
    {
        QSignalSpy begin(m_preview.get(), &TPrintPreview::OnBeginDoc);
        QSignalSpy newPage(m_preview.get(), &TPrintPreview::OnNewPage);
        QSignalSpy endPage(m_preview.get(), &TPrintPreview::OnEndPage);
        QSignalSpy end(m_preview.get(), &TPrintPreview::OnEndDoc);
        QSignalSpy change(m_preview.get(), &TPrintPreview::OnChange);
        // With no document there is no shown page (0) and no canvas to paint on.
        QCOMPARE(m_preview->ShownPage(), 0);
        QVERIFY(!m_preview->PageCanvas());

        m_preview->BeginDoc();
        QVERIFY(m_preview->isRecording());
        QVERIFY(m_preview->PageCanvas());
        // The canvas handed out by BeginDoc starts with an 8-point font.
        QCOMPARE(m_preview->PageCanvas()->font().pointSize(), 8);
        m_preview->NewPage();
        m_preview->NewPage();
        m_preview->EndDoc();

        // After EndDoc the control shows page 1, drops the canvas and makes the paper visible.
        QCOMPARE(m_preview->PageCount(), 3);
        QCOMPARE(m_preview->ShownPage(), 1);
        QVERIFY(!m_preview->isRecording());
        QVERIFY(!m_preview->PageCanvas());
        QVERIFY(m_preview->paper()->isVisible());
        QCOMPARE(begin.count(), 1);
        // Each page emits OnNewPage and OnEndPage once, the first page included, so three pages
        // give three of each.
        QCOMPARE(newPage.count(), 3);
        QCOMPARE(endPage.count(), 3);
        QCOMPARE(end.count(), 1);
        QVERIFY(change.count() >= 3);

        // A new document starts from nothing.
        record(*m_preview, 2);
        QCOMPARE(m_preview->PageCount(), 2);

        QSignalSpy abort(m_preview.get(), &TPrintPreview::OnAbort);
        m_preview->BeginDoc();
        m_preview->NewPage();
        // AbortDoc throws away the pages recorded so far, emits OnAbort and leaves the control
        // empty with the paper hidden.
        m_preview->AbortDoc();
        QCOMPARE(abort.count(), 1);
        QCOMPARE(m_preview->PageCount(), 0);
        QCOMPARE(m_preview->ShownPage(), 0);
        QVERIFY(!m_preview->isRecording());
        QVERIFY(!m_preview->paper()->isVisible());
    }

    // A requested page is clamped into 1 to PageCount: 99 gives the last of three pages, and 0 or
    // a negative number gives the first.
    void shownPageStaysInRange_data()
    {
        QTest::addColumn<int>("request");
        QTest::addColumn<int>("shown");
        QTest::newRow("second") << 2 << 2;
        QTest::newRow("beyond the last") << 99 << 3;
        QTest::newRow("zero") << 0 << 1;
        QTest::newRow("negative") << -5 << 1;
    }

    void shownPageStaysInRange()
    {
        QFETCH(int, request);
        QFETCH(int, shown);
        m_preview->setShownPage(2);
        // Before anything is recorded, the request is ignored and the shown page stays 0.
        QCOMPARE(m_preview->ShownPage(), 0); // nothing to show yet
        record(*m_preview, 3);
        // Starting from page 3 makes the "second" row a real change; marksShown then checks that
        // the drawn picture is the requested page, not just the number.
        m_preview->setShownPage(3);
        m_preview->setShownPage(request);
        QCOMPARE(m_preview->ShownPage(), shown);
        QCOMPARE(marksShown(*m_preview), QList<int>{shown});
    }

    // The rows pin the default zoom limits at 10 and 500 percent, with both ends reachable.
    void zoomIsClamped_data()
    {
        QTest::addColumn<int>("zoom");
        QTest::addColumn<int>("result");
        QTest::newRow("below the least") << 5 << 10;
        QTest::newRow("above the most") << 900 << 500;
        QTest::newRow("inside") << 250 << 250;
        QTest::newRow("the least itself") << 10 << 10;
    }

    void zoomIsClamped()
    {
        QFETCH(int, zoom);
        QFETCH(int, result);
        record(*m_preview, 1);
        QSignalSpy zoomChange(m_preview.get(), &TPrintPreview::OnZoomChange);
        m_preview->setZoom(zoom);
        QCOMPARE(m_preview->Zoom(), result);
        // Any explicit zoom switches the state to zsZoomOther, leaving whichever automatic mode
        // was in force.
        QCOMPARE(m_preview->ZoomState(), TZoomState::zsZoomOther);
        QCOMPARE(zoomChange.count(), 1);
        m_preview->setZoom(zoom);
        // Setting the same value again emits no OnZoomChange.
        QCOMPARE(zoomChange.count(), 1); // nothing changed the second time
        // paperPixels is the page at 100 percent; the shown page is that size scaled by the zoom
        // and rounded, for example 794 pixels wide at 250 percent giving 1985.
        const QSize full = m_preview->paperPixels();
        QCOMPARE(m_preview->paper()->pageSize(),
                 QSize(qRound(full.width() * result / 100.0), qRound(full.height() * result / 100.0)));
    }

    void zoomLimits()
    {
        // A minimum below 10, a minimum above the current maximum and a maximum below the current
        // minimum all leave the limits at 10 and 500.
        m_preview->setZoomMin(0);
        m_preview->setZoomMin(600);
        m_preview->setZoomMax(5);
        QCOMPARE(m_preview->ZoomMin(), 10);
        QCOMPARE(m_preview->ZoomMax(), 500);

        m_preview->setZoom(400);
        // Lowering the maximum under the current zoom pulls the zoom down to the new maximum.
        m_preview->setZoomMax(300);
        QCOMPARE(m_preview->Zoom(), 300);
        m_preview->setZoomMin(350); // above the most: refused
        QCOMPARE(m_preview->ZoomMin(), 10);
        m_preview->setZoom(100);
        // Raising the minimum over the current zoom pushes the zoom up to it.
        m_preview->setZoomMin(150);
        QCOMPARE(m_preview->Zoom(), 150);

        // An automatic zoom is the window's business, not the limits'.
        m_preview->setZoomState(TZoomState::zsZoomToFit);
        record(*m_preview, 1);
        const int fitted = m_preview->Zoom();
        // While the zoom is fitted automatically, moving the minimum does not disturb the fitted
        // value.
        m_preview->setZoomMin(fitted + 20);
        QCOMPARE(m_preview->Zoom(), fitted);
    }

    void zoomToFitOnAWideWindow()
    {
        // A window wider than the page's proportions makes zoom-to-fit fill the height.
        m_preview->resize(1000, 400);
        record(*m_preview, 1);
        QCOMPARE(m_preview->ZoomState(), TZoomState::zsZoomToFit);
        const QRect paper = m_preview->paper()->geometry();
        const QSize view = m_preview->viewport()->size();
        // The paper keeps an 8-pixel margin above and below (16 in total) and is centred sideways
        // to within one pixel, since an odd spare width cannot split evenly.
        QCOMPARE(paper.height(), view.height() - 16);
        QVERIFY(qAbs(paper.left() - (view.width() - paper.right() - 1)) <= 1);
        QVERIFY(!m_preview->horizontalScrollBar()->isVisible());
        QVERIFY(!m_preview->verticalScrollBar()->isVisible());
        // The reported fitted zoom is the shown page height as a rounded percentage of its 100
        // percent height.
        QCOMPARE(m_preview->Zoom(),
                 qRound(m_preview->paper()->pageSize().height() * 100.0 / m_preview->paperPixels().height()));

        // A tall window fills its width instead and centres the paper from top to bottom.
        m_preview->resize(400, 1000);
        const QRect tall = m_preview->paper()->geometry();
        const QSize tallView = m_preview->viewport()->size();
        QCOMPARE(tall.width(), tallView.width() - 16);
        QVERIFY(qAbs(tall.top() - (tallView.height() - tall.bottom() - 1)) <= 1);
    }

    void zoomToWidthLeavesRoomForTheScrollBar()
    {
        // In a square window, A4 fitted to width is taller than the viewport, so a vertical scroll
        // bar must appear.
        m_preview->resize(600, 600);
        record(*m_preview, 1);
        QSignalSpy zoomChange(m_preview.get(), &TPrintPreview::OnZoomChange);
        m_preview->setZoomState(TZoomState::zsZoomToWidth);
        QVERIFY(m_preview->verticalScrollBar()->isVisible());
        QVERIFY(!m_preview->horizontalScrollBar()->isVisible());
        // The width is taken from the viewport after the vertical bar has narrowed it; otherwise a
        // horizontal bar would appear as well.
        QCOMPARE(m_preview->paper()->width(), m_preview->viewport()->width() - 16);
        // Reaching the width zoom emits exactly one OnZoomChange.
        QCOMPARE(zoomChange.count(), 1);
        m_preview->setZoomState(TZoomState::zsZoomToHeight);
        QCOMPARE(m_preview->paper()->height(), m_preview->viewport()->height() - 16);
    }

    void zoomKeepsTheRelativePosition()
    {
        record(*m_preview, 1);
        m_preview->setZoom(200);
        QScrollBar *v = m_preview->verticalScrollBar();
        QScrollBar *h = m_preview->horizontalScrollBar();
        // The view is left at half the vertical range and a quarter of the horizontal range before
        // zooming further in.
        v->setValue(v->maximum() / 2);
        h->setValue(h->maximum() / 4);
        m_preview->setZoom(350);
        // After zooming from 200 to 350 percent, both bars keep their fraction of the range to
        // within 1 percent.
        QVERIFY2(qAbs(double(v->value()) / v->maximum() - 0.5) < 0.01, qPrintable(QString::number(v->value())));
        QVERIFY(qAbs(double(h->value()) / h->maximum() - 0.25) < 0.01);
        // The 8-pixel top margin scrolls with the paper, so its top sits at 8 minus the scroll
        // value.
        QCOMPARE(m_preview->paper()->y(), 8 - v->value());
    }

    void aZoomTooLargeForThePaperIsTakenBack()
    {
        // A square one metre across is very large in pixels, which is what makes high zoom levels
        // refusable here.
        m_preview->setPaperWidth(10000);
        m_preview->setPaperHeight(10000);
        record(*m_preview, 1);
        const int fitted = m_preview->Zoom();
        QSignalSpy zoomChange(m_preview.get(), &TPrintPreview::OnZoomChange);
        m_preview->setZoom(500);
        // The refused zoom leaves value, state and signals untouched: still fitted, and no
        // OnZoomChange.
        QCOMPARE(m_preview->Zoom(), fitted);
        QCOMPARE(m_preview->ZoomState(), TZoomState::zsZoomToFit);
        QCOMPARE(zoomChange.count(), 0);

        m_preview->setZoom(200);
        const QSize at200 = m_preview->paper()->pageSize();
        m_preview->setZoom(450);
        // A later refusal keeps the earlier explicit zoom, its page size and a non-empty picture
        // still showing the page's mark.
        QCOMPARE(m_preview->Zoom(), 200);
        QCOMPARE(m_preview->ZoomState(), TZoomState::zsZoomOther);
        QCOMPARE(m_preview->paper()->pageSize(), at200);
        QVERIFY(!m_preview->paper()->picture().isNull());
        QCOMPARE(marksShown(*m_preview), QList<int>{1});
    }

    void paperIsDrawnWithFrameAndOffsetShadow()
    {
        record(*m_preview, 1);
        m_preview->setZoom(100);
        const QImage shot = paperShot(*m_preview);
        const int w = shot.width();
        const int h = shot.height();
        const QRgb shadow = m_preview->PaperView().ShadowColor.rgb();
        const QRgb background = m_preview->viewport()->palette().color(QPalette::Window).rgb();
        // The shadow checks below only mean something if the shadow and the background differ.
        QVERIFY(shadow != background);

        // The grab is the page plus a one-pixel frame on each side (2) plus a 3-pixel shadow
        // offset to the right and below.
        QCOMPARE(shot.size(), m_preview->paper()->pageSize() + QSize(2 + 3, 2 + 3));
        QVERIFY(isBlack(shot.pixel(0, 0)));         // frame
        // With width = page + 5, the frame's right column is the one at w - 4, just inside the 3
        // shadow columns.
        QVERIFY(isBlack(shot.pixel(w - 4, h / 2))); // frame's right edge, just left of the shadow
        QCOMPARE(shot.pixel(w - 1, h / 2), shadow); // right strip
        QCOMPARE(shot.pixel(w / 2, h - 1), shadow); // bottom strip
        QCOMPARE(shot.pixel(w - 1, 1), background); // the shadow starts lower ...
        QCOMPARE(shot.pixel(1, h - 1), background); // ... and further right than the paper
        QCOMPARE(shot.pixel(w / 2, h / 2), qRgb(255, 255, 255));
        QVERIFY(isBlack(shot.pixel(toPixels(*m_preview, markOf(1).center()))));
        QCOMPARE(marksShown(*m_preview), QList<int>{1});

        // The options are copied, edited and written back; the new shadow width of 6 puts the
        // strip's first column at w - 6.
        TPaperPreviewOptions look = m_preview->PaperView();
        look.PaperColor = Qt::yellow;
        look.ShadowWidth = 6;
        m_preview->setPaperView(look);
        const QImage yellow = paperShot(*m_preview);
        QCOMPARE(yellow.pixel(yellow.width() / 2, yellow.height() / 2), qRgb(255, 255, 0));
        QCOMPARE(yellow.pixel(yellow.width() - 6, yellow.height() / 2), shadow);
    }

    void thePageIsPlayedOnlyAfterAChange()
    {
        // Page 1 is shown after recording, so its mark is at place 1.
        record(*m_preview, 2);
        QCOMPARE(marksShown(*m_preview), QList<int>{1});
        QPicture other;
        QPainter painter(&other);
        painter.fillRect(markOf(5), Qt::black);
        painter.end();
        {
            // Behind the control's back: a plain repaint copies the picture it has.
            const QSignalBlocker blocker(m_preview->pages());
            // pages() counts from 0, so index 0 is shown page 1; signals are blocked so the
            // control is not told of the replacement.
            QVERIFY(m_preview->pages()->replace(0, other));
        }
        // A plain repaint reuses the picture the control already played, so the old mark still
        // shows.
        QCOMPARE(marksShown(*m_preview), QList<int>{1});
        m_preview->setShownPage(2);
        // Moving away and back replays page 1 from the store, and the replaced picture with its
        // mark at place 5 appears.
        m_preview->setShownPage(1);
        QCOMPARE(marksShown(*m_preview), QList<int>{5});
    }

    void pageCanvasDrawsInTenthsOfAMillimetre()
    {
        m_preview->BeginDoc();
        QPainter *canvas = m_preview->PageCanvas();
        // 254 units of a tenth of a millimetre are 25.4 mm, one inch, so at 100 percent the square
        // should be about one logical inch of pixels wide.
        canvas->fillRect(QRect(1000, 1000, 254, 254), Qt::black); // one inch
        canvas->drawText(QPoint(300, 2000), QStringLiteral("HHHHHHHH"));
        m_preview->EndDoc();
        m_preview->resize(1000, 1300);
        // The zoom is explicit at 100 percent so pixels per inch equal the logical DPI used in the
        // checks.
        m_preview->setZoom(100);
        const QImage shot = paperShot(*m_preview);
        const int dpi = m_preview->logicalDpiX();
        // inkBounds is searched only within a box a little larger than the square, given in the
        // paper control's pixels.
        const QRect square =
            inkBounds(shot, QRect(toPixels(*m_preview, {900, 900}), toPixels(*m_preview, {1400, 1400})));
        QVERIFY2(qAbs(square.width() - dpi) <= 2, qPrintable(QString::number(square.width())));
        // 8-point capitals stand about 2 mm high, not the 0.7 mm they would in unscaled pixels.
        const QRect text =
            inkBounds(shot, QRect(toPixels(*m_preview, {250, 1850}), toPixels(*m_preview, {1500, 2050})));
        // Pixels convert to millimetres as height * 25.4 / dpi; for example, 8 pixels at 96 dpi is
        // about 2.1 mm.
        const double capMm = text.height() * 25.4 / dpi;
        QVERIFY2(capMm > 1.5 && capMm < 3.0, qPrintable(QString::number(capMm)));
    }

    // Every row starts from page 3 of 5 at 200 percent with the bars at h 40 and v 100. -1 stands
    // for the bar's maximum, and -2 skips the scroll checks.
    void keyboard_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("h"); // -1: the scroll bar's end
        QTest::addColumn<int>("v");
        QTest::addColumn<int>("zoom");
        const Qt::KeyboardModifiers none = Qt::NoModifier;
        // Plain arrows step 20 pixels and Shift steps 1; Home and End go to the horizontal ends,
        // and with Ctrl to the vertical ends.
        QTest::newRow("Home") << int(Qt::Key_Home) << none << 3 << 0 << 100 << 200;
        QTest::newRow("Ctrl+Home") << int(Qt::Key_Home) << Qt::KeyboardModifiers(Qt::ControlModifier) << 3 << 40 << 0
                                   << 200;
        QTest::newRow("End") << int(Qt::Key_End) << none << 3 << -1 << 100 << 200;
        QTest::newRow("Ctrl+End") << int(Qt::Key_End) << Qt::KeyboardModifiers(Qt::ControlModifier) << 3 << 40 << -1
                                  << 200;
        QTest::newRow("Right") << int(Qt::Key_Right) << none << 3 << 60 << 100 << 200;
        QTest::newRow("Shift+Right") << int(Qt::Key_Right) << Qt::KeyboardModifiers(Qt::ShiftModifier) << 3 << 41 << 100
                                     << 200;
        QTest::newRow("Left") << int(Qt::Key_Left) << none << 3 << 20 << 100 << 200;
        QTest::newRow("Down") << int(Qt::Key_Down) << none << 3 << 40 << 120 << 200;
        QTest::newRow("Shift+Up") << int(Qt::Key_Up) << Qt::KeyboardModifiers(Qt::ShiftModifier) << 3 << 40 << 99
                                  << 200;
        // PageDown and PageUp move one page; with Ctrl they go to the last and first page (5 and
        // 1).
        QTest::newRow("PageDown") << int(Qt::Key_PageDown) << none << 4 << 40 << 100 << 200;
        QTest::newRow("Ctrl+PageDown") << int(Qt::Key_PageDown) << Qt::KeyboardModifiers(Qt::ControlModifier) << 5 << 40
                                       << 100 << 200;
        QTest::newRow("PageUp") << int(Qt::Key_PageUp) << none << 2 << 40 << 100 << 200;
        QTest::newRow("Ctrl+PageUp") << int(Qt::Key_PageUp) << Qt::KeyboardModifiers(Qt::ControlModifier) << 1 << 40
                                     << 100 << 200;
        // Only the keypad plus and minus change the zoom, by 10 percent; plus on the main keys
        // does nothing.
        QTest::newRow("keypad plus") << int(Qt::Key_Plus) << Qt::KeyboardModifiers(Qt::KeypadModifier) << 3 << -2 << -2
                                     << 210;
        QTest::newRow("keypad minus") << int(Qt::Key_Minus) << Qt::KeyboardModifiers(Qt::KeypadModifier) << 3 << -2
                                      << -2 << 190;
        QTest::newRow("plus of the main keys") << int(Qt::Key_Plus) << none << 3 << 40 << 100 << 200;
    }

    void keyboard()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(int, page);
        QFETCH(int, h);
        QFETCH(int, v);
        QFETCH(int, zoom);
        record(*m_preview, 5);
        // At 200 percent both bars have range, so the starting positions 40 and 100 can actually
        // be set.
        m_preview->setZoom(200);
        m_preview->setShownPage(3);
        m_preview->horizontalScrollBar()->setValue(40);
        m_preview->verticalScrollBar()->setValue(100);
        m_preview->setFocus();
        QTest::keyClick(m_preview.get(), Qt::Key(key), modifiers);
        QCOMPARE(m_preview->ShownPage(), page);
        QCOMPARE(m_preview->Zoom(), zoom);
        // The lambda turns the -1 marker into the bar's maximum, since that value depends on the
        // window size.
        const auto expected = [](QScrollBar *bar, int value) { return value == -1 ? bar->maximum() : value; };
        if (h != -2) {
            QCOMPARE(m_preview->horizontalScrollBar()->value(), expected(m_preview->horizontalScrollBar(), h));
            QCOMPARE(m_preview->verticalScrollBar()->value(), expected(m_preview->verticalScrollBar(), v));
        }
    }

    void ctrlArrowScrollsAWindowWide()
    {
        record(*m_preview, 1);
        // At 400 percent the range is large enough for a full window step in both directions,
        // starting from 0.
        m_preview->setZoom(400);
        QTest::keyClick(m_preview.get(), Qt::Key_Down, Qt::ControlModifier);
        // Ctrl with an arrow scrolls by a whole viewport height or width instead of 20 pixels.
        QCOMPARE(m_preview->verticalScrollBar()->value(), m_preview->viewport()->height());
        QTest::keyClick(m_preview.get(), Qt::Key_Right, Qt::ControlModifier);
        QCOMPARE(m_preview->horizontalScrollBar()->value(), m_preview->viewport()->width());
    }

    void wheel_data()
    {
        QTest::addColumn<int>("delta");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<Qt::MouseButtons>("buttons");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("v");
        QTest::addColumn<int>("zoom");
        const Qt::KeyboardModifiers none = Qt::NoModifier;
        const Qt::MouseButtons noButton = Qt::NoButton;
        // Each 120 notch scrolls 20 pixels, backwards being down: 100 becomes 120, and two forward
        // notches give 60. Half a notch does not scroll at all.
        QTest::newRow("turned back scrolls down") << -120 << none << noButton << 3 << 120 << 200;
        QTest::newRow("turned forward twice") << 240 << none << noButton << 3 << 60 << 200;
        QTest::newRow("half a notch") << -60 << none << noButton << 3 << 100 << 200;
        // With Ctrl, each notch changes the zoom by 10 percent; Shift or a held middle button
        // steps through pages instead of scrolling.
        QTest::newRow("Ctrl back zooms out")
            << -120 << Qt::KeyboardModifiers(Qt::ControlModifier) << noButton << 3 << -2 << 190;
        QTest::newRow("Ctrl forward zooms in")
            << 240 << Qt::KeyboardModifiers(Qt::ControlModifier) << noButton << 3 << -2 << 220;
        QTest::newRow("Shift back: next page")
            << -120 << Qt::KeyboardModifiers(Qt::ShiftModifier) << noButton << 4 << 100 << 200;
        QTest::newRow("middle button forward: previous page")
            << 120 << none << Qt::MouseButtons(Qt::MiddleButton) << 2 << 100 << 200;
    }

    void wheel()
    {
        QFETCH(int, delta);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(Qt::MouseButtons, buttons);
        QFETCH(int, page);
        QFETCH(int, v);
        QFETCH(int, zoom);
        record(*m_preview, 5);
        m_preview->setZoom(200);
        m_preview->setShownPage(3);
        m_preview->verticalScrollBar()->setValue(100);
        ::wheel(m_preview->paper(), delta, modifiers, buttons);
        QCOMPARE(m_preview->ShownPage(), page);
        QCOMPARE(m_preview->Zoom(), zoom);
        if (v != -2)
            QCOMPARE(m_preview->verticalScrollBar()->value(), v);
    }

    void draggingPansThePaper()
    {
        record(*m_preview, 1);
        QSignalSpy click(m_preview.get(), &TPrintPreview::OnClick);
        QSignalSpy doubleClick(m_preview.get(), &TPrintPreview::OnDblClick);
        // Nothing to scroll: the normal cursor, and a click is the control's click.
        QCOMPARE(m_preview->paper()->cursor().shape(), Qt::ArrowCursor);
        mouse(m_preview->paper(), QEvent::MouseButtonPress, {50, 50}, Qt::LeftButton, Qt::LeftButton);
        mouse(m_preview->paper(), QEvent::MouseButtonRelease, {50, 50}, Qt::LeftButton, Qt::NoButton);
        QCOMPARE(click.count(), 1);
        mouse(m_preview->paper(), QEvent::MouseButtonDblClick, {50, 50}, Qt::LeftButton, Qt::LeftButton);
        QCOMPARE(doubleClick.count(), 1);

        m_preview->setZoom(200);
        // Once there is something to scroll, the pointer becomes an open hand over the paper.
        QCOMPARE(m_preview->paper()->cursor().shape(), Qt::OpenHandCursor);
        m_preview->horizontalScrollBar()->setValue(100);
        m_preview->verticalScrollBar()->setValue(100);
        // Focus is cleared so the press can be shown to give focus back to the preview.
        m_preview->clearFocus();
        QWidget *paper = m_preview->paper();
        mouse(paper, QEvent::MouseButtonPress, {300, 300}, Qt::LeftButton, Qt::LeftButton);
        QVERIFY(m_preview->hasFocus());
        QCOMPARE(paper->cursor().shape(), Qt::ClosedHandCursor);
        // Moving the pointer by (-30, -40) scrolls by (+30, +40), so the paper follows the hand:
        // 100 becomes 130 and 140.
        mouse(paper, QEvent::MouseMove, {270, 260}, Qt::NoButton, Qt::LeftButton);
        QCOMPARE(m_preview->horizontalScrollBar()->value(), 130);
        QCOMPARE(m_preview->verticalScrollBar()->value(), 140);
        // The paper moved under the pointer: 10 pixels more to the left on the screen are (290, 300) on it now.
        mouse(paper, QEvent::MouseMove, {290, 300}, Qt::NoButton, Qt::LeftButton);
        QCOMPARE(m_preview->horizontalScrollBar()->value(), 140);
        mouse(paper, QEvent::MouseButtonRelease, {230, 220}, Qt::LeftButton, Qt::NoButton);
        QCOMPARE(paper->cursor().shape(), Qt::OpenHandCursor);
        // Press and release with movement in between emit no OnClick.
        QCOMPARE(click.count(), 1); // a drag is no click
    }

    void draggingWithoutAScrollBarMovesThePaperWithinTheMargins()
    {
        m_preview->resize(1200, 400);
        record(*m_preview, 1);
        // At 100 percent the page is taller than the viewport but narrower, so only the vertical
        // bar has range.
        m_preview->setZoom(100); // taller than the window, narrower than it
        QVERIFY(m_preview->verticalScrollBar()->maximum() > 0);
        QCOMPARE(m_preview->horizontalScrollBar()->maximum(), 0);
        QWidget *paper = m_preview->paper();
        const int centred = paper->x();
        mouse(paper, QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton, Qt::LeftButton);
        // A far drag to the right cannot scroll, so the paper itself moves right inside the spare
        // margin.
        mouse(paper, QEvent::MouseMove, {5000, 100}, Qt::NoButton, Qt::LeftButton);
        mouse(paper, QEvent::MouseButtonRelease, {5000, 100}, Qt::LeftButton, Qt::NoButton);
        QVERIFY(paper->x() > centred);
        // It stops with its right edge at the viewport's edge, minus one pixel when the spare
        // width is odd; for example, 383 spare pixels put the right edge one column short.
        QCOMPARE(paper->geometry().right(),
                 m_preview->viewport()->width() - 1 - (m_preview->viewport()->width() - paper->width()) % 2);
    }

    void longDocumentInATemporaryFile()
    {
        // The page store goes to a file, so 2000 pages do not have to be held in memory.
        m_preview->setUseTempFile(true);
        record(*m_preview, 2000);
        QCOMPARE(m_preview->PageCount(), 2000);
        // All pages share one file whose name starts with PP, in the directory TMPDIR points to.
        const QStringList files = QDir(m_temp.path()).entryList({QStringLiteral("PP*")}, QDir::Files);
        QCOMPARE(files.size(), 1);
        // The pages are visited out of order to show that any page can be read back from the file;
        // each mark is at page % 10.
        for (int page : {1, 777, 1500, 2000, 2}) {
            m_preview->setShownPage(page);
            QCOMPARE(marksShown(*m_preview), QList<int>{page % 10});
        }
        QTest::keyClick(m_preview.get(), Qt::Key_PageDown, Qt::ControlModifier);
        QCOMPARE(m_preview->ShownPage(), 2000);
        // ClearPages deletes the temporary file and hides the paper.
        m_preview->ClearPages();
        QVERIFY(QDir(m_temp.path()).entryList({QStringLiteral("PP*")}, QDir::Files).isEmpty());
        QVERIFY(!m_preview->paper()->isVisible());
    }

    void aPageThatCannotBeKeptIsDroppedAndRecordingGoesOn()
    {
        // In a child, the file size limit plays a disk that fills up while pages are recorded.
        const QByteArray reply = childtest::inChild([this] {
            // With SIGXFSZ ignored, writing past the limit makes the write fail instead of ending
            // the process.
            std::signal(SIGXFSZ, SIG_IGN);
            m_preview->setUseTempFile(true);
            m_preview->BeginDoc();
            m_preview->NewPage();
            // The limit is four times the store's size after the first page, so a few more pages
            // will run into it.
            const rlimit limit{rlim_t(m_preview->pages()->streamSize() * 4),
                               rlim_t(m_preview->pages()->streamSize() * 4)};
            setrlimit(RLIMIT_FSIZE, &limit);
            int thrown = 0;
            // The loop stops at the first failure, or after 50 pages if none occurs.
            for (int i = 0; i < 50 && thrown == 0; ++i) {
                try {
                    m_preview->NewPage();
                } catch (const PageCreationError &error) {
                    // The thrown PageCreationError must carry exactly this message; any other text
                    // is reported back to the parent.
                    if (QString::fromStdString(error.what()) != u"Not enough memory to create a new page")
                        return QByteArray("wrong message: ") + error.what();
                    ++thrown;
                }
            }
            if (!thrown)
                return QByteArray("no failure seen");
            // A failed page must not end recording: the document stays open with a canvas.
            if (!m_preview->isRecording() || !m_preview->PageCanvas())
                return QByteArray("recording stopped");
            const int kept = m_preview->PageCount();
            // The store must stay within the limit, showing that the failed page was not written.
            if (m_preview->pages()->streamSize() > qint64(limit.rlim_cur))
                return QByteArray("a failed page was stored");
            m_preview->AbortDoc();
            return QByteArray("ok ") + QByteArray::number(kept);
        });
        // The child answers "ok" followed by the count of kept pages; any other reply fails the
        // test with that text as the message.
        QVERIFY2(reply.startsWith("ok"), reply.constData());
    }

private:
    // The temporary directory lives as long as the test object, so every test function shares it
    // and TMPDIR keeps pointing at it.
    QTemporaryDir m_temp;
    // The preview is created anew in each init and destroyed in each cleanup.
    std::unique_ptr<TPrintPreview> m_preview;
};

// QTEST_MAIN supplies main with a GUI application; the moc include is needed because Q_OBJECT is
// declared in this .cpp file.
QTEST_MAIN(TestPrintPreview)
#include "test_print_preview.moc"
