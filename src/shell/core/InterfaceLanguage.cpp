#include "InterfaceLanguage.h"

#include "shell/core/LanguageFile.h"

namespace examora::shell {

LanguageSettings InterfaceLanguage::applyEnglish(const QString &programFolder)
{
    base::InterfaceTexts::applyEnglish();
    LanguageSettings s;
    s.helpFile = programFolder + base::InterfaceTexts::text(base::Text::HelpFile);
    s.readmeFile = programFolder + base::InterfaceTexts::text(base::Text::ReadmeFile);
    s.soundFine = programFolder + QStringLiteral("fine.wav");
    s.soundGreat = programFolder + QStringLiteral("great.wav");
    return s;
}

LanguageSettings InterfaceLanguage::applyGerman(const QString &programFolder)
{
    LanguageSettings s = applyEnglish(programFolder);
    s.set = base::TextSet::German;
    s.settingsLine3 = QStringLiteral("Deutsch");
    s.quizFilterIndex = 3;
    s.userLanguage = SpellUserLanguage::Own;
    return s;
}

InterfaceLanguage::Loaded InterfaceLanguage::loadLanguageFile(const QString &path, const QString &programFolder,
                                                              const LanguageSettings &previous)
{
    const LanguageFile file = LanguageFile::read(path);
    Loaded loaded;
    loaded.lines = file.lines();
    loaded.ok = file.ok();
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
    Q_UNUSED(programFolder);
    base::InterfaceTexts::applyLanguageLines(lines);
    LanguageSettings s = previous;
    s.set = base::TextSet::LanguageFile;
    s.settingsLine3 = languageFilePath;
    s.languageName = lines.value(LanguageFile::LanguageNameLine);
    s.userLanguage = SpellUserLanguage::Other;
    return s;
}

} // namespace examora::shell
