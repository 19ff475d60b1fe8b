#pragma once

#include <map>
#include <memory>
#include <tuple>

#include "SpellLanguages.h"
#include "TAbstractSpeller.h"

namespace examora::spelling {

/**
 * Creates the speller of a language and engine. Never fails: a language or engine that is not
 * installed, or an ispell that does not start, gives an unavailable speller.
 */
class SpellerFactory
{
public:
    explicit SpellerFactory(SpellEngineSettings settings = SpellEngineSettings::defaults(),
                            SpellOptions options = defaultSpellOptions());

    const SpellEngineSettings &settings() const { return m_settings; }
    SpellOptions options() const { return m_options; }
    void setOptions(SpellOptions options) { m_options = options; }

    /** Both engines' installed languages, as the language list shows them. */
    QList<SpellLanguageEntry> languages(LangOption form = LangOption::loLocalized) const;

    /**
     * The speller of `language` with `engine`. The dictionary engine falls back to the language's
     * default sublanguage (German (Austria) to German (Germany)) when the language has no dictionary
     * of its own. An ispell language without identifier (language 0) is chosen by its name.
     */
    std::unique_ptr<TAbstractSpeller> create(quint16 language, SpellerType engine, const QString &name = {}) const;
    /** The speller of a language list entry. */
    std::unique_ptr<TAbstractSpeller> create(const SpellLanguageEntry &entry) const;

private:
    SpellEngineSettings m_settings;
    SpellOptions m_options;
};

/** One speller per language and engine, created on first use and kept until the cache goes. */
class SpellerCache
{
public:
    explicit SpellerCache(const SpellerFactory &factory) : m_factory(factory) {}

    TAbstractSpeller &speller(quint16 language, SpellerType engine, const QString &name = {});
    qsizetype size() const { return qsizetype(m_spellers.size()); }

private:
    const SpellerFactory &m_factory;
    std::map<std::tuple<quint16, SpellerType, QString>, std::unique_ptr<TAbstractSpeller>> m_spellers;
};

} // namespace examora::spelling
