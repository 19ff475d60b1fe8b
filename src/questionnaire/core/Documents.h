#pragma once

#include <QString>

namespace examora::questionnaire {

/** The HTML marker that starts an HTML question or answer line, as the composer writes it. */
inline const QString kHtmlMarker = QStringLiteral("<!--html-->");

/** True when the line starts with "<!--html-->" in any case; the whole line is then HTML source. */
bool isHtmlLine(const QString &line);

/**
 * Finds a file or folder named by a relative name below folder, as the file systems questionnaires were
 * written on would: each part of the name ("/" and "\" both separate parts) matches its exact name
 * first, else the one entry that matches without regard to case; two or more such entries are no
 * match. The last part must be a file (wantFile) or a folder. Returns the path found or empty; a name
 * that is empty, absolute, or has an empty, "." or ".." part never resolves, so no name reaches
 * outside folder.
 */
QString findBelow(const QString &folder, const QString &relativeName, bool wantFile = true);

/** What a question or answer line stands for, by the document it names in "rtfQuestions". */
struct DocumentReference
{
    enum class Kind
    {
        None,  ///< plain text (or an HTML line, which is its own document)
        Rtf,   ///< ".rtf": shown in place of the line
        Html,  ///< ".htm", ".html": shown in an HTML view
        Other, ///< any other file: shown as linkText
    };

    Kind kind = Kind::None;
    QString path;     ///< the file found
    QString linkText; ///< for Other: "file:rtfQuestions/" + the line
};

/**
 * The line is a reference exactly when it names an existing regular file in the "rtfQuestions"
 * subfolder of quizFolder (the questionnaire's folder) that really lies there: a link to a file
 * outside that folder, or to a device or pipe, is no reference. The kind follows the file's extension
 * in any case.
 */
DocumentReference documentReference(const QString &quizFolder, const QString &line);

/**
 * The explanation document for a name: "<quizFolder>/../Knowledge/<name>" first, then
 * "<quizFolder>/Knowledge/<name>", each resolved as findBelow does and kept only when it really lies
 * in that Knowledge folder (see base::Folders::liesInside). Empty when neither exists.
 */
QString findExplanation(const QString &quizFolder, const QString &name);

} // namespace examora::questionnaire
