/*
 * Declares GIFT reading of text into question drafts and writing drafts back, both noting losses
 * in the report.
 */
#pragma once

#include <QList>
#include <QString>

#include "interchange/core/QuestionDraft.h"

namespace examora::interchange {

struct ImportReport;

QList<DraftQuestion> readGift(const QString &text, ImportReport &report);
QString writeGift(const QList<DraftQuestion> &drafts, ImportReport &report);

} // namespace examora::interchange
