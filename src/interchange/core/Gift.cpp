/*
 * Reads and writes questions in the GIFT text format. readGift cuts the text into blocks at blank
 * lines, keeping braces that span blank lines together, and parseQuestion turns each block into a
 * draft after escaped characters are swapped for private-use characters, so that only unescaped
 * ones act as markup. Kinds the drafts cannot carry return as unsupported drafts with a kind name;
 * unreadable blocks become report entries. writeGift escapes special characters on the way out and
 * reports what GIFT cannot hold.
 */
#include "interchange/core/Gift.h"

#include <QRegularExpression>

#include "base/core/InterfaceTexts.h"
#include "interchange/core/Interchange.h"
#include "interchange/core/TextLines.h"

namespace examora::interchange {

using base::InterfaceTexts;

namespace {

// Escaped special characters stand in the private use area while a question is taken apart, so that
// only unescaped ones count as markup.
constexpr char16_t kEscapeBase = 0xE100;
// A character's index here fixes its private-use code: "{" becomes kEscapeBase + 3; kNewLine at +
// 0x20 stays clear of all seven.
const QString kSpecials = QStringLiteral("~=#{}:\\");
// "\n" is a line break the writer meant; a break in the file itself is only where the line was wrapped.
constexpr char16_t kNewLine = kEscapeBase + 0x20;

QString say(const char16_t *english, const char16_t *german, const QStringList &values = {})
{
    return InterfaceTexts::format(InterfaceTexts::byLanguage(english, german), values);
}

// A backslash followed by a special character or by n becomes one private-use character; any other
// backslash, including one at the very end, stays as written. Example: "a\{b" becomes a, U+E103,
// b.
QString hideEscapes(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\\' && i + 1 < text.size()) {
            const QChar next = text.at(i + 1);
            const qsizetype special = kSpecials.indexOf(next);
            if (special >= 0) {
                out += QChar(char16_t(kEscapeBase + special));
                ++i;
                continue;
            }
            if (next == u'n') {
                out += QChar(kNewLine);
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

// Hidden characters come back bare, without their backslash, and a hidden \n becomes a real line
// break, so this runs only once a text is fully taken apart.
QString restoreEscapes(QString text)
{
    for (qsizetype i = 0; i < kSpecials.size(); ++i)
        text.replace(QChar(char16_t(kEscapeBase + i)), kSpecials.at(i));
    return text.replace(QChar(kNewLine), QChar(u'\n'));
}

// In plain text, line breaks in the file become spaces before escapes are restored, so wrapped
// lines join while a written \n survives as a real break.
DraftText draftText(const QString &hidden, TextFormat format)
{
    QString text = hidden.trimmed();
    if (format == TextFormat::Plain)
        text.replace(u'\n', u' ');
    return {restoreEscapes(text), format};
}

/** "%50%" at the start of an answer: the weight, and the rest of the answer. */
std::optional<double> takeWeight(QString &answer)
{
    // Spaces may precede the mark, and a sign and decimals are allowed: "%-33.3%" gives -0.333;
    // without a match the answer is left untouched.
    static const QRegularExpression weight(QStringLiteral(R"(^\s*%(-?\d+(?:\.\d+)?)%)"));
    if (const auto m = weight.match(answer); m.hasMatch()) {
        answer = answer.mid(m.capturedLength());
        return m.captured(1).toDouble() / 100.0;
    }
    return std::nullopt;
}

struct Block
{
    int line = 0;
    QString text;
};

/** Parses one question; nothing (and an entry in the report) when it cannot be understood at all. */
std::optional<DraftQuestion> parseQuestion(const Block &block, ImportReport &report)
{
    DraftQuestion draft;
    draft.origin = say(u"line %s", u"Zeile %s", {QString::number(block.line)});
    const auto malformed = [&](const QString &why) {
        report.entries.append({draft.origin, 0, why});
        return std::nullopt;
    };
    // Escapes are hidden before any search, so "\:" or "\{" never counts as a title mark or a
    // brace.
    QString text = hideEscapes(block.text).trimmed();

    // A title must come first, between "::" and "::"; an unclosed one refuses the whole question.
    if (text.startsWith(QLatin1String("::"))) {
        const qsizetype end = text.indexOf(QLatin1String("::"), 2);
        if (end < 0)
            return malformed(say(u"Not read: the title is not closed with \"::\".",
                                 u"Nicht gelesen: der Titel ist nicht mit \"::\" abgeschlossen."));
        draft.title = restoreEscapes(text.mid(2, end - 2).trimmed());
        text = text.mid(end + 2).trimmed();
    }
    TextFormat format = TextFormat::Plain;
    static const QRegularExpression formatTag(QStringLiteral(R"(^\[(html|moodle|plain|markdown)\])"),
                                              QRegularExpression::CaseInsensitiveOption);
    // A format tag counts only right after the title; "moodle" and "plain" both give plain text.
    if (const auto m = formatTag.match(text); m.hasMatch()) {
        const QString name = m.captured(1).toLower();
        format = name == QLatin1String("html")       ? TextFormat::Html
                 : name == QLatin1String("markdown") ? TextFormat::Markdown
                                                     : TextFormat::Plain;
        text = text.mid(m.capturedLength());
    }

    const qsizetype open = text.indexOf(u'{');
    // Text without braces is kept as a description, an unsupported kind that still carries its
    // text.
    if (open < 0) {
        draft.kind = DraftKind::Unsupported;
        draft.kindName = say(u"description", u"Beschreibung");
        draft.text = draftText(text, format);
        return draft;
    }
    const qsizetype close = text.indexOf(u'}', open + 1);
    if (close < 0)
        return malformed(say(u"Not read: the answers are not closed with \"}\".",
                             u"Nicht gelesen: die Antworten sind nicht mit \"}\" abgeschlossen."));
    // Example: "Paris is the capital of {=France}." gives the text "Paris is the capital of _____
    // ."; with nothing after the braces the text is just what precedes them.
    const QString before = text.left(open).trimmed();
    const QString after = text.mid(close + 1).trimmed();
    // Answers in the middle of the text: the learner fills the gap.
    draft.text = draftText(after.isEmpty() ? before : before + QStringLiteral(" _____ ") + after, format);
    if (const qsizetype inner = text.indexOf(u'{', open + 1); inner >= 0 && inner < close)
        return malformed(say(u"Not read: the answers are not closed with \"}\".",
                             u"Nicht gelesen: die Antworten sind nicht mit \"}\" abgeschlossen."));
    if (text.indexOf(u'{', close + 1) >= 0)
        return malformed(say(u"Not read: a question holds one set of answers in braces. If these are several "
                             u"questions, put a blank line between them: GIFT separates questions by blank lines.",
                             u"Nicht gelesen: eine Frage hat eine Antwortgruppe in geschweiften Klammern. Sind das "
                             u"mehrere Fragen, setzen Sie eine Leerzeile dazwischen: GIFT trennt Fragen durch "
                             u"Leerzeilen."));

    QString answers = text.mid(open + 1, close - open - 1);
    // "####" splits off the general feedback before the answers are looked at, so its text never
    // counts as answers.
    if (const qsizetype general = answers.indexOf(QLatin1String("####")); general >= 0) {
        draft.generalFeedback = draftText(answers.mid(general + 4), format);
        answers = answers.left(general);
    }
    const QString trimmed = answers.trimmed();
    // Empty braces mean an essay, and a leading "#" a numerical question; both stay unsupported
    // drafts without answers.
    if (trimmed.isEmpty()) {
        draft.kind = DraftKind::Unsupported;
        draft.kindName = say(u"essay", u"Freitext");
        return draft;
    }
    if (trimmed.startsWith(u'#')) {
        draft.kind = DraftKind::Unsupported;
        draft.kindName = say(u"numerical", u"Zahlenantwort");
        return draft;
    }
    static const QRegularExpression trueFalse(QStringLiteral(R"(^(T|TRUE|F|FALSE)\s*(?:#([^#]*))?(?:#([^#]*))?$)"),
                                              QRegularExpression::CaseInsensitiveOption |
                                                  QRegularExpression::DotMatchesEverythingOption);
    if (const auto m = trueFalse.match(trimmed); m.hasMatch()) {
        const bool isTrue = m.captured(1).startsWith(u'T', Qt::CaseInsensitive);
        draft.kind = DraftKind::TrueFalse;
        // The first feedback is for a wrong answer, the second for the right one.
        const DraftText wrong = draftText(m.captured(2), format), right = draftText(m.captured(3), format);
        // True comes first and False second, with weight 1 on the stated one. Example:
        // "{F#No.#Yes, false.}" gives True weight 0 with feedback "No." and False weight 1 with
        // "Yes, false.".
        draft.answers = {
            DraftAnswer{{QStringLiteral("True"), TextFormat::Plain}, isTrue ? 1.0 : 0.0, isTrue ? right : wrong},
            DraftAnswer{{QStringLiteral("False"), TextFormat::Plain}, isTrue ? 0.0 : 1.0, isTrue ? wrong : right}};
        return draft;
    }

    // Each answer starts at an unescaped "=" or "~".
    QList<std::pair<QChar, QString>> parts;
    // Only white space may precede the first mark; everything after a mark, feedback included,
    // belongs to that answer.
    for (const QChar c : trimmed) {
        if (c == u'=' || c == u'~')
            parts.append({c, QString()});
        else if (!parts.isEmpty())
            parts.last().second += c;
        else if (!c.isSpace())
            return malformed(say(u"Not read: an answer must start with \"=\" or \"~\".",
                                 u"Nicht gelesen: eine Antwort muss mit \"=\" oder \"~\" beginnen."));
    }
    bool anyWrongMark = false, anyRightMark = false;
    for (auto [mark, body] : parts) {
        // An "=" answer holding "->" marks a matching question; answers gathered so far are
        // dropped and the draft returns unsupported.
        if (mark == u'=' && body.contains(QLatin1String("->"))) {
            draft.kind = DraftKind::Unsupported;
            draft.kindName = say(u"matching", u"Zuordnung");
            draft.answers.clear();
            return draft;
        }
        DraftAnswer answer;
        const std::optional<double> weight = takeWeight(body);
        // Without a weight "=" gives full weight and "~" none; a weight overrides the mark, so
        // "~%50%" is half right.
        answer.fraction = weight.value_or(mark == u'=' ? 1.0 : 0.0);
        if (const qsizetype hash = body.indexOf(u'#'); hash >= 0) {
            answer.feedback = draftText(body.mid(hash + 1), format);
            body = body.left(hash);
        }
        answer.text = draftText(body, format);
        anyWrongMark = anyWrongMark || mark == u'~';
        anyRightMark = anyRightMark || mark == u'=';
        draft.answers << answer;
    }
    if (draft.answers.isEmpty())
        return malformed(
            say(u"Not read: the braces hold no answer.", u"Nicht gelesen: die Klammern enthalten keine Antwort."));
    // With no "~" every answer is an accepted typed reply, each keeping its weight.
    if (!anyWrongMark) {
        draft.kind = DraftKind::ShortAnswer;
        return draft;
    }
    draft.kind = DraftKind::MultipleChoice;
    const auto positive = std::count_if(draft.answers.cbegin(), draft.answers.cend(),
                                        [](const DraftAnswer &a) { return a.fraction > 0; });
    // Example: "~%50%A ~%50%B ~C" has two positive weights and no "=", so it allows several
    // answers.
    draft.singleAnswer = anyRightMark || positive <= 1;
    return draft;
}

// Writing --------------------------------------------------------------------------------------------

QString escape(const QString &text)
{
    // Prefixes each special character with a backslash, writes a line break as the two characters
    // \n and drops carriage returns, so hideEscapes and restoreEscapes give the text back.
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        if (kSpecials.contains(c))
            out += u'\\';
        if (c == u'\n') {
            out += QLatin1String("\\n");
            continue;
        }
        if (c == u'\r')
            continue;
        out += c;
    }
    return out;
}

// Writes the fraction as a percent with up to seven significant digits: 0.5 gives "%50%", 1/3
// gives "%33.33333%".
QString weight(double fraction)
{
    return u'%' + QString::number(fraction * 100.0, 'g', 7) + u'%';
}

} // namespace

// Comment and category lines are skipped, and a blank line ends a block only while no brace is
// open; each block keeps the 1-based number of its first line in the file.
QList<DraftQuestion> readGift(const QString &text, ImportReport &report)
{
    QList<Block> blocks;
    Block current;
    bool open = false; // inside the braces of the answers
    bool categories = false;
    const QStringList lines = QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        const QString trimmed = line.trimmed();
        // A line starting with "//" is dropped wherever it stands, even inside open braces.
        if (trimmed.startsWith(QLatin1String("//")))
            continue;
        if (trimmed.startsWith(QLatin1String("$CATEGORY:"), Qt::CaseInsensitive)) {
            categories = true;
            continue;
        }
        if (trimmed.isEmpty() && !open) {
            if (!current.text.trimmed().isEmpty())
                blocks << current;
            current = {};
            continue;
        }
        if (current.text.isEmpty())
            current.line = int(i) + 1;
        else
            current.text += u'\n';
        current.text += line;
        // A blank line inside open braces does not end the question.
        for (const QChar c : hideEscapes(line)) {
            if (c == u'{')
                open = true;
            else if (c == u'}')
                open = false;
        }
    }
    if (!current.text.trimmed().isEmpty())
        blocks << current;

    if (categories)
        report.entries.append({QString(), 0,
                               say(u"The categories were left out: a questionnaire has none.",
                                   u"Die Kategorien wurden weggelassen: ein Questionnaire hat keine.")});
    QList<DraftQuestion> drafts;
    drafts.reserve(blocks.size());
    for (const Block &block : std::as_const(blocks)) {
        if (auto draft = parseQuestion(block, report))
            drafts << std::move(*draft);
    }
    // The failure is set only when no question was read and nothing was reported.
    if (drafts.isEmpty() && report.entries.isEmpty())
        report.failure = say(u"The file holds no GIFT questions.", u"Die Datei enthält keine GIFT-Fragen.");
    return drafts;
}

// Each question is followed by a blank line, which readGift needs to keep questions apart;
// unsupported drafts are left out, reported and taken off report.questionsTaken.
QString writeGift(const QList<DraftQuestion> &drafts, ImportReport &report)
{
    QString out;
    for (const DraftQuestion &d : drafts) {
        const auto notWritten = [&](const QString &what) { report.entries.append({d.origin, 0, what}); };
        if (d.kind == DraftKind::Unsupported) {
            notWritten(notWrittenSentence(d.origin,
                                          say(u"a question of the kind \"%s\" has no place in GIFT.",
                                              u"eine Frage der Art \"%s\" hat in GIFT keinen Platz.", {d.kindName})));
            --report.questionsTaken;
            continue;
        }
        // If any non-empty text of the question is not plain, every text of it goes through
        // draftHtml under one [html] mark, since readGift applies one format tag to all texts of a
        // question.
        QList<const DraftText *> texts = {&d.text, &d.generalFeedback};
        for (const DraftAnswer &a : d.answers)
            texts << &a.text << &a.feedback;
        const bool html = std::any_of(texts.cbegin(), texts.cend(), [](const DraftText *t) {
            return !t->isEmpty() && t->format != TextFormat::Plain;
        });
        // Escaping comes after conversion, so special characters inside the HTML are escaped as
        // well.
        const auto put = [html](const DraftText &t) { return escape(html ? draftHtml(t) : t.text); };

        if (!d.title.isEmpty())
            out += QStringLiteral("::") + escape(d.title) + QStringLiteral("::");
        const QString text = put(d.text);
        // GIFT has no escape for "//" or "[" at the start of a text: a format mark before it keeps it
        // from being read as a comment or as a format.
        if (html)
            out += QStringLiteral("[html]");
        else if (text.startsWith(QLatin1String("//")) || text.startsWith(u'['))
            out += QStringLiteral("[plain]");
        out += text + QStringLiteral(" {");
        // isTrue reads the first answer's weight, the order readGift gives (True, then False); the
        // wrong answer's feedback comes first. With only right feedback an empty "#" holds its
        // place: "T##Well done.".
        if (d.kind == DraftKind::TrueFalse && d.answers.size() == 2) {
            const bool isTrue = d.answers.at(0).fraction > 0;
            const DraftAnswer &right = d.answers.at(isTrue ? 0 : 1), &wrong = d.answers.at(isTrue ? 1 : 0);
            out += isTrue ? QStringLiteral("T") : QStringLiteral("F");
            if (!wrong.feedback.isEmpty() || !right.feedback.isEmpty())
                out += u'#' + put(wrong.feedback);
            if (!right.feedback.isEmpty())
                out += u'#' + put(right.feedback);
        } else {
            for (const DraftAnswer &a : d.answers) {
                out += QStringLiteral("\n\t");
                // The 0.9999 bound lets a weight a hair under 1 from arithmetic count as full.
                if (d.kind == DraftKind::ShortAnswer) {
                    out += u'=';
                    if (a.fraction < 0.9999)
                        out += weight(a.fraction);
                } else if (d.singleAnswer && a.fraction >= 0.9999) {
                    out += u'=';
                } else {
                    out += u'~';
                    if (a.fraction != 0.0)
                        out += weight(a.fraction);
                }
                out += put(a.text);
                if (!a.feedback.isEmpty())
                    out += u'#' + put(a.feedback);
            }
            // The answer list ends on its own line, so "####" feedback and the closing brace start
            // on a fresh line.
            out += u'\n';
        }
        if (!d.generalFeedback.isEmpty())
            out += QStringLiteral("####") + put(d.generalFeedback);
        out += QStringLiteral("}\n\n");

        // These parts are lost in GIFT; the question is still written and each loss gets its own
        // report entry.
        if (d.caseSensitive)
            notWritten(writtenWithoutSentence(d.origin, say(u"its comparison with regard to case (GIFT has none)",
                                                            u"ihren Vergleich mit Groß-/Kleinschreibung (GIFT hat "
                                                            u"keinen)")));
        if (!d.hints.isEmpty())
            notWritten(
                writtenWithoutSentence(d.origin, say(u"its hint (GIFT has none)", u"ihren Hinweis (GIFT hat keinen)")));
        if (!d.files.isEmpty())
            notWritten(writtenWithoutSentence(d.origin, say(u"its pictures (GIFT names them but cannot hold them)",
                                                            u"ihre Bilder (GIFT nennt sie, kann sie aber nicht "
                                                            u"aufnehmen)")));
    }
    return out;
}

} // namespace examora::interchange
