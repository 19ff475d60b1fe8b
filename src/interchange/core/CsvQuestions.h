#pragma once

#include <QByteArray>
#include <QList>

#include "interchange/core/QuestionDraft.h"

namespace examora::interchange {

struct ImportReport;

/** Spreadsheet rows: question, A, B, C, D, right letters, answer text, hint (header row, separator and encoding found
 * out). */
QList<DraftQuestion> readCsvQuestions(const QByteArray &data, ImportReport &report);

} // namespace examora::interchange
