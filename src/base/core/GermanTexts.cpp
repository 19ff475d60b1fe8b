/*
 * Holds the German interface texts in four fixed arrays of UTF-16 literals: numbered entries,
 * texts indexed by Line number, derived variants and the spell checker's table. Each array has a
 * lookup function that turns a number into an array slot and returns an empty literal for any
 * number outside its range, so callers never get a null pointer or read past the end. Static
 * asserts tie each array's length to the count that InterfaceTexts, Line or Derived declares, so a
 * text added or dropped fails the build instead of shifting every later text. The returned
 * pointers point at string literals and stay valid for the whole run.
 */
#include "GermanTexts.h"

#include <iterator>

#include "InterfaceTexts.h"

// The German set speaks Swiss school German ("ss" for sharp s), as the program always has, and calls a
// questionnaire "Questionnaire". Accelerators ("&") are unique within each menu and dialog; hint
// splits ("|"), placeholders and the blanks at either end match the English texts one for one.

namespace examora::base::german {

namespace {

// kEntries is indexed from 0 by entry(), and a text's meaning is its position, so the order must
// follow the InterfaceTexts numbering exactly. The reserved entries are empty literals that only
// hold their slot; deleting one would move every later text down by one. A "|" splits a short text
// from its hint. Placeholders such as %s, %d and %3d are filled by the caller. Leading or trailing
// blanks exist because the text is joined to other text; for example, " existiert bereits.
// Überschreiben?" follows a file name.
const char16_t *const kEntries[] = {
    u"ExamoraDe.hlp",
    u"ReadMeDeP.rtf",
    u"", // reserved
    u"Rangliste",
    u"Absatz",
    u"Ze: %3d  Sp: %3d",
    u"Änderungen an  %s speichern?",
    u"Text \"%s\" nicht gefunden.",
    u"Einzug",
    u"Lin&ks",
    u"Rec&hts",
    u"&Erste Zeile",
    u"Abstand &vor",
    u"Abstand &nach",
    u"&Zeilenabstand",
    u"Abstand",
    u"Ausrichtung",
    u"&linksbündig",
    u"&rechtsbündig",
    u"zen&triert",
    u"&Abbrechen",
    u"Speicher: Übungsdaten",
    u"NAME/QUIZ-DATEI - Tabelle",
    u"DATUM/ÜBUNGSSTAND - Tabelle",
    u"Name der Lernenden",
    u"Name der Questionnaire-Datei",
    u"Datum",
    u"Zeit Sek.",
    u"Gelöst",
    u"Anzahl Fehler",
    u"fertig",
    u"Erster Datensatz",
    u"Vorheriger Datensatz",
    u"Nächster Datensatz",
    u"Letzter Datensatz",
    u"Datensatz löschen",
    u"Dies ist kein gültiges Questionnaire!",
    u"Die Datei ",
    u" wurde geändert. Möchten Sie sie speichern?",
    u" existiert bereits. Überschreiben?",
    u" - Questionnaire erstellen",
    u"Titel",
    u"Autor",
    u"Frage",
    u"A n t w o r t",
    u"Antworttext",
    u"Erklärung",
    u"Antwort",
    u"Frage Nr.",
    u"Rückgängig|Rückgängig, Tastenkürzel: F3",
    u" Anzahl Fragen: ",
    u"&Reihenfolge der Fragen beibehalten",
    u"Richtig",
    u"&nicht",
    u"Sie haben nicht zweimal dasselbe Passwort eingegeben!",
    u"Zugriff verweigert!",
    u"&Hinweis",
    u"Einige Worte, die nach einer richtigen Antwort angezeigt werden.",
    u"Einige Worte, die als Hinweis abgerufen werden können.",
    u"Name der Richtext-Datei, die Ihre zusätzlichen Informationen enthält.",
    u"Markieren Sie dieses Feld, wenn die Reihenfolge der Fragen für diese Frage wichtig ist, damit nichts verraten "
    u"wird!",
    u"Alle unter A, B, C, D geschriebenen Antworten sind richtig für \"nicht Multiple Choice\"",
    u"Neue Datei",
    u"Datei öffnen",
    u"Eine weitere Datei öffnen | Eine weitere Datei öffnen: um mehrere Questionnaires zu einem neuen zusammenzufügen",
    u"Speichern unter",
    u"Speichern",
    u"Frage: Normale Schrift",
    u"Frage: Griechische Schrift",
    u"Frage: Hebräische Schrift",
    u"Frage: Schrift nach eigener Wahl",
    u"Eigene Schrift wählen",
    u"Rechtschreibprüfung|Rechtschreibprüfung, Tastenkürzel: F7",
    u"Die Rechtschreibprüfung ist abgeschlossen!",
    u"Sprache %s",
    u"Sprache der Rechtschreibprüfung",
    u"Schliessen",
    u"Rangliste anzeigen",
    u"Die Frage wird natürlich als falsch gezählt!",
    u"&Antwort zeigen!",
    u"Bitte lösen Sie die folgenden Aufgaben! Es sind:  ",
    u"von",
    u"Fragen",
    u"Verstrichene Zeit",
    u"Spieler",
    u"Wie heissen Sie?",
    u"Willkommen zum Weiterfahren am Questionnaire vom ",
    u"Die Übungsdaten enthalten einen Fehler. Der betreffende Datensatz wird gelöscht!",
    u"Eine Frage im Questionnaire war leer. Sie wurde gelöscht!",
    u"Richtig! ",
    u"Möchten Sie mehr wissen?",
    u"Gratulation, Sie haben alle Fragen beantwortet!",
    u"Ja, ",
    u" ist richtig!",
    u"", // reserved
    u"Erste Frage",
    u"Letzte Frage",
    u" oder ",
    u"Grösse des Fragefensters ändern",
    u"Frage als einfacher Text oder Name der Richtext-Datei, die die Frage enthält",
    u"Fragen und Antworten vertauschen | Fragen und Antworten vertauschen (nur für Questionnaires ohne "
    u"Multiple-Choice-Fragen)",
    u"Fragen und Antworten können nicht vertauscht werden. Das Questionnaire enthält Multiple-Choice-Fragen.",
    u"", // reserved
    u"Tastenkürzel: \"Pfeil auf/ab\"",
    u"Zoomfenster öffnen | Zoomfenster öffnen, um einen längeren Text bequemer einzugeben, Tastenkürzel: F2",
    u"Frage kopieren| Kopiert die ganze Frage in die Zwischenablage",
    u"Frage einfügen (ersetzen)| Ersetzt die aktuelle Frage durch den Inhalt der Zwischenablage",
    u"Diese Frage löschen",
    u"Eine Frage einfügen",
    u"Diese Datei enthält keine Frage",
    u"Statistik",
    u"Anzahl Übungen: ",
    u"Wenn Sie Examora in einem Netzwerk verwenden, setzen Sie bitte LOCAL SHARE im BDE Administrator auf der Seite "
    u"System auf TRUE",
    u"FALSCH BEANTWORTETE FRAGEN",
    u"Dies ist kein gültiges Verzeichnis!",
    u"Die Verbindung zur Datenbank auf dem Server konnte nicht hergestellt werden!\r\nDie lokale Datenbank wird "
    u"verwendet.",
    u"Die Datei wurde nicht gefunden:\r\n",
    u"Die Datenbank ist restrukturiert!",
    u"Die Datenbank ist besetzt. Bitte schliessen Sie alle Programme, die sie verwenden!",
    u"An diesem Ort gibt es keine Examora-Verzeichnisse.\r\nMöchten Sie sie anlegen?",
    u"Es konnte kein Verzeichnis angelegt werden. Wahrscheinlich ist dieses Laufwerk schreibgeschützt!",
    u"Datenbank ist durch andere Benutzer besetzt! Nochmals versuchen?",
    u"Sie benötigen eine neuere Systemdatei. %s hat die Version %d.%d.%d.",
    u" Sie sollte die Version %s haben.\r\rEine neue Version dieser Datei erhalten Sie unter "
    u"\r\nhttps://www.debian.org/distrib/packages",
    u"Weiter?",
    u"Diese Option ist nur lokal verfügbar. Stellen Sie die \"Netzwerkeinstellungen\" auf lokal!",
    u"ID-Nummer?",
    u"Dies ist keine gültige Sprachdatei für diese Version von Examora!",
    u"Ausgewählte Daten in Ihre lokale Datenbank importieren",
    u"Wählen Sie einen \"Tallyrix\"-Ordner: die Datenbank, aus der Daten importiert werden",
    u"Setzt die Auswahl auf Ihre lokale Datenbank zurück",
    u"&Überspringen",
    u"Diese Frage überspringen!",
    u"Zeitlimite",
    u"Datenbank als CSV-Dateien exportieren.",
    u"Wählen Sie das Verzeichnis mit den zu importierenden CSV-Dateien.",
    u"CSV-Dateien importieren.",
    u"Zoom: In einem grossen Fenster zeigen",
    u"", // reserved
    u"Datenblatt",
    u"Seite Nr.",
};

// The Line numbers run from Line::First to Line::Last inclusive, so the count is their difference
// plus one. With the 44 and 225 that the trailing comments of kLines assume, that is 225 − 44 + 1
// = 182 texts.
constexpr int kLineCount = Line::Last - Line::First + 1;

// Slot i holds the text for Line number First + i. The trailing comments give that number, so the
// text marked 155 sits at slot 155 − 44 = 111. Empty texts, such as 64 and 65, keep their numbers
// in place. "&&" in 221 shows a literal ampersand rather than marking an accelerator. Texts
// spanning several screen lines use "\r\n" inside the literal. A "|" again separates the short
// text from its hint, as in 63.
const char16_t *const kLines[] = {
    u"Auswahl",                  // 44
    u"&Quiz starten",            // 45
    u"Quiz &erstellen",          // 46
    u"Erklärungen etc. &öffnen", // 47
    u"Erklärungen etc. öffnen|Der Richtext-Editor wird gestartet, um .rtf-Dateien anzuzeigen oder zu "
    u"bearbeiten oder um Quiz-Dateien zu drucken.",                               // 48
    u"&Drucken",                                                                  // 49
    u"&Einstellungen",                                                            // 50
    u"&Ton ein",                                                                  // 51
    u"&Übungsdaten",                                                              // 52
    u"&Fenster",                                                                  // 53
    u"&Nebeneinander",                                                            // 54
    u"&Kaskade",                                                                  // 55
    u"&Symbole anordnen",                                                         // 56
    u"Hilfe",                                                                     // 57
    u"Übungsdatenbank öffnen und bearbeiten",                                     // 58
    u"&Gross/Kleinschreibung",                                                    // 59
    u"Antworten unter Beachtung der Gross-/Kleinschreibung prüfen",               // 60
    u"Zeitlimite für dieses Quiz beachten!",                                      // 61
    u"&Mogeln verhindern",                                                        // 62
    u"Mogeln verhindern|Sperrt einige Menübefehle, mit denen man mogeln könnte.", // 63
    u"",                                                                          // 64
    u"",                                                                          // 65
    u"Rangliste drucken",                                                         // 66
    u"Rangliste als Textdatei speichern",                                         // 67
    u"Schliessen",                                                                // 68
    u"Wählen Sie eine QUIZ-Datei!",                                               // 69
    u"Passen Sie die Fenstergrösse Ihrer Rangliste an!",                          // 70
    u"Rang",                                                                      // 71
    u"Name",                                                                      // 72
    u"% richtig",                                                                 // 73
    u"&Neu",                                                                      // 74
    u"Questionnaire neu beginnen",                                                // 75
    u"Anzahl Fehler",                                                             // 76
    u"Falls Sie nur früher falsch beantwortete Fragen wieder-\r\nholen wollen, so wählen Sie hier eine "
    u"Übung aus!",                                                                            // 77
    u"Bitte Passwort eingeben!",                                                              // 78
    u"Passwort wiederholen!",                                                                 // 79
    u"|Falls Sie Ihr Passwort vergessen haben, drücken Sie F1",                               // 80
    u"F2 oder ENTER zum Schliessen",                                                          // 81
    u"&Datei",                                                                                // 82
    u"Ö&ffnen",                                                                               // 83
    u"&Markierung speichern",                                                                 // 84
    u"&Quiz-Datei öffnen",                                                                    // 85
    u"Eine Fragedatei öffnen und zu einem Richtext-Dokument formatieren",                     // 86
    u"Quiz-Datei öffnen | eine Fragedatei öffnen und zu einem Richtext-Dokument formatieren", // 87
    u"Datei speichern",                                                                       // 88
    u"Datei unter einem neuen Namen speichern",                                               // 89
    u"Markierung speichern unter",                                                            // 90
    u"Datei drucken",                                                                         // 91
    u"Richtext-Editor schliessen",                                                            // 92
    u"&Bearbeiten",                                                                           // 93
    u"&Rückgängig",                                                                           // 94
    u"Wieder&herstellen",                                                                     // 95
    u"&Ausschneiden",                                                                         // 96
    u"&Kopieren",                                                                             // 97
    u"&Einfügen",                                                                             // 98
    u"Einfügen mit &Optionen",                                                                // 99
    u"Alles &markieren",                                                                      // 100
    u"&Suchen",                                                                               // 101
    u"&Weitersuchen",                                                                         // 102
    u"Erse&tzen",                                                                             // 103
    u"Ob&jekteigenschaften",                                                                  // 104
    u"Wiederherstellen",                                                                      // 105
    u"In die Zwischenablage ausschneiden",                                                    // 106
    u"In die Zwischenablage kopieren",                                                        // 107
    u"Inhalt der Zwischenablage einfügen",                                                    // 108
    u"Inhalt der Zwischenablage mit Optionen einfügen",                                       // 109
    u"Markiert das ganze Dokument",                                                           // 110
    u"Text suchen",                                                                           // 111
    u"Ersetzt Text durch ...",                                                                // 112
    u"Eigenschaften des markierten Objekts ändern",                                           // 113
    u"&Einfügen",                                                                             // 114
    u"&Objekt",                                                                               // 115
    u"&Bild",                                                                                 // 116
    u"Fügt ein neues eingebettetes Objekt ein",                                               // 117
    u"Fügt ein Bild ein",                                                                     // 118
    u"&Schrift",                                                                              // 119
    u"&Absatz",                                                                               // 120
    u"&Geschützt",                                                                            // 121
    u"&Deaktiviert",                                                                          // 122
    u"&Versteckt",                                                                            // 123
    u"G",                                                                                     // 124
    u"D",                                                                                     // 125
    u"V",                                                                                     // 126
    u"Fett",                                                                                  // 127
    u"Kursiv",                                                                                // 128
    u"F",                                                                                     // 129
    u"K",                                                                                     // 130
    u"Unterstrichen",                                                                         // 131
    u"Farbe wählen",                                                                          // 132
    u"Hintergrund",                                                                           // 133
    u"Linksbündig",                                                                           // 134
    u"Zentriert",                                                                             // 135
    u"Rechtsbündig",                                                                          // 136
    u"Hochgestellt",                                                                          // 137
    u"Tiefgestellt",                                                                          // 138
    u"Aufzählungszeichen",                                                                    // 139
    u"U",                                                                                     // 140
    u"&Format",                                                                               // 141
    u"Wählen Sie Ihren Server!",                                                              // 142
    u"Datenbank &restrukturieren",                                                            // 143
    u"Statistik über den Schwierigkeitsgrad der Fragen",                                      // 144
    u"&Netzwerkeinstellungen",                                                                // 145
    u"Datenbank komprimieren und reparieren",                                                 // 146
    u" vom ",                                                                                 // 147
    u" bis ",                                                                                 // 148
    u"Daten ab dem .. zeigen",                                                                // 149
    u"Daten bis zum .. zeigen",                                                               // 150
    u"Statistik drucken",                                                                     // 151
    u"Statistik als Textdatei speichern",                                                     // 152
    u"Verkleinern|Das Diagramm zeigt alle Daten",                                             // 153
    u"Sie können das Diagramm zoomen!|Um einen Bereich zu zoomen, halten Sie die linke Maustaste gedrückt "
    u"und ziehen Sie ein Rechteck nach rechts unten",                                                     // 154
    u"Frage Nr.",                                                                                         // 155
    u"Zeit in Sek.",                                                                                      // 156
    u"Anzahl falsche Antworten",                                                                          // 157
    u"Anzahl falsche Antworten in %",                                                                     // 158
    u"SERVER",                                                                                            // 159
    u"&Lokal",                                                                                            // 160
    u"Wählen Sie das Verzeichnis, in dem Examora auf Ihrem Server installiert ist!",                      // 161
    u"Registry-Änderungen für zuverlässigere Datenbankzugriffe vornehmen!",                               // 162
    u"Strecken",                                                                                          // 163
    u"Kein Bild",                                                                                         // 164
    u"Bild laden",                                                                                        // 165
    u"Wählen Sie das Aussehen Ihres Bildschirmhintergrunds",                                              // 166
    u"Überspringen erlaubt",                                                                              // 167
    u"Überspringen zur nächsten Frage erlauben!",                                                         // 168
    u"Keine Rückmeldungen",                                                                               // 169
    u"Nicht zeigen, ob die Antworten richtig sind.",                                                      // 170
    u"HTML-Erkennung der Rechtschreibprüfung eingeschaltet",                                              // 171
    u"HTML-Erkennung der Rechtschreibprüfung ausgeschaltet",                                              // 172
    u"Unformatierten Text einfügen!",                                                                     // 173
    u"HTML-Formatierung|Der Text darf HTML-Formatierungen und Tags enthalten!",                           // 174
    u"&Alle",                                                                                             // 175
    u"Alle je falsch gelösten Fragen und zusätzlich nochmals alle Vorhandenen lösen.",                    // 176
    u"Keine Rangliste",                                                                                   // 177
    u"Rangliste nicht zeigen!",                                                                           // 178
    u"Bericht: Vorschau|Vorschau auf eine andere Form der Rangliste, um sie zu drucken.",                 // 179
    u"Druckereinrichtung ...",                                                                            // 180
    u"Seite einrichten...",                                                                               // 181
    u"Seite für den Druck einrichten",                                                                    // 182
    u"Seitenränder mm",                                                                                   // 183
    u"Oben",                                                                                              // 184
    u"Unten",                                                                                             // 185
    u"Rechtschreibprüfung",                                                                               // 186
    u"Nummerierung beginnen mit ...",                                                                     // 187
    u"Unicode --> Numerisch|Übersetzt alle \"nicht ANSI\"-Zeichen in numerische Werte für HTML-Dateien.", // 188
    u"Numerisch --> Unicode|Übersetzt alle numerischen Werte in Unicode-Zeichen.",                        // 189
    u"Rechtschreibprüfung für das ganze Quiz.",                                                           // 190
    u"Diese Datei enthält Zeichen im Unicode-Format, die verloren gehen, wenn Sie fortfahren.\r\nWählen Sie "
    u"die Funktion\r\n\"Unicode --> Numerisch\"\r\n  und danach\r\n\"HTML-Formatierung\"\r\n  um die "
    u"Unicode-Information zu erhalten.\r\nMöchten Sie trotzdem fortfahren?", // 191
    u"Alle Seiten",                                                          // 192
    u"Ungerade Seiten",                                                      // 193
    u"Gerade Seiten",                                                        // 194
    u"Seitenzahlen beim Drucken einfügen",                                   // 195
    u"Vergrössern",                                                          // 196
    u"Verkleinern",                                                          // 197
    u"Auf Seitenbreite zoomen",                                              // 198
    u"Ganze Seite zeigen",                                                   // 199
    u"von .. Seiten",                                                        // 200
    u"Zoomfaktor",                                                           // 201
    u"Seitenansicht",                                                        // 202
    u"Zeilen so umbrechen, wie sie gedruckt werden",                         // 203
    u"Seitenumbruch",                                                        // 204
    u"Erzwingt beim Drucken eine neue Seite.",                               // 205
    u"Quiz --> Karten",                                                      // 206
    u"Quiz-Datei zu Karten formatieren|Eine Fragedatei öffnen und zu einem Richtext-Dokument formatieren, in "
    u"dem jede Frage und jede Antwort eine eigene Seite erhält.",             // 207
    u"Optionen der Rechtschreibprüfung|Fragen, Antworten oder alles prüfen?", // 208
    u"Alles",                                                                 // 209
    u"Nur Fragen",                                                            // 210
    u"Nur Antworten",                                                         // 211
    u"Alles prüfen",                                                          // 212
    u"Nur Fragen prüfen",                                                     // 213
    u"Nur Antworten prüfen",                                                  // 214
    u"Hinweis etc.",                                                          // 215
    u"Hinweis etc. prüfen",                                                   // 216
    u"Antworten mischen",                                                     // 217
    u"Antworten während des Tests zufällig mischen",                          // 218
    u"Speichern und sperren",                                                 // 219
    u"Passwort",                                                              // 220
    u"Ordner Knowledge && rtfQuestion einschliessen",                         // 221
    u"Diese Einstellung übernehmen",                                          // 222
    u"Keine Erklärungen",                                                     // 223
    u"Keine Fragen mehr: \"",                                                 // 224
    u"%.*s automatisch einfügen!",                                            // 225
};

// kDerived is indexed from 0 by derived() and must follow the Derived numbering. Its texts are
// variants of texts found elsewhere, with or without an accelerator or with shorter wording;
// "&Schliessen" here stands beside "Schliessen" in kLines. Each variant sits in its own slot, so
// both forms can be asked for.
const char16_t *const kDerived[] = {
    u"&Schliessen",
    u"Ein Quiz starten",
    u"Ein Quiz erstellen oder bearbeiten",
    u"Ton",
    u"&Hilfe",
    u"&Rangliste",
    u"S&tatistik",
    u"Zeitlimite in Min",
    u"&Speichern",
    u"Speichern &unter",
    u"&Beenden",
    u"Drucken",
    u"Suchen",
    u"Rückgängig",
    u"Wiederherstellen",
    u"Geschützt",
    u"Deaktiviert",
    u"Versteckt",
    u"Links",
    u"Rechts",
};

// The spell checker's own German table.
const char16_t *const kSpell[] = {
    u"&Varianten",
    u"&Löschen",
    u"&Ersetzen",
    u"A&lle ersetzen",
    u"&Überspringen",
    u"Alle ü&berspringen",
    u"&Hinzufügen",
    u"&Abbrechen",
    u"&Rückgängig",
    u"Unbekanntes Wort",
    u"Illegale Silbentrennung",
    u"Grosschreibefehler",
    u"Mögliche Abkürzung",
    u"Satz: Grosschreibefehler",
    u"Zusätzliche Zwischenräume",
    u"Fehlende Zwischenräume",
    u"Zahlen am Anfang des Wortes",
    u"Wortwiederholung",
    u"Rechtschreibeprüfung beendet",
    u"Meldung",
    u"Rechtschreibung — %s",
    u"Rechtschreibung Fehler No %d",
    u"Fehler beim Laden der Spell DLL %s",
    u"Fehler beim Entladen der Spell DLL %s",
    u"Sprache %s ist nicht installiert",
    u"Start",
};

// A missing or extra text would shift every later one.
static_assert(std::size(kEntries) == InterfaceTexts::Count);
// kLines must hold exactly one text per Line number from First to Last. One literal too few or too
// many stops compilation here rather than mislabelling every later menu item.
static_assert(std::size(kLines) == kLineCount);
// Derived::Count is the number of slots that derived() accepts, so the array must match it
// exactly.
static_assert(std::size(kDerived) == Derived::Count);
// spell() counts from 1 to SpellTextCount, so the array needs exactly that many texts; the 26
// literals listed above set that count.
static_assert(std::size(kSpell) == InterfaceTexts::SpellTextCount);

} // namespace

// Returns the text for a 0-based entry number. The range check makes any out-of-range number yield
// an empty string instead of reading past the array.
const char16_t *entry(int i)
{
    // entry(0) returns the first literal, and entry(-1) or entry(InterfaceTexts::Count) returns
    // "". A reserved slot also returns "", so an empty result does not by itself mean the number
    // was out of range.
    return (i >= 0 && i < InterfaceTexts::Count) ? kEntries[i] : u"";
}

// Takes a Line number, not an array index, and subtracts Line::First to find the slot.
const char16_t *line(int line)
{
    return (line >= Line::First && line <= Line::Last) ? kLines[line - Line::First] : u"";
}

// Returns the text for a 0-based Derived number, with the same range check as entry().
const char16_t *derived(int which)
{
    // derived(0) gives "&Schliessen", and derived(Derived::Count) or any negative number gives "".
    return (which >= 0 && which < Derived::Count) ? kDerived[which] : u"";
}

// Spell texts are numbered from 1, so the slot is number − 1.
const char16_t *spell(int number)
{
    // spell(1) gives kSpell[0], "&Varianten"; spell(25) gives kSpell[24], "Sprache %s ist nicht
    // installiert". spell(0) and spell(27) fall outside 1..26 and give "".
    return (number >= 1 && number <= InterfaceTexts::SpellTextCount) ? kSpell[number - 1] : u"";
}

} // namespace examora::base::german
