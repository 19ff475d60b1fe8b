#pragma once

#include <QString>
#include <QStringList>

#include "base/core/InterfaceTexts.h"
#include "shell/core/LanguageFile.h"

namespace examora::shell {

/** Which of the spell checker's three text tables the dialogs use. */
enum class SpellUserLanguage
{
    English, ///< the spell checker's own English table
    Own,     ///< its own German table
    Other,   ///< the table filled from a language file
};

/** What an interface language decides beyond the texts. */
struct LanguageSettings
{
    base::TextSet set = base::TextSet::English;
    /** The application's help file: program folder + entry 0. */
    QString helpFile;
    /** The readme: program folder + entry 1. */
    QString readmeFile;
    /** Full paths of the two praise sounds. */
    QString soundFine;
    QString soundGreat;
    /** The filter preselected in every questionnaire dialog (1-based). */
    int quizFilterIndex = 2;
    bool rightToLeft = false;
    SpellUserLanguage userLanguage = SpellUserLanguage::English;
    /** What settings line 3 holds afterwards: "English", "Deutsch" or the language file's path. */
    QString settingsLine3 = QStringLiteral("English");
    /** The loaded file's language name (its line 11); empty for the built-in sets. */
    QString languageName;
};

/**
 * Puts one of the three text sets in force (base::InterfaceTexts) and says what else it decides.
 * The main window applies the result to itself; windows that stay open take their texts again when
 * base::InterfaceTexts::notifier() reports the change.
 */
class InterfaceLanguage
{
public:
    static LanguageSettings applyEnglish(const QString &programFolder);
    static LanguageSettings applyGerman(const QString &programFolder);

    struct Loaded
    {
        bool ok = false;
        /**
         * FileMissing: nothing was read and everything stays as it was, the caller's lines too.
         * Invalid: the texts in force stay, but the caller's lines become these refused ones.
         */
        LanguageFile::Status status = LanguageFile::Status::FileMissing;
        /** The refusal in the language in force: entry 116 followed by the path, or entry 127. */
        QString message;
        /** The lines read (kept also when refused as invalid; empty when the file is missing). */
        QStringList lines;
        /** The settings now in force: the new ones when ok, else the previous ones. */
        LanguageSettings settings;
    };
    /** Reads and checks a language file, and on success applies it. */
    static Loaded loadLanguageFile(const QString &path, const QString &programFolder, const LanguageSettings &previous);
    /**
     * Applies lines already read (the file is not read again): languageFilePath is the file they
     * came from; a sound named by the file that does not exist keeps the previous one.
     */
    static LanguageSettings applyLanguageFile(const QStringList &lines, const QString &languageFilePath,
                                              const QString &programFolder, const LanguageSettings &previous);
};

} // namespace examora::shell
