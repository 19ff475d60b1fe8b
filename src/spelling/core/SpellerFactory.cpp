/*
 * Builds spellers from language-list entries and keeps one per key. create(language, engine, name)
 * looks the language up in the chosen engine's list, retries the default sublanguage only for the
 * dictionary engine, and passes the entry it finds to create(entry), which builds a
 * HunspellSpeller for sptMSOffice and a TISpeller for anything else. A language found in neither
 * way gives an UnavailableSpeller. SpellerCache calls the factory once per key and holds a
 * reference to it, so the factory must outlive the cache.
 */
#include "SpellerFactory.h"

#include "HunspellSpeller.h"
#include "TISpeller.h"

namespace examora::spelling {

SpellerFactory::SpellerFactory(SpellEngineSettings settings, SpellOptions options)
    : m_settings(std::move(settings)), m_options(options)
{
}

QList<SpellLanguageEntry> SpellerFactory::languages(LangOption form) const
{
    return installedLanguages(m_settings, form);
}

std::unique_ptr<TAbstractSpeller> SpellerFactory::create(const SpellLanguageEntry &entry) const
{
    if (entry.engine == SpellerType::sptMSOffice) {
        return std::make_unique<HunspellSpeller>(entry.language, m_options, entry.dictionary,
                                                 m_settings.userDictionary);
    }
    return std::make_unique<TISpeller>(entry, m_options, m_settings.ispellFolder, m_settings.ispellTimeoutMs);
}

std::unique_ptr<TAbstractSpeller> SpellerFactory::create(quint16 language, SpellerType engine,
                                                         const QString &name) const
{
    const QList<SpellLanguageEntry> list = engine == SpellerType::sptMSOffice
                                               ? hunspellLanguages(m_settings, LangOption::loLocalized)
                                               : ispellLanguages(m_settings, LangOption::loLocalized);
    // A nonzero language matches by identifier alone; language 0 matches only an entry that also
    // has identifier 0 and the same name.
    auto find = [&](quint16 wanted) -> const SpellLanguageEntry * {
        for (const SpellLanguageEntry &e : list) {
            if (wanted != 0 ? e.language == wanted : (e.language == 0 && e.name == name))
                return &e;
        }
        return nullptr;
    };
    const SpellLanguageEntry *entry = find(language);
    // The sublanguage retry is skipped for ispell and for language 0, which is matched by name.
    if (!entry && engine == SpellerType::sptMSOffice && language != 0)
        entry = find(charsets::defaultSublanguage(language));
    if (!entry)
        return std::make_unique<UnavailableSpeller>(language, engine, m_options, name);
    // A speller borrowing its default sublanguage's dictionary still answers for the language asked for.
    SpellLanguageEntry chosen = *entry;
    chosen.language = language;
    return create(chosen);
}

TAbstractSpeller &SpellerCache::speller(quint16 language, SpellerType engine, const QString &name)
{
    // The name is part of the key only for language 0, so named ispell sections stay apart while
    // identified languages ignore the name.
    auto key = std::make_tuple(language, engine, language == 0 ? name : QString());
    auto it = m_spellers.find(key);
    // The factory runs only on a miss; an unavailable speller is cached like any other, so the
    // same key is not tried again while the cache lives.
    if (it == m_spellers.end())
        it = m_spellers.emplace(key, m_factory.create(language, engine, name)).first;
    return *it->second;
}

} // namespace examora::spelling
