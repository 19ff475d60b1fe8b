#include "RtfListTables.h"

#include <algorithm>

namespace examora::richtext::rtf {

QTextListFormat::Style bulletStyle(QChar bullet)
{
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
        return;
    case Dest::ListOverride:
        m_overrideLs = 0;
        m_overrideListId = 0;
        return;
    default:
        return;
    }
}

void ListTables::end(Dest dest, const QString &captured)
{
    switch (dest) {
    case Dest::ListLevel:
        m_list.levels.push_back(m_level);
        m_level = ListLevelDef();
        return;
    case Dest::LevelText:
        levelText(captured);
        return;
    case Dest::List:
        m_lists.insert(m_list.id, m_list);
        m_list = ListDef();
        return;
    case Dest::ListOverride:
        if (m_overrideLs > 0)
            m_overrides.insert(m_overrideLs, m_overrideListId);
        m_overrideLs = 0;
        m_overrideListId = 0;
        return;
    default:
        return;
    }
}

void ListTables::levelText(const QString &captured)
{
    if (captured.isEmpty())
        return;
    // The first character holds the length; characters below 9 stand for level numbers.
    const int length = std::min<int>(captured.at(0).unicode(), int(captured.size()) - 1);
    const QString text = captured.mid(1, std::max(0, length));
    qsizetype first = -1, last = -1;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text.at(i).unicode() < 9) {
            if (first < 0)
                first = i;
            last = i;
        }
    if (first >= 0) {
        m_level.prefix = text.left(first);
        m_level.suffix = text.mid(last + 1);
    } else if (m_level.style == QTextListFormat::ListDisc && !text.isEmpty()) {
        m_level.style = bulletStyle(text.at(0));
    }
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
        if (dest == Dest::ListLevel)
            m_level.start = std::clamp(param, 0, 32767);
        return;
    case ListOp::Override:
        if (dest == Dest::ListOverride)
            m_overrideLs = param;
        return;
    }
}

void ListTables::levelStyle(int nfc)
{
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
    if (override == m_overrides.constEnd())
        return nullptr;
    const auto def = m_lists.constFind(*override);
    if (def == m_lists.constEnd())
        return nullptr;
    // A list without levels numbers its paragraphs plainly.
    static const ListLevelDef plain;
    if (def->levels.empty())
        return &plain;
    return size_t(ilvl) < def->levels.size() ? &def->levels[size_t(ilvl)] : &def->levels.back();
}

} // namespace examora::richtext::rtf
