#pragma once

#include <memory>

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include "CharsetTables.h"

namespace examora::spelling {

/**
 * The word conversion table of the ispell speller (`TConvTable`): pairs of source and target text,
 * kept sorted by source, and the character-set name the converted words are sent in.
 */
class ConvTable
{
public:
    explicit ConvTable(const QString &charsetName = QString());

    QString charsetName() const { return m_charsetName; }
    /** Adds a pair; a source already present takes the new target. */
    void add(const QString &source, const QString &target);
    bool isEmpty() const { return m_pairs.isEmpty(); }

    /** The word with, from left to right, the longest matching source at each position replaced. */
    QString apply(const QString &word) const;
    /**
     * The converted word as bytes: for "UTF-8" (any case) each UTF-16 unit on its own in one to three
     * bytes; for any other name in that character set.
     */
    QByteArray convert(const QString &word) const;

private:
    QString m_charsetName;
    bool m_utf8 = false;
    std::shared_ptr<charsets::CharsetCodec> m_codec; // opened once: a conversation converts every word
    QList<QPair<QString, QString>> m_pairs;          // sorted by source
};

/** Each UTF-16 unit on its own as one, two or three UTF-8 bytes (a surrogate pair becomes six bytes). */
QByteArray utf8PerUnit(const QString &text);

} // namespace examora::spelling
