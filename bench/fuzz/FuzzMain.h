#pragma once

// What the fuzz targets share: a GUI application for the targets that lay out documents, and a
// private folder where an input is written as the file the parser reads.

#include <cstddef>
#include <cstdint>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QString>

namespace fuzz {

/** Documents need fonts, and fonts need a GUI application. */
inline void startGuiApplication()
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
}

inline QByteArray bytesOf(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

/** A folder of this process's own, made once. */
inline QString folder()
{
    static const QString path = [] {
        const QString p = QDir::tempPath() + QStringLiteral("/examora-fuzz-%1/").arg(getpid());
        QDir().mkpath(p);
        return p;
    }();
    return path;
}

/** The input as a file of that name in the folder. */
inline QString writeInput(const QString &name, const QByteArray &bytes)
{
    const QString path = folder() + name;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        __builtin_trap();
    return path;
}

} // namespace fuzz
