#pragma once

#include <QStringList>

namespace packagingtest {

/** The icon sizes of the hicolor theme the installation fills. */
inline const QList<int> IconSizes = {16, 22, 24, 32, 48, 64, 128, 256};

/**
 * What an installation must hold, relative to its prefix: without any one of them the desktop shows no
 * menu entry or icon, double clicks open something else, or the program starts without its files.
 */
inline QStringList requiredFiles()
{
    QStringList files = {
        QStringLiteral("bin/examora"),
        QStringLiteral("bin/examora-cli"),
        QStringLiteral("libexec/examora/examora-cli-full"),
        QStringLiteral("share/examora/English.lgex"),
        QStringLiteral("share/examora/Deutsch.lgex"),
        QStringLiteral("share/examora/ok.wav"),
        QStringLiteral("share/examora/Quiz Files/Sample Geography.qze"),
        QStringLiteral("share/examora/Quiz Files/Beispiel Erdkunde.qzd"),
        QStringLiteral("share/examora/Knowledge/Sample explanation.rtf"),
        QStringLiteral("share/examora/Help/ExamoraEn/index.html"),
        QStringLiteral("share/examora/Help/ExamoraDe/index.html"),
        QStringLiteral("share/applications/examora.desktop"),
        QStringLiteral("share/metainfo/org.examora.Examora.metainfo.xml"),
        QStringLiteral("share/mime/packages/examora.xml"),
        QStringLiteral("share/man/man1/examora-cli.1.gz"),
        QStringLiteral("share/man/man1/examora.1.gz"),
        QStringLiteral("share/icons/hicolor/scalable/apps/examora.svg"),
        // Every Debian package carries its licence and changelog; lintian refuses a package without them.
        QStringLiteral("share/doc/examora/copyright"),
        QStringLiteral("share/doc/examora/changelog.gz"),
    };
    for (int size : IconSizes)
        files << QStringLiteral("share/icons/hicolor/%1x%1/apps/examora.png").arg(size);
    return files;
}

/** The programs among them, which must be executable. */
inline const QStringList Programs = {QStringLiteral("bin/examora"), QStringLiteral("bin/examora-cli"),
                                     QStringLiteral("libexec/examora/examora-cli-full")};

} // namespace packagingtest
