#pragma once

#include <optional>

#include <QString>

namespace examora::package {

/**
 * Where an entry of a package may be unpacked, as a path relative to the package's folder with "/"
 * between its parts; a folder entry keeps a trailing "/". "\" counts as "/", as Windows programs
 * store it; "." parts and doubled separators fall away. Nothing for a name that could reach outside
 * the folder or names no file: empty, absolute, a drive letter or "..", or a control character.
 */
std::optional<QString> safeEntryPath(const QString &entryName);

/** The extensions a packaged questionnaire may have, in the order they are looked for. */
const QStringList &questionnaireExtensions();

/** The entry name at the package's top level, "\" read as "/"; empty when it lies in a folder. */
QString topLevelName(const QString &entryName);

} // namespace examora::package
