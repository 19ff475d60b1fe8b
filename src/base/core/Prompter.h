#pragma once

#include <functional>
#include <optional>

#include <QFlags>
#include <QObject>
#include <QString>

class QPagedPaintDevice;

namespace examora::base {

/** The tone played before a box: Default before "not found" information, Question before
 *  confirmations, Error before error boxes. */
enum class Beep
{
    None,
    Default,
    Question,
    Warning,
    Error
};

enum class BoxKind
{
    Information,
    Confirmation,
    Warning,
    Error
};

enum class Button : int
{
    None = 0,
    Ok = 0x1,
    Cancel = 0x2,
    Yes = 0x4,
    No = 0x8,
};
Q_DECLARE_FLAGS(Buttons, Button)
Q_DECLARE_OPERATORS_FOR_FLAGS(Buttons)

/** What a file dialog is asked for. `filter` uses the "Caption|*.ext|Caption|*.ext" form. */
struct FileRequest
{
    QString caption;
    QString folder;
    QString fileName;
    QString filter;
    int filterIndex = 1;       ///< 1-based entry of filter preselected
    QString defaultExtensions; ///< "qze;qzd" — the first is appended to a name typed without one
    /** When set, receives the 1-based entry of filter the person left chosen (the format they meant). */
    int *chosenFilter = nullptr;
};

/** Paints a document's pages onto a paged device (a printer, a PDF file); false when it could not. */
using PagePainter = std::function<bool(QPagedPaintDevice &device)>;

/**
 * Every modal interaction of the program goes through one Prompter: message boxes with their beep,
 * file and folder dialogs, text questions, and the program's own modal dialogs. The desktop program
 * installs one that shows real dialogs; tests install a scripted one so nothing ever blocks.
 */
class Prompter
{
public:
    virtual ~Prompter() = default;

    virtual void beep(Beep kind) = 0;
    /** Shows a box and returns the button pressed; a box closed without a button gives Cancel
     *  (or the only button when there is just one). */
    virtual Button message(BoxKind kind, const QString &text, Buttons buttons, const QString &caption = {}) = 0;
    virtual std::optional<QString> openFile(const FileRequest &request) = 0;
    virtual std::optional<QString> saveFile(const FileRequest &request) = 0;
    virtual std::optional<QString> chooseFolder(const QString &caption, const QString &start) = 0;
    virtual std::optional<QString> askText(const QString &caption, const QString &label, const QString &text,
                                           bool password) = 0;
    /** Runs one of the program's own modal dialogs (a QDialog) and returns its result code. */
    virtual int execDialog(QObject *dialog) = 0;
    /**
     * Shows a print preview of the pages `paint` draws, from which the user prints them or saves them
     * as a PDF file, and returns when it is closed. `fileName` is the name proposed for the PDF file.
     * The base shows nothing.
     */
    virtual void showPrintPreview(const QString &caption, const QString &fileName, const PagePainter &paint);

    /** The beep and then the box, in the order the user hears and sees them. */
    Button ask(Beep beepKind, BoxKind kind, const QString &text, Buttons buttons, const QString &caption = {});
    void inform(Beep beepKind, BoxKind kind, const QString &text, const QString &caption = {});

    /** The process-wide prompter; never null (a silent one answering Cancel until one is set). */
    static Prompter &instance();
    /** Installs p (not owned); nullptr puts the silent one back. */
    static void setInstance(Prompter *p);
};

} // namespace examora::base
