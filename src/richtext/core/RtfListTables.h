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

struct ListLevelDef
{
    bool none = false; ///< the level shows no number: its paragraphs are no list items
    QTextListFormat::Style style = QTextListFormat::ListDecimal;
    QString prefix;
    QString suffix = QStringLiteral(".");
    int start = 1;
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
    /** \listid, \levelnfc, \levelstartat or \ls read inside destination `dest`. */
    void word(Dest dest, ListOp op, int param);

    /** The level definition that paragraphs with \lsN\ilvlM use; null when there is none. */
    const ListLevelDef *level(int ls, int ilvl) const;

private:
    void levelText(const QString &captured);
    void levelStyle(int nfc);

    ListLevelDef m_level;
    ListDef m_list;
    qint64 m_overrideListId = 0;
    int m_overrideLs = 0;
    QHash<qint64, ListDef> m_lists;
    QHash<int, qint64> m_overrides;
};

} // namespace examora::richtext::rtf
