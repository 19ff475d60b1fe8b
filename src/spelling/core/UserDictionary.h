#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

namespace examora::spelling {

/**
 * The user dictionary of the dictionary engine: one word a line, Windows-1252 where a word fits it and
 * UTF-8 where it does not, CR LF. It lives in the program folder, so the words a teacher adds stay
 * with a portable installation. A missing file is an empty dictionary; a failed save is reported.
 */
class UserDictionary
{
public:
    explicit UserDictionary(const QString &path);

    QString path() const { return m_path; }
    const QStringList &words() const { return m_words; }
    bool contains(const QString &word) const { return m_known.contains(word); }
    /** Adds the word and saves the file at once; a word already there is not written twice. */
    bool add(const QString &word, QString *error = nullptr);

private:
    QString m_path;
    QStringList m_words;
    QSet<QString> m_known;
};

} // namespace examora::spelling
