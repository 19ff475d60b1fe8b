#pragma once

#include <optional>

#include <QFlags>
#include <QString>

namespace examora::spelling {

/** What a speller answers for a piece of text; the numbers are the ones the settings and the dialog use. */
enum class SpellReturnCode : int
{
    srNoErrors = 0,
    srUnknownInputWord = 1,
    srReturningChangeAlways = 2,
    srReturningChangeOnce = 3,
    srInvalidHyphenation = 4,
    srErrorCapitalization = 5,
    srWordConsideredAbbreviation = 6,
    srHyphChangesSpelling = 7,
    srNoMoreSuggestions = 8,
    srMoreInfoThanBufferCouldHold = 9,
    srNoSentenceStartCap = 10,
    srRepeatWord = 11,
    srExtraSpaces = 12,
    srMissingSpace = 13,
    srInitialNumeral = 14,
};

/** The checker's options (`TSpellOptions`), with their bit values. */
enum class SpellOption : quint16
{
    spoSuggestFromUserDict = 1,
    spoIgnoreAllCaps = 2,
    spoIgnoreMixedDigits = 4,
    spoIgnoreRomanNumerals = 8,
    spoFindUncappedSentences = 16,
    spoFindMissingSpaces = 32,
    spoFindRepeatWord = 64,
    spoFindExtraSpaces = 128,
    spoFindSpacesBeforePunc = 256,
    spoFindSpacesAfterPunc = 512,
    spoRateSuggestions = 1024,
    spoFindInitialNumerals = 2048,
};
Q_DECLARE_FLAGS(SpellOptions, SpellOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(SpellOptions)

/** The checker's default options. */
constexpr SpellOptions defaultSpellOptions()
{
    return SpellOptions(SpellOption::spoSuggestFromUserDict) | SpellOption::spoIgnoreAllCaps |
           SpellOption::spoIgnoreMixedDigits | SpellOption::spoIgnoreRomanNumerals;
}

/**
 * The engine of a speller, as stored in the settings. Hunspell holds the first place (number 0,
 * setting name "sptMSOffice"), which the Office spelling libraries hold on Windows installations, so
 * settings written there choose the same engine here.
 */
enum class SpellerType : quint8
{
    sptMSOffice = 0,
    sptISpell = 1,
};

/** "sptMSOffice", "sptISpell", or "sptOther" for any other number. */
QString SpellerTypeName(int type);
/** The engine a setting name stands for; nothing for an unknown name. */
std::optional<SpellerType> spellerTypeFromName(const QString &name);

/** The answer to a check: the return code and where the flagged text lies in the piece (in UTF-16 units). */
struct CheckResult
{
    SpellReturnCode code = SpellReturnCode::srNoErrors;
    int offset = 0;
    int length = 0;
};

} // namespace examora::spelling
