/*
 * Converts between Aiken-format text and DraftQuestion lists, putting every question it cannot
 * convert into the shared ImportReport. readAiken makes one pass over the lines with a Pending
 * accumulator: plain lines collect question text, lettered lines after that text become answers,
 * and an ANSWER line either turns the question into a draft or reports and discards it. writeAiken
 * checks the drafts one by one, writes those that fit as text, lowers report.questionsTaken for
 * each one it refuses, and notes the feedback or hints it had to leave out.
 */
#include "interchange/core/Aiken.h"

#include <QRegularExpression>

#include "base/core/InterfaceTexts.h"
#include "interchange/core/Interchange.h"

namespace examora::interchange {

using base::InterfaceTexts;

namespace {

// Picks the English or German text for the current language, then fills its %s places from values.
QString say(const char16_t *english, const char16_t *german, const QStringList &values = {})
{
    return InterfaceTexts::format(InterfaceTexts::byLanguage(english, german), values);
}

// The question being read; line is the 1-based line where it began, for the report.
struct Pending
{
    int line = 0;
    QStringList text;
    QList<std::pair<QChar, QString>> answers;

    bool isOpen() const { return !text.isEmpty() || !answers.isEmpty(); }
};

} // namespace

QList<DraftQuestion> readAiken(const QString &text, ImportReport &report)
{
    // A letter, then "." or ")", at least one blank, then the text: "b) Paris" gives 'b' and
    // "Paris". A trimmed "B." has no blank after it, so it does not match.
    static const QRegularExpression answerLine(QStringLiteral(R"(^\s*([A-Za-z])\s*[.)]\s+(.*?)\s*$)"));
    // Case-insensitive; the captured token may be empty or longer than one character ("answer:
    // bc"), and the code below rejects both.
    static const QRegularExpression rightLine(QStringLiteral(R"(^\s*ANSWER\s*:\s*(\S*)\s*$)"),
                                              QRegularExpression::CaseInsensitiveOption);
    QList<DraftQuestion> drafts;
    Pending pending;
    const auto origin = [](int line) { return say(u"line %s", u"Zeile %s", {QString::number(line)}); };
    // Reports the pending question and discards it, so none of a broken question reaches the
    // drafts.
    const auto malformed = [&](const QString &why) {
        report.entries.append({origin(pending.line), 0, why});
        pending = {};
    };
    const QStringList lines = QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i).trimmed();
        // Blank lines are skipped, so they do not separate questions; a question ends only at an
        // ANSWER line or when a plain line follows its answers.
        if (line.isEmpty())
            continue;
        if (const auto m = rightLine.match(line); m.hasMatch()) {
            if (pending.answers.size() < 2) {
                // A stray ANSWER line with nothing pending is reported at its own line number.
                if (!pending.isOpen())
                    pending.line = int(i) + 1;
                malformed(say(u"Not read: the question has fewer than two answers before \"ANSWER:\".",
                              u"Nicht gelesen: die Frage hat vor \"ANSWER:\" weniger als zwei Antworten."));
                continue;
            }
            const QString letter = m.captured(1).toUpper();
            const auto right = std::find_if(pending.answers.cbegin(), pending.answers.cend(), [&](const auto &a) {
                // An empty or multi-letter token never matches, so letter.at(0) below only runs on
                // a one-letter token.
                return letter.size() == 1 && a.first == letter.at(0);
            });
            if (right == pending.answers.cend()) {
                malformed(say(u"Not read: \"ANSWER: %s\" names no answer of the question.",
                              u"Nicht gelesen: \"ANSWER: %s\" nennt keine Antwort der Frage.", {m.captured(1)}));
                continue;
            }
            DraftQuestion draft;
            draft.origin = origin(pending.line);
            draft.text = {pending.text.join(u'\n'), TextFormat::Plain};
            for (const auto &[l, answerText] : std::as_const(pending.answers))
                draft.answers << DraftAnswer{{answerText, TextFormat::Plain}, l == letter.at(0) ? 1.0 : 0.0, {}};
            drafts << draft;
            pending = {};
            continue;
        }
        const auto a = answerLine.match(line);
        // A lettered line before any question text is taken as question text.
        if (a.hasMatch() && !pending.text.isEmpty()) {
            pending.answers.append({a.captured(1).toUpper().at(0), a.captured(2)});
            continue;
        }
        // The unfinished question is reported and dropped, and this line then starts the next one.
        if (!pending.answers.isEmpty()) {
            // A new question began before the last one named its right answer.
            malformed(say(u"Not read: the question ends without an \"ANSWER:\" line.",
                          u"Nicht gelesen: die Frage endet ohne eine Zeile \"ANSWER:\"."));
        }
        if (!pending.isOpen())
            pending.line = int(i) + 1;
        pending.text << line;
    }
    if (pending.isOpen())
        malformed(say(u"Not read: the question ends without an \"ANSWER:\" line.",
                      u"Nicht gelesen: die Frage endet ohne eine Zeile \"ANSWER:\"."));
    // The whole-file failure is set only when nothing was read and nothing was reported, as with
    // an empty or blank-only file.
    if (drafts.isEmpty() && report.entries.isEmpty())
        report.failure = say(u"The file holds no Aiken questions.", u"Die Datei enthält keine Aiken-Fragen.");
    return drafts;
}

QString writeAiken(const QList<DraftQuestion> &drafts, ImportReport &report)
{
    QString out;
    for (const DraftQuestion &d : drafts) {
        // Relies on the caller having counted this draft in questionsTaken before writing.
        const auto refuse = [&](const QString &why) {
            report.entries.append({d.origin, 0, notWrittenSentence(d.origin, why)});
            --report.questionsTaken;
        };
        QList<const DraftText *> texts = {&d.text};
        for (const DraftAnswer &a : d.answers)
            texts << &a.text;
        // Any answer with a positive fraction counts as right, so partial credit counts as a right
        // answer.
        const auto rights =
            std::count_if(d.answers.cbegin(), d.answers.cend(), [](const DraftAnswer &a) { return a.fraction > 0; });
        // The checks run in this order and only the first failing reason is reported.
        if (d.kind == DraftKind::ShortAnswer || d.kind == DraftKind::Unsupported) {
            refuse(say(u"Aiken holds multiple-choice questions only, not typed answers.",
                       u"Aiken kennt nur Auswahlfragen, keine getippten Antworten."));
        } else if (rights != 1) {
            refuse(rights == 0
                       ? say(u"it has no right answer.", u"sie hat keine richtige Antwort.")
                       : say(u"Aiken holds one right answer per question, not %s.",
                             u"Aiken kennt eine richtige Antwort je Frage, nicht %s.", {QString::number(rights)}));
        } else if (!d.files.isEmpty() || std::any_of(texts.cbegin(), texts.cend(), [](const DraftText *t) {
                       return t->format != TextFormat::Plain;
                   })) {
            refuse(say(u"Aiken holds plain text only, no HTML, pictures or documents.",
                       u"Aiken kennt nur einfachen Text, kein HTML, keine Bilder oder Dokumente."));
        } else if (d.answers.size() > 26) {
            refuse(say(u"it has too many answers.", u"sie hat zu viele Antworten."));
        } else {
            // "a\r\nb" becomes "a b"; lone \n and \r also become blanks.
            const auto oneLine = [](QString t) {
                return t.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(u'\n', u' ').replace(u'\r', u' ');
            };
            out += oneLine(d.text.text) + u'\n';
            // Exactly one answer has a positive fraction at this point, so right is always set
            // before it is written.
            QChar right;
            for (qsizetype i = 0; i < d.answers.size(); ++i) {
                const QChar letter(char16_t(u'A' + i));
                out += letter + QStringLiteral(". ") + oneLine(d.answers.at(i).text.text) + u'\n';
                if (d.answers.at(i).fraction > 0)
                    right = letter;
            }
            // The blank line after ANSWER separates this question from the next.
            out += QStringLiteral("ANSWER: ") + right + QStringLiteral("\n\n");
            QStringList lost;
            if (!d.generalFeedback.isEmpty() || std::any_of(d.answers.cbegin(), d.answers.cend(),
                                                            [](const DraftAnswer &a) { return !a.feedback.isEmpty(); }))
                lost << say(u"its answer text", u"ihren Antworttext");
            if (!d.hints.isEmpty())
                lost << say(u"its hint", u"ihren Hinweis");
            // The question is still written; the report only notes what was left out.
            if (!lost.isEmpty())
                report.entries.append({d.origin, 0,
                                       writtenWithoutSentence(d.origin, say(u"%s (Aiken has no place for them)",
                                                                            u"%s (Aiken hat keinen Platz dafür)",
                                                                            {lost.join(say(u" and ", u" und "))}))});
        }
    }
    return out;
}

} // namespace examora::interchange
