#pragma once

#include <QByteArray>
#include <QList>

#include "interchange/core/QuestionDraft.h"

namespace examora::interchange {

struct ImportReport;

/** The questions of a Moodle XML quiz file; report.failure is set when it is no such file. */
QList<DraftQuestion> readMoodleXml(const QByteArray &data, ImportReport &report);
/** A Moodle XML quiz file (UTF-8) of the drafts. */
QByteArray writeMoodleXml(const QList<DraftQuestion> &drafts, ImportReport &report);

} // namespace examora::interchange
