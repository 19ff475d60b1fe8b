#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "PackageSettings.h"

namespace examora::package {

/** The line the quiz window receives when a package's questionnaire could not be had. */
inline const QString kNoQuiz = QStringLiteral("no quiz");

/**
 * True for a file the quiz windows open as a package: its name ends in ".zip" written in lower case.
 * "QUIZ.ZIP" is read as a plain questionnaire, as it always was.
 */
bool isPackageFileName(const QString &path);

/** Bounds on what opening one package may write, whatever its entries claim. */
struct UnpackLimits
{
    int maxEntries = 10000;
    qint64 maxTotalBytes = qint64(2) << 30;
    qint64 maxQuestionnaireBytes = qint64(64) << 20;
    qint64 maxSettingsBytes = qint64(64) << 10;
};

struct ReadResult
{
    enum class Status
    {
        Ok,
        FileMissing,     ///< no file at the path
        NotAPackage,     ///< not a zip archive libzip can open
        NoQuestionnaire, ///< no questionnaire entry: empty lines, nothing unpacked, no setting
        EmptyQuiz,       ///< the entry is empty, damaged or too large: "no quiz"
        WrongPassword,   ///< four prompts without a password that opens it: "no quiz"
    };

    Status status = Status::Ok;
    QString packagePath;
    /** What the quiz window receives: the questionnaire's lines, "no quiz", or nothing. */
    QStringList lines;
    QString questionnaireEntry;
    /** The settings to apply, in the order they are applied; a missing key is left out. */
    QList<PackageSetting> settings;
    /** The password prompts shown. */
    int prompts = 0;
    /** Relative paths written beside the package. */
    QStringList unpacked;
    /** Entries not written: unsafe names, links, beyond the limits, or that could not be read or written. */
    QStringList notUnpacked;
    QString reason; ///< libzip's reason for NotAPackage

    bool ok() const { return status == Status::Ok; }
    /** The message for the user when the questionnaire could not be had; empty for Ok. */
    QString message() const;
    /** One message naming every entry not unpacked; empty when all were. */
    QString unpackMessage() const;
};

/**
 * Opens a package: finds the questionnaire entry (the package's base name with ".qze", ".qzd",
 * ".qzf", ".qzs", ".qzx", in that order; failing those, the one questionnaire at the top level of a
 * renamed package), reads it into memory, asking for the password through the prompter's text
 * question when it is encrypted (at most four prompts, each answer tried at once with "Quern" before
 * it; data that does not decrypt intact is never used), unpacks the other entries beside the package
 * within the limits, and reads the settings entry of the questionnaire's base name in memory.
 * Nothing is ever written outside the package's folder, and the settings entry is not written at all.
 */
ReadResult ReadPackage(const QString &packagePath, const UnpackLimits &limits = {});

} // namespace examora::package
