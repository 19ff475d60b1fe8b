#include "RtfFields.h"

namespace examora::richtext::rtf {

namespace {

/** A quoted or bare argument of a field instruction, starting at i; i ends after it. */
QString fieldArgument(const QString &inst, qsizetype &i)
{
    const qsizetype n = inst.size();
    QString token;
    if (inst.at(i) == u'"') {
        ++i;
        while (i < n && inst.at(i) != u'"') {
            // Field codes escape a backslash or a quote inside quotes with a backslash.
            if (inst.at(i) == u'\\' && i + 1 < n && (inst.at(i + 1) == u'\\' || inst.at(i + 1) == u'"'))
                ++i;
            token.append(inst.at(i));
            ++i;
        }
        ++i;
    } else {
        while (i < n && !inst.at(i).isSpace())
            token.append(inst.at(i++));
    }
    return token;
}

} // namespace

QString hyperlinkTarget(const QString &instruction)
{
    const QString inst = instruction.trimmed();
    if (!inst.startsWith(QLatin1String("HYPERLINK"), Qt::CaseInsensitive))
        return {};
    qsizetype i = 9;
    const qsizetype n = inst.size();
    QString url;
    QString bookmark;
    bool haveUrl = false;
    bool nextIsBookmark = false;
    bool nextIsArgument = false;
    while (i < n) {
        while (i < n && inst.at(i).isSpace())
            ++i;
        if (i >= n)
            break;
        if (inst.at(i) == u'\\' && i + 1 < n && inst.at(i + 1).isLetter()) {
            const QChar sw = inst.at(i + 1).toLower();
            nextIsBookmark = sw == u'l';
            nextIsArgument = sw == u'o' || sw == u't';
            i += 2;
            continue;
        }
        const QString token = fieldArgument(inst, i);
        if (nextIsBookmark)
            bookmark = token;
        else if (!nextIsArgument && !haveUrl) {
            url = token;
            haveUrl = true;
        }
        nextIsBookmark = nextIsArgument = false;
    }
    if (!bookmark.isEmpty())
        url += u'#' + bookmark;
    return url;
}

int Fields::open()
{
    m_instructions.emplace_back();
    return int(m_instructions.size()) - 1;
}

void Fields::append(int index, QChar ch)
{
    if (index >= 0 && size_t(index) < m_instructions.size())
        m_instructions[size_t(index)].append(ch);
}

QString Fields::hyperlink(int index) const
{
    if (index < 0 || size_t(index) >= m_instructions.size())
        return {};
    return hyperlinkTarget(m_instructions[size_t(index)]);
}

} // namespace examora::richtext::rtf
