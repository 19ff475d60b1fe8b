// Printing, the preview, page setup, line wrap as printed, and PDF files.
#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QPageSetupDialog>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextCursor>
#include <QTextDocument>

#include "RichTextEdit.h"
#include "TPageSetupForm.h"
#include "TPreviewForm.h"
#include "TRichTextForm.h"
#include "base/core/Folders.h"
#include "base/core/InterfaceTexts.h"
#include "base/core/MainServices.h"
#include "base/core/Prompter.h"

namespace examora::richtext {

namespace {

using base::InterfaceTexts;
namespace Line = base::Line;

int g_pageParity = 0;

/** The printer's paper in millimetres, as the layout needs it. */
QSizeF paperOf(const QPrinter &printer)
{
    return printer.pageLayout().fullRect(QPageLayout::Millimeter).size();
}

} // namespace

int TRichTextForm::pageParityChoice()
{
    return g_pageParity;
}

void TRichTextForm::setPageParityChoice(int choice)
{
    g_pageParity = (choice >= 0 && choice <= 2) ? choice : 0;
}

PageSetup TRichTextForm::pageSetup() const
{
    PageSetup setup;
    setup.margins = m_margins;
    setup.pageNumbers = PageNo1->isChecked();
    return setup;
}

void TRichTextForm::renderInto(QPagedPaintDevice &device, const QTextDocument &doc, const PageSetup &setup,
                               const PageSelection &selection) const
{
    const DocumentPages pages(doc, setup);
    QPainter painter;
    if (pages.selectedPages(selection).isEmpty() || !painter.begin(&device))
        return;
    PageTarget target;
    target.painter = &painter;
    target.dpi = device.logicalDpiX();
    target.newSheet = [&device] { return device.newPage(); };
    renderPages(pages, selection, target);
    painter.end();
}

void TRichTextForm::FilePrintClick()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(isUntitled() ? windowTitle() : m_documentName);
    printer.setFullPage(true); // the layout measures from the paper's corner
    QPrintDialog dialog(&printer, dialogParent());
    dialog.setObjectName(QStringLiteral("PrintDialog"));
    dialog.setMinMax(1, 9999);
    QPrintDialog::PrintDialogOptions options = QPrintDialog::PrintPageRange | QPrintDialog::PrintToFile;
    if (m_editor->textCursor().hasSelection())
        options |= QPrintDialog::PrintSelection;
    dialog.setOptions(options);
    // The odd and even pages, below the range; the choice holds for the rest of the program run.
    auto *pagesTab = new QWidget;
    pagesTab->setObjectName(QStringLiteral("PageParityTab"));
    // The tab is named for what it holds, whatever is chosen on it.
    pagesTab->setWindowTitle(InterfaceTexts::byLanguage(u"Pages", u"Seiten"));
    auto *parity = new QComboBox(pagesTab);
    parity->setObjectName(QStringLiteral("PageParityBox"));
    parity->addItems({InterfaceTexts::line(Line::EditorPageRangeAll), InterfaceTexts::line(Line::EditorPageRangeOdd),
                      InterfaceTexts::line(Line::EditorPageRangeEven)});
    parity->setCurrentIndex(g_pageParity);
    const QString label = InterfaceTexts::byLanguage(u"&Print:", u"&Drucken:");
    parity->setAccessibleName(QString(label).remove(u'&').remove(u':'));
    auto *form = new QFormLayout(pagesTab);
    form->addRow(label, parity);
    dialog.setOptionTabs({pagesTab});
    if (base::Prompter::instance().execDialog(&dialog) != QDialog::Accepted)
        return;
    setPageParityChoice(parity->currentIndex());

    PageSetup setup = pageSetup();
    setup.paperMm = paperOf(printer);
    if (printer.printRange() == QPrinter::Selection) {
        const std::unique_ptr<QTextDocument> part = selectionDocument(true);
        setup.pageNumbers = false;
        renderInto(printer, *part, setup, PageSelection{});
        return;
    }
    PageSelection selection;
    if (printer.printRange() == QPrinter::PageRange) {
        selection.from = std::max(1, printer.fromPage());
        selection.to = std::max(selection.from, printer.toPage());
    }
    selection.parity = PageParity(g_pageParity);
    renderInto(printer, *document(), setup, selection);
}

TPreviewForm *TRichTextForm::previewWindow()
{
    if (m_preview)
        return m_preview;
    // A window of its own above the editor, as the editor is above the main window.
    m_preview = new TPreviewForm(this);
    m_preview->setWindowFlag(Qt::Window);
    if (m_services)
        m_preview->setPlacement(m_services->documentSettings().previewPlacement);
    m_preview->setPageNumberOption([this] { return PageNo1->isChecked(); });
    // What the preview asks for opens in front of the preview, not behind it at the editor.
    const auto fromPreview = [this](void (TRichTextForm::*command)()) {
        return [this, command] {
            QWidget *before = m_dialogOwner;
            m_dialogOwner = m_preview;
            (this->*command)();
            m_dialogOwner = before;
        };
    };
    connect(m_preview, &TPreviewForm::printRequested, this, fromPreview(&TRichTextForm::FilePrintClick));
    connect(m_preview, &TPreviewForm::pageSetupRequested, this, fromPreview(&TRichTextForm::PageSetupClick));
    connect(m_preview, &TPreviewForm::pageSetupRequested, this, &TRichTextForm::PreviewClick);
    connect(m_preview, &TPreviewForm::pdfRequested, this, fromPreview(&TRichTextForm::SaveAsPdfClick));
    return m_preview;
}

void TRichTextForm::PreviewClick()
{
    // The paper of the printer the print dialog would offer; A4 where there is none.
    PageSetup setup = pageSetup();
    const QPrinter printer(QPrinter::HighResolution);
    if (printer.isValid())
        setup.paperMm = paperOf(printer);
    // The preview draws the numbers itself, when its page starts.
    setup.pageNumbers = false;
    const DocumentPages pages(*document(), setup);
    previewWindow()->fill(windowTitle(), pages);
}

void TRichTextForm::refreshPreview()
{
    // An open preview never shows another document than the one its Print would print.
    if (m_preview && m_preview->isVisible())
        PreviewClick();
}

void TRichTextForm::PageSetupClick()
{
    TPageSetupForm dialog(dialogParent());
    dialog.setMargins(m_margins);
    base::Prompter::instance().execDialog(&dialog);
    // The dialog has only OK: whatever it holds when it closes counts.
    m_margins = dialog.margins();
    storeSettings();
    if (WYSIWYG1->isChecked())
        applyWrap();
}

void TRichTextForm::PrinterSetupClick()
{
    QPrinter printer(QPrinter::HighResolution);
    QPageSetupDialog dialog(&printer, dialogParent());
    dialog.setObjectName(QStringLiteral("PrinterSetupDialog"));
    base::Prompter::instance().execDialog(&dialog);
}

void TRichTextForm::PageNoClick()
{
    storeSettings();
}

void TRichTextForm::WYSIWYGClick()
{
    applyWrap();
}

void TRichTextForm::applyWrap()
{
    if (!WYSIWYG1 || !WYSIWYG1->isChecked()) {
        m_editor->setLineWrapMode(QTextEdit::WidgetWidth);
        return;
    }
    // Lines break where they break on paper: the printed line width, shown in screen pixels.
    const PageSetup setup = pageSetup();
    const double lineMm = std::max(10.0, setup.paperMm.width() - setup.margins.left - setup.margins.right);
    const int pixels = int(lineMm * m_editor->logicalDpiX() / 25.4 + 2 * document()->documentMargin());
    m_editor->setLineWrapMode(QTextEdit::FixedPixelWidth);
    m_editor->setLineWrapColumnOrWidth(pixels);
}

void TRichTextForm::SaveAsPdfClick()
{
    base::FileRequest request;
    request.caption = QString(SaveAsPdf1->text()).remove(u'&');
    request.folder = isUntitled()
                         ? base::Folders::withSlash(base::Folders::programFolder()) + QStringLiteral("Knowledge")
                         : QFileInfo(m_documentName).absolutePath();
    request.fileName = isUntitled() ? QString() : QFileInfo(m_documentName).completeBaseName() + QStringLiteral(".pdf");
    request.filter = QStringLiteral("PDF (*.pdf)|*.pdf");
    request.defaultExtensions = QStringLiteral("pdf");
    if (const std::optional<QString> chosen = base::Prompter::instance().saveFile(request))
        saveDocumentAs(*chosen);
}

} // namespace examora::richtext
