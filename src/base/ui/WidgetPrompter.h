#pragma once

#include <memory>

#include <QDialog>
#include <QPointer>
#include <QStringList>

#include "base/core/Prompter.h"

class QFont;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace examora::base {

/** Converts "Caption|*.a|Caption|*.b" into Qt's "Caption (*.a)" filter list. */
QStringList qtFilters(const QString &pipeFilter);

/**
 * The password question of the desktop prompter (an encrypted quiz package asks through it): the
 * label, the masked field `Password` with the focus whenever it is shown, `OKBtn` (default) and
 * `CancelBtn`. The field starts empty each time.
 */
class TPasswordDlg : public QDialog
{
    Q_OBJECT

public:
    explicit TPasswordDlg(QWidget *parent = nullptr);

    /** Takes the caption and the label of the question; the buttons' texts come from the catalogue. */
    void setQuestion(const QString &caption, const QString &label);

    QLabel *Label1() const { return m_Label1; }
    QLineEdit *Password() const { return m_Password; }
    QPushButton *OKBtn() const { return m_OKBtn; }
    QPushButton *CancelBtn() const { return m_CancelBtn; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLabel *m_Label1 = nullptr;
    QLineEdit *m_Password = nullptr;
    QPushButton *m_OKBtn = nullptr;
    QPushButton *m_CancelBtn = nullptr;
};

/**
 * The desktop prompter: real message boxes, beeps and dialogs, parented to the active window.
 *
 * Nothing of ours covers a box or dialog it opens: a window named by setStepAsideWindow (the
 * splash, which stays on top of everything) is hidden before one opens. Message boxes are at least
 * as wide as their caption needs in the window system's title font, so the title bar never shows
 * "..." in its place.
 */
class WidgetPrompter : public Prompter
{
public:
    void beep(Beep kind) override;
    Button message(BoxKind kind, const QString &text, Buttons buttons, const QString &caption) override;
    std::optional<QString> openFile(const FileRequest &request) override;
    std::optional<QString> saveFile(const FileRequest &request) override;
    std::optional<QString> chooseFolder(const QString &caption, const QString &start) override;
    std::optional<QString> askText(const QString &caption, const QString &label, const QString &text,
                                   bool password) override;
    int execDialog(QObject *dialog) override;
    void showPrintPreview(const QString &caption, const QString &fileName, const PagePainter &paint) override;

    /**
     * The print preview window: the pages, zoom, "Print" (the print dialog goes through the prompter in
     * force) and "Save as PDF" (its save dialog and overwrite question too; the file is written safely and
     * a failure is reported). Its actions are named "PrintButton", "SavePdfButton", "ZoomInButton",
     * "ZoomOutButton" and "CloseButton".
     */
    static std::unique_ptr<QDialog> printPreviewDialog(const QString &caption, const QString &fileName,
                                                       const PagePainter &paint, QWidget *parent = nullptr);

    /** A window (not owned; it may go away) that is hidden for good when a box or dialog opens. */
    void setStepAsideWindow(QWidget *window) { m_stepAside = window; }

    /**
     * The window flags of the program's boxes and modal dialogs: a title and a close button, no
     * minimise or maximise button. (Without a close button among its flags the window system is told
     * nothing about the buttons and shows all of them.)
     */
    static Qt::WindowFlags dialogFlags();
    /**
     * The window a box or dialog belongs to: the dialog waiting for an answer, else the active window,
     * else a shown window that stays on top (so the box never opens hidden behind it).
     */
    static QWidget *dialogParent();
    /** The caption of a box's Yes or No button in the language in force. */
    static QString yesNoText(bool yes);
    /** The extension a save dialog adds to a name typed without one, for the filter chosen ("Text (*.txt)" gives
     * "txt"). */
    static QString defaultSuffixFor(const QString &qtFilter, const QString &defaultExtensions);

    /** The font window titles are drawn in. */
    static QFont titleFont();
    /** The width a window needs for its caption in the title bar, with its icon and buttons. */
    static int widthForTitle(const QString &caption);

private:
    std::optional<QString> fileDialog(const FileRequest &request, bool save);
    void stepAside();

    QPointer<QWidget> m_stepAside;
};

} // namespace examora::base
