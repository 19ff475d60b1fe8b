/*
 * Checks and normalises package entry names, lists the questionnaire extensions and picks out
 * top-level names; both name functions read "\" as "/" before anything else.
 */
#include "EntryNames.h"

#include <QStringList>

namespace examora::package {

std::optional<QString> safeEntryPath(const QString &entryName)
{
    QString name = entryName;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')))
        return std::nullopt;
    // A drive letter is refused even without a separator after it, so "C:notes" is rejected as
    // well as "C:/notes".
    if (name.size() >= 2 && name.at(1) == QLatin1Char(':') && name.at(0).isLetter())
        return std::nullopt;
    for (QChar c : name)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return std::nullopt;
    const bool folder = name.endsWith(QLatin1Char('/'));
    QStringList parts;
    // Skipping empty parts drops doubled separators. A ".." part refuses the whole name, even when
    // it stays inside, as in "a/../b".
    for (const QString &part : name.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String(".."))
            return std::nullopt;
        if (part != QLatin1String("."))
            parts << part;
    }
    // A name made only of "." parts and separators, such as "./" or ".//.", names no file.
    if (parts.isEmpty())
        return std::nullopt;
    // Example: "a//./b\c/" becomes "a//./b/c/", splits to a, ., b, c, and comes back as "a/b/c/",
    // keeping the folder's trailing slash.
    return parts.join(QLatin1Char('/')) + (folder ? QStringLiteral("/") : QString());
}

const QStringList &questionnaireExtensions()
{
    static const QStringList extensions{QStringLiteral(".qze"), QStringLiteral(".qzd"), QStringLiteral(".qzf"),
                                        QStringLiteral(".qzs"), QStringLiteral(".qzx")};
    return extensions;
}

QString topLevelName(const QString &entryName)
{
    QString name = entryName;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return name.contains(QLatin1Char('/')) ? QString() : name;
}

} // namespace examora::package
