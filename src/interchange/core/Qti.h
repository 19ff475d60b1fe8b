#pragma once

#include <QList>
#include <QString>

#include "interchange/core/QuestionDraft.h"

namespace examora::interchange {

struct ImportReport;

/** The items of a QTI 2.1 content package (zip with imsmanifest.xml) or of one item file. */
QList<DraftQuestion> readQti(const QString &path, ImportReport &report);

} // namespace examora::interchange
