#include "TISpeller.h"

#include <algorithm>
#include <vector>

#include <QDir>
#include <QProcess>

#include "SpellWords.h"

namespace examora::spelling {

namespace {

// Words sent before their answers are read: enough to keep ispell busy, little enough for both pipes.
constexpr qsizetype kBatch = 256;
// A long text repeats its words; the answers are kept for that many different ones.
constexpr qsizetype kVerdictCap = 100000;

bool isFinding(const QByteArray &line)
{
    return line.startsWith('&') || line.startsWith('?') || line.startsWith('#');
}

// The verdict of a word found unknown by a list-mode run: its suggestions are asked for when wanted.
const QByteArray kUnknownNotAsked = QByteArrayLiteral("&");

} // namespace

TISpeller::TISpeller(const SpellLanguageEntry &entry, SpellOptions options, const QString &ispellFolder, int timeoutMs)
    : TAbstractSpeller(entry.language, SpellerType::sptISpell, options), m_charset(entry.charset),
      m_surrogate(entry.surrogate), m_flag(entry.flag), m_timeoutMs(timeoutMs), m_conv(entry.charset)
{
    if (entry.language == 0)
        setDisplayName(entry.name);
    if (m_charset.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) != 0)
        m_codec = std::make_unique<charsets::CharsetCodec>(m_charset);
    const QString folder = QDir::cleanPath(ispellFolder);
    m_commandLine = entry.command;
    m_commandLine.replace(QLatin1String("%UniRed%ispell"), folder, Qt::CaseInsensitive);
    if (m_commandLine.trimmed().isEmpty() || !start(folder + u'/'))
        stop();
}

TISpeller::~TISpeller()
{
    if (m_process && m_process->state() != QProcess::NotRunning) {
        m_process->closeWriteChannel();
        if (!m_process->waitForFinished(qMin(m_timeoutMs, 1000))) {
            m_process->kill();
            m_process->waitForFinished(1000);
        }
    }
    delete m_process;
}

bool TISpeller::start(const QString &ispellFolder)
{
    QStringList args = QProcess::splitCommand(m_commandLine);
    if (args.isEmpty())
        return false;
    const QString program = args.takeFirst();
    QDir().mkpath(ispellFolder);
    m_process = new QProcess;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), ispellFolder);
    m_process->setProcessEnvironment(env);
    m_process->setWorkingDirectory(ispellFolder);
    // ispell's complaints are not answers; an unread error pipe would fill up and stall it.
    m_process->setStandardErrorFile(QProcess::nullDevice());
    m_process->start(program, args);
    const QDeadlineTimer deadline(m_timeoutMs);
    if (!m_process->waitForStarted(m_timeoutMs))
        return false;
    // The banner is one line.
    while (!m_process->canReadLine()) {
        if (m_process->state() != QProcess::Running || !m_process->waitForReadyRead(int(deadline.remainingTime())))
            return false;
    }
    m_process->readLine();
    // Terse mode: correct words answer with the blank line alone.
    return send("!\n");
}

void TISpeller::stop()
{
    setUnavailable();
    m_errorWord.clear();
    m_changeText.clear();
    m_lastAnswer.clear();
    if (m_process) {
        m_process->kill();
        m_process->waitForFinished(1000);
    }
}

bool TISpeller::send(const QByteArray &lines)
{
    if (!m_process || m_process->state() != QProcess::Running)
        return false;
    return m_process->write(lines) == lines.size();
}

bool TISpeller::readAnswer(QByteArray &firstFinding, const QDeadlineTimer &deadline)
{
    firstFinding.clear();
    for (;;) {
        while (m_process->canReadLine()) {
            QByteArray line = m_process->readLine();
            while (line.endsWith('\n') || line.endsWith('\r'))
                line.chop(1);
            if (line.isEmpty())
                return true;
            // ispell answers once per part of a word it splits; the first finding stands for the word.
            if (firstFinding.isEmpty() && isFinding(line))
                firstFinding = line;
        }
        if (m_process->state() != QProcess::Running || deadline.hasExpired() ||
            !m_process->waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())))) {
            // Data that came with the end of the process still counts.
            if (m_process->canReadLine())
                continue;
            return false;
        }
    }
}

QString TISpeller::decode(const QByteArray &bytes) const
{
    return m_codec ? m_codec->decode(bytes) : QString::fromUtf8(bytes);
}

namespace {

/**
 * The next word to ask ispell about. "*", "+" and "-", which would be ispell commands at the start
 * of a line, are delimiters, so no word starts with one; the "^" before every line does the rest.
 */
bool nextWord(QStringView piece, qsizetype &pos, WordSpan &w)
{
    return nextIspellWord(piece, pos, w);
}

bool isAscii(QStringView word)
{
    for (const QChar c : word) {
        if (c.unicode() >= 128)
            return false;
    }
    return true;
}

/** Words of letters alone are the ones a list-mode run answers for unambiguously. */
bool lettersOnly(QStringView word)
{
    for (const QChar c : word) {
        if (!c.isLetter())
            return false;
    }
    return true;
}

} // namespace

CheckResult TISpeller::check(const QString &piece)
{
    m_errorWord.clear();
    m_changeText.clear();
    if (isUnavailable())
        return {};
    const QStringView view(piece);
    // A piece of the prepared text: its words of letters were answered by position.
    qsizetype at = -1;
    if (!m_prepared.isEmpty() && !piece.isEmpty()) {
        // A walk through the text asks for the rest of the last piece or for the piece after the
        // next line break; anything else is searched for. The piece must lie there with its words
        // whole: "ouse" inside "house" is another word.
        const QStringView prepared(m_prepared);
        auto fits = [&](qsizetype candidate) {
            const qsizetype end = candidate + piece.size();
            return candidate >= 0 && end <= prepared.size() &&
                   (candidate == 0 || isIspellDelimiter(prepared.at(candidate - 1)) ||
                    isIspellDelimiter(view.front())) &&
                   (end == prepared.size() || isIspellDelimiter(prepared.at(end)) || isIspellDelimiter(view.back())) &&
                   prepared.mid(candidate, piece.size()) == view;
        };
        for (const qsizetype candidate :
             {m_preparedCursor - piece.size(), m_preparedCursor + 1, m_preparedCursor + 2, m_preparedCursor}) {
            if (fits(candidate)) {
                at = candidate;
                break;
            }
        }
        for (qsizetype from = 0; at < 0 && (from = m_prepared.indexOf(piece, from)) >= 0; ++from) {
            if (fits(from))
                at = from;
        }
        if (at >= 0)
            m_preparedCursor = at + piece.size();
    }
    // In a prepared text only the places that need a look are visited; the other words are known good.
    QList<qsizetype>::const_iterator attention;
    QList<qsizetype>::const_iterator attentionEnd;
    if (at >= 0) {
        attention = std::lower_bound(m_preparedAttention.cbegin(), m_preparedAttention.cend(), at);
        attentionEnd = std::lower_bound(attention, m_preparedAttention.cend(), at + piece.size());
    }
    qsizetype pos = 0;
    WordSpan w;
    for (;;) {
        if (at >= 0) {
            if (attention == attentionEnd)
                break;
            pos = *attention++ - at;
        }
        if (!nextWord(view, pos, w))
            break;
        const QStringView word = view.mid(w.start, w.length);
        if (at >= 0 && lettersOnly(word) && m_addedSincePrepared.contains(word.toString()))
            continue;
        auto verdict = m_verdicts.find(word);
        if (verdict == m_verdicts.end()) {
            // Ask about this word and the next unknown ones together: one wait for many answers.
            QByteArray out;
            QStringList asked;
            qsizetype ahead = w.start;
            WordSpan next;
            while (asked.size() < kBatch && nextWord(view, ahead, next)) {
                const QStringView text = view.mid(next.start, next.length);
                if (m_verdicts.find(text) != m_verdicts.end())
                    continue;
                out += '^';
                out += encode(text.toString());
                out += '\n';
                asked.append(text.toString());
            }
            if (!send(out)) {
                stop();
                return {};
            }
            if (m_verdicts.size() + size_t(asked.size()) > size_t(kVerdictCap))
                m_verdicts.clear();
            for (const QString &a : std::as_const(asked)) {
                QByteArray finding;
                if (!readAnswer(finding, QDeadlineTimer(m_timeoutMs))) {
                    stop();
                    return {};
                }
                m_verdicts.insert_or_assign(a, finding);
            }
            verdict = m_verdicts.find(word);
        }
        if (verdict->second.isEmpty() || m_ignored.contains(word.toString()) || passesByOptions(word))
            continue;
        m_lastAnswer = verdict->second;
        m_errorWord = word.toString();
        for (const auto &pair : std::as_const(m_changeAll)) {
            if (pair.first == m_errorWord) {
                m_changeText = pair.second;
                return {SpellReturnCode::srReturningChangeAlways, int(w.start), int(w.length)};
            }
        }
        return {SpellReturnCode::srUnknownInputWord, int(w.start), int(w.length)};
    }
    return {};
}

void TISpeller::prepare(const QString &text)
{
    // Whatever happens below, positions of an earlier text no longer stand for anything.
    m_prepared.clear();
    m_preparedAttention.clear();
    m_preparedCursor = 0;
    if (isUnavailable())
        return;
    QStringList args = QProcess::splitCommand(m_commandLine);
    const qsizetype pipeMode = args.indexOf(QStringLiteral("-a"));
    if (args.isEmpty() || pipeMode < 0)
        return;
    args[pipeMode] = QStringLiteral("-l");
    const QString program = args.takeFirst();

    // Started first, so that ispell loads its dictionary while the text is read here; the words go
    // to it in chunks as they are found, so that it works on the other processor meanwhile.
    QProcess list;
    list.setProcessEnvironment(m_process->processEnvironment());
    list.setWorkingDirectory(m_process->workingDirectory());
    list.setStandardErrorFile(QProcess::nullDevice());
    list.start(program, args);

    if (m_verdicts.size() > size_t(kVerdictCap))
        m_verdicts.clear();
    // Every word once, by its number among the distinct words; the table is asked only about those.
    enum State : char
    {
        Good,
        Unknown, ///< a finding: listed now, or answered so before
        Ask,     ///< the conversation decides
        Sent,    ///< on its way to the list run
    };
    const QStringView view(text);
    DistinctWords distinct(view);
    std::vector<char> states;
    QList<QPair<qsizetype, qsizetype>> occurrences; // start, number of the distinct word (-1: not letters alone)
    occurrences.reserve(text.size() / 6);
    qsizetype sent = 0;
    QString input; // the words a line each: line breaks pass every character set unchanged
    bool running = true;
    auto flush = [&] {
        if (running && !input.isEmpty()) {
            running = list.write(encode(input)) >= 0;
            list.waitForBytesWritten(0);
        }
        input.clear();
    };
    qsizetype pos = 0;
    WordSpan w;
    while (nextIspellWord(view, pos, w)) {
        const QStringView word = view.mid(w.start, w.length);
        if (!lettersOnly(word)) {
            occurrences.append({w.start, -1});
            continue;
        }
        const qsizetype number = distinct.add(w);
        occurrences.append({w.start, number});
        if (number < qsizetype(states.size()))
            continue;
        const auto known = m_verdicts.empty() ? m_verdicts.end() : m_verdicts.find(word);
        if (known != m_verdicts.end()) {
            states.push_back(known->second.isEmpty() ? Good : Unknown);
        } else {
            states.push_back(Sent);
            ++sent;
            input += word;
            input += u'\n';
            if (input.size() > 32768)
                flush();
        }
    }
    flush();

    // A slow list run costs time, never findings: without its answer the conversation asks word by word.
    const int limit = m_timeoutMs + int(qMin<qsizetype>(sent, 1000000) / 10);
    if (sent == 0) {
        list.kill();
        list.waitForFinished(1000);
    } else {
        list.closeWriteChannel();
        if (!running || !list.waitForStarted(m_timeoutMs) || !list.waitForFinished(limit) ||
            list.exitStatus() != QProcess::NormalExit || list.exitCode() != 0) {
            list.kill();
            list.waitForFinished(1000);
            return;
        }
        // ispell lists every unknown word as it reads it. A word it splits (a letter its dictionary
        // does not count as one) is listed in parts: a listed text that was not sent, or sent once
        // and listed twice. Then the words beyond ASCII that were not listed are left to the
        // conversation, which answers for the parts.
        bool split = false;
        for (const QByteArray &line : list.readAllStandardOutput().split('\n')) {
            if (line.isEmpty())
                continue;
            const qsizetype number = distinct.find(decode(line));
            if (number >= 0 && states[number] == Sent)
                states[number] = Unknown;
            else
                split = true;
        }
        const QList<WordSpan> &words = distinct.words();
        for (size_t i = 0; i < states.size(); ++i) {
            if (states[i] != Sent)
                continue;
            const QStringView word = view.mid(words[qsizetype(i)].start, words[qsizetype(i)].length);
            states[i] = split && !isAscii(word) ? Ask : Good;
        }
        // Listed words are findings whose suggestions are asked for when wanted. Only those go into
        // the table: the good ones are known by their places.
        for (size_t i = 0; i < states.size(); ++i) {
            if (states[i] == Unknown) {
                const QStringView word = view.mid(words[qsizetype(i)].start, words[qsizetype(i)].length);
                if (m_verdicts.find(word) == m_verdicts.end())
                    m_verdicts.emplace(word.toString(), kUnknownNotAsked);
            }
        }
    }
    m_prepared = text;
    m_addedSincePrepared.clear();
    for (const auto &[start, number] : std::as_const(occurrences)) {
        if (number < 0 || states[number] != Good)
            m_preparedAttention.append(start);
    }
}

CheckResult TISpeller::CheckStart(const QString &piece)
{
    return check(piece);
}

CheckResult TISpeller::CheckContinued(const QString &piece)
{
    return check(piece);
}

void TISpeller::ChangeOnce(const QString &, const QString &) {}

void TISpeller::ChangeAlways(const QString &errorText, const QString &replacement)
{
    if (!isUnavailable())
        m_changeAll.append({errorText, replacement});
}

void TISpeller::AddWord(const QString &word)
{
    if (isUnavailable() || word.isEmpty())
        return;
    // "#" saves the personal dictionary at once, so the word is known to the next ispell as well.
    m_addedSincePrepared.insert(word);
    if (!send("*" + encode(word) + "\n#\n"))
        stop();
    m_verdicts.erase(word);
}

void TISpeller::IgnoreAlways(const QString &word)
{
    if (isUnavailable() || word.isEmpty())
        return;
    m_ignored.insert(word);
    if (!send("@" + encode(word) + "\n"))
        stop();
    m_verdicts.erase(word);
}

bool TISpeller::ask(const QString &word, QByteArray &finding)
{
    if (!send('^' + encode(word) + '\n') || !readAnswer(finding, QDeadlineTimer(m_timeoutMs))) {
        stop();
        return false;
    }
    return true;
}

void TISpeller::GetSuggestions(const QString &word, QStringList &list)
{
    list.clear();
    if (isUnavailable())
        return;
    if (m_lastAnswer == kUnknownNotAsked && word == m_errorWord) {
        QByteArray finding;
        if (!ask(word, finding))
            return;
        m_lastAnswer = finding;
        m_verdicts.insert_or_assign(word, finding);
    }
    if (!(m_lastAnswer.startsWith('&') || m_lastAnswer.startsWith('?')))
        return;
    const qsizetype colon = m_lastAnswer.indexOf(':');
    if (colon < 0)
        return;
    for (const QByteArray &item : m_lastAnswer.mid(colon + 1).split(',')) {
        qsizetype i = 0;
        while (i < item.size() && (item.at(i) == ' ' || item.at(i) == ','))
            ++i;
        if (i < item.size())
            list.append(decode(item.mid(i)));
    }
}

} // namespace examora::spelling
