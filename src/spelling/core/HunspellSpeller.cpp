/*
 * HunspellSpeller checks text with one Hunspell dictionary, converting each word to the
 * dictionary's declared encoding through a CharsetCodec unless that encoding is UTF-8. check walks
 * the dictionary words of a piece and stops at the first one that needs attention: a repeat, a
 * registered change, or a word Hunspell rejects. It leaves that word and any replacement in
 * m_errorWord and m_changeText for GetErrorWord and GetChangeText. The ignore set and both change
 * maps live only in this object, while added words go to Hunspell and, when a user dictionary was
 * given, to that file too.
 */
#include "HunspellSpeller.h"

#include <hunspell/hunspell.hxx>

#include <QFileInfo>

#include "SpellWords.h"

namespace examora::spelling {

HunspellSpeller::HunspellSpeller(quint16 language, SpellOptions options, const QString &dictionary,
                                 const QString &userDictionary)
    : TAbstractSpeller(language, SpellerType::sptMSOffice, options)
{
    const QString aff = dictionary + QLatin1String(".aff");
    const QString dic = dictionary + QLatin1String(".dic");
    // Without both files m_hunspell stays null, which is why every public method that uses it
    // first tests isUnavailable.
    if (!QFileInfo(aff).isFile() || !QFileInfo(dic).isFile()) {
        setUnavailable();
        return;
    }
    m_hunspell = std::make_unique<Hunspell>(QFile::encodeName(aff).constData(), QFile::encodeName(dic).constData());
    // The codec follows the encoding the .aff file declares, so it can only be chosen after
    // Hunspell has loaded the files. A UTF-8 dictionary leaves m_codec null, and words then pass
    // as UTF-8 through toStdString.
    const QString encoding = QString::fromStdString(m_hunspell->get_dict_encoding());
    if (encoding.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) != 0)
        m_codec = std::make_unique<charsets::CharsetCodec>(encoding);
    if (!userDictionary.isEmpty()) {
        m_user = std::make_unique<UserDictionary>(userDictionary);
        // Words saved earlier in the user dictionary are added to this Hunspell's word list, in
        // the dictionary's encoding.
        for (const QString &word : m_user->words())
            m_hunspell->add(encode(word));
    }
}

HunspellSpeller::~HunspellSpeller() = default;

std::string HunspellSpeller::encode(const QString &word) const
{
    return m_codec ? m_codec->encode(word).toStdString() : word.toStdString();
}

QString HunspellSpeller::decode(const std::string &bytes) const
{
    return m_codec ? m_codec->decode(QByteArray::fromStdString(bytes)) : QString::fromStdString(bytes);
}

bool HunspellSpeller::spells(const QString &word) const
{
    if (m_hunspell->spell(encode(word)))
        return true;
    // Typographic apostrophes are spelled as straight ones in the dictionaries.
    if (word.contains(u'\u2019'))
        return m_hunspell->spell(encode(QString(word).replace(u'\u2019', u'\'')));
    return false;
}

CheckResult HunspellSpeller::check(const QString &piece)
{
    m_errorWord.clear();
    m_changeText.clear();
    if (isUnavailable())
        return {};
    const QStringView view(piece);
    QString previous;
    qsizetype previousEnd = 0;
    for (const WordSpan &span : dictionaryWords(view)) {
        const QString word = view.mid(span.start, span.length).toString();
        // A repeat needs the option, a word equal to the previous one regardless of case, and only
        // whitespace between them. In "the The" the second word is flagged; in "the, the" it is
        // not, because the comma survives trimming.
        const bool repeated = options().testFlag(SpellOption::spoFindRepeatWord) && !previous.isEmpty() &&
                              word.compare(previous, Qt::CaseInsensitive) == 0 &&
                              view.mid(previousEnd, span.start - previousEnd).trimmed().isEmpty();
        // previous is updated before the ignore test, so an ignored word can still be the first
        // half of a repeat.
        previous = word;
        previousEnd = span.start + span.length;
        if (repeated) {
            m_errorWord = word;
            return {SpellReturnCode::srRepeatWord, int(span.start), int(span.length)};
        }
        if (m_ignored.contains(word))
            continue;
        CheckResult result{SpellReturnCode::srNoErrors, int(span.start), int(span.length)};
        // Registered changes are tested before the dictionary, so a word with a change entry is
        // reported even when Hunspell accepts it. For the same word, ChangeAlways wins over
        // ChangeOnce.
        if (const auto always = m_changeAlways.constFind(word); always != m_changeAlways.cend()) {
            result.code = SpellReturnCode::srReturningChangeAlways;
            m_changeText = *always;
        } else if (const auto once = m_changeOnce.constFind(word); once != m_changeOnce.cend()) {
            result.code = SpellReturnCode::srReturningChangeOnce;
            m_changeText = *once;
        } else if (passesByOptions(word) || spells(word)) {
            continue;
        } else {
            result.code = SpellReturnCode::srUnknownInputWord;
        }
        m_errorWord = word;
        return result;
    }
    // A piece with no flagged word gives srNoErrors with offset and length 0.
    return {};
}

CheckResult HunspellSpeller::CheckStart(const QString &piece)
{
    // Start and continuation are checked the same way: only the ignore set and change maps carry
    // over between pieces.
    return check(piece);
}

CheckResult HunspellSpeller::CheckContinued(const QString &piece)
{
    return check(piece);
}

void HunspellSpeller::ChangeOnce(const QString &errorText, const QString &replacement)
{
    if (!isUnavailable() && !errorText.isEmpty())
        m_changeOnce.insert(errorText, replacement);
}

void HunspellSpeller::ChangeAlways(const QString &errorText, const QString &replacement)
{
    if (!isUnavailable() && !errorText.isEmpty())
        m_changeAlways.insert(errorText, replacement);
}

void HunspellSpeller::AddWord(const QString &word)
{
    m_saveError.clear();
    // m_saveError is cleared first, so lastSaveError describes only this call. Hunspell gets the
    // trimmed word and the user dictionary gets the word as passed; a word of only whitespace is
    // refused.
    if (isUnavailable() || word.trimmed().isEmpty())
        return;
    m_hunspell->add(encode(word.trimmed()));
    if (m_user)
        m_user->add(word, &m_saveError);
}

void HunspellSpeller::IgnoreAlways(const QString &word)
{
    if (!isUnavailable() && !word.isEmpty())
        m_ignored.insert(word);
}

void HunspellSpeller::GetSuggestions(const QString &word, QStringList &list)
{
    list.clear();
    if (isUnavailable() || word.isEmpty())
        return;
    // Suggestions come back in the dictionary's encoding and are decoded. Empty ones are dropped,
    // as are those differing from an earlier one only in case, so the first spelling is kept.
    for (const std::string &s : m_hunspell->suggest(encode(word))) {
        const QString suggestion = decode(s);
        if (!suggestion.isEmpty() && !list.contains(suggestion, Qt::CaseInsensitive))
            list.append(suggestion);
    }
}

} // namespace examora::spelling
