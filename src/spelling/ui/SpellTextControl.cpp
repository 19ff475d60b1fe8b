/*
 * Adapts the three kinds of edit widget to SpellTextControl. forWidget picks the adapter by the
 * widget's class, and each adapter reads the text and selection and selects or replaces a range on
 * its widget. Every member checks alive() first, so once the widget is destroyed the members
 * return an empty text or zero positions, or do nothing.
 */
#include "SpellTextControl.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace examora::spelling {
namespace {

/** The rich editor and the plain memo both keep their text in a QTextDocument. */
template <class Edit> class DocumentControl final : public SpellTextControl
{
public:
    DocumentControl(Edit *edit, bool wordBreaks) : SpellTextControl(edit), m_edit(edit), m_wordBreaks(wordBreaks) {}

    QString text() const override { return alive() ? m_edit->document()->toPlainText() : QString(); }
    int selectionStart() const override { return alive() ? m_edit->textCursor().selectionStart() : 0; }
    int selectionEnd() const override { return alive() ? m_edit->textCursor().selectionEnd() : 0; }
    void select(int position, int length) override
    {
        if (!alive())
            return;
        m_edit->setTextCursor(range(position, length));
    }
    void replace(int position, int length, const QString &text) override
    {
        if (!alive())
            return;
        QTextCursor cursor = range(position, length);
        cursor.insertText(text);
        // The caret ends after the inserted text.
        m_edit->setTextCursor(cursor);
    }
    bool hasWordBreaks() const override { return m_wordBreaks; }

private:
    // Both ends are clamped to the last valid cursor position, which is characterCount() minus one
    // because the document counts its final paragraph separator. For example, the text "ab" has a
    // count of 3, so position 5 with length 1 becomes the empty range at 2.
    QTextCursor range(int position, int length) const
    {
        QTextCursor cursor(m_edit->document());
        const int last = m_edit->document()->characterCount() - 1;
        cursor.setPosition(qBound(0, position, last));
        cursor.setPosition(qBound(0, position + length, last), QTextCursor::KeepAnchor);
        return cursor;
    }

    Edit *m_edit;
    bool m_wordBreaks;
};

class LineControl final : public SpellTextControl
{
public:
    explicit LineControl(QLineEdit *edit) : SpellTextControl(edit), m_edit(edit) {}

    QString text() const override { return alive() ? m_edit->text() : QString(); }
    // Without a selection both ends are the caret, so a check runs from the caret to the end.
    int selectionStart() const override
    {
        return !alive() ? 0 : m_edit->hasSelectedText() ? m_edit->selectionStart() : m_edit->cursorPosition();
    }
    int selectionEnd() const override
    {
        return !alive() ? 0 : m_edit->hasSelectedText() ? m_edit->selectionEnd() : m_edit->cursorPosition();
    }
    void select(int position, int length) override
    {
        if (alive())
            m_edit->setSelection(position, length);
    }
    void replace(int position, int length, const QString &text) override
    {
        if (!alive())
            return;
        // insert() replaces the selected range.
        m_edit->setSelection(position, length);
        m_edit->insert(text);
    }
    bool hasWordBreaks() const override { return false; }

private:
    QLineEdit *m_edit;
};

} // namespace

std::unique_ptr<SpellTextControl> SpellTextControl::forWidget(QWidget *widget)
{
    if (auto *rich = qobject_cast<QTextEdit *>(widget))
        return std::make_unique<DocumentControl<QTextEdit>>(rich, true);
    if (auto *memo = qobject_cast<QPlainTextEdit *>(widget))
        return std::make_unique<DocumentControl<QPlainTextEdit>>(memo, memo->property("spellWordBreaks").toBool());
    if (auto *line = qobject_cast<QLineEdit *>(widget))
        return std::make_unique<LineControl>(line);
    // Any other widget gets no control, and CheckControl then throws.
    return nullptr;
}

} // namespace examora::spelling
