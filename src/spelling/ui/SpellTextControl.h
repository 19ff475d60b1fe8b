#pragma once

#include <memory>

#include <QPointer>
#include <QString>
#include <QWidget>

namespace examora::spelling {

/**
 * The checker's view of an edit control: its text (paragraphs end in '\n'), its selection and a way to
 * replace a range, so one check loop serves the rich editor, the plain memo and a one-line edit.
 */
class SpellTextControl
{
public:
    virtual ~SpellTextControl() = default;

    /** The control for a widget; nothing when the widget is not an edit control we can check. */
    static std::unique_ptr<SpellTextControl> forWidget(QWidget *widget);

    QWidget *widget() const { return m_widget; }
    /** False once the control is gone. */
    bool alive() const { return !m_widget.isNull(); }

    virtual QString text() const = 0;
    virtual int selectionStart() const = 0;
    virtual int selectionEnd() const = 0;
    /** Selects [position, position + length) so the user sees the flagged text. */
    virtual void select(int position, int length) = 0;
    /** Replaces [position, position + length) by text as one step the user can undo. */
    virtual void replace(int position, int length, const QString &text) = 0;
    /**
     * Whether the control finds word starts: a rich edit checks from the word at the caret, a plain
     * memo always from its beginning. A plain-text editor that stands for a rich edit says so with
     * the property "spellWordBreaks".
     */
    virtual bool hasWordBreaks() const = 0;

protected:
    explicit SpellTextControl(QWidget *widget) : m_widget(widget) {}

private:
    QPointer<QWidget> m_widget;
};

} // namespace examora::spelling
