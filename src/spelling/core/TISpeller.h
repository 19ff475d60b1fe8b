#pragma once

#include <memory>
#include <unordered_map>

#include <QByteArray>
#include <QDeadlineTimer>
#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>

#include "CharsetTables.h"
#include "ConvTable.h"
#include "SpellLanguages.h"
#include "TAbstractSpeller.h"

class QProcess;

namespace examora::spelling {

/**
 * The ispell speller (engine number 1): the real ispell in its pipe mode ("-a"), started once and kept
 * for the speller's life. Every word goes out as one line behind "^" (so a word is never taken for a
 * command) in the character set its configuration names, and every answer is read up to its blank
 * line within the timeout. When ispell cannot be started, stays silent past the timeout or ends, the
 * speller becomes unavailable and finds nothing from then on: a broken ispell never blocks the program.
 *
 * ispell gets its HOME (where it keeps the personal dictionary of added words) and working folder in
 * its own environment only; the program's environment is left alone.
 */
class TISpeller final : public TAbstractSpeller
{
public:
    TISpeller(const SpellLanguageEntry &entry, SpellOptions options, const QString &ispellFolder, int timeoutMs);
    ~TISpeller() override;

    CheckResult CheckStart(const QString &piece) override;
    CheckResult CheckContinued(const QString &piece) override;
    void ChangeOnce(const QString &errorText, const QString &replacement) override;
    void ChangeAlways(const QString &errorText, const QString &replacement) override;
    void AddWord(const QString &word) override;
    void IgnoreAlways(const QString &word) override;
    void GetSuggestions(const QString &word, QStringList &list) override;
    QString GetChangeText() const override { return m_changeText; }
    QString GetErrorWord() const override { return m_errorWord; }
    /**
     * Looks up every word of the text not asked before with one run of ispell in its list mode ("-l"),
     * which finds unknown words without working out suggestions; those are asked for when wanted.
     * Words whose answer would be unclear (anything but letters) are left to the conversation.
     */
    void prepare(const QString &text) override;

    /** The command line as started (after "%UniRed%ispell" was replaced). */
    QString commandLine() const { return m_commandLine; }
    QString charsetName() const { return m_charset; }

private:
    CheckResult check(const QString &piece);
    bool start(const QString &ispellFolder);
    void stop();
    bool send(const QByteArray &lines);
    /** Reads one answer (its lines up to the blank one); false on timeout or when ispell ended. */
    bool readAnswer(QByteArray &firstFinding, const QDeadlineTimer &deadline);
    QByteArray encode(const QString &word) const { return m_conv.convert(word); }
    QString decode(const QByteArray &bytes) const;
    /** Asks the conversation about one word; its finding line, or empty when correct. False on failure. */
    bool ask(const QString &word, QByteArray &finding);

    QProcess *m_process = nullptr;
    QString m_commandLine;
    QString m_charset;
    QString m_surrogate;
    QString m_flag;
    int m_timeoutMs;
    ConvTable m_conv;
    std::unique_ptr<charsets::CharsetCodec> m_codec;
    /** ispell's answer for words already asked: empty for a correct word, else its "&", "?" or "#" line. */
    struct WordHash
    {
        using is_transparent = void;
        // Not noexcept: the table then keeps each hash code instead of hashing the words again.
        size_t operator()(QStringView word) const { return qHash(word); }
    };
    struct WordEqual
    {
        using is_transparent = void;
        bool operator()(QStringView a, QStringView b) const noexcept { return a == b; }
    };
    // Looked up by a view into the piece, without a copy of every word.
    std::unordered_map<QString, QByteArray, WordHash, WordEqual> m_verdicts;
    QByteArray m_lastAnswer;
    QString m_errorWord;
    QString m_changeText;
    QList<QPair<QString, QString>> m_changeAll;
    /** Words accepted by IgnoreAlways: a list-mode run does not know them. */
    QSet<QString> m_ignored;
    /**
     * The text last prepared and where in it the words start that need a look (unknown words, words
     * not of letters alone, words left to the conversation), so that a piece of it is checked by
     * position, without a look-up of every word. Words added since are accepted.
     */
    QString m_prepared;
    QList<qsizetype> m_preparedAttention;
    qsizetype m_preparedCursor = 0;
    QSet<QString> m_addedSincePrepared;
};

} // namespace examora::spelling
