/*
 * Imports question files of several formats into a questionnaire and exports questionnaires to
 * GIFT, Aiken or Moodle XML. importFile checks the bytes for plainly wrong files and hands them to
 * a format reader that yields drafts. buildQuestionnaire then feeds each draft to Mapping::add,
 * which fits it into a block of at most four answers and a marker line, records every loss in the
 * report, and turns texts that show pictures into HTML document attachments. Those attachments
 * stay pending until writeAttachments puts them into "rtfQuestions". draftsFromQuestionnaire looks
 * in that pending list first, so exportFile can turn an unsaved import back into drafts for a
 * writer.
 */
#include "interchange/core/Interchange.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>

#include "base/core/Folders.h"
#include "base/core/InterfaceTexts.h"
#include "base/core/TextFile.h"
#include "interchange/core/Aiken.h"
#include "interchange/core/CsvQuestions.h"
#include "interchange/core/Gift.h"
#include "interchange/core/MoodleXml.h"
#include "interchange/core/Qti.h"
#include "interchange/core/TextLines.h"
#include "questionnaire/core/CharacterReferences.h"
#include "questionnaire/core/Documents.h"
#include "questionnaire/core/MarkerLine.h"

namespace examora::interchange {

using base::InterfaceTexts;
using questionnaire::BlockLine;
using questionnaire::Questionnaire;

namespace {

/** Question banks of a whole school year stay far below this; anything larger is no question bank. */
constexpr qint64 kMaxFileBytes = 256 * 1024 * 1024;
// Folder beside the questionnaire that receives document and picture attachments, and that the
// reports name to the user.
const QString kDocumentFolder = QStringLiteral("rtfQuestions");

// A fraction counts as full credit from 0.9999 upward, so a rounded value such as 0.99995 from a
// file is fully right, while 0.5 is not.
bool isFull(double fraction)
{
    return fraction >= 0.9999;
}

/** A few words of a text, to name an answer in the report. */
QString excerpt(const DraftText &text)
{
    QString plain = htmlToPlain(draftHtml(text));
    // A text over 40 characters keeps its first 37 and three dots, so an excerpt is never longer
    // than 40 characters.
    if (plain.size() > 40)
        plain = plain.left(37) + QStringLiteral("...");
    return plain;
}

// Picks the English or German template by the interface language and hands it, with the values, to
// InterfaceTexts::format; the templates here mark those places with %s.
QString say(const char16_t *english, const char16_t *german, const QStringList &values = {})
{
    return InterfaceTexts::format(InterfaceTexts::byLanguage(english, german), values);
}

// Wraps an HTML fragment into a whole UTF-8 document, the form in which a question or answer text
// that shows pictures is stored as an attachment.
QString htmlDocument(const QString &body)
{
    return QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"></head><body>\n") + body +
           QStringLiteral("\n</body></html>\n");
}

// Tries stem-2, stem-3 and so on, in the same folder and with the same suffix, and returns the
// first candidate taken rejects; e.g. "bird.png" taken gives "bird-2.png", and if that is taken
// too, "bird-3.png".
QString uniqueName(const QString &name, const std::function<bool(const QString &)> &taken)
{
    const QFileInfo info(name);
    // completeBaseName keeps all but the last suffix, so "map.v1.png" has the stem "map.v1" and
    // the suffix "png".
    QString stem = info.completeBaseName();
    // "bird-2" clashing again becomes "bird-3", not "bird-2-2".
    static const QRegularExpression numbered(QStringLiteral(R"(^(.+)-\d+$)"));
    if (const auto m = numbered.match(stem); m.hasMatch())
        stem = m.captured(1);
    const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    // A bare name has the path ".", which would otherwise put "./" in front of every candidate.
    const QString folder = info.path() == QLatin1String(".") ? QString() : info.path() + u'/';
    for (int n = 2;; ++n) {
        const QString candidate = folder + stem + u'-' + QString::number(n) + suffix;
        if (!taken(candidate))
            return candidate;
    }
}

/** A file name from another program, made one that stays inside "rtfQuestions" on every file system. */
QString safeFileName(const QString &name)
{
    QString base = name;
    // Backslashes become slashes first, so that section(-1) keeps only the last part of Windows
    // paths too: "..\img\a.png" gives "a.png".
    base.replace(u'\\', u'/');
    base = base.section(u'/', -1);
    // Characters Windows forbids in file names, and control characters, become underscores.
    static const QRegularExpression unsafe(QStringLiteral(R"([<>:"|?*\x00-\x1f])"));
    base.replace(unsafe, QStringLiteral("_"));
    base = base.trimmed();
    // Leading dots are removed, so neither ".." nor a hidden name can result; "...png" becomes
    // "png".
    while (base.startsWith(u'.'))
        base.remove(0, 1);
    // A name of only dots, or a path ending in a slash, leaves nothing and becomes "picture".
    return base.isEmpty() ? QStringLiteral("picture") : base;
}

/** A kind name of another format in the interface language: the German report says "Freitext", not "essay". */
QString kindInLanguage(const QString &kind)
{
    // The interface language is found by asking for the English choice; in English the kind stays
    // as the file spelled it.
    if (InterfaceTexts::byLanguage(u"English", u"Deutsch") == QLatin1String("English"))
        return kind;
    struct Word
    {
        const char *name;
        const char16_t *german;
    };
    // Moodle's types, GIFT's and QTI's interactions.
    static const Word words[] = {
        {"essay", u"Freitext"},
        {"extendedtextinteraction", u"Freitext"},
        {"matching", u"Zuordnung"},
        {"matchinteraction", u"Zuordnung"},
        {"associateinteraction", u"Zuordnung"},
        {"randomsamatch", u"zufällige Zuordnung"},
        {"numerical", u"Zahlenantwort"},
        {"description", u"Beschreibung"},
        {"calculated", u"Berechnung"},
        {"calculatedsimple", u"einfache Berechnung"},
        {"calculatedmulti", u"Berechnung mit Auswahl"},
        {"multianswer", u"Lückentext"},
        {"cloze", u"Lückentext"},
        {"gapselect", u"Lückenauswahl"},
        {"gapmatchinteraction", u"Lückenzuordnung"},
        {"inlinechoiceinteraction", u"Auswahl im Text"},
        {"ddwtos", u"Ziehen in Textlücken"},
        {"ddimageortext", u"Ziehen auf ein Bild"},
        {"ddmarker", u"Markierungen auf ein Bild"},
        {"ordering", u"Anordnung"},
        {"orderinteraction", u"Anordnung"},
        {"graphicorderinteraction", u"Anordnung auf einem Bild"},
        {"hotspotinteraction", u"Bildbereich"},
        {"selectpointinteraction", u"Punkt auf einem Bild"},
        {"sliderinteraction", u"Schieberegler"},
        {"uploadinteraction", u"Datei hochladen"},
        {"drawinginteraction", u"Zeichnung"},
        {"mediainteraction", u"Medien"},
        {"random", u"Zufallsfrage"},
        {"graphicgapmatchinteraction", u"Lückenzuordnung auf einem Bild"},
        {"graphicassociateinteraction", u"Zuordnung auf einem Bild"},
        {"positionobjectinteraction", u"Objekte platzieren"},
        {"endattemptinteraction", u"Versuch beenden"},
        {"custominteraction", u"eigene Interaktion"},
    };
    // Kinds are matched trimmed and in lower case; a kind not in the table goes out unchanged, in
    // the file's own spelling.
    const QString key = kind.trimmed().toLower();
    for (const Word &w : words) {
        if (key == QLatin1String(w.name))
            return QString::fromUtf16(w.german);
    }
    return kind;
}

/** Replaces a file name where an HTML text points to it (src and href values). */
QString renameReferences(const QString &html, const QString &from, const QString &to)
{
    // The lookahead after the escaped name keeps "a.png" from matching inside "a.png2", and
    // escaping makes its dots match only dots; e.g. src='a.png' renamed to "a-2.png" gives
    // src='a-2.png'.
    const QRegularExpression attribute(QStringLiteral(R"(\b(src|href)(\s*=\s*)(["']?))") +
                                           QRegularExpression::escape(from) + QStringLiteral(R"((?=["'\s>]))"),
                                       QRegularExpression::CaseInsensitiveOption);
    QString out = html;
    // The three captured parts (attribute name, equals sign with its spaces, opening quote) are
    // put back unchanged in front of the new name.
    return out.replace(attribute, QStringLiteral("\\1\\2\\3") + to);
}

/** What the mapping builds while it walks the drafts. */
struct Mapping
{
    // The questionnaire, its attachments, the report and the count of typed questions without
    // case, all filled as add runs draft by draft.
    ImportResult result;
    // The questionnaire language, which gives the words that replace a true/false question's two
    // answers.
    QuestionnaireLanguage language = QuestionnaireLanguage::English;
    // Every attachment name given out so far, pictures and documents alike, so that attachFiles
    // and line never hand out one name twice.
    QSet<QString> attachmentNames;

    // Appends a report entry with the draft's origin and simplified title; question 0 marks a
    // refused draft, and notice marks an entry that loses nothing, which lostNothing ignores.
    void note(const DraftQuestion &draft, int question, const QString &what, bool notice = false)
    {
        result.report.entries.append({draft.origin, question, what, draft.title.simplified(), notice});
    }

    /** The pictures of one question as attachments; a name another question already used for other bytes is
     * renamed, and the returned pairs say how. */
    QList<std::pair<QString, QString>> attachFiles(const QList<DraftFile> &files)
    {
        QList<std::pair<QString, QString>> renamed;
        for (DraftFile file : files) {
            // A name from the file is first made safe, and the pair records the change, so
            // references to the old name in the texts can be followed.
            if (const QString safe = safeFileName(file.name); safe != file.name) {
                renamed.append({file.name, safe});
                file.name = safe;
            }
            const auto same = std::find_if(result.attachments.cbegin(), result.attachments.cend(),
                                           [&](const Attachment &a) { return a.name == file.name; });
            if (same != result.attachments.cend()) {
                // A name already attached with the same bytes is shared, not attached again; two
                // questions using one identical "logo.png" keep one attachment.
                if (same->data == file.data)
                    continue;
                // Other bytes under a used name get a fresh name, e.g. "logo.png" becomes
                // "logo-2.png".
                const QString name =
                    uniqueName(file.name, [this](const QString &n) { return attachmentNames.contains(n); });
                // When safeFileName already changed this name, its pair is updated, so the text's
                // original name maps straight to the final name rather than through a chain.
                const auto earlier = std::find_if(renamed.begin(), renamed.end(),
                                                  [&](const auto &pair) { return pair.second == file.name; });
                if (earlier != renamed.end())
                    earlier->second = name;
                else
                    renamed.append({file.name, name});
                file.name = name;
            }
            // Every attached name is recorded, including safe names kept as they are, so later
            // clashes are seen.
            attachmentNames.insert(file.name);
            result.attachments.append(file);
        }
        return renamed;
    }

    /** A question or answer line; a text that shows one of the question's pictures becomes a document. */
    QString line(const DraftText &text, const QSet<QString> &pictures,
                 const QList<std::pair<QString, QString>> &renamed, const QString &documentName)
    {
        // Without pictures, or for an empty text, the line is the text itself as lineFromText
        // makes it.
        if (!pictures.isEmpty() && !text.isEmpty()) {
            QString html = draftHtml(text);
            const QStringList names = referencedNames(html);
            // Only a text that refers to one of this question's pictures becomes a document; a
            // text referring to other names stays an inline line.
            if (std::any_of(names.cbegin(), names.cend(), [&](const QString &n) { return pictures.contains(n); })) {
                // Renames are applied before the document is built, so it points at the names the
                // pictures were attached under.
                for (const auto &[from, to] : renamed)
                    html = renameReferences(html, from, to);
                QString name = documentName;
                // A document name already used is made unique like a picture's, e.g.
                // "question3.htm" becomes "question3-2.htm".
                if (attachmentNames.contains(name))
                    name = uniqueName(name, [this](const QString &n) { return attachmentNames.contains(n); });
                attachmentNames.insert(name);
                result.attachments.append({name, htmlDocument(html).toUtf8()});
                // The line holds the document's file name, and the new attachment under that same
                // name is what place looks for.
                return name;
            }
        }
        return lineFromText(text);
    }

    /** The answer text: general feedback and the right answers' feedback, as words. */
    static QString answerText(const DraftQuestion &draft, const QList<DraftAnswer> &rights)
    {
        // General feedback comes first, then each right answer's feedback, all converted to plain
        // words.
        QStringList parts;
        if (!draft.generalFeedback.isEmpty())
            parts << plainLineFromText(draft.generalFeedback);
        for (const DraftAnswer &a : rights) {
            if (!a.feedback.isEmpty())
                parts << plainLineFromText(a.feedback);
        }
        // Conversions that give nothing are dropped, and repeats keep their first place, so two
        // right answers with the same feedback give it once.
        parts.removeAll(QString());
        parts.removeDuplicates();
        return parts.join(u' ');
    }

    void add(const DraftQuestion &draft);
};

// Turns one draft into question block k, or refuses it with an entry under question 0; the losses
// gather in notes and reach the report only once the question is placed.
void Mapping::add(const DraftQuestion &draft)
{
    Questionnaire &q = result.questionnaire;
    // k is 1-based and refused drafts place nothing, so with three questions placed the draft
    // becomes question 4 and numbers have no gaps.
    const int k = q.questionCount() + 1;
    const auto refuse = [&](const QString &why) { note(draft, 0, why); };

    if (draft.kind == DraftKind::Unsupported) {
        // An unsupported draft without a kind name is reported as of an unknown kind, a named one
        // in the interface language's word.
        const QString kind = draft.kindName.isEmpty() ? say(u"unknown", u"unbekannt") : kindInLanguage(draft.kindName);
        refuse(say(u"Refused: a question of the kind \"%s\" cannot be held in a questionnaire.",
                   u"Abgelehnt: eine Frage der Art \"%s\" kann ein Questionnaire nicht aufnehmen.", {kind}));
        return;
    }
    if (draft.text.isEmpty()) {
        refuse(say(u"Refused: the question has no text.", u"Abgelehnt: die Frage hat keinen Text."));
        return;
    }

    QStringList answers;
    QString markerLine;
    // rights holds the answers whose feedback goes into the answer text; kept holds the answers
    // placed in lines A to D, at most four, in order.
    QList<DraftAnswer> rights;
    // notes gathers the report lines for this draft; a refusal returns before they are written, so
    // a refused draft reports only why it was refused.
    QStringList notes;
    QList<DraftAnswer> kept;

    // A short-answer draft keeps up to four fully right answers as accepted typed answers; wrong
    // and partly right answers are dropped.
    if (draft.kind == DraftKind::ShortAnswer) {
        QStringList untypable;
        for (const DraftAnswer &a : draft.answers) {
            // A learner types at a keyboard, and the quiz shows the accepted answer as plain words: an answer
            // that would need an HTML line can never be matched.
            if (isFull(a.fraction) && questionnaire::isHtmlLine(lineFromText(a.text))) {
                untypable << excerpt(a.text);
                notes << say(u"Accepted answer \"%s\" left out: it cannot be typed (it needs characters or markup a "
                             u"typed answer cannot hold).",
                             u"Akzeptierte Antwort \"%s\" weggelassen: sie kann nicht getippt werden (sie braucht "
                             u"Zeichen oder Auszeichnungen, die eine getippte Antwort nicht aufnehmen kann).",
                             {excerpt(a.text)});
            } else if (isFull(a.fraction)) {
                // The first four accepted answers stay; with six accepted spellings the fifth and
                // sixth are noted as left out.
                if (kept.size() < 4) {
                    kept << a;
                    rights << a;
                } else {
                    notes << say(u"Accepted answer \"%s\" left out: a typed question holds four answers.",
                                 u"Akzeptierte Antwort \"%s\" weggelassen: eine Tippfrage hat vier Antworten.",
                                 {excerpt(a.text)});
                }
            } else if (a.fraction > 0.0) {
                notes << say(u"Answer \"%s\" with partial credit left out: only fully right answers are accepted.",
                             u"Antwort \"%s\" mit Teilpunkten weggelassen: nur ganz richtige Antworten gelten.",
                             {excerpt(a.text)});
            } else if (!a.feedback.isEmpty()) {
                // A wrong answer is noted only when it carries feedback, which would otherwise be
                // lost without a word; one without feedback goes silently.
                notes << say(u"Answer \"%s\" with its feedback left out: only accepted answers are kept.",
                             u"Antwort \"%s\" mit ihrer Rückmeldung weggelassen: nur akzeptierte Antworten bleiben.",
                             {excerpt(a.text)});
            }
        }
        // Refused only when every accepted answer was untypable; with no accepted answer at all
        // the question is still kept, with a note.
        if (kept.isEmpty() && !untypable.isEmpty()) {
            refuse(say(u"Refused: no accepted answer can be typed (\"%s\").",
                       u"Abgelehnt: keine akzeptierte Antwort kann getippt werden (\"%s\").",
                       {untypable.join(QStringLiteral("\", \""))}));
            return;
        }
        if (kept.isEmpty())
            notes << say(u"No accepted answer: the learner cannot answer this question.",
                         u"Keine akzeptierte Antwort: die Frage kann nicht beantwortet werden.");
        // Questions that compared without case are counted in the result; a case-sensitive one
        // gets a note instead, since the comparison is a program setting, not one per question.
        if (!draft.caseSensitive)
            ++result.typedWithoutCase;
        if (draft.caseSensitive)
            notes << say(
                u"Case-sensitive comparison left out: the program-wide \"Case sensitive\" setting decides.",
                u"Vergleich mit Groß-/Kleinschreibung weggelassen: die Einstellung des Programms entscheidet.");
        // A typed question's marker line is the typed marker instead of a set of marked choices.
        markerLine = questionnaire::marker::kTyped;
    } else {
        QList<DraftAnswer> all = draft.answers;
        // A true/false question's first two answers take the questionnaire language's words, e.g.
        // "Wahr" and "Falsch" for German, whatever the file wrote.
        if (draft.kind == DraftKind::TrueFalse) {
            const QStringList words = trueFalseAnswers(language);
            for (qsizetype i = 0; i < all.size() && i < 2; ++i)
                all[i].text = DraftText{words.at(i), TextFormat::Plain};
        }
        // Any positive fraction counts as right, partial credit included.
        qsizetype rightCount = 0;
        for (const DraftAnswer &a : all)
            rightCount += a.fraction > 0.0 ? 1 : 0;
        // More than four right answers cannot all stay, so the question is refused rather than
        // made wrong.
        if (rightCount > 4) {
            refuse(say(u"Refused: %d right answers, but a question holds four answers.",
                       u"Abgelehnt: %d richtige Antworten, aber eine Frage hat vier Antworten.",
                       {QString::number(rightCount)}));
            return;
        }
        // Every right answer stays; wrong ones fill the places left, in their order.
        qsizetype wrongRoom = 4 - rightCount;
        for (const DraftAnswer &a : all) {
            // Right answers never use up wrongRoom, thanks to the short circuit; e.g. one right
            // and five wrong answers give wrongRoom 3, so three wrong ones stay and two are noted.
            if (a.fraction > 0.0 || wrongRoom-- > 0)
                kept << a;
            else
                notes << say(u"Answer \"%s\" left out: a question holds four answers.",
                             u"Antwort \"%s\" weggelassen: eine Frage hat vier Antworten.", {excerpt(a.text)});
        }
        // Bit i marks kept answer i as right, bits 0 to 3 standing for A to D; right answers in A
        // and C give 1 + 4 = 5. At most four answers are kept, so every bit fits.
        unsigned char choices = 0;
        for (qsizetype i = 0; i < kept.size(); ++i) {
            if (kept.at(i).fraction > 0.0) {
                choices |= static_cast<unsigned char>(1u << i);
                rights << kept.at(i);
            }
        }
        markerLine = questionnaire::marker::build(false, choices);
        if (rightCount == 0)
            notes << say(u"No right answer: taken with none marked.",
                         u"Keine richtige Antwort: ohne markierte Antwort übernommen.");

        // Negative fractions are penalties for wrong picks, which the questionnaire cannot grade.
        const bool penalties =
            std::any_of(all.cbegin(), all.cend(), [](const DraftAnswer &a) { return a.fraction < 0.0; });
        // In a single-answer draft one right answer was enough; the questionnaire asks for all
        // marked ones, so partial credit, penalties or several right answers get a note.
        if (draft.singleAnswer) {
            const bool partial = std::any_of(
                all.cbegin(), all.cend(), [](const DraftAnswer &a) { return a.fraction > 0.0 && !isFull(a.fraction); });
            if (partial || penalties)
                notes << say(u"Partial credit and penalties left out: the learner must pick all right answers.",
                             u"Teilpunkte und Abzüge weggelassen: alle richtigen Antworten müssen gewählt werden.");
            else if (rightCount > 1)
                notes << say(u"Several answers were right on their own; the learner must now pick all of them.",
                             u"Mehrere Antworten waren je für sich richtig; nun müssen alle gewählt werden.");
        } else if (rightCount > 0) {
            // Equal shares with wrong answers costing nothing or everything is what "pick all right
            // answers" grades; any other weighting is lost.
            const double share = 1.0 / double(rightCount);
            // E.g. three right answers expect about 0.333 each: 0.5 on one differs by more than
            // 0.01 and counts as weighted, as does a penalty of -0.5, while 1.0, 0 and -1 do not.
            const bool weighted = std::any_of(all.cbegin(), all.cend(), [&](const DraftAnswer &a) {
                if (a.fraction > 0.0)
                    return std::abs(a.fraction - share) > 0.01 && !isFull(a.fraction);
                return a.fraction < 0.0 && a.fraction > -0.9999;
            });
            if (weighted)
                notes << say(
                    u"The answers' weights were left out: the learner must pick all right answers.",
                    u"Die Gewichte der Antworten wurden weggelassen: alle richtigen Antworten müssen gewählt werden.");
        }
        // Wrong answers' feedback has nowhere to go, since only right answers' feedback reaches
        // the answer text.
        for (const DraftAnswer &a : all) {
            if (a.fraction <= 0.0 && !a.feedback.isEmpty())
                notes << say(u"The feedback of the wrong answer \"%s\" was left out.",
                             u"Die Rückmeldung zur falschen Antwort \"%s\" wurde weggelassen.", {excerpt(a.text)});
        }
    }

    // Only the first hint is placed; each hint from index 1 on is noted.
    for (qsizetype i = 1; i < draft.hints.size(); ++i)
        notes << say(u"Hint \"%s\" left out: a question holds one hint.",
                     u"Hinweis \"%s\" weggelassen: eine Frage hat einen Hinweis.", {excerpt(draft.hints.at(i))});
    // leftOut carries what the reader already dropped from this draft, reported together with the
    // mapping's own losses.
    notes << draft.leftOut;

    // The question's picture names as its texts refer to them, checked against the names
    // referencedNames finds.
    QSet<QString> pictures;
    QList<std::pair<QString, QString>> renamed = attachFiles(draft.files);
    for (const DraftFile &f : draft.files)
        pictures.insert(f.name);
    for (const auto &[from, to] : renamed)
        pictures.insert(from);
    // Document names follow the question number: question 3's text becomes "question3.htm", its
    // answers "question3A.htm" to "question3D.htm".
    const QString stem = QStringLiteral("question") + QString::number(k);

    q.padToQuestion(k);
    QStringList documents;
    // A line counts as a document when line added an attachment named as its value; a plain text
    // line adds none, and the size check tells them apart.
    const auto place = [&](int index, const DraftText &text, const QString &name) {
        const qsizetype before = result.attachments.size();
        const QString value = line(text, pictures, renamed, name);
        if (result.attachments.size() > before && result.attachments.constLast().name == value)
            documents << value;
        q.setLine(index, value);
    };
    place(Questionnaire::lineIndex(k, int(BlockLine::Question)), draft.text, stem + QStringLiteral(".htm"));
    // Answers go into lines A onward in the order kept, which is the order of the marker's bits.
    for (qsizetype i = 0; i < kept.size(); ++i)
        place(Questionnaire::lineIndex(k, int(BlockLine::AnswerA) + int(i)), kept.at(i).text,
              stem + QChar(char16_t(u'A' + i)) + QStringLiteral(".htm"));
    q.setLine(k, BlockLine::Marker, markerLine);
    q.setLine(k, BlockLine::AnswerText, answerText(draft, rights));
    // Only the first hint is kept, as plain words.
    if (!draft.hints.isEmpty())
        q.setLine(k, BlockLine::Hint, plainLineFromText(draft.hints.first()));
    // The quiz shows the answer text and the hint as plain words: a reference stands there as "&#960;".
    const auto withReferences = [&](BlockLine which) {
        // A line holds references when stripping them changes it.
        const QString value = q.line(Questionnaire::lineIndex(k, int(which)));
        return questionnaire::withoutCharacterReferences(value) != value;
    };
    if (withReferences(BlockLine::AnswerText))
        notes << say(u"The answer text is shown as \"%s\": the quiz shows characters Windows-1252 lacks as numeric "
                     u"references.",
                     u"Der Antworttext wird als \"%s\" angezeigt: das Quiz zeigt Zeichen, die Windows-1252 nicht "
                     u"kennt, als numerische Verweise.",
                     {q.answerText(k)});
    if (withReferences(BlockLine::Hint))
        notes << say(
            u"The hint is shown as \"%s\": the quiz shows characters Windows-1252 lacks as numeric references.",
            u"Der Hinweis wird als \"%s\" angezeigt: das Quiz zeigt Zeichen, die Windows-1252 nicht kennt, als "
            u"numerische Verweise.",
            {q.hint(k)});
    // The notes go to the report under the new question number only now, after the whole question
    // is placed.
    for (const QString &what : std::as_const(notes))
        note(draft, k, what);
    // Each document gets a notice, which lostNothing does not count as a loss.
    for (const QString &document : std::as_const(documents))
        note(draft, k,
             say(u"Kept as the document \"%s\", written into \"rtfQuestions\" beside the questionnaire when it is "
                 u"first saved.",
                 u"Als Dokument \"%s\" übernommen, das beim ersten Speichern in \"rtfQuestions\" neben das "
                 u"Questionnaire geschrieben wird.",
                 {document}),
             true);
}

/** UTF-8 (with or without its byte order mark) when the bytes are valid UTF-8, else Windows-1252. */
QString decodeText(const QByteArray &bytes)
{
    // A byte order mark settles UTF-8 at once and is dropped from the text.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    // The whole buffer is decoded in one stateless pass; any invalid sequence sets hasError and
    // sends the bytes to Windows-1252 instead.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    return base::decode1252(bytes);
}

/** What an HTML document's body holds (the whole text when it has no body element), trimmed. */
QString htmlBody(const QByteArray &bytes)
{
    const QString html = decodeText(bytes);
    // The greedy match runs from the first body tag to the last closing one, and
    // DotMatchesEverything lets it span lines.
    static const QRegularExpression body(QStringLiteral("<body[^>]*>(.*)</body>"),
                                         QRegularExpression::CaseInsensitiveOption |
                                             QRegularExpression::DotMatchesEverythingOption);
    if (const auto m = body.match(html); m.hasMatch())
        return m.captured(1).trimmed();
    return html.trimmed();
}

// The name a user sees for each format; only the CSV name is translated.
QString formatName(Format format)
{
    switch (format) {
    case Format::Gift:
        return QStringLiteral("GIFT");
    case Format::Aiken:
        return QStringLiteral("Aiken");
    case Format::MoodleXml:
        return QStringLiteral("Moodle XML");
    case Format::Qti:
        return QStringLiteral("QTI 2.1");
    case Format::Csv:
        return say(u"Spreadsheet (CSV)", u"Tabelle (CSV)");
    }
    // Reached only for a value outside the enumeration.
    return {};
}

/**
 * Why the bytes cannot be a file of that format at all, when it is plain to see (an empty file, no text, XML
 * read as text): the reader would only say it found no questions. Empty when the reader should look.
 */
QString wrongFileMessage(const QString &path, const QByteArray &bytes, Format format)
{
    const QString name = QDir::toNativeSeparators(path);
    // A UTF-8 byte order mark is skipped, so a file holding only it and blanks counts as empty.
    QByteArray content = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
    if (content.trimmed().isEmpty())
        return say(u"The file \"%s\" is empty: it holds no questions.",
                   u"Die Datei \"%s\" ist leer: sie enthält "
                   u"keine Fragen.",
                   {name});
    // Text has no NUL bytes and hardly any control characters; pictures, archives and word processor files do.
    const QByteArray head = content.left(8192);
    // Control bytes other than tab, newline, carriage return and form feed are counted in the
    // first 8 KiB.
    qsizetype control = 0;
    for (const char c : head) {
        const auto u = static_cast<unsigned char>(c);
        control += (u < 0x20 && u != '\t' && u != '\n' && u != '\r' && u != '\f') ? 1 : 0;
    }
    // One NUL byte, or control bytes above one in twenty, means no text: 8192 bytes with 410
    // control bytes give 8200 > 8192.
    if (head.contains('\0') || control * 20 > head.size())
        return say(u"The file \"%s\" is no text file (it may be a picture, an archive or a word processor "
                   u"document): %s reads text files only.",
                   u"Die Datei \"%s\" ist keine Textdatei (vielleicht ein Bild, ein Archiv oder ein Dokument "
                   u"eines Textprogramms): %s liest nur Textdateien.",
                   {name, formatName(format)});
    // Moodle XML is XML itself, so the XML test below does not apply to it.
    if (format == Format::MoodleXml)
        return {};
    // Only the trimmed first 4 KiB are searched for XML markers.
    const QByteArray start = content.trimmed().left(4096);
    if (start.startsWith('<')) {
        const bool qti = start.contains("<assessmentItem") || start.contains("imsqti");
        const bool moodle = start.contains("<quiz");
        // A bare XML declaration counts too, and is then named as Moodle XML unless QTI markers
        // were seen.
        if (qti || moodle || start.startsWith("<?xml"))
            return say(u"The file \"%s\" looks like %s, not %s: choose the file type \"%s\" to import it.",
                       u"Die Datei \"%s\" sieht nach %s aus, nicht nach %s: wählen Sie zum Importieren den Dateityp "
                       u"\"%s\".",
                       {name, qti ? formatName(Format::Qti) : formatName(Format::MoodleXml), formatName(format),
                        qti ? formatName(Format::Qti) : formatName(Format::MoodleXml)});
    }
    return {};
}

/** GIFT or Aiken for a ".txt" file: Aiken files are answer lines closed by "ANSWER:", without braces. */
Format guessTextFormat(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened is guessed to be GIFT.
    if (!file.open(QIODevice::ReadOnly))
        return Format::Gift;
    // Only the first 64 KiB are looked at.
    const QString text = decodeText(file.read(64 * 1024));
    static const QRegularExpression answerLine(QStringLiteral(R"(^\s*ANSWER\s*:\s*[A-Za-z]\s*$)"),
                                               QRegularExpression::MultilineOption);
    // Aiken only when that part has no brace at all and at least one line like "ANSWER: B"; a GIFT
    // question holds its answers in braces.
    if (!text.contains(u'{') && answerLine.match(text).hasMatch())
        return Format::Aiken;
    return Format::Gift;
}

/** A document a questionnaire line names, as the HTML and pictures a draft carries; nothing for RTF. */
std::optional<DraftText> documentText(const questionnaire::DocumentReference &reference, const QString &line,
                                      QList<DraftFile> &files)
{
    // Pictures are taken only from the document's own folder or below.
    const QString folder = QFileInfo(reference.path).path();
    // addFile skips a name already in files and a file readRegularFile cannot read, so a missing
    // picture leaves the document without it instead of failing it.
    const auto addFile = [&](const QString &name, const QString &path) {
        if (std::any_of(files.cbegin(), files.cend(), [&](const DraftFile &f) { return f.name == name; }))
            return;
        if (const auto data = base::readRegularFile(path, kMaxFileBytes))
            files.append({name, *data});
    };
    using Kind = questionnaire::DocumentReference::Kind;
    if (reference.kind == Kind::Html) {
        const auto data = base::readRegularFile(reference.path, kMaxFileBytes);
        if (!data)
            return std::nullopt;
        const QString html = htmlBody(*data);
        // Each name the HTML refers to is looked up below the document's folder; a found path
        // outside that folder is not taken.
        for (const QString &name : referencedNames(html)) {
            const QString path = questionnaire::findBelow(folder, name);
            if (!path.isEmpty() && base::Folders::liesInside(path, folder))
                addFile(name, path);
        }
        return DraftText{html, TextFormat::Html};
    }
    // Kind Other is taken only with a picture suffix, and then becomes an HTML text showing that
    // one picture by its file name.
    if (reference.kind == Kind::Other) {
        static const QStringList pictures = {QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                             QStringLiteral("gif"), QStringLiteral("bmp"), QStringLiteral("svg"),
                                             QStringLiteral("webp")};
        if (!pictures.contains(QFileInfo(line).suffix().toLower()))
            return std::nullopt;
        const QString name = QFileInfo(line).fileName();
        addFile(name, reference.path);
        return DraftText{QStringLiteral("<img src=\"") + escapeHtml(name) + QStringLiteral("\">"), TextFormat::Html};
    }
    // An RTF document, or any other kind, yields nothing, and the caller reports that it cannot be
    // written.
    return std::nullopt;
}

} // namespace

std::optional<Format> formatFromName(const QString &name)
{
    // Matched trimmed and in lower case; "moodle" is a second name for Moodle XML.
    const QString n = name.trimmed().toLower();
    if (n == QLatin1String("gift"))
        return Format::Gift;
    if (n == QLatin1String("aiken"))
        return Format::Aiken;
    if (n == QLatin1String("moodlexml") || n == QLatin1String("moodle"))
        return Format::MoodleXml;
    if (n == QLatin1String("qti"))
        return Format::Qti;
    if (n == QLatin1String("csv"))
        return Format::Csv;
    return std::nullopt;
}

std::optional<Format> formatFromPath(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("gift"))
        return Format::Gift;
    // A ".txt" file is read to tell Aiken from GIFT.
    if (suffix == QLatin1String("txt"))
        return guessTextFormat(path);
    if (suffix == QLatin1String("aiken"))
        return Format::Aiken;
    // A zip file is taken as a QTI package.
    if (suffix == QLatin1String("zip"))
        return Format::Qti;
    if (suffix == QLatin1String("csv") || suffix == QLatin1String("tsv"))
        return Format::Csv;
    if (suffix == QLatin1String("xml")) {
        // A QTI item is XML too; its root element gives it away within the first few kilobytes.
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray head = file.read(8192);
            // The QTI markers must lie in the first 8 KiB; otherwise any ".xml" file, including
            // one that cannot be opened, counts as Moodle XML.
            if (head.contains("<assessmentItem") || head.contains("imsqti_v2"))
                return Format::Qti;
        }
        return Format::MoodleXml;
    }
    // An unknown suffix gives no format.
    return std::nullopt;
}

bool canExport(Format format)
{
    // QTI and CSV can only be read; exportFile refuses them.
    return format == Format::Gift || format == Format::Aiken || format == Format::MoodleXml;
}

QuestionnaireLanguage questionnaireLanguage(const QString &path)
{
    // The language follows the questionnaire's file suffix; any other suffix means English.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("qzd"))
        return QuestionnaireLanguage::German;
    if (suffix == QLatin1String("qzf"))
        return QuestionnaireLanguage::French;
    if (suffix == QLatin1String("qzs"))
        return QuestionnaireLanguage::Spanish;
    return QuestionnaireLanguage::English;
}

// The first word is the true answer and the second the false one, the order in which Mapping::add
// places them and draftsFromQuestionnaire compares them.
QStringList trueFalseAnswers(QuestionnaireLanguage language)
{
    switch (language) {
    case QuestionnaireLanguage::German:
        return {QStringLiteral("Wahr"), QStringLiteral("Falsch")};
    case QuestionnaireLanguage::French:
        return {QStringLiteral("Vrai"), QStringLiteral("Faux")};
    case QuestionnaireLanguage::Spanish:
        return {QStringLiteral("Verdadero"), QStringLiteral("Falso")};
    case QuestionnaireLanguage::English:
        break;
    }
    return {QStringLiteral("True"), QStringLiteral("False")};
}

bool ImportReport::lostNothing() const
{
    // Nothing is lost when no failure is set and every entry is a notice; a report without entries
    // counts too.
    return failure.isEmpty() &&
           std::all_of(entries.cbegin(), entries.cend(), [](const ReportEntry &e) { return e.notice; });
}

namespace {

QString capitalized(QString line)
{
    if (!line.isEmpty())
        line[0] = line.at(0).toUpper();
    return line;
}

/** One entry as a line: where it came from (with the source question's title), where it went, what happened. */
QString entryLine(const ReportEntry &e, bool exported)
{
    // An export's entries are whole sentences that name the question themselves.
    if (exported)
        return capitalized(e.what);
    // An import entry names its origin, then its title in quotes, then an arrow to the new
    // question when question is above 0: origin X, title T and question 5 give X, "T" → question 5
    // of the new questionnaire: what.
    QString place = e.origin;
    if (!e.title.isEmpty())
        place += (place.isEmpty() ? QString() : QStringLiteral(", ")) + u'"' + e.title + u'"';
    if (e.question > 0) {
        const QString target = say(u"question %s of the new questionnaire", u"Frage %s des neuen Questionnaires",
                                   {QString::number(e.question)});
        place = place.isEmpty() ? target : place + QStringLiteral(" \u2192 ") + target;
    }
    return capitalized(place.isEmpty() ? e.what : place + QStringLiteral(": ") + e.what);
}

} // namespace

QString ImportReport::text() const
{
    // A failure replaces the whole report. Otherwise come a count line, the entries that lost
    // something, then the notices under their own heading.
    if (!failure.isEmpty())
        return failure;
    QStringList lines;
    // The taken and read counts fill the templates' two %s places in that order, e.g. "7 of 9
    // questions".
    const QStringList counts = {QString::number(questionsTaken), QString::number(questionsRead)};
    const bool lost = !lostNothing();
    if (exported) {
        lines << (lost ? say(u"%s of %s questions written. Left out or not written:",
                             u"%s von %s Fragen geschrieben. Weggelassen oder nicht geschrieben:", counts)
                       : say(u"%s of %s questions written; nothing was left out.",
                             u"%s von %s Fragen geschrieben; nichts wurde weggelassen.", counts));
    } else {
        lines << (lost ? say(u"%s of %s questions taken into the questionnaire. Left out or refused:",
                             u"%s von %s Fragen in das Questionnaire übernommen. Weggelassen oder abgelehnt:", counts)
                       : say(u"%s of %s questions taken into the questionnaire; nothing was left out.",
                             u"%s von %s Fragen in das Questionnaire übernommen; nichts wurde weggelassen.", counts));
    }
    for (const ReportEntry &e : entries) {
        if (!e.notice)
            lines << entryLine(e, exported);
    }
    if (std::any_of(entries.cbegin(), entries.cend(), [](const ReportEntry &e) { return e.notice; })) {
        lines << say(u"To note:", u"Zu beachten:");
        for (const ReportEntry &e : entries) {
            if (e.notice)
                lines << entryLine(e, exported);
        }
    }
    return lines.join(u'\n');
}

ReportEntry caseSensitiveQuizNotice(int typedQuestions)
{
    ReportEntry e;
    // A notice, not a loss, so it never makes lostNothing false.
    e.notice = true;
    // The option by the name the Options menu gives it.
    const QString option = InterfaceTexts::line(base::Line::MainCasesensitive1Caption).remove(u'&');
    e.what = say(u"%s typed question(s) came from a file that compares answers without regard to case; the option "
                 u"\"%s\" is on, so learners must now type the capitals as given.",
                 u"%s Tippfrage(n) stammen aus einer Datei, die Antworten ohne Rücksicht auf Groß- und "
                 u"Kleinschreibung vergleicht; die Option \"%s\" ist eingeschaltet, also müssen Lernende nun die "
                 u"Großbuchstaben wie angegeben tippen.",
                 {QString::number(typedQuestions), option});
    return e;
}

QString notWrittenSentence(const QString &origin, const QString &why)
{
    // Capitalized because origin may start in lower case and opens the sentence.
    return capitalized(say(u"%s was not written: %s", u"%s wurde nicht geschrieben: %s", {origin, why}));
}

QString writtenWithoutSentence(const QString &origin, const QString &what)
{
    return capitalized(say(u"%s was written without %s.", u"%s wurde geschrieben ohne %s.", {origin, what}));
}

ImportResult buildQuestionnaire(const QList<DraftQuestion> &drafts, const QString &title,
                                QuestionnaireLanguage language)
{
    // Starts from the header lines and feeds every draft to Mapping::add in order; the report's
    // counts and the titles entry are filled afterwards.
    Mapping mapping;
    mapping.language = language;
    Questionnaire &q = mapping.result.questionnaire;
    q.setLines({QString(), title, QString(), questionnaire::kNormalFont});

    bool titles = false;
    for (const DraftQuestion &draft : drafts) {
        // Titles are noted once for the whole file, not once per question.
        titles = titles || !draft.title.trimmed().isEmpty();
        mapping.add(draft);
    }
    ImportReport &report = mapping.result.report;
    // Prepended so that the titles entry leads the mapping's entries.
    if (titles)
        report.entries.prepend({QString(), 0,
                                say(u"The questions' titles were left out: a questionnaire has none.",
                                    u"Die Titel der Fragen wurden weggelassen: ein Questionnaire hat keine.")});
    report.questionsRead = int(drafts.size());
    report.questionsTaken = q.questionCount();
    // With nothing taken, a fresh questionnaire replaces the empty one, and still gets the title
    // and header below.
    if (q.questionCount() == 0)
        q = Questionnaire::createNew();
    q.setTitle(title);
    // The header is set last, from the version the questionnaire will be saved as.
    q.setLine(0, questionnaire::headerLine(q.versionForSave()));
    return mapping.result;
}

ImportResult importFile(const QString &path, Format format, QuestionnaireLanguage language)
{
    ImportReport readerReport;
    QList<DraftQuestion> drafts;
    // The file's name without its last suffix titles the questionnaire unless Moodle XML gives a
    // category.
    QString title = QFileInfo(path).completeBaseName();
    // readQti gets the path rather than bytes, so only an empty file is caught before it.
    if (format == Format::Qti) {
        if (QFileInfo(path).isFile() && QFileInfo(path).size() == 0) {
            ImportResult failed;
            // With no bytes, wrongFileMessage reports the file as empty.
            failed.report.failure = wrongFileMessage(path, {}, format);
            return failed;
        }
        drafts = readQti(path, readerReport);
    } else {
        // Every other format is read whole here, with kMaxFileBytes as the limit, and checked for
        // plain wrongness before a reader sees it.
        const auto bytes = base::readRegularFile(path, kMaxFileBytes);
        if (!bytes) {
            ImportResult failed;
            failed.report.failure = say(u"The file \"%s\" cannot be read.", u"Die Datei \"%s\" ist nicht lesbar.",
                                        {QDir::toNativeSeparators(path)});
            return failed;
        }
        if (const QString wrong = wrongFileMessage(path, *bytes, format); !wrong.isEmpty()) {
            ImportResult failed;
            failed.report.failure = wrong;
            return failed;
        }
        switch (format) {
        case Format::Gift:
            // The GIFT and Aiken readers take decoded text; the Moodle XML and CSV readers take
            // the raw bytes.
            drafts = readGift(decodeText(*bytes), readerReport);
            break;
        case Format::Aiken:
            drafts = readAiken(decodeText(*bytes), readerReport);
            break;
        case Format::MoodleXml:
            drafts = readMoodleXml(*bytes, readerReport);
            // A question bank's category names it better than its file does ("quiz-export-2026…").
            if (const QString category = moodleXmlTitle(*bytes); !category.isEmpty())
                title = category;
            break;
        case Format::Csv:
            drafts = readCsvQuestions(*bytes, readerReport);
            break;
        // QTI was read above; this case only completes the switch.
        case Format::Qti:
            break;
        }
    }
    ImportResult result = buildQuestionnaire(drafts, title, language);
    ImportReport &report = result.report;
    // Reader entries go first, so the report follows the steps in the order they ran.
    report.entries = readerReport.entries + report.entries;
    // A reader failure is carried over; the mapping sets none.
    report.failure = readerReport.failure;
    for (const ReportEntry &e : std::as_const(readerReport.entries))
        report.questionsRead += e.question == 0 && !e.origin.isEmpty() ? 1 : 0;
    // A file yielding nothing, with no reader failure, fails as holding no questions.
    if (report.failure.isEmpty() && report.questionsRead == 0)
        report.failure = say(u"The file \"%s\" holds no questions.", u"Die Datei \"%s\" enthält keine Fragen.",
                             {QDir::toNativeSeparators(path)});
    return result;
}

QList<DraftQuestion> draftsFromQuestionnaire(const Questionnaire &questionnaire, const QString &folder,
                                             ImportReport &report, const QList<Attachment> &pending)
{
    // Pending attachments are matched by name without regard to case.
    const auto pendingFile = [&](const QString &name) -> const Attachment * {
        const auto it = std::find_if(pending.cbegin(), pending.cend(), [&](const Attachment &a) {
            return a.name.compare(name, Qt::CaseInsensitive) == 0;
        });
        return it == pending.cend() ? nullptr : &*it;
    };
    QList<DraftQuestion> drafts;
    const QString font = questionnaire.font();
    if (!font.isEmpty() && font != questionnaire::kNormalFont)
        report.entries.append(
            {QString(), 0,
             say(u"The special font \"%s\" is not written: the texts are written as they stand.",
                 u"Die Sonderschrift \"%s\" wird nicht geschrieben: die Texte stehen, wie sie sind.", {font})});
    for (int k = 1; k <= questionnaire.questionCount(); ++k) {
        const QString questionLine = questionnaire.question(k);
        if (questionLine.isEmpty())
            continue; // an empty question, which the quiz deletes as well
        DraftQuestion draft;
        draft.origin = say(u"Question %s", u"Frage %s", {QString::number(k)});
        const auto take = [&](const QString &line, DraftText &into) {
            // Empty lines and HTML lines are texts already.
            if (line.isEmpty() || questionnaire::isHtmlLine(line)) {
                into = textFromLine(line);
                return true;
            }
            // A document of an import that is not saved yet lives only in the composer.
            if (const Attachment *document = pendingFile(line);
                document && !line.contains(u'/') && !line.contains(u'\\')) {
                // Only ".htm" and ".html" pending documents are read here; other suffixes go on to
                // the lookup beside the questionnaire.
                const QString suffix = QFileInfo(line).suffix().toLower();
                if (suffix == QLatin1String("htm") || suffix == QLatin1String("html")) {
                    const QString html = htmlBody(document->data);
                    for (const QString &name : referencedNames(html)) {
                        // Pictures the document names are taken from the pending list, once each;
                        // names not pending are left out.
                        const Attachment *picture = pendingFile(name);
                        if (picture && std::none_of(draft.files.cbegin(), draft.files.cend(),
                                                    [&](const DraftFile &f) { return f.name == name; }))
                            draft.files.append({name, picture->data});
                    }
                    into = DraftText{html, TextFormat::Html};
                    return true;
                }
            }
            // The line is then looked up as a document beside the questionnaire in folder.
            const auto reference = questionnaire::documentReference(folder, line);
            // A document's name whose file is nowhere (a questionnaire moved without its "rtfQuestions") would go
            // out as its name in place of the question.
            static const QRegularExpression documentName(QStringLiteral(R"(^\S+\.(htm|html|rtf)$)"),
                                                         QRegularExpression::CaseInsensitiveOption);
            if (reference.kind == questionnaire::DocumentReference::Kind::None && documentName.match(line).hasMatch()) {
                report.entries.append(
                    {draft.origin, 0,
                     notWrittenSentence(draft.origin, say(u"its document \"%s\" is not found in \"rtfQuestions\".",
                                                          u"ihr Dokument \"%s\" fehlt in \"rtfQuestions\".", {line}))});
                return false;
            }
            // A line that names no document is an ordinary text.
            if (reference.kind == questionnaire::DocumentReference::Kind::None) {
                into = textFromLine(line);
                return true;
            }
            // documentText gives nothing for an RTF document or a file that is no picture, and the
            // question is then not written.
            if (const auto text = documentText(reference, line, draft.files)) {
                into = *text;
                return true;
            }
            report.entries.append(
                {draft.origin, 0,
                 notWrittenSentence(draft.origin,
                                    say(u"its document \"%s\" cannot be written in this format.",
                                        u"ihr Dokument \"%s\" lässt sich in diesem Format nicht schreiben.", {line}))});
            return false;
        };
        // A question whose own line cannot be taken is skipped whole; its entry is already in the
        // report.
        if (!take(questionLine, draft.text))
            continue;
        const QString markerLine = questionnaire.marker(k);
        const bool typed = questionnaire::marker::isTyped(markerLine);
        bool readable = true;
        QList<DraftAnswer> answers;
        // The loop stops at the first answer line that cannot be taken, and the whole question is
        // then skipped.
        for (int choice = 0; choice < 4 && readable; ++choice) {
            const QString line = questionnaire.answer(k, choice);
            DraftAnswer answer;
            readable = take(line, answer.text);
            // Empty answer lines are skipped only after take, so answers holds the filled ones in
            // order while choice still matches the marker's bit.
            if (line.isEmpty())
                continue;
            // Every answer of a typed question is accepted; otherwise the marker decides per
            // choice.
            answer.fraction = typed || questionnaire::marker::isCorrect(markerLine, choice) ? 1.0 : 0.0;
            answers << answer;
        }
        if (!readable)
            continue;
        if (typed) {
            draft.kind = DraftKind::ShortAnswer;
        } else {
            const auto rightCount =
                std::count_if(answers.cbegin(), answers.cend(), [](const DraftAnswer &a) { return a.fraction > 0.0; });
            // Zero or one right answer makes a single-answer draft; with more, right answers share
            // the mark, e.g. two right and two wrong give 0.5, 0.5, -1, -1.
            draft.singleAnswer = rightCount <= 1;
            if (rightCount > 1) {
                // Platforms grade a several-answer question by shares; a wrong pick costs the whole mark,
                // as our quiz takes only all right answers.
                for (DraftAnswer &a : answers)
                    a.fraction = a.fraction > 0.0 ? 1.0 / double(rightCount) : -1.0;
            }
            // A true/false pair written in any of the questionnaire languages goes back as a true/false question.
            if (answers.size() == 2 && rightCount == 1 && questionnaire.answer(k, 2).isEmpty() &&
                questionnaire.answer(k, 3).isEmpty()) {
                // The words must match exactly, true then false; the file always gets the English
                // words back, whichever language matched.
                for (const auto language : {QuestionnaireLanguage::English, QuestionnaireLanguage::German,
                                            QuestionnaireLanguage::French, QuestionnaireLanguage::Spanish}) {
                    const QStringList words = trueFalseAnswers(language);
                    if (answers.at(0).text.text == words.at(0) && answers.at(1).text.text == words.at(1)) {
                        draft.kind = DraftKind::TrueFalse;
                        answers[0].text.text = QStringLiteral("True");
                        answers[1].text.text = QStringLiteral("False");
                    }
                }
            }
        }
        draft.answers = answers;
        // The answer text goes back as general feedback and the hint as the draft's one hint.
        if (!questionnaire.answerText(k).isEmpty())
            draft.generalFeedback = textFromLine(questionnaire.answerText(k));
        if (!questionnaire.hint(k).isEmpty())
            draft.hints << textFromLine(questionnaire.hint(k));
        // Explanation documents and the keeps-order mark have no place in a draft and are reported
        // as written without them.
        if (!questionnaire.explanation(k).isEmpty())
            report.entries.append({draft.origin, k,
                                   writtenWithoutSentence(draft.origin, say(u"its explanation document \"%s\"",
                                                                            u"ihr Erklärungsdokument \"%s\"",
                                                                            {questionnaire.explanation(k)}))});
        if (questionnaire.keepsOrder(k))
            report.entries.append(
                {draft.origin, k,
                 writtenWithoutSentence(draft.origin, say(u"the mark that the next question follows it",
                                                          u"die Angabe, dass die nächste Frage ihr folgt"))});
        drafts << draft;
    }
    return drafts;
}

bool exportFile(const Questionnaire &questionnaire, const QString &folder, const QString &path, Format format,
                ImportReport &report, QString *error, const QList<Attachment> &pending)
{
    report.exported = true;
    // Read is every question of the questionnaire; taken is the number of drafts that reach the
    // writer.
    report.questionsRead = questionnaire.questionCount();
    const QList<DraftQuestion> drafts = draftsFromQuestionnaire(questionnaire, folder, report, pending);
    report.questionsTaken = int(drafts.size());
    QByteArray bytes;
    switch (format) {
    case Format::Gift:
        // GIFT and Aiken text is written as UTF-8; the Moodle XML writer returns bytes itself.
        bytes = writeGift(drafts, report).toUtf8();
        break;
    case Format::Aiken:
        bytes = writeAiken(drafts, report).toUtf8();
        break;
    case Format::MoodleXml:
        bytes = writeMoodleXml(drafts, report);
        break;
    case Format::Qti:
    case Format::Csv:
        if (error)
            *error = say(u"Questionnaires cannot be written in this format.",
                         u"Questionnaires lassen sich in diesem Format nicht schreiben.");
        return false;
    }
    // The bytes go to saveFileSafely, which receives the caller's error pointer.
    return base::saveFileSafely(path, bytes, error);
}

bool writeAttachments(Questionnaire &questionnaire, QList<Attachment> &attachments, const QString &folder,
                      QString *error)
{
    // Without attachments no folder is made.
    if (attachments.isEmpty())
        return true;
    const QString target = QDir(folder).filePath(kDocumentFolder);
    if (!QDir().mkpath(target)) {
        if (error)
            *error = say(u"The folder \"%s\" cannot be made.", u"Der Ordner \"%s\" lässt sich nicht anlegen.",
                         {QDir::toNativeSeparators(target)});
        return false;
    }
    const QDir dir(target);
    QSet<QString> names;
    for (Attachment &a : attachments) {
        // Names are made safe before any check, so clashes are sought under the names that will be
        // written.
        a.name = safeFileName(a.name);
        names.insert(a.name);
    }
    // A name counts as taken when this batch already uses it or a file of that name exists in the
    // folder.
    const auto taken = [&](const QString &name) {
        return names.contains(name) || QFileInfo::exists(dir.filePath(name));
    };

    // Pictures are named in the documents, and documents in the lines: every rename is followed in both
    // before anything is written.
    for (qsizetype i = 0; i < attachments.size(); ++i) {
        Attachment &a = attachments[i];
        const QString path = dir.filePath(a.name);
        // An attachment with no file of its name yet keeps its name, and so does one whose file
        // already holds the same bytes.
        if (!QFileInfo::exists(path))
            continue;
        const auto existing = base::readRegularFile(path, kMaxFileBytes);
        if (existing && *existing == a.data)
            continue;
        // A file of the same name with other bytes moves the attachment to a fresh name, e.g.
        // "question2.htm" to "question2-2.htm".
        const QString from = a.name;
        const QString to = uniqueName(from, taken);
        names.insert(to);
        a.name = to;
        // Every HTML attachment has its references to the old name changed, so a renamed picture
        // is still shown.
        for (Attachment &other : attachments) {
            const QString suffix = QFileInfo(other.name).suffix().toLower();
            if (suffix == QLatin1String("htm") || suffix == QLatin1String("html"))
                other.data = renameReferences(QString::fromUtf8(other.data), from, to).toUtf8();
        }
        for (int k = 1; k <= questionnaire.questionCount(); ++k) {
            // Lines up to AnswerD of every question that name the old file now name the new one,
            // so a renamed document is still found.
            for (int line = 0; line <= int(BlockLine::AnswerD); ++line) {
                if (questionnaire.line(Questionnaire::lineIndex(k, line)) == from)
                    questionnaire.setLine(Questionnaire::lineIndex(k, line), to);
            }
        }
    }
    // Files whose bytes are already there are left alone; the rest are written one by one, and the
    // first failure returns false.
    for (const Attachment &a : std::as_const(attachments)) {
        const QString path = dir.filePath(a.name);
        if (const auto existing = base::readRegularFile(path, kMaxFileBytes); existing && *existing == a.data)
            continue;
        if (!base::saveFileSafely(path, a.data, error))
            return false;
    }
    return true;
}

} // namespace examora::interchange
