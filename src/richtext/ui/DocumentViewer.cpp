#include "DocumentViewer.h"

#include <vector>

#include <QFileInfo>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QVBoxLayout>

#include "HtmlView.h"
#include "base/core/InterfaceTexts.h"
#include "base/core/Prompter.h"
#include "base/core/TextFile.h"
#include "richtext/core/DocumentFiles.h"
#include "richtext/core/ListLabels.h"
#include "richtext/core/LocalResources.h"
#include "richtext/core/PlainText.h"
#include "richtext/core/RtfReader.h"
#include "richtext/core/TextProperties.h"

namespace examora::richtext {

namespace {

/** Hidden text is for the editor; a reader does not see it, and a read-only copy may drop it. */
void removeHiddenText(QTextDocument *document)
{
    std::vector<std::pair<int, int>> spans;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it)
            if (isHidden(it.fragment().charFormat()))
                spans.emplace_back(it.fragment().position(), it.fragment().length());
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    for (auto span = spans.rbegin(); span != spans.rend(); ++span) {
        cursor.setPosition(span->first);
        cursor.setPosition(span->first + span->second, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
    cursor.endEditBlock();
}

/**
 * Qt numbers every list from 1, while a document may start one at 4 or go on from an earlier list.
 * A read-only copy can show such items with their numbers as text, hanging like list items.
 */
void showListStarts(QTextDocument *document)
{
    std::vector<std::pair<QTextBlock, QString>> items;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        if (const QTextList *list = block.textList(); list && list->format().hasProperty(TextProperty::ListStart))
            items.emplace_back(block, listItemLabel(block)); // labels first: removing renumbers the rest
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    for (const auto &[block, label] : items) {
        block.textList()->remove(block); // keeps the text where it was by raising the indent
        // The label hangs to the left of the text, as a list draws its numbers.
        QFont font = block.charFormat().font().resolve(document->defaultFont());
        const QString text = label + u' ';
        QTextBlockFormat format = block.blockFormat();
        format.setTextIndent(-QFontMetricsF(font).horizontalAdvance(text));
        cursor.setPosition(block.position());
        cursor.setBlockFormat(format);
        cursor.insertText(text, block.charFormat());
    }
    cursor.endEditBlock();
}

} // namespace

DocumentViewer::DocumentViewer(QWidget *parent)
    : QWidget(parent, Qt::Window), m_stack(new QStackedWidget(this)), m_text(new QTextBrowser(this)),
      m_html(new HtmlView(this)), m_print(new QPushButton(this)), m_close(new QPushButton(this))
{
    setObjectName(QStringLiteral("DocumentViewer"));
    m_text->setObjectName(QStringLiteral("TextView"));
    m_html->setObjectName(QStringLiteral("HtmlView"));
    m_print->setObjectName(QStringLiteral("PrintButton"));
    m_close->setObjectName(QStringLiteral("CloseButton"));

    m_text->setReadOnly(true);
    m_text->setOpenLinks(false);
    m_text->setUndoRedoEnabled(false);
    m_stack->addWidget(m_text);
    m_stack->addWidget(m_html);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_print);
    buttons->addWidget(m_close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_stack);
    layout->addLayout(buttons);
    // Return closes, as in a dialog; printing is asked for with its button only.
    m_print->setAutoDefault(false);
    m_close->setDefault(true);
    // Escape closes a read-only window, as it closes a dialog.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setObjectName(QStringLiteral("CloseShortcut"));
    connect(escape, &QShortcut::activated, this, &QWidget::close);

    connect(m_print, &QPushButton::clicked, this, &DocumentViewer::PrintButtonClick);
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
    connect(m_text, &QTextBrowser::anchorClicked, this, &DocumentViewer::linkClicked);
    connect(m_html, &HtmlView::linkClicked, this, &DocumentViewer::linkClicked);

    retranslate();
    connect(base::InterfaceTexts::notifier(), &base::TextsNotifier::applied, this, &DocumentViewer::retranslate);

    const double scale = logicalDpiX() / 96.0;
    resize(int(720 * scale), int(560 * scale));
}

void DocumentViewer::retranslate()
{
    // The program's other windows that print and close a document name these buttons.
    m_print->setText(base::InterfaceTexts::line(base::Line::EditorFilePrintItemCaption));
    m_close->setText(base::InterfaceTexts::line(base::Line::ResultsCloseButtonHint));
}

DocumentViewer::~DocumentViewer() = default;

bool DocumentViewer::showsHtml() const
{
    return m_stack->currentWidget() == m_html;
}

QTextDocument *DocumentViewer::document() const
{
    return m_text->document();
}

bool DocumentViewer::openFile(const QString &path)
{
    // A pipe or a device in a document's place would block or never end: it is not found either.
    const std::optional<QByteArray> read = base::readRegularFile(path, LocalResources::MaxBytes);
    if (!read) {
        base::Prompter::instance().ask(base::Beep::Error, base::BoxKind::Error,
                                       base::InterfaceTexts::text(base::Text::FileNotFound) + path, base::Button::Ok);
        return false;
    }
    const QByteArray &bytes = *read;
    m_fileName = QFileInfo(path).absoluteFilePath();
    setWindowTitle(QFileInfo(path).fileName());

    if (documentFormatFor(path) == DocumentFormat::Html) {
        m_html->navigate(path);
        m_stack->setCurrentWidget(m_html);
        return true;
    }

    // A fresh document each time: nothing of the previous one (pictures, lists) lingers.
    auto *document = new QTextDocument(m_text);
    document->setDefaultFont(m_text->font());
    document->setBaseUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath() + u'/'));
    // What is not RTF is shown as its text, as a rich edit control shows it.
    if (documentFormatFor(path) != DocumentFormat::Rtf || !RtfReader::read(bytes, document).ok())
        PlainText::read(bytes, document);
    removeHiddenText(document);
    showListStarts(document);
    document->setModified(false);
    // The view deletes the document it showed before, which is its child.
    m_text->setDocument(document);
    m_stack->setCurrentWidget(m_text);
    return true;
}

void DocumentViewer::keyPressEvent(QKeyEvent *event)
{
    // A window of its own has no dialog to press the default button: Return presses the focused
    // button, else Close. Inside a dialog the same holds, before the dialog picks a button itself.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        auto *focused = qobject_cast<QPushButton *>(focusWidget());
        (focused && isAncestorOf(focused) ? focused : m_close)->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void DocumentViewer::PrintButtonClick()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QFileInfo(m_fileName).fileName());
    QPrintDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("PrintDialog"));
    if (base::Prompter::instance().execDialog(&dialog) != QDialog::Accepted)
        return;
    if (showsHtml())
        m_html->print(&printer);
    else
        m_text->document()->print(&printer);
}

} // namespace examora::richtext
