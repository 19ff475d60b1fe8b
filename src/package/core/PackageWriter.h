#pragma once

#include <QString>
#include <QStringList>

#include "PackageSettings.h"

namespace examora::package {

/** The prefix put before the typed password, when writing and when reading, so other zip programs need both. */
inline const QString kPasswordPrefix = QStringLiteral("Quern");

/** What the package dialog hands over when the teacher locks a questionnaire. */
struct WriteRequest
{
    /** The saved questionnaire; empty while it is untitled. */
    QString questionnairePath;
    /** The composer's untitled flag: refused even when a file of the placeholder name exists. */
    bool untitled = false;
    /** Where the package goes; empty for beside the questionnaire, with its extension replaced by ".zip". */
    QString packagePath;
    PackageOptions options;
    /** As the teacher typed it; empty gives a package any zip program opens. */
    QString password;
    /** Pack the "Knowledge" and "rtfQuestions" folders beside the questionnaire, subfolders included. */
    bool includeDocuments = false;
};

struct WriteResult
{
    enum class Status
    {
        Ok,
        Untitled,
        QuestionnaireMissing,
        Failed,
    };

    Status status = Status::Ok;
    QString packagePath;
    /** The entries written, in order. */
    QStringList entries;
    QString reason; ///< the system's or the zip library's reason, for Failed

    bool ok() const { return status == Status::Ok; }
    /** The message for the user (error box); empty for Ok. */
    QString message() const;
};

/** The questionnaire's path with its extension replaced by ".zip". */
QString packagePathFor(const QString &questionnairePath);
/** The settings entry's name beside a questionnaire (entry) name: the extension replaced by ".ini". */
QString settingsEntryName(const QString &questionnaireName);

/**
 * Writes the package beside the questionnaire: the questionnaire under its file name, the settings
 * entry built in memory, and the documents when asked, every entry deflated at level 9 and encrypted
 * with "Quern" + the password when one is given. The archive replaces an existing package only when
 * it was written completely; on any failure the old package stays as it was and the result says why.
 * Hidden files, links and anything but plain files are not packed.
 */
WriteResult WritePackage(const WriteRequest &request);

} // namespace examora::package
