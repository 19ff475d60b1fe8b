#pragma once

#include <vector>

#include <QString>

namespace examora::richtext::rtf {

/** The target of a HYPERLINK field instruction ("url", or "#bookmark" for \l); empty for other fields. */
QString hyperlinkTarget(const QString &instruction);

/**
 * The \field destinations: the instruction text of every field read so far (\fldinst), so that its
 * result (\fldrslt) can become a link. Fields are numbered in the order they start; a number the
 * list does not hold is ignored.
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

private:
    std::vector<QString> m_instructions;
};

} // namespace examora::richtext::rtf
