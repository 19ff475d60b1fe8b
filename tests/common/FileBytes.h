#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

/** A file's bytes exactly as stored; empty when it cannot be read. */
inline QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

/** Writes the bytes as they are (fixtures with their own line ends and code page); false on failure. */
inline bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

/** Whether this user can write into a folder without write permission (root can): such a test says so and skips. */
inline bool writesIntoReadOnlyFolders(const QString &folder)
{
    QFile probe(folder + QStringLiteral("/probe"));
    if (!probe.open(QIODevice::WriteOnly))
        return false;
    probe.remove();
    return true;
}
