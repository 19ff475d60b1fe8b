#include "interchange/core/CsvQuestions.h"

#include <bit>

#include <QRegularExpression>
#include <QStringDecoder>

#include "base/core/InterfaceTexts.h"
#include "base/core/TextFile.h"
#include "interchange/core/Interchange.h"

namespace examora::interchange {

using base::InterfaceTexts;

namespace {

enum Column
{
    QuestionColumn,
    FirstAnswer,
    RightLetters = 5,
    AnswerTextColumn,
    HintColumn,
};

QString say(const char16_t *english, const char16_t *german, const QStringList &values = {})
{
    return InterfaceTexts::format(InterfaceTexts::byLanguage(english, german), values);
}

QString decode(const QByteArray &data)
{
    if (data.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(data.mid(3));
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(data);
    return utf8.hasError() ? base::decode1252(data) : text;
}

/** The separator of the first record: whichever of tab, semicolon and comma stands most often outside quotes. */
QChar findSeparator(const QString &text)
{
    int tabs = 0, semicolons = 0, commas = 0;
    bool quoted = false;
    for (const QChar c : text) {
        if (c == u'"')
            quoted = !quoted;
        else if (!quoted && (c == u'\n' || c == u'\r'))
            break;
        else if (!quoted && c == u'\t')
            ++tabs;
        else if (!quoted && c == u';')
            ++semicolons;
        else if (!quoted && c == u',')
            ++commas;
    }
    if (tabs >= semicolons && tabs >= commas && tabs > 0)
        return u'\t';
    return semicolons > commas ? u';' : u',';
}

struct Record
{
    int row = 0;
    QStringList cells;
};

QList<Record> records(const QString &text, QChar separator)
{
    QList<Record> out;
    Record record{1, {}};
    QString cell;
    bool quoted = false, wasQuoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == u'"') {
                if (i + 1 < text.size() && text.at(i + 1) == u'"') {
                    cell += u'"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                cell += c;
            }
            continue;
        }
        if (c == u'"' && !wasQuoted && cell.trimmed().isEmpty()) {
            quoted = wasQuoted = true;
            cell.clear();
        } else if (c == separator) {
            record.cells << cell;
            cell.clear();
            wasQuoted = false;
        } else if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            record.cells << cell;
            out << record;
            record = {record.row + 1, {}};
            cell.clear();
            wasQuoted = false;
        } else {
            cell += c;
        }
    }
    if (!cell.isEmpty() || !record.cells.isEmpty()) {
        record.cells << cell;
        out << record;
    }
    return out;
}

/** The letters of "AC", "A,C", "a c", "A;C": a bit per answer; nothing when anything else stands there. */
std::optional<unsigned> rightLetters(const QString &cell)
{
    unsigned letters = 0;
    for (const QChar c : cell) {
        const char16_t u = c.toUpper().unicode();
        if (u >= u'A' && u <= u'D')
            letters |= 1u << (u - u'A');
        else if (!c.isSpace() && c != u',' && c != u';' && c != u'+' && c != u'/')
            return std::nullopt;
    }
    return letters;
}

bool isHeader(const QStringList &cells)
{
    static const QRegularExpression words(
        QStringLiteral(R"(^\s*(question|questions|frage|fragen|fragetext|question text|pregunta|item)\b)"),
        QRegularExpression::CaseInsensitiveOption);
    if (words.match(cells.value(QuestionColumn)).hasMatch())
        return true;
    const QString right = cells.value(RightLetters).trimmed();
    return !right.isEmpty() && !rightLetters(right);
}

} // namespace

QList<DraftQuestion> readCsvQuestions(const QByteArray &data, ImportReport &report)
{
    const QString text = decode(data);
    QList<Record> rows = records(text, findSeparator(text));
    if (!rows.isEmpty() && isHeader(rows.first().cells))
        rows.removeFirst();

    QList<DraftQuestion> drafts;
    for (const Record &r : std::as_const(rows)) {
        const QStringList &cells = r.cells;
        if (std::all_of(cells.cbegin(), cells.cend(), [](const QString &c) { return c.trimmed().isEmpty(); }))
            continue;
        DraftQuestion draft;
        draft.origin = say(u"row %s", u"Zeile %s", {QString::number(r.row)});
        const auto malformed = [&](const QString &why) { report.entries.append({draft.origin, 0, why}); };
        draft.text = {cells.value(QuestionColumn).trimmed(), TextFormat::Plain};
        QStringList answers;
        for (int c = FirstAnswer; c < RightLetters; ++c)
            answers << cells.value(c).trimmed();
        while (!answers.isEmpty() && answers.last().isEmpty())
            answers.removeLast();
        if (answers.isEmpty()) {
            malformed(say(u"Not read: the row has no answers.", u"Nicht gelesen: die Zeile hat keine Antworten."));
            continue;
        }
        const QString rightCell = cells.value(RightLetters).trimmed();
        const std::optional<unsigned> letters = rightLetters(rightCell);
        if (!letters) {
            malformed(say(u"Not read: the right answers \"%s\" are not letters A to D.",
                          u"Nicht gelesen: die richtigen Antworten \"%s\" sind keine Buchstaben A bis D.",
                          {rightCell}));
            continue;
        }
        if (*letters >> answers.size()) {
            malformed(say(u"Not read: the right answers \"%s\" name an empty answer.",
                          u"Nicht gelesen: die richtigen Antworten \"%s\" nennen eine leere Antwort.", {rightCell}));
            continue;
        }
        if (*letters == 0) {
            // No letters: the learner types, and every answer given is an accepted spelling.
            draft.kind = DraftKind::ShortAnswer;
            for (const QString &a : std::as_const(answers)) {
                if (!a.isEmpty())
                    draft.answers << DraftAnswer{{a, TextFormat::Plain}, 1.0, {}};
            }
        } else {
            const int count = std::popcount(*letters);
            draft.singleAnswer = count == 1;
            for (qsizetype i = 0; i < answers.size(); ++i) {
                const bool right = *letters & (1u << i);
                draft.answers << DraftAnswer{{answers.at(i), TextFormat::Plain}, right ? 1.0 / count : 0.0, {}};
            }
        }
        if (!cells.value(AnswerTextColumn).trimmed().isEmpty())
            draft.generalFeedback = {cells.value(AnswerTextColumn).trimmed(), TextFormat::Plain};
        if (!cells.value(HintColumn).trimmed().isEmpty())
            draft.hints << DraftText{cells.value(HintColumn).trimmed(), TextFormat::Plain};
        for (qsizetype c = HintColumn + 1; c < cells.size(); ++c) {
            if (!cells.at(c).trimmed().isEmpty())
                draft.leftOut << say(u"Column %s left out: \"%s\".", u"Spalte %s weggelassen: \"%s\".",
                                     {QString::number(c + 1), cells.at(c).trimmed()});
        }
        drafts << draft;
    }
    if (drafts.isEmpty() && report.entries.isEmpty())
        report.failure = say(u"The file holds no question rows.", u"Die Datei enthält keine Fragezeilen.");
    return drafts;
}

} // namespace examora::interchange
