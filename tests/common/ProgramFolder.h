#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "base/core/Folders.h"
#include "base/core/TextFile.h"

/**
 * A throwaway program folder for one test, made the program's own (and the data root) for the
 * fixture's lifetime, so settings, records and questionnaires never touch a user's real folders.
 */
class ProgramFolder
{
public:
    ProgramFolder()
    {
        examora::base::Folders::setProgramFolder(m_dir.path());
        examora::base::Folders::setDataRoot(QString());
    }
    /** With a settings file holding these lines (line number, text) and empty lines up to line 43. */
    explicit ProgramFolder(const QMap<int, QString> &settings) : ProgramFolder() { writeSettings(settings); }
    ~ProgramFolder() { examora::base::Folders::setProgramFolder(QString()); }
    ProgramFolder(const ProgramFolder &) = delete;
    ProgramFolder &operator=(const ProgramFolder &) = delete;

    /** The folder, ending with '/'. */
    QString path() const { return examora::base::Folders::withSlash(m_dir.path()); }
    QString path(const QString &name) const { return path() + name; }
    QString ini() const { return path(QStringLiteral("Examora.ini")); }

    /** The local database folder's marker, so the main window starts without asking for a server. */
    void makeNetworkFolder() const { QDir().mkpath(path(QStringLiteral("Tallyrix/NetDir"))); }

    /** A settings file of `count` lines, these (line number, text) and the rest empty. */
    void writeSettings(const QMap<int, QString> &lines, int count = 44) const
    {
        QStringList all;
        for (int i = 0; i < count; ++i)
            all << lines.value(i);
        examora::base::writeLines1252(ini(), all);
    }

    /** The settings file's bytes as stored; empty when there is none. */
    QByteArray settingsBytes() const
    {
        QFile f(ini());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    /** The saved lines; the file must end with CR LF after its last line. */
    QStringList settingsLines() const
    {
        QByteArray bytes = settingsBytes();
        if (!bytes.endsWith("\r\n"))
            return {QStringLiteral("<not ending in CR LF>")};
        bytes.chop(2);
        return examora::base::decode1252(bytes).split(QStringLiteral("\r\n"));
    }
    QString settingsLine(int i) const
    {
        return examora::base::decode1252(settingsBytes()).split(QStringLiteral("\r\n")).value(i);
    }

private:
    QTemporaryDir m_dir;
};
