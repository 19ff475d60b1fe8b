// The editor's character and paragraph formats, lists and the program's own text properties.
#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QFontComboBox>
#include <QFontDialog>
#include <QSpinBox>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QToolBar>
#include <QToolButton>

#include "RichTextEdit.h"
#include "TParaFormatDlg.h"
#include "TRichTextForm.h"
#include "base/core/Prompter.h"
#include "richtext/core/TextProperties.h"

namespace examora::richtext {

namespace {

// Maps the form's numbering style, 1 to 6, to a Qt list style. Style 1 and any value outside 2 to
// 6 give a disc bullet. The order matches the pictures in ListStyleClick, so style 3 shows "a)"
// and draws lower-case letters.
QTextListFormat::Style listStyle(int numberingStyle)
{
    switch (numberingStyle) {
    case 2:
        return QTextListFormat::ListDecimal;
    case 3:
        return QTextListFormat::ListLowerAlpha;
    case 4:
        return QTextListFormat::ListUpperAlpha;
    case 5:
        return QTextListFormat::ListLowerRoman;
    case 6:
        return QTextListFormat::ListUpperRoman;
    default:
        return QTextListFormat::ListDisc;
    }
}

/** True when the user left the box for another control of the window: the focus stays where they put
 *  it. After Return or a choice from the list the keys go back to the text. */
bool focusMovedAwayFrom(QWidget *box)
{
    // A focus inside the box, such as its own line edit, counts as staying. A widget of another
    // window, such as a dialog just opened, does not count either, so the text still gets the keys
    // back.
    QWidget *now = QApplication::focusWidget();
    return now && now != box && !box->isAncestorOf(now) && now->window() == box->window();
}

// 10 points at 96 pixels per inch come to 10 × 96 / 72 ≈ 13.33 pixels. The hanging indent is
// stored as a negative text indent of this size.
constexpr double kMinimumHanging = 10 * 96.0 / 72.0; // 10 points in the document's pixels

} // namespace

// Every character button and box ends here. While m_updating is set, the form itself is moving its
// controls to match the text, and the change must not be written back.
void TRichTextForm::applyCharFormat(const QTextCharFormat &format, bool focusText)
{
    if (m_updating)
        return;
    // With a selection it takes the selection, without one the text typed next.
    m_editor->mergeCurrentCharFormat(format);
    // focusText is false when the user has left a box for another control, so the caret is not
    // pulled back from there.
    if (focusText)
        m_editor->setFocus();
}

void TRichTextForm::BoldBtnClick()
{
    QTextCharFormat format;
    // By the time clicked arrives the button has already toggled, so its checked state is the one
    // wanted. The same holds for italic and underline.
    format.setFontWeight(BoldBtn->isChecked() ? QFont::Bold : QFont::Normal);
    applyCharFormat(format);
}

void TRichTextForm::ItalicBtnClick()
{
    QTextCharFormat format;
    format.setFontItalic(ItalicBtn->isChecked());
    applyCharFormat(format);
}

void TRichTextForm::UnderlineBtnClick()
{
    QTextCharFormat format;
    format.setFontUnderline(UnderlineBtn->isChecked());
    applyCharFormat(format);
}

void TRichTextForm::SuperscriptBtnClick()
{
    // Superscript and subscript share one vertical-alignment property, so turning one on drops the
    // other. Unchecking either sends AlignNormal.
    if (SuperscriptBtn->isChecked())
        SubscriptBtn->setChecked(false);
    QTextCharFormat format;
    format.setVerticalAlignment(SuperscriptBtn->isChecked() ? QTextCharFormat::AlignSuperScript
                                                            : QTextCharFormat::AlignNormal);
    applyCharFormat(format);
}

void TRichTextForm::SubscriptBtnClick()
{
    if (SubscriptBtn->isChecked())
        SuperscriptBtn->setChecked(false);
    QTextCharFormat format;
    format.setVerticalAlignment(SubscriptBtn->isChecked() ? QTextCharFormat::AlignSubScript
                                                          : QTextCharFormat::AlignNormal);
    applyCharFormat(format);
}

void TRichTextForm::FontNameChange()
{
    if (m_updating)
        return;
    // Cleared first so that editingFinished, which acts only while the flag is set, does not apply
    // the same name again.
    m_fontNameTyped = false;
    const bool fromBox = !focusMovedAwayFrom(FontName);
    // MatchFixedString matches the whole name regardless of case. A typed "arial" selects the
    // list's "Arial", and the format takes the list's spelling.
    const int index = FontName->findText(FontName->currentText().trimmed(), Qt::MatchFixedString);
    if (index < 0) {
        SelectionChange(); // no such font: the box shows the text's font again
        return;
    }
    // The flag stays set while the box moves to the matched entry, so handlers that test it ignore
    // this change.
    m_updating = true;
    FontName->setCurrentIndex(index);
    m_updating = false;
    QTextCharFormat format;
    format.setFontFamilies({FontName->itemText(index)});
    applyCharFormat(format, fromBox);
}

void TRichTextForm::FontSizeChange()
{
    if (m_updating)
        return;
    m_fontSizeTyped = false;
    const bool fromBox = !focusMovedAwayFrom(FontSize);
    bool ok = false;
    // Fractional sizes such as "10.5" are accepted. Text that is not a number, or a size of 0 or
    // less, is discarded, and the box shows the text's size again.
    const double size = FontSize->currentText().trimmed().toDouble(&ok);
    if (!ok || size <= 0) {
        SelectionChange();
        return;
    }
    QTextCharFormat format;
    format.setFontPointSize(size);
    applyCharFormat(format, fromBox);
    SelectionChange();
}

void TRichTextForm::setTextColor(const QColor &color)
{
    if (m_updating)
        return;
    QTextCharFormat format;
    // An invalid colour stands for the Automatic item. The palette's text colour is merged first,
    // then the foreground property is taken off again below.
    if (color.isValid())
        format.setForeground(color);
    else
        format.setForeground(palette().color(QPalette::Text));
    applyCharFormat(format);
    if (!color.isValid()) {
        // Automatic is no colour of its own: the text takes whatever the reader's window uses.
        QTextCursor cursor = m_editor->textCursor();
        QTextCharFormat current = m_editor->currentCharFormat();
        current.clearForeground();
        // setCharFormat replaces rather than merges, which is how the foreground property is
        // removed: the selection takes the caret's format without its foreground.
        if (cursor.hasSelection())
            cursor.setCharFormat(current);
        m_editor->setCurrentCharFormat(current);
    }
}

void TRichTextForm::setBackgroundColor(const QColor &color)
{
    if (m_updating)
        return;
    // Same shape as setTextColor: a valid colour is merged, and an invalid one removes the
    // background property altogether.
    if (color.isValid()) {
        QTextCharFormat format;
        format.setBackground(color);
        applyCharFormat(format);
        return;
    }
    QTextCursor cursor = m_editor->textCursor();
    QTextCharFormat current = m_editor->currentCharFormat();
    current.clearBackground();
    if (cursor.hasSelection())
        cursor.setCharFormat(current);
    m_editor->setCurrentCharFormat(current);
}

void TRichTextForm::AlignClick()
{
    if (m_updating)
        return;
    const auto *clicked = qobject_cast<QToolButton *>(sender());
    // sender() tells which of the three buttons ran the slot. Any other sender, including none,
    // falls to left alignment.
    const Qt::Alignment align = clicked == CenterBtn  ? Qt::AlignHCenter
                                : clicked == RightBtn ? Qt::AlignRight
                                                      : Qt::AlignLeft;
    m_editor->setAlignment(align);
    SelectionChange();
}

void TRichTextForm::FormatFontClick()
{
    // The dialog opens on the font at the caret. Only Accepted applies, and setFont writes every
    // attribute of the chosen font at once.
    QFontDialog dialog(m_editor->currentCharFormat().font(), this);
    dialog.setObjectName(QStringLiteral("FontDialog"));
    if (base::Prompter::instance().execDialog(&dialog) != QDialog::Accepted)
        return;
    QTextCharFormat format;
    format.setFont(dialog.selectedFont());
    applyCharFormat(format);
}

void TRichTextForm::FormatParagraphClick()
{
    TParaFormatDlg dialog(this);
    QTextCursor cursor = m_editor->textCursor();
    dialog.setFormat(cursor.blockFormat());
    if (base::Prompter::instance().execDialog(&dialog) != QDialog::Accepted)
        return;
    // The edit block makes all the paragraph changes a single undo step.
    cursor.beginEditBlock();
    // Every paragraph of the selection takes the values.
    const int end = cursor.selectionEnd();
    // Without a selection, start and end are both the caret, so only its paragraph changes. The
    // test uses <=, so a paragraph that begins exactly at the selection end is included.
    QTextBlock block = document()->findBlock(cursor.selectionStart());
    while (block.isValid() && block.position() <= end) {
        QTextCursor each(block);
        // Each paragraph's own format is handed to applyTo, so the result builds on that paragraph
        // rather than on the one the dialog was filled from.
        each.setBlockFormat(dialog.applyTo(block.blockFormat()));
        block = block.next();
    }
    cursor.endEditBlock();
    SelectionChange();
}

void TRichTextForm::applyListStyle(bool showStart)
{
    QTextCursor cursor = m_editor->textCursor();
    cursor.beginEditBlock();
    QTextListFormat format;
    // Inside a list its format is kept, so indent and other settings survive a change of style. A
    // new list starts at indent 1.
    if (QTextList *list = cursor.currentList())
        format = list->format();
    else
        format.setIndent(1);
    format.setStyle(listStyle(m_numberingStyle));
    const bool numbered = m_numberingStyle != 1;
    format.setNumberPrefix(QString());
    // Numbered styles print their number followed by ")", e.g. "1)" or "iv)". Bullets get no
    // suffix.
    format.setNumberSuffix(numbered ? QStringLiteral(")") : QString());
    if (numbered) {
        // showStart resets the start to 1 for a list just switched on. A start of 1 is stored by
        // leaving the property out, so only starts such as 5 are written.
        if (showStart)
            NumberingStartEdit->setValue(1);
        if (NumberingStartEdit->value() > 1)
            format.setProperty(TextProperty::ListStart, NumberingStartEdit->value());
        else
            format.clearProperty(TextProperty::ListStart);
    } else {
        format.clearProperty(TextProperty::ListStart);
    }
    if (QTextList *list = cursor.currentList())
        list->setFormat(format);
    else
        cursor.createList(format);
    // The number hangs in front of the text, at least 10 points wide.
    QTextBlockFormat block = cursor.blockFormat();
    // Only the caret's paragraph is tested first: if it already hangs by at least 13.33 pixels,
    // nothing changes. Otherwise each selected paragraph with less, e.g. a text indent of 0, gets
    // -13.33, while one at -20 keeps its own.
    if (-block.textIndent() < kMinimumHanging) {
        const int end = cursor.selectionEnd();
        for (QTextBlock b = document()->findBlock(cursor.selectionStart()); b.isValid() && b.position() <= end;
             b = b.next()) {
            QTextBlockFormat f = b.blockFormat();
            if (-f.textIndent() < kMinimumHanging) {
                f.setTextIndent(-kMinimumHanging);
                QTextCursor(b).setBlockFormat(f);
            }
        }
    }
    cursor.endEditBlock();
    SelectionChange();
}

void TRichTextForm::removeList()
{
    QTextCursor cursor = m_editor->textCursor();
    cursor.beginEditBlock();
    const int end = cursor.selectionEnd();
    for (QTextBlock b = document()->findBlock(cursor.selectionStart()); b.isValid() && b.position() <= end;
         b = b.next()) {
        // The paragraph leaves its list and both indents go to 0, taking away the hanging indent
        // that applyListStyle gave it.
        if (QTextList *list = b.textList())
            list->remove(b);
        QTextBlockFormat f = b.blockFormat();
        f.setIndent(0);
        f.setTextIndent(0);
        QTextCursor(b).setBlockFormat(f);
    }
    cursor.endEditBlock();
    SelectionChange();
}

void TRichTextForm::BulletsBtnClick()
{
    if (m_updating)
        return;
    // Switching the bullets on always starts the numbering at 1.
    if (BulletsBtn->isChecked())
        applyListStyle(true);
    else
        removeList();
}

void TRichTextForm::ListStyleClick(int style)
{
    // Out-of-range numbers are clamped, so 0 acts as bullets and 9 as upper-case Roman. The
    // style's menu item is checked, and its picture goes on the bullets button.
    m_numberingStyle = std::clamp(style, 1, 6);
    ListStyles[m_numberingStyle - 1]->setChecked(true);
    static const char16_t *pictures[] = {u"\u2022", u"1)", u"a)", u"A)", u"i)", u"I)"};
    BulletsBtn->setText(QString::fromUtf16(pictures[m_numberingStyle - 1]));
    // Outside a list the choice is only stored, for the next list. When the start box is disabled,
    // the start is reset to 1.
    if (m_editor->textCursor().currentList()) {
        applyListStyle(!NumberingStartEdit->isEnabled());
    }
}

void TRichTextForm::NumberingStartChange()
{
    // Only a list at the caret takes the new start. Values the form sets itself while m_updating
    // is set are ignored.
    if (m_updating || !m_editor->textCursor().currentList())
        return;
    applyListStyle(false);
}

void TRichTextForm::toggleProperty(int property, QAction *item)
{
    if (m_updating || m_editor->isReadOnly())
        return;
    const bool on = item->isChecked(); // a checkable item has switched before it runs this
    QTextCursor cursor = m_editor->textCursor();
    // Turned on only while the formats are written, and turned off again before the marks are
    // refreshed.
    m_editor->setAllowProtectedChange(true);
    if (cursor.hasSelection()) {
        // mergeCharFormat cannot take a property away, so "off" clears it fragment by fragment. The
        // fragments are listed first: changing formats splits and merges them.
        struct Span
        {
            int from;
            int to;
            QTextCharFormat format;
        };
        QList<Span> spans;
        const int start = cursor.selectionStart();
        const int end = cursor.selectionEnd();
        for (QTextBlock b = document()->findBlock(start); b.isValid() && b.position() < end; b = b.next())
            for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                // Each fragment is clipped to the selection. With a selection from 5 to 12, a
                // fragment at 3 of length 6 gives the span 5 to 9.
                const int from = std::max(start, fragment.position());
                const int to = std::min(end, fragment.position() + fragment.length());
                if (from < to)
                    spans.append({from, to, fragment.charFormat()});
            }
        cursor.beginEditBlock();
        for (Span &span : spans) {
            if (on)
                span.format.setProperty(property, true);
            else
                span.format.clearProperty(property);
            // Each span gets its own cursor, so the user's cursor and selection stay as they were.
            QTextCursor part(document());
            part.setPosition(span.from);
            part.setPosition(span.to, QTextCursor::KeepAnchor);
            part.setCharFormat(span.format);
        }
        cursor.endEditBlock();
    } else {
        // Without a selection the change goes to the format of the text typed next.
        QTextCharFormat f = m_editor->currentCharFormat();
        if (on)
            f.setProperty(property, true);
        else
            f.clearProperty(property);
        m_editor->setCurrentCharFormat(f);
    }
    m_editor->setAllowProtectedChange(false);
    m_editor->refreshMarks();
    SelectionChange();
}

void TRichTextForm::ProtectedClick()
{
    // The menu item and the button are two faces of one switch.
    if (sender() == ProtectedIte)
        ProtectedItem->setChecked(ProtectedIte->isChecked());
    // toggleProperty reads ProtectedItem, so when the button was the sender its state is copied
    // onto the item first.
    toggleProperty(TextProperty::Protected, ProtectedItem);
}

void TRichTextForm::DisabledClick()
{
    if (sender() == Disabled)
        DisabledItem->setChecked(Disabled->isChecked());
    toggleProperty(TextProperty::Disabled, DisabledItem);
}

void TRichTextForm::HiddenClick()
{
    if (sender() == Hidden)
        HiddenItem->setChecked(Hidden->isChecked());
    toggleProperty(TextProperty::Hidden, HiddenItem);
}

void TRichTextForm::FormFeedClick()
{
    if (m_editor->isReadOnly())
        return;
    QTextCursor cursor = m_editor->textCursor();
    // Nothing happens when the editor refuses an edit over the selection's range.
    if (m_editor->refusesEdit(cursor.selectionStart(), cursor.selectionEnd()))
        return;
    // A paragraph that starts a new page: printing, the preview and RTF files all know it.
    cursor.beginEditBlock();
    // A selection is replaced by the break. The new paragraph carries the current character
    // format, so text typed after it keeps the same look.
    cursor.removeSelectedText();
    QTextBlockFormat format = cursor.blockFormat();
    format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    cursor.insertBlock(format, cursor.charFormat());
    cursor.endEditBlock();
    // The cursor that made the insert is handed back to the editor, which puts the caret in the
    // new paragraph.
    m_editor->setTextCursor(cursor);
}

} // namespace examora::richtext
