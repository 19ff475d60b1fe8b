/*
 * Keeps the program's interface texts in one process-wide store and serves them by index in four
 * tables: general entries, numbered lines of a language file, derived captions and hints, and
 * numbered spell-check texts. The store starts filled from the English tables here. applyEnglish
 * and applyGerman refill every table from a built-in set, with the German one read through the
 * german namespace. applyLanguageLines fills the store from the lines of a language file, keeping
 * a translation only where its printf-style placeholders match the English text, and then copies
 * the derived texts from other entries and lines. Each apply ends by emitting applied on the
 * single notifier, and format fills a chosen text's %s, %d, %Nd and %.*s placeholders by position
 * from a list of strings.
 */
#include "InterfaceTexts.h"

#include <array>
#include <iterator>

#include <QRegularExpression>

#include "GermanTexts.h"

namespace examora::base {

namespace {

// English entries, indexed by the Text enum. Entry 0 is the help file name and entry 1 the readme
// file name, which applyLanguageLines handles apart from the rest. The empty "reserved" entries
// keep every later index in place. Several texts hold printf-style placeholders that format fills
// and that the placeholder check compares translations against.
const char16_t *const kEnglish[] = {
    u"ExamoraEn.hlp",
    u"ReadMeEnP.rtf",
    u"", // reserved
    u"Results table",
    u"Paragraph",
    u"Line: %3d  Col: %3d",
    u"Save changes to  %s?",
    u"Text \"%s\" not found.",
    u"Indent",
    u"L&eft",
    u"R&ight",
    u"&First line",
    u"Space &before",
    u"Space &after",
    u"Line &spacing",
    u"Spacing",
    u"Alignment",
    u"&left",
    u"&right",
    u"cen&ter",
    u"&Cancel",
    u"Memory: trainig record",
    u"NAME/QUIZ FILE - table",
    u"DATE/LESSON STATE - table",
    u"Name of trainees",
    u"Questionnaire file name",
    u"Date",
    u"Time sec",
    u"No solved",
    u"No of mistakes",
    u"finished",
    u"First record",
    u"Prior record",
    u"Next record",
    u"Last record",
    u"Delete record",
    u"This is no valid questionnaire!",
    u"The file ",
    u" has been changed. Do you want to save it?",
    u" exists already. Overwrite?",
    u" - Questionnaire compose",
    u"Title",
    u"Author",
    u"Question",
    u"A n s w e r",
    u"Answer text",
    u"Explanation",
    u"Answer",
    u"Question No.",
    u"Undo|Undo, shortcut: F3",
    u" Number of questions: ",
    u"&Maintain order of questions",
    u"Correct",
    u"&not",
    u"You did not enter twice the same password!",
    u"Authorisation denied!",
    u"&Hint",
    u"Some words, which will be displayed after a correct answer.",
    u"Some words, which can be requested as hint.",
    u"Name of the Richtext file, which contains your additional information.",
    u"Mark this field, if the order of questions is important for this question, so that nothing will be given away!",
    u"All answers written under A, B, C, D are correct for \"not multiple choice\"",
    u"New file",
    u"Open file",
    u"Open a further file | Open a further file: To merge several questionnaires to a new one",
    u"Save as",
    u"Save",
    u"Question: Normal font",
    u"Question: Greek font",
    u"Question: Hebrew font",
    u"Question: font own selection",
    u"Select your own font",
    u"Spell check|Spell check, shortcut: F7",
    u"Spell check is completed!",
    u"Language %s",
    u"Language for spell check",
    u"Exit",
    u"Show results table",
    u"The question will be counted as wrong of course!",
    u"&Show answer!",
    u"Please solve the following problems! There are:  ",
    u"of",
    u"questions",
    u"Time elapsed",
    u"Player",
    u"What´s your name?",
    u"Welcome for continuation of your lesson of the ",
    u"There is an error in the training record. The corresponding data set will be deleted!",
    u"One question in the questionnaire was empty. It has been deleted!",
    u"Correct! ",
    u"Would you like to know more?",
    u"Congratulation, you have answered all questions!",
    u"Yes, ",
    u" is correct!",
    u"", // reserved
    u"First Question",
    u"Last Question",
    u" or ",
    u"Resize question window",
    u"Question in plain text or file name of rich text file, which contains the question",
    u"Interchange questions and answers | Interchange questions and answers (only for questionnaires without multiple "
    u"choice questions)",
    u"It is not possible to interchange questions and answers. The questionnaire contains multiple choice questions.",
    u"", // reserved
    u"Short cut keys: \"arrow up/down\"",
    u"Open Zoom window | Open Zoom window to simplify entering a longer text, shortcut: F2",
    u"Copy question| Copies the whole question into the clipboard",
    u"Paste (replace) question| Replaces the actual question with the content of the clipboard",
    u"Delete this question",
    u"Insert a question",
    u"This file does not contain any question",
    u"Statistics",
    u"Number of exercises: ",
    u"If you use Examora on a network, please set LOCAL SHARE to TRUE in the BDE Administrator on your system page",
    u"INCORRECTLY ANSWERED QUESTIONS",
    u"This is no valid directory!",
    u"The connection to the server database could not be established!\r\nThe local database will be used.",
    u"Could not find the file:\r\n",
    u"Database is restructured!",
    u"The database is busy. Please close all applications using it!",
    u"At this place, there are no Examora directories.\r\nDo you want to create them?",
    u"Not possible to create any directory. Probably, this drive is write protected!",
    u"Database is busy! Try again?",
    u"You need a newer system file. %s is version %d.%d.%d.",
    u" It should be version %s.\r\rGet an update to this file from \r\nhttps://www.debian.org/distrib/packages",
    u"Continue?",
    u"This option is available only localy. Set \"Network settings\" on local!",
    u"ID Number?",
    u"This is no valid language file for this version of Examora!",
    u"Import selected data into your local database",
    u"Select a \"Tallyrix\" - folder: the database to import data from",
    u"Resets selection to your local database",
    u"&Skip",
    u"Skip this question!",
    u"Time limit",
    u"Export database as CSV files.",
    u"Select the directory containing the CSV files to import.",
    u"Import CSV files.",
    u"Zoom: Show in a big window",
    u"", // reserved
    u"Data sheet",
    u"Page No",
};

constexpr int kLineCount = Line::Last - Line::First + 1;

// Lines 44 to 225 of a language file, in line order.
const char16_t *const kEnglishLines[] = {
    u"Choice",                                                                                             // 44
    u"Start &Quiz",                                                                                        // 45
    u"&Create a Quiz",                                                                                     // 46
    u"Open &knowledge etc.",                                                                               // 47
    u"Open knowledge etc.|Rich text editor is started to view or edit .rtf - files, or print Quiz files.", // 48
    u"&Print",                                                                                             // 49
    u"&Options",                                                                                           // 50
    u"&Sound",                                                                                             // 51
    u"&Memory",                                                                                            // 52
    u"&Window",                                                                                            // 53
    u"&Tile",                                                                                              // 54
    u"&Cascade",                                                                                           // 55
    u"&Arrange All",                                                                                       // 56
    u"Help",                                                                                               // 57
    u"Open and edit exercise database",                                                                    // 58
    u"&Case sensitive",                                                                                    // 59
    u"Verify answers case sensitive",                                                                      // 60
    u"Observe time limit for this quiz!",                                                                  // 61
    u"&Prevent cheating",                                                                                  // 62
    u"Prevent cheating|Disables some menu items, which allow cheating.",                                   // 63
    u"",                                                                                                   // 64
    u"",                                                                                                   // 65
    u"Print results table",                                                                                // 66
    u"Save results table as text file",                                                                    // 67
    u"Close",                                                                                              // 68
    u"Choose a QUIZ file!",                                                                                // 69
    u"Resize form to fit your results table!",                                                             // 70
    u"Rank",                                                                                               // 71
    u"Name",                                                                                               // 72
    u"% correct",                                                                                          // 73
    u"&New",                                                                                               // 74
    u"Begin with new Questionnaire",                                                                       // 75
    u"Number of mistakes",                                                                                 // 76
    u"If you want to repeat only the questions, you answered \r\nwrong, then choose a lesson here!",       // 77
    u"Insert password please!",                                                                            // 78
    u"Repeat password!",                                                                                   // 79
    u"|If you forgot your password, press F1",                                                             // 80
    u"F2 or ENTER to close",                                                                               // 81
    u"&File",                                                                                              // 82
    u"&Open",                                                                                              // 83
    u"Save selected &item",                                                                                // 84
    u"Open &Quiz file",                                                                                    // 85
    u"Open and format a question file to get a rich text document",                                        // 86
    u"Open Quiz file | open and format a question file to get a rich text document",                       // 87
    u"Save file",                                                                                          // 88
    u"Save file under a new name",                                                                         // 89
    u"Save selected item as",                                                                              // 90
    u"Print file",                                                                                         // 91
    u"Close Rich Text Editor",                                                                             // 92
    u"&Edit",                                                                                              // 93
    u"&Undo",                                                                                              // 94
    u"&Redo",                                                                                              // 95
    u"Cu&t",                                                                                               // 96
    u"&Copy",                                                                                              // 97
    u"&Paste",                                                                                             // 98
    u"Paste with &options",                                                                                // 99
    u"&Select all",                                                                                        // 100
    u"&Find",                                                                                              // 101
    u"Find &Next",                                                                                         // 102
    u"Rep&lace",                                                                                           // 103
    u"Ob&ject properties",                                                                                 // 104
    u"Restore",                                                                                            // 105
    u"Cut to clipboard",                                                                                   // 106
    u"Copy to clipboard",                                                                                  // 107
    u"Paste clipboard content",                                                                            // 108
    u"Paste clipboard content with options",                                                               // 109
    u"Selects the whole document",                                                                         // 110
    u"Find text",                                                                                          // 111
    u"Replaces text with ...",                                                                             // 112
    u"Change properties of selected object",                                                               // 113
    u"&Insert",                                                                                            // 114
    u"&Object",                                                                                            // 115
    u"&Image",                                                                                             // 116
    u"Inserts new embedded object",                                                                        // 117
    u"Inserts picture",                                                                                    // 118
    u"&Font",                                                                                              // 119
    u"&Paragraph",                                                                                         // 120
    u"Pro&tected",                                                                                         // 121
    u"&Disabled",                                                                                          // 122
    u"&Hidden",                                                                                            // 123
    u"P",                                                                                                  // 124
    u"D",                                                                                                  // 125
    u"H",                                                                                                  // 126
    u"Bold",                                                                                               // 127
    u"Italic",                                                                                             // 128
    u"B",                                                                                                  // 129
    u"I",                                                                                                  // 130
    u"Underline",                                                                                          // 131
    u"Choose color",                                                                                       // 132
    u"Background",                                                                                         // 133
    u"Align left",                                                                                         // 134
    u"Center",                                                                                             // 135
    u"Align right",                                                                                        // 136
    u"Superscript",                                                                                        // 137
    u"Subscript",                                                                                          // 138
    u"Bullets",                                                                                            // 139
    u"U",                                                                                                  // 140
    u"&Format",                                                                                            // 141
    u"Choose your server!",                                                                                // 142
    u"&Restructure database",                                                                              // 143
    u"Statistics about degree of difficulty of the questions",                                             // 144
    u"&Network settings",                                                                                  // 145
    u"Compress and repair database",                                                                       // 146
    u" from ",                                                                                             // 147
    u" to ",                                                                                               // 148
    u"Show data starting at the ..",                                                                       // 149
    u"Show data ending with the ..",                                                                       // 150
    u"Print statistics",                                                                                   // 151
    u"Save statistics as text file",                                                                       // 152
    u"Zoom out|Chart shows all data",                                                                      // 153
    u"You may zoom the chart!|to zoom a chart area, hold the left mouse button and drag a rectangle toward "
    u"down/right",                                                                                              // 154
    u"Question No",                                                                                             // 155
    u"Time used Sec",                                                                                           // 156
    u"No of wrong answers",                                                                                     // 157
    u"Number of wrong answers in %",                                                                            // 158
    u"SERVER",                                                                                                  // 159
    u"&Local",                                                                                                  // 160
    u"Choose the directory, where Examora is installed on your server machine!",                                // 161
    u"Perform Registry changes for more reliable data base operations!",                                        // 162
    u"Stretch",                                                                                                 // 163
    u"No image",                                                                                                // 164
    u"Load image",                                                                                              // 165
    u"Choose the appearance of your screen’s background",                                                       // 166
    u"Allow skipping",                                                                                          // 167
    u"Allow skipping to next question!",                                                                        // 168
    u"No feedback",                                                                                             // 169
    u"Do not show, if answers are correct.",                                                                    // 170
    u"Spell checker's HTML recognition enabled",                                                                // 171
    u"Spell checker's HTML recognition disabled",                                                               // 172
    u"Insert unformatted text!",                                                                                // 173
    u"HTML formatting|Text may include HTML formatting and tags!",                                              // 174
    u"&All",                                                                                                    // 175
    u"Solve all available questions plus additionally all, you did ever not know!",                             // 176
    u"No results table",                                                                                        // 177
    u"Don't show results table!",                                                                               // 178
    u"Report: Preview|Preview another format of the results table to print it.",                                // 179
    u"Printer setup ...",                                                                                       // 180
    u"Page setup...",                                                                                           // 181
    u"Page setup for printing",                                                                                 // 182
    u"Page margins mm",                                                                                         // 183
    u"Top",                                                                                                     // 184
    u"Bottom",                                                                                                  // 185
    u"Spell check",                                                                                             // 186
    u"Start numbering with ...",                                                                                // 187
    u"Unicode --> Numeric|Translates all \"not ANSI\" - characters into numeric values for use in HTML files.", // 188
    u"Numeric --> Unicode|Translates all numeric values in Unicode - characters.",                              // 189
    u"Spell check for the whole quiz.",                                                                         // 190
    u"This file contains characters in Unicode format, which will be lost, if you continue.\r\nChoose the "
    u"function\r\n\"Unicode --> Numeric\"\r\n  and then\r\n\"HTML formatting\"\r\n  to maintain the Unicode "
    u"information.\r\nDo you want to continue anyway?",             // 191
    u"All Pages",                                                   // 192
    u"Odd Pages",                                                   // 193
    u"Even Pages",                                                  // 194
    u"Insert page numbers when printing",                           // 195
    u"Zoom in",                                                     // 196
    u"Zoom out",                                                    // 197
    u"Zoom to page width",                                          // 198
    u"Zoom to one page",                                            // 199
    u"of .. pages",                                                 // 200
    u"Zoom factor",                                                 // 201
    u"Page preview",                                                // 202
    u"Wrap lines according line length as you get it when printed", // 203
    u"Form feed",                                                   // 204
    u"Forces a new page when printed.",                             // 205
    u"Quiz to cards",                                               // 206
    u"Format Quiz file to cards|Open and format a question file to get a rich text document, where every question "
    u"and answer takes its own page.",                             // 207
    u"Spell check Options|Spell check questions, answers or all?", // 208
    u"All",                                                        // 209
    u"Questions only",                                             // 210
    u"Answers only",                                               // 211
    u"Spell check All",                                            // 212
    u"Spell check questions only",                                 // 213
    u"Spell check answers only",                                   // 214
    u"Hint etc.",                                                  // 215
    u"Spell check hint etc.",                                      // 216
    u"Mix answers",                                                // 217
    u"Mix answers randomly during test",                           // 218
    u"Save and lock",                                              // 219
    u"Password",                                                   // 220
    u"Include  Knowledge && rtfQuestion folder",                   // 221
    u"Include this setting",                                       // 222
    u"No explanations",                                            // 223
    u"No more questions\"",                                        // 224
    u"Insert %.*s automatically!",                                 // 225
};

// English texts for the Derived slots, indexed by Derived. When a language file is applied these
// are not read from it: applyLanguageLines copies each from an entry or line instead. The
// MainRxSpinEdit3Hint slot also serves as the English time-limit hint that is returned for
// Line::TimeLimitSpinHint.
const char16_t *const kEnglishDerived[] = {
    u"&Exit",
    u"Start a Quiz",
    u"Create or edit a Quiz",
    u"Sound",
    u"&Help",
    u"&Results table",
    u"S&tatistics",
    u"Time limit in Min",
    u"&Save",
    u"Save &as",
    u"&Exit",
    u"Print",
    u"Find",
    u"Undo",
    u"Redo",
    u"Protected",
    u"Disabled",
    u"Hidden",
    u"Left",
    u"Right",
};

// English spell-check texts 1 to 26, stored zero-based so that text n sits at index n - 1. Text 8
// (Ca&ncel) is the one that applyLanguageLines takes from the Cancel entry rather than from a
// line.
const char16_t *const kEnglishSpell[] = {
    u"&Variants",
    u"&Delete",
    u"&Change",
    u"Change A&ll",
    u"&Skip",
    u"S&kip All",
    u"&Add",
    u"Ca&ncel",
    u"&Undo Edit",
    u"Unknown word",
    u"Illegal hyphenations",
    u"Capitalization error",
    u"Possible abbreviation",
    u"Sentence capitalization error",
    u"Extra spaces",
    u"Missing space",
    u"Numerals in start of word",
    u"Repeated word",
    u"Spelling check complete",
    u"Message",
    u"Spelling — %s",
    u"Spelling error No %d",
    u"Error loading Spell DLL %s",
    u"Error unloading Spell DLL %s",
    u"Language %s not installed",
    u"Start",
};

// A missing or extra text would shift every later one.
static_assert(std::size(kEnglish) == InterfaceTexts::Count);
// kLineCount is derived from Line::First and Line::Last, so widening that range without adding
// texts here stops the build.
static_assert(std::size(kEnglishLines) == kLineCount);
static_assert(std::size(kEnglishDerived) == Derived::Count);
static_assert(std::size(kEnglishSpell) == InterfaceTexts::SpellTextCount);

// The live text store. The single instance lives in texts(); every getter reads it and every apply
// function writes it in place. Getters return QString values, so a text fetched earlier keeps its
// old value after a later apply.
struct Texts
{
    // Which source last filled the store; byLanguage reads it to choose between its two strings,
    // and set() exposes it.
    TextSet set = TextSet::English;
    std::array<QString, InterfaceTexts::Count> entries;
    std::array<QString, kLineCount> lines;
    QString timeLimitHint;
    // Captions and hints that are copies of other entries or lines under a language file, and that
    // carry their own texts under the built-in sets.
    std::array<QString, Derived::Count> derived;
    std::array<QString, InterfaceTexts::SpellTextCount> spell;
};

// Returns the single store, built from the English tables on the first call. The function-local
// static is constructed once even if first calls race, and every later call returns the same
// object.
Texts &texts()
{
    static Texts t = [] {
        Texts init;
        for (int i = 0; i < InterfaceTexts::Count; ++i)
            init.entries[i] = QString::fromUtf16(kEnglish[i]);
        for (int i = 0; i < kLineCount; ++i)
            init.lines[i] = QString::fromUtf16(kEnglishLines[i]);
        // Taken from the derived English text so that line(Line::TimeLimitSpinHint) and
        // derived(MainRxSpinEdit3Hint) start out equal.
        init.timeLimitHint = QString::fromUtf16(kEnglishDerived[Derived::MainRxSpinEdit3Hint]);
        for (int i = 0; i < Derived::Count; ++i)
            init.derived[i] = QString::fromUtf16(kEnglishDerived[i]);
        for (int i = 0; i < InterfaceTexts::SpellTextCount; ++i)
            init.spell[i] = QString::fromUtf16(kEnglishSpell[i]);
        return init;
    }();
    return t;
}

} // namespace

// Returns entry i from the store, or an empty string for an index outside 0 to Count - 1.
QString InterfaceTexts::text(int i)
{
    return (i >= 0 && i < Count) ? texts().entries[i] : QString();
}

// Overwrites one entry without emitting applied and ignores an index out of range; the next apply
// call replaces the change.
void InterfaceTexts::setText(int i, const QString &text)
{
    if (i >= 0 && i < Count)
        texts().entries[i] = text;
}

QString InterfaceTexts::line(int line)
{
    if (line == Line::TimeLimitSpinHint)
        return texts().timeLimitHint;
    if (line >= Line::First && line <= Line::Last)
        return texts().lines[line - Line::First];
    return {};
}

// Derived slot by Derived index, or an empty string when the index is out of range.
QString InterfaceTexts::derived(int which)
{
    return (which >= 0 && which < Derived::Count) ? texts().derived[which] : QString();
}

// Spell texts are numbered from 1, so number 1 reads index 0 and 26 reads index 25; 0 or anything
// above SpellTextCount gives an empty string.
QString InterfaceTexts::spellText(int number)
{
    return (number >= 1 && number <= SpellTextCount) ? texts().spell[number - 1] : QString();
}

// English at start, then whichever source the last apply call used.
TextSet InterfaceTexts::set()
{
    return texts().set;
}

namespace {

// Both built-in sets fill every table with their own texts; nothing is taken from other entries.
void applyBuiltIn(TextSet set)
{
    // Every table is refilled from the chosen built-in set, so nothing from an earlier language
    // file or setText call stays behind.
    const bool de = set == TextSet::German;
    Texts &t = texts();
    t.set = set;
    for (int i = 0; i < InterfaceTexts::Count; ++i)
        t.entries[i] = de ? InterfaceTexts::german(i) : InterfaceTexts::english(i);
    for (int line = Line::First; line <= Line::Last; ++line)
        t.lines[line - Line::First] = de ? InterfaceTexts::germanLine(line) : InterfaceTexts::englishLine(line);
    for (int i = 0; i < Derived::Count; ++i)
        t.derived[i] = de ? InterfaceTexts::germanDerived(i) : InterfaceTexts::englishDerived(i);
    // Set after the derived loop so that the hint copies the freshly filled derived slot of this
    // same set, not the previous one.
    t.timeLimitHint = t.derived[Derived::MainRxSpinEdit3Hint];
    for (int n = 1; n <= InterfaceTexts::SpellTextCount; ++n)
        t.spell[n - 1] = de ? InterfaceTexts::germanSpell(n) : InterfaceTexts::englishSpell(n);
    // Emitted after every table is filled, so a receiver that re-reads texts sees one consistent
    // set.
    emit InterfaceTexts::notifier()->applied();
}

} // namespace

void InterfaceTexts::applyEnglish()
{
    applyBuiltIn(TextSet::English);
}

void InterfaceTexts::applyGerman()
{
    applyBuiltIn(TextSet::German);
}

namespace {

// The placeholders of a text, in order: a translated text must hold the same ones as the English.
// Any conversion counts ("%n", "%x", "%-5s" too), so a stray one in a language file makes the text
// fall back to the English one instead of being shown or filled; "%%" and a "%" before a blank or
// at the end ("% correct", "in %") are plain text.
QStringList placeholders(const QString &text)
{
    // Built once as a function-local static. It matches either "%%" or a whole conversion made of
    // flags, an optional width or *, an optional precision, an optional length modifier and one
    // letter. For "You need a newer system file. %s is version %d.%d.%d." it yields "%s", "%d",
    // "%d", "%d", and for "Line: %3d  Col: %3d" it yields "%3d", "%3d".
    static const QRegularExpression placeholder(
        QStringLiteral("%%|%[-+#0]*(?:\\d+|\\*)?(?:\\.(?:\\d+|\\*))?(?:hh|h|ll|l|L|q|j|z|t|I64|I32|I)?[A-Za-z]"));
    QStringList found;
    auto it = placeholder.globalMatch(text);
    while (it.hasNext()) {
        const QString m = it.next().captured();
        // "%%" is matched so that its second "%" cannot start a conversion of its own: "100%%d"
        // gives no placeholder at all. The "%%" match is then left out of the list.
        if (m != QLatin1String("%%"))
            found << m;
    }
    return found;
}

// The whole ordered lists are compared, so both order and count matter. "%s ... %d" translated as
// "%d ... %s" falls back to English, as does a translation that drops a placeholder. A translation
// without placeholders is kept when the English text has none either.
QString checkedAgainst(const QString &english, const QString &translated)
{
    return placeholders(translated) == placeholders(english) ? translated : english;
}

} // namespace

// lines holds the whole language file, with index N being line N, and lines.value gives an empty
// string for any line past the end. Entries, lines First to Last, the time-limit hint and the
// spell texts are each checked against the built-in English. Spell text 8 and the derived slots
// are copied afterwards from what was just stored, so those copies must come after the loops.
void InterfaceTexts::applyLanguageLines(const QStringList &lines)
{
    constexpr int FirstEntryLine = 229; // entry 2; line = entry + 227
    Texts &t = texts();
    t.set = TextSet::LanguageFile;
    // Entries 0 and 1 are skipped here and set right after the loop.
    for (int i = Text::Reserved2; i < Count; ++i)
        t.entries[i] = checkedAgainst(english(i), lines.value(FirstEntryLine + i - Text::Reserved2));
    // Entry 0 is the help file named by line 12; entry 1 stays the English readme.
    t.entries[Text::HelpFile] = lines.value(12);
    t.entries[Text::ReadmeFile] = english(Text::ReadmeFile);
    // File line N lands at index N - Line::First. A line the file lacks reads as empty; the empty
    // text is kept when the English line has no placeholders, and otherwise the English line is
    // used.
    for (int line = Line::First; line <= Line::Last; ++line)
        t.lines[line - Line::First] = checkedAgainst(englishLine(line), lines.value(line));
    // englishLine returns the English derived hint for this line number, so the hint is checked
    // against the same text it starts with.
    t.timeLimitHint = checkedAgainst(englishLine(Line::TimeLimitSpinHint), lines.value(Line::TimeLimitSpinHint));
    // Spell texts 1 to 7 are lines 18 to 24 and 9 to 26 lines 26 to 43 (line 25 is the time-limit
    // hint); text 8 is the Cancel entry.
    for (int n = 1; n <= SpellTextCount; ++n) {
        // spellLine has no line for text 8 (it returns -1), so text 8 is filled after the loop
        // instead.
        if (n != 8)
            t.spell[n - 1] = checkedAgainst(englishSpell(n), lines.value(spellLine(n)));
    }
    // Index 7 holds spell text 8, the dialog's Cancel. It reuses the Cancel entry checked above,
    // so the two always match under a language file.
    t.spell[7] = t.entries[Text::Cancel];

    // Reads a stored line by its file line number; call it only with numbers in
    // Line::First..Line::Last.
    const auto lineText = [&t](int line) { return t.lines[line - Line::First]; };
    // Each derived slot copies an entry or line that was already checked above, so no check is
    // repeated. Both exit captions share the Exit entry, and the time-limit hint slot mirrors
    // timeLimitHint.
    t.derived[Derived::MainEExitCaption] = t.entries[Text::Exit];
    t.derived[Derived::MainQuizbeginnenHint] = lineText(Line::MainQuizbeginnenCaption);
    t.derived[Derived::MainQuizerstellenHint] = lineText(Line::MainQuizerstellenCaption);
    t.derived[Derived::MainTonein1Hint] = lineText(Line::MainTonein1Caption);
    t.derived[Derived::MainHilfeCaption] = lineText(Line::MainHelp1Hint);
    t.derived[Derived::MainRList1Caption] = t.entries[Text::ResultsTable];
    t.derived[Derived::MainStatistik1Caption] = t.entries[Text::Statistics];
    t.derived[Derived::MainRxSpinEdit3Hint] = t.timeLimitHint;
    t.derived[Derived::EditorFileSaveItemCaption] = t.entries[Text::Save];
    t.derived[Derived::EditorFileSaveAsItemCaption] = t.entries[Text::SaveAs];
    t.derived[Derived::EditorFileExitItemCaption] = t.entries[Text::Exit];
    t.derived[Derived::EditorPrintBtnHint] = lineText(Line::EditorFilePrintItemCaption);
    t.derived[Derived::EditorFindBtnHint] = lineText(Line::EditorEditFindItemCaption);
    t.derived[Derived::EditorEditUndoItemHint] = lineText(Line::EditorUndoText);
    t.derived[Derived::EditorRedoBtnHint] = lineText(Line::EditorRedoText);
    t.derived[Derived::EditorProtectedIteHint] = lineText(Line::EditorProtectedItemCaption);
    t.derived[Derived::EditorDisabledHint] = lineText(Line::EditorDisabledItemCaption);
    t.derived[Derived::EditorHiddenHint] = lineText(Line::EditorHiddenItemCaption);
    t.derived[Derived::PageSetupLabel4Caption] = t.entries[Text::IndentLeft];
    t.derived[Derived::PageSetupLabel5Caption] = t.entries[Text::IndentRight];
    // Emitted once the derived slots are copied, so receivers never see derived texts left over
    // from the previous set.
    emit notifier()->applied();
}

// Picks one of two literal strings by the current set. Only German selects the German string, so
// under a language file the English string is returned.
QString InterfaceTexts::byLanguage(const char16_t *english, const char16_t *german)
{
    return QString::fromUtf16(texts().set == TextSet::German ? german : english);
}

// Built-in German entry i, converted from german::entry; applyBuiltIn calls it for indices 0 to
// Count - 1.
QString InterfaceTexts::german(int i)
{
    return QString::fromUtf16(german::entry(i));
}

// English derived text by Derived index, read from the table rather than the store, so it is
// unaffected by whatever was applied.
QString InterfaceTexts::englishDerived(int which)
{
    return (which >= 0 && which < Derived::Count) ? QString::fromUtf16(kEnglishDerived[which]) : QString();
}

QString InterfaceTexts::germanDerived(int which)
{
    return QString::fromUtf16(german::derived(which));
}

// Numbered like spellText but read from the English table rather than the store;
// applyLanguageLines checks each file text against these.
QString InterfaceTexts::englishSpell(int number)
{
    return (number >= 1 && number <= SpellTextCount) ? QString::fromUtf16(kEnglishSpell[number - 1]) : QString();
}

QString InterfaceTexts::germanSpell(int number)
{
    return QString::fromUtf16(german::spell(number));
}

// Maps a spell text number to its language-file line: 1 gives 18, 7 gives 24, 9 gives 26 and 26
// gives 43. It returns -1 for 8, which has no line of its own, and for numbers outside 1 to 26.
int InterfaceTexts::spellLine(int number)
{
    if (number < 1 || number > SpellTextCount || number == 8)
        return -1;
    // Line 25 between texts 7 and 9 is the time-limit hint, so one offset serves both runs.
    return 17 + number;
}

// The same test that checkedAgainst applies, for callers outside this file; swapping the arguments
// gives the same result.
bool InterfaceTexts::samePlaceholders(const QString &english, const QString &translated)
{
    return placeholders(english) == placeholders(translated);
}

// English line text from the tables rather than the store. It is the reference for checking
// language-file lines, and applyBuiltIn fills the English set with it.
QString InterfaceTexts::englishLine(int line)
{
    if (line == Line::TimeLimitSpinHint)
        return QString::fromUtf16(kEnglishDerived[Derived::MainRxSpinEdit3Hint]);
    if (line >= Line::First && line <= Line::Last)
        return QString::fromUtf16(kEnglishLines[line - Line::First]);
    return {};
}

// The German counterpart of englishLine. The time-limit hint comes from german::derived, just as
// the English one comes from the derived table; other lines in range come from german::line, and
// any number outside gives an empty string.
QString InterfaceTexts::germanLine(int line)
{
    if (line == Line::TimeLimitSpinHint)
        return QString::fromUtf16(german::derived(Derived::MainRxSpinEdit3Hint));
    return (line >= Line::First && line <= Line::Last) ? QString::fromUtf16(german::line(line)) : QString();
}

// Builds the output by copying the literal text between matches and replacing each match in turn:
// "%%" becomes "%", and any other match takes the next value. With values "7" and "12", "Line: %3d
// Col: %3d" gives "Line:   7  Col:  12". Only %s, %.*s, %d and %Nd are recognised; other
// conversions such as "%x" stay in the output as written.
QString InterfaceTexts::format(const QString &pattern, const QStringList &values)
{
    // Placeholders are taken by position and never beyond the values given, so a language file
    // whose text holds more or other placeholders than the English one cannot make the program
    // read what is not there.
    static const QRegularExpression placeholder(QStringLiteral("%(?:\\.\\*s|(\\d*)d|s|%)"));
    QString out;
    qsizetype from = 0;
    // Index of the next value to use; it advances on every match other than "%%", even past the
    // end of values.
    qsizetype next = 0;
    auto it = placeholder.globalMatch(pattern);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        // Literal text between the previous match, or the start, and this match.
        out += pattern.mid(from, m.capturedStart() - from);
        from = m.capturedEnd();
        if (m.captured() == QLatin1String("%%")) {
            out += QLatin1Char('%');
            continue;
        }
        // A placeholder with no value left becomes empty, and any values beyond the last
        // placeholder are ignored.
        QString value = next < values.size() ? values.at(next) : QString();
        ++next;
        // For %Nd the value is padded on the left with blanks to N characters. rightJustified does
        // not truncate by default, so "1234" under %3d stays "1234". A "%.*s" match gets its value
        // unchanged, with no precision applied.
        if (!m.captured(1).isEmpty())
            value = value.rightJustified(m.captured(1).toInt(), QLatin1Char(' '));
        out += value;
    }
    // The tail after the last match, or the whole pattern when nothing matched.
    out += pattern.mid(from);
    return out;
}

// A single notifier for all apply functions, created on the first call and kept until the program
// exits; receivers connect to its applied signal to learn when the texts change.
TextsNotifier *InterfaceTexts::notifier()
{
    static TextsNotifier n;
    return &n;
}

// English entry i from the table, or an empty string outside 0 to Count - 1. applyLanguageLines
// checks each file entry against it and takes the readme name from it.
QString InterfaceTexts::english(int i)
{
    return (i >= 0 && i < Count) ? QString::fromUtf16(kEnglish[i]) : QString();
}

} // namespace examora::base
