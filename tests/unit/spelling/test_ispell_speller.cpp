/*
 * Runs the ispell speller end to end against an ispell process found on PATH, with configurations
 * written as ispell.ini files into a ProgramFolder's ispell folder. Small helpers build spellers
 * through SpellerFactory with a chosen timeout and option set, and PathFirst puts a scripted
 * ispell ahead of the real one. The tests cover the language list, the offsets and lengths
 * CheckStart and CheckContinued report, the look-up done by prepare and checkText, suggestions,
 * character sets and saved user words. They also check that a hung or dead process leaves the
 * speller unavailable instead of blocking.
 */
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "common/ProgramFolder.h"
#include "spelling/core/SpellerFactory.h"
#include "spelling/core/TISpeller.h"
#include "spelling/core/TextCheck.h"

using namespace examora::spelling;

namespace {

// Language identifiers passed to create; the same numbers appear as LangNo values in the ini
// sections below.
constexpr quint16 English = 1033;
constexpr quint16 German = 1031;

// Starts from default engine settings and changes only the ispell timeout. The options default to
// defaultSpellOptions, so a caller that passes an empty set gets words in capitals and words with
// digits flagged.
SpellerFactory factory(int timeoutMs = 10000, SpellOptions options = defaultSpellOptions())
{
    SpellEngineSettings s = SpellEngineSettings::defaults();
    s.ispellTimeoutMs = timeoutMs;
    return SpellerFactory(s, options);
}

// Each call builds a new factory and a new speller, so two calls never share state such as ignored
// words.
std::unique_ptr<TAbstractSpeller> ispell(quint16 language)
{
    return factory().create(language, SpellerType::sptISpell);
}

/** An "ispell.ini" in a sub-folder of the program folder's ispell folder. */
void writeIni(const ProgramFolder &folder, const QString &sub, const QStringList &lines)
{
    // The ini goes into ispell/<sub>. mkpath creates that folder and any missing parents, and the
    // file is written in Windows-1252, one entry per line.
    const QString dir = folder.path(QStringLiteral("ispell/") + sub);
    QDir().mkpath(dir);
    // QVERIFY in a void helper returns from the helper only; the calling test is still marked
    // failed but runs on.
    QVERIFY(examora::base::writeLines1252(dir + QStringLiteral("/ispell.ini"), lines));
}

/** Puts a folder first on PATH for the life of the object. */
class PathFirst
{
public:
    // Keeps the old PATH so the destructor can restore it even when a test fails midway. The new
    // value is the folder, then ':' and the old value, or the folder alone when PATH was empty.
    explicit PathFirst(const QString &folder) : m_old(qgetenv("PATH"))
    {
        qputenv("PATH", QFile::encodeName(folder) + (m_old.isEmpty() ? QByteArray() : ":" + m_old));
    }
    ~PathFirst() { qputenv("PATH", m_old); }

private:
    QByteArray m_old;
};

} // namespace

class TestIspellSpeller : public QObject
{
    Q_OBJECT

private slots:
    // Configured sections come first in ispellLanguages, in the order written, followed by the
    // system's ispell languages.
    void languagesOfTheSystemAndOfConfigurations()
    {
        ProgramFolder folder;
        writeIni(folder, QStringLiteral("deutsch"),
                 {QStringLiteral("[Deutsch (latin1)]"), QStringLiteral("LangNo=0"),
                  QStringLiteral("Cmd=ispell -a -d ngerman -Tlatin1"), QStringLiteral("Charset=iso-8859-1"), QString(),
                  QStringLiteral("[]"), QStringLiteral("LangNo=1031"), QStringLiteral("Cmd=ispell -a -d ngerman"),
                  QStringLiteral("Surrogate=x"), QStringLiteral("Flag=de")});
        // The first section names its own entry and has LangNo=0. The second has an empty name and
        // LangNo=1031, so it is listed under the English name of that language.
        const QList<SpellLanguageEntry> list = ispellLanguages(SpellEngineSettings::defaults(), LangOption::loEnglish);
        QVERIFY(list.size() >= 4);
        QCOMPARE(list[0].name, QStringLiteral("Deutsch (latin1)"));
        QCOMPARE(list[0].language, quint16(0));
        QCOMPARE(list[0].charset, QStringLiteral("iso-8859-1"));
        // Without a "Surrogate" key the entry carries "-".
        QCOMPARE(list[0].surrogate, QStringLiteral("-"));
        QCOMPARE(list[0].flag, QStringLiteral("deutsch")); // no "Flag": the folder's name
        QCOMPARE(list[1].name, QStringLiteral("German (Germany)"));
        QCOMPARE(list[1].surrogate, QStringLiteral("x"));
        QCOMPARE(list[1].flag, QStringLiteral("de"));
        QStringList names;
        for (const SpellLanguageEntry &e : list) {
            QCOMPARE(e.engine, SpellerType::sptISpell);
            names << e.name;
        }
        QVERIFY2(names.contains(QStringLiteral("English (United States)")), qPrintable(names.join(u'|')));
        // An empty section name stands for the folder's name.
        writeIni(folder, QStringLiteral("eigen"), {QStringLiteral("[]"), QStringLiteral("Cmd=ispell -a")});
        // A second folder adds an entry with an empty section name. It comes third, after the two
        // entries of the "deutsch" folder, and is named "eigen".
        QCOMPARE(ispellLanguages(SpellEngineSettings::defaults(), LangOption::loEnglish).at(2).name,
                 QStringLiteral("eigen"));
    }

    // Each row gives a piece and the expected code, 0-based offset, length and error word; offset
    // and length are compared only when code is nonzero. Example: in "The hoose is green." the
    // error starts at index 4 and is 5 characters long.
    void checks_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("piece");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("word");
        QTest::newRow("English right") << int(English) << "The house is green." << 0 << 0 << 0 << "";
        QTest::newRow("English wrong") << int(English) << "The hoose is green." << 1 << 4 << 5 << "hoose";
        QTest::newRow("first of two errors") << int(English) << "I saw teh cat and teh dog" << 1 << 6 << 3 << "teh";
        // Offsets count from the start of the whole piece. '<', '>', '(', ')' and '-' end words,
        // so "wrnog" begins at index 16.
        QTest::newRow("delimiters split words") << int(English) << "good<bad>(fine)-wrnog" << 1 << 16 << 5 << "wrnog";
        // The '+' and '*' after the space are not part of the word, so the error starts at index
        // 6, not 4.
        QTest::newRow("leading command characters dropped") << int(English) << "yes +*wrnog" << 1 << 6 << 5 << "wrnog";
        QTest::newRow("a tab separates words") << int(English) << "good\twrnog" << 1 << 5 << 5 << "wrnog";
        // These rows pass only because defaultSpellOptions lets words in capitals and words with
        // digits through; capitalsAndDigitsAreFlaggedWithoutTheOptions checks the opposite.
        QTest::newRow("all capitals pass") << int(English) << "The XQZT unit" << 0 << 0 << 0 << "";
        QTest::newRow("words with digits pass") << int(English) << "Take xq42 now" << 0 << 0 << 0 << "";
        QTest::newRow("German right") << int(German) << "Die Straße ist grün, die Häuser sind groß." << 0 << 0 << 0
                                      << "";
        QTest::newRow("German wrong") << int(German) << "Das Haus ist grüün." << 1 << 13 << 5 << "grüün";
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
        const auto speller = ispell(quint16(language));
        QVERIFY(!speller->isUnavailable());
        // CheckStart and CheckContinued must give the same answer for the same piece, and
        // GetErrorWord must be empty when nothing was found.
        for (const bool start : {true, false}) {
            const CheckResult r = start ? speller->CheckStart(piece) : speller->CheckContinued(piece);
            QCOMPARE(int(r.code), code);
            if (code != 0) {
                QCOMPARE(r.offset, offset);
                QCOMPARE(r.length, length);
            }
            QCOMPARE(speller->GetErrorWord(), word);
        }
        // The conversation is still in step: every answer was read to its end.
        QCOMPARE(speller->CheckStart(QStringLiteral("Hand wrnog")).offset, 5);
    }

    // A whole text is looked up beforehand in one list-mode run; the findings must be the ones the
    // word-by-word conversation gives, suggestions included.
    void preparedTextGivesTheFindingsOfTheConversation_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("text");
        QTest::newRow("English") << int(English)
                                 << "The hoose is green, it's 4th in line.\nTeh NATO unit, xq42 and teh cat\n"
                                    "don't wrnog -wrnog *Zwibble \t tabbed\nHouse HOUSE house hoose";
        QTest::newRow("German") << int(German) << "Die Straße ist grüün.\nÖl und Wasser, Häuser und Hauser.\n";
        // The American dictionary splits words at letters beyond ASCII; "ve" is listed twice.
        QTest::newRow("English with letters it splits") << int(English) << "A naïve café, voilà.\nThe ve and vx.";
        QTest::newRow("English with letters it splits, alone") << int(English) << "A naïve idea";
        // More distinct words than one chunk of the list run's input holds.
        QTest::newRow("English, many distinct words") << int(English) << manyDistinctWords();
    }
    /** Some 6,000 dictionary words, every 97th with two letters swapped, twelve to a line. */
    static QString manyDistinctWords()
    {
        // Reads the system's hunspell English word list directly; when it cannot be opened, the
        // row's text is a single short phrase instead.
        QFile dic(QStringLiteral("/usr/share/hunspell/en_US.dic"));
        if (!dic.open(QIODevice::ReadOnly))
            return QStringLiteral("missing en_US.dic");
        // The first line of the file holds the entry count and is skipped.
        dic.readLine();
        QString text;
        int n = 0;
        while (!dic.atEnd() && n < 6000) {
            // Each entry is cut at '/', which drops the affix flags after it.
            QString w = QString::fromUtf8(dic.readLine()).trimmed().section(u'/', 0, 0);
            // Only all-letter words of at least four characters are kept, so the swap below always
            // has letters at positions 1 and 2 to exchange.
            if (w.size() < 4 || !std::all_of(w.cbegin(), w.cend(), [](QChar c) { return c.isLetter(); }))
                continue;
            // n counts kept words, so the 97th, 194th and so on are altered: 61 of the 6,000
            // words.
            if (++n % 97 == 0)
                std::swap(w[1], w[2]);
            // Every twelfth word ends a line.
            text += w + (n % 12 == 0 ? u'\n' : u' ');
        }
        return text;
    }
    void preparedTextGivesTheFindingsOfTheConversation()
    {
        QFETCH(int, language);
        QFETCH(QString, text);
        ProgramFolder folder;
        // Turns findings into "line:column word suggestions" strings, so a mismatch prints
        // readable text.
        auto describe = [](const QList<SpellFinding> &findings) {
            QStringList out;
            for (const SpellFinding &f : findings)
                out << QStringLiteral("%1:%2 %3 %4").arg(f.line).arg(f.column).arg(f.word, f.suggestions.join(u','));
            return out;
        };
        // The conversation alone: line by line, as checkText walks, without the look-up beforehand.
        QList<SpellFinding> expected;
        {
            const auto speller = ispell(quint16(language));
            const QStringList lines = text.split(u'\n');
            for (int n = 0; n < lines.size(); ++n) {
                qsizetype pos = 0;
                for (bool first = true; pos < lines[n].size(); first = false) {
                    const QString piece = lines[n].mid(pos);
                    // The first piece of a line goes to CheckStart and later pieces go to
                    // CheckContinued, as a caller walking the text would do.
                    const CheckResult r = first ? speller->CheckStart(piece) : speller->CheckContinued(piece);
                    if (r.code == SpellReturnCode::srNoErrors)
                        break;
                    SpellFinding f{n + 1, int(pos + r.offset + 1), speller->GetErrorWord(), r.code, {}};
                    speller->GetSuggestions(f.word, f.suggestions);
                    expected << f;
                    // Moving past the word's length keeps the same word from being reported twice.
                    pos += r.offset + r.length;
                }
            }
        }
        // A fresh speller, so nothing the conversation above learned can help checkText.
        const auto speller = ispell(quint16(language));
        const QList<SpellFinding> prepared = checkText(*speller, text, false);
        // Guards against comparing two empty lists, which would pass without testing anything.
        QVERIFY(!expected.isEmpty());
        QCOMPARE(describe(prepared), describe(expected));
    }

    // Offsets are within the piece itself. "The hou" ends in a fragment at index 4, and "green
    // hoose" repeats part of the prepared text, with "hoose" at index 6.
    void piecesOutsideThePreparedTextAreAskedAbout_data()
    {
        QTest::addColumn<QString>("piece");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("length");
        QTest::newRow("the end of a word of the text") << "ouse is green" << 0 << 4;
        QTest::newRow("the start of a word of the text") << "The hou" << 4 << 3;
        QTest::newRow("another text") << "A wrnog here" << 2 << 5;
        QTest::newRow("a piece of the text itself") << "green hoose" << 6 << 5;
    }
    void piecesOutsideThePreparedTextAreAskedAbout()
    {
        QFETCH(QString, piece);
        QFETCH(int, offset);
        QFETCH(int, length);
        ProgramFolder folder;
        const auto speller = ispell(English);
        speller->prepare(QStringLiteral("The house is green\nThe house is green hoose"));
        // Asking twice checks that the first answer leaves nothing behind that changes the second.
        for (int round = 0; round < 2; ++round) {
            const CheckResult r = speller->CheckStart(piece);
            QCOMPARE(r.code, SpellReturnCode::srUnknownInputWord);
            QCOMPARE(r.offset, offset);
            QCOMPARE(r.length, length);
        }
    }

    void wordsAddedOrIgnoredAfterPreparingAreAccepted()
    {
        ProgramFolder folder;
        const auto speller = ispell(English);
        // prepare looks the three words up ahead of time; AddWord and IgnoreAlways made afterwards
        // must still win over that earlier look-up.
        speller->prepare(QStringLiteral("Zwibble Zwobble Zwubble"));
        QCOMPARE(speller->CheckStart(QStringLiteral("Zwibble")).code, SpellReturnCode::srUnknownInputWord);
        speller->AddWord(QStringLiteral("Zwibble"));
        speller->IgnoreAlways(QStringLiteral("Zwobble"));
        // Only the third word is left unknown. "Zwibble" and "Zwobble" take indexes 0 to 14, and
        // "Zwubble" starts at 16.
        QCOMPARE(speller->CheckStart(QStringLiteral("Zwibble Zwobble Zwubble")).offset, 16);
        // Preparing again with the two accepted words must not bring back their earlier verdict.
        speller->prepare(QStringLiteral("Zwibble Zwobble"));
        QCOMPARE(speller->CheckStart(QStringLiteral("Zwibble Zwobble")).code, SpellReturnCode::srNoErrors);
    }

    void capitalsAndDigitsAreFlaggedWithoutTheOptions()
    {
        ProgramFolder folder;
        // An empty option set, unlike the default one that ispell() uses, so all-capital words and
        // words with digits are reported.
        const auto speller = factory(10000, {}).create(English, SpellerType::sptISpell);
        QCOMPARE(speller->CheckStart(QStringLiteral("XQZT")).code, SpellReturnCode::srUnknownInputWord);
        QCOMPARE(speller->CheckStart(QStringLiteral("xq42")).code, SpellReturnCode::srUnknownInputWord);
    }

    void manyWordsInOnePiece()
    {
        ProgramFolder folder;
        const auto speller = ispell(English);
        // 400 copies of a 23-character phrase give 9,200 characters, so the error sits at offset
        // 9200 of one long piece.
        QString piece = QStringLiteral("the house is green and ").repeated(400);
        const int offset = int(piece.size());
        piece += QStringLiteral("wrnog tail");
        const CheckResult r = speller->CheckStart(piece);
        QCOMPARE(r.code, SpellReturnCode::srUnknownInputWord);
        QCOMPARE(r.offset, offset);
        // What follows "wrnog" is " tail", which holds no error.
        QCOMPARE(speller->CheckContinued(piece.mid(offset + 5)).code, SpellReturnCode::srNoErrors);
    }

    void suggestions()
    {
        ProgramFolder folder;
        const auto en = ispell(English);
        QCOMPARE(en->CheckStart(QStringLiteral("speling")).code, SpellReturnCode::srUnknownInputWord);
        // The list is filled beforehand to show that GetSuggestions replaces its content rather
        // than appending to it.
        QStringList list{QStringLiteral("stale")};
        en->GetSuggestions(en->GetErrorWord(), list);
        QVERIFY2(list.contains(QStringLiteral("spelling")), qPrintable(list.join(u',')));
        QVERIFY(!list.contains(QStringLiteral("stale")));
        for (const QString &s : std::as_const(list))
            QVERIFY(!s.startsWith(u' ') && !s.isEmpty());

        const auto de = ispell(German);
        QCOMPARE(de->CheckStart(QStringLiteral("grüün")).code, SpellReturnCode::srUnknownInputWord);
        // The same list is reused; the German call must leave exactly one suggestion.
        de->GetSuggestions(de->GetErrorWord(), list);
        QCOMPARE(list, QStringList{QStringLiteral("grün")});
    }

    // The words go out in the character set the configuration names, so umlauts reach ispell as it
    // reads them, in Latin-1 and in UTF-8 alike.
    void charsetOfTheConfiguration_data()
    {
        QTest::addColumn<QString>("cmd");
        QTest::addColumn<QString>("charset");
        QTest::newRow("Latin-1") << "ispell -a -d ngerman -Tlatin1"
                                 << "iso-8859-1";
        // The character set name is matched regardless of case.
        QTest::newRow("Latin-1 in capitals") << "ispell -a -d ngerman -Tlatin1"
                                             << "ISO-8859-1";
        QTest::newRow("UTF-8") << "ispell -a -d ngerman -Tutf8"
                               << "UTF-8";
    }
    void charsetOfTheConfiguration()
    {
        QFETCH(QString, cmd);
        QFETCH(QString, charset);
        ProgramFolder folder;
        writeIni(folder, QStringLiteral("de"),
                 {QStringLiteral("[Deutsch]"), QStringLiteral("Cmd=") + cmd, QStringLiteral("Charset=") + charset});
        // The section has no LangNo, so the speller is created for language 0 and picked by its
        // section name, which also becomes its display name.
        const auto speller = factory().create(0, SpellerType::sptISpell, QStringLiteral("Deutsch"));
        QVERIFY(!speller->isUnavailable());
        QCOMPARE(speller->displayName(), QStringLiteral("Deutsch"));
        QCOMPARE(speller->CheckStart(QStringLiteral("Die Straße ist grün, die Häuser sind groß.")).code,
                 SpellReturnCode::srNoErrors);
        // "Öl" must be accepted, so the error is "grüün" at index 7, after "Öl ist ".
        const CheckResult r = speller->CheckStart(QStringLiteral("Öl ist grüün"));
        QCOMPARE(r.code, SpellReturnCode::srUnknownInputWord);
        QCOMPARE(r.offset, 7);
        QStringList list;
        speller->GetSuggestions(speller->GetErrorWord(), list);
        QCOMPARE(list, QStringList{QStringLiteral("grün")});
    }

    // ispell keeps added words in its HOME, which is the ispell folder of the program folder; it
    // saves them at once, so the next ispell knows them. The program's own HOME stays as it was.
    void addedWordsAreSavedInTheIspellFolderAndHomeStaysUnchanged()
    {
        ProgramFolder folder;
        // HOME is read once here and compared during and after the run, to show the speller never
        // changes it for the test's own process.
        const QByteArray home = qgetenv("HOME");
        // The file in the ispell folder where ispell saves words added to the American dictionary.
        const QString saved = folder.path(QStringLiteral("ispell/.ispell_american"));
        {
            const auto speller = ispell(English);
            QVERIFY(!speller->isUnavailable());
            QCOMPARE(qgetenv("HOME"), home);
            QCOMPARE(speller->CheckStart(QStringLiteral("Examorax")).code, SpellReturnCode::srUnknownInputWord);
            speller->AddWord(QStringLiteral("Examorax"));
            QCOMPARE(speller->CheckStart(QStringLiteral("Examorax works")).code, SpellReturnCode::srNoErrors);
            // The file must exist while the speller is still alive, right after AddWord.
            QVERIFY(QFile::exists(saved));
        }
        QVERIFY(QFile(saved).open(QIODevice::ReadOnly));
        QFile file(saved);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains("Examorax"));
        // A new speller, created after the first one is destroyed, accepts the word from the saved
        // file.
        QCOMPARE(ispell(English)->CheckStart(QStringLiteral("Examorax")).code, SpellReturnCode::srNoErrors);
        QCOMPARE(qgetenv("HOME"), home);
    }

    void theIspellFolderStandsInTheCommandLine()
    {
        ProgramFolder folder;
        writeIni(folder, QStringLiteral("en"),
                 {QStringLiteral("[Own words]"), QStringLiteral("LangNo=0"),
                  QStringLiteral("Cmd=ispell -a -d american -p %unired%ISPELL/en/words")});
        const auto speller = factory().create(0, SpellerType::sptISpell, QStringLiteral("Own words"));
        // commandLine exists only on TISpeller, so the generic speller is cast. A failed cast
        // gives null and fails the QVERIFY.
        auto *is = dynamic_cast<TISpeller *>(speller.get());
        QVERIFY(is && !is->isUnavailable());
        const QString ispellFolder = QDir::cleanPath(folder.path(QStringLiteral("ispell")));
        QCOMPARE(is->commandLine(), QStringLiteral("ispell -a -d american -p ") + ispellFolder + "/en/words");
        is->AddWord(QStringLiteral("Zwobbel"));
        QCOMPARE(is->CheckStart(QStringLiteral("Zwobbel")).code, SpellReturnCode::srNoErrors);
        // Adding a word writes the personal word list named after -p under the ispell folder.
        QVERIFY(QFile::exists(ispellFolder + QStringLiteral("/en/words")));
    }

    void ignoreAlwaysAndChangeAlwaysLastForTheSpeller()
    {
        ProgramFolder folder;
        const auto speller = ispell(English);
        speller->IgnoreAlways(QStringLiteral("Zwibble"));
        QCOMPARE(speller->CheckStart(QStringLiteral("A Zwibble, a Zwibble")).code, SpellReturnCode::srNoErrors);
        // IgnoreAlways lasts only for that speller object; a new speller flags the word again.
        QCOMPARE(ispell(English)->CheckStart(QStringLiteral("Zwibble")).code, SpellReturnCode::srUnknownInputWord);

        // ChangeOnce does not make later checks return a change, so "teh" is still reported as an
        // unknown word.
        speller->ChangeOnce(QStringLiteral("teh"), QStringLiteral("the"));
        QCOMPARE(speller->CheckStart(QStringLiteral("teh end")).code, SpellReturnCode::srUnknownInputWord);
        speller->ChangeAlways(QStringLiteral("recieve"), QStringLiteral("receive"));
        const CheckResult r = speller->CheckStart(QStringLiteral("We recieve it"));
        // After ChangeAlways, the misspelling comes back as srReturningChangeAlways at its offset.
        // GetChangeText gives the replacement and GetErrorWord the word found.
        QCOMPARE(r.code, SpellReturnCode::srReturningChangeAlways);
        QCOMPARE(r.offset, 3);
        QCOMPARE(speller->GetChangeText(), QStringLiteral("receive"));
        QCOMPARE(speller->GetErrorWord(), QStringLiteral("recieve"));
        // A later check whose word has no change-always entry clears GetChangeText.
        speller->CheckStart(QStringLiteral("teh"));
        QVERIFY(speller->GetChangeText().isEmpty());
    }

    void wordsOfSixtyFiveCharacters()
    {
        ProgramFolder folder;
        const auto speller = ispell(English);
        // 20 letters three times plus 5 gives 65 characters; the error must be reported whole,
        // with length 65 at offset 2.
        const QString word = QStringLiteral("supercalifragilistic").repeated(3) + QStringLiteral("abcde");
        QCOMPARE(word.size(), 65);
        const CheckResult r = speller->CheckStart(QStringLiteral("A ") + word + QStringLiteral(" here"));
        QCOMPARE(r.code, SpellReturnCode::srUnknownInputWord);
        QCOMPARE(r.offset, 2);
        QCOMPARE(r.length, 65);
        QCOMPARE(speller->GetErrorWord(), word);
        speller->AddWord(word);
        QCOMPARE(speller->CheckStart(word).code, SpellReturnCode::srNoErrors);
        QVERIFY(!speller->isUnavailable());
    }

    void languageWithoutIspellDictionaryFindsNothing()
    {
        ProgramFolder folder;
        // Neither language has an ispell dictionary. The speller is unavailable and reports no
        // errors rather than flagging every word.
        for (const quint16 language : {quint16(1049), quint16(0)}) {
            const auto speller = ispell(language);
            QVERIFY(speller->isUnavailable());
            QCOMPARE(speller->CheckStart(QStringLiteral("xqzzt")).code, SpellReturnCode::srNoErrors);
        }
        // No ispell on PATH: no ispell language at all.
        QTemporaryDir empty;
        // PATH is restored before the QVERIFYs, because a failed QVERIFY returns at once and would
        // leave PATH pointing at the empty folder for later tests.
        const QByteArray old = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(empty.path()));
        const bool none = ispellLanguages(SpellEngineSettings::defaults(), LangOption::loEnglish).isEmpty();
        const bool unavailable = ispell(English)->isUnavailable();
        qputenv("PATH", old);
        QVERIFY(none);
        QVERIFY(unavailable);
    }

    // An ispell that hangs or dies makes the speller unavailable within the timeout; the program
    // never waits on it for good, and later calls return at once.
    void brokenIspellNeverBlocks_data()
    {
        // Each script is run by /bin/sh as ispell. The rows hang or exit before the banner, after
        // it, or in the middle of the first answer.
        QTest::addColumn<QString>("script");
        QTest::newRow("hangs before its banner") << "exec sleep 60";
        QTest::newRow("hangs after its banner") << "echo '@(#) International Ispell Version 3.4'\nexec sleep 60";
        // The script reads two input lines, then prints an answer line without its end and sleeps.
        QTest::newRow("answers half a line, then hangs")
            << "echo '@(#) International Ispell Version 3.4'\nread a\nread b\nprintf '& wrnog 1 0: wr'\nexec sleep 60";
        QTest::newRow("dies after its banner") << "echo '@(#) International Ispell Version 3.4'\nexit 0";
        QTest::newRow("dies at once") << "exit 3";
        QTest::newRow("dies during the first answer")
            << "echo '@(#) International Ispell Version 3.4'\nread a\nread b\nprintf '& wrnog 1 0: wrong\\n'\nexit 0";
    }
    void brokenIspellNeverBlocks()
    {
        QFETCH(QString, script);
        ProgramFolder folder;
        QTemporaryDir bin;
        const QString path = bin.filePath(QStringLiteral("ispell"));
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("#!/bin/sh\n" + script.toUtf8() + "\n");
        }
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The temporary bin folder comes first on PATH until the test ends, so the factory starts
        // this script rather than a real ispell.
        PathFirst first(bin.path());

        QElapsedTimer t;
        t.start();
        // A 300 ms timeout; all the calls below together must finish under 4,000 ms.
        const auto speller = factory(300).create(English, SpellerType::sptISpell);
        const CheckResult r = speller->CheckStart(QStringLiteral("wrnog words"));
        QCOMPARE(r.code, SpellReturnCode::srNoErrors);
        QVERIFY(speller->isUnavailable());
        QVERIFY(speller->GetErrorWord().isEmpty());
        // The list is filled beforehand to show that GetSuggestions clears it even with no
        // process.
        QStringList list{QStringLiteral("old")};
        speller->GetSuggestions(QStringLiteral("wrnog"), list);
        QVERIFY(list.isEmpty());
        // AddWord and IgnoreAlways on an unavailable speller must return without waiting.
        speller->AddWord(QStringLiteral("wrnog"));
        speller->IgnoreAlways(QStringLiteral("wrnog"));
        QCOMPARE(speller->CheckContinued(QStringLiteral("more wrnog")).code, SpellReturnCode::srNoErrors);
        QVERIFY2(t.elapsed() < 4000, qPrintable(QString::number(t.elapsed())));
    }
};

QTEST_GUILESS_MAIN(TestIspellSpeller)
#include "test_ispell_speller.moc"
