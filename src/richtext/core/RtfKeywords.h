#pragma once

#include <string_view>

#include <QtGlobal>

#include "RtfState.h"

// The control words the RTF reader knows, as data: each word names the part of the reader that
// carries it out (its target), what that part does (an operation of the target) and an argument.

namespace examora::richtext::rtf {

enum class Target : quint8
{
    Destination, ///< starts a destination: DestOp
    Text,        ///< puts characters into the text: TextOp
    Fonts,       ///< the document's character set and the font table: FontOp
    Colors,      ///< colour table entries: value is 0, 1, 2 for red, green, blue
    Character,   ///< character formats: CharOp
    Paragraph,   ///< paragraph formats: ParaOp
    Numbering,   ///< old-style (\pn) numbering: PnOp
    ListTable,   ///< list and list override tables: ListOp
    Document,    ///< ends of paragraphs, pages, cells and rows: DocOp
    Table,       ///< table row definitions: TableOp
    Picture,     ///< picture properties: PictOp
};

enum class DestOp : quint8
{
    Skip,        ///< a destination whose content is never shown
    Object,      ///< an embedded object, kept as it is
    Open,        ///< value is the Dest the group's text goes to
    Field,       ///< \field
    FieldResult, ///< \fldrslt
    Note,        ///< \footnote: a footnote or endnote, shown below the body
};

enum class TextOp : quint8
{
    Character,   ///< value is the character
    Unicode,     ///< \uN
    UnicodeSkip, ///< \ucN
    NoteNumber,  ///< \chftn: the number of the note it stands in or anchors
};

enum class FontOp : quint8
{
    CharacterSet, ///< \ansi, \mac, \pc, \pca: value is the code page
    AnsiCodePage, ///< \ansicpgN
    DefaultFont,  ///< \deffN
    Charset,      ///< \fcharsetN of a font table entry
    CodePage,     ///< \cpgN of a font table entry
};

enum class CharOp : quint8
{
    Plain,
    Font,
    Size,
    Flag,      ///< value is a CharFlag: on unless given as 0
    Underline, ///< value is the QTextCharFormat::UnderlineStyle when on
    Vertical,  ///< value is the QTextCharFormat::VerticalAlignment when on
    Raise,     ///< \up, \dn: value is the alignment unless the amount is 0 or less
    Color,     ///< value is a CharColor: the colour table index
};

enum class CharFlag : quint8
{
    Bold,
    Italic,
    Strike,
    Hidden,
    Protect,
    Disabled,
    Caps,
    SmallCaps
};

enum class CharColor : quint8
{
    Foreground,
    Background,
    Highlight
};

enum class ParaOp : quint8
{
    Reset,      ///< \pard
    Align,      ///< value is the Qt::Alignment
    Length,     ///< value is a ParaLength, in twips
    Flag,       ///< value is a ParaFlag: on unless given as 0
    TabKind,    ///< value is the QTextOption::TabType of the next tab stop
    TabStop,    ///< \tx, \tb
    TableDepth, ///< \itapN
    ListLevel,  ///< \ilvlN
    Direction,  ///< value is 1 for right to left
};

enum class ParaLength : quint8
{
    Left,
    Right,
    FirstLine,
    Before, ///< never negative
    After,  ///< never negative
    LineSpacing
};

enum class ParaFlag : quint8
{
    LineMultiple,
    InTable,
    BreakBefore
};

enum class PnOp : quint8
{
    Level,    ///< \pnlvlN
    Bullet,   ///< \pnlvlblt
    Body,     ///< \pnlvlbody
    Continue, ///< \pnlvlcont
    Style,    ///< value is the QTextListFormat::Style
    Start,    ///< \pnstartN
};

enum class ListOp : quint8
{
    ListId,          ///< \listid of a list or of a list override
    LevelStyle,      ///< \levelnfc
    LevelStart,      ///< \levelstartat
    LevelNoRestart,  ///< \levelnorestart: the level counts on after items of higher levels
    LevelLegal,      ///< \levellegal: the higher levels' numbers in the label show as decimal
    Override,        ///< \ls: the override's number in the override table, a paragraph's list elsewhere
    OverrideStartAt, ///< \listoverridestartat: the override level's \levelstartat replaces the list's
};

enum class DocOp : quint8
{
    ParagraphEnd,
    PageBreak,
    CellEnd,       ///< value is the table level: 1 for \cell, 2 for \nestcell
    RowEnd,        ///< value is the table level: 1 for \row, 2 for \nestrow
    Endnote,       ///< \ftnalt: the note being read is an endnote
    FootnoteStyle, ///< \ftnnar, \ftnnalc…: value is the QTextListFormat::Style footnotes are numbered in
    EndnoteStyle,  ///< \aftnnar, \aftnnrlc…: the same for endnotes
};

enum class TableOp : quint8
{
    RowDefaults,  ///< \trowd
    RowLeft,      ///< \trleft
    CellRight,    ///< \cellx
    CellShading,  ///< \clcbpat
    BorderTarget, ///< value is a BorderTarget: what the following border words describe
    BorderStyle,  ///< a border line style
    NoBorder,     ///< \brdrnone: the border stays off
};

enum class BorderTarget : quint8
{
    None,
    Cell,
    Row,
    Para
};

enum class PictKind : quint8
{
    Unknown,
    Png,
    Jpeg,
    Emf,
    Wmf,
    Mac,
    Os2,
    Dib,
    Bmp
};

enum class PictOp : quint8
{
    Kind,  ///< value is the PictKind
    Size,  ///< value is a PictSize
    Scale, ///< value is 0 for \picscalex, 1 for \picscaley
};

enum class PictSize : quint8
{
    Width,
    Height,
    GoalWidth,
    GoalHeight
};

/** What one control word does. */
struct Keyword
{
    Target target = Target::Destination;
    quint8 op = 0;
    int value = 0;

    /** The operation as the target's own enum. */
    template <typename Op> Op as() const { return Op(op); }
};

/** The entry of a control word (its letters without the backslash); nullptr for unknown words. */
const Keyword *findKeyword(std::string_view name);

} // namespace examora::richtext::rtf
