#pragma once

#include <functional>

#include <QList>
#include <QTextEdit>

class QMimeData;

namespace examora::richtext {

/**
 * The editor's text control: a QTextEdit that refuses the user's edits of protected text on every
 * path (typing, delete and backspace, cut, paste, drop, input methods; the window checks its own
 * replace), remembers what kind of edit each undo step was, shows hidden text underlined with dots
 * and disabled text grey (on screen only: the formats in the document stay as they are), draws a
 * line where a paragraph starts a new printed page, and reports clicked links instead of following
 * them.
 */
class RichTextEdit : public QTextEdit
{
    Q_OBJECT

public:
    enum class EditKind
    {
        Unknown,
        Typing,
        Delete,
        DragDrop,
        Cut,
        Paste
    };

    explicit RichTextEdit(QWidget *parent = nullptr);

    /** While set, the program itself changes text (opening, clearing, toggling protection). */
    bool allowProtectedChange() const { return m_allowProtectedChange; }
    void setAllowProtectedChange(bool allow) { m_allowProtectedChange = allow; }
    /** True when the user may not change the text from..to (an insertion when they are equal). */
    bool refusesEdit(int from, int to) const;

    /** The kind of the step that undo or redo would take back or do again. */
    EditKind undoKind() const;
    EditKind redoKind() const;
    /** Undo and redo that keep the kinds in step (the keys come here too). */
    void undoEdit();
    void redoEdit();
    /** Cut that refuses protected text and counts as a cut. */
    void cutEdit();
    /** Paste that counts as a paste; plainOnly takes the clipboard's text without its formats. */
    void pasteEdit(bool plainOnly = false);

    /** Runs an edit of the window's own (inserting a picture) as one step of the given kind. */
    void editAs(EditKind kind, const std::function<void()> &edit);

    /** Takes a new document (owned by this control from now on) and forgets the old one's kinds. */
    void replaceDocument(QTextDocument *document);

    /** The x of the dotted guide that a dragged ruler marker draws over the text; -1 for none. */
    void setGuide(int viewportX);

    /** Shows hidden and disabled text again after its formats changed. */
    void refreshMarks();

signals:
    void linkActivated(const QString &href);
    void documentReplaced();
    /** The kind of the step to undo or redo may have changed. */
    void undoKindsChanged();

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void dropEvent(QDropEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void watchDocument();
    void commandAdded();
    /** The range a key changes; false when the key changes no text. */
    bool keyRange(QKeyEvent *event, EditKind &kind, int &from, int &to) const;
    bool protectedAt(int position) const;
    /** Typing next to protected text does not make the typed text protected. */
    void unprotectTyping();

    bool m_allowProtectedChange = false;
    EditKind m_pending = EditKind::Unknown;
    QList<EditKind> m_undoKinds;
    QList<EditKind> m_redoKinds;
    int m_guide = -1;
    QPoint m_pressedAt;
    QString m_pressedAnchor;
};

} // namespace examora::richtext
