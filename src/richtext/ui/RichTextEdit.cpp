/*
 * Wraps a QTextEdit so that every user edit path (keys, input methods, paste, cut, drop) first
 * asks refusesEdit whether the affected range touches protected characters, and drops the edit if
 * it does. Each path sets m_pending to its kind before passing the event to the base class. The
 * document's undoCommandAdded signal then reaches commandAdded, which records that kind in
 * m_undoKinds alongside Qt's own undo stack, and undoEdit/redoEdit move kinds between m_undoKinds
 * and m_redoKinds as steps move. refreshMarks runs on each content change to mark hidden and
 * disabled fragments, and paintEvent draws page-break and guide lines over the text. Documents
 * must be swapped through replaceDocument so that the connections and kind lists follow the new
 * document.
 */
#include "RichTextEdit.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>

#include "richtext/core/TextProperties.h"

namespace examora::richtext {

RichTextEdit::RichTextEdit(QWidget *parent) : QTextEdit(parent)
{
    // Keeps Tab inside the text, where keyRange counts it as typing and checks it against
    // protected text like any printable key.
    setTabChangesFocus(false);
    setAcceptRichText(true);
    // The constructor's own document needs the same signal connections and empty kind lists that
    // replaceDocument sets up for later ones.
    watchDocument();
}

void RichTextEdit::watchDocument()
{
    // Signals emitted during the base class's handling arrive here synchronously, so commandAdded
    // still sees the m_pending kind set by the edit path.
    connect(document(), &QTextDocument::undoCommandAdded, this, &RichTextEdit::commandAdded);
    connect(document(), &QTextDocument::contentsChanged, this, &RichTextEdit::refreshMarks);
    m_undoKinds.clear();
    m_redoKinds.clear();
    // Marks are built once at once, since contentsChanged only fires on the next edit.
    refreshMarks();
}

void RichTextEdit::replaceDocument(QTextDocument *document)
{
    // The control deletes a document of its own making itself; ours go when replaced.
    QPointer<QTextDocument> old = this->document();
    // Only a document parented to this control is deleted below; a document with another parent is
    // left to its owner.
    const bool ours = old && old->parent() == this;
    document->setParent(this);
    // The marks point into the old document, which may go with setDocument().
    setExtraSelections({});
    setDocument(document);
    // deleteLater rather than delete, so the old document outlives any of its signals still being
    // delivered in this call chain.
    if (ours && old && old != document)
        old->deleteLater();
    // Connections to the new document are made after setDocument, because document() only returns
    // it from then on.
    watchDocument();
    emit documentReplaced();
    // Setting the document up (its margin, its wrap) leaves steps behind; a document just opened or
    // built has nothing to undo.
    document->clearUndoRedoStacks();
    // Cleared a second time because the undo stack was just emptied, so the kinds again match zero
    // steps.
    m_undoKinds.clear();
    m_redoKinds.clear();
    emit undoKindsChanged();
}

// Keeps m_undoKinds the same length as the document's available undo steps, with the newest kind
// last.
void RichTextEdit::commandAdded()
{
    // Qt merges typing into the step before without a new step; the newest kind then wins.
    if (m_undoKinds.size() < document()->availableUndoSteps() || m_undoKinds.isEmpty())
        m_undoKinds.append(m_pending);
    else
        m_undoKinds.last() = m_pending;
    // When Qt's undo limit drops its oldest step, the count shrinks, and the oldest kinds are
    // dropped from the front to match.
    while (m_undoKinds.size() > document()->availableUndoSteps() && !m_undoKinds.isEmpty())
        m_undoKinds.removeFirst();
    // A new step discards Qt's redo history, so the redo kinds go with it.
    m_redoKinds.clear();
    emit undoKindsChanged();
}

RichTextEdit::EditKind RichTextEdit::undoKind() const
{
    // Unknown when nothing can be undone or no kind was recorded for the step.
    return document()->isUndoAvailable() && !m_undoKinds.isEmpty() ? m_undoKinds.last() : EditKind::Unknown;
}

RichTextEdit::EditKind RichTextEdit::redoKind() const
{
    return document()->isRedoAvailable() && !m_redoKinds.isEmpty() ? m_redoKinds.last() : EditKind::Unknown;
}

void RichTextEdit::undoEdit()
{
    if (!document()->isUndoAvailable())
        return;
    // The kind is taken before undo() so it can move to the redo list. An empty list yields
    // Unknown, which keeps both lists aligned with Qt's stacks.
    const EditKind kind = m_undoKinds.isEmpty() ? EditKind::Unknown : m_undoKinds.takeLast();
    undo();
    m_redoKinds.append(kind);
    emit undoKindsChanged();
}

void RichTextEdit::redoEdit()
{
    if (!document()->isRedoAvailable())
        return;
    const EditKind kind = m_redoKinds.isEmpty() ? EditKind::Unknown : m_redoKinds.takeLast();
    redo();
    m_undoKinds.append(kind);
    emit undoKindsChanged();
}

// Position-based check: true when the character at position carries the protected format.
// Positions outside the document count as unprotected.
bool RichTextEdit::protectedAt(int position) const
{
    const QTextBlock block = document()->findBlock(position);
    if (!block.isValid())
        return false;
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        // Takes the first fragment whose range includes position.
        if (fragment.contains(position))
            return isProtected(fragment.charFormat());
    }
    // The paragraph's end belongs to its last text.
    QTextBlock::iterator last;
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it)
        last = it;
    // No fragment contains the paragraph's end position, so its last fragment decides. An empty
    // paragraph has no fragments and is never protected.
    return !block.begin().atEnd() && isProtected(last.fragment().charFormat());
}

bool RichTextEdit::refusesEdit(int from, int to) const
{
    if (m_allowProtectedChange)
        return false;
    if (from > to)
        std::swap(from, to);
    // An insertion is refused only when both neighbours are protected, so typing at either edge of
    // protected text is allowed. Position 0 has no left neighbour and is never refused.
    if (from == to)
        return from > 0 && protectedAt(from - 1) && protectedAt(from);
    for (QTextBlock block = document()->findBlock(from); block.isValid() && block.position() < to; block = block.next())
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // Overlap test of the half-open ranges: a fragment at 5 with length 4 covers 5..9 and
            // overlaps 8..12 because 5 < 12 and 9 > 8.
            if (fragment.position() < to && fragment.position() + fragment.length() > from &&
                isProtected(fragment.charFormat()))
                return true;
        }
    return false;
}

// Text typed next to protected text would take over the cursor's protected char format. Dropping
// that property from the current format keeps the new text editable.
void RichTextEdit::unprotectTyping()
{
    QTextCharFormat format = textCursor().charFormat();
    if (!isProtected(format) || m_allowProtectedChange)
        return;
    format.clearProperty(TextProperty::Protected);
    setCurrentCharFormat(format);
}

// Works out the kind and range a key would change without changing anything. Without a selection,
// the range comes from moving a copy of the cursor as the key would.
bool RichTextEdit::keyRange(QKeyEvent *event, EditKind &kind, int &from, int &to) const
{
    const QTextCursor cursor = textCursor();
    from = cursor.selectionStart();
    to = cursor.selectionEnd();
    const bool selection = cursor.hasSelection();
    if (event->matches(QKeySequence::Cut)) {
        kind = EditKind::Cut;
        // Cut without a selection removes nothing, so it is not reported.
        return selection;
    }
    if (event->matches(QKeySequence::Paste)) {
        kind = EditKind::Paste;
        // Reported with the selection range, but keyPressEvent leaves the protection check to
        // insertFromMimeData, which the paste reaches.
        return true;
    }
    QTextCursor moved = cursor;
    moved.clearSelection();
    if (event->matches(QKeySequence::DeleteStartOfWord) || event->key() == Qt::Key_Backspace) {
        kind = EditKind::Delete;
        // Plain Backspace removes one character; with Ctrl, or for DeleteStartOfWord, the previous
        // word.
        if (!selection)
            moved.movePosition(event->key() == Qt::Key_Backspace && !(event->modifiers() & Qt::ControlModifier)
                                   ? QTextCursor::PreviousCharacter
                                   : QTextCursor::PreviousWord,
                               QTextCursor::KeepAnchor);
    } else if (event->matches(QKeySequence::Delete) || event->matches(QKeySequence::DeleteEndOfWord) ||
               event->matches(QKeySequence::DeleteEndOfLine) || event->matches(QKeySequence::DeleteCompleteLine) ||
               event->key() == Qt::Key_Delete) {
        kind = EditKind::Delete;
        if (!selection) {
            if (event->matches(QKeySequence::DeleteEndOfWord))
                moved.movePosition(QTextCursor::NextWord, QTextCursor::KeepAnchor);
            else if (event->matches(QKeySequence::DeleteEndOfLine))
                moved.movePosition(QTextCursor::EndOfLine, QTextCursor::KeepAnchor);
            else if (event->matches(QKeySequence::DeleteCompleteLine)) {
                // Moves to the line's start first, so the KeepAnchor move that follows spans the
                // whole line.
                moved.movePosition(QTextCursor::StartOfLine);
                moved.movePosition(QTextCursor::EndOfLine, QTextCursor::KeepAnchor);
            } else
                moved.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
        }
    } else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Tab ||
               (!event->text().isEmpty() && event->text().at(0).isPrint() &&
                !(event->modifiers() & Qt::ControlModifier))) {
        // Typing replaces the selection, or is an insertion at the cursor when from equals to.
        kind = EditKind::Typing;
        return true;
    } else {
        return false;
    }
    if (!selection) {
        from = moved.selectionStart();
        to = moved.selectionEnd();
        // Nothing to delete (the start or the end of the text) changes nothing.
        if (from == to)
            return false;
    }
    return true;
}

bool RichTextEdit::event(QEvent *event)
{
    // Ctrl+Insert copies in a text control, but here it inserts a picture: the window's command
    // gets it.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Ignoring the override leaves Ctrl+Insert unclaimed, so it reaches the window's shortcut
        // instead of the control's copy.
        if (key->key() == Qt::Key_Insert && key->modifiers() == Qt::ControlModifier) {
            event->ignore();
            return false;
        }
    }
    return QTextEdit::event(event);
}

void RichTextEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Undo)) {
        // Undo and redo keys go through the kind-tracking methods; the base class would move Qt's
        // stacks without moving the kinds.
        undoEdit();
        return;
    }
    if (event->matches(QKeySequence::Redo)) {
        redoEdit();
        return;
    }
    EditKind kind = EditKind::Unknown;
    int from = 0;
    int to = 0;
    if (!isReadOnly() && keyRange(event, kind, from, to)) {
        // A refused key is accepted so it is consumed without changing the text or propagating to
        // the parent.
        if (kind != EditKind::Paste && refusesEdit(from, to)) {
            event->accept();
            return;
        }
        if (kind == EditKind::Typing)
            unprotectTyping();
        // Read by commandAdded while the base class performs the edit, then reset so later
        // unlabelled steps count as Unknown.
        m_pending = kind;
    }
    QTextEdit::keyPressEvent(event);
    m_pending = EditKind::Unknown;
}

void RichTextEdit::inputMethodEvent(QInputMethodEvent *event)
{
    if (!isReadOnly() &&
        (!event->commitString().isEmpty() || !event->preeditString().isEmpty() || event->replacementLength() > 0)) {
        const QTextCursor cursor = textCursor();
        int from = cursor.selectionStart();
        int to = cursor.selectionEnd();
        if (event->replacementLength() > 0) {
            // The replacement is given relative to the cursor: cursor at 10, start -2, length 2
            // gives the range 8..10.
            from = cursor.position() + event->replacementStart();
            to = from + event->replacementLength();
        }
        if (refusesEdit(from, to)) {
            event->accept();
            return;
        }
        // Input-method text inserted next to protected text would also inherit the protected
        // format.
        unprotectTyping();
        m_pending = EditKind::Typing;
    }
    QTextEdit::inputMethodEvent(event);
    m_pending = EditKind::Unknown;
}

bool RichTextEdit::canInsertFromMimeData(const QMimeData *source) const
{
    return QTextEdit::canInsertFromMimeData(source);
}

void RichTextEdit::insertFromMimeData(const QMimeData *source)
{
    const QTextCursor cursor = textCursor();
    // Reached by key paste, pasteEdit and the base class's drop handling, so every insertion of
    // mime data is checked here once.
    if (refusesEdit(cursor.selectionStart(), cursor.selectionEnd()))
        return;
    const EditKind before = m_pending;
    // A kind already set by the caller (Paste from pasteEdit, DragDrop from dropEvent) is kept.
    // Only an unlabelled insertion becomes a Paste.
    if (m_pending == EditKind::Unknown)
        m_pending = EditKind::Paste;
    QTextEdit::insertFromMimeData(source);
    // Restores the caller's kind rather than Unknown, because the caller resets it itself
    // afterwards.
    m_pending = before;
}

void RichTextEdit::cutEdit()
{
    const QTextCursor cursor = textCursor();
    if (!cursor.hasSelection() || isReadOnly() || refusesEdit(cursor.selectionStart(), cursor.selectionEnd()))
        return;
    m_pending = EditKind::Cut;
    cut();
    m_pending = EditKind::Unknown;
}

void RichTextEdit::pasteEdit(bool plainOnly)
{
    m_pending = EditKind::Paste;
    if (plainOnly) {
        // Carries only the clipboard's plain text, so its formats are lost. It still passes
        // through insertFromMimeData's protection check.
        QMimeData text;
        text.setText(QGuiApplication::clipboard()->text());
        insertFromMimeData(&text);
    } else {
        paste();
    }
    m_pending = EditKind::Unknown;
}

void RichTextEdit::editAs(EditKind kind, const std::function<void()> &edit)
{
    // Saving and restoring the previous kind lets editAs be nested inside another labelled edit
    // without clearing the outer kind.
    const EditKind before = m_pending;
    m_pending = kind;
    edit();
    m_pending = before;
}

void RichTextEdit::dropEvent(QDropEvent *event)
{
    const int at = cursorForPosition(event->position().toPoint()).position();
    const QTextCursor cursor = textCursor();
    // A drag from this same control, which removes the dragged text when it is a move.
    const bool moving = event->source() == this || event->source() == viewport();
    // The drop point is checked as an insertion. A move within the control also deletes its source
    // selection, which must be editable too.
    if (!isReadOnly() && (refusesEdit(at, at) || (moving && event->dropAction() == Qt::MoveAction &&
                                                  refusesEdit(cursor.selectionStart(), cursor.selectionEnd())))) {
        event->ignore();
        return;
    }
    m_pending = EditKind::DragDrop;
    QTextEdit::dropEvent(event);
    m_pending = EditKind::Unknown;
}

void RichTextEdit::mousePressEvent(QMouseEvent *event)
{
    m_pressedAt = event->position().toPoint();
    // Only a left press on a link is remembered, so mouseReleaseEvent can tell a click from a
    // selection drag.
    m_pressedAnchor = event->button() == Qt::LeftButton ? anchorAt(m_pressedAt) : QString();
    QTextEdit::mousePressEvent(event);
}

void RichTextEdit::mouseReleaseEvent(QMouseEvent *event)
{
    // The base class runs first, so selection handling finishes before the link test.
    QTextEdit::mouseReleaseEvent(event);
    // A click, not the end of a selection drawn across the link.
    if (event->button() == Qt::LeftButton && !m_pressedAnchor.isEmpty() &&
        (event->position().toPoint() - m_pressedAt).manhattanLength() < 4 &&
        anchorAt(event->position().toPoint()) == m_pressedAnchor)
        emit linkActivated(m_pressedAnchor);
    m_pressedAnchor.clear();
}

void RichTextEdit::setGuide(int viewportX)
{
    m_guide = viewportX;
    // The guide is painted in paintEvent, so the viewport must repaint to move it.
    viewport()->update();
}

void RichTextEdit::refreshMarks()
{
    // Builds display-only extra selections, so the document's formats and undo stack are
    // untouched.
    QList<ExtraSelection> marks;
    const QColor grey = palette().color(QPalette::Disabled, QPalette::Text);
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            // Qualified because inside a QWidget subclass an unqualified isHidden would resolve to
            // QWidget::isHidden().
            if (!richtext::isHidden(format) && !isDisabled(format))
                continue;
            ExtraSelection mark;
            mark.cursor = QTextCursor(document());
            mark.cursor.setPosition(fragment.position());
            // The mark spans exactly this fragment's characters.
            mark.cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            // A teacher edits the hidden notes too, so they stay visible, marked as a word processor
            // marks them when it shows formatting.
            if (richtext::isHidden(format)) {
                mark.format.setFontUnderline(true);
                mark.format.setUnderlineStyle(QTextCharFormat::DotLine);
            }
            if (isDisabled(format))
                mark.format.setForeground(grey);
            marks.append(mark);
        }
    // Replaces all earlier marks, so marks for text that is no longer hidden or disabled
    // disappear.
    setExtraSelections(marks);
}

void RichTextEdit::paintEvent(QPaintEvent *event)
{
    // The base class paints the text first; the lines below are drawn on top of it.
    QTextEdit::paintEvent(event);
    QPainter painter(viewport());
    // Negated scroll values convert document coordinates from the layout into viewport
    // coordinates.
    const int dx = -horizontalScrollBar()->value();
    const int dy = -verticalScrollBar()->value();
    // Where the printed text goes on to a new page.
    painter.setPen(QPen(palette().color(QPalette::Mid), 1, Qt::DashLine));
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        // Only paragraphs forced onto a new page get a line. The first paragraph is skipped, since
        // the first page has nothing before it.
        if (!(block.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) ||
            block == document()->begin())
            continue;
        const QRectF box = document()->documentLayout()->blockBoundingRect(block);
        const int y = int(box.top()) + dy;
        painter.drawLine(dx, y, dx + int(document()->size().width()), y);
    }
    if (m_guide >= 0) {
        // XOR drawing with a white pen inverts the pixels beneath, so the guide shows on both
        // light and dark backgrounds.
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        painter.setPen(QPen(Qt::white, 1, Qt::DotLine));
        // The guide's x is already in viewport coordinates, so no scroll offset is applied.
        painter.drawLine(m_guide, 0, m_guide, viewport()->height());
    }
}

} // namespace examora::richtext
