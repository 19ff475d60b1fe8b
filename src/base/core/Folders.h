#pragma once

#include <QString>

namespace examora::base {

/**
 * The program-wide folders. Every value ends with '/'.
 * The program folder is the executable's folder when that folder is writable (a portable
 * installation); for an installed program (shipped files in <prefix>/share/examora) or a read-only
 * folder, a per-user folder seeded with the shipped files on first use.
 * EXAMORA_PROGRAM_FOLDER (or setProgramFolder) overrides it, which is how tests keep away from a
 * user's real settings and records; a folder named there that is new or empty is seeded like the
 * per-user one (setProgramFolder never seeds).
 */
class Folders
{
public:
    static QString programFolder();
    static void setProgramFolder(const QString &folder);
    /** programFolder() + "temp/". */
    static QString tempFolder();

    /** The data root: the server folder in use, or the program folder when working locally. */
    static QString dataRoot();
    static void setDataRoot(const QString &folder);
    /** dataRoot() + "Tallyrix" (no trailing slash: it names the database folder). */
    static QString databaseFolder();

    /** True when a file can be created in folder (which must exist). */
    static bool writable(const QString &folder);

    /** Appends '/' when missing. */
    static QString withSlash(const QString &folder);

    /**
     * True when path, with every link on the way resolved, is a file or folder that really lies inside
     * folder (itself resolved the same way) or below it. A link inside the folder that points elsewhere
     * does not; neither does a path that does not exist.
     */
    static bool liesInside(const QString &path, const QString &folder);
    /** The same for paths already resolved (canonical): "/a/bc" does not lie in "/a/b". */
    static bool canonicalLiesInside(const QString &canonicalPath, const QString &canonicalFolder);

    /** Copies every file of `shipped` that `target` lacks (recursively); existing files stay. */
    static void seedMissing(const QString &shipped, const QString &target);

    /** The shipped files beside an installed executable, or empty when there are none. */
    static QString shippedFolder();
};

} // namespace examora::base
