/*
 * The editor window for rich text: it reads files into a new QTextDocument, swaps that into the
 * RichTextEdit, and saves as RTF, text, HTML, OpenDocument or PDF according to the name's suffix.
 * Editor signals drive two refresh methods. RichEditChange sets the modified mark, the undo and
 * redo captions and the paste entries. SelectionChange sets the format buttons, font boxes,
 * protection flags and ruler indents, then calls RichEditChange. Each document put in passes
 * through connectDocument, which wires its signals and resets caret and margin, and new, open and
 * quiz loading ask AskToSaveDocument before unsaved work is replaced.
 */
#include "TRichTextForm.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QFontComboBox>
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextDocumentWriter>
#include <QTextList>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "DocumentViewer.h"
#include "EditorRuler.h"
#include "FindTextDialog.h"
#include "RichTextEdit.h"
#include "TPreviewForm.h"
#include "base/core/Folders.h"
#include "base/core/InterfaceTexts.h"
#include "base/core/MainServices.h"
#include "base/core/Prompter.h"
#include "base/core/TextFile.h"
#include "questionnaire/core/FileDialogs.h"
#include "questionnaire/core/Questionnaire.h"
#include "richtext/core/DocumentFiles.h"
#include "richtext/core/LinkTargets.h"
#include "richtext/core/LocalResources.h"
#include "richtext/core/PlainText.h"
#include "richtext/core/QuizDocument.h"
#include "richtext/core/RtfReader.h"
#include "richtext/core/RtfWriter.h"
#include "richtext/core/TextProperties.h"
#include "spelling/ui/TSpellChecker.h"
#include "spelling/ui/TSpellLanguageComboBox.h"

namespace examora::richtext {

namespace {

using base::InterfaceTexts;
namespace Text = base::Text;
namespace Line = base::Line;

// One path shared by every form: FormShow opens it read-only when a form is shown, and a
// non-spontaneous hide or a close clears it, so a later show does not open it again.
QString g_documentToShow;

// A function-local static, made on first use; every web address and every file handed to the
// desktop goes through it, and setShellOpener replaces it.
TRichTextForm::ShellOpener &shellOpener()
{
    static TRichTextForm::ShellOpener opener = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
    return opener;
}

// Pairs of "caption|patterns" as the Prompter takes them; used for opening and for saving a
// selection.
const QString kDocumentFilter = QStringLiteral("Rich Text Files (*.RTF)|*.RTF|Text Files (*.TXT)|*.TXT|All Files|*.*");
// Saving offers the kinds of file the editor writes besides its own.
const QString kSaveFilter = QStringLiteral("Rich Text Files (*.RTF)|*.RTF|Text Files (*.TXT)|*.TXT|"
                                           "OpenDocument Text (*.odt)|*.odt|PDF (*.pdf)|*.pdf|All Files|*.*");

// The start folder of the file dialogs while the document is untitled: the program folder with a
// trailing slash, plus "Knowledge".
QString knowledgeFolder()
{
    return base::Folders::withSlash(base::Folders::programFolder()) + QStringLiteral("Knowledge");
}

// The word naming an edit kind in the Undo and Redo captions; Unknown gives an empty string, and
// the caption is then the bare command.
QString kindText(RichTextEdit::EditKind kind)
{
    switch (kind) {
    case RichTextEdit::EditKind::Typing:
        return InterfaceTexts::byLanguage(u"typing", u"Eingabe");
    case RichTextEdit::EditKind::Delete:
        return InterfaceTexts::byLanguage(u"delete", u"Löschen");
    case RichTextEdit::EditKind::DragDrop:
        return InterfaceTexts::byLanguage(u"drag and drop", u"Ziehen und Ablegen");
    case RichTextEdit::EditKind::Cut:
        return InterfaceTexts::byLanguage(u"cut", u"Ausschneiden");
    case RichTextEdit::EditKind::Paste:
        return InterfaceTexts::byLanguage(u"paste", u"Einfügen");
    case RichTextEdit::EditKind::Unknown:
        break;
    }
    return {};
}

/** A window of the main window's (a dialog to the window manager) stays above it; the buttons are
 *  those of an ordinary window, for a teacher works in it at full size. */
Qt::WindowFlags editorWindowFlags(const QWidget *parent)
{
    if (!parent)
        return Qt::Window;
    return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
           Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;
}

/** The room the layout gives a paragraph before its margins: its indent steps and its list's. */
double indentPixels(const QTextBlock &block)
{
    // Worked example: a block with indent 1 in a list whose format has indent 1, with an
    // indentWidth of 40, gives (1 + 1) * 40 = 80 pixels.
    const QTextDocument *document = block.document();
    if (!block.isValid() || !document)
        return 0; // while the document is being replaced
    int steps = block.blockFormat().indent();
    if (const QTextList *list = block.textList())
        steps += list->format().indent();
    return steps * document->indentWidth();
}

// Failures in this form are reported to the user as an error box with its beep; nothing here
// throws for them.
void tellError(const QString &message)
{
    base::Prompter::instance().inform(base::Beep::Error, base::BoxKind::Error, message);
}

} // namespace

// The path that the next FormShow opens read-only; empty when there is none.
QString TRichTextForm::DocumentToShow()
{
    return g_documentToShow;
}

void TRichTextForm::setDocumentToShow(const QString &path)
{
    g_documentToShow = path;
}

// An empty function restores the default that hands the URL to QDesktopServices, so shellOpener()
// never holds an empty callable.
void TRichTextForm::setShellOpener(ShellOpener opener)
{
    shellOpener() = opener ? std::move(opener) : [](const QUrl &url) { return QDesktopServices::openUrl(url); };
}

// Actions, menus and bars are built before anything reads them, because later steps use PageNo1,
// SpellLanguageComboBox1 and the status panels.
TRichTextForm::TRichTextForm(base::MainServices *services, QWidget *parent)
    : QMainWindow(parent, editorWindowFlags(parent)), m_services(services), m_editor(new RichTextEdit(this)),
      m_ruler(new EditorRuler(this))
{
    setObjectName(QStringLiteral("TRichTextForm"));
    // A close only resets the form (closeEvent swaps in an empty document), so the same object can
    // be shown again.
    setAttribute(Qt::WA_DeleteOnClose, false);
    m_editor->setObjectName(QStringLiteral("Editor"));
    // The editor's own menu is replaced by EditPopupMenu, which the lambda connected below shows.
    m_editor->setContextMenuPolicy(Qt::CustomContextMenu);
    m_editor->setAccessibleName(QStringLiteral("Editor"));

    m_spellChecker = new spelling::TSpellChecker(this);
    m_spellChecker->setLanguage(1031);
    buildActions();
    buildMenus();
    buildBars();

    auto *centre = new QWidget(this);
    centre->setObjectName(QStringLiteral("EditorArea"));
    auto *layout = new QVBoxLayout(centre);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_ruler);
    // The editor takes all the height the ruler leaves (stretch 1).
    layout->addWidget(m_editor, 1);
    setCentralWidget(centre);

    // Margins, the page-number choice and the window placement come from the stored settings;
    // without services only the placement is taken from a default DocumentSettings, and the
    // margins keep their initial values.
    if (m_services) {
        const base::DocumentSettings settings = m_services->documentSettings();
        m_margins = {settings.marginTop, settings.marginBottom, settings.marginLeft, settings.marginRight};
        PageNo1->setChecked(settings.pageNumbers);
        m_placement = settings.editorPlacement;
    } else {
        m_placement = base::DocumentSettings().editorPlacement;
    }
    move(m_placement.topLeft());
    resize(m_placement.size());

    SpellLanguageComboBox1->setSpellChecker(m_spellChecker);
    // A stored language is selected only when it has a name; otherwise the box keeps what the
    // checker was given above.
    if (m_services) {
        const base::SpellLanguageSetting language = m_services->spellLanguage();
        if (!language.name.isEmpty())
            SpellLanguageComboBox1->selectLanguage(language.name, language.engine);
    }
    // Each change is stored with the engine's name, so the next form selects the same language and
    // engine.
    connect(SpellLanguageComboBox1, &QComboBox::currentIndexChanged, this, [this] {
        if (m_services)
            m_services->setSpellLanguage(
                {SpellLanguageComboBox1->currentText(), spelling::SpellerTypeName(int(m_spellChecker->spellerType()))});
    });

    // The object-properties entry is shown only when the character format at the caret is a
    // picture.
    connect(m_editor, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        const bool object = m_editor->textCursor().charFormat().isImageFormat();
        PopupObjProps->setVisible(object);
        EditPopupMenu->popup(m_editor->viewport()->mapToGlobal(at));
    });
    // Relative link targets are resolved against the document's folder; an untitled document
    // passes an empty folder.
    connect(m_editor, &RichTextEdit::linkActivated, this, [this](const QString &href) {
        OpenDocument(href, isUntitled() ? QString() : QFileInfo(m_documentName).absolutePath());
    });
    // Caret moves, selection changes and format changes all refresh the bars, status panels and
    // ruler through SelectionChange.
    connect(m_editor, &QTextEdit::cursorPositionChanged, this, &TRichTextForm::SelectionChange);
    connect(m_editor, &QTextEdit::selectionChanged, this, &TRichTextForm::SelectionChange);
    connect(m_editor, &QTextEdit::currentCharFormatChanged, this, &TRichTextForm::SelectionChange);
    // Each QTextDocument the editor is given gets its signals connected and its set-up through
    // connectDocument.
    connect(m_editor, &RichTextEdit::documentReplaced, this, &TRichTextForm::connectDocument);
    connect(m_editor, &RichTextEdit::undoKindsChanged, this, &TRichTextForm::RichEditChange);
    // Showing or hiding the vertical scroll bar changes the viewport's place and width, so the
    // ruler's origin and indents are computed again.
    connect(m_editor->verticalScrollBar(), &QScrollBar::rangeChanged, this, &TRichTextForm::placeRuler);
    for (RulerMarker *marker : {m_ruler->FirstInd, m_ruler->LeftInd, m_ruler->RightInd}) {
        // The guide line follows the marker: ruler x minus the ruler's origin gives the text x,
        // and the document margin moves it into viewport coordinates.
        connect(marker, &RulerMarker::dragged, this, [this](int x) {
            m_editor->setGuide(x - m_ruler->origin() + int(m_editor->document()->documentMargin()));
        });
        // On release the guide goes and the marker's position becomes the paragraph's indent in
        // the block format at the caret.
        connect(marker, &RulerMarker::released, this, [this, marker](int x) {
            m_editor->setGuide(-1);
            // The document measures in pixels at 96 per inch, as the screen does: the marker's pixels
            // are the indent, never below 0.
            const double textWidth = m_editor->document()->textWidth() - 2 * m_editor->document()->documentMargin();
            QTextCursor cursor = m_editor->textCursor();
            QTextBlockFormat format = cursor.blockFormat();
            // A list's (or a paragraph's) indent steps lie before the margins: the markers show them too.
            const double indent = indentPixels(cursor.block());
            // Worked example: origin 20, x 120 and a list indent of 40 give at = 120 - 20 - 40 =
            // 60.
            const double at = std::max(0.0, x - m_ruler->origin() - indent);
            // The first line's start as it stands, kept so that moving the left marker leaves the
            // first line where it was.
            const double first = format.leftMargin() + format.textIndent();
            // With leftMargin 30 and at 60, the first marker sets textIndent 60 - 30 = 30, so the
            // first line starts at 60.
            if (marker->kind() == RulerMarker::Kind::First) {
                format.setTextIndent(at - format.leftMargin());
            } else if (marker->kind() == RulerMarker::Kind::Left) {
                format.setLeftMargin(at);
                format.setTextIndent(first - at);
            } else {
                // The right margin counts from the text's right edge: a text width of 600 with the
                // marker 550 pixels from the origin gives 50; a marker past the edge gives 0.
                format.setRightMargin(std::max(0.0, textWidth - std::max(0, x - m_ruler->origin())));
            }
            // setBlockFormat applies the format to every paragraph the selection touches.
            cursor.setBlockFormat(format);
            // The markers are drawn again from the format as it was stored.
            SelectionChange();
        });
    }

    // The paste entries follow what the clipboard holds.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &TRichTextForm::RichEditChange);

    // The first document is set up as every later replaced one is.
    connectDocument();
    // Setting the first document up is no step of the user's.
    document()->clearUndoRedoStacks();
    updateCaption();
    retranslate();
    // Captions and texts follow each change of the interface language.
    connect(InterfaceTexts::notifier(), &base::TextsNotifier::applied, this, &TRichTextForm::retranslate);
}

TRichTextForm::~TRichTextForm() = default;

void TRichTextForm::SpellcheckClick()
{
    m_spellChecker->CheckControl(m_editor);
}

// Runs in the constructor and again after each document replacement; Qt::UniqueConnection makes a
// second call for the same document add no duplicate connection.
void TRichTextForm::connectDocument()
{
    connect(m_editor->document(), &QTextDocument::modificationChanged, this, &TRichTextForm::RichEditChange,
            Qt::UniqueConnection);
    connect(m_editor->document(), &QTextDocument::undoAvailable, this, &TRichTextForm::RichEditChange,
            Qt::UniqueConnection);
    connect(m_editor->document(), &QTextDocument::redoAvailable, this, &TRichTextForm::RichEditChange,
            Qt::UniqueConnection);
    connect(m_editor->document(), &QTextDocument::contentsChanged, this, &TRichTextForm::RichEditChange,
            Qt::UniqueConnection);
    // The margin counts as a change of the document, which it is not for the user.
    const bool modified = m_editor->document()->isModified();
    // The ruler and the marker handlers add this margin to their x coordinates, so all of them
    // read it from the document.
    m_editor->document()->setDocumentMargin(6);
    m_editor->document()->setModified(modified);
    // The wrap mode is set before SelectionChange below, which reads it for the ruler's text
    // width.
    applyWrap();
    // A document just put in starts with the caret at its start and the bars showing its format there.
    m_editor->moveCursor(QTextCursor::Start);
    RichEditChange();
    SelectionChange();
    // Last, so the preview is refreshed from the document as now set up.
    refreshPreview();
}

QTextDocument *TRichTextForm::document() const
{
    return m_editor->document();
}

void TRichTextForm::updateCaption()
{
    // The caption is "Rich Text Editor  --  " plus the file name, or the word for untitled in the
    // current language.
    const QString name =
        isUntitled() ? InterfaceTexts::byLanguage(u"Untitled", u"Unbenannt") : QFileInfo(m_documentName).fileName();
    setWindowTitle(InterfaceTexts::byLanguage(u"Rich Text Editor", u"Rich-Text-Editor") + QStringLiteral("  --  ") +
                   name);
    // The preview is captioned as the editor, in the language of the moment.
    if (m_preview && m_preview->isVisible())
        m_preview->setWindowTitle(windowTitle());
}

// A non-empty path counts as confirmed, so FileSaveClick writes there without a dialog; an empty
// path makes the document untitled and leaves its title metadata as it was.
void TRichTextForm::SetDocumentName(const QString &path)
{
    m_documentName = path;
    m_nameConfirmed = !path.isEmpty();
    if (!path.isEmpty())
        document()->setMetaInformation(QTextDocument::DocumentTitle, QFileInfo(path).fileName());
    updateCaption();
}

// The name is shown and offered as the dialog's default, but not confirmed, so the first save goes
// through Save As.
void TRichTextForm::proposeDocumentName(const QString &path)
{
    SetDocumentName(path);
    m_nameConfirmed = false;
}

// True means the caller may go on: the document is unmodified, the answer is No, or the answer is
// Yes and the save succeeded; Cancel and a failed or declined save give false.
bool TRichTextForm::AskToSaveDocument()
{
    if (!document()->isModified())
        return true;
    const QString name = isUntitled() ? InterfaceTexts::byLanguage(u"Untitled", u"Unbenannt") : m_documentName;
    const base::Button answer =
        base::Prompter::instance().ask(base::Beep::Question, base::BoxKind::Confirmation,
                                       InterfaceTexts::format(InterfaceTexts::text(Text::SaveChangesTo), {name}),
                                       base::Button::Yes | base::Button::No | base::Button::Cancel);
    if (answer == base::Button::Yes)
        return FileSaveClick();
    return answer == base::Button::No;
}

// The file is read only up to LocalResources::MaxBytes; a missing or unreadable file is reported
// here and returns false.
bool TRichTextForm::loadInto(const QString &path, QTextDocument *target)
{
    const std::optional<QByteArray> bytes = base::readRegularFile(path, LocalResources::MaxBytes);
    if (!bytes) {
        tellError(InterfaceTexts::text(Text::FileNotFound) + path);
        return false;
    }
    // The base URL is the file's folder with a trailing slash, so relative picture names resolve
    // beside the file.
    target->setBaseUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath() + u'/'));
    switch (documentFormatFor(path)) {
    case DocumentFormat::Html:
        DocumentFiles::readHtml(*bytes, target->baseUrl(), target);
        break;
    case DocumentFormat::PlainText:
        PlainText::read(*bytes, target);
        break;
    // An OpenDocument or unknown name takes this branch too: bytes that look like RTF and read
    // well are RTF, anything else is read as plain text.
    case DocumentFormat::Rtf:
    case DocumentFormat::OpenDocument:
    case DocumentFormat::Unknown:
        // What is not RTF is shown as its text, whatever its name says.
        if (!RtfReader::looksLikeRtf(*bytes) || !RtfReader::read(*bytes, target).ok())
            PlainText::read(*bytes, target);
        break;
    }
    // True also when the fallback to plain text was taken; only an unreadable file returns false.
    return true;
}

// The file goes into a new document first, so a failure leaves the editor's document untouched; a
// path that is no file is reported here, one that cannot be read was reported by loadInto, so each
// failure gives one message.
bool TRichTextForm::OpenFile(const QString &path)
{
    auto *loaded = new QTextDocument(this);
    loaded->setDefaultFont(m_editor->font());
    if (!QFileInfo(path).isFile() || !loadInto(path, loaded)) {
        if (!QFileInfo(path).isFile())
            tellError(InterfaceTexts::text(Text::FileNotFound) + path);
        delete loaded;
        return false;
    }
    // Swapping the whole document is let through the protection of protected text, which applies
    // again right after.
    m_editor->setAllowProtectedChange(true);
    loaded->setModified(false);
    loaded->setUndoRedoEnabled(true);
    m_editor->replaceDocument(loaded);
    m_editor->setAllowProtectedChange(false);
    // The absolute path is set as a confirmed name, so the next Save writes straight back to this
    // file.
    SetDocumentName(QFileInfo(path).absoluteFilePath());
    m_editor->setFocus();
    // Cleared again after the name is set, so the loaded document counts as unmodified whatever
    // the steps above changed.
    document()->setModified(false);
    RichEditChange();
    return true;
}

// Unsaved work is asked about first; Cancel leaves everything as it was.
void TRichTextForm::FileNewClick()
{
    if (!AskToSaveDocument())
        return;
    SetDocumentName(QString());
    m_editor->setAllowProtectedChange(true);
    auto *fresh = new QTextDocument(this);
    fresh->setDefaultFont(m_editor->font());
    // The fresh document gets the editor's font and is owned by the form; protection is lifted
    // only for the swap.
    m_editor->replaceDocument(fresh);
    m_editor->setAllowProtectedChange(false);
    m_editor->setReadOnly(false);
    // A default character format, so typing in the new document starts unformatted.
    m_editor->setCurrentCharFormat(QTextCharFormat());
    document()->setModified(false);
    SelectionChange();
}

void TRichTextForm::FileOpenClick()
{
    if (!AskToSaveDocument())
        return;
    base::FileRequest request;
    // The caption is the menu item's text with its accelerator ampersand removed.
    request.caption = QString(InterfaceTexts::line(Line::EditorFileOpenItemCaption)).remove(u'&');
    request.folder = isUntitled() ? knowledgeFolder() : QFileInfo(m_documentName).absolutePath();
    request.filter = kDocumentFilter;
    request.defaultExtensions = QStringLiteral("rtf");
    const std::optional<QString> chosen = base::Prompter::instance().openFile(request);
    // Unlike showReadOnly, a document the user opens is writable.
    if (chosen && OpenFile(*chosen))
        m_editor->setReadOnly(false);
}

// With selectionOnly a separate copy of the selection is written, trailing blanks included;
// otherwise the whole document.
bool TRichTextForm::saveDocumentAs(const QString &path, bool selectionOnly)
{
    std::unique_ptr<QTextDocument> part;
    if (selectionOnly)
        part = selectionDocument(false);
    const QTextDocument &source = part ? *part : *document();
    const QString suffix = QFileInfo(path).suffix().toLower();
    QString error;
    bool ok = true;
    if (suffix == QLatin1String("pdf")) {
        // A PDF is written with the current page setup, and the file's name is passed along with
        // the path.
        ok = writePdf(source, pageSetup(), path, QFileInfo(path).fileName(), &error);
    } else {
        // Other names than .txt and .htm(l) keep the document's formatting, as RTF.
        const bool own = documentFormatFor(path) != DocumentFormat::Unknown;
        DocumentResult result;
        if (own) {
            result = DocumentFiles::save(source, path);
        } else {
            QString reason;
            if (!base::saveFileSafely(path, RtfWriter::write(source), &reason))
                result = {DocumentResult::Status::WriteFailed, path, reason};
        }
        ok = result.ok();
        error = result.message();
    }
    // Each failure is told once to the user and returns false; nothing is marked saved here.
    if (!ok) {
        tellError(error);
        return false;
    }
    return true;
}

bool TRichTextForm::FileSaveClick()
{
    // An untitled document or one whose name was only proposed goes through Save As, so no file is
    // overwritten without the dialog's question.
    if (isUntitled() || !m_nameConfirmed)
        return FileSaveAsClick();
    if (!saveDocumentAs(m_documentName))
        return false;
    document()->setModified(false);
    // A plain text file is read back so the screen shows what the file kept.
    showWhatWasKept(m_documentName);
    return true;
}

void TRichTextForm::showWhatWasKept(const QString &path)
{
    // A plain text file keeps no formatting: the editor shows the file as it is now, so that no
    // formatting stays on screen that closing would lose without a word.
    if (documentFormatFor(path) != DocumentFormat::PlainText)
        return;
    // The read-only state and caret are put back after the reload, which replaces the document and
    // moves the caret to the start.
    const bool readOnly = m_editor->isReadOnly();
    const int caret = m_editor->textCursor().position();
    if (!OpenFile(path))
        return;
    m_editor->setReadOnly(readOnly);
    QTextCursor cursor = m_editor->textCursor();
    // The caret is clamped to the last position of the reloaded text: a caret at 120 in a reloaded
    // document of 100 characters lands at 99.
    cursor.setPosition(std::min(caret, document()->characterCount() - 1));
    m_editor->setTextCursor(cursor);
}

bool TRichTextForm::FileSaveAsClick()
{
    base::FileRequest request;
    request.caption = QString(InterfaceTexts::derived(base::Derived::EditorFileSaveAsItemCaption)).remove(u'&');
    request.folder = isUntitled() ? knowledgeFolder() : QFileInfo(m_documentName).absolutePath();
    request.fileName = isUntitled() ? QString() : QFileInfo(m_documentName).fileName();
    request.filter = kSaveFilter;
    request.defaultExtensions = QStringLiteral("rtf");
    const std::optional<QString> chosen = base::Prompter::instance().saveFile(request);
    if (!chosen || !saveDocumentAs(*chosen))
        return false;
    // PDF and OpenDocument files are copies for others: the editor cannot read them back, so the
    // document keeps its name and stays unsaved.
    const QString suffix = QFileInfo(*chosen).suffix().toLower();
    // This false also makes AskToSaveDocument return false, so the action that asked (new, open,
    // close) does not go on.
    if (suffix == QLatin1String("pdf") || suffix == QLatin1String("odt"))
        return false;
    SetDocumentName(QFileInfo(*chosen).absoluteFilePath());
    document()->setModified(false);
    showWhatWasKept(m_documentName);
    return true;
}

// Without a selection the command does nothing.
void TRichTextForm::FileSaveSelClick()
{
    if (!m_editor->textCursor().hasSelection())
        return;
    base::FileRequest request;
    request.caption = QString(InterfaceTexts::line(Line::EditorFileSaveSelItemHint));
    request.folder = isUntitled() ? knowledgeFolder() : QFileInfo(m_documentName).absolutePath();
    request.filter = kDocumentFilter;
    request.defaultExtensions = QStringLiteral("rtf");
    if (const std::optional<QString> chosen = base::Prompter::instance().saveFile(request))
        saveDocumentAs(*chosen, true);
}

// Builds a separate document holding the selection, owned by the caller; with trimEnd, trailing
// characters below code 33 and paragraph or line separators are left out.
std::unique_ptr<QTextDocument> TRichTextForm::selectionDocument(bool trimEnd) const
{
    auto part = std::make_unique<QTextDocument>();
    part->setDefaultFont(document()->defaultFont());
    QTextCursor cursor = m_editor->textCursor();
    if (trimEnd) {
        // Blanks, line ends and other control characters at the end make no printed text.
        int end = cursor.selectionEnd();
        while (end > cursor.selectionStart()) {
            const QChar c = document()->characterAt(end - 1);
            if (c.unicode() >= 33 && c != QChar::ParagraphSeparator && c != QChar::LineSeparator)
                break;
            --end;
        }
        const int start = cursor.selectionStart();
        cursor.setPosition(start);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
    }
    // The copy takes its pictures under the same names, looked up in this document's resources.
    QTextCursor(part.get()).insertFragment(cursor.selection());
    // Pictures live in the document's resources; the part needs them too.
    for (QTextBlock block = part->begin(); block.isValid(); block = block.next())
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat()) {
                const QString name = it.fragment().charFormat().toImageFormat().name();
                part->addResource(QTextDocument::ImageResource, QUrl(name),
                                  document()->resource(QTextDocument::ImageResource, QUrl(name)));
            }
    return part;
}

// The bars are refreshed before a document is opened, then the shared path, if any, is opened
// read-only.
void TRichTextForm::FormShow()
{
    RichEditChange();
    SelectionChange();
    const QString path = g_documentToShow;
    if (!path.isEmpty())
        showReadOnly(path);
}

// The viewer is made once, as the form's child, and kept; it is shown and raised only when it
// could open the file.
void TRichTextForm::showInViewer(const QString &path)
{
    if (!m_viewer) {
        m_viewer = new DocumentViewer(this);
        m_viewer->setObjectName(QStringLiteral("ReadOnlyViewer"));
        // Links in what it shows are read against its own document's folder.
        connect(m_viewer, &DocumentViewer::linkClicked, this, [this](const QUrl &url) {
            OpenDocument(url.toString(), QFileInfo(m_viewer->fileName()).absolutePath());
        });
    }
    if (m_viewer->openFile(path)) {
        m_viewer->show();
        m_viewer->raise();
    }
}

// An unmodified document is replaced by the file and made read-only; a modified one stays and the
// file goes to the viewer.
void TRichTextForm::showReadOnly(const QString &path)
{
    // Unsaved work is never replaced by a document that was only to be read: it goes to a viewer.
    if (document()->isModified()) {
        showInViewer(path);
        return;
    }
    if (OpenFile(path))
        m_editor->setReadOnly(true);
}

// Only shows requested by the program run FormShow, not a restore by the window system; the ruler
// is placed on every show.
void TRichTextForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!event->spontaneous())
        FormShow();
    placeRuler();
}

// Clearing the shared path on a requested hide keeps a later show from opening the same document
// again.
void TRichTextForm::hideEvent(QHideEvent *event)
{
    QMainWindow::hideEvent(event);
    if (!event->spontaneous())
        g_documentToShow.clear();
}

// True when the document may be closed, as AskToSaveDocument decides after the window has been
// brought to the front.
bool TRichTextForm::queryClose()
{
    // The question is about what this window shows: it comes in front before it is asked.
    if (document()->isModified() && isVisible()) {
        if (isMinimized())
            showNormal();
        raise();
        activateWindow();
    }
    return AskToSaveDocument();
}

// The form is reset rather than destroyed: placement and settings are stored, the preview hidden,
// and an empty writable untitled document put in for the next show.
void TRichTextForm::closeEvent(QCloseEvent *event)
{
    if (!mayClose()) {
        event->ignore();
        return;
    }
    // The approval is used once; the next close asks again.
    setCloseApproved(false);
    // The placement is taken only from a normal window, so a maximised or minimised one leaves the
    // last normal geometry stored.
    if (!isMaximized() && !isMinimized())
        m_placement = QRect(pos(), size());
    storeSettings();
    g_documentToShow.clear();
    if (m_preview)
        m_preview->hide();
    m_editor->setReadOnly(false);
    m_editor->setAllowProtectedChange(true);
    auto *fresh = new QTextDocument(this);
    fresh->setDefaultFont(m_editor->font());
    m_editor->replaceDocument(fresh);
    m_editor->setAllowProtectedChange(false);
    SetDocumentName(QString());
    m_quizLines.clear();
    event->accept();
}

// Only the fields this form owns are overwritten; every other stored setting is written back as it
// was read.
void TRichTextForm::storeSettings()
{
    if (!m_services)
        return;
    base::DocumentSettings settings = m_services->documentSettings();
    settings.marginTop = m_margins.top;
    settings.marginBottom = m_margins.bottom;
    settings.marginLeft = m_margins.left;
    settings.marginRight = m_margins.right;
    settings.pageNumbers = PageNo1->isChecked();
    settings.editorPlacement = m_placement;
    // The preview's placement is stored only when a preview was made.
    if (m_preview)
        settings.previewPlacement = m_preview->placement();
    m_services->setDocumentSettings(settings);
}

void TRichTextForm::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    placeRuler();
}

// The origin is the x of the text's left edge in ruler coordinates: viewport x relative to the
// ruler, plus the document margin, minus the horizontal scroll. Example: viewport 2 pixels right
// of the ruler and margin 6 give 8; scrolled by 30 it is -22.
void TRichTextForm::placeRuler()
{
    const int origin = m_editor->viewport()->mapTo(this, QPoint(0, 0)).x() - m_ruler->mapTo(this, QPoint(0, 0)).x() +
                       int(document()->documentMargin()) - m_editor->horizontalScrollBar()->value();
    m_ruler->setOrigin(origin);
    SelectionChange();
}

void TRichTextForm::RichEditChange()
{
    // Does nothing until the actions exist, since the signals connected in the constructor can
    // fire before buildActions has run.
    if (!EditUndoItem)
        return;
    StatusPanels[1]->setText(document()->isModified() ? InterfaceTexts::byLanguage(u"Modified", u"Geändert")
                                                      : QString());
    // Undo, redo and paste are offered only in a writable editor; copy stays in SelectionChange.
    const bool writable = !m_editor->isReadOnly();
    EditUndoItem->setEnabled(writable && document()->isUndoAvailable());
    EditRedoItem->setEnabled(writable && document()->isRedoAvailable());
    UndoBtn->setEnabled(EditUndoItem->isEnabled());
    RedoBtn->setEnabled(EditRedoItem->isEnabled());
    // Example: the Undo text with the kind Typing gives "Undo typing"; an Unknown kind leaves the
    // bare command.
    const auto caption = [](const QString &command, RichTextEdit::EditKind kind) {
        const QString what = kindText(kind);
        return what.isEmpty() ? command : command + u' ' + what;
    };
    EditUndoItem->setText(caption(InterfaceTexts::line(Line::EditorUndoText), m_editor->undoKind()));
    EditRedoItem->setText(caption(InterfaceTexts::line(Line::EditorRedoText), m_editor->redoKind()));
    // The same state goes to the menu item, the popup entry and the tool button.
    const bool canPaste = writable && m_editor->canPaste();
    EditPasteItem->setEnabled(canPaste);
    PopupPaste->setEnabled(canPaste);
    PasteBtn->setEnabled(canPaste);
}

void TRichTextForm::SelectionChange()
{
    // Does nothing until the status bar is built.
    if (!StatusPanels[0])
        return;
    // m_updating is true only while the controls are set from the caret's formats.
    m_updating = true;
    const QTextCursor cursor = m_editor->textCursor();
    const QTextCharFormat format = m_editor->currentCharFormat();
    const QTextBlockFormat block = cursor.blockFormat();

    const int column = cursor.positionInBlock() + 1;
    StatusPanels[0]->setText(InterfaceTexts::format(
        InterfaceTexts::text(Text::LineColumn), {QString::number(cursor.blockNumber() + 1), QString::number(column)}));

    BoldBtn->setChecked(format.fontWeight() >= QFont::Bold);
    ItalicBtn->setChecked(format.fontItalic());
    UnderlineBtn->setChecked(format.fontUnderline());
    SuperscriptBtn->setChecked(format.verticalAlignment() == QTextCharFormat::AlignSuperScript);
    SubscriptBtn->setChecked(format.verticalAlignment() == QTextCharFormat::AlignSubScript);
    const Qt::Alignment align = block.alignment() & Qt::AlignHorizontal_Mask;
    CenterBtn->setChecked(align & Qt::AlignHCenter);
    RightBtn->setChecked(align & Qt::AlignRight);
    // Left is checked whenever neither centre nor right is set, so a justified paragraph also
    // shows Left.
    LeftBtn->setChecked(!(align & (Qt::AlignHCenter | Qt::AlignRight)));
    const QTextList *list = cursor.currentList();
    BulletsBtn->setChecked(list != nullptr);
    // Any list style other than disc, circle and square counts as numbered.
    const bool numbered = list && list->format().style() != QTextListFormat::ListDisc &&
                          list->format().style() != QTextListFormat::ListCircle &&
                          list->format().style() != QTextListFormat::ListSquare;
    // The box keeps its place in the bar, so the buttons behind it do not move: empty where no
    // numbered list is.
    NumberingStartEdit->setEnabled(numbered);
    // The box shows the list's ListStart property, or 1 when it has none.
    if (numbered)
        NumberingStartEdit->setValue(list->format().hasProperty(TextProperty::ListStart)
                                         ? list->format().intProperty(TextProperty::ListStart)
                                         : 1);
    else
        NumberingStartEdit->clear();
    // A box the user is typing in keeps what they typed until it is applied.
    const QFont font = format.font().resolve(document()->defaultFont());
    if (!(m_fontNameTyped && FontName->hasFocus())) {
        FontName->setCurrentFont(QFont(font.family()));
        m_fontNameTyped = false;
    }
    // An explicit point size wins; otherwise the resolved font's size. QString::number gives "12"
    // for 12 and "10.5" for 10.5; a size not in the list gives index -1, and the edit text alone
    // shows it.
    const double size = format.fontPointSize() > 0 ? format.fontPointSize() : font.pointSizeF();
    if (!(m_fontSizeTyped && FontSize->hasFocus())) {
        // The list shows the size selected when it has it; other sizes stand in the box alone.
        const QString sizeText = QString::number(size);
        FontSize->setCurrentIndex(FontSize->findText(sizeText));
        FontSize->setEditText(sizeText);
        m_fontSizeTyped = false;
    }
    // Each flag is mirrored on both its menu item and its toolbar control.
    ProtectedItem->setChecked(isProtected(format));
    ProtectedIte->setChecked(isProtected(format));
    DisabledItem->setChecked(isDisabled(format));
    Disabled->setChecked(isDisabled(format));
    HiddenItem->setChecked(richtext::isHidden(format));
    Hidden->setChecked(richtext::isHidden(format));

    const bool selection = cursor.hasSelection();
    const bool writable = !m_editor->isReadOnly();
    EditCopyItem->setEnabled(selection);
    PopupCopy->setEnabled(selection);
    CopyBtn->setEnabled(selection);
    EditCutItem->setEnabled(selection && writable);
    PopupCut->setEnabled(selection && writable);
    CutBtn->setEnabled(selection && writable);
    FileSaveSelItem->setEnabled(selection);
    // Object properties are offered only for pictures that carry OpaqueRtf data.
    const bool object = format.isImageFormat() && format.toImageFormat().hasProperty(TextProperty::OpaqueRtf);
    EditObjPropsItem->setEnabled(object);

    // The ruler shows the paragraph's indents.
    const double textWidth = (m_editor->lineWrapMode() == QTextEdit::FixedPixelWidth ? m_editor->lineWrapColumnOrWidth()
                                                                                     : m_editor->viewport()->width()) -
                             2 * document()->documentMargin();
    const double indent = indentPixels(cursor.block());
    // Example: a list indent of 40, leftMargin 20 and textIndent -10 put the first-line marker at
    // 50, the left marker at 60.
    m_ruler->setIndents(int(indent + block.leftMargin() + block.textIndent()), int(indent + block.leftMargin()),
                        int(block.rightMargin()), int(textWidth));
    m_updating = false;
    // The edit entries depend on the selection and read-only state just read, so they are
    // refreshed last.
    RichEditChange();
}

void TRichTextForm::EditUndoClick()
{
    // Captions and enabled states change with the stacks, so they are refreshed at once.
    m_editor->undoEdit();
    RichEditChange();
}

void TRichTextForm::EditRedoClick()
{
    m_editor->redoEdit();
    RichEditChange();
}

void TRichTextForm::EditCutClick()
{
    m_editor->cutEdit();
}

void TRichTextForm::EditCopyClick()
{
    m_editor->copy();
}

void TRichTextForm::EditPasteClick()
{
    // A read-only editor takes no paste; the entries are disabled too, but a shortcut could still
    // arrive.
    if (!m_editor->isReadOnly())
        m_editor->pasteEdit();
}

void TRichTextForm::EditPasteSpecialClick()
{
    // The one choice that matters here: the clipboard's text without its formatting.
    if (!m_editor->isReadOnly())
        m_editor->pasteEdit(true);
}

void TRichTextForm::EditSelectAllClick()
{
    m_editor->selectAll();
}

// Searches forward from the caret; with a selection the search starts after it, so repeated calls
// step through the matches. There is no wrap-around: past the last match it reports not found when
// tellMissing is set, and an empty text returns false silently.
bool TRichTextForm::findText(const QString &text, bool matchCase, bool tellMissing)
{
    if (text.isEmpty())
        return false;
    QTextDocument::FindFlags flags;
    if (matchCase)
        flags |= QTextDocument::FindCaseSensitively;
    QTextCursor found = document()->find(text, m_editor->textCursor(), flags);
    if (found.isNull()) {
        if (tellMissing)
            base::Prompter::instance().inform(base::Beep::Default, base::BoxKind::Information,
                                              InterfaceTexts::format(InterfaceTexts::text(Text::TextNotFound), {text}));
        return false;
    }
    m_editor->setTextCursor(found);
    return true;
}

void TRichTextForm::showFindDialog(bool replacing)
{
    // A dialog in the other mode is discarded and a new one made, so its requested signal is
    // connected exactly once per dialog.
    if (m_findDialog && m_findDialog->isReplacing() != replacing) {
        m_findDialog->hide();
        m_findDialog->deleteLater();
        m_findDialog = nullptr;
    }
    if (!m_findDialog) {
        m_findDialog = new FindTextDialog(replacing, this);
        // Each request stores the text and case choice, which Find Next reuses after the dialog is
        // gone.
        connect(m_findDialog, &FindTextDialog::requested, this, [this](int what) {
            m_lastSearch = m_findDialog->FindEdit->text();
            m_lastMatchCase = m_findDialog->MatchCase->isChecked();
            if (what == FindTextDialog::FindNext)
                findText(m_lastSearch, m_lastMatchCase);
            else
                replaceText(m_lastSearch, m_findDialog->ReplaceEdit->text(), m_lastMatchCase,
                            what == FindTextDialog::ReplaceAll);
        });
    }
    // A selection seeds the search box; otherwise the last search does.
    m_findDialog->FindEdit->setText(m_editor->textCursor().hasSelection() ? m_editor->textCursor().selectedText()
                                                                          : m_lastSearch);
    m_findDialog->MatchCase->setChecked(m_lastMatchCase);
    m_findDialog->show();
    m_findDialog->raise();
    m_findDialog->activateWindow();
    // The keys go to the dialog: Return searches again and never reaches the text.
    m_findDialog->FindEdit->setFocus();
    m_findDialog->FindEdit->selectAll();
}

void TRichTextForm::EditFindClick()
{
    showFindDialog(false);
}

void TRichTextForm::EditFindNextClick()
{
    // Without a previous search, Find Next opens the dialog instead.
    if (m_lastSearch.isEmpty())
        EditFindClick();
    else
        findText(m_lastSearch, m_lastMatchCase);
}

// All replacements form one edit block, so a single undo takes them all back.
void TRichTextForm::replaceText(const QString &text, const QString &with, bool matchCase, bool all)
{
    if (m_editor->isReadOnly())
        return;
    const Qt::CaseSensitivity sensitivity = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    int replaced = 0;
    bool refused = false;
    QTextCursor edit = m_editor->textCursor();
    edit.beginEditBlock();
    // A selection that already holds the text is replaced first.
    if (!(edit.hasSelection() && edit.selectedText().compare(text, sensitivity) == 0)) {
        edit.setPosition(edit.selectionStart());
    }
    QTextDocument::FindFlags flags;
    if (matchCase)
        flags |= QTextDocument::FindCaseSensitively;
    QTextCursor from = edit;
    // Starting at the selection's start lets a selection that holds the text be found, and
    // replaced, first.
    from.setPosition(edit.selectionStart());
    while (true) {
        QTextCursor found = document()->find(text, from, flags);
        if (found.isNull())
            break;
        // Protected text is never replaced; the search moves past that match.
        if (m_editor->refusesEdit(found.selectionStart(), found.selectionEnd())) {
            refused = true;
            from = found; // protected text stays, the search goes on behind it
            from.clearSelection();
            continue;
        }
        found.insertText(with);
        ++replaced;
        m_editor->setTextCursor(found);
        // The next search starts after the inserted text: replacing "a" with "aa" does not find
        // its own result again.
        from = found;
        if (!all)
            break;
    }
    edit.endEditBlock();
    // Protected text is refused without a word, as every other edit of it.
    if (replaced == 0 && !refused)
        base::Prompter::instance().inform(base::Beep::Default, base::BoxKind::Information,
                                          InterfaceTexts::format(InterfaceTexts::text(Text::TextNotFound), {text}));
}

void TRichTextForm::EditReplaceClick()
{
    showFindDialog(true);
}

void TRichTextForm::EditObjPropsClick()
{
    // A kept object has no properties this program could change; its size is all there is to see.
}

// A missing file is reported only when reportMissing is set; the message shows the path with a
// "file:" prefix.
void TRichTextForm::openOutside(const QString &path, bool reportMissing)
{
    const QString address = QStringLiteral("file:") + path;
    if (!QFileInfo(path).isFile()) {
        if (reportMissing)
            tellError(InterfaceTexts::text(Text::FileNotFound) + address);
        return;
    }
    // Documents are read here; only plain files go to the desktop, never programs.
    if (const DocumentFormat format = documentFormatFor(path);
        format != DocumentFormat::Unknown && format != DocumentFormat::OpenDocument) {
        showInViewer(path);
        return;
    }
    // Other files go to the desktop only when mayOpenOnDesktop allows them and the opener
    // succeeds; otherwise the not-found error is shown.
    if (!mayOpenOnDesktop(path) || !shellOpener()(QUrl::fromLocalFile(path)))
        tellError(InterfaceTexts::text(Text::FileNotFound) + address);
}

// Web addresses go to the shell opener, whose result is ignored; File targets are missing
// silently, FileLink targets are reported when missing.
void TRichTextForm::OpenDocument(const QString &target, const QString &baseFolder)
{
    const LinkTarget link = resolveLinkTarget(target, baseFolder);
    switch (link.kind) {
    case LinkTarget::Kind::Address:
        shellOpener()(QUrl(link.address));
        return;
    case LinkTarget::Kind::File:
        openOutside(link.address, false);
        return;
    case LinkTarget::Kind::FileLink:
        openOutside(link.address, true);
        return;
    }
}

void TRichTextForm::InsertImageClick()
{
    if (m_editor->isReadOnly())
        return;
    base::FileRequest request;
    request.caption = QString(InterfaceTexts::line(Line::EditorInsertImageItemCaption)).remove(u'&');
    request.folder = isUntitled() ? knowledgeFolder() : QFileInfo(m_documentName).absolutePath();
    request.filter = QStringLiteral("Pictures|*.bmp;*.png;*.jpg;*.jpeg;*.gif;*.wmf;*.emf|Bitmaps (*.bmp)|*.bmp|"
                                    "JPEG (*.jpg;*.jpeg)|*.jpg;*.jpeg|GIF (*.gif)|*.gif|PNG (*.png)|*.png|"
                                    "All Files|*.*");
    const std::optional<QString> chosen = base::Prompter::instance().openFile(request);
    if (!chosen)
        return;
    // The picture is read with the same size limit as documents; unreadable or undecodable data is
    // reported as not found.
    const std::optional<QByteArray> bytes = base::readRegularFile(*chosen, LocalResources::MaxBytes);
    QImage image;
    if (!bytes || !image.loadFromData(*bytes)) {
        tellError(InterfaceTexts::text(Text::FileNotFound) + *chosen);
        return;
    }
    QTextCursor cursor = m_editor->textCursor();
    // A selection touching protected text takes no picture.
    if (m_editor->refusesEdit(cursor.selectionStart(), cursor.selectionEnd()))
        return;
    // Straight into the document: the clipboard holds what the user put there, not our picture.
    const QString name = QStringLiteral("inserted-%1").arg(quintptr(bytes->constData()) ^ qHash(*chosen), 0, 16);
    // The document looks its pictures up against its folder: a name of its own is stored that way,
    // or the picture shows as broken until the file is read again.
    document()->addResource(QTextDocument::ImageResource, document()->baseUrl().resolved(QUrl(name)), image);
    QTextImageFormat format;
    format.setName(name);
    const QByteArray kind = QImageReader::imageFormat(*chosen);
    // PNG and JPEG pictures keep their original bytes and kind in the format; other kinds keep
    // only the decoded image.
    if (kind == "png" || kind == "jpeg") {
        format.setProperty(TextProperty::PictureData, *bytes);
        format.setProperty(TextProperty::PictureKind, QString::fromLatin1(kind));
    }
    // The picture is shown at its own pixel size.
    format.setWidth(image.width());
    format.setHeight(image.height());
    // Undone as what it is to the user: something put into the text, as a paste.
    m_editor->editAs(RichTextEdit::EditKind::Paste, [&] { cursor.insertImage(format); });
}

void TRichTextForm::InsertObjectClick()
{
    // Any file goes in as a link to it: clicked, it opens as every link does.
    if (m_editor->isReadOnly())
        return;
    base::FileRequest request;
    request.caption = QString(InterfaceTexts::line(Line::EditorInsertObjectItemCaption)).remove(u'&');
    request.folder = isUntitled() ? knowledgeFolder() : QFileInfo(m_documentName).absolutePath();
    request.filter = QStringLiteral("All Files|*.*");
    const std::optional<QString> chosen = base::Prompter::instance().openFile(request);
    if (!chosen)
        return;
    // A selection touching protected text takes no link.
    QTextCursor cursor = m_editor->textCursor();
    if (m_editor->refusesEdit(cursor.selectionStart(), cursor.selectionEnd()))
        return;
    QString target = QFileInfo(*chosen).absoluteFilePath();
    if (!isUntitled()) {
        const QString folder = base::Folders::withSlash(QFileInfo(m_documentName).absolutePath());
        if (target.startsWith(folder))
            target = QStringLiteral("file:") + target.mid(folder.size());
        else
            target = QStringLiteral("file://") + target;
    } else {
        target = QStringLiteral("file://") + target;
    }
    // The link text is the file's name, underlined and in the palette's link colour, on top of the
    // format at the caret.
    QTextCharFormat link = cursor.charFormat();
    link.setAnchor(true);
    link.setAnchorHref(target);
    link.setFontUnderline(true);
    link.setForeground(palette().color(QPalette::Link));
    cursor.insertText(QFileInfo(*chosen).fileName(), link);
    // What is typed after it is no part of the link.
    QTextCharFormat after = m_editor->currentCharFormat();
    after.setAnchor(false);
    after.clearProperty(QTextFormat::AnchorHref);
    after.setFontUnderline(false);
    after.clearForeground();
    m_editor->setCurrentCharFormat(after);
}

// cards chooses card layout over the worksheet; unsaved work is asked about first.
void TRichTextForm::QuizOpen1Click(bool cards)
{
    if (!AskToSaveDocument())
        return;
    base::FileRequest request;
    request.caption = QString(InterfaceTexts::line(Line::EditorQuizFileffnen1Caption)).remove(u'&');
    request.folder = base::Folders::programFolder() + QStringLiteral("Quiz Files");
    request.filter = questionnaire::composerFileFilter();
    request.defaultExtensions = questionnaire::composerDefaultExtensions();
    // The filter index comes from the services, or 2 without them.
    request.filterIndex = m_services ? m_services->quizFilterIndex() : 2;
    const std::optional<QString> chosen = base::Prompter::instance().openFile(request);
    if (!chosen)
        return;
    questionnaire::Questionnaire quiz;
    const questionnaire::ReadResult read = quiz.read(*chosen);
    // The read result carries its own message.
    if (!read.ok()) {
        // The document in the editor stays as it was.
        tellError(read.message());
        return;
    }
    auto *built = new QTextDocument(this);
    built->setDefaultFont(m_editor->font());
    // Undo is off while the document is built, so the build is no step the user can undo.
    built->setUndoRedoEnabled(false);
    const QString path = QFileInfo(*chosen).absoluteFilePath();
    buildQuizDocument(*built, quiz.lines(), path, cards ? QuizLayout::Cards : QuizLayout::Worksheet,
                      InterfaceTexts::text(Text::Question));
    built->setUndoRedoEnabled(true);
    m_editor->setAllowProtectedChange(true);
    m_editor->replaceDocument(built);
    m_editor->setAllowProtectedChange(false);
    m_editor->setReadOnly(false);
    // Verbs.qzd gives Verbs.rtf beside it, but only as the name the first save proposes: a teacher's
    // document of that name is never replaced without the overwrite question.
    proposeDocumentName(quizDocumentName(path));
    // The built document is marked modified, so closing or replacing it asks to save.
    document()->setModified(true);
    m_editor->setFocus();
    RichEditChange();
    SelectionChange();
}

} // namespace examora::richtext
