#pragma once

#include <QString>

namespace examora::richtext {

/** What a link in a document points at, once its target is read against the document's folder. */
struct LinkTarget
{
    enum class Kind
    {
        Address,  ///< a web or mail address ("http:", "mailto:" ...): only the shell can open it
        File,     ///< a file named relative to the document's folder
        FileLink, ///< a "file:" link; a missing file is reported
    };

    Kind kind = Kind::Address;
    QString address; ///< the target unchanged for an Address, else the file's path

    bool operator==(const LinkTarget &) const = default;
};

/**
 * Reads a link target found in a document stored in baseFolder. A "file:" link (any case) names a
 * file relative to that folder: every leading "..\" (or "../") steps up one folder, and backslashes
 * are folder separators; "file:///" and "file:/" name an absolute path. A target with a scheme of
 * two letters or more is an address; anything else is a file name relative to the folder.
 */
LinkTarget resolveLinkTarget(const QString &target, const QString &baseFolder);

/** True for a file the desktop may open for us: a regular file that is no program. */
bool mayOpenOnDesktop(const QString &path);

} // namespace examora::richtext
