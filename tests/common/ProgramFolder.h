#pragma once

#include <QByteArray>
#include <QDir>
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

    void writeSettings(const QMap<int, QString> &lines) const
    {
        QStringList all;
        for (int i = 0; i < 44; ++i)
            all << lines.value(i);
        examora::base::writeLines1252(ini(), all);
    }

private:
    QTemporaryDir m_dir;
};
