#include "RtfListBuilder.h"

#include "RtfListTables.h"
#include "TextProperties.h"

namespace examora::richtext::rtf {

namespace {

constexpr int kMaxNumberedItems = 200; // items per numbered QTextList; a longer one goes on in a new list
constexpr int kMaxBulletItems = 64;    // the same for bullets, which look the same either way

} // namespace

ListBuilder::Plan ListBuilder::plan(const ParaState &p, const ListTables &tables)
{
    Plan plan;
    if (p.ls > 0) {
        planWordList(plan, p, tables);
        m_pnLists.clear();
    } else if (p.pn.kind == PnState::Bullet || p.pn.kind == PnState::Numbered) {
        planOldList(plan, p.pn);
        m_wordBullets.clear();
    } else {
        m_pnLists.clear();
        m_wordBullets.clear();
    }
    return plan;
}

void ListBuilder::planWordList(Plan &plan, const ParaState &p, const ListTables &tables)
{
    const ListLevelDef *levelDef = tables.level(p.ls, p.ilvl);
    if (!levelDef || levelDef->none)
        return;
    plan.level = p.ilvl + 1;
    plan.format.setStyle(levelDef->style);
    const qint64 key = (qint64(p.ls) << 4) | p.ilvl;
    if (isBulletStyle(levelDef->style)) {
        plan.slot = &m_wordBullets[key];
        return;
    }
    plan.format.setNumberPrefix(levelDef->prefix);
    plan.format.setNumberSuffix(levelDef->suffix);
    if (levelDef->start != 1)
        plan.format.setProperty(TextProperty::ListStart, levelDef->start);
    // Word numbers on across other paragraphs for as long as the list is used.
    plan.slot = &m_wordNumbered[key];
}

void ListBuilder::planOldList(Plan &plan, const PnState &pn)
{
    plan.level = pn.level;
    if (pn.kind == PnState::Bullet) {
        plan.format.setStyle(pn.before.isEmpty() ? QTextListFormat::ListDisc : bulletStyle(pn.before.at(0)));
    } else {
        plan.format.setStyle(pn.style);
        plan.format.setNumberPrefix(pn.before);
        plan.format.setNumberSuffix(pn.after);
        if (pn.start != 1)
            plan.format.setProperty(TextProperty::ListStart, pn.start);
    }
    QPointer<QTextList> &existing = m_pnLists[plan.level];
    if (existing && existing->format().style() != plan.format.style())
        existing = nullptr;
    plan.slot = &existing;
}

void ListBuilder::attach(Plan &plan, QTextCursor &cursor)
{
    plan.format.setIndent(plan.level);
    QPointer<QTextList> &list = *plan.slot;
    const int limit = isBulletStyle(plan.format.style()) ? kMaxBulletItems : kMaxNumberedItems;
    if (list && m_items.value(list.data()) >= limit) {
        const QTextListFormat previous = list->format();
        const int start =
            previous.hasProperty(TextProperty::ListStart) ? previous.intProperty(TextProperty::ListStart) : 1;
        plan.format.setProperty(TextProperty::ListStart, start + m_items.value(list.data()));
        list = nullptr;
    }
    if (list) {
        list->add(cursor.block());
        ++m_items[list.data()];
    } else {
        list = cursor.createList(plan.format);
        m_items.insert(list.data(), 1);
    }
}

} // namespace examora::richtext::rtf
