#pragma once

#include <optional>

#include <QString>
#include <QStringList>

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

/** The print dialog (to a file too, one page) and, on OK, an image of the window on the page. */
void printWindowImage(QWidget *window);

} // namespace examora::records
