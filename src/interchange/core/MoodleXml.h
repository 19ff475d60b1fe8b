#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include "interchange/core/QuestionDraft.h"

namespace examora::interchange {

struct ImportReport;

/** The questions of a Moodle XML quiz file; report.failure is set when it is no such file. */
QList<DraftQuestion> readMoodleXml(const QByteArray &data, ImportReport &report);
/**
 * The name of the file's first category (the last part of its path, "Cells" of "$course$/top/Biology/Cells"),
 * fit to be the title of the questionnaire made of it; empty when there is none.
 */
QString moodleXmlTitle(const QByteArray &data);
/** A Moodle XML quiz file (UTF-8) of the drafts. */
QByteArray writeMoodleXml(const QList<DraftQuestion> &drafts, ImportReport &report);

} // namespace examora::interchange
