/*
 * Table-driven Qt tests for the helpers that prepare field text in the composer. They cover
 * turning characters into numeric character references and back, putting the html marker at the
 * start of a field or taking it away, and folding line breaks into blanks. QTest runs each _data
 * slot first to build named rows, then runs the slot of the same name once per row, which fetches
 * the columns and compares one helper call with the expected column. A separate slot checks that
 * decoding undoes encoding for a mixed text.
 */
#include <QTest>

#include "questionnaire/core/CharacterReferences.h"
#include "composer/core/FieldText.h"

using namespace examora;
using namespace examora::composer;

// QTest runs every private slot as a test case, and a slot ending in _data only supplies rows to
// its partner.
class TestFieldText : public QObject
{
    Q_OBJECT

private slots:
    // These rows pin which characters withCharacterReferences writes as &#N;. π (960) and
    // characters beyond the first plane are referenced, while Latin-1 and the Windows-1252
    // characters above 255 are kept as they are.
    void referencesFromCharacters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("referenced");
        QTest::newRow("pi") << QStringLiteral("π r²") << QStringLiteral("&#960; r²");
        QTest::newRow("Latin-1 stays") << QStringLiteral("café ÿ") << QStringLiteral("café ÿ");
        // Above 255 but in Windows-1252: the file holds them as they are.
        QTest::newRow("Windows-1252 above 255")
            << QStringLiteral("€ … “x” ‚ – Ÿ œ ™") << QStringLiteral("€ … “x” ‚ – Ÿ œ ™");
        // A character beyond the first plane is referenced by its whole code point, not by its two
        // UTF-16 halves: U+1F600 is 65536 + 62976 = 128512.
        QTest::newRow("beyond the first plane") << QStringLiteral("a😀b𝔸") << QStringLiteral("a&#128512;b&#120120;");
        // U+0080 becomes &#128; while U+0081 is left as it is.
        QTest::newRow("C1 control without a byte") << QStringLiteral("\u0080\u0081") << QStringLiteral("&#128;\u0081");
        // A high surrogate with no low half after it forms no code point, so it is written as
        // U+FFFD, which is 65533.
        QTest::newRow("lone surrogate") << QString(QChar(0xD83D)) + QStringLiteral("x") << QStringLiteral("&#65533;x");
        // The ampersand of an existing numeric or named reference is not escaped again, so
        // references are never doubled.
        QTest::newRow("existing reference stays") << QStringLiteral("&#960; &amp;") << QStringLiteral("&#960; &amp;");
    }
    void referencesFromCharacters()
    {
        QFETCH(QString, text);
        QFETCH(QString, referenced);
        QCOMPARE(questionnaire::withCharacterReferences(text), referenced);
    }

    // Rows for withoutCharacterReferences. Decimal and hexadecimal references, with x or X, become
    // characters with or without a closing semicolon, and anything that names no valid character
    // stays exactly as written.
    void charactersFromReferences_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("characters");
        QTest::newRow("decimal") << QStringLiteral("&#960;r") << QStringLiteral("πr");
        QTest::newRow("hexadecimal x") << QStringLiteral("&#x3c0;") << QStringLiteral("π");
        QTest::newRow("hexadecimal X, no semicolon") << QStringLiteral("&#X3C0 r") << QStringLiteral("π r");
        // Without a semicolon the number ends at the first non-digit, and that character, here the
        // blank, is kept.
        QTest::newRow("blank behind the number stays") << QStringLiteral("&#960 r") << QStringLiteral("π r");
        // Only one semicolon belongs to the reference, so the second one remains as ordinary text.
        QTest::newRow("doubled semicolon leaves one") << QStringLiteral("&#960;;") << QStringLiteral("π;");
        QTest::newRow("beyond the first plane") << QStringLiteral("&#128512;&#x1F600;") << QStringLiteral("😀😀");
        // 1114111 is 0x10FFFF, the highest code point, and is still accepted.
        QTest::newRow("last code point") << QStringLiteral("&#1114111;") << QString::fromUcs4(U"\U0010FFFF");
        QTest::newRow("leading zeros") << QStringLiteral("&#0000000000960;") << QStringLiteral("π");
        // Values 128 to 159 decode to Windows-1252 characters: 128 gives €, 150 gives – and 0x85
        // (133) gives ….
        QTest::newRow("128 to 159 as browsers read them")
            << QStringLiteral("&#128;&#150;&#x85;") << QStringLiteral("€–…");
        QTest::newRow("Latin-1") << QStringLiteral("&#233;") << QStringLiteral("é");
        // Zero, values above 0x10FFFF (1114112) and surrogate values (55357 is 0xD83D) name no
        // character, so those references stay as text.
        QTest::newRow("zero stays") << QStringLiteral("&#0;a&#x0;") << QStringLiteral("&#0;a&#x0;");
        QTest::newRow("beyond U+10FFFF stays")
            << QStringLiteral("&#1114112;&#x110000;") << QStringLiteral("&#1114112;&#x110000;");
        // A run that a 32-bit number would wrap to 960 (4294968256 = 2^32 + 960).
        QTest::newRow("wrapping run stays") << QStringLiteral("&#4294968256;") << QStringLiteral("&#4294968256;");
        QTest::newRow("overlong run stays")
            << QStringLiteral("&#99999999999999999999999;") << QStringLiteral("&#99999999999999999999999;");
        QTest::newRow("surrogate stays") << QStringLiteral("&#55357;&#xDE00;") << QStringLiteral("&#55357;&#xDE00;");
        // An ampersand and hash with no digits behind them, including a bare &#x, is not a
        // reference.
        QTest::newRow("no digits stay") << QStringLiteral("&#;&#x;&# &#") << QStringLiteral("&#;&#x;&# &#");
        QTest::newRow("named and plain text stay")
            << QStringLiteral("a &amp; b & #1") << QStringLiteral("a &amp; b & #1");
        // A reference that is left as text does not end the scan, so the next valid reference is
        // still decoded.
        QTest::newRow("after an invalid one") << QStringLiteral("&#0;&#960;") << QStringLiteral("&#0;π");
    }
    void charactersFromReferences()
    {
        QFETCH(QString, text);
        QFETCH(QString, characters);
        QCOMPARE(questionnaire::withoutCharacterReferences(text), characters);
    }

    // Round trip over characters the encoder treats differently: Ł and ó, € kept as it is, and π
    // and an emoji turned into references.
    void referencesGoBothWays()
    {
        const QString text = QStringLiteral("Łódź € 😀 π");
        QCOMPARE(questionnaire::withoutCharacterReferences(questionnaire::withCharacterReferences(text)), text);
    }

    // Rows for switchedHtml(text, down). Down puts the marker in front and the caret just behind
    // its 11 characters, up removes the marker and reports caret -1, and changes false expects no
    // result.
    void htmlSwitch_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("down");
        QTest::addColumn<bool>("changes");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("caret");
        QTest::newRow("down puts the marker in front") << "Paris" << true << true << "<!--html-->Paris" << 11;
        QTest::newRow("down on an empty field") << "" << true << true << "<!--html-->" << 11;
        QTest::newRow("up takes it away") << "<!--html--><b>x</b>" << false << true << "<b>x</b>" << -1;
        // The marker is matched without regard to case.
        QTest::newRow("capitals count") << "<!--HTML-->Lisbon" << false << true << "Lisbon" << -1;
        // Nothing changes when the switch asks for the state the field already has, or when the
        // marker is not at the very first character.
        QTest::newRow("down on a marked field") << "<!--Html-->x" << true << false << "" << -1;
        QTest::newRow("up on a plain field") << "Paris" << false << false << "" << -1;
        QTest::newRow("marker not at the start") << " <!--html-->x" << false << false << "" << -1;
    }
    void htmlSwitch()
    {
        QFETCH(QString, text);
        QFETCH(bool, down);
        QFETCH(bool, changes);
        // An empty optional means the field stays as it is, which is why result and caret are only
        // checked when a value is present.
        const std::optional<SwitchedHtml> switched = switchedHtml(text, down);
        QCOMPARE(switched.has_value(), changes);
        if (switched) {
            QTEST(switched->text, "result");
            QTEST(switched->caret, "caret");
        }
    }

    // Rows for singleLine: each line break becomes one blank, so an empty line between two lines
    // gives two blanks.
    void lineBreaksBecomeBlanks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("line");
        QTest::newRow("LF") << "one\ntwo"
                            << "one two";
        // CR LF counts as one break, not two.
        QTest::newRow("CR LF is one break") << "one\r\ntwo"
                                            << "one two";
        QTest::newRow("CR") << "one\rtwo"
                            << "one two";
        QTest::newRow("empty line between") << "one\r\n\r\ntwo"
                                            << "one  two";
        // The paragraph and line separators U+2029 and U+2028 count as breaks, while a no-break
        // space and a tab do not.
        QTest::newRow("editor separators") << QStringLiteral("one\u2029two\u2028three") << "one two three";
        QTest::newRow("no break") << QStringLiteral("a\u00a0b\tc") << QStringLiteral("a\u00a0b\tc");
    }
    void lineBreaksBecomeBlanks()
    {
        QFETCH(QString, text);
        QTEST(singleLine(text), "line");
    }
};

QTEST_GUILESS_MAIN(TestFieldText)
#include "test_fieldtext.moc"
