/*
 * Turns a chosen interface language into the texts in force plus a LanguageSettings value. The two
 * built-in sets share builtInSettings and differ only in file names, filter and spell table; a
 * language file is read and checked first, then applied on top of the previous settings. The
 * caller keeps the returned settings and passes them back as previous on the next load, since a
 * refused file and absent sounds fall back to them.
 */
#include "InterfaceLanguage.h"

#include <QFileInfo>

#include "questionnaire/core/FileDialogs.h"
#include "shell/core/LanguageFile.h"

namespace examora::shell {

namespace {

// An empty folder gives the bare name, and a folder already ending in either slash gets none
// added, so "C:\Prog\" plus "help.chm" stays "C:\Prog\help.chm".
QString inFolder(const QString &folder, const QString &name)
{
    if (folder.isEmpty() || folder.endsWith(u'/') || folder.endsWith(u'\\'))
        return folder + name;
    return folder + u'/' + name;
}

// Help and readme names come from the text set just put in force, so applyEnglish and applyGerman
// must switch texts before calling this.
LanguageSettings builtInSettings(base::TextSet set, const QString &programFolder)
{
    const bool german = set == base::TextSet::German;
    LanguageSettings s;
    s.set = set;
    s.helpFile = inFolder(programFolder, base::InterfaceTexts::text(base::Text::HelpFile));
    s.readmeFile = inFolder(programFolder, base::InterfaceTexts::text(base::Text::ReadmeFile));
    s.soundFine = inFolder(programFolder, german ? QStringLiteral("gut.wav") : QStringLiteral("fine.wav"));
    s.soundGreat = inFolder(programFolder, german ? QStringLiteral("grossartig.wav") : QStringLiteral("great.wav"));
    s.quizFilterIndex = questionnaire::quizFilterIndex(german ? questionnaire::InterfaceLanguage::German
                                                              : questionnaire::InterfaceLanguage::English);
    s.rightToLeft = false;
    s.userLanguage = german ? SpellUserLanguage::Own : SpellUserLanguage::English;
    s.settingsLine3 = german ? QStringLiteral("Deutsch") : QStringLiteral("English");
    return s;
}

// A sound named by a language file counts only when it is there; otherwise the one in use stays.
QString soundIfPresent(const QString &programFolder, const QString &name, const QString &previous)
{
    const QString path = inFolder(programFolder, name);
    return !name.isEmpty() && QFileInfo(path).isFile() ? path : previous;
}

} // namespace

LanguageSettings InterfaceLanguage::applyEnglish(const QString &programFolder)
{
    base::InterfaceTexts::applyEnglish();
    return builtInSettings(base::TextSet::English, programFolder);
}

LanguageSettings InterfaceLanguage::applyGerman(const QString &programFolder)
{
    base::InterfaceTexts::applyGerman();
    return builtInSettings(base::TextSet::German, programFolder);
}

InterfaceLanguage::Loaded InterfaceLanguage::loadLanguageFile(const QString &path, const QString &programFolder,
                                                              const LanguageSettings &previous)
{
    // Loading goes through applyLanguageFile only when the file is ok; refused lines are still
    // handed back so the caller can keep them.
    const LanguageFile file = LanguageFile::read(path);
    Loaded loaded;
    loaded.status = file.status();
    loaded.lines = file.lines();
    loaded.ok = file.ok();
    // Set before the check so a refused file returns the caller's settings unchanged.
    loaded.settings = previous;
    if (!loaded.ok) {
        loaded.message = file.message();
        return loaded;
    }
    loaded.settings = applyLanguageFile(file.lines(), path, programFolder, previous);
    return loaded;
}

LanguageSettings InterfaceLanguage::applyLanguageFile(const QStringList &lines, const QString &languageFilePath,
                                                      const QString &programFolder, const LanguageSettings &previous)
{
    base::InterfaceTexts::applyLanguageLines(lines);
    // Copying previous first keeps any field this function does not set, and gives the fallback
    // sounds.
    LanguageSettings s = previous;
    s.set = base::TextSet::LanguageFile;
    // A missing help line gives an empty name, so helpFile becomes the program folder itself.
    s.helpFile = inFolder(programFolder, lines.value(LanguageFile::HelpFileLine));
    // A language file has no readme of its own: the English one is opened.
    s.readmeFile = inFolder(programFolder, base::InterfaceTexts::text(base::Text::ReadmeFile));
    s.soundFine = soundIfPresent(programFolder, lines.value(LanguageFile::SoundFineLine), previous.soundFine);
    s.soundGreat = soundIfPresent(programFolder, lines.value(LanguageFile::SoundGreatLine), previous.soundGreat);
    // The file's name, not its texts, picks the questionnaire filter ("Deutsch.lgex" is German).
    s.quizFilterIndex = questionnaire::quizFilterIndex(questionnaire::InterfaceLanguage::LanguageFile,
                                                       QFileInfo(languageFilePath).fileName());
    s.rightToLeft = lines.value(LanguageFile::ReadingOrderLine) == LanguageFile::rightToLeftMark();
    s.userLanguage = SpellUserLanguage::Other;
    s.settingsLine3 = languageFilePath;
    s.languageName = lines.value(LanguageFile::LanguageNameLine);
    return s;
}

} // namespace examora::shell
