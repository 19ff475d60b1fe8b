/*
 * Helpers that the records windows share for talking to the user and for output, all routed
 * through the Prompter singleton. The helpers are askCsvPath, which picks a save target;
 * saveCsvLines, which writes the file; askTryAgainWhenBusy, which answers a busy database;
 * tellOutcome, which reports a result; and printWindowImage, which prints a snapshot of a window.
 * Callers usually chain askCsvPath into saveCsvLines, and a path only reaches the writer once
 * every question has been answered with yes.
 */
#include "WindowCommands.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QWidget>

#include "base/core/InterfaceTexts.h"
#include "base/core/Prompter.h"
#include "base/core/TextFile.h"
#include "records/core/RecordsTransfer.h"

namespace examora::records {

using base::Beep;
using base::BoxKind;
using base::Button;
using base::InterfaceTexts;
using base::Prompter;
namespace Text = base::Text;

std::optional<QString> askCsvPath(const QString &caption, const QString &proposedName)
{
    Prompter &prompter = Prompter::instance();
    base::FileRequest request;
    request.caption = caption;
    request.fileName = proposedName;
    request.filter = QStringLiteral("CSV Files (comma separated values)|*.csv|Text Files (*.TXT)|*.txt|All Files|*.*");
    request.defaultExtensions = QStringLiteral("csv");
    // An empty optional here means the user closed the save dialog, so no further question is
    // asked.
    std::optional<QString> path = prompter.saveFile(request);
    if (!path)
        return std::nullopt;
    // The extension is added before the existence check, so the overwrite question is about the
    // name that will really be written. For example, "marks" becomes "marks.csv" and the check
    // then looks at "marks.csv".
    if (QFileInfo(*path).suffix().isEmpty())
        *path += QStringLiteral(".csv");
    // Any answer other than Yes, including closing the box, abandons the save.
    if (QFileInfo::exists(*path) && prompter.ask(Beep::Question, BoxKind::Confirmation,
                                                 InterfaceTexts::text(Text::TheFile) + QDir::toNativeSeparators(*path) +
                                                     InterfaceTexts::text(Text::ExistsAlready),
                                                 Button::Yes | Button::No) != Button::Yes)
        return std::nullopt;
    return path;
}

void saveCsvLines(const QString &path, const QStringList &lines)
{
    QString reason;
    // The lines are joined with CR LF and encoded as plain text. On failure the message shows the
    // native path on one line and the reason on the next. The caller is not told about the
    // failure.
    if (!base::saveFileSafely(path, base::encodePlainText(base::joinCrLf(lines)), &reason))
        Prompter::instance().inform(Beep::Error, BoxKind::Error,
                                    QDir::toNativeSeparators(path) + QStringLiteral("\r\n") + reason);
}

bool askTryAgainWhenBusy()
{
    // Only Yes means retry, so Cancel or closing the box gives false.
    return Prompter::instance().ask(Beep::Error, BoxKind::Warning, InterfaceTexts::text(Text::DatabaseBusyTryAgain),
                                    Button::Yes | Button::Cancel) == Button::Yes;
}

void tellOutcome(const QString &notice, bool ok, const QString &message)
{
    Prompter &prompter = Prompter::instance();
    // The notice is shown even when the operation succeeded, and it comes before any failure
    // message.
    if (!notice.isEmpty())
        prompter.inform(Beep::Warning, BoxKind::Warning, notice);
    // A success, or a failure with an empty message, ends here after the optional notice.
    if (ok || message.isEmpty())
        return;
    // A stop the user asked for is matched by exact text against the transfer's cancellation
    // message, and it is shown as information instead of an error.
    if (message == RecordsTransfer::cancelledText())
        prompter.inform(Beep::Default, BoxKind::Information, message);
    else
        prompter.inform(Beep::Error, BoxKind::Error, message);
}

void printWindowImage(QWidget *window)
{
    QPrinter printer;
    QPrintDialog dialog(&printer, window);
    // The dialog offers printing to a file and a page range, but the range is pinned to page 1
    // because only one page is ever produced.
    dialog.setOption(QAbstractPrintDialog::PrintToFile);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange);
    dialog.setMinMax(1, 1);
    dialog.setPrintRange(QAbstractPrintDialog::PageRange);
    dialog.setFromTo(1, 1);
    if (Prompter::instance().execDialog(&dialog) != QDialog::Accepted)
        return;
    // The window is captured only after the dialog is accepted, so cancelling costs nothing.
    const QImage picture = window->grab().toImage();
    QPainter painter;
    // Opening the painter is what opens the printer or output file. The error message appends the
    // output file name, which is empty when printing to a device.
    if (!painter.begin(&printer)) {
        Prompter::instance().inform(Beep::Error, BoxKind::Error,
                                    InterfaceTexts::byLanguage(u"The printer could not be opened.",
                                                               u"Der Drucker konnte nicht geöffnet werden.") +
                                        QStringLiteral("\r\n") + printer.outputFileName());
        return;
    }
    // The printable area is computed in device pixels at the printer's resolution, so the image is
    // sized in the same units the painter uses.
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    // The image is scaled up or down to fit the page while keeping its aspect ratio. For example,
    // an 800×600 grab on a 4800×6800 page becomes 4800×3600 and fills the width.
    const QSize size = picture.size().scaled(page.size(), Qt::KeepAspectRatio);
    painter.drawImage(QRect(QPoint(0, 0), size), picture);
    // Ending the painter finishes the page and sends the job.
    painter.end();
}

} // namespace examora::records
