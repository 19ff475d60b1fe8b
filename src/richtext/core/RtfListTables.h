#pragma once

#include <vector>

#include <QHash>
#include <QString>
#include <QTextListFormat>

#include "RtfKeywords.h"

namespace examora::richtext::rtf {

/** The list style a bullet character stands for: disc, circle or square. */
QTextListFormat::Style bulletStyle(QChar bullet);

/** True for the list styles that draw a bullet rather than a number. */
bool isBulletStyle(QTextListFormat::Style style);

/** Word lists have at most nine levels, \ilvl0 to \ilvl8. */
constexpr int kListLevels = 9;

struct ListLevelDef
{
    bool none = false; ///< the level shows no number: its paragraphs are no list items
    QTextListFormat::Style style = QTextListFormat::ListDecimal;
    int start = 1;
    bool restarts = true; ///< counts from `start` again after an item of a higher level
    bool legal = false;   ///< the label shows the higher levels' numbers as decimal ("1.1." under "I.")
    /** The label's text; the characters at `numberAt` stand for the current number of the level they
     *  name (0 to 8), so "\0.\1." shows as "2.3." at the second level. */
    QString text;
    std::vector<qsizetype> numberAt;
};

struct ListDef
{
    qint64 id = 0;
    std::vector<ListLevelDef> levels;
};

/**
 * The Word 97 list destinations: \listtable (lists by \listid, each with its levels' number style,
 * start and text around the number) and \listoverridetable (which list a paragraph's \lsN means).
 * Missing or nonsense entries leave a paragraph outside any list; nothing here fails.
 */
class ListTables
{
public:
    /** A destination of the tables opens: \list, \listlevel or \listoverride start a new entry. */
    void begin(Dest dest);
    /** A destination of the tables closes; `captured` is the text a \leveltext group held. */
    void end(Dest dest, const QString &captured);
    /** \listid, \levelnfc, \levelstartat, \levelnorestart or \ls read inside destination `dest`. */
    void word(Dest dest, ListOp op, int param);

    /** The level definition that paragraphs with \lsN\ilvlM use; null when there is none. */
    const ListLevelDef *level(int ls, int ilvl) const;

private:
    void levelText(const QString &captured);
    void finishLevel();
    void levelStyle(int nfc);

    ListLevelDef m_level;
    QString m_levelNumbers; ///< the \levelnumbers of the level being read: offsets into its level text
    ListDef m_list;
    qint64 m_overrideListId = 0;
    int m_overrideLs = 0;
    bool m_inOverride = false;
    // The levels of the override being read: whether \listoverridestartat came, and the start given.
    int m_overrideLevel = -1;
    bool m_overrideStartAt = false;
    int m_overrideStart = -1;
    std::vector<int> m_overrideStarts; ///< per level; -1 keeps the list's own start
    QHash<qint64, ListDef> m_lists;
    QHash<int, qint64> m_overrides;
    QHash<int, ListDef> m_overrideLists; ///< lists an override gives other starts, by \ls
};

} // namespace examora::richtext::rtf
