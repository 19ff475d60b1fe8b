/*
 * Resolves the names that questionnaire lines give into real files below fixed folders. findBelow
 * splits a relative name at "/" or "\", refuses empty, "." and ".." parts, and walks the name one
 * part at a time through findEntry. findEntry prefers the exact name and falls back to a single
 * case-insensitive match. documentReference and findExplanation build on this, searching
 * "rtfQuestions" and "Knowledge", and they check each result again with base::Folders::liesInside.
 * isHtmlLine keeps HTML lines from being taken as file names.
 */
#include "Documents.h"

#include <QDir>
#include <QFileInfo>

#include "base/core/Folders.h"

namespace examora::questionnaire {

namespace {

bool isKind(const QFileInfo &info, bool wantFile)
{
    // Files are wanted for the last part of a name, folders for the parts before it.
    return wantFile ? info.isFile() : info.isDir();
}

/** One part of a name in one folder: exact, else the unique case-insensitive match. */
QString findEntry(const QString &folder, const QString &name, bool wantFile)
{
    const QString exact = folder + u'/' + name;
    if (isKind(QFileInfo(exact), wantFile))
        return exact;
    // An empty folder means the root, after findBelow chopped its "/". It is listed as "/", while
    // the exact path tried above becomes "/" + name.
    const QDir dir(folder.isEmpty() ? QStringLiteral("/") : folder);
    // Hidden entries count too; "." and ".." are left out.
    const QDir::Filters filters = (wantFile ? QDir::Files : QDir::Dirs) | QDir::Hidden | QDir::NoDotAndDotDot;
    QString found;
    for (const QString &entry : dir.entryList(filters, QDir::Unsorted)) {
        if (entry.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        // Names differing only in case cannot both be meant: refuse rather than guess.
        if (!found.isEmpty())
            return {};
        found = entry;
    }
    // No match and an ambiguous match both give an empty string, which ends the walk in findBelow.
    return found.isEmpty() ? QString() : folder + u'/' + found;
}

} // namespace

bool isHtmlLine(const QString &line)
{
    if (line.size() < kHtmlMarker.size())
        return false;
    // ASCII-only folding: Unicode folding would let look-alike letters pass as the marker.
    for (qsizetype i = 0; i < kHtmlMarker.size(); ++i) {
        // Only A to Z are lowered, which is enough against the lowercase marker, so "<!--HTML-->"
        // and "<!--Html-->" both match.
        char16_t c = line.at(i).unicode();
        if (c >= u'A' && c <= u'Z')
            c += u'a' - u'A';
        if (c != kHtmlMarker.at(i).unicode())
            return false;
    }
    return true;
}

QString findBelow(const QString &folder, const QString &relativeName, bool wantFile)
{
    if (folder.isEmpty() || relativeName.isEmpty())
        return {};
    QString normalised = relativeName;
    normalised.replace(u'\\', u'/');
    const QStringList parts = normalised.split(u'/');
    // An absolute name such as "/x" or "\x" splits into a leading empty part, so this test also
    // refuses absolute names.
    for (const QString &part : parts)
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return {};
    // cleanPath drops "." parts and any trailing "/", except on the root itself, which is why the
    // root still ends in "/" here.
    QString current = QDir::cleanPath(folder);
    if (current.endsWith(u'/'))
        current.chop(1); // the root folder
    for (qsizetype i = 0; i < parts.size(); ++i) {
        // Every part but the last must be a folder. Each step starts from the path the step before
        // found, with its name as it exists on disk.
        current = findEntry(current, parts.at(i), i + 1 == parts.size() ? wantFile : false);
        if (current.isEmpty())
            return {};
    }
    return current;
}

DocumentReference documentReference(const QString &quizFolder, const QString &line)
{
    DocumentReference ref;
    // An HTML line is its own document, so it is never looked up as a file name.
    if (line.isEmpty() || isHtmlLine(line))
        return ref;
    const QString rtfFolder = findBelow(quizFolder, QStringLiteral("rtfQuestions"), false);
    if (rtfFolder.isEmpty())
        return ref;
    // wantFile defaults to true here, so a folder with the line's name is no reference.
    ref.path = findBelow(rtfFolder, line);
    // findBelow keeps the name inside the folder; a link there could still lead anywhere.
    if (!base::Folders::liesInside(ref.path, rtfFolder)) {
        ref.path.clear();
        return ref;
    }
    // The suffix is lowered, so "Q1.RTF" counts as Rtf and "a.HTM" as Html.
    const QString suffix = QFileInfo(ref.path).suffix().toLower();
    if (suffix == QLatin1String("rtf")) {
        ref.kind = DocumentReference::Kind::Rtf;
    } else if (suffix == QLatin1String("htm") || suffix == QLatin1String("html")) {
        ref.kind = DocumentReference::Kind::Html;
    } else {
        ref.kind = DocumentReference::Kind::Other;
        QString shown = line;
        shown.replace(u'\\', u'/');
        // linkText keeps the line as written, with only "\" turned into "/", rather than the path
        // found with its real case.
        ref.linkText = QStringLiteral("file:rtfQuestions/") + shown;
    }
    return ref;
}

QString findExplanation(const QString &quizFolder, const QString &name)
{
    if (quizFolder.isEmpty() || name.isEmpty())
        return {};
    const QString knowledge = QStringLiteral("Knowledge");
    // The parent's Knowledge folder is tried first. A candidate that fails in one folder moves the
    // search on to the next base instead of ending it.
    for (const QString &base : {QDir::cleanPath(quizFolder + QLatin1String("/..")), QDir::cleanPath(quizFolder)}) {
        const QString folder = findBelow(base, knowledge, false);
        if (folder.isEmpty())
            continue;
        const QString path = findBelow(folder, name);
        if (base::Folders::liesInside(path, folder))
            return path;
    }
    return {};
}

} // namespace examora::questionnaire
