/*
 * Checks the plain functions behind spelling without starting any speller. These cover mapping
 * charset names and language identifiers to the numbers of the charset tables, decoding bytes by
 * code page, encoding words for an ispell charset, ConvTable replacement and blanking of HTML
 * tags. They also cover the two word splitters, numbering of distinct words and the word-option
 * tests. Each table-driven slot pairs a _data function of rows with a slot that fetches one row
 * and compares the results.
 */
#include <QTest>

#include "spelling/core/CharsetTables.h"
#include "spelling/core/ConvTable.h"
#include "spelling/core/HtmlTags.h"
#include "spelling/core/SpellTypes.h"
#include "spelling/core/SpellWords.h"

using namespace examora::spelling;
namespace cs = examora::spelling::charsets;

class TestSpellTables : public QObject
{
    Q_OBJECT

private slots:
    // Names are matched whole and regardless of case. A name that is unknown, empty or only a
    // prefix of a known name gets charset 1 and code page 1252.
    void charsetNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("charset");
        QTest::addColumn<int>("codePage");
        QTest::newRow("koi8-r") << "koi8-r" << 204 << 1251;
        QTest::newRow("iso-ir-111") << "iso-ir-111" << 204 << 1251;
        // UTF-8 gets code page 1200, the one that the toUnicode rows below decode as UTF-16.
        QTest::newRow("UTF-8") << "UTF-8" << 1 << 1200;
        QTest::newRow("utf-8 in small letters") << "utf-8" << 1 << 1200;
        QTest::newRow("macroman") << "macroman" << 77 << 2;
        QTest::newRow("iso-8859-1") << "iso-8859-1" << 0 << 1252;
        QTest::newRow("iso-8859-2") << "iso-8859-2" << 238 << 1250;
        QTest::newRow("iso-8859-9") << "iso-8859-9" << 162 << 1254;
        QTest::newRow("iso-8859-10") << "iso-8859-10" << 186 << 1257;
        QTest::newRow("iso-8859-13") << "iso-8859-13" << 186 << 1257;
        QTest::newRow("ISO-8859-13 in capitals") << "ISO-8859-13" << 186 << 1257;
        QTest::newRow("a prefix of a known name is unknown") << "iso-8859" << 1 << 1252;
        QTest::newRow("unknown") << "ebcdic" << 1 << 1252;
        QTest::newRow("empty") << "" << 1 << 1252;
    }
    void charsetNames()
    {
        QFETCH(QString, name);
        QFETCH(int, charset);
        QFETCH(int, codePage);
        QCOMPARE(cs::charsetOfName(name), charset);
        QCOMPARE(cs::codePageOfName(name), codePage);
    }

    // Languages missing from the table, or without an ANSI code page, get code page 1252 and
    // charset 0, unlike the charset 1 given to unknown names above.
    void languages_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("codePage");
        QTest::addColumn<int>("charset");
        QTest::newRow("German (Germany)") << 1031 << 1252 << 0;
        QTest::newRow("German (Austria)") << 3079 << 1252 << 0;
        QTest::newRow("Russian") << 1049 << 1251 << 204;
        QTest::newRow("Polish") << 1045 << 1250 << 238;
        QTest::newRow("Greek") << 1032 << 1253 << 161;
        QTest::newRow("Turkish") << 1055 << 1254 << 162;
        QTest::newRow("Serbian in Latin letters") << 2074 << 1250 << 238;
        QTest::newRow("Serbian in Cyrillic letters") << 3098 << 1251 << 204;
        QTest::newRow("Lithuanian") << 1063 << 1257 << 186;
        QTest::newRow("Chinese (Taiwan)") << 1028 << 950 << 136;
        QTest::newRow("Chinese (PRC)") << 2052 << 936 << 134;
        QTest::newRow("Hindi has no ANSI code page") << 1081 << 1252 << 0;
        QTest::newRow("Georgian has no ANSI code page") << 1079 << 1252 << 0;
        QTest::newRow("no such identifier") << 0x7777 << 1252 << 0;
    }
    void languages()
    {
        QFETCH(int, language);
        QFETCH(int, codePage);
        QFETCH(int, charset);
        QCOMPARE(cs::codePageOfLanguage(quint16(language)), codePage);
        QCOMPARE(cs::charsetOfLanguage(quint16(language)), charset);
    }

    // languageName gives English, native, localized or three-letter forms, and an empty string for
    // an unknown identifier. languageOf accepts '_' or '-' and a trailing ".UTF-8".
    // defaultSublanguage maps German (Austria) to German (Germany).
    void languageNames()
    {
        QCOMPARE(cs::languageName(1031, LangOption::loEnglish), QStringLiteral("German (Germany)"));
        QCOMPARE(cs::languageName(1031, LangOption::loNative), QStringLiteral("Deutsch (Deutschland)"));
        QCOMPARE(cs::languageName(1031, LangOption::loAbbrev), QStringLiteral("DEU"));
        QCOMPARE(cs::languageName(1033, LangOption::loEnglish), QStringLiteral("English (United States)"));
        QVERIFY(!cs::languageName(1049, LangOption::loLocalized).isEmpty());
        QVERIFY(cs::languageName(0x7777, LangOption::loEnglish).isEmpty());
        QCOMPARE(cs::languageOf(QStringLiteral("de_DE")), quint16(1031));
        QCOMPARE(cs::languageOf(QStringLiteral("en-US")), quint16(1033));
        QCOMPARE(cs::languageOf(QStringLiteral("de_AT.UTF-8")), quint16(3079));
        QCOMPARE(cs::defaultSublanguage(3079), quint16(1031));
    }

    // Each row pairs bytes with the code page to decode them by; empty input gives empty text.
    void toUnicode_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("codePage");
        QTest::addColumn<QString>("text");
        QTest::newRow("Windows-1252 euro and umlaut") << QByteArray("\x80 \xfc", 3) << 1252 << QStringLiteral("€ ü");
        QTest::newRow("Windows-1251") << QByteArray("\xcc\xe8\xf0", 3) << 1251 << QStringLiteral("Мир");
        QTest::newRow("Windows-1250") << QByteArray("\xb3\xf3\xbf", 3) << 1250 << QStringLiteral("łóż");
        QTest::newRow("Macintosh") << QByteArray("\x8a", 1) << 2 << QStringLiteral("ä");
        QTest::newRow("UTF-16") << QByteArray("A\0\xe4\0", 4) << 1200 << QStringLiteral("Aä");
        QTest::newRow("Shift-JIS") << QByteArray("\x82\xa0", 2) << 932 << QStringLiteral("あ");
        QTest::newRow("empty") << QByteArray() << 1252 << QString();
    }
    void toUnicode()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, codePage);
        QFETCH(QString, text);
        QCOMPARE(cs::toUnicode(bytes, codePage), text);
    }

    // ispell's text goes out in the character set its configuration names, not in the Windows code
    // page the table gives for that name: KOI8-R and Windows-1251 put Cyrillic letters at other bytes.
    void ispellCharsetsEncodeByTheirOwnName_data()
    {
        QTest::addColumn<QString>("charset");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("koi8-r") << "koi8-r" << QStringLiteral("мир") << QByteArray("\xcd\xc9\xd2");
        QTest::newRow("iso-8859-5") << "iso-8859-5" << QStringLiteral("мир") << QByteArray("\xdc\xd8\xe0");
        QTest::newRow("iso-8859-2") << "ISO-8859-2" << QStringLiteral("łódź") << QByteArray("\xb3\xf3\x64\xbc");
        QTest::newRow("iso-8859-7") << "iso-8859-7" << QStringLiteral("Ά") << QByteArray("\xb6");
        QTest::newRow("iso-8859-1") << "iso-8859-1" << QStringLiteral("grün") << QByteArray("gr\xfcn");
        QTest::newRow("UTF-8") << "UTF-8" << QStringLiteral("grün") << QByteArray("gr\xc3\xbcn");
        QTest::newRow("macroman") << "macroman" << QStringLiteral("ä") << QByteArray("\x8a");
        // A name the tables do not know falls back to the program's code page, which here gives
        // the same bytes as Latin-1.
        QTest::newRow("unknown: the program's code page")
            << "klingon" << QStringLiteral("grün") << QByteArray("gr\xfcn");
    }
    // Five routes must agree on every row: the free encode and decode functions, ConvTable's
    // convert, and a CharsetCodec built once from the name. Decoding must give back the original
    // word.
    void ispellCharsetsEncodeByTheirOwnName()
    {
        QFETCH(QString, charset);
        QFETCH(QString, word);
        QFETCH(QByteArray, bytes);
        QCOMPARE(cs::encodeForCharset(word, charset), bytes);
        QCOMPARE(ConvTable(charset).convert(word), bytes);
        QCOMPARE(cs::decodeForCharset(bytes, charset), word);
        const cs::CharsetCodec codec(charset);
        QCOMPARE(codec.encode(word), bytes);
        QCOMPARE(codec.decode(bytes), word);
    }

    void convTable_data()
    {
        QTest::addColumn<QStringList>("pairs"); // source, target, source, target, ...
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("converted");
        // Replacements go left to right; with no pairs the word is unchanged.
        QTest::newRow("empty table passes the word") << QStringList{} << "Straße"
                                                     << "Straße";
        // At each position the longest matching source is used. In "Strasssse" the first three 's'
        // become "x", and the last 's' becomes "z" because "se" matches no longer source, giving
        // "Straxze". The capital "S" matches nothing.
        QTest::newRow("longest source wins") << QStringList{"s", "z", "ss", "ß", "sss", "x"} << "Strasssse"
                                             << "Straxze";
        // Scanning resumes after the inserted "aa", so its letters are not replaced again.
        QTest::newRow("continues after the inserted target") << QStringList{"a", "aa", "b", "c"} << "ab"
                                                             << "aac";
        QTest::newRow("sources of two characters only") << QStringList{"ae", "ä", "oe", "ö"} << "Goethe aera"
                                                        << "Göthe ära";
        // Adding the same source twice keeps only the later target.
        QTest::newRow("a later pair replaces the target") << QStringList{"u", "v", "u", "w"} << "uu"
                                                          << "ww";
    }
    void convTable()
    {
        QFETCH(QStringList, pairs);
        QFETCH(QString, word);
        QFETCH(QString, converted);
        ConvTable table;
        for (qsizetype i = 0; i + 1 < pairs.size(); i += 2)
            table.add(pairs[i], pairs[i + 1]);
        QCOMPARE(table.apply(word), converted);
    }

    void utf8EveryUnitOnItsOwn()
    {
        // A table built for UTF-8 replaces first and then encodes, so "ss" is already "ß" when the
        // bytes are made.
        ConvTable table(QStringLiteral("utf-8"));
        table.add(QStringLiteral("ss"), QStringLiteral("ß"));
        QCOMPARE(table.convert(QStringLiteral("Strasse")), QByteArray("Stra\xc3\x9f"
                                                                      "e"));
        // utf8PerUnit encodes each UTF-16 unit on its own; inside the 16-bit range this matches
        // ordinary UTF-8.
        QCOMPARE(utf8PerUnit(QStringLiteral("a\u00e4\u20ac")), QByteArray("a\xc3\xa4\xe2\x82\xac"));
        // A character beyond the 16-bit range: each surrogate becomes three bytes.
        QCOMPARE(utf8PerUnit(QString::fromUcs4(U"\U0001F600")), QByteArray("\xed\xa0\xbd\xed\xb8\x80"));
    }

    // blankTags replaces each tag or comment with spaces of the same length, so offsets in the
    // result match the original text.
    void htmlTags_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("blanked");
        QTest::newRow("bold") << "<b>Wort</b> x"
                              << "   Wort     x";
        QTest::newRow("comment holding a <") << "a<!-- x < y -->b"
                                             << "a              b";
        QTest::newRow("comment holding a >") << "a<!-- x > y -->b"
                                             << "a              b";
        QTest::newRow("script tag") << "a<% if x > 1 %>b"
                                    << "a              b";
        // Tags nest, so the inner "<b>" does not end the outer tag, which closes only at the
        // second '>'.
        QTest::newRow("nested tag") << "a<img alt=<b>>b"
                                    << "a             b";
        QTest::newRow("unclosed tag runs to the end") << "a<b c"
                                                      << "a    ";
        QTest::newRow("unclosed comment runs to the end") << "a<!-- b"
                                                          << "a      ";
        // Line breaks inside a tag stay, so line numbers and columns after the tag are unchanged.
        QTest::newRow("tag over two lines keeps the line break") << "a<b\nc>d"
                                                                 << "a  \n  d";
        // A '>' outside any tag is text and stays.
        QTest::newRow("no tags") << "a > b"
                                 << "a > b";
    }
    void htmlTags()
    {
        QFETCH(QString, text);
        QFETCH(QString, blanked);
        QCOMPARE(html::blankTags(text), blanked);
    }

    void deeplyNestedTagsDoNotExhaustTheStack()
    {
        // 200,000 '<' followed by as many '>' nest that deep. tagEnd from 0 must return 400000,
        // the index just past the last '>', which requires matching every level.
        const QString text = QString(200000, u'<') + QString(200000, u'>') + QStringLiteral("x");
        QCOMPARE(html::tagEnd(text, 0), qsizetype(400000));
    }

    void ispellWords_data()
    {
        QTest::addColumn<QString>("piece");
        QTest::addColumn<QStringList>("words");
        // ispellWords cuts at every character listed here, including '-', '.' and '_'.
        QTest::newRow("delimiters") << "a,b;c:d/e\\f|g\"h[i]j{k}l(m)n+o_p=q`r~s@t&u$v%w^x*y?z#0-1!2.3<4>5"
                                    << QStringList{"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k",
                                                   "l", "m", "n", "o", "p", "q", "r", "s", "t", "u", "v",
                                                   "w", "x", "y", "z", "0", "1", "2", "3", "4", "5"};
        // Digits and an inner apostrophe stay inside the word.
        QTest::newRow("digits and apostrophes belong to words") << "it's 4th" << QStringList{"it's", "4th"};
        QTest::newRow("tabs and line breaks separate") << "ab\tcd\ref\ngh" << QStringList{"ab", "cd", "ef", "gh"};
        QTest::newRow("umlauts") << "Grüße, Welt" << QStringList{"Grüße", "Welt"};
    }
    void ispellWords()
    {
        QFETCH(QString, piece);
        QFETCH(QStringList, words);
        QStringList found;
        for (const WordSpan &w : examora::spelling::ispellWords(piece))
            found << piece.mid(w.start, w.length);
        QCOMPARE(found, words);
    }

    void dictionaryWords_data()
    {
        QTest::addColumn<QString>("piece");
        QTest::addColumn<QStringList>("words");
        // dictionaryWords keeps an apostrophe or hyphen between letters and drops one at a word's
        // edge.
        QTest::newRow("punctuation") << "Hello, world! (yes)" << QStringList{"Hello", "world", "yes"};
        QTest::newRow("inner apostrophe and hyphen")
            << "don't E-Mail 'quoted' -x-" << QStringList{"don't", "E-Mail", "quoted", "x"};
        QTest::newRow("typographic apostrophe") << QStringLiteral("don\u2019t") << QStringList{"don\u2019t"};
        // The dot stays in "z.B." but not after "so" or "Ende".
        QTest::newRow("abbreviation keeps its dot") << "z.B. so. Ende." << QStringList{"z.B.", "so", "Ende"};
        QTest::newRow("digits") << "A4 2024" << QStringList{"A4", "2024"};
    }
    void dictionaryWords()
    {
        QFETCH(QString, piece);
        QFETCH(QStringList, words);
        QStringList found;
        for (const WordSpan &w : examora::spelling::dictionaryWords(piece))
            found << piece.mid(w.start, w.length);
        QCOMPARE(found, words);
    }

    void distinctWordsAreNumberedInOrderOfFirstAppearance()
    {
        // Enough different words for the table to grow several times on the way.
        QString text;
        // Each round adds one new word "w<i>" twice around "same", so the numbers run w0=0,
        // same=1, w0=0, w1=2, same=1, w1=2.
        for (int i = 0; i < 5000; ++i)
            text += QStringLiteral("w%1 same w%1 ").arg(i);
        text += QStringLiteral("Same same");
        DistinctWords distinct(text);
        QList<qsizetype> numbers;
        for (const WordSpan &w : examora::spelling::ispellWords(text))
            numbers << distinct.add(w);
        // 5,000 words "w<i>", plus "same", plus "Same", because comparison is case-sensitive.
        // "Same" is the last new word and gets 5001.
        QCOMPARE(distinct.words().size(), 5000 + 1 + 1);
        QCOMPARE(numbers.mid(0, 6), (QList<qsizetype>{0, 1, 0, 2, 1, 2}));
        QCOMPARE(numbers.last(), 1);                               // "same" again
        QCOMPARE(numbers.at(numbers.size() - 2), qsizetype(5001)); // "Same" differs in case
        // Each number from 0 to the count minus one must have been handed out somewhere in the
        // sequence.
        for (qsizetype n = 0; n < distinct.words().size(); ++n)
            QCOMPARE(numbers.at(numbers.indexOf(n)), n);
        // words() keeps first-appearance order, so entry 2 is the span of "w1" in the text.
        const WordSpan first = distinct.words().at(2);
        QCOMPARE(QStringView(text).mid(first.start, first.length), u"w1");
    }

    void wordOptions()
    {
        // Digits alone do not count as capitals. isRomanNumeral accepts either case and rejects
        // "IIII" and ordinary words made of numeral letters.
        QVERIFY(isAllCaps(u"NATO"));
        QVERIFY(isAllCaps(u"ÄRGER"));
        QVERIFY(!isAllCaps(u"Nato"));
        QVERIFY(!isAllCaps(u"123"));
        QVERIFY(hasDigit(u"B52s"));
        QVERIFY(!hasDigit(u"Bees"));
        QVERIFY(isRomanNumeral(u"XIV"));
        QVERIFY(isRomanNumeral(u"mcmxcix"));
        QVERIFY(!isRomanNumeral(u"IIII"));
        QVERIFY(!isRomanNumeral(u"civil"));
    }

    void engineSettingNames()
    {
        // SpellerTypeName turns the enum's numbers into names, yet spellerTypeFromName refuses
        // "sptOther". The default options are the four lowest bits, 15.
        QCOMPARE(SpellerTypeName(0), QStringLiteral("sptMSOffice"));
        QCOMPARE(SpellerTypeName(1), QStringLiteral("sptISpell"));
        QCOMPARE(SpellerTypeName(7), QStringLiteral("sptOther"));
        QCOMPARE(spellerTypeFromName(QStringLiteral("sptISpell")), std::optional(SpellerType::sptISpell));
        QVERIFY(!spellerTypeFromName(QStringLiteral("sptOther")));
        QCOMPARE(int(defaultSpellOptions()), 1 | 2 | 4 | 8);
    }
};

QTEST_APPLESS_MAIN(TestSpellTables)
#include "test_spell_tables.moc"
