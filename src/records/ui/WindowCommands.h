#pragma once

#include <optional>

#include <QString>
#include <QStringList>

#include "records/core/Result.h"

class QWidget;

namespace examora::records {

/**
 * Asks where to save a comma-separated file: the records windows' save dialog (comma-separated or text
 * files), ".csv" added to a name without extension, a file already there replaced only after Yes.
 * Empty when the user cancels either question.
 */
std::optional<QString> askCsvPath(const QString &caption, const QString &proposedName);

/** Writes the lines (CR LF) to path whole or not at all; a failure is said with the reason. */
void saveCsvLines(const QString &path, const QStringList &lines);

/** Whether a busy database should be tried again: asks the user, for `TrainingDb::setBusyQuestion`. */
bool askTryAgainWhenBusy();

/** Says what the user should hear of a result: a notice (a counter repaired) as a warning, a stop asked
 *  for as information, any other failure with its message. True when it succeeded. */
void tellOutcome(const QString &notice, bool ok, const QString &message);
template <typename R> bool told(const R &result)
{
    tellOutcome(result.notice(), result.ok(), result.ok() ? QString() : result.error().message);
    return result.ok();
}

/** The print dialog (to a file too, one page) and, on OK, an image of the window on the page. */
void printWindowImage(QWidget *window);

} // namespace examora::records
