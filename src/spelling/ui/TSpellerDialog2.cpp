/*
 * Shows one spelling finding at a time: its kind, the paragraph with the flagged text coloured,
 * and the suggestions, and it turns each button press into a signal. presentFinding() stores the
 * finding, fills the line box through fillLine() and enables the buttons the code allows through
 * setButtonsForCode(). Edits to the line box are checked in misspellingEdited(), which keeps
 * everything outside the flagged span intact, and Undo Edit restores the line. enterInactive()
 * empties the dialog so that only Start and Cancel remain until the next finding. m_filling marks
 * the dialog's own writes to the line box, so the edit handler ignores them.
 */
#include "TSpellerDialog2.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTextCursor>
#include <QTextEdit>

#include "base/core/InterfaceTexts.h"

namespace examora::spelling {

using base::InterfaceTexts;
using Code = SpellReturnCode;

namespace {

/** The dialog text (1..26) naming the kind of a finding. */
int infoText(Code code)
{
    // The returned numbers are indexes into the spelling texts and are passed to
    // InterfaceTexts::spellText().
    switch (code) {
    case Code::srInvalidHyphenation:
        return 11;
    case Code::srErrorCapitalization:
        return 12;
    case Code::srWordConsideredAbbreviation:
        return 13;
    case Code::srNoSentenceStartCap:
        return 14;
    case Code::srRepeatWord:
        return 18;
    case Code::srExtraSpaces:
        return 15;
    case Code::srMissingSpace:
        return 16;
    case Code::srInitialNumeral:
        return 17;
    default: // unknown words, proposed changes, and the engine's answers that stand for an unknown word
        return 10;
    }
}

// Codes for which Change can be enabled; setButtonsForCode also requires at least one variant.
bool offersChange(Code code)
{
    switch (code) {
    case Code::srUnknownInputWord:
    case Code::srReturningChangeOnce:
    case Code::srInvalidHyphenation:
    case Code::srErrorCapitalization:
    case Code::srHyphChangesSpelling:
    case Code::srMoreInfoThanBufferCouldHold:
    case Code::srNoSentenceStartCap:
    case Code::srExtraSpaces:
        return true;
    default:
        return false;
    }
}

// Codes treated as an unknown word: only these allow Change All (besides srReturningChangeOnce),
// Skip All and Add.
bool isUnknownWord(Code code)
{
    return code == Code::srUnknownInputWord || code == Code::srHyphChangesSpelling ||
           code == Code::srMoreInfoThanBufferCouldHold;
}

QPushButton *makeButton(QWidget *parent, const char *name)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    // With no auto-default button, Enter always presses the default Change button, whichever
    // button has focus.
    button->setAutoDefault(false);
    return button;
}

} // namespace

TSpellerDialog2::TSpellerDialog2(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SpellerDialog2"));
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(false);

    InfoMsg = new QLabel(this);
    InfoMsg->setObjectName(QStringLiteral("InfoMsg"));
    Misspelling = new QTextEdit(this);
    Misspelling->setObjectName(QStringLiteral("Misspelling"));
    Misspelling->setAcceptRichText(false);
    Misspelling->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Misspelling->setTabChangesFocus(true);
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Variants = new QListWidget(this);
    Variants->setObjectName(QStringLiteral("Variants"));
    // Buddies let the labels' accelerators move focus to the suggestion list and the line box.
    Label2->setBuddy(Variants);
    InfoMsg->setBuddy(Misspelling);

    ChangeButton = makeButton(this, "ChangeButton");
    ChangeButton->setDefault(true);
    DelButton = makeButton(this, "DelButton");
    StartButton = makeButton(this, "StartButton");
    ChangeAllButton = makeButton(this, "ChangeAllButton");
    SkipButton = makeButton(this, "SkipButton");
    SkipAllButton = makeButton(this, "SkipAllButton");
    AddButton = makeButton(this, "AddButton");
    CancelEdit = makeButton(this, "CancelEdit");
    CancelButton = makeButton(this, "CancelButton");

    auto *grid = new QGridLayout(this);
    grid->addWidget(InfoMsg, 0, 0);
    grid->addWidget(Misspelling, 1, 0, 2, 1);
    grid->addWidget(Label2, 3, 0);
    grid->addWidget(Variants, 4, 0, 5, 1);
    // Change, Delete and Start share one place: a finding shows one of them.
    grid->addWidget(ChangeButton, 1, 1);
    grid->addWidget(DelButton, 1, 1);
    grid->addWidget(StartButton, 1, 1);
    grid->addWidget(ChangeAllButton, 2, 1);
    grid->addWidget(SkipButton, 4, 1);
    grid->addWidget(SkipAllButton, 5, 1);
    grid->addWidget(AddButton, 6, 1);
    grid->addWidget(CancelEdit, 7, 1);
    grid->addWidget(CancelButton, 8, 1);
    grid->setColumnStretch(0, 1);
    // Sizes follow the dialog's font metrics, so longer or larger texts keep the line box three to
    // five lines high.
    Misspelling->setMinimumHeight(3 * fontMetrics().height());
    Misspelling->setMaximumHeight(5 * fontMetrics().height());
    Misspelling->setMinimumWidth(30 * fontMetrics().averageCharWidth());
    Variants->setMinimumHeight(6 * fontMetrics().height());
    setTextFont([] {
        QFont font;
        font.setPixelSize(13);
        return font;
    }());

    connect(ChangeButton, &QPushButton::clicked, this, &TSpellerDialog2::changeRequested);
    connect(Variants, &QListWidget::itemDoubleClicked, this, [this] {
        // A double-click acts as Change only when the finding allows a change; after an edit the
        // list is disabled anyway.
        if (ChangeButton->isEnabled())
            emit changeRequested();
    });
    connect(ChangeAllButton, &QPushButton::clicked, this, &TSpellerDialog2::changeAllRequested);
    connect(SkipButton, &QPushButton::clicked, this, &TSpellerDialog2::skipRequested);
    connect(SkipAllButton, &QPushButton::clicked, this, &TSpellerDialog2::skipAllRequested);
    connect(AddButton, &QPushButton::clicked, this, &TSpellerDialog2::addRequested);
    connect(DelButton, &QPushButton::clicked, this, &TSpellerDialog2::deleteRequested);
    connect(CancelButton, &QPushButton::clicked, this, &TSpellerDialog2::cancelRequested);
    connect(CancelEdit, &QPushButton::clicked, this, &TSpellerDialog2::undoEdit);
    // Start hides itself before the signal, so a second click cannot reach it before the next
    // finding arrives.
    connect(StartButton, &QPushButton::clicked, this, [this] {
        StartButton->hide();
        emit startRequested();
    });
    // contentsChanged also fires for the dialog's own setPlainText and clear calls; m_filling
    // filters those out.
    connect(Misspelling->document(), &QTextDocument::contentsChanged, this, &TSpellerDialog2::misspellingEdited);
    connect(InterfaceTexts::notifier(), &base::TextsNotifier::applied, this, &TSpellerDialog2::retranslate);

    setWindowTitle(QStringLiteral("Spelling  %s"));
    retranslate();
    CancelEdit->hide();
    DelButton->hide();
    StartButton->hide();
}

void TSpellerDialog2::setTextFont(const QFont &font)
{
    Misspelling->setFont(font);
    Variants->setFont(font);
}

void TSpellerDialog2::retranslate()
{
    Label2->setText(InterfaceTexts::spellText(1));
    DelButton->setText(InterfaceTexts::spellText(2));
    ChangeButton->setText(InterfaceTexts::spellText(3));
    ChangeAllButton->setText(InterfaceTexts::spellText(4));
    SkipButton->setText(InterfaceTexts::spellText(5));
    SkipAllButton->setText(InterfaceTexts::spellText(6));
    AddButton->setText(InterfaceTexts::spellText(7));
    CancelButton->setText(InterfaceTexts::spellText(8));
    CancelEdit->setText(InterfaceTexts::spellText(9));
    StartButton->setText(InterfaceTexts::spellText(26));
    // While inactive, or before any finding, InfoMsg keeps whatever text it had.
    if (!m_inactive && m_code != Code::srNoErrors)
        InfoMsg->setText(InterfaceTexts::spellText(infoText(m_code)));
    // The line box has no label of its own: the kind of finding names it.
    Misspelling->setAccessibleName(InfoMsg->text().isEmpty() ? InterfaceTexts::spellText(10) : InfoMsg->text());
    // The label's caption has its '&' accelerator markers stripped so that a screen reader reads
    // plain text.
    Variants->setAccessibleName(QString(InterfaceTexts::spellText(1)).remove(u'&'));
}

void TSpellerDialog2::presentFinding(SpellReturnCode code, const QString &line, int offset, int length,
                                     const QStringList &variants)
{
    m_code = code;
    m_line = line;
    m_offset = offset;
    m_length = length;
    // A new finding drops any pending edit; m_shownText starts as the unedited paragraph.
    m_edited = false;
    m_inactive = false;
    m_shownText = line;
    InfoMsg->setEnabled(true);
    Misspelling->setEnabled(true);
    Variants->clear();
    Variants->addItems(variants);
    m_hasVariants = !variants.isEmpty();
    if (m_hasVariants)
        Variants->setCurrentRow(0);
    fillLine();
    setButtonsForCode(false);
    // retranslate() comes after m_code is set so that InfoMsg names this finding's kind.
    retranslate();
}

void TSpellerDialog2::fillLine()
{
    m_filling = true;
    Misspelling->setPlainText(m_shownText);
    // The flagged span grows or shrinks with the edit while the text around it stays fixed.
    // Example: line "the quikc fox" (13 chars), offset 4, length 5; edited to "the quicker fox"
    // (15 chars) gives 15 - (13 - 5) = 7 characters to colour.
    const int flagged = int(m_shownText.size() - (m_line.size() - m_length));
    QTextCursor all(Misspelling->document());
    all.select(QTextCursor::Document);
    QTextCharFormat plain;
    plain.setForeground(palette().color(QPalette::WindowText));
    // Everything is first reset to the normal text colour so that no colour is left over from an
    // earlier span.
    all.mergeCharFormat(plain);
    QTextCursor word(Misspelling->document());
    word.setPosition(m_offset);
    word.setPosition(m_offset + flagged, QTextCursor::KeepAnchor);
    QTextCharFormat marked;
    marked.setForeground(m_misspellColor);
    word.mergeCharFormat(marked);
    QTextCursor caret(Misspelling->document());
    caret.setPosition(m_offset);
    Misspelling->setTextCursor(caret);
    m_filling = false;
}

QString TSpellerDialog2::editedWord() const
{
    if (!m_edited)
        return {};
    // Uses the same span arithmetic as fillLine(), relying on m_shownText keeping m_line's prefix
    // and suffix.
    return m_shownText.mid(m_offset, m_shownText.size() - (m_line.size() - m_length));
}

QString TSpellerDialog2::selectedVariant() const
{
    const QListWidgetItem *item = Variants->currentItem();
    return item ? item->text() : QString();
}

void TSpellerDialog2::misspellingEdited()
{
    if (m_filling || m_inactive)
        return;
    const QString now = Misspelling->toPlainText();
    const QString before = m_line.left(m_offset);
    const QString after = m_line.mid(m_offset + m_length);
    // The size test stops the prefix and suffix from overlapping. For "ab cd" with offset 3 and
    // length 2, before is "ab " and after is "", so any text shorter than three characters, or not
    // starting with "ab ", is rejected.
    if (now.size() < before.size() + after.size() || !now.startsWith(before) || !now.endsWith(after)) {
        // Only the flagged word may change: the rest of the line goes back as it was.
        const int caret = Misspelling->textCursor().position();
        // Rejected input is undone by redrawing the last accepted text and putting the caret back
        // where it was, within the text's length.
        fillLine();
        QTextCursor cursor(Misspelling->document());
        cursor.setPosition(qMin(caret, int(m_shownText.size())));
        Misspelling->setTextCursor(cursor);
        return;
    }
    m_shownText = now;
    m_edited = true;
    // After an edit only Change, Skip, Cancel and Undo Edit stay usable, and Change replaces
    // Delete even for a repeated word.
    CancelEdit->show();
    DelButton->hide();
    ChangeButton->show();
    ChangeButton->setEnabled(true);
    ChangeAllButton->setEnabled(false);
    SkipAllButton->setEnabled(false);
    AddButton->setEnabled(false);
    Variants->setEnabled(false);
    Label2->setEnabled(false);
}

void TSpellerDialog2::undoEdit()
{
    m_shownText = m_line;
    m_edited = false;
    fillLine();
    // afterUndo lifts the length limit, so an unknown word of any length gets Skip All and Add
    // again.
    setButtonsForCode(true);
}

void TSpellerDialog2::setButtonsForCode(bool afterUndo)
{
    const bool repeat = m_code == Code::srRepeatWord;
    const bool change = offersChange(m_code) && m_hasVariants;
    const bool unknown = isUnknownWord(m_code);
    // Skip All and Add keep a word for good: not for one longer than the engines accept.
    const bool keepable = unknown && (afterUndo || m_length <= 64);
    StartButton->hide();
    CancelEdit->hide();
    DelButton->setVisible(repeat);
    DelButton->setEnabled(repeat);
    ChangeButton->setVisible(!repeat);
    ChangeButton->setEnabled(change);
    // Example: srExtraSpaces with variants enables Change but not Change All, and leaves Skip All
    // and Add disabled because the code is not an unknown word.
    ChangeAllButton->setEnabled(change && (unknown || m_code == Code::srReturningChangeOnce));
    SkipButton->setEnabled(true);
    SkipAllButton->setEnabled(keepable);
    AddButton->setEnabled(keepable);
    CancelButton->setEnabled(true);
    Variants->setEnabled(m_hasVariants);
    Label2->setEnabled(m_hasVariants);
}

void TSpellerDialog2::enterInactive()
{
    m_inactive = true;
    m_edited = false;
    for (QPushButton *button :
         {ChangeButton, ChangeAllButton, SkipButton, SkipAllButton, AddButton, CancelEdit, DelButton})
        button->setEnabled(false);
    CancelButton->setEnabled(true);
    // Clearing the line box sets m_filling so that the edit handler does not treat the emptied
    // text as an edit.
    m_filling = true;
    Misspelling->clear();
    m_filling = false;
    Misspelling->setEnabled(false);
    Variants->clear();
    Variants->setEnabled(false);
    // Start takes the cell shared with Change and Delete, so both of those are hidden.
    StartButton->show();
    StartButton->setEnabled(true);
    ChangeButton->hide();
    DelButton->hide();
}

void TSpellerDialog2::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // Activation changes while the dialog is hidden are ignored.
    if (event->type() != QEvent::ActivationChange || !isVisible())
        return;
    if (isActiveWindow())
        InfoMsg->setEnabled(true);
    else
        emit focusLeft();
}

void TSpellerDialog2::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The dialog is centred on its screen's available area each time it is shown.
    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

void TSpellerDialog2::reject()
{
    // Escape and the close button only emit cancelRequested; QDialog::reject() is not called, so
    // the dialog does not hide itself here.
    emit cancelRequested();
}

} // namespace examora::spelling
