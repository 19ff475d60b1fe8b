/*
 * Runs one shared, always-on-top dialog in which a field's text is edited at full size and handed
 * back as one line. zoom() fills the plain-text editor, runs the dialog through the Prompter, and
 * returns singleLine() of the text only when the dialog was accepted; it then empties the editor
 * and drops the stored-form function. Every close path (F2, Enter, the window's close button) goes
 * through closeEvent, which lets FormCloseQuery() veto it. Switching to the second tab writes the
 * text into a private temporary folder and points the HTML view at that file. The toolbar drives
 * undo and redo, the spell checker, and conversion to and from character references.
 */
#include "TZoomForm.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStyle>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "ToolbarTiles.h"
#include "base/core/InterfaceTexts.h"
#include "base/core/Prompter.h"
#include "base/core/TextFile.h"
#include "base/ui/Hints.h"
#include "composer/core/FieldText.h"
#include "questionnaire/core/CharacterReferences.h"
#include "richtext/ui/HtmlView.h"
#include "spelling/ui/TSpellChecker.h"
#include "spelling/ui/TSpellLanguageComboBox.h"

namespace examora::composer {

using base::InterfaceTexts;
using base::setHint;

namespace {

QPointer<TZoomForm> &sharedForm()
{
    // The QPointer turns null if the form is deleted elsewhere, so instance() builds a new one
    // instead of handing out a dangling reference.
    static QPointer<TZoomForm> form;
    return form;
}

void deleteSharedForm()
{
    // The pointer may already be null here, and deleting null does nothing.
    delete sharedForm().data();
}

/** The preview's folder: no other process or user shares it, and it goes when the program ends. */
QString previewFolder()
{
    // Made on the first call and removed when static objects are destroyed; if it cannot be
    // created, the empty result makes previewFile() empty as well.
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/examora-zoom-XXXXXX"));
    return folder.isValid() ? folder.path() + u'/' : QString();
}

QIcon glyphIcon(const QString &glyph, const QColor &tile)
{
    // Glyphs longer than two characters get the smaller size, so "ABC" (three characters) is drawn
    // at 14 pixels and a two-character glyph at 22.
    return composer::glyphIcon(glyph, tile, glyph.size() > 2 ? 14 : 22);
}

QToolButton *toolButton(QToolBar *bar, const char *name, const QIcon &icon)
{
    auto *button = new QToolButton(bar);
    button->setObjectName(QLatin1String(name));
    button->setIcon(icon);
    button->setAutoRaise(true);
    bar->addWidget(button);
    return button;
}

} // namespace

// buildWindow() must run before retranslate(), which sets hints on the widgets it creates; the
// connection then reapplies the texts whenever the interface language changes.
TZoomForm::TZoomForm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("TZoomForm"));
    setProperty("helpTopic", 18);
    buildWindow();
    retranslate();
    connect(InterfaceTexts::notifier(), &base::TextsNotifier::applied, this, &TZoomForm::retranslate);
}

TZoomForm::~TZoomForm() = default;

TZoomForm &TZoomForm::instance()
{
    QPointer<TZoomForm> &form = sharedForm();
    if (!form) {
        // Made without a parent, so no other widget's destruction takes the form with it.
        form = new TZoomForm;
        // Freed with the application, while the widgets may still go.
        qAddPostRoutine(deleteSharedForm);
    }
    return *form;
}

void TZoomForm::ToolButton4Click()
{
    // HTML support is read from the button on each check, because the button can be toggled at any
    // time between checks.
    m_spellChecker->setHtmlSupport(htmlRecognition());
    m_spellChecker->CheckControl(m_RxRichMemo);
}

void TZoomForm::buildWindow()
{
    QStyle *s = style();
    m_ZoomPageControl = new QTabWidget(this);
    m_ZoomPageControl->setObjectName(QStringLiteral("ZoomPageControl"));
    m_ZoomPageControl->setTabPosition(QTabWidget::South);
    m_ZoomPageControl->setDocumentMode(true);

    m_TabSheet1 = new QWidget;
    m_TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    m_ToolBar1 = new QToolBar(m_TabSheet1);
    m_ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    m_ToolBar1->setIconSize(QSize(22, 22));
    m_ToolButton1 = toolButton(m_ToolBar1, "ToolButton1", s->standardIcon(QStyle::SP_ArrowBack));
    m_ToolButton3 = toolButton(m_ToolBar1, "ToolButton3", s->standardIcon(QStyle::SP_ArrowForward));
    m_ToolBar1->addSeparator();
    m_ToolButton4 = toolButton(m_ToolBar1, "ToolButton4", glyphIcon(QStringLiteral("ABC"), QColor(0x2e, 0x7d, 0x32)));
    m_ToolButton5 = toolButton(m_ToolBar1, "ToolButton5", htmlRecognitionIcon());
    m_ToolButton5->setCheckable(true);
    m_spellChecker = new spelling::TSpellChecker(this);
    m_spellChecker->setLanguage(1031);
    m_SpellLanguageComboBox1 = new spelling::TSpellLanguageComboBox(m_ToolBar1);
    m_SpellLanguageComboBox1->setMinimumContentsLength(12);
    m_SpellLanguageComboBox1->setSpellChecker(m_spellChecker);
    m_ToolBar1->addWidget(m_SpellLanguageComboBox1);
    connect(m_ToolButton4, &QToolButton::clicked, this, &TZoomForm::ToolButton4Click);
    m_ToolBar1->addSeparator();
    m_SpeedButton1 =
        toolButton(m_ToolBar1, "SpeedButton1", glyphIcon(QStringLiteral("\u03a9\u2192#"), QColor(0x15, 0x65, 0xc0)));
    m_SpeedButton2 =
        toolButton(m_ToolBar1, "SpeedButton2", glyphIcon(QStringLiteral("#\u2192\u03a9"), QColor(0x15, 0x65, 0xc0)));

    m_RxRichMemo = new QPlainTextEdit(m_TabSheet1);
    m_RxRichMemo->setObjectName(QStringLiteral("RxRichMemo"));
    // The zoom editor stands for a rich edit: a check starts at the word at the caret, not at the top.
    m_RxRichMemo->setProperty("spellWordBreaks", true);
    // Tab is typed into the text instead of moving the focus.
    m_RxRichMemo->setTabChangesFocus(false);
    // The filter turns F2, Return and Enter into a close and F7 into a spell check.
    m_RxRichMemo->installEventFilter(this);
    auto *page1 = new QVBoxLayout(m_TabSheet1);
    page1->setContentsMargins(0, 0, 0, 0);
    page1->setSpacing(0);
    page1->addWidget(m_ToolBar1);
    page1->addWidget(m_RxRichMemo, 1);

    m_TabSheet2 = new QWidget;
    m_TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    m_ZoomWebBrowser = new richtext::HtmlView(m_TabSheet2);
    m_ZoomWebBrowser->setObjectName(QStringLiteral("ZoomWebBrowser"));
    auto *page2 = new QVBoxLayout(m_TabSheet2);
    page2->setContentsMargins(0, 0, 0, 0);
    page2->addWidget(m_ZoomWebBrowser);

    m_ZoomPageControl->addTab(m_TabSheet1, QStringLiteral("TXT"));
    m_ZoomPageControl->addTab(m_TabSheet2, QStringLiteral("HTML"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_ZoomPageControl);

    // Only entering the HTML tab rewrites the preview, so it always shows the text as it stands at
    // that moment; leaving the tab does nothing.
    connect(m_ZoomPageControl, &QTabWidget::currentChanged, this, [this](int index) {
        if (m_ZoomPageControl->widget(index) == m_TabSheet2)
            TabSheet2Enter();
    });
    connect(m_ToolButton1, &QToolButton::clicked, this, &TZoomForm::ToolButton1Click);
    connect(m_ToolButton3, &QToolButton::clicked, this, &TZoomForm::ToolButton3Click);
    connect(m_ToolButton5, &QToolButton::clicked, this, &TZoomForm::ToolButton5Click);
    connect(m_SpeedButton1, &QToolButton::clicked, this, &TZoomForm::SpeedButton1Click);
    connect(m_SpeedButton2, &QToolButton::clicked, this, &TZoomForm::SpeedButton2Click);
    // Undo and redo availability both feed the same refresh, so the two buttons follow the
    // document's history.
    connect(m_RxRichMemo, &QPlainTextEdit::undoAvailable, this, &TZoomForm::RxRichMemoChange);
    connect(m_RxRichMemo, &QPlainTextEdit::redoAvailable, this, &TZoomForm::RxRichMemoChange);
    connect(m_RxRichMemo, &QPlainTextEdit::textChanged, this, &TZoomForm::RxRichMemoChange);
    // Sets the buttons once for the empty document, so both start disabled.
    RxRichMemoChange();

    resize(640, 420);
}

void TZoomForm::retranslate()
{
    setWindowTitle(InterfaceTexts::byLanguage(u"Zoom", u"Zoom"));
    setHint(m_ToolButton1, InterfaceTexts::derived(base::Derived::EditorEditUndoItemHint));
    setHint(m_ToolButton3, InterfaceTexts::derived(base::Derived::EditorRedoBtnHint));
    setHint(m_ToolButton4, InterfaceTexts::text(base::Text::SpellCheckHint));
    setHint(m_SpellLanguageComboBox1, InterfaceTexts::text(base::Text::SpellCheckLanguage));
    setHint(m_SpeedButton1, InterfaceTexts::line(base::Line::ZoomSpeedButton1Hint));
    setHint(m_SpeedButton2, InterfaceTexts::line(base::Line::ZoomSpeedButton2Hint));
    setHint(m_RxRichMemo, InterfaceTexts::line(base::Line::ZoomRxRichMemoHint));
    // The accessible names below are copied from the tooltips, so all hints, including this
    // state-dependent one, must be set before the loop runs.
    ToolButton5Click(); // its hint says the state it is in
    // The menu items' captions carry an accelerator; a button's name does not.
    for (QWidget *w : std::initializer_list<QWidget *>{m_ToolButton1, m_ToolButton3, m_ToolButton4, m_ToolButton5,
                                                       m_SpeedButton1, m_SpeedButton2, m_SpellLanguageComboBox1})
        w->setAccessibleName(w->toolTip().remove(u'&'));
    // The editor's accessible name is the window title rather than its hint.
    m_RxRichMemo->setAccessibleName(windowTitle());
    m_ZoomWebBrowser->setAccessibleName(QStringLiteral("HTML"));
}

std::optional<QString> TZoomForm::zoom(const QString &text, const QString &fontFamily, bool html,
                                       std::function<QString(const QString &)> storedForm)
{
    // Kept only while the dialog runs, so that FormCloseQuery() can see it; it is cleared again
    // before zoom() returns.
    m_storedForm = std::move(storedForm);
    QFont font = m_RxRichMemo->font();
    // With an empty family the editor keeps the font it already has, which may be the family set
    // by an earlier zoom.
    if (!fontFamily.isEmpty())
        font.setFamily(fontFamily);
    m_RxRichMemo->setFont(font);
    m_RxRichMemo->setPlainText(text); // what the field held is no step to undo
    // Puts the caret at the end, so typing continues the existing text.
    m_RxRichMemo->moveCursor(QTextCursor::End);
    m_ZoomPageControl->setCurrentWidget(m_TabSheet1);
    // For a non-HTML field the preview tab is hidden, and it cannot be opened because showEvent()
    // also selects the text tab.
    m_ZoomPageControl->setTabVisible(m_ZoomPageControl->indexOf(m_TabSheet2), html);

    const int result = base::Prompter::instance().execDialog(this);
    std::optional<QString> line;
    // A rejected dialog (Escape) leaves line empty, so the caller can tell a cancelled zoom from
    // one that returned empty text.
    if (result == QDialog::Accepted)
        line = singleLine(this->text());
    // setPlainText also clears the undo history, so the next zoom cannot undo back into this
    // field's text.
    m_RxRichMemo->setPlainText(QString());
    m_storedForm = {};
    return line;
}

QString TZoomForm::text() const
{
    // The raw text keeps no-break spaces, which the plain-text reading turns into blanks.
    QString raw = m_RxRichMemo->document()->toRawText();
    // Each block boundary comes back as U+2029: the two blocks "a" and "b" read as "a", U+2029,
    // "b" and leave here as "a\nb".
    raw.replace(QChar::ParagraphSeparator, u'\n');
    raw.replace(QChar::LineSeparator, u'\n');
    return raw;
}

void TZoomForm::setSpellLanguage(const QString &name, const QString &engineName)
{
    // An empty name keeps the language already selected.
    if (!name.isEmpty())
        m_SpellLanguageComboBox1->selectLanguage(name, engineName);
}

void TZoomForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Every showing starts on the text tab with the caret in the editor.
    m_ZoomPageControl->setCurrentWidget(m_TabSheet1);
    m_RxRichMemo->setFocus();
}

void TZoomForm::closeEvent(QCloseEvent *event)
{
    // A refused close keeps the dialog open with the text intact.
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    event->accept();
    // accept() makes execDialog return Accepted, so the close button hands the text back rather
    // than cancelling.
    accept();
}

bool TZoomForm::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses in the editor are intercepted, so Enter can never insert a line break
    // there; returning true consumes the key.
    if (watched == m_RxRichMemo && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_F2:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            close();
            return true;
        case Qt::Key_F7:
            // click() goes through the same handler as the mouse, picking up the current HTML
            // setting.
            m_ToolButton4->click();
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool TZoomForm::FormCloseQuery()
{
    const QString text = this->text();
    // When the field stores a different form of its text, it is that stored form that must fit;
    // otherwise the text itself is checked.
    if (base::fitsIn1252(m_storedForm ? m_storedForm(text) : text))
        return true;
    // Only Yes lets the window close; No or any other answer keeps it open.
    return base::Prompter::instance().ask(base::Beep::Question, base::BoxKind::Warning,
                                          InterfaceTexts::line(base::Line::ZoomUnicodeLostWarning),
                                          base::Button::Yes | base::Button::No) == base::Button::Yes;
}

void TZoomForm::replaceText(const QString &text)
{
    // Identical text is left alone, so a conversion that changes nothing adds no empty undo step.
    if (text == this->text())
        return;
    QTextCursor cursor(m_RxRichMemo->document());
    // Selecting and replacing everything inside one edit block makes the whole replacement a
    // single undo step.
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.insertText(text);
    cursor.endEditBlock();
}

void TZoomForm::SpeedButton1Click()
{
    // The conversion goes through replaceText(), so it can be undone with ToolButton1.
    replaceText(questionnaire::withCharacterReferences(text()));
}

void TZoomForm::SpeedButton2Click()
{
    replaceText(questionnaire::withoutCharacterReferences(text()));
}

void TZoomForm::ToolButton1Click()
{
    m_RxRichMemo->undo();
}

void TZoomForm::ToolButton3Click()
{
    m_RxRichMemo->redo();
}

void TZoomForm::RxRichMemoChange()
{
    m_ToolButton1->setEnabled(m_RxRichMemo->document()->isUndoAvailable());
    m_ToolButton3->setEnabled(m_RxRichMemo->document()->isRedoAvailable());
}

void TZoomForm::ToolButton5Click()
{
    // Also run from retranslate(), so the hint follows both the button's state and the interface
    // language.
    setHint(m_ToolButton5, InterfaceTexts::line(m_ToolButton5->isChecked() ? base::Line::HtmlRecognitionOnHint
                                                                           : base::Line::HtmlRecognitionOffHint));
}

bool TZoomForm::htmlRecognition() const
{
    return m_ToolButton5->isChecked();
}

QString TZoomForm::previewFile() const
{
    const QString folder = previewFolder();
    // The file name is fixed, so each visit to the HTML tab overwrites the previous preview.
    return folder.isEmpty() ? QString() : folder + QStringLiteral("temp.html");
}

void TZoomForm::TabSheet2Enter()
{
    const QString path = previewFile();
    // The text is split into lines and rejoined with CRLF before being encoded and written.
    const QByteArray bytes = base::encodePlainText(base::joinCrLf(base::splitLines(text())));
    QString error;
    // An empty path means the temporary folder could not be made; the message then shows only the
    // error text.
    if (path.isEmpty() || !base::saveFileSafely(path, bytes, &error)) {
        // The page shown before stays; the teacher learns why it did not change.
        base::Prompter::instance().inform(base::Beep::Error, base::BoxKind::Error,
                                          QDir::toNativeSeparators(path) + QStringLiteral("\r\n") + error);
        return;
    }
    // The view is pointed at the file on disk rather than being given the text directly.
    m_ZoomWebBrowser->navigate(path);
}

} // namespace examora::composer
