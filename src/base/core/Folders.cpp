#include "Folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace examora::base {

namespace {

QString g_programFolder;
QString g_dataRoot;

QString executableFolder()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

QString determineProgramFolder()
{
    const QString env = qEnvironmentVariable("EXAMORA_PROGRAM_FOLDER");
    if (!env.isEmpty()) {
        const QString folder = QDir(env).absolutePath();
        QDir().mkpath(folder);
        // A new or empty folder is a new program folder and gets the shipped files as the per-user one
        // does; a folder holding anything is somebody's own (a second set of settings and records).
        const QString shipped = Folders::shippedFolder();
        if (!shipped.isEmpty() && QFileInfo(folder).isDir() &&
            QDir(folder).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
            Folders::seedMissing(shipped, folder);
        return Folders::withSlash(folder);
    }
    // An installed program keeps its settings and records per user even where it could write beside
    // itself: run as root, <prefix>/bin is writable, and a package's folders are no place for them.
    const QString shipped = Folders::shippedFolder();
    const QString exe = executableFolder();
    if (shipped.isEmpty() && Folders::writable(exe))
        return Folders::withSlash(exe);
    QString user = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (user.isEmpty())
        user = QDir::homePath() + QStringLiteral("/.local/share");
    user += QStringLiteral("/Examora");
    QDir().mkpath(user);
    if (!shipped.isEmpty())
        Folders::seedMissing(shipped, user);
    return Folders::withSlash(user);
}

} // namespace

bool Folders::liesInside(const QString &path, const QString &folder)
{
    if (path.isEmpty() || folder.isEmpty())
        return false;
    return canonicalLiesInside(QFileInfo(path).canonicalFilePath(), QFileInfo(folder).canonicalFilePath());
}

bool Folders::canonicalLiesInside(const QString &canonicalPath, const QString &canonicalFolder)
{
    if (canonicalPath.isEmpty() || canonicalFolder.isEmpty())
        return false;
    if (canonicalFolder == QLatin1String("/"))
        return canonicalPath.startsWith(u'/');
    return canonicalPath.size() > canonicalFolder.size() && canonicalPath.startsWith(canonicalFolder) &&
           canonicalPath.at(canonicalFolder.size()) == u'/';
}

bool Folders::writable(const QString &folder)
{
    QTemporaryFile probe(withSlash(folder) + QStringLiteral(".examora-write-probe-XXXXXX"));
    return probe.open();
}

QString Folders::withSlash(const QString &folder)
{
    if (folder.isEmpty() || folder.endsWith(u'/'))
        return folder;
    return folder + u'/';
}

QString Folders::programFolder()
{
    if (g_programFolder.isEmpty())
        g_programFolder = determineProgramFolder();
    return g_programFolder;
}

void Folders::setProgramFolder(const QString &folder)
{
    g_programFolder = folder.isEmpty() ? QString() : withSlash(QDir(folder).absolutePath());
}

QString Folders::tempFolder()
{
    return programFolder() + QStringLiteral("temp/");
}

QString Folders::dataRoot()
{
    return g_dataRoot.isEmpty() ? programFolder() : g_dataRoot;
}

void Folders::setDataRoot(const QString &folder)
{
    g_dataRoot = withSlash(folder);
}

QString Folders::databaseFolder()
{
    return dataRoot() + QStringLiteral("Tallyrix");
}

QString Folders::shippedFolder()
{
    // The programs live in <prefix>/bin, the companion of examora-cli in <prefix>/libexec/examora.
    const QDir exe(executableFolder());
    const QString parent = QFileInfo(QDir::cleanPath(exe.absolutePath() + QStringLiteral("/.."))).fileName();
    const bool companion = exe.dirName() == QLatin1String("examora") && parent == QLatin1String("libexec");
    const QString candidate =
        exe.absoluteFilePath(companion ? QStringLiteral("../../share/examora") : QStringLiteral("../share/examora"));
    if (QFileInfo(candidate).isDir())
        return QDir(candidate).absolutePath();
    return QString();
}

void Folders::seedMissing(const QString &shipped, const QString &target)
{
    const QDir from(shipped);
    // Empty folders matter too: "Tallyrix/NetDir" marks a usable data root.
    QDirIterator dirs(shipped, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (dirs.hasNext())
        QDir().mkpath(target + u'/' + from.relativeFilePath(dirs.next()));
    QDirIterator it(shipped, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString src = it.next();
        const QString dst = target + u'/' + from.relativeFilePath(src);
        if (QFileInfo::exists(dst))
            continue;
        QDir().mkpath(QFileInfo(dst).absolutePath());
        QFile::copy(src, dst);
    }
}

} // namespace examora::base
