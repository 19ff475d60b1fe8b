/*
 * Applies RTF control words to the per-group state. Each apply function switches on the word's
 * operation and uses the entry's value in one of two ways: as a Qt enum value, or as an index into
 * one of the member-pointer tables below. Parameters are clamped to ranges the document can hold,
 * and tab stops are built here too.
 */
#include "RtfState.h"

#include <algorithm>

#include "RtfKeywords.h"
#include "RtfUnits.h"

namespace examora::richtext::rtf {

namespace {

constexpr int kMaxTabs = 64;
constexpr int kMaxFontSize = 3276; // half-points

// The entry value of a flag word indexes this table, so its order must match the values the
// keyword table gives (0 is bold, 7 small capitals); the colour and paragraph tables below work
// the same way.
constexpr bool CharState::*kCharFlags[] = {&CharState::bold,   &CharState::italic,   &CharState::strike,
                                           &CharState::hidden, &CharState::protect,  &CharState::disabled,
                                           &CharState::caps,   &CharState::smallCaps};
constexpr int CharState::*kCharColors[] = {&CharState::fg, &CharState::bg, &CharState::highlight};
constexpr int ParaState::*kParaLengths[] = {&ParaState::li, &ParaState::ri, &ParaState::fi,
                                            &ParaState::sb, &ParaState::sa, &ParaState::sl};
constexpr bool ParaState::*kParaFlags[] = {&ParaState::slmult, &ParaState::intbl, &ParaState::pagebb};

// Stops past the 64th are dropped, but the pending tab type is still reset so it never carries
// over to a later stop.
void addTabStop(ParaState &para, int position)
{
    if (para.tabs.size() < kMaxTabs) {
        // Only a decimal tab gets a delimiter, the dot; every other kind passes a null character.
        const QChar delimiter = para.nextTabType == QTextOption::DelimiterTab ? QChar(u'.') : QChar();
        // A negative position becomes 0 after clamping, then the twips are turned into pixels.
        para.tabs.append(
            QTextOption::Tab(twipsToPixels(std::max(0, clampTwips(position))), para.nextTabType, delimiter));
    }
    para.nextTabType = QTextOption::LeftTab;
}

} // namespace

bool capturesText(Dest d)
{
    return d == Dest::LevelText || d == Dest::LevelNumbers || d == Dest::PnTextBefore || d == Dest::PnTextAfter ||
           d == Dest::ListLabel;
}

void applyCharacterWord(CharState &chr, CharOp op, int value, WordParam param)
{
    const bool on = param.on();
    switch (op) {
    case CharOp::Plain: {
        // A link is the field's, not a format the text can reset.
        const QString href = chr.href;
        chr = CharState();
        chr.href = href;
        return;
    }
    case CharOp::Font:
        chr.font = param.value;
        return;
    case CharOp::Size:
        // A missing, zero or negative size falls back to 24 half-points (12 pt); a size of 5000
        // becomes 3276.
        chr.size = param.value > 0 ? std::min(param.value, kMaxFontSize) : 24;
        return;
    case CharOp::Flag:
        chr.*kCharFlags[value] = on;
        return;
    case CharOp::Underline:
        chr.underline = on ? QTextCharFormat::UnderlineStyle(value) : QTextCharFormat::NoUnderline;
        return;
    case CharOp::Vertical:
        chr.vertical = on ? QTextCharFormat::VerticalAlignment(value) : QTextCharFormat::AlignNormal;
        return;
    case CharOp::Raise:
        // A raise word given without a number still shifts the text; given as 0 or below it turns
        // the shift off.
        chr.vertical = (!param.given || param.value > 0) ? QTextCharFormat::VerticalAlignment(value)
                                                         : QTextCharFormat::AlignNormal;
        return;
    case CharOp::Color:
        // A negative colour index becomes 0.
        chr.*kCharColors[value] = std::max(param.value, 0);
        return;
    }
}

void applyParagraphWord(ParaState &para, ParaOp op, int value, WordParam param)
{
    switch (op) {
    case ParaOp::Reset:
        para = ParaState();
        return;
    case ParaOp::Align:
        para.align = Qt::Alignment(value);
        return;
    case ParaOp::Length: {
        const auto which = ParaLength(value);
        const bool spacing = which == ParaLength::Before || which == ParaLength::After;
        // Only spacing before and after is kept non-negative; indents may go negative, as -360 for
        // a hanging first line, while a spacing of -120 becomes 0.
        para.*kParaLengths[value] = spacing ? std::max(0, clampTwips(param.value)) : clampTwips(param.value);
        return;
    }
    case ParaOp::Flag:
        para.*kParaFlags[value] = param.on();
        return;
    case ParaOp::TabKind:
        para.nextTabType = QTextOption::TabType(value);
        return;
    case ParaOp::TabStop:
        addTabStop(para, param.value);
        return;
    case ParaOp::TableDepth:
        // Depths above kMaxTableDepth are clamped to it; list levels below take the range 0 to 8.
        para.itap = std::clamp(param.value, 0, kMaxTableDepth);
        return;
    case ParaOp::ListLevel:
        para.ilvl = std::clamp(param.value, 0, 8);
        return;
    case ParaOp::Direction:
        para.rtl = value != 0;
        return;
    }
}

void applyNumberingWord(PnState &pn, PnOp op, int value, WordParam param)
{
    switch (op) {
    case PnOp::Level:
        pn.kind = PnState::Numbered;
        // Levels here count from 1: a level of 0 becomes 1 and a level of 12 becomes 9.
        pn.level = std::clamp(param.value, 1, 9);
        return;
    case PnOp::Bullet:
        pn.kind = PnState::Bullet;
        pn.level = 1;
        pn.style = QTextListFormat::ListDisc;
        return;
    case PnOp::Body:
        pn.kind = PnState::Numbered;
        pn.level = 1;
        return;
    case PnOp::Continue:
        pn.kind = PnState::Continue;
        return;
    case PnOp::Style:
        pn.style = QTextListFormat::Style(value);
        return;
    case PnOp::Start:
        // Start numbers are clamped to 0..32767, so a negative start becomes 0.
        pn.start = std::clamp(param.value, 0, 32767);
        return;
    }
}

} // namespace examora::richtext::rtf
