#include "TISpeller.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>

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
            // A word ispell splits answers once per part; the first finding stands for the word.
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

CheckResult TISpeller::check(const QString &piece)
{
    m_errorWord.clear();
    m_changeText.clear();
    if (isUnavailable())
        return {};
    struct Word
    {
        qsizetype start;
        qsizetype length;
        QString text;
    };
    QList<Word> words;
    const QStringView view(piece);
    for (const WordSpan &span : ispellWords(view)) {
        qsizetype start = span.start;
        qsizetype length = span.length;
        // A leading "*", "+" or "-" would be one of ispell's own commands in older versions.
        while (length > 0 && (view.at(start) == u'*' || view.at(start) == u'+' || view.at(start) == u'-')) {
            ++start;
            --length;
        }
        if (length > 0)
            words.append({start, length, view.mid(start, length).toString()});
    }

    for (qsizetype first = 0; first < words.size(); first += kBatch) {
        const qsizetype last = qMin(words.size(), first + kBatch);
        QByteArray out;
        QList<qsizetype> asked;
        for (qsizetype i = first; i < last; ++i) {
            if (m_verdicts.contains(words[i].text))
                continue;
            out += '^';
            out += encode(words[i].text);
            out += '\n';
            asked.append(i);
        }
        if (!asked.isEmpty()) {
            if (!send(out)) {
                stop();
                return {};
            }
            if (m_verdicts.size() > kVerdictCap)
                m_verdicts.clear();
            for (const qsizetype i : std::as_const(asked)) {
                QByteArray finding;
                if (!readAnswer(finding, QDeadlineTimer(m_timeoutMs))) {
                    stop();
                    return {};
                }
                m_verdicts.insert(words[i].text, finding);
            }
        }
        for (qsizetype i = first; i < last; ++i) {
            const Word &w = words[i];
            const QByteArray answer = m_verdicts.value(w.text);
            if (answer.isEmpty() || passesByOptions(w.text))
                continue;
            m_lastAnswer = answer;
            m_errorWord = w.text;
            for (const auto &pair : std::as_const(m_changeAll)) {
                if (pair.first == w.text) {
                    m_changeText = pair.second;
                    return {SpellReturnCode::srReturningChangeAlways, int(w.start), int(w.length)};
                }
            }
            return {SpellReturnCode::srUnknownInputWord, int(w.start), int(w.length)};
        }
    }
    return {};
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
    if (!send("*" + encode(word) + "\n#\n"))
        stop();
    m_verdicts.remove(word);
}

void TISpeller::IgnoreAlways(const QString &word)
{
    if (isUnavailable() || word.isEmpty())
        return;
    if (!send("@" + encode(word) + "\n"))
        stop();
    m_verdicts.remove(word);
}

void TISpeller::GetSuggestions(const QString &, QStringList &list)
{
    list.clear();
    if (isUnavailable())
        return;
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
