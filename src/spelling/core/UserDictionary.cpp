/*
 * Keeps the user's added words in file order, with a set for fast look-up. The file is read once
 * on construction, and the whole file is written again for each new word.
 */
#include "UserDictionary.h"

#include <QFileInfo>

#include "base/core/TextFile.h"

namespace examora::spelling {

UserDictionary::UserDictionary(const QString &path) : m_path(path)
{
    QStringList lines;
    if (QFileInfo(path).isFile() && base::readMixedLines(path, lines)) {
        for (const QString &line : std::as_const(lines)) {
            const QString word = line.trimmed();
            // Words are trimmed, empty lines are skipped, and only the first copy of a duplicate
            // is kept.
            if (!word.isEmpty() && !m_known.contains(word)) {
                m_words.append(word);
                m_known.insert(word);
            }
        }
    }
}

bool UserDictionary::add(const QString &word, QString *error)
{
    const QString w = word.trimmed();
    // An empty or known word counts as success without a write.
    if (w.isEmpty() || m_known.contains(w))
        return true;
    m_words.append(w);
    m_known.insert(w);
    return base::writeMixedLines(m_path, m_words, error);
}

} // namespace examora::spelling
