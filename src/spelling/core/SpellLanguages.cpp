/*
 * Builds the language list for spelling from what is on disk: Hunspell .aff/.dic pairs, sections
 * of ispell.ini files in sub-folders of the ispell folder, and the kKnownIspell dictionaries whose
 * .hash file exists. Each entry carries its display name in the requested LangOption form, falling
 * back to the dictionary, section or flag name when the identifier yields none.
 * SpellEngineSettings::defaults supplies the folders these searches read, and installedLanguages
 * places the Hunspell entries before the ispell ones.
 */
#include "SpellLanguages.h"

#include <algorithm>

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSet>
#include <QStandardPaths>

#include "base/core/Folders.h"
#include "base/core/TextFile.h"

namespace examora::spelling {

namespace {

// One system ispell dictionary: the base name of its .hash file (also used as its flag and
// fallback name), its locale identifier, the command that runs it, and the character-set name its
// words are exchanged in.
struct KnownIspellDictionary
{
    const char *hash;
    quint16 language;
    const char *command;
    const char *charset;
};

// The system's ispell dictionaries this program knows how to call; "ispell.ini" files add others.
constexpr KnownIspellDictionary kKnownIspell[] = {
    {"american", 1033, "ispell -a -d american", "iso-8859-1"},
    {"british", 2057, "ispell -a -d british", "iso-8859-1"},
    {"ngerman", 1031, "ispell -a -d ngerman -Tutf8", "UTF-8"},
    {"swiss", 2055, "ispell -a -d swiss -Tutf8", "UTF-8"},
};

// An identifier of 0, or one that has no name in this form, gives the fallback.
QString nameOf(quint16 language, const QString &fallback, LangOption form)
{
    const QString name = language != 0 ? charsets::languageName(language, form) : QString();
    return name.isEmpty() ? fallback : name;
}

} // namespace

SpellEngineSettings SpellEngineSettings::defaults()
{
    const QString program = base::Folders::programFolder();
    SpellEngineSettings s;
    // The program's own folder is listed first, so its dictionaries win over the system's when
    // hunspellLanguages drops duplicates.
    s.hunspellFolders = {program + QLatin1String("hunspell/"), QStringLiteral("/usr/share/hunspell/")};
    s.userDictionary = program + QLatin1String("CUSTOM.DIC");
    s.ispellLibraryFolders = {QStringLiteral("/usr/lib/ispell/"), QStringLiteral("/usr/local/lib/ispell/")};
    s.ispellFolder = program + QLatin1String("ispell/");
    // The C locale of a bare system speaks English.
    const QString system = QLocale::system().name();
    s.userLocale = system == QLatin1String("C") ? QStringLiteral("en_US") : system;
    return s;
}

QList<SpellLanguageEntry> hunspellLanguages(const SpellEngineSettings &settings, LangOption form)
{
    QList<SpellLanguageEntry> list;
    QSet<QString> seen;
    for (const QString &folder : settings.hunspellFolders) {
        const QDir dir(folder);
        // Only readable .aff files are listed, sorted by name; a base name with no matching .dic
        // beside it is skipped.
        const QStringList affs = dir.entryList({QStringLiteral("*.aff")}, QDir::Files | QDir::Readable, QDir::Name);
        for (const QString &aff : affs) {
            const QString base = QFileInfo(aff).completeBaseName();
            if (!dir.exists(base + QLatin1String(".dic")))
                continue;
            SpellLanguageEntry e;
            // The base name is read as a locale name such as "de_DE". An unknown one gives 0, and
            // such entries are then deduplicated by base name instead of identifier.
            e.language = charsets::languageOf(base);
            e.engine = SpellerType::sptMSOffice;
            e.name = nameOf(e.language, base, form);
            // A country without an identifier of its own ("de_BE") gets only its language's: the
            // dictionary's name then tells it from the others of that language.
            if (e.language != 0 && !charsets::localeOf(e.language).contains(u'_') && base.contains(u'_')) {
                const QString named = charsets::localeName(base, form);
                if (!named.isEmpty() && form != LangOption::loAbbrev)
                    e.name = named;
            }
            e.dictionary = dir.filePath(base);
            // Example: with "de_DE" in both the program's hunspell folder and /usr/share/hunspell,
            // both map to the same identifier, so only the first folder's entry is kept.
            const QString key = e.language != 0 ? QString::number(e.language) : base;
            if (seen.contains(key))
                continue;
            seen.insert(key);
            list.append(e);
        }
    }
    // After the program folder's own dictionaries, those of the user's locale: the language box
    // starts with its first entry.
    const QString &own = settings.userLocale;
    const QString first = settings.hunspellFolders.value(0);
    auto rank = [&](const SpellLanguageEntry &e) {
        // Rank 0 goes to dictionaries in the first folder, 1 to one whose file name equals the
        // user locale (".../de_AT" for "de_AT"), and 2 to the rest. Appending 'x' makes
        // absolutePath give the folder itself even when its path ends in '/'. stable_sort keeps
        // folder and name order within each rank.
        if (!first.isEmpty() && QFileInfo(e.dictionary).absolutePath() == QFileInfo(first + u'x').absolutePath())
            return 0;
        return !own.isEmpty() && QFileInfo(e.dictionary).fileName() == own ? 1 : 2;
    };
    std::stable_sort(list.begin(), list.end(),
                     [&](const SpellLanguageEntry &a, const SpellLanguageEntry &b) { return rank(a) < rank(b); });
    return list;
}

QList<SpellLanguageEntry> readIspellIni(const QString &path, const QString &folderName, LangOption form)
{
    QList<SpellLanguageEntry> list;
    QStringList lines;
    // When readLines1252 fails, the file contributes no entries.
    if (!base::readLines1252(path, lines))
        return list;
    struct Section
    {
        QString name;
        QHash<QString, QString> values;
    };
    QList<Section> sections;
    for (const QString &raw : std::as_const(lines)) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        // A bracketed line opens a section, and key=value lines before any section are ignored.
        // Keys are lowercased so "LangNo" matches "langno", the value is everything after the
        // first '=', and a repeated key keeps its last value.
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            sections.append({line.mid(1, line.size() - 2).trimmed(), {}});
        } else if (!sections.isEmpty() && line.contains(u'=')) {
            const qsizetype eq = line.indexOf(u'=');
            sections.last().values.insert(line.left(eq).trimmed().toLower(), line.mid(eq + 1).trimmed());
        }
    }
    for (const Section &section : std::as_const(sections)) {
        SpellLanguageEntry e;
        e.engine = SpellerType::sptISpell;
        // A missing or non-numeric langno gives 0, so the name falls back to the section or folder
        // name. A missing surrogate gives "-", and a missing flag gives the folder name.
        e.language = quint16(section.values.value(QStringLiteral("langno"), QStringLiteral("0")).toUInt());
        e.command = section.values.value(QStringLiteral("cmd"));
        e.charset = section.values.value(QStringLiteral("charset"));
        e.surrogate = section.values.value(QStringLiteral("surrogate"), QStringLiteral("-"));
        e.flag = section.values.value(QStringLiteral("flag"), folderName);
        // Every section becomes an entry, including one without a cmd value.
        e.name = nameOf(e.language, section.name.isEmpty() ? folderName : section.name, form);
        list.append(e);
    }
    return list;
}

QList<SpellLanguageEntry> ispellLanguages(const SpellEngineSettings &settings, LangOption form)
{
    QList<SpellLanguageEntry> list;
    // Without an ispell executable on PATH, neither the ini files nor the known dictionaries are
    // listed.
    if (QStandardPaths::findExecutable(QStringLiteral("ispell")).isEmpty())
        return list;
    const QDir ispellDir(settings.ispellFolder);
    for (const QString &sub : ispellDir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString ini = ispellDir.filePath(sub + QLatin1String("/ispell.ini"));
        if (QFileInfo(ini).isFile())
            list += readIspellIni(ini, sub, form);
    }
    // Each known dictionary is added at most once: the break stops at the first library folder
    // that holds its .hash file.
    for (const KnownIspellDictionary &known : kKnownIspell) {
        for (const QString &folder : settings.ispellLibraryFolders) {
            if (!QFileInfo(QDir(folder).filePath(QLatin1String(known.hash) + QLatin1String(".hash"))).isFile())
                continue;
            SpellLanguageEntry e;
            e.engine = SpellerType::sptISpell;
            e.language = known.language;
            e.command = QString::fromLatin1(known.command);
            e.charset = QString::fromLatin1(known.charset);
            e.surrogate = QStringLiteral("-");
            e.flag = QString::fromLatin1(known.hash);
            e.name = nameOf(e.language, e.flag, form);
            list.append(e);
            break;
        }
    }
    return list;
}

QList<SpellLanguageEntry> installedLanguages(const SpellEngineSettings &settings, LangOption form)
{
    // Hunspell entries come first, each group in its own order.
    return hunspellLanguages(settings, form) + ispellLanguages(settings, form);
}

} // namespace examora::spelling
