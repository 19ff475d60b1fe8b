#pragma once

#include <array>

#include <QHash>
#include <QPointer>
#include <QTextCursor>
#include <QTextList>
#include <QTextListFormat>

#include "RtfListTables.h"
#include "RtfState.h"

namespace examora::richtext::rtf {

/**
 * Builds QTextLists from paragraphs' list properties: Word lists (\ls, \ilvl, looked up in the list
 * tables) and old-style \pn numbering. Word's numbered lists go on across other paragraphs for as
 * long as the document uses them; bullets and old-style lists end at the first paragraph outside.
 * A Word level's label may show the current numbers of higher levels ("2.1.3."); those go into the
 * list's number prefix, so a level gets a new QTextList whenever that prefix changes or it restarts.
 * Very long lists go on as a new QTextList that starts where the last ended, since QTextList does
 * work in proportion to its length for every item added.
 */
class ListBuilder
{
public:
    /** Where a paragraph goes in a list: slot is null for a paragraph outside any list. */
    struct Plan
    {
        QTextListFormat format;
        int level = 1;
        QPointer<QTextList> *slot = nullptr;
    };

    /** Decides the list of a paragraph with these properties; a paragraph outside a list ends the
     *  lists that do not go on across it. */
    Plan plan(const ParaState &para, const ListTables &tables);
    /** Makes the cursor's block an item of the planned list. */
    void attach(Plan &plan, QTextCursor &cursor);

private:
    void planWordList(Plan &plan, const ParaState &para, const ListTables &tables);
    void planOldList(Plan &plan, const PnState &pn);

    /** Items of each level since the level last restarted, per \ls. */
    QHash<int, std::array<int, kListLevels>> m_wordCounts;
    QHash<qint64, QPointer<QTextList>> m_wordNumbered;
    QHash<qint64, QPointer<QTextList>> m_wordBullets;
    QHash<int, QPointer<QTextList>> m_pnLists;
    QHash<QTextList *, int> m_items;
};

} // namespace examora::richtext::rtf
