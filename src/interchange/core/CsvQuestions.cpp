/*
 * Reads spreadsheet question rows from raw bytes into draft questions. The bytes are decoded, the
 * separator is picked from the first record, and the text is split into numbered records that
 * honour quoted cells. A first row that looks like a header is taken off; when it names a
 * right-answers column it maps each part of a question to a column, and otherwise the positional
 * layout in Columns applies. Each remaining row becomes a choice or typed question, and every
 * problem goes into the report as an entry tied to its row.
 */
#include "interchange/core/CsvQuestions.h"

#include <algorithm>
#include <array>
#include <bit>
#include <optional>

#include <QRegularExpression>
#include <QStringDecoder>

#include "base/core/InterfaceTexts.h"
#include "base/core/TextFile.h"
#include "interchange/core/Interchange.h"

namespace examora::interchange {

using base::InterfaceTexts;

namespace {

// Positional layout, used without a header or when the header names no right-answers column:
// question in 0, answers A to D in 1 to 4, right letters in 5, answer text in 6, hint in 7.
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

// A leading UTF-8 byte order mark is cut off so it cannot start the first cell; otherwise the
// bytes are tried as strict UTF-8 and, on any decoding error, read again with base::decode1252.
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
        // A quote toggles the quoted state, so separators and line breaks inside a quoted cell
        // neither count nor end the first record.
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
    // Tab wins ties as long as at least one appears; between semicolon and comma a tie gives
    // comma. Example: "a;b,c" counts one of each and gives comma, and a line with no separator at
    // all also gives comma.
    if (tabs >= semicolons && tabs >= commas && tabs > 0)
        return u'\t';
    return semicolons > commas ? u';' : u',';
}

// row counts records from 1, header included, not physical lines: a line break inside quotes does
// not advance it.
struct Record
{
    int row = 0;
    QStringList cells;
};

// Splits the text into records and cells in one pass, so an empty line yields a record with one
// empty cell, which the reader later skips as blank.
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
        // A quote opens quoting only at the start of a cell, dropping spaces before it, and only
        // once per cell; text after the closing quote is added as it stands, and a doubled quote
        // inside quotes yields one quote.
        if (c == u'"' && !wasQuoted && cell.trimmed().isEmpty()) {
            quoted = wasQuoted = true;
            cell.clear();
        } else if (c == separator) {
            record.cells << cell;
            cell.clear();
            wasQuoted = false;
        } else if (c == u'\r' || c == u'\n') {
            // CR LF counts as one break, so such files produce no blank records in between.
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
    // A last record without a closing line break is kept; text ending in a line break adds no
    // empty record.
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
        // Letter A sets bit 0 and D bit 3: "a, C" gives 0b101 = 5; a blank cell gives 0, which the
        // reader takes as a typed question; a repeated letter sets the same bit again.
        const char16_t u = c.toUpper().unicode();
        if (u >= u'A' && u <= u'D')
            letters |= 1u << (u - u'A');
        else if (!c.isSpace() && c != u',' && c != u';' && c != u'+' && c != u'/')
            return std::nullopt;
    }
    return letters;
}

/** Where each part of a question stands in a row. -1: no such column. */
struct Columns
{
    int question = QuestionColumn;
    std::array<int, 4> answers = {FirstAnswer, FirstAnswer + 1, FirstAnswer + 2, FirstAnswer + 3};
    int right = RightLetters;
    int answerText = AnswerTextColumn;
    int hint = HintColumn;

    // Callers pass only indices from 0 up, so the -1 of an absent part never matches.
    bool uses(int column) const
    {
        return column == question || column == right || column == answerText || column == hint ||
               std::find(answers.cbegin(), answers.cend(), column) != answers.cend();
    }
};

/** A heading as compared: lower case, single spaces, no trailing colon or full stop. */
QString headingKey(const QString &cell)
{
    QString key = cell.trimmed().toLower();
    while (key.endsWith(u':') || key.endsWith(u'.'))
        key.chop(1);
    return key.simplified();
}

/**
 * The columns a header row names, English and German: a "Hinweis" column in the seventh place is the hint,
 * wherever it stands. Columns between the question and the right answers that name nothing known are the
 * answers in their order ("W1", "W2"). Nothing when the header does not name the right answers' column.
 */
std::optional<Columns> namedColumns(const QStringList &header, QList<int> &unknown)
{
    static const QRegularExpression question(
        QStringLiteral(R"(^(questions?|question text|fragen?|fragetext|pregunta|item)$)"));
    static const QRegularExpression answer(
        QStringLiteral(R"(^(?:(?:answer|antwort|option|choice|auswahl|möglichkeit)\s*)?([a-d])$)"));
    static const QRegularExpression right(QStringLiteral(
        R"(^(right|right answers?|richtig|richtige|richtige antworten?|correct|correct answers?|lösung|lösungen|loesung|)"
        R"(solution|key|answer key)$)"));
    static const QRegularExpression answerText(
        QStringLiteral(R"(^(answer text|antworttext|feedback|general feedback|rückmeldung|rueckmeldung)$)"));
    static const QRegularExpression hint(QStringLiteral(R"(^(hints?|hinweis|hinweise|tipp|tip)$)"));
    Columns c;
    // Every part starts unassigned; the first heading matching a part takes it, and a later
    // duplicate falls through to the others.
    c.question = c.right = c.answerText = c.hint = -1;
    c.answers = {-1, -1, -1, -1};
    QList<int> others;
    for (int i = 0; i < int(header.size()); ++i) {
        const QString key = headingKey(header.at(i));
        if (key.isEmpty())
            continue;
        // Answer headings are tested first and pick their slot by letter, so "Antwort C" or a bare
        // "c" fills slot 2.
        if (const auto m = answer.match(key);
            m.hasMatch() && c.answers[size_t(m.captured(1).at(0).unicode() - u'a')] < 0)
            c.answers[size_t(m.captured(1).at(0).unicode() - u'a')] = i;
        else if (c.question < 0 && question.match(key).hasMatch())
            c.question = i;
        else if (c.right < 0 && right.match(key).hasMatch())
            c.right = i;
        else if (c.answerText < 0 && answerText.match(key).hasMatch())
            c.answerText = i;
        else if (c.hint < 0 && hint.match(key).hasMatch())
            c.hint = i;
        else
            others << i;
    }
    // Without a right-answers column the header yields nothing, and the caller keeps the
    // positional layout.
    if (c.right < 0)
        return std::nullopt;
    if (c.question < 0)
        c.question = 0;
    // When no heading names A to D, up to four unrecognised columns strictly between question and
    // right answers become the answers. Example: "Frage, W1, W2, W3, Lösung" gives question 0,
    // right 4 and answers 1, 2, 3, -1.
    if (std::all_of(c.answers.cbegin(), c.answers.cend(), [](int a) { return a < 0; })) {
        size_t next = 0;
        for (const int i : std::as_const(others)) {
            if (i > c.question && i < c.right && next < 4)
                c.answers[next++] = i;
        }
    }
    for (const int i : std::as_const(others)) {
        if (!c.uses(i))
            unknown << i;
    }
    return c;
}

// A first row counts as a header when its first cell is a question heading (any case, optional
// colon), or when its sixth cell holds text that is not valid right letters, such as "Richtig".
bool isHeader(const QStringList &cells)
{
    static const QRegularExpression words(
        QStringLiteral(R"(^\s*(questions?|question text|fragen?|fragetext|pregunta|item)\s*:?\s*$)"),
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
    Columns columns;
    QStringList header;
    // The header row is removed even when namedColumns finds no right-answers column.
    if (!rows.isEmpty() && isHeader(rows.first().cells)) {
        header = rows.takeFirst().cells;
        QList<int> unknown;
        if (const auto named = namedColumns(header, unknown)) {
            columns = *named;
            for (const int i : std::as_const(unknown))
                report.entries.append({QString(), 0,
                                       say(u"Column %s \"%s\" left out: its heading names none of question, A to D, "
                                           u"right answers, answer text and hint.",
                                           u"Spalte %s \"%s\" weggelassen: ihre Überschrift nennt nichts von Frage, "
                                           u"A bis D, Richtig, Antworttext und Hinweis.",
                                           {QString::number(i + 1), header.at(i).trimmed()})});
        }
    }
    // Absent parts (-1) and cells past the end of a short row read as empty.
    const auto cell = [](const QStringList &cells, int column) {
        return column < 0 ? QString() : cells.value(column).trimmed();
    };

    QList<DraftQuestion> drafts;
    for (const Record &r : std::as_const(rows)) {
        const QStringList &cells = r.cells;
        if (std::all_of(cells.cbegin(), cells.cend(), [](const QString &c) { return c.trimmed().isEmpty(); }))
            continue;
        DraftQuestion draft;
        // The origin is the record number, header included, which is how a spreadsheet numbers its
        // rows.
        draft.origin = say(u"row %s", u"Zeile %s", {QString::number(r.row)});
        const auto malformed = [&](const QString &why) { report.entries.append({draft.origin, 0, why}); };
        draft.text = {cell(cells, columns.question), TextFormat::Plain};
        QStringList answers;
        for (const int c : columns.answers)
            answers << cell(cells, c);
        // Only trailing empty answers go, so an empty B between A and C stays and keeps the
        // letters in place.
        while (!answers.isEmpty() && answers.last().isEmpty())
            answers.removeLast();
        if (answers.isEmpty()) {
            malformed(say(u"Not read: the row has no answers.", u"Nicht gelesen: die Zeile hat keine Antworten."));
            continue;
        }
        const QString rightCell = cell(cells, columns.right);
        const std::optional<unsigned> letters = rightLetters(rightCell);
        if (!letters) {
            malformed(say(u"Not read: the right answers are given as \"%s\". Write the letters A to D of the right "
                          u"answers (\"A\", \"A,C\"), or leave the cell empty for a typed question.",
                          u"Nicht gelesen: die richtigen Antworten sind als \"%s\" angegeben. Schreiben Sie die "
                          u"Buchstaben A bis D der richtigen Antworten (\"A\", \"A,C\") oder lassen Sie die Zelle "
                          u"leer für eine Tippfrage.",
                          {rightCell}));
            continue;
        }
        // Any letter past the last non-empty answer survives the shift. Example: two answers and
        // right "C" give 0b100 >> 2 = 1, so the row is refused.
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
            // The weight is shared among right answers: "A,C" gives A and C 0.5 each and the rest
            // 0; a single letter makes a single-answer question with weight 1.
            const int count = std::popcount(*letters);
            draft.singleAnswer = count == 1;
            for (qsizetype i = 0; i < answers.size(); ++i) {
                const bool right = *letters & (1u << i);
                draft.answers << DraftAnswer{{answers.at(i), TextFormat::Plain}, right ? 1.0 / count : 0.0, {}};
            }
        }
        if (!cell(cells, columns.answerText).isEmpty())
            draft.generalFeedback = {cell(cells, columns.answerText), TextFormat::Plain};
        if (!cell(cells, columns.hint).isEmpty())
            draft.hints << DraftText{cell(cells, columns.hint), TextFormat::Plain};
        // Non-empty cells in columns no part uses are kept per row as left-out notes.
        for (int c = 0; c < int(cells.size()); ++c) {
            if (!columns.uses(c) && !cells.at(c).trimmed().isEmpty())
                draft.leftOut << say(u"Column %s left out: \"%s\".", u"Spalte %s weggelassen: \"%s\".",
                                     {QString::number(c + 1), cells.at(c).trimmed()});
        }
        drafts << draft;
    }
    // The failure is set only when nothing was read and nothing was reported, so a file whose rows
    // were all refused shows its entries instead.
    if (drafts.isEmpty() && report.entries.isEmpty())
        report.failure = say(u"The file holds no question rows.", u"Die Datei enthält keine Fragezeilen.");
    return drafts;
}

} // namespace examora::interchange
