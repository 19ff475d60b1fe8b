#pragma once

#include <QString>
#include <QStringList>

#include "SpellTypes.h"

namespace examora::spelling {

/**
 * A speller checks pieces of text in one language with one engine. Pieces are Unicode; offsets and
 * lengths in the answers count UTF-16 units of the piece.
 *
 * An unavailable speller (engine or language not installed, an engine that failed to start or stopped
 * answering) finds nothing: the checks answer srNoErrors, the other operations do nothing and the two
 * texts are empty. A speller may become unavailable while in use; it never throws for that.
 */
class TAbstractSpeller
{
public:
    TAbstractSpeller(quint16 language, SpellerType engineType, SpellOptions options);
    virtual ~TAbstractSpeller();
    TAbstractSpeller(const TAbstractSpeller &) = delete;
    TAbstractSpeller &operator=(const TAbstractSpeller &) = delete;

    /** Checks a piece that starts a sentence; remembers the flagged text. */
    virtual CheckResult CheckStart(const QString &piece) = 0;
    /** Checks a piece that continues a sentence. */
    virtual CheckResult CheckContinued(const QString &piece) = 0;
    /** The error text is to be replaced by `replacement` this once. */
    virtual void ChangeOnce(const QString &errorText, const QString &replacement) = 0;
    /** The error text is to be replaced by `replacement` wherever it is found from now on. */
    virtual void ChangeAlways(const QString &errorText, const QString &replacement) = 0;
    /** Adds the word to the user dictionary, which outlives the speller. */
    virtual void AddWord(const QString &word) = 0;
    /** Accepts the word for as long as the speller lives. */
    virtual void IgnoreAlways(const QString &word) = 0;
    /** Clears the list and fills it with suggestions for the word, best first, without repeats. */
    virtual void GetSuggestions(const QString &word, QStringList &list) = 0;
    /** The replacement the last check proposed (codes srReturningChangeAlways and srReturningChangeOnce). */
    virtual QString GetChangeText() const = 0;
    /** The text the last check flagged. */
    virtual QString GetErrorWord() const = 0;

    /**
     * A hint that the words of this text are about to be checked: an engine that answers faster for
     * many words at once may look them up now. Findings stay exactly as without the hint.
     */
    virtual void prepare(const QString &text);

    quint16 language() const { return m_language; }
    SpellerType engineType() const { return m_engineType; }
    /** The name the dialog caption shows: the language's name, or an ispell section's own name. */
    QString displayName() const { return m_displayName; }
    SpellOptions options() const { return m_options; }
    bool isUnavailable() const { return m_unavailable; }

protected:
    void setDisplayName(const QString &name) { m_displayName = name; }
    void setUnavailable() { m_unavailable = true; }
    /** Whether the options let this flagged word pass (all capitals, digits, Roman numerals). */
    bool passesByOptions(QStringView word) const;

private:
    quint16 m_language;
    SpellerType m_engineType;
    QString m_displayName;
    SpellOptions m_options;
    bool m_unavailable = false;
};

/** The speller of a language or engine that is not installed: it finds nothing. */
class UnavailableSpeller final : public TAbstractSpeller
{
public:
    UnavailableSpeller(quint16 language, SpellerType engineType, SpellOptions options, const QString &displayName);

    CheckResult CheckStart(const QString &) override { return {}; }
    CheckResult CheckContinued(const QString &) override { return {}; }
    void ChangeOnce(const QString &, const QString &) override {}
    void ChangeAlways(const QString &, const QString &) override {}
    void AddWord(const QString &) override {}
    void IgnoreAlways(const QString &) override {}
    void GetSuggestions(const QString &, QStringList &list) override { list.clear(); }
    QString GetChangeText() const override { return {}; }
    QString GetErrorWord() const override { return {}; }
};

} // namespace examora::spelling
