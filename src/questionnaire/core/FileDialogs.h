#pragma once

#include <QString>

namespace examora::questionnaire {

/** The questionnaire filter of the quiz windows' file dialogs, packages included. */
QString quizFileFilter();
/** Its default extensions, the first appended to a name typed without one. */
QString quizDefaultExtensions();
/** The composer's filter: the quiz windows' without the package entry. */
QString composerFileFilter();
QString composerDefaultExtensions();

/** The interface language in force, as far as the preselected filter cares. */
enum class InterfaceLanguage
{
    English,
    German,
    LanguageFile
};

/**
 * The filter preselected in every questionnaire dialog (1-based): English 2 (".qze"), German 3
 * (".qzd"); for a language file its file name (a path counts by its last part) decides, compared exactly:
 * "Deutsch.lgex" 3, "Espanol.lgex" 5, "Francais.lgex" 4, "English.lgex" 2, any other 6 (".qzx").
 */
int quizFilterIndex(InterfaceLanguage language, const QString &languageFileName = {});

} // namespace examora::questionnaire
