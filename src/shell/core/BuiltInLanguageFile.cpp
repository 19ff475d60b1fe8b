#include "BuiltInLanguageFile.h"

#include "shell/core/LanguageFile.h"

namespace examora::shell {

using base::InterfaceTexts;

namespace {

// Lines 1 to 10 are never read: they tell a translator what the file is and how to make another.
const QStringList &commentLines(bool german)
{
    static const QStringList english = {
        QStringLiteral("Interface language file of Examora: one text per line, read by line number."),
        QStringLiteral("To translate: copy this file under a new name (extension .lgex), translate line 11"),
        QStringLiteral("and lines 18 to 367 line for line, and load it with the menu item \"Language\"."),
        QStringLiteral("Never add or remove a line: the file must have exactly 368 lines and keep line 0."),
        QStringLiteral("Keep %s, %d, %3d and %.*s as they are, in their order; a text that changes them"),
        QStringLiteral("shows the English text. \"&\" marks the accelerator letter (\"&&\" shows \"&\"),"),
        QStringLiteral("\"|\" separates a short hint from the long one shown in the status line."),
        QStringLiteral("Keep blanks at the start or end of a text: it is joined to other texts."),
        QStringLiteral("Line 12 names the help file, lines 13 and 14 the sounds (in the program folder);"),
        QStringLiteral("line 17 \"<--\" turns the program to right-to-left reading order. Save as Windows-1252."),
    };
    static const QStringList deutsch = {
        QStringLiteral("Sprachdatei der Benutzeroberfläche von Examora: ein Text pro Zeile, nach Zeilennummer."),
        QStringLiteral("Zum Übersetzen: Datei unter neuem Namen speichern (Endung .lgex), Zeile 11 und die"),
        QStringLiteral("Zeilen 18 bis 367 Zeile für Zeile übersetzen und mit dem Menübefehl \"Sprache\" laden."),
        QStringLiteral("Nie eine Zeile einfügen oder löschen: genau 368 Zeilen, Zeile 0 bleibt unverändert."),
        QStringLiteral("%s, %d, %3d und %.*s unverändert und in ihrer Reihenfolge lassen; ein Text, der sie"),
        QStringLiteral("ändert, zeigt den englischen Text. \"&\" markiert den Kurzbefehl (\"&&\" zeigt \"&\"),"),
        QStringLiteral("\"|\" trennt den kurzen Hinweis vom langen in der Statuszeile."),
        QStringLiteral("Leerzeichen am Anfang oder Ende eines Textes stehen lassen: er wird mit anderen verbunden."),
        QStringLiteral("Zeile 12 nennt die Hilfedatei, Zeilen 13 und 14 die Klänge (im Programmordner);"),
        QStringLiteral("Zeile 17 \"<--\" stellt auf Leserichtung von rechts nach links. Als Windows-1252 speichern."),
    };
    // Both lists are function-local statics, so the returned reference stays valid after the call.
    return german ? deutsch : english;
}

} // namespace

QString asLanguageFileLine(QString text)
{
    // CR LF is replaced before the single CR and LF, so "a\r\nb" becomes "a b" rather than "a  b".
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    return text;
}

QStringList builtInLanguageFile(base::TextSet set)
{
    const bool german = set == base::TextSet::German;
    // Any line that no step below fills stays an empty string, so the list keeps its full count.
    QStringList lines(LanguageFile::LineCount);
    lines[0] = LanguageFile::header();
    const QStringList &comments = commentLines(german);
    for (int i = 0; i < comments.size(); ++i)
        lines[1 + i] = comments.at(i);
    lines[LanguageFile::LanguageNameLine] = german ? QStringLiteral("Deutsch") : QStringLiteral("English");
    lines[LanguageFile::HelpFileLine] =
        german ? InterfaceTexts::german(base::Text::HelpFile) : InterfaceTexts::english(base::Text::HelpFile);
    lines[LanguageFile::SoundFineLine] = german ? QStringLiteral("gut.wav") : QStringLiteral("fine.wav");
    lines[LanguageFile::SoundGreatLine] = german ? QStringLiteral("grossartig.wav") : QStringLiteral("great.wav");
    lines[LanguageFile::ReadingOrderLine] = LanguageFile::leftToRightMark();
    // n runs from 1 up to SpellTextCount inclusive, and a negative spellLine result means that
    // spell text has no line and is skipped.
    for (int n = 1; n <= InterfaceTexts::SpellTextCount; ++n) {
        const int line = InterfaceTexts::spellLine(n);
        if (line >= 0)
            lines[line] = german ? InterfaceTexts::germanSpell(n) : InterfaceTexts::englishSpell(n);
    }
    lines[base::Line::TimeLimitSpinHint] = german ? InterfaceTexts::germanLine(base::Line::TimeLimitSpinHint)
                                                  : InterfaceTexts::englishLine(base::Line::TimeLimitSpinHint);
    for (int line = base::Line::First; line <= base::Line::Last; ++line)
        lines[line] = german ? InterfaceTexts::germanLine(line) : InterfaceTexts::englishLine(line);
    // Texts from Reserved2 onwards go to consecutive lines from FirstEntryLine. For example, text
    // Reserved2 + 3 lands on FirstEntryLine + 3.
    for (int i = base::Text::Reserved2; i < InterfaceTexts::Count; ++i)
        lines[LanguageFile::FirstEntryLine + i - base::Text::Reserved2] =
            german ? InterfaceTexts::german(i) : InterfaceTexts::english(i);
    // This runs after every assignment, so the header and the notes are flattened too.
    for (QString &line : lines)
        line = asLanguageFileLine(line);
    return lines;
}

} // namespace examora::shell
