#pragma once

#include <QList>
#include <QString>
#include <QTextCharFormat>
#include <QTextListFormat>
#include <QTextOption>

// The state the RTF reader keeps per group: where text goes and the character and paragraph
// properties in force. A group starts with a copy of its parent's state and drops it when it closes.

namespace examora::richtext::rtf {

/** Nested tables beyond this depth are flattened into the deepest. */
constexpr int kMaxTableDepth = 8;

/** Where the text of a group goes. */
enum class Dest : quint8
{
    Document, ///< text goes into the document
    Ignore,   ///< a container whose own text is dropped (its groups may hold real content)
    FontTable,
    ColorTable,
    Pict,
    FieldInst,
    ListTable,
    List,
    ListLevel,
    LevelText,
    LevelNumbers,
    ListOverrideTable,
    ListOverride,
    OverrideLevel, ///< \lfolevel: one level of a list override
    Pn,
    PnTextBefore,
    PnTextAfter,
    ListLabel, ///< \pntext or \listtext: the label a reader without list support shows
    NestTableProps,
    Note, ///< a footnote's or endnote's text, gathered to be shown below the body
};

/** True for destinations whose text is collected and used when the group closes. */
bool capturesText(Dest dest);

struct CharState
{
    int font = -1; ///< -1: the document's default font
    int size = 24; ///< half-points
    int fg = 0;
    int bg = 0;
    int highlight = 0;
    QTextCharFormat::UnderlineStyle underline = QTextCharFormat::NoUnderline;
    QTextCharFormat::VerticalAlignment vertical = QTextCharFormat::AlignNormal;
    bool bold = false;
    bool italic = false;
    bool strike = false;
    bool hidden = false;
    bool protect = false;
    bool disabled = false;
    bool caps = false;
    bool smallCaps = false;
    QString href;

    bool operator==(const CharState &o) const
    {
        return font == o.font && size == o.size && fg == o.fg && bg == o.bg && highlight == o.highlight &&
               underline == o.underline && vertical == o.vertical && bold == o.bold && italic == o.italic &&
               strike == o.strike && hidden == o.hidden && protect == o.protect && disabled == o.disabled &&
               caps == o.caps && smallCaps == o.smallCaps && href == o.href;
    }
};

/** Old-style (\pn) numbering of one paragraph. */
struct PnState
{
    enum Kind : quint8
    {
        None,
        Bullet,
        Numbered,
        Continue
    };
    Kind kind = None;
    int level = 1;
    QTextListFormat::Style style = QTextListFormat::ListDecimal;
    int start = 1;
    QString before;
    QString after;
};

struct ParaState
{
    Qt::Alignment align = {};
    int li = 0;
    int ri = 0;
    int fi = 0;
    int sb = 0;
    int sa = 0;
    int sl = 0;
    bool slmult = false;
    QList<QTextOption::Tab> tabs;
    QTextOption::TabType nextTabType = QTextOption::LeftTab;
    bool intbl = false;
    int itap = 0;
    int ls = 0;
    int ilvl = 0;
    PnState pn;
    bool pagebb = false;
    bool rtl = false;
};

struct GroupState
{
    Dest dest = Dest::Document;
    bool destOwner = false; ///< this group's own control word set dest
    CharState chr;
    ParaState para;
    int uc = 1;
    int fieldIndex = -1;
    bool fieldInDocument = false; ///< the field stands in the body or in a note: its result is shown
    bool fieldInNote = false;
    int codePage = 1252;
    const char16_t *table = nullptr; ///< single-byte table of codePage; nullptr for double-byte pages
    qsizetype groupStart = 0;
};

/** The numeric parameter of a control word. */
struct WordParam
{
    bool given = false;
    int value = 0;

    /** A toggle such as \b is on unless it is given as 0. */
    bool on() const { return !given || value != 0; }
};

enum class CharOp : quint8;
enum class ParaOp : quint8;
enum class PnOp : quint8;

/** Carries out a character format word (\b, \fs, \cf, ...); `value` is the word's entry value. */
void applyCharacterWord(CharState &chr, CharOp op, int value, WordParam param);
/** Carries out a paragraph format word (\qc, \li, \tx, ...). */
void applyParagraphWord(ParaState &para, ParaOp op, int value, WordParam param);
/** Carries out an old-style numbering word (\pnlvlblt, \pndec, ...). */
void applyNumberingWord(PnState &pn, PnOp op, int value, WordParam param);

} // namespace examora::richtext::rtf
