/*
 * Declares reading Aiken text into draft questions and writing drafts back to Aiken text, each
 * with a report.
 */
#pragma once

#include <QList>
#include <QString>

#include "interchange/core/QuestionDraft.h"

namespace examora::interchange {

struct ImportReport;

QList<DraftQuestion> readAiken(const QString &text, ImportReport &report);
QString writeAiken(const QList<DraftQuestion> &drafts, ImportReport &report);

} // namespace examora::interchange
