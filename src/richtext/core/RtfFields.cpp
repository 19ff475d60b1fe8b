#include "RtfFields.h"

#include <QStringList>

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

/**
 * Reads an EQ expression as plain text. Field codes escape their own syntax characters with a
 * backslash: \, \( \) and \\. Nesting deeper than any real equation is read as plain characters, so
 * hostile input cannot exhaust the stack.
 */
class Equation
{
public:
    explicit Equation(const QString &text) : m_text(text) {}

    /** The text up to an unescaped character of `stops` (left unread) or the end. */
    QString read(QStringView stops = {})
    {
        QString out;
        ++m_depth;
        const bool nest = m_depth < kMaxNesting;
        while (m_i < m_text.size()) {
            const QChar c = m_text.at(m_i);
            if (stops.contains(c))
                break;
            if (nest && c == u'\\' && m_i + 1 < m_text.size() && m_text.at(m_i + 1).isLetter()) {
                out += element();
                continue;
            }
            if (c == u'\\' && m_i + 1 < m_text.size()) {
                out += m_text.at(m_i + 1);
                m_i += 2;
                continue;
            }
            if (nest && c == u'(') {
                // Plain parentheses inside an argument do not end it.
                ++m_i;
                out += u'(' + read(u")") + u')';
                ++m_i;
                continue;
            }
            out += c;
            ++m_i;
        }
        --m_depth;
        return out;
    }

private:
    /** A letter switch with its options, as in \s\up8 or \b\lc\[\rc\]. */
    struct Switch
    {
        QString name;
        QString option; ///< what follows the letters: a number or a bracket character
    };

    Switch readSwitch()
    {
        Switch sw;
        ++m_i; // the backslash
        while (m_i < m_text.size() && m_text.at(m_i).isLetter())
            sw.name += m_text.at(m_i++).toLower();
        while (m_i < m_text.size() && m_text.at(m_i) != u'\\' && m_text.at(m_i) != u'(' && !m_text.at(m_i).isSpace())
            sw.option += m_text.at(m_i++);
        // \lc\( names its bracket with an escaped character of its own.
        if ((sw.name == u"lc" || sw.name == u"rc" || sw.name == u"bc") && sw.option.isEmpty() &&
            m_i + 1 < m_text.size() && m_text.at(m_i) == u'\\') {
            sw.option = m_text.at(m_i + 1);
            m_i += 2;
        }
        return sw;
    }

    /** A switch, its options and its parenthesised arguments, as plain text. */
    QString element()
    {
        const Switch main = readSwitch();
        QString left = QStringLiteral("(");
        QString right = QStringLiteral(")");
        while (m_i + 1 < m_text.size() && m_text.at(m_i) == u'\\' && m_text.at(m_i + 1).isLetter()) {
            const Switch option = readSwitch();
            if (option.name == u"lc" || option.name == u"bc")
                left = option.option;
            if (option.name == u"rc" || option.name == u"bc")
                right = option.name == u"bc" ? mirrored(option.option) : option.option;
        }
        while (m_i < m_text.size() && m_text.at(m_i) == u' ')
            ++m_i;
        QStringList args;
        if (m_i < m_text.size() && m_text.at(m_i) == u'(') {
            ++m_i;
            while (true) {
                args << read(u",;)");
                if (m_i >= m_text.size())
                    break;
                const QChar end = m_text.at(m_i++);
                if (end == u')')
                    break;
            }
        }
        const QString first = args.value(0);
        if (main.name == u"f")
            return args.size() >= 2 ? first + u'/' + args.at(1) : first;
        if (main.name == u"r")
            return args.size() >= 2 ? first + u'\u221A' + args.at(1) : u'\u221A' + first;
        if (main.name == u"o")
            return first;
        if (main.name == u"b")
            return left + args.join(u',') + right;
        if (main.name == u"d")
            return {};
        if (main.name == u"a")
            return args.join(u' ');
        return args.join(u',');
    }

    static QString mirrored(const QString &bracket)
    {
        static const QString opening = QStringLiteral("([{<");
        static const QString closing = QStringLiteral(")]}>");
        const qsizetype at = opening.indexOf(bracket);
        return at >= 0 && bracket.size() == 1 ? QString(closing.at(at)) : bracket;
    }

    static constexpr int kMaxNesting = 64;

    const QString &m_text;
    qsizetype m_i = 0;
    int m_depth = 0;
};

} // namespace

QString equationText(const QString &instruction)
{
    const QString inst = instruction.trimmed();
    if (!inst.startsWith(QLatin1String("EQ"), Qt::CaseInsensitive) || (inst.size() > 2 && !inst.at(2).isSpace()))
        return {};
    const QString expression = inst.mid(2).trimmed();
    return Equation(expression).read().trimmed();
}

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
    m_fields.emplace_back();
    return int(m_fields.size()) - 1;
}

void Fields::append(int index, QChar ch)
{
    if (index >= 0 && size_t(index) < m_fields.size())
        m_fields[size_t(index)].instruction.append(ch);
}

QString Fields::hyperlink(int index) const
{
    if (index < 0 || size_t(index) >= m_fields.size())
        return {};
    return hyperlinkTarget(m_fields[size_t(index)].instruction);
}

void Fields::setHasResult(int index)
{
    if (index >= 0 && size_t(index) < m_fields.size())
        m_fields[size_t(index)].hasResult = true;
}

QString Fields::shownWithoutResult(int index) const
{
    if (index < 0 || size_t(index) >= m_fields.size() || m_fields[size_t(index)].hasResult)
        return {};
    return equationText(m_fields[size_t(index)].instruction);
}

} // namespace examora::richtext::rtf
