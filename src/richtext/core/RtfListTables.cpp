/*
 * Turns the list table and list override table of an RTF header into lookup maps as the reader
 * walks them. begin resets the entry a destination opens, word stores control-word values in the
 * level, list or override being read, and end commits that entry when its group closes. A level's
 * label text and its number offsets are combined in finishLevel once the level ends. An override
 * records which list id its \ls means and, when some of its levels carry a start, a copy of that
 * list with those starts. level resolves \ls and \ilvl through these maps and returns null when
 * either step finds nothing.
 */
#include "RtfListTables.h"

#include <algorithm>

namespace examora::richtext::rtf {

QTextListFormat::Style bulletStyle(QChar bullet)
{
    // Any character not listed here falls back to a disc.
    switch (bullet.unicode()) {
    case u'o':
    case 0xF06F:
    case 0x25E6:
    case 0x25CB:
        return QTextListFormat::ListCircle;
    case 0xA7:
    case 0xF0A7:
    case 0xF06E:
    case 0x25AA:
    case 0x25A0:
        return QTextListFormat::ListSquare;
    default:
        return QTextListFormat::ListDisc;
    }
}

bool isBulletStyle(QTextListFormat::Style style)
{
    return style == QTextListFormat::ListDisc || style == QTextListFormat::ListCircle ||
           style == QTextListFormat::ListSquare;
}

void ListTables::begin(Dest dest)
{
    switch (dest) {
    case Dest::List:
        m_list = ListDef();
        return;
    case Dest::ListLevel:
        m_level = ListLevelDef();
        m_levelNumbers.clear();
        return;
    // An override starts with no \ls and no list id, and end stores it only when an \ls above zero
    // arrived. The level index starts at -1 so that the first \lfolevel becomes level 0.
    case Dest::ListOverride:
        m_overrideLs = 0;
        m_overrideListId = 0;
        m_inOverride = true;
        m_overrideLevel = -1;
        m_overrideStarts.clear();
        return;
    case Dest::OverrideLevel:
        // Each \lfolevel takes the next level index, and the start is forgotten so one level's
        // value does not carry into the next.
        ++m_overrideLevel;
        m_overrideStartAt = false;
        m_overrideStart = -1;
        return;
    default:
        return;
    }
}

void ListTables::end(Dest dest, const QString &captured)
{
    switch (dest) {
    case Dest::ListLevel:
        // A level written out in full inside an override only tells its start here.
        if (m_inOverride) {
            // The full level read inside an override is discarded once its start is taken, so it
            // never joins m_list.
            m_overrideStart = m_level.start;
            m_level = ListLevelDef();
            return;
        }
        // finishLevel runs before the copy so that numberAt and any refined bullet style are part
        // of the stored level.
        finishLevel();
        m_list.levels.push_back(m_level);
        m_level = ListLevelDef();
        m_levelNumbers.clear();
        return;
    case Dest::LevelText:
        levelText(captured);
        return;
    case Dest::LevelNumbers:
        m_levelNumbers = captured;
        return;
    case Dest::List:
        // A list whose id repeats replaces the earlier one.
        m_lists.insert(m_list.id, m_list);
        m_list = ListDef();
        return;
    case Dest::OverrideLevel:
        // Levels past the ninth are ignored. The vector grows with -1, so skipped levels keep the
        // list's own start. A start counts only when \listoverridestartat also came:
        // \levelstartat5 alone leaves -1.
        if (m_overrideLevel >= 0 && m_overrideLevel < kListLevels) {
            m_overrideStarts.resize(size_t(m_overrideLevel) + 1, -1);
            if (m_overrideStartAt && m_overrideStart >= 0)
                m_overrideStarts[size_t(m_overrideLevel)] = m_overrideStart;
        }
        return;
    case Dest::ListOverride:
        if (m_overrideLs > 0) {
            m_overrides.insert(m_overrideLs, m_overrideListId);
            // The override's list must already be defined for a restarted copy to be made; its \ls
            // mapping is stored either way.
            const auto def = m_lists.constFind(m_overrideListId);
            if (def != m_lists.constEnd() &&
                std::any_of(m_overrideStarts.begin(), m_overrideStarts.end(), [](int s) { return s >= 0; })) {
                ListDef restarted = *def;
                // Starts are copied only for levels the list has, and extra override levels are
                // dropped.
                for (size_t i = 0; i < m_overrideStarts.size() && i < restarted.levels.size(); ++i)
                    if (m_overrideStarts[i] >= 0)
                        restarted.levels[i].start = m_overrideStarts[i];
                m_overrideLists.insert(m_overrideLs, restarted);
            }
        }
        m_overrideLs = 0;
        m_overrideListId = 0;
        m_inOverride = false;
        return;
    default:
        return;
    }
}

void ListTables::levelText(const QString &captured)
{
    // An empty capture leaves the level's text as it was.
    if (captured.isEmpty())
        return;
    // The first character holds the length.
    const int length = std::min<int>(captured.at(0).unicode(), int(captured.size()) - 1);
    // The length is capped by the characters actually captured: a length character of 5 followed
    // by only three characters keeps those three.
    m_level.text = captured.mid(1, std::max(0, length));
}

void ListTables::finishLevel()
{
    const QString &text = m_level.text;
    const auto isNumber = [&text](qsizetype i) {
        // A position counts as a number only when it lies inside the text and its character is a
        // level index below kListLevels.
        return i >= 0 && i < text.size() && text.at(i).unicode() < kListLevels;
    };
    // \levelnumbers holds one-based offsets into the level text, counting its length character.
    for (const QChar offset : std::as_const(m_levelNumbers)) {
        // The stored text drops the length character, so one-based offset N lands on text index
        // N-1; offset 1, for example, is index 0. Duplicate offsets are skipped.
        const qsizetype at = qsizetype(offset.unicode()) - 1;
        if (isNumber(at) && std::find(m_level.numberAt.begin(), m_level.numberAt.end(), at) == m_level.numberAt.end())
            m_level.numberAt.push_back(at);
    }
    // Sorted so that the last entry is the rightmost number.
    std::sort(m_level.numberAt.begin(), m_level.numberAt.end());
    // Writers that leave \levelnumbers out still mark the numbers with characters below 9.
    if (m_level.numberAt.empty())
        for (qsizetype i = 0; i < text.size(); ++i)
            if (isNumber(i))
                m_level.numberAt.push_back(i);
    // Only a level set to disc (\levelnfc23) that has no number positions is refined to a circle
    // or square by the first character of its text.
    if (m_level.numberAt.empty() && m_level.style == QTextListFormat::ListDisc && !text.isEmpty())
        m_level.style = bulletStyle(text.at(0));
}

void ListTables::word(Dest dest, ListOp op, int param)
{
    switch (op) {
    case ListOp::ListId:
        if (dest == Dest::List)
            m_list.id = param;
        else if (dest == Dest::ListOverride)
            m_overrideListId = param;
        return;
    case ListOp::LevelStyle:
        if (dest == Dest::ListLevel)
            levelStyle(param);
        return;
    case ListOp::LevelStart:
        // Starts are clamped to 0..32767, so -4 becomes 0. Inside an override level the value
        // counts only together with \listoverridestartat.
        if (dest == Dest::ListLevel)
            m_level.start = std::clamp(param, 0, 32767);
        else if (dest == Dest::OverrideLevel)
            m_overrideStart = std::clamp(param, 0, 32767);
        return;
    case ListOp::OverrideStartAt:
        if (dest == Dest::OverrideLevel)
            m_overrideStartAt = true;
        return;
    case ListOp::LevelNoRestart:
        if (dest == Dest::ListLevel)
            m_level.restarts = param == 0;
        return;
    case ListOp::LevelLegal:
        if (dest == Dest::ListLevel)
            m_level.legal = param != 0;
        return;
    case ListOp::Override:
        if (dest == Dest::ListOverride)
            m_overrideLs = param;
        return;
    }
}

void ListTables::levelStyle(int nfc)
{
    // Every \levelnfc first clears none, so only 255 hides the level. Codes not listed here number
    // in decimal.
    m_level.none = false;
    switch (nfc) {
    case 1:
        m_level.style = QTextListFormat::ListUpperRoman;
        break;
    case 2:
        m_level.style = QTextListFormat::ListLowerRoman;
        break;
    case 3:
        m_level.style = QTextListFormat::ListUpperAlpha;
        break;
    case 4:
        m_level.style = QTextListFormat::ListLowerAlpha;
        break;
    case 23:
        m_level.style = QTextListFormat::ListDisc;
        break;
    case 255:
        m_level.none = true;
        break;
    default:
        m_level.style = QTextListFormat::ListDecimal;
        break;
    }
}

const ListLevelDef *ListTables::level(int ls, int ilvl) const
{
    const auto override = m_overrides.constFind(ls);
    // An \ls absent from the override table yields null, which leaves the paragraph outside any
    // list.
    if (override == m_overrides.constEnd())
        return nullptr;
    const ListDef *def = nullptr;
    // A copy with override starts wins over the shared list definition.
    if (const auto restarted = m_overrideLists.constFind(ls); restarted != m_overrideLists.constEnd())
        def = &*restarted;
    else if (const auto listed = m_lists.constFind(*override); listed != m_lists.constEnd())
        def = &*listed;
    if (!def)
        return nullptr;
    // A list without levels numbers its paragraphs plainly.
    static const ListLevelDef plain;
    // The static default level outlives every call, so the returned pointer stays valid. It
    // numbers in decimal from 1.
    if (def->levels.empty())
        return &plain;
    // An \ilvl beyond the defined levels uses the last level; a negative one becomes a huge size_t
    // and gets the last level too.
    return size_t(ilvl) < def->levels.size() ? &def->levels[size_t(ilvl)] : &def->levels.back();
}

} // namespace examora::richtext::rtf
