#include "HtmlTags.h"

namespace examora::spelling::html {

qsizetype tagEnd(QStringView text, qsizetype start)
{
    if (text.mid(start).startsWith(u"<!--")) {
        const qsizetype close = text.indexOf(u"-->", start + 4);
        return close < 0 ? text.size() : close + 3;
    }
    if (text.mid(start).startsWith(u"<%")) {
        const qsizetype close = text.indexOf(u"%>", start + 2);
        return close < 0 ? text.size() : close + 2;
    }
    // Counted, not recursive: a page of "<<<<" must not exhaust the stack.
    qsizetype depth = 1;
    for (qsizetype pos = start + 1; pos < text.size(); ++pos) {
        const QChar c = text.at(pos);
        if (c == u'<') {
            ++depth;
        } else if (c == u'>' && --depth == 0) {
            return pos + 1;
        }
    }
    return text.size();
}

QString blankTags(QStringView text)
{
    QString out = text.toString();
    qsizetype pos = 0;
    while ((pos = out.indexOf(u'<', pos)) >= 0) {
        const qsizetype end = tagEnd(text, pos);
        for (qsizetype i = pos; i < end; ++i) {
            // Line breaks stay, so line and column numbers of later findings stay right.
            if (out.at(i) != u'\n' && out.at(i) != u'\r')
                out[i] = u' ';
        }
        pos = end;
    }
    return out;
}

} // namespace examora::spelling::html
