/*
 * Turns Markdown into HTML line by line: markdownToHtml sorts each line into a heading, a list
 * item, a continuation or paragraph text, and holds the open paragraph and list until a blank
 * line, a heading or another kind of block flushes them. The inline text of each block goes
 * through inlineMarkdown, which escapes it and then writes tags only for the patterns it knows.
 */
#include "interchange/core/Markdown.h"

#include <QRegularExpression>
#include <QStringList>

#include "interchange/core/TextLines.h"

namespace examora::interchange {

namespace {

/** Emphasis, code, links and pictures inside one block; the text is escaped first, so only our own tags remain. */
QString inlineMarkdown(const QString &text)
{
    // Code spans are cut out first: nothing inside them is markup.
    QStringList codes;
    QString work;
    for (qsizetype i = 0; i < text.size();) {
        if (text.at(i) == u'`') {
            const qsizetype end = text.indexOf(u'`', i + 1);
            if (end > i) {
                codes << text.mid(i + 1, end - i - 1);
                // Each code span leaves one private-use character, U+E000 plus its index, so the
                // escaping and the patterns below pass over it; a backtick with no closing partner
                // stays as text.
                work += QChar(char16_t(0xE000 + codes.size() - 1));
                i = end + 1;
                continue;
            }
        }
        work += text.at(i);
        ++i;
    }
    QString html = escapeHtml(work);
    // Pictures go before links, or the link pattern would take the "[alt](src)" of a picture and
    // leave a stray "!" in front of a link.
    static const QRegularExpression picture(QStringLiteral(R"(!\[([^\]]*)\]\(([^)\s]+)\))"));
    html.replace(picture, QStringLiteral(R"(<img src="\2" alt="\1">)"));
    static const QRegularExpression link(QStringLiteral(R"(\[([^\]]+)\]\(([^)\s]+)\))"));
    html.replace(link, QStringLiteral(R"(<a href="\2">\1</a>)"));
    // Strong goes before emphasis so that "**a**" becomes one strong span and not emphasis around
    // stars.
    static const QRegularExpression strong(QStringLiteral(R"((\*\*|__)(?=\S)(.+?)(?<=\S)\1)"));
    html.replace(strong, QStringLiteral("<strong>\\2</strong>"));
    // The lookarounds refuse a star or underscore inside a word, so snake_case stays as written.
    static const QRegularExpression emphasis(QStringLiteral(R"((?<![\w*])([*_])(?=\S)(.+?)(?<=\S)\1(?![\w*]))"));
    html.replace(emphasis, QStringLiteral("<em>\\2</em>"));
    // The spans come back last and are escaped on their own, so markup between backticks shows as
    // text.
    for (qsizetype c = 0; c < codes.size(); ++c)
        html.replace(QChar(char16_t(0xE000 + c)),
                     QStringLiteral("<code>") + escapeHtml(codes.at(c)) + QStringLiteral("</code>"));
    return html;
}

} // namespace

QString markdownToHtml(const QString &markdown)
{
    static const QRegularExpression heading(QStringLiteral(R"(^(#{1,6})\s+(.*?)\s*#*\s*$)"));
    static const QRegularExpression bullet(QStringLiteral(R"(^\s{0,3}[-*+]\s+(.*)$)"));
    static const QRegularExpression numbered(QStringLiteral(R"(^\s{0,3}\d+[.)]\s+(.*)$)"));

    QString html;
    QStringList paragraph;
    QString listTag;
    QStringList items;
    const auto flushParagraph = [&] {
        if (paragraph.isEmpty())
            return;
        QString body;
        for (qsizetype i = 0; i < paragraph.size(); ++i) {
            QString line = paragraph.at(i);
            // Two trailing spaces break the line except on a paragraph's last line: "a  " then "b"
            // gives <p>a<br>b</p>. Other lines are joined by a space.
            const bool hardBreak = line.endsWith(QLatin1String("  ")) && i + 1 < paragraph.size();
            body += inlineMarkdown(line.trimmed());
            if (i + 1 < paragraph.size())
                body += hardBreak ? QStringLiteral("<br>") : QStringLiteral(" ");
        }
        html += QStringLiteral("<p>") + body + QStringLiteral("</p>");
        paragraph.clear();
    };
    const auto flushList = [&] {
        if (items.isEmpty())
            return;
        html += u'<' + listTag + u'>';
        for (const QString &item : std::as_const(items))
            html += QStringLiteral("<li>") + inlineMarkdown(item) + QStringLiteral("</li>");
        html += QStringLiteral("</") + listTag + u'>';
        items.clear();
    };

    QString text = markdown;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    for (const QString &line : text.split(u'\n')) {
        if (line.trimmed().isEmpty()) {
            flushParagraph();
            flushList();
            continue;
        }
        // A heading needs whitespace after one to six #, so "#tag" and "####### x" stay paragraph
        // text; closing #s are dropped.
        if (const auto m = heading.match(line); m.hasMatch()) {
            flushParagraph();
            flushList();
            const QString level = QString::number(m.captured(1).size());
            html += QStringLiteral("<h") + level + u'>' + inlineMarkdown(m.captured(2)) + QStringLiteral("</h") +
                    level + u'>';
            continue;
        }
        const auto b = bullet.match(line);
        // The numbered pattern is tried only when the bullet one failed. An item of the other kind
        // closes the open list, so "- a" then "1. b" gives a <ul> and then an <ol>.
        const auto n = b.hasMatch() ? QRegularExpressionMatch() : numbered.match(line);
        if (b.hasMatch() || n.hasMatch()) {
            flushParagraph();
            const QString tag = b.hasMatch() ? QStringLiteral("ul") : QStringLiteral("ol");
            if (tag != listTag)
                flushList();
            listTag = tag;
            items << (b.hasMatch() ? b.captured(1) : n.captured(1)).trimmed();
            continue;
        }
        // With a list open, even an unindented line joins the last item, so a paragraph after a
        // list needs a blank line before it.
        if (!items.isEmpty()) {
            // A line right below an item continues it.
            items.last() += u' ' + line.trimmed();
            continue;
        }
        paragraph << line;
    }
    flushParagraph();
    flushList();
    return html;
}

} // namespace examora::interchange
