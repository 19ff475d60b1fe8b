/*
 * A ConvTable rewrites a word through its source/target pairs and then turns the result into the
 * bytes of the named character set. add keeps m_pairs sorted by source, so apply can binary-search
 * the run of sources that begin with the current character. convert runs apply first and then
 * encodes the result: through utf8PerUnit for "UTF-8", or for any other name through the
 * CharsetCodec that the constructor opens once.
 */
#include "ConvTable.h"

#include <algorithm>

#include "CharsetTables.h"

namespace examora::spelling {

ConvTable::ConvTable(const QString &charsetName)
    : m_charsetName(charsetName), m_utf8(charsetName.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) == 0)
{
    if (!m_utf8)
        m_codec = std::make_shared<charsets::CharsetCodec>(charsetName);
}

void ConvTable::add(const QString &source, const QString &target)
{
    // Empty sources are never stored, because apply advances by the matched source's length and
    // needs that length to be at least one.
    if (source.isEmpty())
        return;
    // lower_bound finds the first pair whose source is not less than the new one. That is either
    // the same source, whose target is then replaced so duplicates never occur, or the insertion
    // point that keeps the list sorted.
    auto it = std::lower_bound(m_pairs.begin(), m_pairs.end(), source,
                               [](const QPair<QString, QString> &p, const QString &s) { return p.first < s; });
    if (it != m_pairs.end() && it->first == source)
        it->second = target;
    else
        m_pairs.insert(it, qMakePair(source, target));
}

QString ConvTable::apply(const QString &word) const
{
    if (m_pairs.isEmpty())
        return word;
    QString result;
    result.reserve(word.size());
    qsizetype i = 0;
    while (i < word.size()) {
        // Sources beginning with this character form one run of the sorted list.
        const QString first(word.at(i));
        auto it = std::lower_bound(m_pairs.cbegin(), m_pairs.cend(), first,
                                   [](const QPair<QString, QString> &p, const QString &s) { return p.first < s; });
        const QPair<QString, QString> *best = nullptr;
        // Example: with pairs "a"→"x" and "ab"→"y" and the word "abc", at i=0 both sources match
        // and the longer "ab" wins, so "y" is emitted and i becomes 2. "c" has no pair and is
        // copied, giving "yc".
        for (; it != m_pairs.cend() && it->first.startsWith(first); ++it) {
            if (QStringView(word).mid(i).startsWith(it->first) && (!best || it->first.size() > best->first.size()))
                best = &*it;
        }
        if (best) {
            result += best->second;
            i += best->first.size();
        } else {
            result += word.at(i);
            ++i;
        }
    }
    return result;
}

QByteArray ConvTable::convert(const QString &word) const
{
    const QString converted = apply(word);
    // m_codec is set exactly when m_utf8 is false, so the non-UTF-8 branch always has a codec.
    return m_utf8 ? utf8PerUnit(converted) : m_codec->encode(converted);
}

QByteArray utf8PerUnit(const QString &text)
{
    QByteArray out;
    out.reserve(text.size() * 3);
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Example: U+00E9 is below 0x800, so it becomes 0xC3 0xA9. Each surrogate unit is at least
        // 0xD800 and becomes three bytes on its own.
        if (u < 0x80) {
            out += char(u);
        } else if (u < 0x800) {
            out += char(0xC0 | (u >> 6));
            out += char(0x80 | (u & 0x3F));
        } else {
            out += char(0xE0 | (u >> 12));
            out += char(0x80 | ((u >> 6) & 0x3F));
            out += char(0x80 | (u & 0x3F));
        }
    }
    return out;
}

} // namespace examora::spelling
