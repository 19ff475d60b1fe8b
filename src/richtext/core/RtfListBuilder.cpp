#include "RtfListBuilder.h"

#include <algorithm>

#include "ListLabels.h"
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
    if (!levelDef)
        return;
    const int ilvl = std::clamp(p.ilvl, 0, kListLevels - 1);
    // An item restarts the levels below it, unless they say they count on.
    std::array<int, kListLevels> &counts = m_wordCounts[p.ls]; // a new entry counts from zero
    for (int lower = ilvl + 1; lower < kListLevels; ++lower)
        if (const ListLevelDef *def = tables.level(p.ls, lower); !def || def->restarts)
            counts[size_t(lower)] = 0;
    ++counts[size_t(ilvl)];
    if (levelDef->none)
        return;
    plan.level = p.ilvl + 1;
    plan.format.setStyle(levelDef->style);
    const qint64 key = (qint64(p.ls) << 4) | ilvl;
    if (isBulletStyle(levelDef->style)) {
        plan.slot = &m_wordBullets[key];
        return;
    }
    // A higher level without an item yet shows its start number, as word processors do.
    const auto numberOf = [&](int level) {
        const ListLevelDef *def = tables.level(p.ls, level);
        return (def ? def->start : 1) + std::max(counts[size_t(level)], 1) - 1;
    };
    const auto render = [&](qsizetype from, qsizetype to) {
        QString text;
        for (qsizetype i = from; i < to; ++i) {
            const bool isNumber =
                std::find(levelDef->numberAt.begin(), levelDef->numberAt.end(), i) != levelDef->numberAt.end();
            if (!isNumber) {
                text += levelDef->text.at(i);
                continue;
            }
            const int level = levelDef->text.at(i).unicode();
            const ListLevelDef *def = tables.level(p.ls, level);
            if (def && !def->none)
                text += listNumberText(levelDef->legal && level != ilvl ? QTextListFormat::ListDecimal : def->style,
                                       numberOf(level));
        }
        return text;
    };
    const int number = numberOf(ilvl);
    if (levelDef->numberAt.empty()) {
        plan.format.setNumberPrefix(QString());
        plan.format.setNumberSuffix(QStringLiteral("."));
    } else {
        // The level's own number is the one the list counts; a label without it counts at its last.
        qsizetype own = levelDef->numberAt.back();
        for (const qsizetype at : levelDef->numberAt)
            if (levelDef->text.at(at).unicode() == ilvl) {
                own = at;
                break;
            }
        plan.format.setNumberPrefix(render(0, own));
        plan.format.setNumberSuffix(render(own + 1, levelDef->text.size()));
    }
    if (number != 1)
        plan.format.setProperty(TextProperty::ListStart, number);
    // Word numbers on across other paragraphs for as long as the list is used; a restarted level or
    // new higher numbers need a list of their own.
    QPointer<QTextList> &existing = m_wordNumbered[key];
    if (existing) {
        const QTextListFormat was = existing->format();
        const int start = was.hasProperty(TextProperty::ListStart) ? was.intProperty(TextProperty::ListStart) : 1;
        if (was.style() != plan.format.style() || was.numberPrefix() != plan.format.numberPrefix() ||
            was.numberSuffix() != plan.format.numberSuffix() || start + m_items.value(existing.data()) != number)
            existing = nullptr;
    }
    plan.slot = &existing;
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
