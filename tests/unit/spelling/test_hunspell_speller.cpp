/*
 * Tests the Hunspell speller through QtTest, giving each test its own throwaway ProgramFolder so
 * that user dictionary writes and program folder dictionaries stay inside it. Most tests build
 * spellers with factoryIn, then check single pieces, suggestions, the user dictionary and the
 * per-speller ignore and change lists, and compare CheckResult codes, offsets and lengths. Other
 * tests cover the order of listed dictionaries, languages with no dictionary, SpellerCache reuse
 * and checkText over HTML. Several tests need the system's en_US and German dictionaries, and one
 * copies en_US files from /usr/share/hunspell.
 */
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include "common/ProgramFolder.h"
#include "spelling/core/HunspellSpeller.h"
#include "spelling/core/SpellerFactory.h"
#include "spelling/core/TextCheck.h"

using namespace examora::spelling;

namespace {

// Language identifiers passed to create and compared with SpellLanguageEntry::language; the other
// numeric identifiers in the tests use the same numbering.
constexpr quint16 English = 1033;
constexpr quint16 German = 1031;

/** Hunspell with the system's dictionaries and the user dictionary of a throwaway program folder. */
SpellerFactory factoryIn(const ProgramFolder &folder, SpellOptions options = defaultSpellOptions())
{
    // Uses the defaults rather than settings built from the folder; the assertion below is what
    // ties them to the live ProgramFolder, and Q_ASSERT checks it only in builds without
    // QT_NO_DEBUG.
    SpellEngineSettings s = SpellEngineSettings::defaults();
    Q_ASSERT(s.userDictionary.startsWith(folder.path())); // never the user's own
    return SpellerFactory(s, options);
}

} // namespace

// QtTest runs each private slot as a test function, and a slot ending in _data supplies the rows
// its namesake reads with QFETCH.
class TestHunspellSpeller : public QObject
{
    Q_OBJECT

private slots:
    void installedDictionariesAreListed()
    {
        // Kept alive for the whole test so the default settings resolve against a throwaway folder
        // rather than a real one.
        ProgramFolder folder;
        const QList<SpellLanguageEntry> list =
            hunspellLanguages(SpellEngineSettings::defaults(), LangOption::loEnglish);
        QStringList names;
        for (const SpellLanguageEntry &e : list) {
            // Each listed entry carries the same engine value that the tests pass to create.
            QCOMPARE(e.engine, SpellerType::sptMSOffice);
            names << e.name;
        }
        // On failure the whole list is printed, joined with '|', so a missing name can be seen
        // next to the ones present.
        QVERIFY2(names.contains(QStringLiteral("English (United States)")), qPrintable(names.join(u'|')));
        QVERIFY2(names.contains(QStringLiteral("German (Germany)")), qPrintable(names.join(u'|')));
        // Belgium has no language identifier of its own; its entry must still say which German it is.
        QVERIFY2(names.contains(QStringLiteral("German (Belgium)")), qPrintable(names.join(u'|')));
        // A bare "German" would mean an entry had lost its region.
        QVERIFY2(!names.contains(QStringLiteral("German")), qPrintable(names.join(u'|')));
    }

    // The language box starts with the first entry: the user's own language, whatever the file names say.
    void theUsersLocaleComesFirst_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("first");
        QTest::newRow("American") << "en_US"
                                  << "en_US";
        QTest::newRow("Luxembourg") << "de_LU"
                                    << "de_LU";
        // An empty expected value tells the test to work out the expected head itself, because no
        // dictionary matches this locale.
        QTest::newRow("no dictionary of its own: name order") << "fr_FR" << QString();
    }
    void theUsersLocaleComesFirst()
    {
        QFETCH(QString, locale);
        QFETCH(QString, first);
        ProgramFolder folder;
        SpellEngineSettings settings = SpellEngineSettings::defaults();
        settings.userLocale = locale;
        const QList<SpellLanguageEntry> list = hunspellLanguages(settings, LangOption::loEnglish);
        QVERIFY(!list.isEmpty());
        if (first.isEmpty()) {
            settings.userLocale.clear();
            // A second listing with no user locale gives the plain name order, and its first file
            // name is the expected head. For fr_FR the list must start exactly as it does with no
            // locale.
            first = QFileInfo(hunspellLanguages(settings, LangOption::loEnglish).first().dictionary).fileName();
        }
        // Only the file name is compared, so it does not matter which folder supplied the
        // dictionary. The dictionary path has no extension, so the name is e.g. "en_US".
        QCOMPARE(QFileInfo(list.first().dictionary).fileName(), first);
    }

    void aDictionaryInTheProgramFolderIsListedFirst()
    {
        ProgramFolder folder;
        // Copies the American files under an en_GB name, so only the file name can give them
        // language 2057. QFile::copy fails if the source is missing, and the QVERIFY then stops
        // the test.
        QDir().mkpath(folder.path(QStringLiteral("hunspell")));
        QVERIFY(QFile::copy(QStringLiteral("/usr/share/hunspell/en_US.aff"), folder.path("hunspell/en_GB.aff")));
        QVERIFY(QFile::copy(QStringLiteral("/usr/share/hunspell/en_US.dic"), folder.path("hunspell/en_GB.dic")));
        const QList<SpellLanguageEntry> list =
            hunspellLanguages(SpellEngineSettings::defaults(), LangOption::loEnglish);
        QVERIFY(!list.isEmpty());
        QCOMPARE(list.first().language, quint16(2057));
        // The entry points at the folder's own copy, given as a base path without .aff or .dic.
        QCOMPARE(list.first().dictionary, folder.path(QStringLiteral("hunspell/en_GB")));
        // Creating the speller must find the same dictionary, not just list it.
        QVERIFY(!factoryIn(folder).create(2057, SpellerType::sptMSOffice)->isUnavailable());
    }

    void checks_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("piece");
        // Compared as an int with CheckResult::code; offset and length are checked only when it is
        // nonzero.
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("word");
        QTest::newRow("English right") << int(English) << "The house is green." << 0 << 0 << 0 << "";
        // "The " is four characters, so the 'h' of "hoose" sits at offset 4 and the word has
        // length 5.
        QTest::newRow("English wrong") << int(English) << "The hoose is green." << 1 << 4 << 5 << "hoose";
        // Only the first error is reported: "Teh" at 0 with length 3, while the later "teh" is
        // not.
        QTest::newRow("English, first of two errors")
            << int(English) << "Teh cat sat on teh mat" << 1 << 0 << 3 << "Teh";
        QTest::newRow("English apostrophe") << int(English) << "Don't worry" << 0 << 0 << 0 << "";
        QTest::newRow("German right") << int(German) << "Die Straße ist grün, die Häuser sind groß." << 0 << 0 << 0
                                      << "";
        // "Das Haus ist " is 13 characters long, which gives offset 13.
        QTest::newRow("German wrong umlaut") << int(German) << "Das Haus ist grüün." << 1 << 13 << 5 << "grüün";
        QTest::newRow("German word in English") << int(English) << "A Straße" << 1 << 2 << 6 << "Straße";
        // These three rows pass only under the default options;
        // optionsOffFlagCapitalsDigitsAndNumerals shows the same words flagged without them.
        QTest::newRow("all capitals pass") << int(English) << "The XQZT unit" << 0 << 0 << 0 << "";
        QTest::newRow("words with digits pass") << int(English) << "Take the xq42 bus" << 0 << 0 << 0 << "";
        QTest::newRow("Roman numerals pass") << int(English) << "Chapter xlvii and mcmxc" << 0 << 0 << 0 << "";
        // The emoji takes two UTF-16 units and the space one, so "wrnog" starts at 3. Offsets
        // count QString units, not code points.
        QTest::newRow("offset after a character beyond 16 bits")
            << int(English) << QString::fromUcs4(U"\U0001F600 wrnog") << 1 << 3 << 5 << "wrnog";
    }
    void checks()
    {
        QFETCH(int, language);
        QFETCH(QString, piece);
        QFETCH(int, code);
        QFETCH(int, offset);
        QFETCH(int, length);
        QFETCH(QString, word);
        ProgramFolder folder;
        const auto speller = factoryIn(folder).create(quint16(language), SpellerType::sptMSOffice);
        QVERIFY(!speller->isUnavailable());
        // The same piece is checked as a start and then as a continuation, and both must give the
        // same result. Offsets are relative to the piece passed in, not to earlier text.
        for (const bool start : {true, false}) {
            const CheckResult r = start ? speller->CheckStart(piece) : speller->CheckContinued(piece);
            QCOMPARE(int(r.code), code);
            if (code != 0) {
                QCOMPARE(r.offset, offset);
                QCOMPARE(r.length, length);
            }
            // Checked even when nothing is wrong, when the error word must be empty.
            QCOMPARE(speller->GetErrorWord(), word);
        }
    }

    void optionsOffFlagCapitalsDigitsAndNumerals()
    {
        ProgramFolder folder;
        // With options holding only spoSuggestFromUserDict, the exemptions that the default
        // options give the rows above are gone.
        const auto speller =
            factoryIn(folder, SpellOption::spoSuggestFromUserDict).create(English, SpellerType::sptMSOffice);
        QCOMPARE(speller->CheckStart(QStringLiteral("XQZT")).code, SpellReturnCode::srUnknownInputWord);
        QCOMPARE(speller->CheckStart(QStringLiteral("xq42")).code, SpellReturnCode::srUnknownInputWord);
        QCOMPARE(speller->CheckStart(QStringLiteral("xlvii")).code, SpellReturnCode::srUnknownInputWord);
    }

    void suggestions()
    {
        ProgramFolder folder;
        const auto en = factoryIn(folder).create(English, SpellerType::sptMSOffice);
        // The list is preloaded so the test can show that GetSuggestions replaces its contents
        // rather than adding to them.
        QStringList list{QStringLiteral("stale")};
        en->GetSuggestions(QStringLiteral("speling"), list);
        QVERIFY2(list.contains(QStringLiteral("spelling")), qPrintable(list.join(u',')));
        QVERIFY(!list.contains(QStringLiteral("stale")));
        // removeDuplicates returns how many entries it removed, so 0 means the suggestions held no
        // repeats.
        QCOMPARE(list.removeDuplicates(), 0);

        const auto de = factoryIn(folder).create(German, SpellerType::sptMSOffice);
        // The same list is reused, so German suggestions must again replace the English ones.
        de->GetSuggestions(QStringLiteral("grüün"), list);
        QVERIFY2(list.contains(QStringLiteral("grün")), qPrintable(list.join(u',')));
    }

    void addedWordsAreKeptInTheProgramFolderForNextTime()
    {
        ProgramFolder folder;
        const QString word = QStringLiteral("Examoraschule");
        {
            // The inner scope ends the speller's life before the file is read, so the check holds
            // whether saving happens on AddWord or on destruction.
            const auto speller = factoryIn(folder).create(German, SpellerType::sptMSOffice);
            QCOMPARE(speller->CheckStart(word).code, SpellReturnCode::srUnknownInputWord);
            speller->AddWord(word);
            QCOMPARE(speller->CheckStart(word).code, SpellReturnCode::srNoErrors);
            speller->AddWord(QStringLiteral("Grüßwortž")); // not in Windows-1252
        }
        // The file is read with a 1 << 20 byte (1 MiB) limit. Both words must decode back in the
        // order they were added, including the one with a character that Windows-1252 cannot hold.
        QCOMPARE(examora::base::decodeMixedLines(*examora::base::readRegularFile(folder.path("CUSTOM.DIC"), 1 << 20)),
                 (QStringList{word, QStringLiteral("Grüßwortž")}));
        // A new factory and speller on the same folder must load the saved words, here inside a
        // sentence.
        const auto next = factoryIn(folder).create(German, SpellerType::sptMSOffice);
        QCOMPARE(next->CheckStart(QStringLiteral("Die ") + word).code, SpellReturnCode::srNoErrors);
        QCOMPARE(next->CheckStart(QStringLiteral("Grüßwortž")).code, SpellReturnCode::srNoErrors);
    }

    void aUserDictionaryThatCannotBeSavedIsReported()
    {
        ProgramFolder folder;
        SpellEngineSettings s = SpellEngineSettings::defaults();
        // The parent folders do not exist, so saving the user dictionary has nowhere to go.
        s.userDictionary = folder.path(QStringLiteral("missing/folder/CUSTOM.DIC"));
        const auto speller = SpellerFactory(s).create(English, SpellerType::sptMSOffice);
        // lastSaveError is reached through HunspellSpeller, so the cast must succeed for this
        // engine.
        auto *hunspell = dynamic_cast<HunspellSpeller *>(speller.get());
        QVERIFY(hunspell);
        hunspell->AddWord(QStringLiteral("Examorax"));
        QVERIFY(!hunspell->lastSaveError().isEmpty());
        // Still accepted for the rest of this speller's life.
        QCOMPARE(speller->CheckStart(QStringLiteral("Examorax")).code, SpellReturnCode::srNoErrors);
    }

    void ignoreAlwaysLastsForTheSpeller()
    {
        ProgramFolder folder;
        const SpellerFactory factory = factoryIn(folder);
        const auto speller = factory.create(English, SpellerType::sptMSOffice);
        speller->IgnoreAlways(QStringLiteral("Zwibble"));
        // Both occurrences in one piece are ignored.
        QCOMPARE(speller->CheckStart(QStringLiteral("A Zwibble, a Zwibble")).code, SpellReturnCode::srNoErrors);
        // Case matters: the ignored form only.
        QCOMPARE(speller->CheckStart(QStringLiteral("zwibble")).code, SpellReturnCode::srUnknownInputWord);
        // A second speller from the same factory does not share the ignore list.
        QCOMPARE(factory.create(English, SpellerType::sptMSOffice)->CheckStart(QStringLiteral("Zwibble")).code,
                 SpellReturnCode::srUnknownInputWord);
        // Ignoring must not write the user dictionary.
        QVERIFY(!QFile::exists(folder.path("CUSTOM.DIC")));
    }

    void registeredChangesComeBackWithTheirReplacement()
    {
        ProgramFolder folder;
        const auto speller = factoryIn(folder).create(English, SpellerType::sptMSOffice);
        speller->ChangeAlways(QStringLiteral("recieve"), QStringLiteral("receive"));
        speller->ChangeOnce(QStringLiteral("teh"), QStringLiteral("the"));
        // "I " puts "recieve" at offset 2 with length 7, and the result code tells the caller to
        // take the registered replacement.
        CheckResult r = speller->CheckStart(QStringLiteral("I recieve it"));
        QCOMPARE(r.code, SpellReturnCode::srReturningChangeAlways);
        QCOMPARE(r.offset, 2);
        QCOMPARE(r.length, 7);
        QCOMPARE(speller->GetChangeText(), QStringLiteral("receive"));
        // A continuation piece still finds the change-once entry, with both the error word and its
        // replacement.
        r = speller->CheckContinued(QStringLiteral("see teh end"));
        QCOMPARE(r.code, SpellReturnCode::srReturningChangeOnce);
        QCOMPARE(speller->GetChangeText(), QStringLiteral("the"));
        QCOMPARE(speller->GetErrorWord(), QStringLiteral("teh"));
        // A later check that finds nothing clears the change text left from before.
        speller->CheckStart(QStringLiteral("fine"));
        QVERIFY(speller->GetChangeText().isEmpty());
    }

    void wordsOfSixtyFiveCharacters()
    {
        ProgramFolder folder;
        const auto speller = factoryIn(folder).create(English, SpellerType::sptMSOffice);
        // 20 characters three times plus 5 gives 65.
        const QString word = QStringLiteral("supercalifragilistic").repeated(3) + QStringLiteral("abcde");
        QCOMPARE(word.size(), 65);
        const CheckResult r = speller->CheckStart(QStringLiteral("A ") + word + QStringLiteral(" here"));
        QCOMPARE(r.code, SpellReturnCode::srUnknownInputWord);
        QCOMPARE(r.offset, 2);
        QCOMPARE(r.length, 65);
        QCOMPARE(speller->GetErrorWord(), word);
        QElapsedTimer t;
        t.start();
        QStringList list;
        speller->GetSuggestions(word, list);
        // Suggestions for such a long word must arrive within 5000 ms; the elapsed time is printed
        // on failure.
        QVERIFY2(t.elapsed() < 5000, qPrintable(QString::number(t.elapsed())));
        speller->AddWord(word);
        QCOMPARE(speller->CheckStart(word).code, SpellReturnCode::srNoErrors);
    }

    void languageWithoutDictionaryFindsNothing_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("Russian") << 1049;
        QTest::newRow("no such language") << 0x7777;
        // Zero passes no language at all.
        QTest::newRow("none") << 0;
    }
    void languageWithoutDictionaryFindsNothing()
    {
        QFETCH(int, language);
        ProgramFolder folder;
        const auto speller = factoryIn(folder).create(quint16(language), SpellerType::sptMSOffice);
        // An unavailable speller turns every call below into a no-op: checks report no errors, and
        // AddWord and ChangeAlways change nothing.
        QVERIFY(speller->isUnavailable());
        QCOMPARE(speller->CheckStart(QStringLiteral("xqzzt wrnog")).code, SpellReturnCode::srNoErrors);
        QCOMPARE(speller->CheckContinued(QStringLiteral("xqzzt")).code, SpellReturnCode::srNoErrors);
        speller->AddWord(QStringLiteral("xqzzt"));
        speller->ChangeAlways(QStringLiteral("xqzzt"), QStringLiteral("y"));
        QStringList list{QStringLiteral("old")};
        speller->GetSuggestions(QStringLiteral("xqzzt"), list);
        // Even the preloaded "old" entry must be cleared.
        QVERIFY(list.isEmpty());
        QVERIFY(speller->GetErrorWord().isEmpty());
        QVERIFY(speller->GetChangeText().isEmpty());
        // AddWord on an unavailable speller must not create the user dictionary.
        QVERIFY(!QFile::exists(folder.path("CUSTOM.DIC")));
    }

    void austrianGermanUsesTheGermanDictionary()
    {
        ProgramFolder folder;
        const auto speller = factoryIn(folder).create(3079, SpellerType::sptMSOffice);
        QVERIFY(!speller->isUnavailable());
        // The speller reports the identifier it was asked for, not that of the dictionary it uses.
        QCOMPARE(speller->language(), quint16(3079));
        QCOMPARE(speller->CheckStart(QStringLiteral("Die Straße ist grün")).code, SpellReturnCode::srNoErrors);
        QCOMPARE(speller->CheckStart(QStringLiteral("Die Strase")).code, SpellReturnCode::srUnknownInputWord);
    }

    void oneSpellerPerLanguageAndEngine()
    {
        ProgramFolder folder;
        const SpellerFactory factory = factoryIn(folder);
        SpellerCache cache(factory);
        // The cache returns references, so identity can be compared by address.
        TAbstractSpeller &en = cache.speller(English, SpellerType::sptMSOffice);
        en.IgnoreAlways(QStringLiteral("Zwibble"));
        // The same language and engine give the same object, which keeps the ignore list set
        // above.
        QCOMPARE(&cache.speller(English, SpellerType::sptMSOffice), &en);
        QCOMPARE(cache.speller(English, SpellerType::sptMSOffice).CheckStart(QStringLiteral("Zwibble")).code,
                 SpellReturnCode::srNoErrors);
        QVERIFY(&cache.speller(German, SpellerType::sptMSOffice) != &en);
        QVERIFY(&cache.speller(English, SpellerType::sptISpell) != &en);
        // English under two engines plus German make three separate entries.
        QCOMPARE(cache.size(), 3);
    }

    void wholeTextWithHtml()
    {
        ProgramFolder folder;
        const auto speller = factoryIn(folder).create(English, SpellerType::sptMSOffice);
        const QString text = QStringLiteral("<p class=\"wrnog\">A <b>hoose</b> here</p>\r\n"
                                            "<!-- a < b xqzzt -->fine <img alt=<i>zzq>> teh\n"
                                            "<a\nhref=qqxv>end</a>");
        const QList<SpellFinding> tagsSkipped = checkText(*speller, text, true);
        // With tags skipped, the words in the attribute, comment, alt value and href are not
        // reported, which leaves only two.
        QCOMPARE(tagsSkipped.size(), 2);
        QCOMPARE(tagsSkipped[0].word, QStringLiteral("hoose"));
        QCOMPARE(tagsSkipped[0].line, 1);
        // Lines and columns start at 1: the 17-character <p> tag, "A " and "<b>" put "hoose" at
        // index 22, column 23.
        QCOMPARE(tagsSkipped[0].column, 23);
        QVERIFY(tagsSkipped[0].suggestions.contains(QStringLiteral("house")));
        QCOMPARE(tagsSkipped[1].word, QStringLiteral("teh"));
        QCOMPARE(tagsSkipped[1].line, 2);
        QCOMPARE(tagsSkipped[1].column, 44);

        QStringList flagged;
        // With tags not skipped, words inside attributes, comments and tag bodies are reported as
        // well.
        for (const SpellFinding &f : checkText(*speller, text, false, false))
            flagged << f.word;
        QVERIFY2(flagged.contains(QStringLiteral("wrnog")) && flagged.contains(QStringLiteral("xqzzt")) &&
                     flagged.contains(QStringLiteral("qqxv")),
                 qPrintable(flagged.join(u',')));
    }
};

// Supplies main with a QCoreApplication, not a GUI one; the .moc include is needed because the
// Q_OBJECT class is defined in this .cpp.
QTEST_GUILESS_MAIN(TestHunspellSpeller)
#include "test_hunspell_speller.moc"
