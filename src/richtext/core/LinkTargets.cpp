#include "LinkTargets.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace examora::richtext {

namespace {

QString withSlash(QString folder)
{
    folder.replace(u'\\', u'/');
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

/** The folder above folder (which ends with '/'), ending with '/'; the root stays the root. */
QString parentFolder(const QString &folder)
{
    const qsizetype last = folder.lastIndexOf(u'/', folder.size() - 2);
    return last < 0 ? folder : folder.left(last + 1);
}

} // namespace

LinkTarget resolveLinkTarget(const QString &target, const QString &baseFolder)
{
    if (target.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
        QString rest = target.mid(5);
        rest.replace(u'\\', u'/');
        // "file:///home/x" and "file:/home/x" are absolute; a host part is not ours to follow.
        if (rest.startsWith(QLatin1String("///")))
            return {LinkTarget::Kind::FileLink, rest.mid(2)};
        if (rest.startsWith(u'/') && !rest.startsWith(QLatin1String("//")))
            return {LinkTarget::Kind::FileLink, rest};
        QString folder = withSlash(baseFolder);
        while (rest.startsWith(QLatin1String("../"))) {
            rest.remove(0, 3);
            folder = parentFolder(folder);
        }
        return {LinkTarget::Kind::FileLink, folder + rest};
    }
    // One letter before the colon is a Windows drive, not a scheme.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    if (scheme.match(target).hasMatch())
        return {LinkTarget::Kind::Address, target};
    QString name = target;
    name.replace(u'\\', u'/');
    return {LinkTarget::Kind::File, withSlash(baseFolder) + name};
}

bool mayOpenOnDesktop(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && !info.isExecutable();
}

} // namespace examora::richtext
