/*
 * Shows a document's printed pages in a stay-on-top window. fill clears the TPrintPreview, sets
 * its paper size from the page setup, and paints each page into PageCanvas between BeginDoc and
 * EndDoc; the preview's OnBeginDoc/OnEndDoc/OnAbort signals set and restore a wait cursor tracked
 * by m_busyCursor. The zoom buttons, zoom combo and page spin box drive the preview, and
 * PrintPreview1Change writes the shown page back into the spin box. Print, page setup and PDF only
 * emit signals for the owner to handle. An event filter on the page and zoom boxes handles Return
 * and the page-turning keys, and keyPressEvent sends Return elsewhere to the close button.
 */
#include "TPreviewForm.h"

#include <cmath>

#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "TPrintPreview.h"
#include "base/core/InterfaceTexts.h"
#include "base/ui/Hints.h"
#include "richtext/core/PagePrinting.h"

namespace examora::richtext {

namespace {

using base::InterfaceTexts;
namespace Line = base::Line;

enum class Glyph
{
    Print,
    PageSetup,
    ZoomIn,
    ZoomOut,
    PageWidth,
    OnePage,
    Pdf,
};

/** Small drawn pictures for the toolbar, so that it needs no icon theme. */
QIcon glyphIcon(Glyph glyph, const QColor &ink)
{
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ink, 1.6));
    // A sheet is filled white and outlined, then the brush is cleared so later shapes are outlines
    // only.
    const auto sheet = [&](QRectF r) {
        p.setBrush(Qt::white);
        p.drawRect(r);
        p.setBrush(Qt::NoBrush);
    };
    const auto magnifier = [&] {
        // The lens with a horizontal bar is the zoom-out picture; zoom-in adds the vertical bar.
        p.drawEllipse(QRectF(3, 3, 13, 13));
        p.setPen(QPen(ink, 3));
        p.drawLine(QPointF(14, 14), QPointF(21, 21));
        p.setPen(QPen(ink, 1.6));
        p.drawLine(QPointF(6.5, 9.5), QPointF(12.5, 9.5));
    };
    switch (glyph) {
    case Glyph::Print:
        sheet({7, 3, 10, 7});
        p.drawRoundedRect(QRectF(3, 10, 18, 8), 2, 2);
        sheet({7, 15, 10, 6});
        break;
    case Glyph::PageSetup:
        sheet({5, 2, 14, 20});
        p.setPen(QPen(ink, 1, Qt::DashLine));
        p.drawRect(QRectF(8, 5, 8, 14));
        break;
    case Glyph::ZoomIn:
        magnifier();
        p.drawLine(QPointF(9.5, 6.5), QPointF(9.5, 12.5));
        break;
    case Glyph::ZoomOut:
        magnifier();
        break;
    case Glyph::PageWidth:
        sheet({4, 4, 16, 16});
        p.drawLine(QPointF(6, 12), QPointF(18, 12));
        p.drawLine(QPointF(6, 12), QPointF(9, 9));
        p.drawLine(QPointF(6, 12), QPointF(9, 15));
        p.drawLine(QPointF(18, 12), QPointF(15, 9));
        p.drawLine(QPointF(18, 12), QPointF(15, 15));
        break;
    case Glyph::OnePage:
        sheet({6, 2, 12, 18});
        p.drawLine(QPointF(9, 7), QPointF(15, 7));
        p.drawLine(QPointF(9, 11), QPointF(15, 11));
        p.drawLine(QPointF(9, 15), QPointF(13, 15));
        break;
    case Glyph::Pdf: {
        sheet({4, 2, 16, 20});
        QFont font = p.font();
        font.setPixelSize(8);
        font.setBold(true);
        p.setFont(font);
        p.drawText(QRectF(4, 2, 16, 20), Qt::AlignCenter, QStringLiteral("PDF"));
        break;
    }
    }
    return QIcon(pixmap);
}

QToolButton *toolButton(QWidget *parent, const char *name, Glyph glyph)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    // Takes the ink from the parent's button text colour, so the pictures follow the palette in
    // effect when the button is made.
    button->setIcon(glyphIcon(glyph, parent->palette().color(QPalette::ButtonText)));
    button->setAutoRaise(true);
    return button;
}

void hint(QWidget *widget, const QString &text)
{
    base::setHint(widget, text);
    // The accessible name is the shortHint form of the same text given to setHint.
    widget->setAccessibleName(base::shortHint(text));
}

} // namespace

// A separate top-level window that stays above the editor while it is shown.
TPreviewForm::TPreviewForm(QWidget *parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("PreviewForm"));

    PrintPreview1 = new TPrintPreview(this);
    PrintPreview1->setObjectName(QStringLiteral("PrintPreview1"));
    PrintPreview1->setUnits(TUnits::mmLoMetric);
    PrintPreview1->setFastPrint(false);

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setIconSize(QSize(24, 24));
    ToolButton2 = toolButton(this, "ToolButton2", Glyph::Print);
    ToolButton4 = toolButton(this, "ToolButton4", Glyph::PageSetup);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    PageRxSpinEdit = new QSpinBox(this);
    PageRxSpinEdit->setObjectName(QStringLiteral("PageRxSpinEdit"));
    // The upper bound matches the width reserved for " / 99999 " in Panel1.
    PageRxSpinEdit->setRange(1, 99999);
    // A page is asked for when the number is complete (Return, arrows, leaving the box), not per digit.
    PageRxSpinEdit->setKeyboardTracking(false);
    Label1->setBuddy(PageRxSpinEdit);
    Panel1 = new QLabel(QStringLiteral(" / "), this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setMinimumWidth(Panel1->fontMetrics().horizontalAdvance(QStringLiteral(" / 99999 ")));
    ToolButton7 = toolButton(this, "ToolButton7", Glyph::ZoomIn);
    ToolButton8 = toolButton(this, "ToolButton8", Glyph::ZoomOut);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(true);
    // Typed zooms are applied but never added as list entries.
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->addItems({QStringLiteral("25%"), QStringLiteral("50%"), QStringLiteral("75%"), QStringLiteral("100%"),
                         QStringLiteral("150%"), QStringLiteral("200%")});
    ComboBox1->lineEdit()->setMaxLength(5);
    // Starts empty, as after choosing page width or whole page, until a zoom is set.
    ComboBox1->setEditText(QString());
    ComboBox1->setMinimumContentsLength(5);
    ToolButton11 = toolButton(this, "ToolButton11", Glyph::PageWidth);
    ToolButton12 = toolButton(this, "ToolButton12", Glyph::OnePage);
    PdfButton = toolButton(this, "PdfButton", Glyph::Pdf);
    BitBtn1 = new QPushButton(this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);

    ToolBar1->addWidget(ToolButton2);
    ToolBar1->addWidget(ToolButton4);
    ToolBar1->addWidget(PdfButton);
    ToolBar1->addSeparator();
    ToolBar1->addWidget(Label1);
    ToolBar1->addWidget(PageRxSpinEdit);
    ToolBar1->addWidget(Panel1);
    ToolBar1->addSeparator();
    ToolBar1->addWidget(ToolButton7);
    ToolBar1->addWidget(ToolButton8);
    ToolBar1->addWidget(ComboBox1);
    ToolBar1->addWidget(ToolButton11);
    ToolBar1->addWidget(ToolButton12);
    ToolBar1->addSeparator();
    ToolBar1->addWidget(BitBtn1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolBar1);
    layout->addWidget(PrintPreview1, 1);

    connect(ToolButton2, &QToolButton::clicked, this, &TPreviewForm::ToolButton2Click);
    connect(ToolButton4, &QToolButton::clicked, this, &TPreviewForm::ToolButton4Click);
    connect(ToolButton7, &QToolButton::clicked, this, &TPreviewForm::ToolButton7Click);
    connect(ToolButton8, &QToolButton::clicked, this, &TPreviewForm::ToolButton8Click);
    connect(ToolButton11, &QToolButton::clicked, this, &TPreviewForm::ToolButton11Click);
    connect(ToolButton12, &QToolButton::clicked, this, &TPreviewForm::ToolButton12Click);
    connect(PdfButton, &QToolButton::clicked, this, &TPreviewForm::PdfButtonClick);
    connect(BitBtn1, &QPushButton::clicked, this, &TPreviewForm::BitBtn1Click);
    // An entry picked from the list; a typed zoom is taken with Return (eventFilter).
    connect(ComboBox1, &QComboBox::textActivated, this, &TPreviewForm::ComboBox1Change);
    connect(PageRxSpinEdit, &QSpinBox::valueChanged, this, &TPreviewForm::PageRxSpinEditChange);
    connect(PrintPreview1, &TPrintPreview::OnBeginDoc, this, &TPreviewForm::PrintPreview1BeginDoc);
    connect(PrintPreview1, &TPrintPreview::OnEndDoc, this, &TPreviewForm::PrintPreview1EndDoc);
    connect(PrintPreview1, &TPrintPreview::OnNewPage, this, &TPreviewForm::PrintPreview1NewPage);
    connect(PrintPreview1, &TPrintPreview::OnChange, this, &TPreviewForm::PrintPreview1Change);
    connect(PrintPreview1, &TPrintPreview::OnAbort, this, &TPreviewForm::endBusyCursor);

    // The combo's line edit is watched as well, since it holds the focus and gets the key presses
    // while the user types a zoom.
    for (QObject *watched : {static_cast<QObject *>(PageRxSpinEdit), static_cast<QObject *>(ComboBox1),
                             static_cast<QObject *>(ComboBox1->lineEdit())})
        watched->installEventFilter(this);

    setGeometry(50, 40, 600, 400);
    retranslate();
    connect(InterfaceTexts::notifier(), &base::TextsNotifier::applied, this, &TPreviewForm::retranslate);
}

TPreviewForm::~TPreviewForm()
{
    // Restores the cursor if the window is destroyed while a document is still being recorded.
    endBusyCursor();
}

void TPreviewForm::retranslate()
{
    // After fill, the title is the document's caption, and a language change must not overwrite
    // it.
    if (!m_filled)
        setWindowTitle(InterfaceTexts::line(Line::EditorPreviewButtonHint));
    PrintPreview1->setAccessibleName(InterfaceTexts::line(Line::EditorPreviewButtonHint));
    hint(ToolButton2, InterfaceTexts::line(Line::EditorFilePrintItemHint));
    hint(ToolButton4, InterfaceTexts::line(Line::EditorPagesetup1Hint));
    hint(PdfButton, InterfaceTexts::byLanguage(u"Save as PDF|Save the document as a PDF file",
                                               u"Als PDF speichern|Das Dokument als PDF-Datei speichern"));
    Label1->setText(InterfaceTexts::byLanguage(u"Page ", u"Seite "));
    hint(PageRxSpinEdit, InterfaceTexts::byLanguage(u"Page", u"Seite"));
    hint(Panel1, InterfaceTexts::line(Line::PreviewPanel1Hint));
    hint(ToolButton7, InterfaceTexts::line(Line::PreviewToolButton7Hint));
    hint(ToolButton8, InterfaceTexts::line(Line::PreviewToolButton8Hint));
    hint(ComboBox1, InterfaceTexts::line(Line::PreviewComboBox1Hint));
    hint(ToolButton11, InterfaceTexts::line(Line::PreviewToolButton11Hint));
    hint(ToolButton12, InterfaceTexts::line(Line::PreviewToolButton12Hint));
    BitBtn1->setText(InterfaceTexts::byLanguage(u"&Close", u"&Schließen"));
}

void TPreviewForm::setPageNumberOption(std::function<bool()> option)
{
    m_pageNumberOption = std::move(option);
}

QRect TPreviewForm::placement() const
{
    return geometry();
}

void TPreviewForm::setPlacement(const QRect &placement)
{
    setGeometry(placement);
}

void TPreviewForm::fill(const QString &caption, const DocumentPages &pages)
{
    m_filled = true;
    setWindowTitle(caption);
    // Drops the previous document's pages before the paper size for the new one is set.
    PrintPreview1->ClearPages();
    PrintPreview1->setPrintJobTitle(caption);
    const QSizeF paperMm = pages.setup().paperMm;
    // Paper size goes from millimetres into the preview's units through UnitsPerMm, rounded to
    // whole units.
    PrintPreview1->setPaperWidth(int(std::lround(paperMm.width() * UnitsPerMm)));
    PrintPreview1->setPaperHeight(int(std::lround(paperMm.height() * UnitsPerMm)));
    try {
        PrintPreview1->BeginDoc();
        // Shown before the pages are painted, so the window and the wait cursor appear while a
        // long document is recorded.
        show();
        raise();
        const int count = pages.pageCount();
        for (int page = 1; page <= count; ++page) {
            pages.paintPageContent(*PrintPreview1->PageCanvas(), page);
            // A new page is started only between pages, so the last page leaves no empty page
            // behind.
            if (page < count)
                PrintPreview1->NewPage();
            // The first page is stored now and shown: let it be drawn while the others are recorded,
            // so a long document shows its first page at once. The user's input waits for the end.
            if (page == 1 && count > 1)
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
    } catch (...) {
        // The window must not stay in the busy state; what went wrong is for the caller to say.
        try {
            // Ends the document so the preview's end handling restores the cursor. A
            // PageCreationError from this cleanup is dropped so the original exception is rethrown
            // instead.
            PrintPreview1->EndDoc();
        } catch (const PageCreationError &) {
        }
        throw;
    }
    PrintPreview1->EndDoc();
}

void TPreviewForm::writeZoomText(const QString &text)
{
    // While set, ComboBox1Change returns at once, so writing the text cannot feed back into the
    // zoom.
    SettingZoomText = true;
    ComboBox1->setEditText(text);
    SettingZoomText = false;
}

void TPreviewForm::zoomBy(double factor)
{
    // Fit-to-width and fit-to-page zooms are first replaced by the fixed values 75 and 45, which
    // the factor then scales.
    if (PrintPreview1->ZoomState() == TZoomState::zsZoomToWidth)
        PrintPreview1->setZoom(75);
    else if (PrintPreview1->ZoomState() == TZoomState::zsZoomToFit)
        PrintPreview1->setZoom(45);
    // Example: from 100, zoom in gives 150 and zoom out gives 100 / 1.5 = 66.7, rounded to 67.
    PrintPreview1->setZoom(int(std::lround(PrintPreview1->Zoom() * factor)));
    // The text shows the preview's zoom as read back from it, not the value that was asked for.
    writeZoomText(QString::number(PrintPreview1->Zoom()) + u'%');
    PrintPreview1->setFocus();
}

void TPreviewForm::ToolButton7Click()
{
    zoomBy(1.5);
}

void TPreviewForm::ToolButton8Click()
{
    zoomBy(1.0 / 1.5);
}

void TPreviewForm::ComboBox1Change()
{
    if (SettingZoomText)
        return;
    QString text = ComboBox1->currentText();
    const qsizetype percent = text.indexOf(u'%');
    // Only the first percent sign is removed: "150 %" becomes "150 ", which trims to 150.
    if (percent >= 0)
        text.remove(percent, 1);
    bool ok = false;
    int zoom = text.trimmed().toInt(&ok);
    if (!ok)
        zoom = 50;
    PrintPreview1->setZoom(zoom);
    writeZoomText(QString::number(PrintPreview1->Zoom()) + u'%');
    PrintPreview1->setFocus();
}

void TPreviewForm::ToolButton11Click()
{
    PrintPreview1->setZoomState(TZoomState::zsZoomToWidth);
    // An empty text shows that the zoom follows the window rather than a percentage.
    writeZoomText(QString());
}

void TPreviewForm::ToolButton12Click()
{
    PrintPreview1->setZoomState(TZoomState::zsZoomToFit);
    writeZoomText(QString());
}

void TPreviewForm::ToolButton2Click()
{
    emit printRequested();
}

void TPreviewForm::ToolButton4Click()
{
    emit pageSetupRequested();
}

void TPreviewForm::PdfButtonClick()
{
    emit pdfRequested();
}

void TPreviewForm::BitBtn1Click()
{
    close();
}

void TPreviewForm::PageRxSpinEditChange()
{
    // Syncing back afterwards puts the box right when the preview shows a different page from the
    // one asked for.
    PrintPreview1->setShownPage(PageRxSpinEdit->value());
    PrintPreview1Change();
}

void TPreviewForm::PrintPreview1Change()
{
    // The signal blocker stops this setValue from calling PageRxSpinEditChange again and looping
    // back into the preview.
    if (PrintPreview1->ShownPage() > 0 && PageRxSpinEdit->value() != PrintPreview1->ShownPage()) {
        const QSignalBlocker blocker(PageRxSpinEdit);
        PageRxSpinEdit->setValue(PrintPreview1->ShownPage());
    }
}

void TPreviewForm::PrintPreview1BeginDoc()
{
    // The flag ensures one override per document, so the single restore in endBusyCursor balances
    // it.
    if (!m_busyCursor)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    m_busyCursor = true;
}

void TPreviewForm::PrintPreview1EndDoc()
{
    Panel1->setText(QStringLiteral(" / ") + QString::number(PrintPreview1->PageCount()));
    endBusyCursor();
}

void TPreviewForm::endBusyCursor()
{
    // Restores only an override this window set, so a repeated end or abort does not pop a cursor
    // set by someone else.
    if (m_busyCursor)
        QGuiApplication::restoreOverrideCursor();
    m_busyCursor = false;
}

void TPreviewForm::PrintPreview1NewPage()
{
    // Numbers pages only when the owner's option exists and returns true, and only while a canvas
    // is open.
    if (!m_pageNumberOption || !m_pageNumberOption() || !PrintPreview1->PageCanvas())
        return;
    // Paper size goes back to millimetres, the inverse of the conversion in fill.
    const QSizeF paperMm(PrintPreview1->PaperWidth() / UnitsPerMm, PrintPreview1->PaperHeight() / UnitsPerMm);
    // The number given is one more than the preview's page count when the new page begins.
    drawPageNumber(*PrintPreview1->PageCanvas(), PrintPreview1->PageCount() + 1, paperMm);
}

void TPreviewForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    PrintPreview1->setFocus();
}

void TPreviewForm::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // A hide from the program, such as closing, frees the pages. A spontaneous hide from the
    // window system, such as minimising, keeps them for when the window comes back.
    if (!event->spontaneous())
        PrintPreview1->ClearPages();
}

void TPreviewForm::keyPressEvent(QKeyEvent *event)
{
    // Return in the page or zoom box finishes that box's entry; elsewhere it is the close button's.
    const bool inBox = PageRxSpinEdit->isAncestorOf(focusWidget()) || ComboBox1->isAncestorOf(focusWidget()) ||
                       focusWidget() == PageRxSpinEdit || focusWidget() == ComboBox1;
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !inBox) {
        BitBtn1->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool TPreviewForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int shown = PrintPreview1->ShownPage();
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Return in the page box goes on to the spin box, which commits its number because
            // keyboard tracking is off.
            if (watched == PageRxSpinEdit)
                break;
            // Taken here, so that it neither reaches the close button once the focus has moved on nor
            // puts the text into the list.
            ComboBox1Change();
            return true;
        case Qt::Key_PageUp:
            // Page keys in any watched box turn the preview's pages instead of editing the box.
            PrintPreview1->setShownPage(shown - 1);
            return true;
        case Qt::Key_PageDown:
            PrintPreview1->setShownPage(shown + 1);
            return true;
        case Qt::Key_End:
            PrintPreview1->setShownPage(PrintPreview1->PageCount());
            return true;
        case Qt::Key_Home:
            PrintPreview1->setShownPage(1);
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace examora::richtext
