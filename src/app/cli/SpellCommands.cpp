/*
 * Implements "spell FILE". runSpell reads the options, maps the engine name to a SpellerType and
 * reads the file, capped at 256 MiB. It then picks an installed dictionary of that engine, by the
 * --language value through matchesLanguage or else by the system locale. decodeText turns the
 * bytes into text, checkText collects the unknown words, and each finding is printed on its own
 * line. The exit status is 0 without findings and 1 with findings. Bad arguments, an unknown
 * engine, an unreadable file or no matching dictionary give ExitFailure.
 */
#include <QFileInfo>
#include <QLocale>
#include <QStringDecoder>

#include "Commands.h"
#include "base/core/InterfaceTexts.h"
#include "base/core/TextFile.h"
#include "spelling/core/SpellerFactory.h"
#include "spelling/core/TextCheck.h"

namespace examora::cli {

namespace {

using namespace spelling;
using base::InterfaceTexts;

const char *const SpellUsage =
    "usage: examora-cli spell FILE [--engine hunspell|ispell] [--language NAME] [--html]\n"
    "       prints every unknown word as LINE:COLUMN WORD -> SUGGESTION, ...; exit 0 without findings,\n"
    "       1 with findings; NAME is a language's name (\"German (Germany)\"), locale (de_DE) or number;\n"
    "       with --html, tags and comments are not checked\n";

/** Text files come as UTF-8 (with or without its mark), UTF-16 with its mark, or Windows-1252. */
QString decodeText(const QByteArray &bytes)
{
    // encodingForData names an encoding only when the data declare one, such as a byte order mark.
    // That case goes straight to decodePlainText. Otherwise a strict UTF-8 decode is tried first,
    // and any invalid sequence sends the whole buffer to decodePlainText instead.
    if (QStringConverter::encodingForData(bytes))
        return base::decodePlainText(bytes);
    QStringDecoder utf8(QStringConverter::Utf8);
    const QString text = utf8.decode(bytes);
    return utf8.hasError() ? base::decodePlainText(bytes) : text;
}

bool matchesLanguage(const SpellLanguageEntry &entry, const QString &wanted, quint16 wantedId)
{
    // A numeric match wins outright. A wantedId of 0 means the text named no known language, so
    // only the names below can match.
    if (wantedId != 0 && entry.language == wantedId)
        return true;
    for (const LangOption form : {LangOption::loLocalized, LangOption::loEnglish, LangOption::loNative}) {
        // Entries with language 0 are skipped here, so a name looked up for number 0 never makes
        // them match. Such entries can still match by their own name further down.
        if (entry.language != 0 &&
            charsets::languageName(entry.language, form).compare(wanted, Qt::CaseInsensitive) == 0)
            return true;
    }
    // "English" names the first of "English (United States)", "English (United Kingdom)", …
    return entry.name.compare(wanted, Qt::CaseInsensitive) == 0 ||
           entry.name.startsWith(wanted + QLatin1String(" ("), Qt::CaseInsensitive);
}

} // namespace

int runSpell(const QStringList &args, QTextStream &out, QTextStream &err)
{
    QString file;
    QString engineName = QStringLiteral("hunspell");
    QString language;
    bool html = false;
    // Options may come in any order, and --engine and --language each take the next argument as
    // their value. The usage text is printed for a second bare argument, an unknown option, or
    // --engine or --language given last with no value (that case falls through to the else
    // branch).
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (a == QLatin1String("--html")) {
            html = true;
        } else if ((a == QLatin1String("--engine") || a == QLatin1String("--language")) && i + 1 < args.size()) {
            (a == QLatin1String("--engine") ? engineName : language) = args.at(++i);
        } else if (!a.startsWith(QLatin1String("--")) && file.isEmpty()) {
            file = a;
        } else {
            err << SpellUsage;
            return ExitFailure;
        }
    }
    if (file.isEmpty()) {
        err << SpellUsage;
        return ExitFailure;
    }
    SpellerType engine;
    if (engineName == QLatin1String("hunspell")) {
        // The command-line name "hunspell" selects the engine declared as sptMSOffice.
        engine = SpellerType::sptMSOffice;
    } else if (engineName == QLatin1String("ispell")) {
        engine = SpellerType::sptISpell;
    } else {
        err << InterfaceTexts::format(
                   InterfaceTexts::byLanguage(u"There is no spell engine \"%s\" (hunspell or ispell).",
                                              u"Es gibt keine Rechtschreibprüfung \"%s\" (hunspell oder ispell)."),
                   {engineName})
            << '\n';
        return ExitFailure;
    }

    // The cap is 256 × 1024 × 1024 = 268,435,456 bytes. An empty optional covers both an
    // unreadable file and one above that size, and both get the same message.
    const std::optional<QByteArray> bytes = base::readRegularFile(file, qint64(256) * 1024 * 1024);
    if (!bytes) {
        err << InterfaceTexts::format(InterfaceTexts::byLanguage(u"The file \"%s\" cannot be read.",
                                                                 u"Die Datei \"%s\" kann nicht gelesen werden."),
                                      {file})
            << '\n';
        return ExitFailure;
    }

    const SpellerFactory factory;
    QList<SpellLanguageEntry> installed;
    // Only dictionaries of the chosen engine are candidates. They keep the factory's order, so
    // "first" below means the first one the factory lists for that engine.
    for (const SpellLanguageEntry &e : factory.languages())
        if (e.engine == engine)
            installed.append(e);
    const SpellLanguageEntry *chosen = nullptr;
    if (language.isEmpty()) {
        // Without --language the system locale decides; de_DE, for example, is mapped to its
        // language number. A result of 0 matches nothing, and the first installed dictionary of
        // the engine is used instead.
        const quint16 system = charsets::languageOf(QLocale::system().name());
        for (const SpellLanguageEntry &e : std::as_const(installed))
            if (!chosen && system != 0 && e.language == system)
                chosen = &e;
        if (!chosen && !installed.isEmpty())
            chosen = &installed.first();
    } else {
        bool isNumber = false;
        // A plain number such as "1031" is taken directly as the language number. Any other text
        // is looked up with languageOf, and when that gives 0, matchesLanguage can match only by
        // name.
        quint16 id = quint16(language.toUInt(&isNumber));
        if (!isNumber)
            id = charsets::languageOf(language);
        for (const SpellLanguageEntry &e : std::as_const(installed))
            if (!chosen && matchesLanguage(e, language, id))
                chosen = &e;
    }
    // This is reached when the engine has no dictionary at all, or when none matches. The message
    // names the --language value or, without one, the system locale name.
    if (!chosen) {
        err << InterfaceTexts::format(InterfaceTexts::spellText(25),
                                      {language.isEmpty() ? QLocale::system().name() : language})
            << '\n';
        return ExitFailure;
    }

    // chosen points into installed, which lives until the function returns, so the entry is still
    // valid when create reads it.
    const std::unique_ptr<TAbstractSpeller> speller = factory.create(*chosen);
    // With --html, the html flag makes checkText leave tags and comments unchecked.
    const QList<SpellFinding> findings = checkText(*speller, decodeText(*bytes), html);
    for (const SpellFinding &f : findings) {
        // A finding prints as "3:14 teh -> the, ten". A word without suggestions prints as "3:14
        // teh ->" with nothing after the arrow.
        out << f.line << ':' << f.column << ' ' << f.word << " ->";
        if (!f.suggestions.isEmpty())
            out << ' ' << f.suggestions.join(QLatin1String(", "));
        out << '\n';
    }
    // The status reports only whether findings exist, not how many there are.
    return findings.isEmpty() ? 0 : 1;
}

} // namespace examora::cli
