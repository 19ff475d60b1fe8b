/*
 * Converts question texts between draft form (plain, HTML or Markdown) and the one-line texts of a
 * questionnaire. lineFromText writes a plain line when the text has no break, fits Windows-1252
 * and would not be taken for an HTML line; otherwise it writes an HTML line with kHtmlMarker and
 * character references. plainLineFromText always flattens to plain text, and textFromLine turns a
 * line back into a draft text. The HTML helpers escape, decode entities, strip tags and list the
 * local file names an HTML text refers to.
 */
#include "interchange/core/TextLines.h"

#include <QHash>
#include <QRegularExpression>

#include "base/core/TextFile.h"
#include "interchange/core/Markdown.h"
#include "questionnaire/core/CharacterReferences.h"
#include "questionnaire/core/Documents.h"

namespace examora::interchange {

namespace {

const QHash<QString, QChar> &namedEntities()
{
    // The table is built once on first use. Names are case-sensitive, so "Auml" and "auml" are two
    // entries.
    static const QHash<QString, QChar> entities = [] {
        QHash<QString, QChar> h;
        const std::pair<const char *, char16_t> table[] = {
            {"amp", u'&'},      {"lt", u'<'},      {"gt", u'>'},      {"quot", u'"'},    {"apos", u'\''},
            {"nbsp", 0xA0},     {"shy", 0xAD},     {"copy", 0xA9},    {"reg", 0xAE},     {"deg", 0xB0},
            {"plusmn", 0xB1},   {"sup2", 0xB2},    {"sup3", 0xB3},    {"micro", 0xB5},   {"middot", 0xB7},
            {"frac12", 0xBD},   {"frac14", 0xBC},  {"frac34", 0xBE},  {"times", 0xD7},   {"divide", 0xF7},
            {"laquo", 0xAB},    {"raquo", 0xBB},   {"sect", 0xA7},    {"para", 0xB6},    {"euro", 0x20AC},
            {"hellip", 0x2026}, {"ndash", 0x2013}, {"mdash", 0x2014}, {"lsquo", 0x2018}, {"rsquo", 0x2019},
            {"sbquo", 0x201A},  {"ldquo", 0x201C}, {"rdquo", 0x201D}, {"bdquo", 0x201E}, {"bull", 0x2022},
            {"szlig", 0xDF},    {"Auml", 0xC4},    {"Ouml", 0xD6},    {"Uuml", 0xDC},    {"auml", 0xE4},
            {"ouml", 0xF6},     {"uuml", 0xFC},    {"eacute", 0xE9},  {"egrave", 0xE8},  {"ecirc", 0xEA},
            {"euml", 0xEB},     {"Eacute", 0xC9},  {"Egrave", 0xC8},  {"agrave", 0xE0},  {"aacute", 0xE1},
            {"acirc", 0xE2},    {"Agrave", 0xC0},  {"ccedil", 0xE7},  {"Ccedil", 0xC7},  {"iacute", 0xED},
            {"icirc", 0xEE},    {"iuml", 0xEF},    {"oacute", 0xF3},  {"ocirc", 0xF4},   {"uacute", 0xFA},
            {"ugrave", 0xF9},   {"ucirc", 0xFB},   {"ntilde", 0xF1},  {"Ntilde", 0xD1},  {"iexcl", 0xA1},
            {"iquest", 0xBF},   {"oelig", 0x153},  {"OElig", 0x152},  {"alpha", 0x3B1},  {"beta", 0x3B2},
            {"gamma", 0x3B3},   {"delta", 0x3B4},  {"pi", 0x3C0},     {"mu", 0x3BC},     {"sigma", 0x3C3},
            {"omega", 0x3C9},   {"Delta", 0x394},  {"Omega", 0x3A9},  {"Sigma", 0x3A3},  {"le", 0x2264},
            {"ge", 0x2265},     {"ne", 0x2260},    {"larr", 0x2190},  {"rarr", 0x2192},  {"infin", 0x221E},
        };
        for (const auto &[name, c] : table)
            h.insert(QString::fromLatin1(name), QChar(c));
        return h;
    }();
    return entities;
}

bool hasLineBreak(const QString &text)
{
    return text.contains(u'\n') || text.contains(u'\r');
}

/** An HTML line's source: on one line (a break is white space in HTML) and Windows-1252 throughout. */
QString htmlLine(QString html)
{
    // CRLF is replaced first so it becomes one space, not two.
    html.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(u'\r', u' ').replace(u'\n', u' ');
    return questionnaire::kHtmlMarker + questionnaire::withCharacterReferences(html.trimmed());
}

QString collapseWhiteSpace(const QString &text)
{
    // Runs of ASCII white space become one space; a no-break space or other Unicode space is kept.
    static const QRegularExpression space(QStringLiteral(R"([ \t\r\n\f]+)"));
    return QString(text).replace(space, QStringLiteral(" ")).trimmed();
}

} // namespace

QString escapeHtml(const QString &text)
{
    QString out;
    // An eighth extra leaves room for a few entities without growing the string.
    out.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        // The single quote is not escaped, so the result belongs inside double-quoted attributes
        // or text.
        switch (c.unicode()) {
        case u'<':
            out += QLatin1String("&lt;");
            break;
        case u'>':
            out += QLatin1String("&gt;");
            break;
        case u'&':
            out += QLatin1String("&amp;");
            break;
        case u'"':
            out += QLatin1String("&quot;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString decodeEntities(const QString &html)
{
    // Without '&' there is nothing to decode, and the input is returned unchanged.
    if (!html.contains(u'&'))
        return html;
    QString out;
    out.reserve(html.size());
    for (qsizetype i = 0; i < html.size(); ++i) {
        if (html.at(i) != u'&') {
            out += html.at(i);
            continue;
        }
        const qsizetype semicolon = html.indexOf(u';', i + 1);
        // The name must be non-empty and the ';' at most 12 characters after '&': "&hellip;"
        // qualifies, while "& x;" or a lone '&' does not.
        if (semicolon > i + 1 && semicolon - i <= 12) {
            const QString name = html.mid(i + 1, semicolon - i - 1);
            if (name.startsWith(u'#')) {
                const QString piece = html.mid(i, semicolon - i + 1);
                // Numeric references are decoded one at a time. If the piece comes back unchanged
                // it was not understood, and the '&' is kept literally.
                const QString decoded = questionnaire::withoutCharacterReferences(piece);
                if (decoded != piece) {
                    out += decoded;
                    i = semicolon;
                    continue;
                }
            } else if (const auto it = namedEntities().constFind(name); it != namedEntities().cend()) {
                out += *it;
                i = semicolon;
                continue;
            }
        }
        // An unknown or malformed entity keeps its '&'; the characters after it are copied on the
        // following passes.
        out += u'&';
    }
    return out;
}

QString htmlToPlain(const QString &html)
{
    static const QRegularExpression comment(QStringLiteral("<!--.*?-->"),
                                            QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression breaks(QStringLiteral(R"(<br\s*/?>|</(p|div|li|h\d|tr|td|th)\s*>)"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression tag(QStringLiteral(R"(<[^>]*>)"));
    QString text = html;
    // Comments go first so tags inside them are not half-removed. Block ends and <br> become
    // spaces so words stay apart. Entities are decoded last, so "&lt;b&gt;" survives as text:
    // "<p>a</p><p>b</p>" gives "a b".
    text.replace(comment, QString());
    text.replace(breaks, QStringLiteral(" "));
    text.replace(tag, QString());
    return collapseWhiteSpace(decodeEntities(text));
}

QString draftHtml(const DraftText &text)
{
    switch (text.format) {
    case TextFormat::Html:
        return text.text;
    case TextFormat::Markdown:
        return markdownToHtml(text.text);
    case TextFormat::Plain:
        break;
    }
    // Plain text is escaped and each line break, of whichever kind, becomes <br>.
    QString escaped = escapeHtml(text.text);
    escaped.replace(QLatin1String("\r\n"), QLatin1String("<br>"))
        .replace(u'\r', QLatin1String("<br>"))
        .replace(u'\n', QLatin1String("<br>"));
    return escaped;
}

QString lineFromText(const DraftText &text)
{
    // A line stays plain only with no break, with every character in Windows-1252, and when it
    // would not be read back as an HTML line.
    const auto fitsPlain = [](const QString &plain) {
        return !hasLineBreak(plain) && base::fitsIn1252(plain) && !questionnaire::isHtmlLine(plain);
    };
    if (text.format == TextFormat::Plain)
        return fitsPlain(text.text) ? text.text : htmlLine(draftHtml(text));

    const QString html = draftHtml(text);
    // A text that is one plain paragraph (what editors wrap every text in) needs no HTML line.
    static const QRegularExpression paragraph(QStringLiteral(R"(^\s*(?:<p>([^<]*)</p>|([^<]*))\s*$)"),
                                              QRegularExpression::CaseInsensitiveOption);
    // Matches an HTML text that is one <p> with no tags inside, or has no tags at all. "<p>Tom
    // &amp; Jerry</p>" becomes the plain line "Tom & Jerry" when it fits.
    if (const auto m = paragraph.match(html); m.hasMatch()) {
        const QString plain = collapseWhiteSpace(decodeEntities(m.hasCaptured(1) ? m.captured(1) : m.captured(2)));
        if (fitsPlain(plain))
            return plain;
    }
    return htmlLine(html);
}

QString plainLineFromText(const DraftText &text)
{
    // HTML and Markdown lose their markup; plain text only has its white space collapsed.
    const QString plain =
        text.format == TextFormat::Plain ? collapseWhiteSpace(text.text) : htmlToPlain(draftHtml(text));
    return questionnaire::withCharacterReferences(plain);
}

DraftText textFromLine(const QString &line)
{
    // An HTML line loses its marker and has its character references decoded; any other line is
    // taken as plain text as it stands.
    if (questionnaire::isHtmlLine(line))
        return {questionnaire::withoutCharacterReferences(line.mid(questionnaire::kHtmlMarker.size())),
                TextFormat::Html};
    return {line, TextFormat::Plain};
}

QStringList referencedNames(const QString &html)
{
    // Matches src and href values in double quotes, single quotes or none. Only one capture is
    // non-empty, so joining the three yields the value.
    static const QRegularExpression attribute(
        QStringLiteral(R"re(\b(?:src|href)\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s>"']+)))re"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList names;
    for (auto it = attribute.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        QString value = m.captured(1) + m.captured(2) + m.captured(3);
        value = decodeEntities(value).trimmed();
        // Web addresses, fragments, mailto and data URLs name no file beside the questionnaire.
        // Names keep their first-seen order, each listed once.
        if (value.isEmpty() || value.contains(QLatin1String("://")) || value.startsWith(u'#') ||
            value.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive) ||
            value.startsWith(QLatin1String("data:"), Qt::CaseInsensitive))
            continue;
        if (!names.contains(value))
            names << value;
    }
    return names;
}

} // namespace examora::interchange
