#include "interchange/core/Interchange.h"

namespace examora::interchange {

std::optional<Format> formatFromName(const QString &)
{
    return std::nullopt;
}
std::optional<Format> formatFromPath(const QString &)
{
    return std::nullopt;
}
bool canExport(Format format)
{
    return format == Format::Gift || format == Format::Aiken || format == Format::MoodleXml;
}
QString ImportReport::text() const
{
    return {};
}
ImportResult importFile(const QString &, Format)
{
    return {};
}
ImportResult buildQuestionnaire(const QList<DraftQuestion> &, const QString &)
{
    return {};
}
QList<DraftQuestion> draftsFromQuestionnaire(const questionnaire::Questionnaire &, const QString &, ImportReport &)
{
    return {};
}
bool exportFile(const questionnaire::Questionnaire &, const QString &, const QString &, Format, ImportReport &,
                QString *)
{
    return false;
}
bool writeAttachments(questionnaire::Questionnaire &, QList<Attachment> &, const QString &, QString *)
{
    return false;
}

} // namespace examora::interchange
