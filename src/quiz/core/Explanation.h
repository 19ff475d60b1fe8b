#pragma once

#include <QString>

namespace examora::quiz {

/**
 * Where an explanation document goes. A questionnaire (or a package) names it, so the name is
 * never handed to the system as it stands: it is looked up below a "Knowledge" folder (the one
 * beside the questionnaire's folder first, then the one inside it). Whatever is opened must be a
 * regular file that really lies inside that Knowledge folder (links resolved): documents the program
 * can show itself open in its read-only viewer, and anything else goes to the desktop only when it is
 * moreover no link and not executable.
 */
struct ExplanationTarget
{
    enum class Kind
    {
        Missing, ///< no such file: "Could not find the file:" and the name
        Viewer,  ///< .rtf, .txt, .htm, .html inside the folder: the read-only viewer
        Desktop, ///< another document: the program the desktop associates with it
        Refused, ///< a link, an executable or something outside the folder: not opened
    };

    Kind kind = Kind::Missing;
    QString path;

    /** Resolves `name` for a questionnaire in quizFolder (with or without a trailing '/'). */
    static ExplanationTarget resolve(const QString &quizFolder, const QString &name);
    /** Judges a file already found below folder the same way (Missing when path is empty). */
    static ExplanationTarget ofFile(const QString &path, const QString &folder);
};

} // namespace examora::quiz
