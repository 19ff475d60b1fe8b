/*
 * Supplies the file dialog filters and default extensions for questionnaires as "name|pattern"
 * pairs, and picks the filter preselected for the interface language. The quiz windows' filter is
 * the composer's with the package entry added.
 */
#include "FileDialogs.h"

namespace examora::questionnaire {

namespace {

const QString kLanguageFilters =
    QStringLiteral("Quiz File|*.qz?|Quiz File English|*.qze|Quiz Datei Deutsch|*.qzd|Questionnaire Français|*.qzf|"
                   "archivo Quiz Español|*.qzs|Quiz File other language|*.qzx");

} // namespace

QString quizFileFilter()
{
    // The package entry comes last, as the seventh, so the language indices mean the same in both
    // filters.
    return kLanguageFilters + QStringLiteral("|Locked Quiz File|*.zip");
}

QString quizDefaultExtensions()
{
    return QStringLiteral("qze;qzd;qzf;qzs;qzx;zip");
}

QString composerFileFilter()
{
    return kLanguageFilters;
}

QString composerDefaultExtensions()
{
    return QStringLiteral("qze;qzd;qzf;qzs;qzx");
}

// The indices are 1-based into kLanguageFilters: 1 is any ".qz?", 2 English, 3 German, 4 French, 5
// Spanish, 6 other.
int quizFilterIndex(InterfaceLanguage language, const QString &languageFileName)
{
    switch (language) {
    case InterfaceLanguage::English:
        return 2;
    case InterfaceLanguage::German:
        return 3;
    case InterfaceLanguage::LanguageFile:
        break;
    }
    // Settings hold the full path; only the name counts.
    const QString name = languageFileName.mid(languageFileName.lastIndexOf(u'/') + 1);
    if (name == QLatin1String("Deutsch.lgex"))
        return 3;
    if (name == QLatin1String("Espanol.lgex"))
        return 5;
    if (name == QLatin1String("Francais.lgex"))
        return 4;
    if (name == QLatin1String("English.lgex"))
        return 2;
    return 6;
}

} // namespace examora::questionnaire
