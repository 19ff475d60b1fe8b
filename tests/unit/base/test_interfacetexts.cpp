/*
 * Tests InterfaceTexts, which holds the interface texts in four tables (entries, control lines,
 * derived texts and spell texts) and switches them between an English set, a German set and a set
 * read from a language file. init restores English before each test, since the texts in force are
 * shared state that every test changes. The tests check that the German tables are complete and
 * keep each English text's shape, and that applying a set changes what the lookups return and
 * signals once. They also check that each file line lands in its own text, and that a translation
 * with other placeholders falls back to English while blanks and empty lines are kept as read.
 */
#include <functional>

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include "base/core/InterfaceTexts.h"
#include "common/TranslationShape.h"

namespace Derived = examora::base::Derived;
using examora::base::InterfaceTexts;
using examora::base::TextSet;
using translation::shapeProblem;
namespace Line = examora::base::Line;
namespace Text = examora::base::Text;

namespace {

/** A language file's 368 lines, each line "L<n>" unless set otherwise. */
QStringList markedLines(const QMap<int, QString> &overrides = {})
{
    QStringList lines;
    for (int n = 0; n < InterfaceTexts::LanguageFileLines; ++n)
        lines << overrides.value(n, QStringLiteral("L%1").arg(n));
    return lines;
}

/** The same file with entry i's line holding text. */
QStringList withEntry(int entry, const QString &text)
{
    return markedLines({{entry + 227, text}});
}

// One table's English and German lookups over the inclusive range first..last.
struct Table
{
    int first;
    int last;
    std::function<QString(int)> english;
    std::function<QString(int)> german;
};

} // namespace

class TestInterfaceTexts : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test function, so each test starts from the English set whatever the one
    // before applied.
    void init() { InterfaceTexts::applyEnglish(); }

    // Every German text exists and keeps the English one's placeholders, hint split, accelerator and
    // blanks at the ends, table by table.
    void germanSetCoversEveryTable_data()
    {
        QTest::addColumn<int>("table");
        QTest::newRow("entries") << 0;
        QTest::newRow("control lines") << 1;
        QTest::newRow("derived texts") << 2;
        QTest::newRow("spell texts") << 3;
    }
    void germanSetCoversEveryTable()
    {
        QFETCH(int, table);
        // Indexed by the data row's table number. Spell texts run from 1 to SpellTextCount,
        // control lines from Line::First to Line::Last, and the other two tables from 0 to Count -
        // 1.
        const Table tables[] = {
            {0, InterfaceTexts::Count - 1, InterfaceTexts::english, InterfaceTexts::german},
            {Line::First, Line::Last, InterfaceTexts::englishLine, InterfaceTexts::germanLine},
            {0, Derived::Count - 1, InterfaceTexts::englishDerived, InterfaceTexts::germanDerived},
            {1, InterfaceTexts::SpellTextCount, InterfaceTexts::englishSpell, InterfaceTexts::germanSpell},
        };
        const Table &t = tables[table];
        int differing = 0;
        for (int i = t.first; i <= t.last; ++i) {
            const QString english = t.english(i);
            const QString german = t.german(i);
            // An empty result means the German text keeps the English one's shape; otherwise the
            // description is reported with the number and both texts.
            const QString problem = shapeProblem(english, german);
            if (!problem.isEmpty())
                QFAIL(qPrintable(QStringLiteral("%1: %2 (\"%3\" / \"%4\")").arg(i).arg(problem, english, german)));
            if (english != german)
                ++differing;
        }
        // A table still holding the English texts is no translation.
        QVERIFY(differing > (t.last - t.first) / 2);
    }

    // Applying the German set puts German texts in every table; English puts them back.
    void germanSetInForce_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("german");
        QTest::addColumn<QString>("english");
        QTest::newRow("help file") << "entry" << int(Text::HelpFile) << "ExamoraDe.hlp"
                                   << "ExamoraEn.hlp";
        QTest::newRow("readme") << "entry" << int(Text::ReadmeFile) << "ReadMeDeP.rtf"
                                << "ReadMeEnP.rtf";
        QTest::newRow("results table") << "entry" << int(Text::ResultsTable) << "Rangliste"
                                       << "Results table";
        QTest::newRow("statistics") << "entry" << int(Text::Statistics) << "Statistik"
                                    << "Statistics";
        QTest::newRow("no questionnaire")
            << "entry" << int(Text::NoValidQuestionnaire) << "Dies ist kein gültiges Questionnaire!"
            << "This is no valid questionnaire!";
        QTest::newRow("incorrectly answered")
            << "entry" << int(Text::IncorrectlyAnswered) << "FALSCH BEANTWORTETE FRAGEN"
            << "INCORRECTLY ANSWERED QUESTIONS";
        QTest::newRow("start quiz") << "line" << int(Line::MainQuizbeginnenCaption) << "&Quiz starten"
                                    << "Start &Quiz";
        QTest::newRow("create quiz") << "line" << int(Line::MainQuizerstellenCaption) << "Quiz &erstellen"
                                     << "&Create a Quiz";
        QTest::newRow("knowledge") << "line" << int(Line::MainKnowledgeCaption) << "Erklärungen etc. &öffnen"
                                   << "Open &knowledge etc.";
        QTest::newRow("options") << "line" << int(Line::MainEistellungenCaption) << "&Einstellungen"
                                 << "&Options";
        QTest::newRow("sound") << "line" << int(Line::MainTonein1Caption) << "&Ton ein"
                               << "&Sound";
        QTest::newRow("case") << "line" << int(Line::MainCasesensitive1Caption) << "&Gross/Kleinschreibung"
                              << "&Case sensitive";
        QTest::newRow("allow skipping") << "line" << int(Line::MainAllowskip1Caption) << "Überspringen erlaubt"
                                        << "Allow skipping";
        QTest::newRow("mix answers") << "line" << int(Line::MainMixAnswers1Caption) << "Antworten mischen"
                                     << "Mix answers";
        QTest::newRow("no feedback") << "line" << int(Line::MainNofeedback1Caption) << "Keine Rückmeldungen"
                                     << "No feedback";
        QTest::newRow("no explanations") << "line" << int(Line::MainNoexpl1Caption) << "Keine Erklärungen"
                                         << "No explanations";
        QTest::newRow("no results table") << "line" << int(Line::MainNoResultstable1Caption) << "Keine Rangliste"
                                          << "No results table";
        QTest::newRow("prevent cheating") << "line" << int(Line::MainMogelnverhindern1Caption) << "&Mogeln verhindern"
                                          << "&Prevent cheating";
        QTest::newRow("memory") << "line" << int(Line::MainUebungsdatenCaption) << "&Übungsdaten"
                                << "&Memory";
        QTest::newRow("network") << "line" << int(Line::MainNetz1Caption) << "&Netzwerkeinstellungen"
                                 << "&Network settings";
        QTest::newRow("restructure") << "line" << int(Line::MainPack1Caption) << "Datenbank &restrukturieren"
                                     << "&Restructure database";
        QTest::newRow("window") << "line" << int(Line::MainFensterCaption) << "&Fenster"
                                << "&Window";
        QTest::newRow("tile") << "line" << int(Line::MainNebeneinander1Caption) << "&Nebeneinander"
                              << "&Tile";
        QTest::newRow("cascade") << "line" << int(Line::MainKaskade1Caption) << "&Kaskade"
                                 << "&Cascade";
        QTest::newRow("arrange") << "line" << int(Line::MainSymboleanordnen1Caption) << "&Symbole anordnen"
                                 << "&Arrange All";
        QTest::newRow("stretch") << "line" << int(Line::MainStretch1Caption) << "Strecken"
                                 << "Stretch";
        QTest::newRow("no image") << "line" << int(Line::MainNoimage1Caption) << "Kein Bild"
                                  << "No image";
        QTest::newRow("load image") << "line" << int(Line::MainLoadimage1Caption) << "Bild laden"
                                    << "Load image";
        QTest::newRow("% correct") << "line" << int(Line::ResultsColumn2Title) << "% richtig"
                                   << "% correct";
        QTest::newRow("from") << "line" << int(Line::ResultsLabel2Caption) << " vom "
                              << " from ";
        QTest::newRow("to") << "line" << int(Line::ResultsLabel3Caption) << " bis "
                            << " to ";
        QTest::newRow("odd pages") << "line" << int(Line::EditorPageRangeOdd) << "Ungerade Seiten"
                                   << "Odd Pages";
        QTest::newRow("no more questions") << "line" << int(Line::MainNoexpl1Hint) << "Keine Fragen mehr: \""
                                           << "No more questions\"";
        QTest::newRow("auto ID format") << "line" << int(Line::MainAUTOIDNo1Hint) << "%.*s automatisch einfügen!"
                                        << "Insert %.*s automatically!";
        QTest::newRow("time-limit hint") << "line" << int(Line::TimeLimitSpinHint) << "Zeitlimite in Min"
                                         << "Time limit in Min";
        QTest::newRow("exit") << "derived" << int(Derived::MainEExitCaption) << "&Schliessen"
                              << "&Exit";
        QTest::newRow("help") << "derived" << int(Derived::MainHilfeCaption) << "&Hilfe"
                              << "&Help";
        QTest::newRow("results menu") << "derived" << int(Derived::MainRList1Caption) << "&Rangliste"
                                      << "&Results table";
        QTest::newRow("statistics menu") << "derived" << int(Derived::MainStatistik1Caption) << "S&tatistik"
                                         << "S&tatistics";
        QTest::newRow("spell variants") << "spell" << 1 << "&Varianten"
                                        << "&Variants";
        QTest::newRow("spell cancel") << "spell" << 8 << "&Abbrechen"
                                      << "Ca&ncel";
        QTest::newRow("spell error") << "spell" << 22 << "Rechtschreibung Fehler No %d"
                                     << "Spelling error No %d";
    }
    void germanSetInForce()
    {
        QFETCH(QString, kind);
        QFETCH(int, number);
        QFETCH(QString, german);
        QFETCH(QString, english);
        // Reads the text under test from the table named by kind; any kind other than entry, line
        // or derived reads a spell text.
        const auto inForce = [&] {
            if (kind == QLatin1String("entry"))
                return InterfaceTexts::text(number);
            if (kind == QLatin1String("line"))
                return InterfaceTexts::line(number);
            if (kind == QLatin1String("derived"))
                return InterfaceTexts::derived(number);
            return InterfaceTexts::spellText(number);
        };
        // The spy shows that one applyGerman emits applied exactly once.
        QSignalSpy applied(InterfaceTexts::notifier(), &examora::base::TextsNotifier::applied);
        InterfaceTexts::applyGerman();
        QCOMPARE(applied.size(), 1);
        QCOMPARE(InterfaceTexts::set(), TextSet::German);
        QCOMPARE(inForce(), german);
        // byLanguage returns its second argument under the German set and its first under English.
        QCOMPARE(InterfaceTexts::byLanguage(u"English", u"Deutsch"), QStringLiteral("Deutsch"));
        InterfaceTexts::applyEnglish();
        // Applying English again must bring back the English text of the same entry.
        QCOMPARE(inForce(), english);
        QCOMPARE(InterfaceTexts::byLanguage(u"English", u"Deutsch"), QStringLiteral("English"));
    }

    // Every text comes from its own line of the file: entries from line entry + 227, control texts
    // from their line, spell texts around the time-limit hint, and the derived texts from the
    // entries and lines they repeat.
    void languageLinesFillTheirTargets()
    {
        // German is applied first; ReadmeFile below still shows the English name, so texts the
        // file does not supply come from English, not from the set in force before.
        InterfaceTexts::applyGerman();
        InterfaceTexts::applyLanguageLines(markedLines());
        QCOMPARE(InterfaceTexts::set(), TextSet::LanguageFile);
        QCOMPARE(InterfaceTexts::text(Text::HelpFile), QStringLiteral("L12"));
        QCOMPARE(InterfaceTexts::text(Text::ReadmeFile), QStringLiteral("ReadMeEnP.rtf"));
        // A text with placeholders keeps its English one, as "L<n>" holds none.
        const auto expected = [](int line, const QString &english) {
            const QString marked = QStringLiteral("L%1").arg(line);
            return InterfaceTexts::samePlaceholders(english, marked) ? marked : english;
        };
        // Entries from Reserved2 on follow the entry + 227 rule; expected keeps the English text
        // whenever that has placeholders, since "L<n>" holds none.
        for (int i = Text::Reserved2; i < InterfaceTexts::Count; ++i)
            QCOMPARE(InterfaceTexts::text(i), expected(i + 227, InterfaceTexts::english(i)));
        // Control lines are read from the line with their own number.
        for (int line = Line::First; line <= Line::Last; ++line)
            QCOMPARE(InterfaceTexts::line(line), expected(line, InterfaceTexts::englishLine(line)));
        QCOMPARE(InterfaceTexts::line(Line::TimeLimitSpinHint), QStringLiteral("L25"));
        for (int n = 1; n <= 7; ++n)
            QCOMPARE(InterfaceTexts::spellText(n), QStringLiteral("L%1").arg(17 + n));
        QCOMPARE(InterfaceTexts::spellText(8), InterfaceTexts::text(Text::Cancel));
        for (int n = 9; n <= InterfaceTexts::SpellTextCount; ++n)
            QCOMPARE(InterfaceTexts::spellText(n), expected(17 + n, InterfaceTexts::englishSpell(n)));

        // Each derived text repeats another text's line, so its value is that line's mark: "L303"
        // is entry 76's line (76 + 227) and serves both exit captions, and "L25" is the time-limit
        // hint's line.
        const QList<std::pair<int, QString>> derived = {
            {Derived::MainEExitCaption, "L303"},          {Derived::MainQuizbeginnenHint, "L45"},
            {Derived::MainQuizerstellenHint, "L46"},      {Derived::MainTonein1Hint, "L51"},
            {Derived::MainHilfeCaption, "L57"},           {Derived::MainRList1Caption, "L230"},
            {Derived::MainStatistik1Caption, "L337"},     {Derived::MainRxSpinEdit3Hint, "L25"},
            {Derived::EditorFileSaveItemCaption, "L293"}, {Derived::EditorFileSaveAsItemCaption, "L292"},
            {Derived::EditorFileExitItemCaption, "L303"}, {Derived::EditorPrintBtnHint, "L49"},
            {Derived::EditorFindBtnHint, "L101"},         {Derived::EditorEditUndoItemHint, "L94"},
            {Derived::EditorRedoBtnHint, "L95"},          {Derived::EditorProtectedIteHint, "L121"},
            {Derived::EditorDisabledHint, "L122"},        {Derived::EditorHiddenHint, "L123"},
            {Derived::PageSetupLabel4Caption, "L236"},    {Derived::PageSetupLabel5Caption, "L237"},
        };
        // The list must name every derived text, so none goes unchecked.
        QCOMPARE(derived.size(), int(Derived::Count));
        for (const auto &[which, expected] : derived)
            QCOMPARE(InterfaceTexts::derived(which), expected);
    }

    // A translation whose placeholders differ from the English text's would make a message read
    // values that are not there: such a text keeps the English one, and filling it never fails.
    void foreignPlaceholdersFallBackToEnglish_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("filled");
        // Entry 6's English text, with two blanks before %s, which the rows for entry 6 show
        // whenever their placeholders do not match.
        const QString english6 = QStringLiteral("Save changes to  %s?");
        // Each of these falls back to English for entry 6: four placeholders where English has
        // one, a %n, an unknown %x, a %d in place of %s, or no placeholder at all.
        QTest::newRow("more placeholders")
            << withEntry(6, "%s%s%s%d") << "entry" << 6 << english6 << "Save changes to  a.rtf?";
        QTest::newRow("%n") << withEntry(6, "Speichern %n %s?") << "entry" << 6 << english6
                            << "Save changes to  a.rtf?";
        QTest::newRow("%x") << withEntry(6, "%x %s") << "entry" << 6 << english6 << "Save changes to  a.rtf?";
        QTest::newRow("%d for %s") << withEntry(6, "Speichern %d?") << "entry" << 6 << english6
                                   << "Save changes to  a.rtf?";
        QTest::newRow("placeholder dropped")
            << withEntry(6, "Speichern?") << "entry" << 6 << english6 << "Save changes to  a.rtf?";
        // The same placeholder with other words is kept, blanks included.
        QTest::newRow("same placeholder kept")
            << withEntry(6, "Enregistrer  %s ?") << "entry" << 6 << "Enregistrer  %s ?"
            << "Enregistrer  a.rtf ?";
        // %% starts no placeholder: the text keeps it as read, and format prints it as a single %.
        QTest::newRow("%% is plain text") << withEntry(6, "100%% %s") << "entry" << 6 << "100%% %s"
                                          << "100% a.rtf";
        // Entry 5's %3d placeholders match the English ones, so the translation stays. format puts
        // a.rtf in the first one as is, though it is wider than 3, and fills the second, which
        // gets no value, with three blanks.
        QTest::newRow("width kept") << withEntry(5, "Li: %3d Co: %3d") << "entry" << 5 << "Li: %3d Co: %3d"
                                    << "Li: a.rtf Co:    ";
        // %d against the English %3d counts as a different placeholder, so the English text is
        // shown.
        QTest::newRow("width changed") << withEntry(5, "Li: %d Co: %d") << "entry" << 5 << "Line: %3d  Col: %3d"
                                       << "Line: a.rtf  Col:    ";
        // Congratulation has no placeholders in English, so any placeholder in its translation
        // makes it fall back.
        QTest::newRow("%n in a text without placeholders")
            << withEntry(Text::Congratulation, "Bravo %n") << "entry" << int(Text::Congratulation)
            << "Congratulation, you have answered all questions!"
            << "Congratulation, you have answered all questions!";
        // A % followed by a blank starts no placeholder, so "% juste" is kept and format leaves it
        // unchanged.
        QTest::newRow("a percent sign before a blank is text") << markedLines({{Line::ResultsColumn2Title, "% juste"}})
                                                               << "line" << int(Line::ResultsColumn2Title) << "% juste"
                                                               << "% juste";
        // "%s %d" does not match the English %.*s, which format then fills with the whole of
        // a.rtf.
        QTest::newRow("auto ID format") << markedLines({{Line::MainAUTOIDNo1Hint, "%s %d"}}) << "line"
                                        << int(Line::MainAUTOIDNo1Hint) << "Insert %.*s automatically!"
                                        << "Insert a.rtf automatically!";
        QTest::newRow("time-limit hint") << markedLines({{Line::TimeLimitSpinHint, "%n"}}) << "line"
                                         << int(Line::TimeLimitSpinHint) << "Time limit in Min"
                                         << "Time limit in Min";
        QTest::newRow("spell text 1") << markedLines({{18, "%n"}}) << "spell" << 1 << "&Variants"
                                      << "&Variants";
        QTest::newRow("spell text 22") << markedLines({{39, "Fehler %s"}}) << "spell" << 22 << "Spelling error No %d"
                                       << "Spelling error No a.rtf";
    }
    void foreignPlaceholdersFallBackToEnglish()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, kind);
        QFETCH(int, number);
        QFETCH(QString, shown);
        QFETCH(QString, filled);
        InterfaceTexts::applyLanguageLines(lines);
        // Derived texts are not covered here; any kind but entry or line reads a spell text.
        const QString text = kind == QLatin1String("entry")  ? InterfaceTexts::text(number)
                             : kind == QLatin1String("line") ? InterfaceTexts::line(number)
                                                             : InterfaceTexts::spellText(number);
        QCOMPARE(text, shown);
        // format gets the single value a.rtf; the rows show what each text turns into when
        // placeholders are missing or left over, and that filling never fails.
        QCOMPARE(InterfaceTexts::format(text, {QStringLiteral("a.rtf")}), filled);
    }

    // Texts joined to others keep their blanks; an empty line empties its text.
    void languageLinesKeptAsTheyAre_data()
    {
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("entry");
        QTest::newRow("the file") << 37 + 227 << "Le fichier " << 37;
        QTest::newRow("has been changed") << 38 + 227 << " a été modifié." << 38;
        QTest::newRow("exists") << 39 + 227 << " existe déjà. " << 39;
        QTest::newRow("compose") << 40 + 227 << " - Composer" << 40;
        QTest::newRow("number of questions") << 50 + 227 << "  Nombre : " << 50;
        QTest::newRow("please solve") << 80 + 227 << "Il y en a :  " << 80;
        QTest::newRow("welcome") << 86 + 227 << "Bienvenue " << 86;
        QTest::newRow("yes") << 92 + 227 << "Oui, " << 92;
        QTest::newRow("is correct") << 93 + 227 << " est correct !" << 93;
        QTest::newRow("or") << 97 + 227 << " ou " << 97;
        // An empty line gives an empty text instead of keeping the English one.
        QTest::newRow("empty entry") << 3 + 227 << "" << 3;
        QTest::newRow("empty control text") << int(Line::MainQuizbeginnenCaption) << "" << -1;
        QTest::newRow("empty spell text") << 26 << "" << -2;
    }
    void languageLinesKeptAsTheyAre()
    {
        QFETCH(int, line);
        QFETCH(QString, text);
        QFETCH(int, entry);
        InterfaceTexts::applyLanguageLines(markedLines({{line, text}}));
        // The data row's entry number picks the table: 0 and up is that entry, -1 the control text
        // on the row's line, -2 spell text 9.
        const QString inForce = entry >= 0    ? InterfaceTexts::text(entry)
                                : entry == -1 ? InterfaceTexts::line(line)
                                              : InterfaceTexts::spellText(9);
        QCOMPARE(inForce, text);
    }
};

QTEST_GUILESS_MAIN(TestInterfaceTexts)
#include "test_interfacetexts.moc"
