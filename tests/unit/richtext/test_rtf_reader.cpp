/*
 * Drives RtfReader::read through data-driven Qt Test slots. Each *_data slot builds rows of RTF
 * input, mostly by wrapping a body in rtf()'s header with its fixed font and colour table. The
 * matching slot reads each row into a fresh QTextDocument and compares what it finds. Helpers in
 * the anonymous namespace turn one property of a character or block format into a comparable
 * QVariant, and flatten images and top-level tables into lists and strings. The tests cover text
 * and code pages, formats, lists, tables, pictures, notes, sample files and malformed input, and
 * some write the result with RtfWriter and read it back to check it survives.
 */
#include <QBuffer>
#include <QImage>
#include <QRandomGenerator>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

#include "DocumentDump.h"
#include "TestPaths.h"
#include "richtext/core/PlainText.h"
#include "richtext/core/RtfReader.h"
#include "richtext/core/RtfWriter.h"
#include "richtext/core/TextProperties.h"

using namespace examora::richtext;
using namespace examora::richtext::test;

namespace {

// Directory of the sample files such as word2003.rtf. The path comes from the
// EXAMORA_TEST_DATA_DIR definition joined to the subfolder by literal concatenation, so that macro
// must expand to a string literal.
const QString kData = QStringLiteral(EXAMORA_TEST_DATA_DIR "/richtext/");

/** A small RTF document around a body, with a font and a colour table the rows can use. */
QByteArray rtf(const QByteArray &body)
{
    // Font 0 is Arial and the default through \deff0, font 1 is Times New Roman and font 2 is a
    // Symbol font with \fcharset2. Colour index 0 is empty (automatic), so \cf1 is red (#ff0000),
    // \cf2 blue and \cf3 yellow. The brace appended after the body closes the document group, so a
    // row that applies chopped(1) to the result yields truncated input.
    return R"rtf({\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\fswiss\fcharset0 Arial;}{\f1\froman\fcharset0 Times New Roman;}{\f2\fnil\fcharset2 Symbol;}}{\colortbl ;\red255\green0\blue0;\red0\green0\blue255;\red255\green255\blue0;}
)rtf" + body +
           "}";
}

/** What a character format is checked for. */
enum class Char
{
    Family,
    Size,
    Bold,
    Italic,
    Underline,
    Strike,
    Foreground,
    Background,
    Vertical,
    Hidden,
    Protected,
    Disabled,
    Href,
    Caps
};

// Reduces one property of a character format to a value QCOMPARE can check against a row's
// expected QVariant. Bold compares the weight against QFont::Bold, so any heavier weight also
// counts as bold. Foreground and background return the colour's #rrggbb name only when that brush
// property is set and 'none' otherwise, which tells an automatic colour apart from explicit black.
// Href is empty unless the format is an anchor.
QVariant charValue(const QTextCharFormat &f, Char what)
{
    switch (what) {
    case Char::Family:
        // Only the first family is returned, so a row checks the name read from the font table and
        // not any further entries of the list.
        return f.fontFamilies().toStringList().value(0);
    case Char::Size:
        return f.fontPointSize();
    case Char::Bold:
        return f.fontWeight() >= QFont::Bold;
    case Char::Italic:
        return f.fontItalic();
    case Char::Underline:
        return int(f.underlineStyle());
    case Char::Strike:
        return f.fontStrikeOut();
    case Char::Foreground:
        return f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color().name() : QStringLiteral("none");
    case Char::Background:
        return f.hasProperty(QTextFormat::BackgroundBrush) ? f.background().color().name() : QStringLiteral("none");
    case Char::Vertical:
        return int(f.verticalAlignment());
    case Char::Hidden:
        return isHidden(f);
    case Char::Protected:
        return isProtected(f);
    case Char::Disabled:
        return isDisabled(f);
    case Char::Href:
        return f.isAnchor() ? f.anchorHref() : QString();
    case Char::Caps:
        return int(f.fontCapitalization());
    }
    return {};
}

/** What a paragraph is checked for. */
enum class Para
{
    Align,
    Left,
    Right,
    Indent,
    Before,
    After,
    LineHeight,
    Tabs,
    PageBreak,
    Direction
};

// Reduces one property of a block's format in the same way. Margins and indents come back as the
// pixel doubles the reader stored. Line height comes back as 'type:height' so both parts are
// compared at once. Tab stops come back as 'type@position' joined by spaces, in stored order; for
// example a right tab at 384 px gives '1@384'.
QVariant paraValue(const QTextBlock &block, Para what)
{
    const QTextBlockFormat f = block.blockFormat();
    switch (what) {
    case Para::Align:
        return int(f.alignment());
    case Para::Left:
        return f.leftMargin();
    case Para::Right:
        return f.rightMargin();
    case Para::Indent:
        return f.textIndent();
    case Para::Before:
        return f.topMargin();
    case Para::After:
        return f.bottomMargin();
    case Para::LineHeight:
        return QStringLiteral("%1:%2").arg(f.lineHeightType()).arg(f.lineHeight());
    case Para::Tabs: {
        QStringList tabs;
        for (const QTextOption::Tab &t : f.tabPositions())
            tabs << QStringLiteral("%1@%2").arg(int(t.type)).arg(t.position);
        return tabs.join(u' ');
    }
    case Para::PageBreak:
        return int(f.pageBreakPolicy());
    case Para::Direction:
        return int(f.layoutDirection());
    }
    return {};
}

// Reads bytes into doc and returns the same pointer whether or not the input was RTF. A failed
// read is only logged with qWarning, so the caller gets the document as RtfReader left it.
QTextDocument *load(const QByteArray &bytes, QTextDocument *doc)
{
    const RtfReadResult result = RtfReader::read(bytes, doc);
    if (!result.ok())
        qWarning("not read as RTF");
    return doc;
}

// Collects every image format in document order. QTextDocument's block chain also runs through
// table cells, so pictures inside tables are found as well; each fragment whose char format is an
// image format adds one entry.
QList<QTextImageFormat> images(const QTextDocument &doc)
{
    QList<QTextImageFormat> found;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                found << it.fragment().charFormat().toImageFormat();
    return found;
}

// Looks only at direct children of the root frame, so a table nested in a cell is not listed here.
// grid() reaches a nested table through its parent cell, which is why the nested-table rows still
// expect exactly one table.
QList<QTextTable *> tablesIn(const QTextDocument &doc)
{
    QList<QTextTable *> found;
    for (QTextFrame *frame : doc.rootFrame()->childFrames())
        if (auto *t = qobject_cast<QTextTable *>(frame))
            found << t;
    return found;
}

/** A table's cells as "a,b|c,d"; a cell's paragraphs joined by '/', a nested table in brackets. */
QString grid(QTextTable *table)
{
    // Walks the cells by row and column. Inside a cell the frame iterator yields blocks and child
    // frames: a nested table is rendered recursively in brackets, other child frames are skipped,
    // and each block adds its text. For example, two rows 'a','b' and 'c','d' give 'a,b|c,d', and
    // an empty cell gives an empty field, as in ',x,'.
    QStringList rows;
    for (int r = 0; r < table->rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < table->columns(); ++c) {
            QStringList parts;
            const QTextTableCell cell = table->cellAt(r, c);
            for (QTextFrame::iterator it = cell.begin(); !it.atEnd(); ++it) {
                if (auto *inner = qobject_cast<QTextTable *>(it.currentFrame()))
                    parts << "[" + grid(inner) + "]";
                else if (!it.currentFrame())
                    parts << it.currentBlock().text();
            }
            cells << parts.join(u'/');
        }
        rows << cells.join(u',');
    }
    return rows.join(u'|');
}

} // namespace

// Qt Test runs each private slot; a slot X that has an X_data slot runs once per row and fetches
// that row's columns with QFETCH. Every test builds its own QTextDocument, so no state carries
// over between rows or tests.
class TestRtfReader : public QObject
{
    Q_OBJECT

private slots:
    // --- text and code pages ----------------------------------------------------------------------

    void text_data()
    {
        // Each row pairs RTF input with the text blockTexts gives back, in which paragraphs are
        // separated by newlines.
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("expected");

        QTest::newRow("plain") << rtf("Hello") << "Hello";
        QTest::newRow("paragraphs") << rtf(R"(a\par b\par)") << "a\nb";
        QTest::newRow("last paragraph without \\par") << rtf(R"(a\par b)") << "a\nb";
        // \par\par yields an empty middle block, so empty paragraphs are not merged away.
        QTest::newRow("empty paragraphs kept") << rtf(R"(a\par\par b\par)") << "a\n\nb";
        // The first space after \b0 only ends the control word and is dropped; the second space is
        // text, giving 'bold x'.
        QTest::newRow("delimiter space eaten") << rtf(R"(\b bold\b0  x)") << "bold x";
        QTest::newRow("escaped symbols") << rtf(R"(\\\{\})") << "\\{}";
        QTest::newRow("special characters")
            << rtf(R"(\tab|\emdash|\endash|\lquote|\rquote|\ldblquote|\rdblquote|\bullet|\~|\-|\_)")
            << QString::fromUtf16(u"\t|—|–|‘|’|“|”|•|\u00A0|\u00AD|\u2011");
        // \line stays inside the block as U+2028 instead of starting a new block.
        QTest::newRow("line break stays in the paragraph") << rtf(R"(a\line b)") << QString::fromUtf16(u"a\u2028b");
        // CR and LF in the source are not text, so the four pieces run together. Compare the next
        // row, where a backslash directly before the line end acts as \par.
        QTest::newRow("source line ends ignored") << rtf("ab\r\ncd\ref\ngh") << "abcdefgh";
        QTest::newRow("backslash before line end ends a paragraph") << rtf("a\\\r\nb") << "a\nb";
        QTest::newRow("unknown words ignored") << rtf(R"(\foo a\bar5 b\baz-3 c)") << "abc";
        // Reading stops at the brace that closes the first group, so neither 'tail' nor the bold
        // group after it appears.
        QTest::newRow("text after the final brace ignored") << QByteArray(R"({\rtf1 a}tail{\b x})") << "a";
        QTest::newRow("page break ends the paragraph") << rtf(R"(a\page b)") << "a\nb";

        // Hex escapes are decoded through code page 1252, taken from \ansicpg1252 in the header,
        // including bytes that map outside Latin-1.
        QTest::newRow("windows-1252") << rtf(R"(caf\'e9 \'80 \'84x\'93)") << QString::fromUtf16(u"café € „x“");
        // Without any font table, the document's \ansicpg alone picks the code page.
        QTest::newRow("ansicpg without a font")
            << QByteArray(R"({\rtf1\ansi\ansicpg1251 \'cf\'f0\'e8\'e2\'e5\'f2})") << QString::fromUtf16(u"Привет");
        QTest::newRow("UTF-8 code page") << QByteArray(R"({\rtf1\ansi\ansicpg65001 caf\'c3\'a9 \'e2\'82\'ac})")
                                         << QString::fromUtf16(u"café €");
        QTest::newRow("mac character set") << QByteArray(R"({\rtf1\mac \'8a\'9f})") << QString::fromUtf16(u"äü");
        // Each \fcharset value picks the code page named in the row, so the same kind of hex
        // escape reads as a different script per font.
        QTest::newRow("fcharset 161 Greek (1253)")
            << rtf(R"({\fonttbl{\f5\fcharset161 Arial Greek;}}\f5 \'e1\'e2\'e3\f0  abc)")
            << QString::fromUtf16(u"αβγ abc");
        QTest::newRow("fcharset 162 Turkish (1254)")
            << rtf(R"({\fonttbl{\f5\fcharset162 Arial Tur;}}\f5 \'fd\'f0)") << QString::fromUtf16(u"ığ");
        QTest::newRow("fcharset 177 Hebrew (1255)")
            << rtf(R"({\fonttbl{\f5\fcharset177 David;}}\f5 \'f9\'ec\'e5\'ed)") << QString::fromUtf16(u"שלום");
        QTest::newRow("fcharset 178 Arabic (1256)")
            << rtf(R"({\fonttbl{\f5\fcharset178 Arial;}}\f5 \'c7\'e1)") << QString::fromUtf16(u"ال");
        QTest::newRow("fcharset 186 Baltic (1257)")
            << rtf(R"({\fonttbl{\f5\fcharset186 Arial Baltic;}}\f5 \'e0\'e8)") << QString::fromUtf16(u"ąč");
        QTest::newRow("fcharset 204 Cyrillic (1251)")
            << rtf(R"({\fonttbl{\f5\fcharset204 Arial Cyr;}}\f5 \'cc\'e8\'f0)") << QString::fromUtf16(u"Мир");
        QTest::newRow("fcharset 238 East European (1250)")
            << rtf(R"({\fonttbl{\f5\fcharset238 Arial CE;}}\f5 \'9a\'e8\'f8)") << QString::fromUtf16(u"ščř");
        // An explicit \cpg on the font overrides the code page its \fcharset would give.
        QTest::newRow("font code page \\cpg wins")
            << rtf(R"({\fonttbl{\f5\fcharset0\cpg1251 Odd;}}\f5 \'cc)") << QString::fromUtf16(u"М");
        // The font switch inside the group applies only there. The first \'cc is decoded through
        // the font's Cyrillic code page; the second, after the group closes, goes through the
        // document's 1252, giving 'Ì'.
        QTest::newRow("group ends the font's code page")
            << rtf(R"({\fonttbl{\f5\fcharset204 Cyr;}}{\f5 \'cc}\'cc)") << QString::fromUtf16(u"МÌ");

        // Plain letters in the Symbol font (\f2, \fcharset2) are mapped to the characters that
        // font draws, so 'abgpW' reads as Greek. Switching back to \f0 ends the mapping, and 'ab'
        // stays Latin.
        QTest::newRow("symbol charset shows Greek") << rtf(R"(\f2 abgpW\f0  ab)") << QString::fromUtf16(u"αβγπΩ ab");
        // The Symbol mapping is also chosen by the font name alone when no \fcharset is given, and
        // it applies to hex escapes as well as to letters.
        QTest::newRow("font named Symbol without charset")
            << rtf(R"({\fonttbl{\f6 Symbol;}}\f6 m\'b7\'b3\'ae)") << QString::fromUtf16(u"μ•≥→");
        QTest::newRow("symbol font through \\u private use")
            << rtf(R"(\f2 \u-3999?\u-3998?)") << QString::fromUtf16(u"αβ");
        // A charset 2 font other than Symbol leaves letters in the private-use area: 'J' (0x4A)
        // becomes U+F04A.
        QTest::newRow("picture font keeps private use")
            << rtf(R"({\fonttbl{\f6\fcharset2 Wingdings;}}\f6 J)") << QString::fromUtf16(u"\uF04A");

        QTest::newRow("\\u with \\uc1 skips one") << rtf(R"(\u945?\u946?x)") << QString::fromUtf16(u"αβx");
        QTest::newRow("\\u with \\uc0 skips nothing") << rtf(R"(\uc0\u945\u946 x)") << QString::fromUtf16(u"αβx");
        QTest::newRow("\\uc2 skips two hex bytes") << rtf(R"(\uc2\u945\'e1\'e2x)") << QString::fromUtf16(u"αx");
        // -3913 + 65536 = 61623, which is U+F0B7, and -1 + 65536 gives U+FFFF.
        QTest::newRow("negative \\u is +65536") << rtf(R"(\u-3913?\u-1?)") << QString::fromUtf16(u"\uF0B7\uFFFF");
        QTest::newRow("surrogate pair") << rtf(R"(\u-10179?\u-8704?!)") << QString::fromUtf16(u"😀!");
        // A high surrogate that is not followed by a low one becomes U+FFFD instead of an unpaired
        // code unit.
        QTest::newRow("lone surrogate replaced") << rtf(R"(\u-10179?x)") << QString::fromUtf16(u"\uFFFDx");
        QTest::newRow("\\uc belongs to its group") << rtf(R"({\uc2 \u945??}\u946?x)") << QString::fromUtf16(u"αβx");
        // A group boundary ends the pending skip: none of the three fallback characters is taken
        // from the bold group, so 'x' stays.
        QTest::newRow("fallback ends at a group") << rtf(R"(\uc3\u945{\b x})") << QString::fromUtf16(u"αx");
        QTest::newRow("huge \\uc is bounded")
            << rtf(R"(\uc999999999\u945 abcdefghijklmnopqrstuvwxyz)") << QString::fromUtf16(u"αqrstuvwxyz");

        // Double-byte pairs decode together. The trail byte here may be written as an escaped
        // backslash '\\', standing for byte 0x5C, and it must not be read as the start of a
        // control word.
        QTest::newRow("Shift-JIS pairs")
            << rtf(R"({\fonttbl{\f5\fnil\fcharset128 MS Mincho;}}\f5 \'82\'a0\'83\\\'95\\)")
            << QString::fromUtf16(u"あソ表");
        QTest::newRow("Shift-JIS fallback of \\u skipped")
            << rtf(R"({\fonttbl{\f5\fnil\fcharset128 MS Mincho;}}\f5\uc2 \u12354\'82\'a0x)")
            << QString::fromUtf16(u"あx");
        QTest::newRow("GBK (936)") << rtf(R"({\fonttbl{\f5\fcharset134 SimSun;}}\f5 \'d6\'d0\'ce\'c4)")
                                   << QString::fromUtf16(u"中文");
        QTest::newRow("Korean (949)") << rtf(R"({\fonttbl{\f5\fcharset129 Gulim;}}\f5 \'c7\'d1\'b1\'db)")
                                      << QString::fromUtf16(u"한글");
        QTest::newRow("Big5 (950)") << rtf(R"({\fonttbl{\f5\fcharset136 MingLiU;}}\f5 \'a4\'a4)")
                                    << QString::fromUtf16(u"中");

        // Document-level \ansicpg also selects double-byte code pages, for Windows and Mac code
        // pages alike.
        QTest::newRow("Shift-JIS document code page 932")
            << QByteArray(R"({\rtf1\ansi\ansicpg932 \'93\'fa\'96\'7b})") << QString::fromUtf16(u"日本");
        QTest::newRow("Shift-JIS Mac code page 10001")
            << QByteArray(R"({\rtf1\mac\ansicpg10001 \'93\'fa\'96\'7b})") << QString::fromUtf16(u"日本");
        QTest::newRow("Shift-JIS font charset 128")
            << rtf(R"({\fonttbl{\f5\fnil\fcharset128 MS Mincho;}}\f5 \'93\'fa\'96\'7b\f0  x)")
            << QString::fromUtf16(u"日本 x");
        QTest::newRow("Shift-JIS Mac font charset 78")
            << rtf(R"({\fonttbl{\f5\fnil\fcharset78 Osaka;}}\f5 \'93\'fa\'96\'7b)") << QString::fromUtf16(u"日本");
        QTest::newRow("Mac Korean font charset 79")
            << rtf(R"({\fonttbl{\f5\fcharset79 AppleGothic;}}\f5 \'c7\'d1\'b1\'db)") << QString::fromUtf16(u"한글");
        QTest::newRow("Mac simplified Chinese font charset 80")
            << rtf(R"({\fonttbl{\f5\fcharset80 STHeiti;}}\f5 \'d6\'d0\'ce\'c4)") << QString::fromUtf16(u"中文");
        QTest::newRow("Mac traditional Chinese font charset 81")
            << rtf(R"({\fonttbl{\f5\fcharset81 LiHei;}}\f5 \'a4\'a4\'a4\'e5)") << QString::fromUtf16(u"中文");
        QTest::newRow("Mac Greek font charset 85")
            << rtf(R"({\fonttbl{\f5\fcharset85 Helvetica;}}\f5 \'a1\'e1)") << QString::fromUtf16(u"Γα");
        QTest::newRow("Mac Cyrillic code page 10007")
            << QByteArray(R"({\rtf1\ansi\ansicpg10007 \'80\'e0)") << QString::fromUtf16(u"Аа");
        QTest::newRow("Mac Central European font charset 88")
            << rtf(R"({\fonttbl{\f5\fcharset88 Geneva;}}\f5 \'81)") << QString::fromUtf16(u"Ā");
        QTest::newRow("Mac Turkish font charset 86")
            << rtf(R"({\fonttbl{\f5\fcharset86 Geneva;}}\f5 \'da)") << QString::fromUtf16(u"Ğ");
        QTest::newRow("Mac Roman code page 10000")
            << QByteArray(R"({\rtf1\ansi\ansicpg10000 caf\'8e})") << QString::fromUtf16(u"café");
        QTest::newRow("Mac Roman font charset 77")
            << rtf(R"({\fonttbl{\f5\fcharset77 Geneva;}}\f5 caf\'8e\f0  caf\'e9)") << QString::fromUtf16(u"café café");
        // Destinations that hold no body text are skipped whole: style sheet, info, header,
        // footer, footnote separator and any group starting with \*, known or not. Only a, b and c
        // remain.
        QTest::newRow("destinations left out")
            << rtf(R"({\stylesheet{\s0 Normal;}}{\info{\title T}{\author A}}{\header H}{\footer F}a{\ftnsep x}b)"
                   R"({\*\bkmkstart x}{\*\unknowndest X}{\*\generator G;}c)")
            << "abc";
        // A field shows its \fldrslt text; a PAGE instruction alone makes no link and adds no
        // text.
        QTest::newRow("field result without a link")
            << rtf(R"({\field{\*\fldinst PAGE}{\fldrslt 3}} of 5)") << "3 of 5";
        QTest::newRow("field without result") << rtf(R"({\field{\*\fldinst PAGE}}x)") << "x";
        // An EQ instruction without a result is rendered to text, so \f(1,2) becomes '1/2'. The
        // doubled backslashes are RTF escapes, so the instruction itself reads \f(1,2).
        QTest::newRow("equation without result: fraction")
            << rtf(R"(a {\field{\*\fldinst EQ \\f(1,2)}} b)") << "a 1/2 b";
        // \r(3) gives a root sign before 3, and \r(3,x) puts the index 3 before the sign. The
        // second instruction sits in its own group, which still counts as the instruction.
        QTest::newRow("equation without result: roots")
            << rtf(R"({\field{\*\fldinst EQ \\r(3)} } {\field{\*\fldinst {EQ \\r(3,x)}}})")
            << QString::fromUtf16(u"√3 3√x");
        QTest::newRow("equation without result: raised and lowered")
            << rtf(R"({\field{\*\fldinst EQ x\\s\\up8(2)+y\\s\\do4(i)}})") << "x2+yi";
        QTest::newRow("equation without result: overstrike and brackets")
            << rtf(R"({\field{\*\fldinst EQ \\o(=,/) \\b\\lc\\[\\rc\\](\\f(\\r(2),(a+b)))}})")
            << QString::fromUtf16(u"= [√2/(a+b)]");
        // Nesting of 100000 parentheses is not followed without limit; past the bound the text is
        // kept literally, so input and output match character for character.
        QTest::newRow("deeply nested equation is bounded")
            << rtf("{\\field{\\*\\fldinst EQ " + QByteArray(100000, '(') + "x" + QByteArray(100000, ')') + "}}")
            << QString(100000, u'(') + u'x' + QString(100000, u')');
        // When a result exists, it is shown instead of the rendered equation.
        QTest::newRow("equation with result shows the result")
            << rtf(R"({\field{\*\fldinst EQ \\f(1,2)}{\fldrslt R}} x)") << "R x";
        // An EQ field inside another field's instruction belongs to that instruction and adds no
        // text; only the outer result 'y' is shown.
        QTest::newRow("equation inside another field's instruction")
            << rtf(R"({\field{\*\fldinst IF {\field{\*\fldinst EQ \\f(1,2)}} = 1 "y"}{\fldrslt y}})") << "y";
        // rtf() declares no list table, so \ls7 resolves to no list and the \pntext and \listtext
        // labels stay in the paragraphs as text.
        QTest::newRow("list label shown when no list is drawn")
            << rtf(R"({\pntext 1.\tab}first\par{\listtext 2.\tab}\ls7 second\par)") << "1.\tfirst\n2.\tsecond";
        // \v only changes the format; the hidden text is still inserted into the document.
        QTest::newRow("hidden text stays in the document") << rtf(R"(\v secret\v0  open)") << "secret open";
    }
    void text()
    {
        QFETCH(QByteArray, input);
        QFETCH(QString, expected);
        QTextDocument doc;
        // read() must report ok for every row before the paragraph texts are compared.
        const RtfReadResult result = RtfReader::read(input, &doc);
        QVERIFY(result.ok());
        QCOMPARE(blockTexts(doc), expected);
    }

    // Inputs that do not begin with a {\rtf group, allowing leading white space, must come back as
    // NotRtf: empty input, text before the header, a different control word and a lone brace.
    void notRtfLeavesDocumentAlone_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("plain text") << QByteArray("Hello {\\rtf1 x}");
        QTest::newRow("other word") << QByteArray("{\\rtx1 x}");
        QTest::newRow("brace only") << QByteArray("{");
    }
    void notRtfLeavesDocumentAlone()
    {
        QFETCH(QByteArray, input);
        QTextDocument doc;
        // Existing content must survive a rejected read untouched, so it is compared again
        // afterwards.
        doc.setPlainText(QStringLiteral("before"));
        const RtfReadResult result = RtfReader::read(input, &doc);
        QCOMPARE(result.status, RtfReadResult::Status::NotRtf);
        QCOMPARE(doc.toPlainText(), QStringLiteral("before"));
    }

    void leadingWhiteSpaceAccepted()
    {
        QTextDocument doc;
        // A UTF-8 byte order mark, a space and CRLF before the opening brace are skipped while
        // looking for the header.
        QVERIFY(RtfReader::read("\xEF\xBB\xBF \r\n{\\rtf1 x}", &doc).ok());
        QCOMPARE(doc.toPlainText(), QStringLiteral("x"));
    }

    void readingReplacesContentAndClearsHistory()
    {
        // A successful read replaces the content without leaving an undo step and marks the
        // document unmodified. Undo/redo itself stays switched on for later edits.
        QTextDocument doc;
        QTextCursor(&doc).insertText(QStringLiteral("old text"));
        QVERIFY(doc.isUndoAvailable());
        QVERIFY(RtfReader::read(rtf("new"), &doc).ok());
        QCOMPARE(doc.toPlainText(), QStringLiteral("new"));
        QVERIFY(!doc.isUndoAvailable());
        QVERIFY(!doc.isModified());
        QVERIFY(doc.isUndoRedoEnabled());
    }

    // --- character formats ------------------------------------------------------------------------

    void characterFormat_data()
    {
        // Rows name a needle to find and which Char property of the format there to check. The
        // Char value is stored as an int column and cast back in characterFormat().
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("needle");
        QTest::addColumn<int>("what");
        QTest::addColumn<QVariant>("expected");
        // row() wraps the body with rtf(), so each line below states only the body.
        const auto row = [](const char *name, const QByteArray &body, const char *needle, Char what,
                            const QVariant &expected) {
            QTest::newRow(name) << rtf(body) << QString::fromUtf8(needle) << int(what) << expected;
        };
        row("font from the table", R"(\f1 x)", "x", Char::Family, "Times New Roman");
        row("default font", R"(x)", "x", Char::Family, "Arial");
        // \deff1 in the body replaces the header's default, and the later font table defines font
        // 1 anew, so unformatted text uses Georgia.
        row("\\deff picks the default", R"(\deff1 {\fonttbl{\f1\froman Georgia;}}x)", "x", Char::Family, "Georgia");
        // A {\*\falt} group inside a font entry gives an alternative name that is not appended to
        // the font's own name.
        row("font name after an alternative group",
            R"({\fonttbl{\f7\froman\fcharset0 Liberation Serif{\*\falt Times New Roman};}}\f7 x)", "x", Char::Family,
            "Liberation Serif");
        // Font names are decoded through their own \fcharset, so with 204 the hex bytes read as
        // Cyrillic.
        row("font name in its code page", R"({\fonttbl{\f7\fcharset204 \'d2\'e5\'f1\'f2;}}\f7 x)", "x", Char::Family,
            QString::fromUtf16(u"Тест"));
        row("font name in Unicode", R"({\fonttbl{\f7\fnil \u26126?\u26397? Gothic;}}\f7 x)", "x", Char::Family,
            QString::fromUtf16(u"明朝 Gothic"));
        // Entries written without their own groups are split at the semicolons.
        row("font table without groups", R"({\fonttbl\f7\fswiss Helvetica;\f8\froman Times;}\f8 x)", "x", Char::Family,
            "Times");
        // \fs counts half points: 33 / 2 = 16.5.
        row("size in half points", R"(\fs33 x)", "x", Char::Size, 16.5);
        row("default size 12", R"(x)", "x", Char::Size, 12.0);
        // Huge values are clamped instead of overflowing; this size ends at 1638 points.
        row("absurd size clamped", R"(\fs999999999999 x)", "x", Char::Size, 1638.0);
        // \fs0 is treated as no size, which leaves the 12 point default.
        row("size 0 is the default", R"(\fs0 x)", "x", Char::Size, 12.0);
        row("bold", R"(\b x)", "x", Char::Bold, true);
        row("bold off", R"(\b\b0 x)", "x", Char::Bold, false);
        // Closing a group restores the state from before it, so bold set inside the group does not
        // reach 'x'.
        row("group restores", R"({\b y}x)", "x", Char::Bold, false);
        row("italic", R"(\i x)", "x", Char::Italic, true);
        row("underline", R"(\ul x)", "x", Char::Underline, int(QTextCharFormat::SingleUnderline));
        row("underline none", R"(\ul\ulnone x)", "x", Char::Underline, int(QTextCharFormat::NoUnderline));
        row("underline 0", R"(\ul\ul0 x)", "x", Char::Underline, int(QTextCharFormat::NoUnderline));
        // Double underline has no QTextCharFormat style of its own and is read as single.
        row("double underline as single", R"(\uldb x)", "x", Char::Underline, int(QTextCharFormat::SingleUnderline));
        row("dotted underline", R"(\uld x)", "x", Char::Underline, int(QTextCharFormat::DotLine));
        row("wave underline", R"(\ulwave x)", "x", Char::Underline, int(QTextCharFormat::WaveUnderline));
        row("strike", R"(\strike x)", "x", Char::Strike, true);
        row("double strike", R"(\striked1 x)", "x", Char::Strike, true);
        row("foreground", R"(\cf1 x)", "x", Char::Foreground, "#ff0000");
        row("foreground automatic", R"(\cf1\cf0 x)", "x", Char::Foreground, "none");
        // An index past the end of the colour table leaves no foreground instead of failing.
        row("foreground beyond the table", R"(\cf99 x)", "x", Char::Foreground, "none");
        row("background \\cb", R"(\cb2 x)", "x", Char::Background, "#0000ff");
        row("background \\highlight", R"(\highlight3 x)", "x", Char::Background, "#ffff00");
        row("background \\chcbpat", R"(\chcbpat1 x)", "x", Char::Background, "#ff0000");
        // \highlight takes precedence over \cb when both set the background.
        row("highlight over \\cb", R"(\cb2\highlight3 x)", "x", Char::Background, "#ffff00");
        row("superscript", R"(\super x)", "x", Char::Vertical, int(QTextCharFormat::AlignSuperScript));
        row("subscript", R"(\sub x)", "x", Char::Vertical, int(QTextCharFormat::AlignSubScript));
        row("no super/sub", R"(\super\nosupersub x)", "x", Char::Vertical, int(QTextCharFormat::AlignNormal));
        row("raised", R"(\up6 x)", "x", Char::Vertical, int(QTextCharFormat::AlignSuperScript));
        row("lowered", R"(\dn6 x)", "x", Char::Vertical, int(QTextCharFormat::AlignSubScript));
        row("raised by 0", R"(\up6\up0 x)", "x", Char::Vertical, int(QTextCharFormat::AlignNormal));
        row("hidden", R"(\v x)", "x", Char::Hidden, true);
        row("hidden off", R"(\v\v0 x)", "x", Char::Hidden, false);
        row("protected", R"(\protect x)", "x", Char::Protected, true);
        row("protected off", R"(\protect\protect0 x)", "x", Char::Protected, false);
        row("disabled", R"(\disabled x)", "x", Char::Disabled, true);
        row("disabled off", R"(\disabled\disabled0 x)", "x", Char::Disabled, false);
        row("capitals", R"(\caps x)", "x", Char::Caps, int(QFont::AllUppercase));
        row("small capitals", R"(\scaps x)", "x", Char::Caps, int(QFont::SmallCaps));
        // \plain drops bold, italic, size, font and colour back to the defaults: size 12 and the
        // default Arial family.
        row("\\plain resets", R"(\b\i\fs40\f1\cf1 \plain x)", "x", Char::Size, 12.0);
        row("\\plain resets the font", R"(\f1\plain x)", "x", Char::Family, "Arial");
        // Text written out before a table is read again must not lend its format to text after it.
        row("colour table read again", R"(\cf1 a\par{\colortbl;\red0\green128\blue0;}x\par)", "x", Char::Foreground,
            "#008000");
        row("font table read again", R"(\f1 a\par{\fonttbl{\f1\froman Georgia;}}x\par)", "x", Char::Family, "Georgia");

        // A HYPERLINK field turns its result text into an anchor whose href is the quoted target.
        row("link", R"({\field{\*\fldinst HYPERLINK "http://example.com/a?b=1"}{\fldrslt text}})", "text", Char::Href,
            "http://example.com/a?b=1");
        // Instruction text split across revision-marked groups, with a skipped \*\datafield among
        // them, is joined before the URL is taken.
        row("link with groups in the instruction",
            R"({\field\flddirty{\*\fldinst {\insrsid1  HYPERLINK "http://x.org/" }{\insrsid1 {\*\datafield 00ab}}}{\fldrslt {\ul\cf2 text}}})",
            "text", Char::Href, "http://x.org/");
        // The result keeps its own formatting: \cf2 stays blue and is not replaced by a link
        // style.
        row("link keeps its own formats", R"({\field{\*\fldinst HYPERLINK "http://x.org/"}{\fldrslt {\ul\cf2 text}}})",
            "text", Char::Foreground, "#0000ff");
        // The \l switch (written \\l in RTF) makes the target a bookmark, stored as '#part2'.
        row("link to a bookmark", R"({\field{\*\fldinst HYPERLINK \\l "part2"}{\fldrslt text}})", "text", Char::Href,
            "#part2");
        // Each '\\\\' in the raw RTF is first read as escaped backslashes and then unescaped again
        // by the instruction, so four backslashes shrink to the single one in
        // 'Knowledge\\Cells.rtf'.
        row("link to a file with backslashes",
            R"({\field{\*\fldinst HYPERLINK "Knowledge\\\\Cells.rtf"}{\fldrslt text}})", "text", Char::Href,
            "Knowledge\\Cells.rtf");
        // Switches such as \o are skipped together with their argument; the quoted string that
        // follows them is the target.
        row("link with switches first", R"({\field{\*\fldinst HYPERLINK \\o "tip" "http://y.org"}{\fldrslt text}})",
            "text", Char::Href, "http://y.org");
        // Anchor formatting ends with the field, so text after it carries no href.
        row("text after a link is no link", R"({\field{\*\fldinst HYPERLINK "http://x"}{\fldrslt a}}b)", "b",
            Char::Href, QString());
    }
    void characterFormat()
    {
        QFETCH(QByteArray, input);
        QFETCH(QString, needle);
        QFETCH(int, what);
        QFETCH(QVariant, expected);
        QTextDocument doc;
        QVERIFY(RtfReader::read(input, &doc).ok());
        // If the needle is missing, the failure message shows all block texts, to locate what was
        // read instead.
        QVERIFY2(!doc.find(needle).isNull(), qPrintable(blockTexts(doc)));
        QCOMPARE(charValue(formatAt(doc, needle), Char(what)), expected);
    }

    // --- paragraph formats ------------------------------------------------------------------------

    void paragraphFormat_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("needle");
        QTest::addColumn<int>("what");
        QTest::addColumn<QVariant>("expected");
        const auto row = [](const char *name, const QByteArray &body, const char *needle, Para what,
                            const QVariant &expected) {
            QTest::newRow(name) << rtf(body) << QString::fromUtf8(needle) << int(what) << expected;
        };
        // Each row checks one Para property of the block that contains the needle.
        row("centred", R"(\qc x\par)", "x", Para::Align, int(Qt::AlignHCenter));
        row("right", R"(\qr x\par)", "x", Para::Align, int(Qt::AlignRight));
        row("justified", R"(\qj x\par)", "x", Para::Align, int(Qt::AlignJustify));
        row("left", R"(\ql x\par)", "x", Para::Align, int(Qt::AlignLeft));
        // Paragraph properties are taken when \par arrives, so \qc written after the text still
        // centres it.
        row("format at \\par time", R"(x\qc\par)", "x", Para::Align, int(Qt::AlignHCenter));
        // Without \pard the properties carry over into the next paragraph.
        row("kept without \\pard", R"(\qc a\par x\par)", "x", Para::Align, int(Qt::AlignHCenter));
        row("\\pard resets", R"(\qc a\par\pard x\par)", "x", Para::Align, int(Qt::AlignLeft));
        // Twips become pixels by dividing by 15: 720 / 15 = 48.
        row("left indent in pixels", R"(\li720 x\par)", "x", Para::Left, 48.0);
        row("right indent", R"(\ri360 x\par)", "x", Para::Right, 24.0);
        // \fi-360 gives a hanging first line of -360 / 15 = -24 px.
        row("hanging first line", R"(\fi-360\li720 x\par)", "x", Para::Indent, -24.0);
        row("space before", R"(\sb240 x\par)", "x", Para::Before, 16.0);
        row("space after", R"(\sa120 x\par)", "x", Para::After, 8.0);
        // Huge indents are clamped; this one ends at 2112 px.
        row("absurd indent clamped", R"(\li99999999999 x\par)", "x", Para::Left, 2112.0);
        // With \slmult1 the value is a multiple of single spacing counted in 240ths: 360 / 240 =
        // 1.5, stored as a proportional height of 150 percent.
        row("line spacing multiple", R"(\sl360\slmult1 x\par)", "x", Para::LineHeight,
            QStringLiteral("%1:150").arg(int(QTextBlockFormat::ProportionalHeight)));
        // With \slmult0 a positive \sl is a minimum height and a negative one an exact height,
        // both in twips: 300 / 15 = 20 px.
        row("line spacing at least", R"(\sl300\slmult0 x\par)", "x", Para::LineHeight,
            QStringLiteral("%1:20").arg(int(QTextBlockFormat::MinimumHeight)));
        row("line spacing exactly", R"(\sl-300\slmult0 x\par)", "x", Para::LineHeight,
            QStringLiteral("%1:20").arg(int(QTextBlockFormat::FixedHeight)));
        // Each \tx closes one tab stop, and any \tq word before it chooses its kind. Left at 720
        // gives 0@48, right at 5760 gives 1@384, centre at 3000 gives 2@200 and decimal at 4500
        // gives 3@300, the first number being QTextOption::TabType's value.
        row("tab stops", R"(\tx720\tqr\tx5760\tqc\tx3000\tqdec\tx4500 x\par)", "x", Para::Tabs,
            QStringLiteral("0@48 1@384 2@200 3@300"));
        row("page break before", R"(a\par\pagebb x\par)", "x", Para::PageBreak,
            int(QTextFormat::PageBreak_AlwaysBefore));
        // \page ends paragraph 'a' and sets a page break before the next paragraph, instead of
        // leaving a page-break character in the text.
        row("\\page breaks before the next paragraph", R"(a\page x\par)", "x", Para::PageBreak,
            int(QTextFormat::PageBreak_AlwaysBefore));
        row("\\page between paragraphs", R"(a\par\page x\par)", "x", Para::PageBreak,
            int(QTextFormat::PageBreak_AlwaysBefore));
        // The break applies only to the paragraph right after \page, so 'y' is back to automatic.
        row("no break after the page", R"(a\page x\par y\par)", "y", Para::PageBreak, int(QTextFormat::PageBreak_Auto));
        row("right to left", R"(\rtlpar x\par)", "x", Para::Direction, int(Qt::RightToLeft));
    }
    void paragraphFormat()
    {
        QFETCH(QByteArray, input);
        QFETCH(QString, needle);
        QFETCH(int, what);
        QFETCH(QVariant, expected);
        QTextDocument doc;
        QVERIFY(RtfReader::read(input, &doc).ok());
        // blockWith gives an invalid block when no paragraph contains the needle, which fails here
        // with all texts shown.
        const QTextBlock block = blockWith(doc, needle);
        QVERIFY2(block.isValid(), qPrintable(blockTexts(doc)));
        QCOMPARE(paraValue(block, Para(what)), expected);
    }

    void emptyParagraphKeepsItsFontSize()
    {
        QTextDocument doc;
        // The empty middle paragraph keeps the \fs48 set before its \par as its block char format:
        // 48 half points is 24 points, so its height follows that size.
        QVERIFY(RtfReader::read(rtf(R"(a\par\fs48\par b\par)"), &doc).ok());
        QCOMPARE(doc.blockCount(), 3);
        QCOMPARE(doc.findBlockByNumber(1).charFormat().fontPointSize(), 24.0);
    }

    // --- lists ------------------------------------------------------------------------------------

    void lists_data()
    {
        // style is a QTextListFormat style, indent the list level counted from 1, and label the
        // text written before the item.
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("needle");
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("indent");
        QTest::addColumn<QString>("label");

        const QByteArray wordLists = R"rtf({\*\listtable
{\list\listtemplateid1{\listlevel\levelnfc23\levelstartat1{\leveltext\'01\u-3913 ?;}{\levelnumbers;}\f2\fi-360\li720}{\listlevel\levelnfc23{\leveltext\'01o;}{\levelnumbers;}\fi-360\li1440}{\listlevel\levelnfc23{\leveltext\'01\u-3929 ?;}{\levelnumbers;}\fi-360\li2160}\listid100}
{\list\listtemplateid2{\listlevel\levelnfc4\levelstartat1{\leveltext\'02\'00);}{\levelnumbers\'01;}\fi-360\li720}\listid200}
{\list\listtemplateid3{\listlevel\levelnfc1\levelstartat4{\leveltext\'03(\'00);}{\levelnumbers\'02;}\fi-360\li720}\listid300}
{\list\listtemplateid4{\listlevel\levelnfc255{\leveltext\'00;}{\levelnumbers;}\li720}\listid400}
{\list\listtemplateid5{\listlevel\levelnfc23{\leveltext\'01\u8226 ?;}{\levelnumbers;}\fi-360\li720}{\listlevel\levelnfc23{\leveltext\'01\u9702 ?;}{\levelnumbers;}\fi-360\li1080}\listid500}}
{\*\listoverridetable{\listoverride\listid100\listoverridecount0\ls1}{\listoverride\listid200\listoverridecount0\ls2}{\listoverride\listid300\listoverridecount0\ls3}{\listoverride\listid400\listoverridecount0\ls4}{\listoverride\listid500\listoverridecount0\ls5}}
)rtf";
        // word() puts the list table in front of a body before wrapping it with rtf().
        const auto word = [&wordLists](const QByteArray &body) { return rtf(wordLists + body); };

        // Old \pn syntax: \pnlvlblt makes a bullet list, whose symbol from \pntxtb in the Symbol
        // font reads as '•'.
        QTest::newRow("WordPad bullets")
            << rtf(R"({\pntext\f2\'b7\tab}{\*\pn\pnlvlblt\pnf2\pnindent0{\pntxtb\'b7}}\fi-360\li720 one\par{\pntext\f2\'b7\tab}two\par)")
            << "two" << int(QTextListFormat::ListDisc) << 1 << QString::fromUtf16(u"•");
        QTest::newRow("WordPad numbers")
            << rtf(R"({\pntext 1.\tab}{\*\pn\pnlvlbody\pnindent0\pnstart1\pndec{\pntxta.}}\fi-360\li720 one\par{\pntext 2.\tab}two\par)")
            << "two" << int(QTextListFormat::ListDecimal) << 1 << "2.";
        // \pntxta text goes after the number, so the second item with lower-case letters is 'b)'.
        QTest::newRow("old letters with a bracket") << rtf(R"({\*\pn\pnlvlbody\pnlcltr{\pntxta )}}one\par two\par)")
                                                    << "two" << int(QTextListFormat::ListLowerAlpha) << 1 << "b)";
        QTest::newRow("old capital Roman numerals") << rtf(R"({\*\pn\pnlvlbody\pnucrm{\pntxta .}}one\par)") << "one"
                                                    << int(QTextListFormat::ListUpperRoman) << 1 << "I.";
        // \pntxtb before the number, \pntxta after it and \pnstart3 combine to '(3)'.
        QTest::newRow("old numbers in brackets from 3")
            << rtf(R"({\*\pn\pnlvlbody\pndec\pnstart3{\pntxtb (}{\pntxta )}}one\par)") << "one"
            << int(QTextListFormat::ListDecimal) << 1 << "(3)";
        // \pard ends the old-style list, so the later \pn starts a new list at 1 instead of
        // continuing at 3.
        QTest::newRow("old numbering restarts after a plain paragraph")
            << rtf(R"({\*\pn\pnlvlbody\pndec{\pntxta .}}one\par two\par\pard plain\par{\*\pn\pnlvlbody\pndec{\pntxta .}}again\par)")
            << "again" << int(QTextListFormat::ListDecimal) << 1 << "1.";
        QTest::newRow("Word bullet") << word(R"({\listtext\f2\'b7\tab}\ls1 one\par)") << "one"
                                     << int(QTextListFormat::ListDisc) << 1 << QString::fromUtf16(u"•");
        // \ilvl1 selects the second level, whose leveltext 'o' gives a circle style at indent 2.
        QTest::newRow("Word second level circle")
            << word(R"(\ls1\ilvl1 one\par)") << "one" << int(QTextListFormat::ListCircle) << 2 << "o";
        QTest::newRow("Word third level square") << word(R"(\ls1\ilvl2 one\par)") << "one"
                                                 << int(QTextListFormat::ListSquare) << 3 << QString::fromUtf16(u"•");
        QTest::newRow("Word letters with a bracket")
            << word(R"(\ls2 one\par\ls2 two\par)") << "two" << int(QTextListFormat::ListLowerAlpha) << 1 << "b)";
        // \levelstartat4 with Roman numerals and a leveltext of brackets around the number gives
        // '(IV)'.
        QTest::newRow("Word Roman numerals from 4 in brackets")
            << word(R"(\ls3 one\par)") << "one" << int(QTextListFormat::ListUpperRoman) << 1 << "(IV)";
        // Unlike the old \pn lists, a list from the list table continues across a plain paragraph,
        // so 'two' is 'b)'.
        QTest::newRow("Word numbering continues across paragraphs")
            << word(R"(\ls2 one\par\pard between\par\ls2 two\par)") << "two" << int(QTextListFormat::ListLowerAlpha)
            << 1 << "b)";
        QTest::newRow("LibreOffice bullets") << word(R"({\listtext\u8226\'95\tab}\ilvl0\ls5 one\par)") << "one"
                                             << int(QTextListFormat::ListDisc) << 1 << QString::fromUtf16(u"•");
        QTest::newRow("LibreOffice white bullet")
            << word(R"(\ilvl1\ls5 one\par)") << "one" << int(QTextListFormat::ListCircle) << 2 << "o";
        // \levelnfc255 with an empty leveltext marks a level without a number, so no QTextList is
        // made and the label is empty.
        QTest::newRow("level without number is no list")
            << word(R"(\ls4 one\par)") << "one" << int(QTextListFormat::ListStyleUndefined) << 0 << QString();
        // When the list is drawn, the \listtext label is dropped and the label comes from the list
        // itself: 'a)' for the first lower-letter item, not the '1.' written in the file.
        QTest::newRow("list label text dropped when drawn")
            << word(R"({\listtext 1.\tab}\ls2 one\par)") << "one" << int(QTextListFormat::ListLowerAlpha) << 1 << "a)";
    }
    void lists()
    {
        QFETCH(QByteArray, input);
        QFETCH(QString, needle);
        QFETCH(int, style);
        QFETCH(int, indent);
        QFETCH(QString, label);
        QTextDocument doc;
        QVERIFY(RtfReader::read(input, &doc).ok());
        const QTextBlock block = blockWith(doc, needle);
        QVERIFY2(block.isValid(), qPrintable(blockTexts(doc)));
        QCOMPARE(block.text(), needle); // no label text in the paragraph itself
        const QTextList *list = block.textList();
        // A ListStyleUndefined row only asserts that no list was made.
        if (style == QTextListFormat::ListStyleUndefined) {
            QVERIFY(!list);
            return;
        }
        QVERIFY(list);
        QCOMPARE(int(list->format().style()), style);
        // QTextListFormat::indent counts levels from 1, so \ilvl1 gives 2.
        QCOMPARE(list->format().indent(), indent);
        // PlainText::lines writes each list item as its label, a tab and the text, and the
        // expected line must be among them.
        const QStringList lines = PlainText::lines(doc);
        QVERIFY2(lines.contains(label + u'\t' + needle), qPrintable(lines.join(u'\n')));
    }

    void multiLevelLabels_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("expected");

        // \ls6: decimal outline "1.", "1.1.", "1.1.1.", "1.1.1.1."
        QTest::newRow("labels carry the higher levels' numbers")
            << QByteArray(
                   R"(\ls6 a\par\ls6\ilvl1 b\par\ls6\ilvl1 c\par\ls6\ilvl1 d\par\ls6\ilvl2 e\par\ls6\ilvl2 f\par)"
                   R"(\ls6\ilvl3 g\par)")
            << QStringList{"1.\ta", "1.1.\tb", "1.2.\tc", "1.3.\td", "1.3.1.\te", "1.3.2.\tf", "1.3.2.1.\tg"};
        // After 'd' at level 0 the level-1 counter restarts, so 'e' is 2.1. 'j' skips level 1,
        // which then shows its first number, giving 3.1.1.
        QTest::newRow("sub-levels restart after a higher item")
            << QByteArray(
                   R"(\ls6 a\par\ls6\ilvl1 b\par\ls6\ilvl1 c\par\ls6\ilvl0 d\par\ls6\ilvl1 e\par\ls6\ilvl2 f\par)"
                   R"(\ls6\ilvl1 g\par\ls6\ilvl2 h\par\ls6\ilvl0 i\par\ls6\ilvl2 j\par)")
            << QStringList{"1.\ta",     "1.1.\tb", "1.2.\tc",   "2.\td", "2.1.\te",
                           "2.1.1.\tf", "2.2.\tg", "2.2.1.\th", "3.\ti", "3.1.1.\tj"};
        // A \pard paragraph between items does not reset the counters, so 'c' continues at 1.2.
        QTest::newRow("numbering goes on across plain paragraphs")
            << QByteArray(R"(\ls6 a\par\ls6\ilvl1 b\par\pard plain\par\ls6\ilvl1 c\par)")
            << QStringList{"1.\ta", "1.1.\tb", "plain", "1.2.\tc"};
        // \ls7: decimal, lower letters, lower Roman, then capital letters and capital Roman numerals.
        QTest::newRow("each level in its own style")
            << QByteArray(
                   R"(\ls7 a\par\ls7\ilvl1 b\par\ls7\ilvl1 c\par\ls7\ilvl0 d\par\ls7\ilvl1 e\par\ls7\ilvl2 f\par)"
                   R"(\ls7\ilvl2 g\par\ls7\ilvl3 h\par\ls7\ilvl4 i\par\ls7\ilvl4 j\par\ls7\ilvl3 k\par)")
            << QStringList{"1.\ta",      "1.a.\tb", "1.b.\tc", "2.\td",    "2.a.\te", "2.a.i.\tf",
                           "2.a.ii.\tg", "A)\th",   "A-I.\ti", "A-II.\tj", "B)\tk"};
        // \ls8: the second level never restarts, the third starts at 3.
        QTest::newRow("a level that does not restart")
            << QByteArray(
                   R"(\ls8 a\par\ls8\ilvl1 b\par\ls8\ilvl1 c\par\ls8\ilvl0 d\par\ls8\ilvl1 e\par\ls8\ilvl2 f\par)"
                   R"(\ls8\ilvl1 g\par\ls8\ilvl2 h\par)")
            << QStringList{"1.\ta", "1.1.\tb", "1.2.\tc", "2.\td", "2.3.\te", "2.3.3.\tf", "2.4.\tg", "2.4.3.\th"};
        // \ls9: capital Roman numerals whose second level shows them as decimal; the third skips the second.
        QTest::newRow("legal numbering and a skipped level")
            << QByteArray(
                   R"(\ls9 a\par\ls9\ilvl1 b\par\ls9\ilvl0 c\par\ls9\ilvl1 d\par\ls9\ilvl2 e\par\ls9\ilvl2 f\par)")
            << QStringList{"I.\ta", "1.1.\tb", "II.\tc", "2.1.\td", "II.a)\te", "II.b)\tf"};
        // \ls10, \ls11 and \ls12 use \ls6's list: the first two start a level elsewhere, the third only
        // names a start without \listoverridestartat, which changes nothing.
        QTest::newRow("overrides that start a level elsewhere")
            << QByteArray(R"(\ls10 a\par\ls10\ilvl1 b\par\pard\ls6 c\par\ls11 d\par\ls11\ilvl1 e\par\pard\ls12 f\par)")
            << QStringList{"5.\ta", "5.1.\tb", "1.\tc", "1.\td", "1.7.\te", "1.\tf"};
    }
    void multiLevelLabels()
    {
        QFETCH(QByteArray, body);
        QFETCH(QStringList, expected);
        // Lists 600 to 900 are reached through \ls6 to \ls9. \ls10 to \ls12 all override list 600
        // through \lfolevel groups, each with or without \listoverridestartat.
        const QByteArray lists = R"rtf({\*\listtable
{\list\listtemplateid6{\listlevel\levelnfc0\levelnfcn0\levelstartat1{\leveltext\'02\'00.;}{\levelnumbers\'01;}\fi-360\li720}{\listlevel\levelnfc0\levelnfcn0\levelstartat1{\leveltext\'04\'00.\'01.;}{\levelnumbers\'01\'03;}\fi-360\li1080}{\listlevel\levelnfc0\levelnfcn0\levelstartat1{\leveltext\'06\'00.\'01.\'02.;}{\levelnumbers\'01\'03\'05;}\fi-360\li1440}{\listlevel\levelnfc0\levelnfcn0\levelstartat1{\leveltext\'08\'00.\'01.\'02.\'03.;}{\levelnumbers\'01\'03\'05\'07;}\fi-360\li1800}\listid600}
{\list\listtemplateid7{\listlevel\levelnfc0\levelnfcn0\levelstartat1{\leveltext\'02\'00.;}{\levelnumbers\'01;}\fi-360\li720}{\listlevel\levelnfc4\levelnfcn4\levelstartat1{\leveltext\'04\'00.\'01.;}{\levelnumbers\'01\'03;}\fi-360\li1080}{\listlevel\levelnfc2\levelnfcn2\levelstartat1{\leveltext\'06\'00.\'01.\'02.;}{\levelnumbers\'01\'03\'05;}\fi-360\li1440}{\listlevel\levelnfc3\levelnfcn3\levelnorestart\levelstartat1{\leveltext\'02\'03);}{\levelnumbers\'01;}\fi-360\li1800}{\listlevel\levelnfc1\levelnfcn1\levelstartat1{\leveltext\'04\'03-\'04.;}{\levelnumbers\'01\'03;}\fi-360\li2160}\listid700}
{\list\listtemplateid8{\listlevel\levelnfc0\levelstartat1{\leveltext\'02\'00.;}{\levelnumbers\'01;}\fi-360\li720}{\listlevel\levelnfc0\levelnorestart\levelstartat1{\leveltext\'04\'00.\'01.;}{\levelnumbers\'01\'03;}\fi-360\li1080}{\listlevel\levelnfc0\levelstartat3{\leveltext\'06\'00.\'01.\'02.;}{\levelnumbers\'01\'03\'05;}\fi-360\li1440}\listid800}
{\list\listtemplateid9{\listlevel\levelnfc1\levelstartat1{\leveltext\'02\'00.;}{\levelnumbers\'01;}\fi-360\li720}{\listlevel\levelnfc0\levellegal\levelstartat1{\leveltext\'04\'00.\'01.;}{\levelnumbers\'01\'03;}\fi-360\li1080}{\listlevel\levelnfc4\levelstartat1{\leveltext\'04\'00.\'02);}{\levelnumbers\'01\'03;}\fi-360\li1440}\listid900}}
{\*\listoverridetable{\listoverride\listid600\listoverridecount0\ls6}{\listoverride\listid700\listoverridecount0\ls7}{\listoverride\listid800\listoverridecount0\ls8}{\listoverride\listid900\listoverridecount0\ls9}
{\listoverride\listid600\listoverridecount1{\lfolevel\listoverridestartat\levelstartat5}\ls10}
{\listoverride\listid600\listoverridecount2{\lfolevel}{\lfolevel\listoverridestartat{\listlevel\levelnfc0\levelstartat7{\leveltext\'04\'00.\'01.;}{\levelnumbers\'01\'03;}}}\ls11}
{\listoverride\listid600\listoverridecount1{\lfolevel\levelstartat9}\ls12}}
)rtf";
        QTextDocument doc;
        QVERIFY(RtfReader::read(rtf(lists + body), &doc).ok());
        // For \ls8, 'd' moves level 0 to 2 while the \levelnorestart level goes on from c's 2 to
        // 3, giving '2.3.'. The third level starts at 3 again under each new second-level item, so
        // 'h' is '2.4.3.'.
        const QStringList lines = PlainText::lines(doc);
        QCOMPARE(lines, expected);
        // What the document draws before an item is the same label, wherever Qt numbers the list itself.
        for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
            const QTextList *list = block.textList();
            // Lists carrying TextProperty::ListStart are left out; for the rest Qt's own itemText
            // must equal the label PlainText wrote, matched by block number.
            if (!list || list->format().hasProperty(TextProperty::ListStart))
                continue;
            QCOMPARE(list->itemText(block) + u'\t' + block.text(), expected.at(block.blockNumber()));
        }
        // Saved and read again, the items keep their labels.
        QTextDocument again;
        // The RtfWriter output read back must give the same lines, so the labels survive a save.
        QVERIFY(RtfReader::read(RtfWriter::write(doc), &again).ok());
        QCOMPARE(PlainText::lines(again), expected);
    }

    void listIndentIsNotCountedTwice()
    {
        // \li covers the list's own indent: QTextDocument adds one indent width per level itself.
        QTextDocument doc;
        QVERIFY(RtfReader::read(rtf(R"({\*\pn\pnlvlblt{\pntxtb\'b7}}\fi-360\li1080 x\par)"), &doc).ok());
        const QTextBlock block = doc.begin();
        QVERIFY(block.textList());
        // \li1080 is 1080 / 15 = 72 px in all. The stored left margin is what remains after the
        // indent Qt adds per level, so margin plus indentWidth is 72, and the hanging \fi-360
        // leaves textIndent at 0.
        QCOMPARE(block.blockFormat().leftMargin() + doc.indentWidth(), 72.0);
        QCOMPARE(block.blockFormat().textIndent(), 0.0);
    }

    // --- tables -----------------------------------------------------------------------------------

    void tables_data()
    {
        // expected is grid()'s rendering of the one top-level table, and after is the text of the
        // block directly behind it.
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("after");

        // Row definitions (\trowd, \cellx) come before each row's cells here and, in the next row,
        // in a group after them right before \row; both must give the same two-by-two table.
        QTest::newRow("Word 97 row definitions first")
            << rtf(R"(\trowd\cellx2000\cellx4000\pard\intbl a\cell b\cell\row\trowd\cellx2000\cellx4000\pard\intbl c\cell d\cell\row\pard after\par)")
            << "a,b|c,d"
            << "after";
        QTest::newRow("Word 2000 row definitions after the cells")
            << rtf(R"(\pard\intbl a\cell b\cell{\trowd\cellx2000\cellx4000\row}\pard\intbl c\cell d\cell{\trowd\cellx2000\cellx4000\row}\pard after\par)")
            << "a,b|c,d"
            << "after";
        // Empty cells keep their place, giving empty fields around 'x'.
        QTest::newRow("empty cells")
            << rtf(R"(\trowd\cellx1000\cellx2000\cellx3000\intbl \cell x\cell\cell\row\pard z)") << ",x,"
            << "z";
        // \par inside a cell starts a second paragraph in the same cell, shown as 'p1/p2'.
        QTest::newRow("two paragraphs in a cell")
            << rtf(R"(\trowd\cellx1000\cellx2000\intbl p1\par p2\cell q\cell\row\pard z)") << "p1/p2,q"
            << "z";
        // A row with fewer cells than \cellx entries is padded with an empty cell.
        QTest::newRow("short row")
            << rtf(R"(\trowd\cellx1000\cellx2000\intbl a\cell b\cell\row\intbl c\cell\row\pard z)") << "a,b|c,"
            << "z";
        // A later row with more cells widens the table and pads the earlier row, giving 'a,|b,c'.
        QTest::newRow("longer row adds a column")
            << rtf(R"(\trowd\cellx1000\intbl a\cell\row\intbl b\cell c\cell\row\pard z)") << "a,|b,c"
            << "z";
        // With nothing after the table, the block behind it is the empty one QTextDocument keeps.
        QTest::newRow("table at the very end") << rtf(R"(\trowd\cellx1000\intbl a\cell\row)") << "a"
                                               << "";
        QTest::newRow("truncated inside a cell") << QByteArray(R"({\rtf1\trowd\cellx1000\intbl a\cell b)") << "a,b"
                                                 << "";
        // \itap2 and \nestcell build a table inside the outer cell, \nestrow in \nesttableprops
        // ends its row, and the \nonesttables text is skipped. The outer cell thus holds 'outer1',
        // the inner table and 'after inner'.
        QTest::newRow("nested table (Word 2000)")
            << rtf(R"(\pard\intbl outer1\par\pard\intbl\itap2 i1\nestcell i2\nestcell{\*\nesttableprops\trowd\cellx1000\cellx2000\nestrow}{\nonesttables\par}\pard\intbl after inner\cell outer2\cell{\trowd\cellx3000\cellx6000\row}\pard z)")
            << "outer1/[i1,i2]/after inner,outer2"
            << "z";
        // The inner cell may end inside the \nesttableprops group: the bold 'i2' there still
        // becomes the second inner cell, while 'props only' does not appear. The outer cell starts
        // with an empty paragraph before the inner table.
        QTest::newRow("nested cell ended inside the table properties")
            << rtf(R"(\pard\intbl\itap2 i1\nestcell{\*\nesttableprops\trowd\cellx1000\cellx2000 {\b i2}\nestcell props only\nestrow}{\nonesttables\par}\pard\intbl after inner\cell outer2\cell{\trowd\cellx3000\cellx6000\row}\pard z)")
            << "/[i1,i2]/after inner,outer2"
            << "z";
    }
    void tables()
    {
        QFETCH(QByteArray, input);
        QFETCH(QString, expected);
        QFETCH(QString, after);
        QTextDocument doc;
        // The read result is not checked, so the truncated rows still compare their table.
        RtfReader::read(input, &doc);
        const QList<QTextTable *> found = tablesIn(doc);
        QCOMPARE(found.size(), 1);
        QCOMPARE(grid(found.first()), expected);
        // The paragraph after the table is the block QTextDocument keeps after every table.
        QTextCursor behind(&doc);
        // lastPosition() + 1 is the first position after the table frame.
        behind.setPosition(found.first()->lastPosition() + 1);
        QCOMPARE(behind.block().text(), after);
        QCOMPARE(behind.block(), doc.lastBlock());
    }

    void tableGeometry()
    {
        QTextDocument doc;
        // The sample holds exactly one table, with a heading row.
        QVERIFY(RtfReader::read(fileBytes(kData + "word2003.rtf"), &doc).ok());
        const QList<QTextTable *> found = tablesIn(doc);
        QCOMPARE(found.size(), 1);
        QTextTable *table = found.first();
        QCOMPARE(grid(table), QStringLiteral("Gas,Share|Oxygen,21 %"));
        // \trleft-108 and \cellx4498: 4606 twips
        const QList<QTextLength> widths = table->format().columnWidthConstraints();
        QCOMPARE(widths.size(), 2);
        QCOMPARE(widths.at(0).type(), QTextLength::FixedLength);
        // Widths are fixed lengths in pixels, twips / 15; the second column spans from 4498 to
        // 9104 twips.
        QCOMPARE(widths.at(0).rawValue(), 4606 / 15.0);
        QCOMPARE(widths.at(1).rawValue(), (9104 - 4498) / 15.0);
        // The sample's borders give a border width of 1; compare borderlessTableHasNoBorder.
        QCOMPARE(table->format().border(), 1.0);
        // \clcbpat5 shades the heading row only
        QCOMPARE(table->cellAt(0, 1).format().background().color(), QColor(221, 221, 221));
        QVERIFY(!table->cellAt(1, 0).format().hasProperty(QTextFormat::BackgroundBrush));
        QCOMPARE(formatAt(doc, "Share").fontWeight(), int(QFont::Bold));
    }

    void borderlessTableHasNoBorder()
    {
        QTextDocument doc;
        QVERIFY(RtfReader::read(rtf(R"(\trowd\cellx1000\intbl a\cell\row)"), &doc).ok());
        // Without border words the table format's border is 0, so no frame is drawn.
        QCOMPARE(tablesIn(doc).first()->format().border(), 0.0);
    }

    void longTableGoesOnInNewTables()
    {
        // QTextTable slows down with its size for every row added, so 500 rows make one table.
        QByteArray body;
        // Writes 1200 rows of two cells, each row on its own source line.
        for (int r = 0; r < 1200; ++r)
            body += "\\trowd\\cellx1000\\cellx2000\\intbl r" + QByteArray::number(r) + "\\cell x\\cell\\row\r\n";
        QTextDocument doc;
        QVERIFY(RtfReader::read(rtf(body + "\\pard end"), &doc).ok());
        const QList<QTextTable *> found = tablesIn(doc);
        // The rows are split into tables of at most 500 rows: 500 + 500 + 200.
        QCOMPARE(found.size(), 3);
        QCOMPARE(found.at(0)->rows(), 500);
        QCOMPARE(found.at(1)->rows(), 500);
        QCOMPARE(found.at(2)->rows(), 200);
        // Row 500 opens the second table and row 1199 ends the third, so no row is lost or
        // repeated at a split.
        QCOMPARE(found.at(1)->cellAt(0, 0).firstCursorPosition().block().text(), QStringLiteral("r500"));
        QCOMPARE(found.at(2)->cellAt(199, 0).firstCursorPosition().block().text(), QStringLiteral("r1199"));
        // Each new table keeps the column count of the rows it continues.
        QCOMPARE(found.at(2)->columns(), 2);
        // The paragraph after the last table is still 'end'.
        QCOMPARE(doc.lastBlock().text(), QStringLiteral("end"));
    }

    void longListGoesOnWithItsNumbers()
    {
        // Old-style decimal list with '.' after each number, followed by 450 paragraphs.
        QByteArray body = "{\\*\\pn\\pnlvlbody\\pndec{\\pntxta .}}";
        for (int i = 1; i <= 450; ++i)
            body += "item" + QByteArray::number(i) + "\\par ";
        QTextDocument doc;
        QVERIFY(RtfReader::read(rtf(body), &doc).ok());
        const QStringList lines = PlainText::lines(doc);
        QCOMPARE(lines.size(), 450);
        // The numbering must run unbroken from 1 to 450 in document order.
        for (int i = 1; i <= 450; ++i)
            QCOMPARE(lines.at(i - 1), QStringLiteral("%1.\titem%1").arg(i));
    }

    void tooManyCellsRunIntoTheLastColumn()
    {
        // 200 \cell ends with no \cellx. Columns are capped at 64, and cells beyond the cap still
        // land in the table, so 'c199' remains in the document.
        QByteArray body = "\\trowd\\intbl ";
        for (int c = 0; c < 200; ++c)
            body += "c" + QByteArray::number(c) + "\\cell ";
        QTextDocument doc;
        QVERIFY(RtfReader::read(rtf(body + "\\row"), &doc).ok());
        QTextTable *table = tablesIn(doc).value(0);
        QVERIFY(table);
        QCOMPARE(table->columns(), 64);
        QVERIFY(blockTexts(doc).contains(QStringLiteral("c199")));
    }

    // --- pictures ---------------------------------------------------------------------------------

    void pictures_data()
    {
        // kind is 'png', 'jpeg' or 'opaque'; width and height are the display size in pixels.
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");

        // The sample PNG is 48 by 32 pixels, as the rows without size words show.
        const QByteArray png = fileBytes(kData + "picture.png");
        // \picwgoal1440 and \pichgoal960 are in twips: 96 by 64 px, overriding \picw and \pich.
        QTest::newRow("png at its goal size")
            << rtf("{\\pict\\pngblip\\picw48\\pich32\\picwgoal1440\\pichgoal960 " + png.toHex() + "}") << "png" << 96.0
            << 64.0;
        // Without goal sizes, the image's own pixel size is used.
        QTest::newRow("png at its own size") << rtf("{\\pict\\pngblip " + png.toHex() + "}") << "png" << 48.0 << 32.0;
        // \picscalex and \picscaley are percentages of that size: 48 * 50 % = 24 and 32 * 200 % =
        // 64.
        QTest::newRow("png scaled") << rtf("{\\pict\\pngblip\\picscalex50\\picscaley200 " + png.toHex() + "}") << "png"
                                    << 24.0 << 64.0;
        // \bin followed by the byte count carries the raw PNG bytes instead of hex.
        QTest::newRow("png as binary") << rtf("{\\pict\\pngblip\\bin" + QByteArray::number(png.size()) + " " + png +
                                              "}")
                                       << "png" << 48.0 << 32.0;
        // White space and line breaks inside the hex digits are ignored.
        QTest::newRow("png with line breaks in the hex")
            << rtf("{\\pict\\pngblip\r\n" + png.toHex().insert(20, "\r\n").insert(7, " ") + "\r\n}") << "png" << 48.0
            << 32.0;

        // A 20 by 10 JPEG made in memory; the buffer's scope closes before the bytes are used.
        QImage jpegImage(20, 10, QImage::Format_RGB32);
        jpegImage.fill(Qt::darkGreen);
        QByteArray jpeg;
        {
            QBuffer buffer(&jpeg);
            buffer.open(QIODevice::WriteOnly);
            jpegImage.save(&buffer, "JPEG");
        }
        QTest::newRow("jpeg") << rtf("{\\pict\\jpegblip " + jpeg.toHex() + "}") << "jpeg" << 20.0 << 10.0;
        // Bytes that do not decode as PNG are kept as an opaque group sized from the goals: 300 /
        // 15 = 20 and 150 / 15 = 10.
        QTest::newRow("broken png kept as it is")
            << rtf("{\\pict\\pngblip\\picwgoal300\\pichgoal150 0102030405}") << "opaque" << 20.0 << 10.0;
        // Metafiles are not decoded and stay opaque; goals of 1440 by 720 twips give 96 by 48 px.
        QTest::newRow("windows metafile")
            << rtf("{\\pict\\wmetafile8\\picw2540\\pich1270\\picwgoal1440\\pichgoal720 0100090000}") << "opaque" << 96.0
            << 48.0;
        // Without goals, a metafile's \picw and \pich are hundredths of a millimetre: 2540 is 25.4
        // mm, one inch, so 96 px; 1270 gives 48.
        QTest::newRow("metafile size in hundredths of a millimetre")
            << rtf("{\\pict\\wmetafile8\\picw2540\\pich1270 0100090000}") << "opaque" << 96.0 << 48.0;
        QTest::newRow("enhanced metafile")
            << rtf("{\\pict\\emfblip\\picwgoal600\\pichgoal300 01000000}") << "opaque" << 40.0 << 20.0;
        QTest::newRow("mac picture") << rtf("{\\pict\\macpict\\picwgoal600\\pichgoal300 0011}") << "opaque" << 40.0
                                     << 20.0;
        // An \object group is kept whole as one opaque picture sized from \objw and \objh: 1500 /
        // 15 = 100 and 750 / 15 = 50. Its \result picture is not added a second time.
        QTest::newRow("embedded object")
            << rtf("{\\object\\objemb\\objw1500\\objh750{\\*\\objclass Equation.3}{\\*\\objdata 0105000002000000}"
                   "{\\result {\\pict\\wmetafile8 0100}}}")
            << "opaque" << 100.0 << 50.0;
        // Goal sizes are clamped; both sides end at 8000 px.
        QTest::newRow("absurd picture size clamped")
            << rtf("{\\pict\\wmetafile8\\picwgoal999999999\\pichgoal999999999 01}") << "opaque" << 8000.0 << 8000.0;
    }
    void pictures()
    {
        QFETCH(QByteArray, input);
        QFETCH(QString, kind);
        QFETCH(double, width);
        QFETCH(double, height);
        QTextDocument doc;
        QVERIFY(RtfReader::read(input, &doc).ok());
        const QList<QTextImageFormat> found = images(doc);
        QCOMPARE(found.size(), 1);
        const QTextImageFormat image = found.first();
        QCOMPARE(image.width(), width);
        QCOMPARE(image.height(), height);
        // Both kinds register an image resource under the format's name, and it must load as a
        // non-null QImage.
        const QVariant resource = doc.resource(QTextDocument::ImageResource, QUrl(image.name()));
        QVERIFY(resource.canConvert<QImage>());
        QVERIFY(!resource.value<QImage>().isNull());
        // Opaque pictures carry their source group and no decoded picture data; the others carry
        // their kind and bytes.
        if (kind == QLatin1String("opaque")) {
            // The group is kept byte for byte, from its opening to its closing brace.
            const QByteArray opaque = image.property(TextProperty::OpaqueRtf).toByteArray();
            QVERIFY(opaque.startsWith('{'));
            QVERIFY(opaque.endsWith('}'));
            QVERIFY(input.contains(opaque));
            QVERIFY(!image.hasProperty(TextProperty::PictureData));
        } else {
            // The resource's width is the image's own (48 for the PNG, 20 for the JPEG), not the
            // scaled display width.
            QCOMPARE(image.property(TextProperty::PictureKind).toString(), kind);
            QVERIFY(!image.property(TextProperty::PictureData).toByteArray().isEmpty());
            QCOMPARE(resource.value<QImage>().width(), kind == QLatin1String("png") ? 48 : 20);
        }
    }

    void shapePictureShownOnce()
    {
        // Word writes the picture twice: a PNG for itself and a metafile for older readers.
        QTextDocument doc;
        QVERIFY(RtfReader::read(fileBytes(kData + "word2003.rtf"), &doc).ok());
        const QList<QTextImageFormat> found = images(doc);
        QCOMPARE(found.size(), 1);
        // Only the PNG copy is kept, and its bytes equal the sample file.
        QCOMPARE(found.first().property(TextProperty::PictureKind).toString(), QStringLiteral("png"));
        QCOMPARE(found.first().property(TextProperty::PictureData).toByteArray(), fileBytes(kData + "picture.png"));
        QCOMPARE(found.first().width(), 48.0);
    }

    // --- documents as word processors write them -----------------------------------------------------

    void wordPadDocument()
    {
        // The sample has a centred title, inline formats, Symbol-font Greek, a bullet list, tab
        // stops and a picture.
        QTextDocument doc;
        QVERIFY(RtfReader::read(fileBytes(kData + "wordpad.rtf"), &doc).ok());
        const QTextBlock title = doc.begin();
        QCOMPARE(title.text(), QString::fromUtf16(u"Erklärung"));
        QCOMPARE(title.blockFormat().alignment(), Qt::AlignHCenter);
        // Margins are compared as twips / 15, the same conversion as in the paragraph rows.
        QCOMPARE(title.blockFormat().bottomMargin(), 200 / 15.0);
        QCOMPARE(title.blockFormat().lineHeight(), 115.0);
        QCOMPARE(charValue(formatAt(doc, QStringLiteral("Erkl")), Char::Family), QVariant("Calibri"));
        QCOMPARE(charValue(formatAt(doc, QStringLiteral("Erkl")), Char::Size), QVariant(16.0));
        QCOMPARE(charValue(formatAt(doc, QStringLiteral("Erkl")), Char::Bold), QVariant(true));
        QCOMPARE(charValue(formatAt(doc, QStringLiteral("kursiv")), Char::Italic), QVariant(true));
        QCOMPARE(charValue(formatAt(doc, QStringLiteral("rot")), Char::Foreground), QVariant("#ff0000"));
        QCOMPARE(charValue(formatAt(doc, QStringLiteral("markiert")), Char::Background), QVariant("#ffff00"));
        QCOMPARE(charValue(formatAt(doc, QStringLiteral("durch")), Char::Strike), QVariant(true));
        QVERIFY(!doc.find(QString::fromUtf16(u"αβγπ")).isNull());
        QCOMPARE(blockWith(doc, "Zweiter Punkt").textList()->format().style(), QTextListFormat::ListDisc);
        // itemNumber counts from 0, so 1 is the second item of the list.
        QCOMPARE(blockWith(doc, "Zwei").textList()->itemNumber(blockWith(doc, "Zwei")), 1);
        QCOMPARE(paraValue(blockWith(doc, "links"), Para::Tabs), QVariant("0@96 1@384"));
        const QList<QTextImageFormat> pictures = images(doc);
        QCOMPARE(pictures.size(), 1);
        // The picture stays opaque, and its kept group begins with \pict and a skipped \*\picprop
        // group.
        QVERIFY(pictures.first().property(TextProperty::OpaqueRtf).toByteArray().startsWith("{\\pict{\\*\\picprop}"));
        QCOMPARE(pictures.first().width(), 48.0);
    }

    // --- footnotes and endnotes ------------------------------------------------------------------

    void footnotes_data()
    {
        // blockTexts puts footnotes below the body after an empty line and endnotes after a
        // further empty line, each note starting with its mark.
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("expected");
        // Numbered footnotes count 1, 2 across the body, and the '*' note uses its own mark and
        // takes no number. The \ftnalt note is an endnote numbered on its own from 1, and a note's
        // \par keeps 'More.' as a second paragraph in the notes section.
        QTest::newRow("numbered notes, a custom mark and an endnote")
            << rtf(R"(Plants{\super\chftn{\footnote\pard\plain{\super\chftn} Light note.}} grow)"
                   R"({\super\chftn{\footnote\ftnalt\pard\plain{\super\chftn} End note.}} tall*)"
                   R"({\footnote\pard\plain * Star note.} and{\super\chftn{\footnote\pard\plain{\super\chftn} Second\par)"
                   R"( More.}} fast.\par Next paragraph.\par)")
            << "Plants1 grow1 tall* and2 fast.\nNext paragraph.\n\n1 Light note.\n* Star note.\n2 Second\nMore.\n\n1 "
               "End note.";
        // A note with no \chftn of its own gets the number from the mark written before it.
        QTest::newRow("note without its own mark gets its number")
            << rtf(R"(Text{\super\chftn}{\footnote Plain note.} ends.)") << "Text1 ends.\n\n1 Plain note.";
        // \aftnnrlc numbers endnotes in lower Roman and \ftnnalc footnotes in lower letters. Each
        // kind counts separately, so the footnote after two endnotes is 'a'.
        QTest::newRow("endnotes in small Roman numerals, footnotes in letters")
            << rtf(R"(\aftnnrlc\ftnnalc A{\chftn{\footnote\ftnalt {\chftn} one}}B{\chftn{\footnote\ftnalt {\chftn} two}})"
                   R"(C{\chftn{\footnote {\chftn} foot}})")
            << "AiBiiCa\n\na foot\n\ni one\nii two";
        // With only endnotes there is no footnote section, just one blank line before them.
        QTest::newRow("only endnotes")
            << rtf(R"(A{\chftn{\footnote\ftnalt {\chftn} one}}B{\chftn{\footnote\ftnalt {\chftn} two}})")
            << "A1B2\n\n1 one\n2 two";
        // Fields inside a note show their result or equation text there, as they do in the body.
        QTest::newRow("fields in a note show their results")
            << rtf(R"(A{\chftn{\footnote{\chftn} See {\field{\*\fldinst HYPERLINK "http://x.org"}{\fldrslt site}})"
                   R"( and {\field{\*\fldinst EQ \\f(1,2)}}.}} B)")
            << "A1 B\n\n1 See site and 1/2.";
        // A note inside a table cell still goes to the notes section after the whole document; the
        // leading empty line is the block before the table.
        QTest::newRow("note in a table cell")
            << rtf(R"(\trowd\cellx1000\intbl x{\chftn{\footnote {\chftn} in cell}}\cell\row after)")
            << "\nx1\nafter\n\n1 in cell";
    }
    void footnotes()
    {
        QFETCH(QByteArray, input);
        QFETCH(QString, expected);
        QTextDocument doc;
        QVERIFY(RtfReader::read(input, &doc).ok());
        QCOMPARE(blockTexts(doc), expected);
    }

    void footnoteMarksAreSuperscript()
    {
        QTextDocument doc;
        QVERIFY(RtfReader::read(rtf(R"(Word{\chftn{\footnote{\chftn} Note.}} rest)"), &doc).ok());
        // Each needle starts at the character whose format is checked. The 'd' of 'Word' is
        // normal, the mark '1' after it is superscript and the space after the mark is normal
        // again; inside the note its own mark follows the same pattern.
        QCOMPARE(charValue(formatAt(doc, "d1 rest"), Char::Vertical), QVariant(int(QTextCharFormat::AlignNormal)));
        QCOMPARE(charValue(formatAt(doc, "1 rest"), Char::Vertical), QVariant(int(QTextCharFormat::AlignSuperScript)));
        QCOMPARE(charValue(formatAt(doc, " rest"), Char::Vertical), QVariant(int(QTextCharFormat::AlignNormal)));
        QCOMPARE(charValue(formatAt(doc, "1 Note."), Char::Vertical), QVariant(int(QTextCharFormat::AlignSuperScript)));
        QCOMPARE(charValue(formatAt(doc, " Note."), Char::Vertical), QVariant(int(QTextCharFormat::AlignNormal)));
    }

    void notesKeepTheirFormatting()
    {
        // A note's bold and italic words stay so below the body, and survive saving and reading again.
        QTextDocument doc;
        QVERIFY(RtfReader::read(
                    rtf(R"(Word{\chftn{\footnote{\chftn} See {\b bold} and {\i slanted}.\par {\b Next}}} rest)"), &doc)
                    .ok());
        // check runs the same assertions on the document as read and on the one read back from
        // RtfWriter's output.
        auto check = [](const QTextDocument &d) {
            QCOMPARE(blockTexts(d), QStringLiteral("Word1 rest\n\n1 See bold and slanted.\nNext"));
            QCOMPARE(charValue(formatAt(d, "bold and"), Char::Bold), QVariant(true));
            QCOMPARE(charValue(formatAt(d, " and slanted"), Char::Bold), QVariant(false));
            QCOMPARE(charValue(formatAt(d, "slanted."), Char::Italic), QVariant(true));
            QCOMPARE(charValue(formatAt(d, "Next"), Char::Bold), QVariant(true));
        };
        check(doc);
        QTextDocument again;
        QVERIFY(RtfReader::read(RtfWriter::write(doc), &again).ok());
        check(again);
    }

    void wordDocument()
    {
        QTextDocument doc;
        QVERIFY(RtfReader::read(fileBytes(kData + "word2003.rtf"), &doc).ok());
        const QString text = blockTexts(doc);
        QVERIFY(text.startsWith(QStringLiteral("Photosynthesis\nPlants turn light into sugar.")));
        // Header text, style sheet names and info fields must not leak into the body text.
        for (const char *absent : {"Header text", "Normal;", "Sample", "Teacher", "Default Paragraph"})
            QVERIFY2(!text.contains(QLatin1String(absent)), absent);
        // The footnote leaves its number in the sentence and its text below the body.
        QVERIFY(text.contains(QStringLiteral("Plants turn light into sugar.1\n")));
        QVERIFY(text.endsWith(QStringLiteral("\n\n1 Footnote text.")));
        // The footnote text appears only once, below the body, and not also where the note stood.
        QCOMPARE(text.count(QStringLiteral("Footnote text")), 1);
        QCOMPARE(doc.begin().blockFormat().alignment(), Qt::AlignHCenter);
        QCOMPARE(charValue(formatAt(doc, "Photo"), Char::Family), QVariant("Arial"));
        QCOMPARE(charValue(formatAt(doc, "sugar"), Char::Foreground), QVariant("#ff0000"));
        QCOMPARE(charValue(formatAt(doc, "the example page"), Char::Href),
                 QVariant("http://www.example.com/page.html"));
        QCOMPARE(charValue(formatAt(doc, "the summary"), Char::Href), QVariant("#summary"));
        QCOMPARE(charValue(formatAt(doc, "hidden note"), Char::Hidden), QVariant(true));
        QCOMPARE(charValue(formatAt(doc, "fixed text"), Char::Protected), QVariant(true));
        QVERIFY(text.contains(QString::fromUtf16(u"Greek: αβγ, symbols: αβγ")));
        QCOMPARE(blockWith(doc, "Second page").blockFormat().pageBreakPolicy(), QTextFormat::PageBreak_AlwaysBefore);
        const QStringList lines = PlainText::lines(doc);
        for (const QString &line : {QString::fromUtf16(u"•\tWater"), QStringLiteral("o\tfrom the roots"),
                                    QString::fromUtf16(u"•\tCarbon dioxide"), QStringLiteral("a)\tLeaves"),
                                    QStringLiteral("b)\tStems"), QStringLiteral("IV.\tFourth")})
            QVERIFY2(lines.contains(line), qPrintable(line));
        // The two bullet items are one list, interrupted by the second level.
        QCOMPARE(blockWith(doc, "Water").textList(), blockWith(doc, "Carbon dioxide").textList());
    }

    void libreOfficeDocument()
    {
        QTextDocument doc;
        QVERIFY(RtfReader::read(fileBytes(kData + "libreoffice.rtf"), &doc).ok());
        QCOMPARE(doc.begin().text(), QString::fromUtf16(u"Größé € αβ"));
        QCOMPARE(charValue(formatAt(doc, "Gr"), Char::Family), QVariant("Liberation Sans"));
        QCOMPARE(charValue(formatAt(doc, "Gr"), Char::Size), QVariant(14.0));
        QCOMPARE(blockWith(doc, "Rechts").blockFormat().alignment(), Qt::AlignRight);
        const QTextBlockFormat block = blockWith(doc, "Block mit").blockFormat();
        QCOMPARE(block.alignment(), Qt::AlignJustify);
        // Margins are compared as twips / 15: 567, -283 and 113.
        QCOMPARE(block.leftMargin(), 567 / 15.0);
        QCOMPARE(block.textIndent(), -283 / 15.0);
        QCOMPARE(block.topMargin(), 113 / 15.0);
        QCOMPARE(charValue(formatAt(doc, "und Gr"), Char::Foreground), QVariant("#008000"));
        QCOMPARE(charValue(formatAt(doc, "und Gr"), Char::Underline), QVariant(int(QTextCharFormat::SingleUnderline)));
        // Every expected line, list labels with a tab included, only has to appear somewhere in
        // PlainText's output.
        const QStringList lines = PlainText::lines(doc);
        for (const QString &line :
             {QString::fromUtf16(u"•\tApfel"), QStringLiteral("o\tBoskop"), QStringLiteral("1.\tErstens"),
              QStringLiteral("2.\tZweitens"), QStringLiteral("Frucht\tFarbe"), QString::fromUtf16(u"Kiwi\tgrün")})
            QVERIFY2(lines.contains(line), qPrintable(lines.join(u'\n')));
        const QList<QTextImageFormat> pictures = images(doc);
        QCOMPARE(pictures.size(), 1);
        QCOMPARE(pictures.first().property(TextProperty::PictureKind).toString(), QStringLiteral("jpeg"));
        QCOMPARE(pictures.first().width(), 32.0);
    }

    // --- malformed input --------------------------------------------------------------------------

    void malformed_data()
    {
        // Each row gives text that must appear somewhere in the result, and read() must still
        // report ok however broken the input is.
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("kept");

        // At end of input, open groups are closed implicitly and the text read so far stays.
        QTest::newRow("truncated in text") << QByteArray(R"({\rtf1 Hello {\b bo)") << "Hello bo";
        QTest::newRow("truncated in a control word") << QByteArray(R"({\rtf1 Hello\par wor\fs2)") << "Hello\nwor";
        // An incomplete hex escape at the very end adds nothing.
        QTest::newRow("truncated in a hex escape") << QByteArray(R"({\rtf1 ab\'4)") << "ab";
        QTest::newRow("truncated after a backslash") << QByteArray("{\\rtf1 ab\\") << "ab";
        QTest::newRow("truncated in a picture") << QByteArray(R"({\rtf1 ab{\pict\pngblip 89504e)") << "ab";
        QTest::newRow("truncated in the font table") << QByteArray(R"({\rtf1{\fonttbl{\f0 Ari)") << "";
        // Text after the brace that closes the document group is ignored, however many braces
        // follow.
        QTest::newRow("extra closing braces") << QByteArray(R"({\rtf1 a}}}}b)") << "a";
        // An empty document group ends reading at once and 'a' after it is ignored; with an empty
        // expected text the row only checks that read() succeeds.
        QTest::newRow("closing brace first") << QByteArray(R"({\rtf1 }a})") << "";
        QTest::newRow("absurd numbers")
            << rtf(R"(\fs99999999999999999999\li-99999999999\cf4294967296\f-7\ls99999999\ilvl-5\itap999999\u99999999999 \sl-2147483648 x)")
            << QString::fromUtf16(u"\uFFFDx");
        // chopped(1) removes rtf()'s final brace; \bin then asks for more bytes than remain, and
        // the 'a' before it survives.
        QTest::newRow("bin longer than the input") << rtf(R"(a\bin999999999 bcd)").chopped(1) << "a";
        // A negative \bin count reads no binary bytes, so 'bcd' stays text.
        QTest::newRow("bin negative") << rtf(R"(a\bin-5 bcd)") << "abcd";
        // Inside a skipped destination \bin3 still consumes three bytes after its delimiter space,
        // here three '}'. Only the fourth brace then closes the group, and 'b' is read as text.
        QTest::newRow("bin in a skipped group") << rtf("{\\*\\x\\bin3 }}}}b") << "b";
        // The binary run swallows the rest of the input, so the row only checks that reading ends
        // and succeeds.
        QTest::newRow("bin too long in a skipped group") << rtf("{\\*\\x\\bin99999 }}}}b").chopped(1) << "";
        // List tables with missing ids, junk level text or missing parts still leave the
        // paragraph's text intact.
        QTest::newRow("list table with nonsense")
            << rtf(R"({\*\listtable{\list{\listlevel{\leveltext\'ff;}}}{\list\listid}}\ls1 x\par)") << "x";
        QTest::newRow("empty level text")
            << rtf(R"({\*\listtable{\list{\listlevel\levelnfc0{\leveltext}}\listid9}}{\*\listoverridetable{\listoverride\listid9\ls1}}\ls1 x\par)")
            << "x";
        // Row ends with no table open are ignored.
        QTest::newRow("row end without a table") << rtf(R"(\row\nestrow x)") << "x";
        QTest::newRow("nested cell end outside tables") << rtf(R"(a\nestcell b)") << "a";
        // \itap99 is clamped, and after \pard 'y' is back outside any table.
        QTest::newRow("deep table nesting clamped") << rtf(R"(\intbl\itap99 x\nestcell\nestrow\pard y)") << "y";
        // A field nested in another field's instruction is not shown, only the outer result 'r'.
        QTest::newRow("field inside field instruction")
            << rtf(R"({\field{\*\fldinst {\field{\*\fldinst PAGE}{\fldrslt 1}}}{\fldrslt r}})") << "r";
        // An overlong control word is skipped like any unknown word, together with its delimiter
        // space.
        QTest::newRow("control word of 100 letters") << rtf("\\" + QByteArray(100, 'a') + " x") << "x";
        // NUL bytes in the text are dropped.
        QTest::newRow("nul bytes") << rtf(QByteArray("a\0b", 3)) << "ab";

        QByteArray deep = "{\\rtf1 ";
        // 100000 nested groups must not exhaust the stack; both the innermost 'x' and the outer
        // 'y' are kept.
        deep += QByteArray(100000, '{') + "x" + QByteArray(100000, '}') + "y}";
        QTest::newRow("100000 nested groups") << deep << "xy";
        // Groups left open at the end of input are closed implicitly.
        QTest::newRow("100000 open groups") << QByteArray("{\\rtf1 " + QByteArray(100000, '{') + "x") << "x";
        QByteArray deepSkip = "{\\rtf1 a";
        // 50000 nested \* destinations that never close are all skipped, which leaves 'a'.
        for (int i = 0; i < 50000; ++i)
            deepSkip += "{\\*\\x";
        QTest::newRow("50000 nested skipped destinations") << deepSkip << "a";
        QByteArray deepBold = "{\\rtf1 ";
        // 50000 nested bold groups need a group stack that deep without failing.
        for (int i = 0; i < 50000; ++i)
            deepBold += "{\\b ";
        QTest::newRow("50000 nested formatted groups") << QByteArray(deepBold + "x") << "x";

        QByteArray noise = "{\\rtf1 ok ";
        // A fixed seed makes the noise the same on every run, so a failing row can be repeated.
        QRandomGenerator random(1234);
        for (int i = 0; i < 200000; ++i)
            noise += char(random.bounded(256));
        QTest::newRow("random bytes after the header") << noise << "ok";
        QByteArray words = "{\\rtf1 ok ";
        // The pieces are control words and fragments of tables, lists, fields, pictures and
        // escapes, some of them incomplete such as \'8, glued together at random.
        const char *pieces[] = {
            "\\pict",     "\\par",      "{",          "}",        "\\cell", "\\row",     "\\intbl",    "\\itap3",
            "\\nestcell", "\\trowd",    "\\cellx500", "\\ls1",    "\\pn",   "\\field",   "\\fldrslt",  "\\*",
            "\\u-5000",   "\\'8",       "\\bin4 ",    "\\page",   "x",      "\\pntext",  "\\listtext", "\\fonttbl",
            "\\f3",       "\\colortbl", ";",          "\\object", "\\uc9",  "\\fldinst", "\\nestrow",  "\\pard"};
        for (int i = 0; i < 50000; ++i)
            words += pieces[random.bounded(int(std::size(pieces)))];
        // Only the leading 'ok' must remain; the rest of the row checks that reading still reports
        // ok.
        QTest::newRow("random RTF words") << words << "ok";
    }
    void malformed()
    {
        QFETCH(QByteArray, input);
        QFETCH(QString, kept);
        QTextDocument doc;
        const RtfReadResult result = RtfReader::read(input, &doc);
        QVERIFY(result.ok());
        // On failure, the message shows the first 200 characters of what was read.
        QVERIFY2(blockTexts(doc).contains(kept), qPrintable(blockTexts(doc).left(200)));
    }

    void cutOffPictureOrObjectIsDropped_data()
    {
        QTest::addColumn<QByteArray>("input");
        // Each row ends inside a picture or object group; the last one ends inside \bin data.
        QTest::newRow("picture") << QByteArray(R"({\rtf1 a{\pict\wmetafile8\picw2540\pich1270 0100)");
        QTest::newRow("object") << QByteArray(R"({\rtf1 a{\object\objemb\objw1500\objh750{\*\objdata 0105)");
        QTest::newRow("object cut off in binary data")
            << QByteArray(R"({\rtf1 a{\object\objw1500\objh750{\*\objdata\bin99 01)");
    }
    void cutOffPictureOrObjectIsDropped()
    {
        // Kept, the group's unbalanced RTF would swallow everything written after it on saving.
        QFETCH(QByteArray, input);
        QTextDocument doc;
        // complete is false for truncated input, even though read() still fills the document.
        QVERIFY(!RtfReader::read(input, &doc).complete);
        // The unclosed group is not kept as a picture.
        QVERIFY(images(doc).isEmpty());
        QTextCursor cursor(&doc);
        cursor.movePosition(QTextCursor::End);
        // Text typed after the cut must survive saving with RtfWriter and reading into a fresh
        // document.
        cursor.insertText(QStringLiteral(" typed"));
        QTextDocument back;
        QVERIFY(RtfReader::read(RtfWriter::write(doc), &back).complete);
        // Only 'a' and the typed text come back, and the second read reports complete.
        QCOMPARE(back.toPlainText(), QStringLiteral("a typed"));
    }

    void truncationIsReported()
    {
        QTextDocument doc;
        // One missing brace at the end clears complete, and the balanced version sets it. The same
        // document is reused, so the second read also replaces the first.
        QVERIFY(!RtfReader::read(R"({\rtf1 {\b x})", &doc).complete);
        QVERIFY(RtfReader::read(R"({\rtf1 {\b x}})", &doc).complete);
    }
};

// QTEST_MAIN supplies main() and runs every private slot. The .moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestRtfReader)
#include "test_rtf_reader.moc"
