#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "CharsetTables.h"
#include "SpellTypes.h"

namespace examora::spelling {

/** Where the engines and their dictionaries are found, and how long ispell may take to answer. */
struct SpellEngineSettings
{
    /** Folders holding Hunspell dictionaries (.aff and .dic), searched in order; the first wins. */
    QStringList hunspellFolders;
    /** The user dictionary of the dictionary engine. */
    QString userDictionary;
    /** Folders holding ispell's hashed dictionaries (<name>.hash). */
    QStringList ispellLibraryFolders;
    /**
     * ispell's own folder: its HOME (where it keeps the personal dictionaries of added words), its
     * working folder, and the parent of the sub-folders whose "ispell.ini" describe more languages.
     */
    QString ispellFolder;
    /** The longest wait for ispell's banner and for each answer, in milliseconds. */
    int ispellTimeoutMs = 5000;
    /** The user's locale ("de_AT"): its dictionaries come right after the program folder's. */
    QString userLocale;

    /** The program folder's user dictionary "CUSTOM.DIC", its "hunspell/" and "ispell/" folders, and the system's. */
    static SpellEngineSettings defaults();
};

/** An entry of the language list (`TSpellListObj`) with the text it is shown with. */
struct SpellLanguageEntry
{
    QString name;
    quint16 language = 0;
    SpellerType engine = SpellerType::sptMSOffice;
    /** ispell: the command line, character-set name, surrogate and flag of its configuration. */
    QString command;
    QString charset;
    QString surrogate;
    QString flag;
    /** Hunspell: the dictionary's path without extension. */
    QString dictionary;
};

/** The Hunspell dictionaries installed, one entry per language, in folder and name order. */
QList<SpellLanguageEntry> hunspellLanguages(const SpellEngineSettings &settings, LangOption form);

/**
 * The ispell languages: every section of every "ispell.ini" in a sub-folder of the ispell folder, in
 * folder and section order, then the dictionaries of the system's ispell that it knows how to call.
 * Empty when no ispell is on PATH.
 */
QList<SpellLanguageEntry> ispellLanguages(const SpellEngineSettings &settings, LangOption form);

/** Both engines' languages, the dictionary engine's first. */
QList<SpellLanguageEntry> installedLanguages(const SpellEngineSettings &settings, LangOption form);

/** Reads the sections of one "ispell.ini" (the folder name stands in for an empty section name and "Flag"). */
QList<SpellLanguageEntry> readIspellIni(const QString &path, const QString &folderName, LangOption form);

} // namespace examora::spelling
