/*
 * Tests the print preview window TPreviewForm and its TPrintPreview control. It covers how the
 * controls are set up and translated, how the zoom buttons, zoom box, page box and paging keys
 * drive the control and each other, and which signals the command buttons raise. It also checks
 * how filling from DocumentPages records, shows and numbers pages. Pages are recorded between
 * BeginDoc and EndDoc with NewPage between them, either by showPages or by fill. Recording sets a
 * wait cursor, and each test's cleanup checks that it is gone. A fresh 800 by 700 form is built
 * before each test.
 */
#include <functional>
#include <memory>
#include <stdexcept>

#include <QComboBox>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>

#include "base/core/InterfaceTexts.h"
#include "common/WindowChecks.h"
#include "richtext/core/PagePrinting.h"
#include "richtext/ui/TPreviewForm.h"
#include "richtext/ui/TPrintPreview.h"

using namespace examora;
using namespace examora::richtext;

// Registers TZoomState with the meta-type system so it can be a column of test data.
Q_DECLARE_METATYPE(examora::richtext::TZoomState)

namespace {

/** A document of `pages` pages, each a paragraph "Page n" that starts on a new page. */
std::unique_ptr<QTextDocument> documentOf(int pages)
{
    auto document = std::make_unique<QTextDocument>();
    QTextCursor cursor(document.get());
    QFont font = document->defaultFont();
    font.setPointSize(28);
    QTextCharFormat big;
    big.setFont(font);
    for (int page = 1; page <= pages; ++page) {
        // Each block after the first gets an always-before page break, so pages paragraphs lay out
        // as that many pages; the 28 point text leaves plenty of ink to detect.
        if (page > 1) {
            QTextBlockFormat format;
            format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            cursor.insertBlock(format);
        }
        cursor.insertText(QStringLiteral("Page %1 text").arg(page), big);
    }
    return document;
}

/** The part of the paper shown where printed pages carry their numbers: 10 to 20 mm above the bottom. */
QRect numberBand(TPrintPreview *preview, const QImage &)
{
    // pageRect is in widget pixels and PaperHeight is in the control's units, so perUnit converts
    // units to pixels. For Letter at 2794 units drawn 1397 pixels tall, perUnit is 0.5, and the
    // band runs from 1297 to 1357 pixels below the page top across the middle half of the width.
    const QRect page = preview->paper()->pageRect();
    const double perUnit = double(page.height()) / preview->PaperHeight();
    const int top = page.top() + int((preview->PaperHeight() - 200) * perUnit);
    const int bottom = page.top() + int((preview->PaperHeight() - 80) * perUnit);
    return QRect(page.left() + page.width() / 4, top, page.width() / 2, bottom - top);
}

/** The part where the text stands: the upper half of the page inside the margins. */
QRect textArea(TPrintPreview *preview)
{
    const QRect page = preview->paper()->pageRect();
    // The area is inset 5 pixels on each side and covers the top half of the paper, where the
    // page's single paragraph lies.
    return QRect(page.left() + 5, page.top() + 5, page.width() - 10, page.height() / 2);
}

/** Calls back whenever the watched widget is painted. */
class PaintProbe : public QObject
{
public:
    explicit PaintProbe(std::function<void()> painted) : m_painted(std::move(painted)) {}
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            m_painted();
        // Returning false lets the paint event go on to the widget, so the probe only observes.
        return false;
    }

private:
    std::function<void()> m_painted;
};

} // namespace

class TestPreviewForm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { base::InterfaceTexts::applyEnglish(); }

    void init()
    {
        // Each test gets its own form, so pages and zoom left by one test cannot reach the next.
        m_form = std::make_unique<TPreviewForm>();
        m_form->resize(800, 700);
    }

    void cleanup()
    {
        m_form.reset();
        base::InterfaceTexts::applyEnglish();
        // A wait cursor left over from recording that never ended fails the test here.
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void windowAndControls()
    {
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        QCOMPARE(m_form->windowFlags() & Qt::WindowStaysOnTopHint, Qt::WindowStaysOnTopHint);
        // The control works in metric units; fill below turns 215.9 by 279.4 mm paper into 2159 by
        // 2794.
        QCOMPARE(preview()->Units(), TUnits::mmLoMetric);
        QVERIFY(!preview()->FastPrint());
        QCOMPARE(page()->minimum(), 1);
        QCOMPARE(page()->maximum(), 99999);
        QCOMPARE(combo()->count(), 6);
        QCOMPARE(combo()->itemText(0), QStringLiteral("25%"));
        QCOMPARE(combo()->itemText(5), QStringLiteral("200%"));
        // At most five characters can be typed into the zoom box.
        QCOMPARE(combo()->lineEdit()->maxLength(), 5);
        QVERIFY(m_form->findChild<QPushButton *>(QStringLiteral("BitBtn1"))->isDefault());
        QCOMPARE(button("ToolButton7")->toolTip(), QStringLiteral("Zoom in"));
        QCOMPARE(button("ToolButton12")->toolTip(), QStringLiteral("Zoom to one page"));
        QCOMPARE(combo()->toolTip(), QStringLiteral("Zoom factor"));
        QCOMPARE(panel()->toolTip(), QStringLiteral("of .. pages"));
        // Every control must carry an object name, which the helpers below rely on to find them.
        QVERIFY(controlsWithoutName(m_form.get()).isEmpty());
        saveShot(m_form.get(), QStringLiteral("preview_form"));
    }

    void placement()
    {
        // Only the default top-left corner is fixed; the default size is not checked.
        QCOMPARE(m_form->placement().topLeft(), QPoint(50, 40));
        m_form->setPlacement(QRect(120, 80, 640, 480));
        QCOMPARE(m_form->placement(), QRect(120, 80, 640, 480));
    }

    void languageSwitchRetranslates()
    {
        m_form->show();
        base::InterfaceTexts::applyGerman();
        QCOMPARE(button("ToolButton7")->toolTip(),
                 base::InterfaceTexts::germanLine(base::Line::PreviewToolButton7Hint));
        // The German page label keeps a trailing space before the page box.
        QCOMPARE(m_form->findChild<QLabel *>(QStringLiteral("Label1"))->text(), QStringLiteral("Seite "));
        // Only a fragment of the close button's German text is checked.
        QVERIFY(m_form->findChild<QPushButton *>(QStringLiteral("BitBtn1"))->text().contains(u"Schlie"));
        base::InterfaceTexts::applyEnglish();
        QCOMPARE(button("ToolButton7")->toolTip(), QStringLiteral("Zoom in"));
    }

    void zoomButtons_data()
    {
        QTest::addColumn<TZoomState>("state");
        QTest::addColumn<int>("zoom");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("expected");
        // From one page or page width, the results depend on the 800 by 700 window. From a set
        // zoom the rows expect a factor of 1.5 each way, with 100 giving 150 or 67, held to the
        // range 10 to 500: 400 stops at 500 and 12 at 10.
        QTest::newRow("in from one page") << TZoomState::zsZoomToFit << 0 << "ToolButton7" << 68;
        QTest::newRow("out from one page") << TZoomState::zsZoomToFit << 0 << "ToolButton8" << 30;
        QTest::newRow("out from page width") << TZoomState::zsZoomToWidth << 0 << "ToolButton8" << 50;
        QTest::newRow("in from page width") << TZoomState::zsZoomToWidth << 0 << "ToolButton7" << 113;
        QTest::newRow("in from 100") << TZoomState::zsZoomOther << 100 << "ToolButton7" << 150;
        QTest::newRow("out from 100") << TZoomState::zsZoomOther << 100 << "ToolButton8" << 67;
        QTest::newRow("in beyond the most") << TZoomState::zsZoomOther << 400 << "ToolButton7" << 500;
        QTest::newRow("out below the least") << TZoomState::zsZoomOther << 12 << "ToolButton8" << 10;
    }

    void zoomButtons()
    {
        QFETCH(TZoomState, state);
        QFETCH(int, zoom);
        QFETCH(QString, button);
        QFETCH(int, expected);
        showPages(3);
        if (state == TZoomState::zsZoomOther)
            preview()->setZoom(zoom);
        else
            preview()->setZoomState(state);
        // Focus starts in the page box, so the last check shows that a zoom button moves focus to
        // the control.
        page()->setFocus();
        this->button(button.toLatin1().constData())->click();
        QCOMPARE(preview()->Zoom(), expected);
        // Any button zoom leaves a fixed-percentage state, shown in the box with a percent sign.
        QCOMPARE(preview()->ZoomState(), TZoomState::zsZoomOther);
        QCOMPARE(combo()->currentText(), QString::number(expected) + u'%');
        QVERIFY(preview()->hasFocus());
    }

    void zoomBox_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("zoom");
        // The rows expect the digits before the first percent sign to be read: "1%0" gives 1,
        // raised to the least of 10. Letters or two percent signs are expected to give 50.
        QTest::newRow("with a percent sign") << "120%" << 120;
        QTest::newRow("a bare number") << "120" << 120;
        QTest::newRow("letters") << "abc" << 50;
        QTest::newRow("below the least") << "5%" << 10;
        QTest::newRow("the first percent sign only") << "1%0" << 10;
        QTest::newRow("two percent signs") << "80%%" << 50;
    }

    void zoomBox()
    {
        QFETCH(QString, typed);
        QFETCH(int, zoom);
        showPages(2);
        combo()->lineEdit()->setFocus();
        // The box is cleared so the typed text replaces the current entry instead of adding to it.
        combo()->lineEdit()->clear();
        QTest::keyClicks(combo()->lineEdit(), typed);
        QTest::keyClick(combo()->lineEdit(), Qt::Key_Return);
        QCOMPARE(preview()->Zoom(), zoom);
        QCOMPARE(combo()->currentText(), QString::number(zoom) + u'%');
        QVERIFY(preview()->hasFocus());
        QVERIFY(m_form->isVisible()); // Return in the box is the box's, not the close button's
    }

    void zoomBoxEntries()
    {
        showPages(2);
        // Index 3 is the entry just before 150%; the Down key moves to it as if it were picked,
        // and the pick alone must set the zoom.
        combo()->setCurrentIndex(3);
        combo()->setFocus();
        QTest::keyClick(combo(), Qt::Key_Down); // the next entry, as picking it from the list
        QCOMPARE(combo()->currentText(), QStringLiteral("150%"));
        QCOMPARE(preview()->Zoom(), 150);
    }

    void pageWidthAndOnePage()
    {
        showPages(2);
        // A first zoom-in fills the box, so its emptiness after the page-width button is a real
        // change.
        button("ToolButton7")->click();
        QVERIFY(!combo()->currentText().isEmpty());
        button("ToolButton11")->click();
        QCOMPARE(preview()->ZoomState(), TZoomState::zsZoomToWidth);
        // Page width and one page have no fixed percentage, so the box is left empty.
        QVERIFY(combo()->currentText().isEmpty());
        button("ToolButton7")->click();
        button("ToolButton12")->click();
        QCOMPARE(preview()->ZoomState(), TZoomState::zsZoomToFit);
        QVERIFY(combo()->currentText().isEmpty());
    }

    void pageBox()
    {
        showPages(7);
        // The panel shows the page count after a slash, and the box starts at page 1.
        QCOMPARE(panel()->text(), QStringLiteral(" / 7"));
        QCOMPARE(page()->value(), 1);
        // Typing 999 is held to the last page, 7; typing 3 then goes straight to page 3.
        for (const auto &[typed, shown] : {std::pair{"999", 7}, std::pair{"3", 3}}) {
            page()->setFocus();
            page()->selectAll();
            QTest::keyClicks(page(), QString::fromLatin1(typed));
            QTest::keyClick(page(), Qt::Key_Return);
            QCOMPARE(preview()->ShownPage(), shown);
            QCOMPARE(page()->value(), shown);
        }
        // Paging in the control moves the box along.
        preview()->setFocus();
        // Page Down in the control moves from page 3 to 4, and the box follows.
        QTest::keyClick(preview(), Qt::Key_PageDown);
        QCOMPARE(page()->value(), 4);
        QVERIFY(m_form->isVisible());
    }

    void pagingKeysInTheBoxes_data()
    {
        QTest::addColumn<bool>("inZoomBox");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("shown");
        for (const bool zoom : {false, true}) {
            const char *box = zoom ? "zoom box" : "page box";
            // From page 4 of 7, the rows expect Page Up to give 3, Page Down 5, End 7 and Home 1,
            // whether focus is in the page box or the zoom box.
            QTest::addRow("%s: Page Up", box) << zoom << int(Qt::Key_PageUp) << 3;
            QTest::addRow("%s: Page Down", box) << zoom << int(Qt::Key_PageDown) << 5;
            QTest::addRow("%s: End", box) << zoom << int(Qt::Key_End) << 7;
            QTest::addRow("%s: Home", box) << zoom << int(Qt::Key_Home) << 1;
        }
    }

    void pagingKeysInTheBoxes()
    {
        QFETCH(bool, inZoomBox);
        QFETCH(int, key);
        QFETCH(int, shown);
        showPages(7);
        preview()->setShownPage(4);
        QWidget *box = inZoomBox ? static_cast<QWidget *>(combo()) : page();
        box->setFocus();
        // The key goes to the real focus widget, which for the combo box may be its line edit and
        // not the box itself.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QCOMPARE(preview()->ShownPage(), shown);
        QCOMPARE(page()->value(), shown);
    }

    void commands_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QByteArray>("signal");
        // SIGNAL strings let one column hold any signal for the string-based QSignalSpy
        // constructor.
        QTest::newRow("print") << "ToolButton2" << QByteArray(SIGNAL(printRequested()));
        QTest::newRow("page setup") << "ToolButton4" << QByteArray(SIGNAL(pageSetupRequested()));
        QTest::newRow("PDF") << "PdfButton" << QByteArray(SIGNAL(pdfRequested()));
    }

    void commands()
    {
        QFETCH(QString, button);
        QFETCH(QByteArray, signal);
        showPages(1);
        QSignalSpy spy(m_form.get(), signal.constData());
        this->button(button.toLatin1().constData())->click();
        QCOMPARE(spy.count(), 1);
        // A command button raises its signal but leaves the window open.
        QVERIFY(m_form->isVisible());
    }

    void closingGivesThePagesUp()
    {
        showPages(3);
        QVERIFY(preview()->hasFocus());
        preview()->setZoom(150);
        QTest::keyClick(preview(), Qt::Key_Return); // the close button is the default
        QVERIFY(!m_form->isVisible());
        // Closing gives up the recorded pages, here through Return reaching the default close
        // button.
        QCOMPARE(preview()->PageCount(), 0);

        showPages(2);
        QCOMPARE(preview()->Zoom(), 150); // zoom and its state stay between previews
        QCOMPARE(preview()->ZoomState(), TZoomState::zsZoomOther);
        // Clicking the close button has the same effect as Return.
        m_form->findChild<QPushButton *>(QStringLiteral("BitBtn1"))->click();
        QVERIFY(!m_form->isVisible());
        QCOMPARE(preview()->PageCount(), 0);
    }

    void busyWhileRecording()
    {
        m_form->show();
        // BeginDoc sets an override wait cursor and EndDoc removes it; with one NewPage between
        // them, two pages are recorded, hence " / 2".
        preview()->BeginDoc();
        QVERIFY(QGuiApplication::overrideCursor());
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        preview()->NewPage();
        preview()->EndDoc();
        QVERIFY(!QGuiApplication::overrideCursor());
        QCOMPARE(panel()->text(), QStringLiteral(" / 2"));

        preview()->BeginDoc();
        // AbortDoc must remove the wait cursor too.
        preview()->AbortDoc();
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void fill()
    {
        const auto document = documentOf(7);
        PageSetup setup;
        // 215.9 by 279.4 mm is Letter; the control stores it as 2159 by 2794 in tenths of a
        // millimetre and reports pLetter.
        setup.paperMm = QSizeF(215.9, 279.4);
        const DocumentPages pages(*document, setup);
        QCOMPARE(pages.pageCount(), 7);
        m_form->fill(QStringLiteral("Report.rtf"), pages);
        QVERIFY(m_form->isVisible());
        QCOMPARE(m_form->windowTitle(), QStringLiteral("Report.rtf"));
        QCOMPARE(preview()->PrintJobTitle(), QStringLiteral("Report.rtf"));
        QCOMPARE(preview()->PaperWidth(), 2159);
        QCOMPARE(preview()->PaperHeight(), 2794);
        QCOMPARE(preview()->PaperType(), TPaperType::pLetter);
        QCOMPARE(preview()->PageCount(), 7);
        QCOMPARE(preview()->ShownPage(), 1);
        QCOMPARE(panel()->text(), QStringLiteral(" / 7"));
        // fill ends recording by itself and leaves the window active, with focus in the control.
        QVERIFY(!preview()->isRecording());
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
        QVERIFY(preview()->hasFocus());

        // A second filling replaces the pages.
        const auto shorter = documentOf(2);
        // A default PageSetup yields A4 paper, and these pages replace the earlier Letter ones.
        m_form->fill(QStringLiteral("Short.rtf"), DocumentPages(*shorter, PageSetup{}));
        QCOMPARE(preview()->PageCount(), 2);
        QCOMPARE(panel()->text(), QStringLiteral(" / 2"));
        QCOMPARE(preview()->PaperType(), TPaperType::pA4);
    }

    void firstPageIsDrawnWhileTheRestIsRecorded()
    {
        // A long document shows its first page before the others are recorded, not at the end.
        const std::unique_ptr<QTextDocument> document = documentOf(6);
        QList<int> recordedAtPaint;
        // The probe notes how many pages were recorded each time the paper is painted.
        PaintProbe probe([&] { recordedAtPaint << m_form->preview()->PageCount(); });
        m_form->preview()->paper()->installEventFilter(&probe);
        m_form->fill(QStringLiteral("Long.rtf"), DocumentPages(*document, PageSetup{}));
        QVERIFY(!recordedAtPaint.isEmpty());
        // The first paint must come after at least one page and before all six, so painting
        // happens while recording is still under way.
        QVERIFY2(recordedAtPaint.first() >= 1 && recordedAtPaint.first() < 6,
                 qPrintable(QStringLiteral("first paint with %1 pages").arg(recordedAtPaint.first())));
        QCOMPARE(m_form->preview()->PageCount(), 6);
    }

    void pageNumbers_data()
    {
        QTest::addColumn<bool>("numbers");
        QTest::newRow("numbered") << true;
        QTest::newRow("without numbers") << false;
    }

    void pageNumbers()
    {
        QFETCH(bool, numbers);
        // The preview takes its numbering from this callback; the row decides what it returns.
        m_form->setPageNumberOption([numbers] { return numbers; });
        const auto document = documentOf(3);
        PageSetup setup;
        setup.pageNumbers = true; // the preview goes by its own option, not the setup's
        m_form->fill(QStringLiteral("Numbers"), DocumentPages(*document, setup));
        QCOMPARE(preview()->PageCount(), 3);
        // A fixed zoom of 100% puts the text area and number band on known parts of the grab.
        preview()->setZoom(100);
        for (int shown = 1; shown <= 3; ++shown) {
            preview()->setShownPage(shown);
            const QImage paper = preview()->paper()->grab().toImage();
            QVERIFY2(inkPixels(paper, textArea(preview())) > 50, "the page's text is drawn");
            const int numberInk = inkPixels(paper, numberBand(preview(), paper));
            // Numbered pages need more than 5 ink pixels in the band; pages without numbers need
            // exactly 0.
            QVERIFY2(numbers ? numberInk > 5 : numberInk == 0, qPrintable(QString::number(numberInk)));
        }
    }

    void pagesThatMakeNoProgressStillEnd_data()
    {
        QTest::addColumn<int>("margin");
        QTest::addColumn<int>("pictureHeightMm");
        QTest::newRow("margins as large as the page") << 150 << 0;
        QTest::newRow("an object taller than a page") << 25 << 600;
    }

    void pagesThatMakeNoProgressStillEnd()
    {
        QFETCH(int, margin);
        QFETCH(int, pictureHeightMm);
        auto document = documentOf(2);
        if (pictureHeightMm > 0) {
            // The image is 4 pixels per millimetre tall, 2400 pixels for 600 mm, and is laid out
            // at 96 pixels per inch: 600 / 25.4 * 96 is about 2268, far taller than a page.
            QImage tall(40, pictureHeightMm * 4, QImage::Format_RGB32);
            tall.fill(Qt::gray);
            document->addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("tall.png")), tall);
            QTextImageFormat image;
            image.setName(QStringLiteral("tall.png"));
            image.setWidth(40);
            image.setHeight(pictureHeightMm / 25.4 * 96);
            QTextCursor(document.get()).insertImage(image);
        }
        PageSetup setup;
        setup.margins = Margins{margin, margin, margin, margin};
        const DocumentPages pages(*document, setup);
        // Laying out pages must end with a count from 1 to 99 even when a page cannot advance
        // through the document.
        QVERIFY(pages.pageCount() >= 1 && pages.pageCount() < 100);
        m_form->fill(QStringLiteral("Stuck"), pages);
        QCOMPARE(preview()->PageCount(), pages.pageCount());
        QVERIFY(!preview()->isRecording());
    }

    void paintingThatFailsStillEndsTheDocument()
    {
        int calls = 0;
        // The third call throws, so filling fails partway through the five pages.
        m_form->setPageNumberOption([&calls]() -> bool {
            if (++calls == 3)
                throw std::runtime_error("drawing failed");
            return false;
        });
        const auto document = documentOf(5);
        const DocumentPages pages(*document, PageSetup{});
        // The exception must reach the caller, yet recording must still end and the cursor be
        // restored; the panel must match the pages kept, at least two.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, m_form->fill(QStringLiteral("Broken"), pages));
        QVERIFY(!preview()->isRecording());
        QVERIFY(!QGuiApplication::overrideCursor());
        QCOMPARE(panel()->text(), QStringLiteral(" / ") + QString::number(preview()->PageCount()));
        QVERIFY(preview()->PageCount() >= 2);
    }

private:
    // The helpers find each control by object name, the same names checked in windowAndControls.
    TPrintPreview *preview() { return m_form->findChild<TPrintPreview *>(QStringLiteral("PrintPreview1")); }
    QSpinBox *page() { return m_form->findChild<QSpinBox *>(QStringLiteral("PageRxSpinEdit")); }
    QComboBox *combo() { return m_form->findChild<QComboBox *>(QStringLiteral("ComboBox1")); }
    QLabel *panel() { return m_form->findChild<QLabel *>(QStringLiteral("Panel1")); }
    QAbstractButton *button(const char *name)
    {
        auto *found = m_form->findChild<QAbstractButton *>(QLatin1String(name));
        // Q_ASSERT is active only in debug builds; in a release build a wrong name returns null.
        Q_ASSERT(found);
        return found;
    }

    /** Shows the window with `count` pages recorded through the control, as a filling does. */
    void showPages(int count)
    {
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        preview()->BeginDoc();
        for (int n = 1; n <= count; ++n) {
            // Each page gets its number drawn at a fixed point of the canvas; NewPage comes
            // between pages and not after the last, so exactly count pages are recorded.
            preview()->PageCanvas()->drawText(QPoint(200, 300), QString::number(n));
            if (n < count)
                preview()->NewPage();
        }
        preview()->EndDoc();
        // Focus ends in the control, as it does after a filling.
        preview()->setFocus();
    }

    // Built in init and reset in cleanup, so each test function sees a new form.
    std::unique_ptr<TPreviewForm> m_form;
};

QTEST_MAIN(TestPreviewForm)
#include "test_preview_form.moc"
