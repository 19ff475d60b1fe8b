#pragma once

#include <vector>

#include <QString>

namespace examora::richtext::rtf {

/** The target of a HYPERLINK field instruction ("url", or "#bookmark" for \l); empty for other fields. */
QString hyperlinkTarget(const QString &instruction);

/**
 * A plain reading of an EQ field's equation, for a field stored without its result: \f(a,b) is "a/b",
 * \r(x) "√x" and \r(n,x) "n√x", \s\up(x) and \s\do(x) the plain x, \o(...) the first of its
 * overstruck characters, \b(x) x in its brackets; other switches show their arguments. Empty for
 * other fields.
 */
QString equationText(const QString &instruction);

/**
 * The \field destinations: the instruction text of every field read so far (\fldinst), so that its
 * result (\fldrslt) can become a link. Fields are numbered in the order they start; a number the
 * list does not hold is ignored. An EQ field stored without a result still shows its equation.
 */
class Fields
{
public:
    /** A field starts: its number. */
    int open();
    /** A character of field `index`'s instruction. */
    void append(int index, QChar ch);
    /** Where field `index` links to; empty when it is no hyperlink. */
    QString hyperlink(int index) const;
    /** Field `index` has a stored result (\fldrslt). */
    void setHasResult(int index);
    /** What field `index` shows when its group ends: nothing when it has a result (that result is
     *  already shown) or when a word processor would have to compute it; an equation's plain reading. */
    QString shownWithoutResult(int index) const;

private:
    struct Field
    {
        QString instruction;
        bool hasResult = false;
    };
    std::vector<Field> m_fields;
};

} // namespace examora::richtext::rtf
