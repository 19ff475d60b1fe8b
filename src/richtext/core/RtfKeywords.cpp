/*
 * Maps the letters of each RTF control word to a Keyword that names its target, the target's
 * operation and a fixed value. The small constexpr helpers pack the target's own enums into that
 * common shape, and the grouped arrays list the words area by area. buildTable pours every array,
 * plus the skipped destinations and border line styles, into one hash map, and findKeyword builds
 * that map once on its first call and answers every lookup from it. emplace never replaces an
 * entry, so a word listed twice keeps its first keyword, in the order buildTable adds the arrays.
 */
#include "RtfKeywords.h"

#include <unordered_map>

#include <QTextCharFormat>
#include <QTextListFormat>
#include <QTextOption>

namespace examora::richtext::rtf {

namespace {

// A destination that opens a group whose text goes to d; the Dest travels as the value, while the
// op is always DestOp::Open.
constexpr Keyword dest(Dest d)
{
    return {Target::Destination, quint8(DestOp::Open), int(d)};
}
// A destination handled by an operation of its own (\field, \footnote, \object…), so its value is
// left at 0.
constexpr Keyword of(DestOp op)
{
    return {Target::Destination, quint8(op), 0};
}
// A word that stands for one character: the UTF-16 code unit is the value, e.g. \emdash gives
// 0x2014.
constexpr Keyword character(char16_t ch)
{
    return {Target::Text, quint8(TextOp::Character), int(ch)};
}
constexpr Keyword of(TextOp op)
{
    return {Target::Text, quint8(op), 0};
}
// The value defaults to 0; only \ansi, \mac, \pc and \pca put a number here, the code page they
// select.
constexpr Keyword of(FontOp op, int value = 0)
{
    return {Target::Fonts, quint8(op), value};
}
// The colour table has one operation, so op stays 0 and the value picks the component: 0 red, 1
// green, 2 blue.
constexpr Keyword color(int component)
{
    return {Target::Colors, 0, component};
}
constexpr Keyword of(CharOp op, int value = 0)
{
    return {Target::Character, quint8(op), value};
}
// All eight character flags share CharOp::Flag and differ only in the value, e.g. \i gives value 1
// for Italic.
constexpr Keyword flag(CharFlag f)
{
    return of(CharOp::Flag, int(f));
}
constexpr Keyword underline(QTextCharFormat::UnderlineStyle style)
{
    return of(CharOp::Underline, int(style));
}
// \cf, \cb, \chcbpat and \highlight share CharOp::Color and are told apart by the CharColor in the
// value.
constexpr Keyword of(CharColor c)
{
    return of(CharOp::Color, int(c));
}
constexpr Keyword of(ParaOp op, int value = 0)
{
    return {Target::Paragraph, quint8(op), value};
}
// Paragraph lengths share ParaOp::Length, with the ParaLength in the value telling left, right,
// first line, before, after or line spacing.
constexpr Keyword length(ParaLength l)
{
    return of(ParaOp::Length, int(l));
}
constexpr Keyword flag(ParaFlag f)
{
    return of(ParaOp::Flag, int(f));
}
// Old-style numbering words; Style words carry the QTextListFormat::Style in the value, the others
// leave it at 0.
constexpr Keyword of(PnOp op, int value = 0)
{
    return {Target::Numbering, quint8(op), value};
}
constexpr Keyword of(ListOp op)
{
    return {Target::ListTable, quint8(op), 0};
}
constexpr Keyword of(DocOp op, int value = 0)
{
    return {Target::Document, quint8(op), value};
}
constexpr Keyword of(TableOp op, int value = 0)
{
    return {Target::Table, quint8(op), value};
}
// Border words name only what they border: \clbrdrt and \clbrdrb both give Cell, so the side is
// not kept.
constexpr Keyword border(BorderTarget t)
{
    return of(TableOp::BorderTarget, int(t));
}
// Unlike the other helpers the value has no default, so every picture keyword states its own.
constexpr Keyword of(PictOp op, int value)
{
    return {Target::Picture, quint8(op), value};
}
constexpr Keyword kind(PictKind k)
{
    return of(PictOp::Kind, int(k));
}
constexpr Keyword size(PictSize s)
{
    return of(PictOp::Size, int(s));
}

// One row of a source array: the word's letters, without the backslash, and what it does.
struct Entry
{
    std::string_view name;
    Keyword keyword;
};

// clang-format off
constexpr Entry kDestinations[] = {
    {"object", of(DestOp::Object)}, {"fonttbl", dest(Dest::FontTable)}, {"colortbl", dest(Dest::ColorTable)},
    {"pict", dest(Dest::Pict)}, {"shppict", dest(Dest::Ignore)}, {"shprslt", dest(Dest::Document)},
    {"field", of(DestOp::Field)}, {"fldinst", dest(Dest::FieldInst)}, {"fldrslt", of(DestOp::FieldResult)},
    {"listtable", dest(Dest::ListTable)}, {"list", dest(Dest::List)}, {"listlevel", dest(Dest::ListLevel)},
    {"leveltext", dest(Dest::LevelText)}, {"levelnumbers", dest(Dest::LevelNumbers)},
    {"listoverridetable", dest(Dest::ListOverrideTable)}, {"listoverride", dest(Dest::ListOverride)},
    {"lfolevel", dest(Dest::OverrideLevel)}, {"listoverridestartat", of(ListOp::OverrideStartAt)},
    {"pn", dest(Dest::Pn)}, {"pntxta", dest(Dest::PnTextAfter)}, {"pntxtb", dest(Dest::PnTextBefore)},
    {"pntext", dest(Dest::ListLabel)}, {"listtext", dest(Dest::ListLabel)},
    {"nesttableprops", dest(Dest::NestTableProps)}, {"footnote", of(DestOp::Note)},
};

// Document-wide words. \ansi, \mac, \pc and \pca carry their code page (1252, 10000, 437, 850) in
// the value; the footnote and endnote numbering words carry a QTextListFormat::Style, e.g.
// \ftnnruc gives ListUpperRoman.
constexpr Entry kDocumentWords[] = {
    {"ansi", of(FontOp::CharacterSet, 1252)}, {"mac", of(FontOp::CharacterSet, 10000)},
    {"pc", of(FontOp::CharacterSet, 437)}, {"pca", of(FontOp::CharacterSet, 850)},
    {"ansicpg", of(FontOp::AnsiCodePage)}, {"deff", of(FontOp::DefaultFont)}, {"fcharset", of(FontOp::Charset)},
    {"cpg", of(FontOp::CodePage)}, {"red", color(0)}, {"green", color(1)}, {"blue", color(2)},
    {"uc", of(TextOp::UnicodeSkip)}, {"u", of(TextOp::Unicode)}, {"chftn", of(TextOp::NoteNumber)},
    {"ftnalt", of(DocOp::Endnote)},
    {"ftnnar", of(DocOp::FootnoteStyle, QTextListFormat::ListDecimal)},
    {"ftnnalc", of(DocOp::FootnoteStyle, QTextListFormat::ListLowerAlpha)},
    {"ftnnauc", of(DocOp::FootnoteStyle, QTextListFormat::ListUpperAlpha)},
    {"ftnnrlc", of(DocOp::FootnoteStyle, QTextListFormat::ListLowerRoman)},
    {"ftnnruc", of(DocOp::FootnoteStyle, QTextListFormat::ListUpperRoman)},
    {"aftnnar", of(DocOp::EndnoteStyle, QTextListFormat::ListDecimal)},
    {"aftnnalc", of(DocOp::EndnoteStyle, QTextListFormat::ListLowerAlpha)},
    {"aftnnauc", of(DocOp::EndnoteStyle, QTextListFormat::ListUpperAlpha)},
    {"aftnnrlc", of(DocOp::EndnoteStyle, QTextListFormat::ListLowerRoman)},
    {"aftnnruc", of(DocOp::EndnoteStyle, QTextListFormat::ListUpperRoman)},
};

constexpr Entry kCharacterFormats[] = {
    {"plain", of(CharOp::Plain)}, {"f", of(CharOp::Font)}, {"fs", of(CharOp::Size)}, {"b", flag(CharFlag::Bold)},
    {"i", flag(CharFlag::Italic)}, {"ul", underline(QTextCharFormat::SingleUnderline)},
    {"ulnone", underline(QTextCharFormat::NoUnderline)}, {"uld", underline(QTextCharFormat::DotLine)},
    {"uldash", underline(QTextCharFormat::DashUnderline)}, {"uldashd", underline(QTextCharFormat::DashDotLine)},
    {"uldashdd", underline(QTextCharFormat::DashDotDotLine)}, {"uldb", underline(QTextCharFormat::SingleUnderline)},
    {"ulth", underline(QTextCharFormat::SingleUnderline)}, {"ulw", underline(QTextCharFormat::SingleUnderline)},
    {"ulthd", underline(QTextCharFormat::SingleUnderline)}, {"ulthdash", underline(QTextCharFormat::SingleUnderline)},
    {"ulldash", underline(QTextCharFormat::SingleUnderline)},
    {"ulthldash", underline(QTextCharFormat::SingleUnderline)}, {"ulwave", underline(QTextCharFormat::WaveUnderline)},
    {"ulhwave", underline(QTextCharFormat::WaveUnderline)}, {"ululdbwave", underline(QTextCharFormat::WaveUnderline)},
    {"strike", flag(CharFlag::Strike)}, {"striked", flag(CharFlag::Strike)}, {"cf", of(CharColor::Foreground)},
    {"cb", of(CharColor::Background)}, {"highlight", of(CharColor::Highlight)},
    {"chcbpat", of(CharColor::Background)}, {"super", of(CharOp::Vertical, QTextCharFormat::AlignSuperScript)},
    {"sub", of(CharOp::Vertical, QTextCharFormat::AlignSubScript)},
    {"nosupersub", of(CharOp::Vertical, QTextCharFormat::AlignNormal)},
    {"up", of(CharOp::Raise, QTextCharFormat::AlignSuperScript)},
    {"dn", of(CharOp::Raise, QTextCharFormat::AlignSubScript)}, {"v", flag(CharFlag::Hidden)},
    {"protect", flag(CharFlag::Protect)}, {"disabled", flag(CharFlag::Disabled)}, {"caps", flag(CharFlag::Caps)},
    {"scaps", flag(CharFlag::SmallCaps)},
};

// \line and \lbr both give U+2028, a line break that stays inside the paragraph; the rest are
// typographic characters by their code points.
constexpr Entry kCharacters[] = {
    {"tab", character(u'\t')}, {"line", character(QChar::LineSeparator)}, {"lbr", character(QChar::LineSeparator)},
    {"emdash", character(0x2014)}, {"endash", character(0x2013)}, {"lquote", character(0x2018)},
    {"rquote", character(0x2019)}, {"ldblquote", character(0x201C)}, {"rdblquote", character(0x201D)},
    {"bullet", character(0x2022)}, {"emspace", character(0x2003)}, {"enspace", character(0x2002)},
    {"qmspace", character(0x2005)}, {"zwj", character(0x200D)}, {"zwnj", character(0x200C)},
    {"ltrmark", character(0x200E)}, {"rtlmark", character(0x200F)},
};

// \par, \sect and \column all end a paragraph through DocOp, and \page is a page break; \pard
// resets paragraph state through ParaOp. \qd is read as justify like \qj, \lin and \rin act as \li
// and \ri, and \tx and \tb both set a tab stop.
constexpr Entry kParagraphs[] = {
    {"pard", of(ParaOp::Reset)}, {"par", of(DocOp::ParagraphEnd)}, {"sect", of(DocOp::ParagraphEnd)},
    {"column", of(DocOp::ParagraphEnd)}, {"page", of(DocOp::PageBreak)}, {"ql", of(ParaOp::Align, Qt::AlignLeft)},
    {"qr", of(ParaOp::Align, Qt::AlignRight)}, {"qc", of(ParaOp::Align, Qt::AlignHCenter)},
    {"qj", of(ParaOp::Align, Qt::AlignJustify)}, {"qd", of(ParaOp::Align, Qt::AlignJustify)},
    {"li", length(ParaLength::Left)}, {"lin", length(ParaLength::Left)}, {"ri", length(ParaLength::Right)},
    {"rin", length(ParaLength::Right)}, {"fi", length(ParaLength::FirstLine)}, {"sb", length(ParaLength::Before)},
    {"sa", length(ParaLength::After)}, {"sl", length(ParaLength::LineSpacing)},
    {"slmult", flag(ParaFlag::LineMultiple)}, {"tx", of(ParaOp::TabStop)}, {"tb", of(ParaOp::TabStop)},
    {"tqr", of(ParaOp::TabKind, QTextOption::RightTab)}, {"tqc", of(ParaOp::TabKind, QTextOption::CenterTab)},
    {"tqdec", of(ParaOp::TabKind, QTextOption::DelimiterTab)}, {"intbl", flag(ParaFlag::InTable)},
    {"itap", of(ParaOp::TableDepth)}, {"ls", of(ListOp::Override)}, {"ilvl", of(ParaOp::ListLevel)},
    {"pagebb", flag(ParaFlag::BreakBefore)}, {"rtlpar", of(ParaOp::Direction, 1)},
    {"ltrpar", of(ParaOp::Direction, 0)},
};

// Old \pn numbering words map to PnOp, and the list table words to ListOp; \levelnfc and
// \levelnfcn share one operation.
constexpr Entry kLists[] = {
    {"pnlvl", of(PnOp::Level)}, {"pnlvlblt", of(PnOp::Bullet)}, {"pnlvlbody", of(PnOp::Body)},
    {"pnlvlcont", of(PnOp::Continue)}, {"pndec", of(PnOp::Style, QTextListFormat::ListDecimal)},
    {"pnucltr", of(PnOp::Style, QTextListFormat::ListUpperAlpha)},
    {"pnlcltr", of(PnOp::Style, QTextListFormat::ListLowerAlpha)},
    {"pnucrm", of(PnOp::Style, QTextListFormat::ListUpperRoman)},
    {"pnlcrm", of(PnOp::Style, QTextListFormat::ListLowerRoman)}, {"pnstart", of(PnOp::Start)},

    {"listid", of(ListOp::ListId)}, {"levelnfc", of(ListOp::LevelStyle)}, {"levelnfcn", of(ListOp::LevelStyle)},
    {"levelstartat", of(ListOp::LevelStart)}, {"levelnorestart", of(ListOp::LevelNoRestart)},
    {"levellegal", of(ListOp::LevelLegal)},
};

// \cell and \row carry table level 1 and \nestcell and \nestrow level 2, so one operation serves
// both depths.
constexpr Entry kTables[] = {
    {"trowd", of(TableOp::RowDefaults)}, {"trleft", of(TableOp::RowLeft)}, {"cellx", of(TableOp::CellRight)},
    {"cell", of(DocOp::CellEnd, 1)}, {"row", of(DocOp::RowEnd, 1)}, {"nestcell", of(DocOp::CellEnd, 2)},
    {"nestrow", of(DocOp::RowEnd, 2)}, {"clcbpat", of(TableOp::CellShading)},
    {"clbrdrt", border(BorderTarget::Cell)}, {"clbrdrl", border(BorderTarget::Cell)},
    {"clbrdrb", border(BorderTarget::Cell)}, {"clbrdrr", border(BorderTarget::Cell)},
    {"trbrdrt", border(BorderTarget::Row)}, {"trbrdrl", border(BorderTarget::Row)},
    {"trbrdrb", border(BorderTarget::Row)}, {"trbrdrr", border(BorderTarget::Row)},
    {"trbrdrh", border(BorderTarget::Row)}, {"trbrdrv", border(BorderTarget::Row)},
    {"brdrt", border(BorderTarget::Para)}, {"brdrb", border(BorderTarget::Para)},
    {"brdrl", border(BorderTarget::Para)}, {"brdrr", border(BorderTarget::Para)},
    {"box", border(BorderTarget::Para)}, {"brdrbtw", border(BorderTarget::Para)},
    {"brdrbar", border(BorderTarget::Para)}, {"brdrnone", of(TableOp::NoBorder)},
};

// \picscalex and \picscaley share Scale, with 0 or 1 in the value to pick the axis.
constexpr Entry kPictures[] = {
    {"pngblip", kind(PictKind::Png)}, {"jpegblip", kind(PictKind::Jpeg)}, {"emfblip", kind(PictKind::Emf)},
    {"wmetafile", kind(PictKind::Wmf)}, {"macpict", kind(PictKind::Mac)}, {"pmmetafile", kind(PictKind::Os2)},
    {"dibitmap", kind(PictKind::Dib)}, {"wbitmap", kind(PictKind::Bmp)}, {"picw", size(PictSize::Width)},
    {"pich", size(PictSize::Height)}, {"picwgoal", size(PictSize::GoalWidth)},
    {"pichgoal", size(PictSize::GoalHeight)}, {"picscalex", of(PictOp::Scale, 0)},
    {"picscaley", of(PictOp::Scale, 1)},
};

// Destinations whose content is never shown: page furniture, document data, alternatives for
// readers that lack a feature this reader has.
constexpr std::string_view kSkippedDestinations[] = {
    "stylesheet", "info", "header", "headerl", "headerr", "headerf", "footer", "footerl", "footerr",
    "footerf", "annotation", "atnid", "atnauthor", "atndate", "atnref", "atntime", "atrfstart",
    "atrfend", "ftnsep", "ftnsepc", "ftncn", "aftnsep", "aftnsepc", "aftncn", "nonshppict", "nonesttables",
    "listname", "pnseclvl", "shpinst", "do", "picprop", "blipuid", "xe", "tc", "txe", "rxe",
    "bkmkstart", "bkmkend", "pgdsctbl", "filetbl", "revtbl", "rsidtbl", "mmathPr", "themedata",
    "colorschememapping", "latentstyles", "datastore", "xmlnstbl", "comment", "template", "docvar",
    "userprops", "fchars", "lchars", "password", "passwordhash", "protusertbl", "background", "generator",
    "upr", "result", "objdata", "objclass", "objname", "panose", "falt", "fname", "wgrffmtfilter",
    "formfield", "datafield", "fldtype", "mhtmltag", "htmltag", "listpicture", "pgptbl", "oldcprops",
    "oldpprops", "oldtprops", "oldsprops", "defchp", "defpap", "keywords", "subject", "title", "author",
    "operator", "company", "manager", "category", "doccomm", "hlinkbase", "buptim", "creatim", "printim",
    "revtim", "ebcstart", "ebcend", "sp", "sn", "sv", "factoidname", "xmlopen", "xmlclose", "xmlattrname",
    "xmlattrvalue", "ud"
};

// Line styles only tell a table that it has borders.
constexpr std::string_view kBorderStyles[] = {
    "brdrs",      "brdrth",     "brdrsh",       "brdrdb",        "brdrdot",     "brdrdash",
    "brdrhair",   "brdrinset",  "brdroutset",   "brdrtriple",    "brdrdashsm",  "brdrdashd",
    "brdrdashdd", "brdrwavy",   "brdrwavydb",   "brdremboss",    "brdrengrave", "brdrframe",
    "brdrthtnsg", "brdrtnthsg", "brdrtnthtnsg", "brdrdashdotstr"
};
// clang-format on

using Table = std::unordered_map<std::string_view, Keyword>;

// emplace leaves an existing entry in place, so a name already added keeps its first keyword.
template <size_t N> void add(Table &table, const Entry (&entries)[N])
{
    for (const Entry &e : entries)
        table.emplace(e.name, e.keyword);
}

// The order of the adds only matters for a name listed in more than one array: the earlier array
// wins.
Table buildTable()
{
    Table table;
    add(table, kDestinations);
    add(table, kDocumentWords);
    add(table, kCharacterFormats);
    add(table, kCharacters);
    add(table, kParagraphs);
    add(table, kLists);
    add(table, kTables);
    add(table, kPictures);
    // Every skipped destination shares the same keyword, DestOp::Skip.
    for (const std::string_view name : kSkippedDestinations)
        table.emplace(name, of(DestOp::Skip));
    // Every border line style shares TableOp::BorderStyle, since a style only tells a table that
    // it has borders.
    for (const std::string_view name : kBorderStyles)
        table.emplace(name, of(TableOp::BorderStyle));
    return table;
}

} // namespace

// Built on the first call; the language runs a static local's initialisation once, even when first
// calls race.
const Keyword *findKeyword(std::string_view name)
{
    // The map lives until the program exits, so a returned pointer stays valid for as long as the
    // caller needs it.
    static const Table table = buildTable();
    const auto it = table.find(name);
    // The match is exact and case-sensitive: "B" finds nothing, and only "b" is bold.
    return it == table.end() ? nullptr : &it->second;
}

} // namespace examora::richtext::rtf
