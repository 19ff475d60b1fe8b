#include "Explanation.h"

#include <QDir>
#include <QFileInfo>

#include "base/core/Folders.h"
#include "questionnaire/core/Documents.h"

namespace examora::quiz {

ExplanationTarget ExplanationTarget::resolve(const QString &quizFolder, const QString &name)
{
    ExplanationTarget target;
    if (quizFolder.isEmpty() || name.isEmpty())
        return target;
    // The Knowledge folder beside the questionnaire's folder comes first, then the one inside it.
    QString knowledge;
    for (const QString &base : {QDir::cleanPath(quizFolder + QLatin1String("/..")), QDir::cleanPath(quizFolder)}) {
        const QString folder = questionnaire::findBelow(base, QStringLiteral("Knowledge"), false);
        if (folder.isEmpty())
            continue;
        const QString path = questionnaire::findBelow(folder, name);
        if (!path.isEmpty()) {
            knowledge = folder;
            target.path = path;
            break;
        }
    }
    return ofFile(target.path, knowledge);
}

ExplanationTarget ExplanationTarget::ofFile(const QString &path, const QString &folder)
{
    ExplanationTarget target;
    target.path = path;
    if (path.isEmpty() || !QFileInfo::exists(path))
        return target;

    const QFileInfo info(target.path);
    // A link inside the folder could point anywhere; so could a linked subfolder, which the
    // canonical paths reveal. That holds for what our own viewer reads as much as for what the
    // desktop opens, and a device or pipe would never finish reading.
    const bool contained = info.isFile() && base::Folders::liesInside(target.path, folder);
    const QString suffix = info.suffix().toLower();
    if (suffix == QLatin1String("rtf") || suffix == QLatin1String("txt") || suffix == QLatin1String("htm") ||
        suffix == QLatin1String("html")) {
        target.kind = contained ? Kind::Viewer : Kind::Refused;
        return target;
    }
    // What the desktop opens must not be a link at all, nor a program.
    const bool regular = !info.isSymLink() && !info.isExecutable();
    target.kind = regular && contained ? Kind::Desktop : Kind::Refused;
    return target;
}

} // namespace examora::quiz
