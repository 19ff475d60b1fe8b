/*
 * Holds the state every speller shares and filters flagged words by the options;
 * UnavailableSpeller is marked unavailable as soon as it is built.
 */
#include "TAbstractSpeller.h"

#include "CharsetTables.h"
#include "SpellWords.h"

namespace examora::spelling {

TAbstractSpeller::TAbstractSpeller(quint16 language, SpellerType engineType, SpellOptions options)
    : m_language(language), m_engineType(engineType), m_options(options)
{
    // Language 0 gets no name here; a subclass may set one with setDisplayName.
    if (language != 0)
        m_displayName = charsets::languageName(language, LangOption::loLocalized);
}

TAbstractSpeller::~TAbstractSpeller() = default;

// The base hint does nothing, so findings are the same whether or not prepare is called.
void TAbstractSpeller::prepare(const QString &) {}

bool TAbstractSpeller::passesByOptions(QStringView word) const
{
    // The tests run in order and the first that passes ends it; "NATO" passes under
    // spoIgnoreAllCaps with either engine.
    if (m_options.testFlag(SpellOption::spoIgnoreAllCaps) && isAllCaps(word))
        return true;
    if (m_options.testFlag(SpellOption::spoIgnoreMixedDigits) && hasDigit(word))
        return true;
    // ispell leaves Roman numerals to its dictionary; a dictionary engine honours the option here.
    return m_engineType == SpellerType::sptMSOffice && m_options.testFlag(SpellOption::spoIgnoreRomanNumerals) &&
           isRomanNumeral(word);
}

UnavailableSpeller::UnavailableSpeller(quint16 language, SpellerType engineType, SpellOptions options,
                                       const QString &displayName)
    : TAbstractSpeller(language, engineType, options)
{
    // An empty name keeps the one derived from the language.
    if (!displayName.isEmpty())
        setDisplayName(displayName);
    setUnavailable();
}

} // namespace examora::spelling
