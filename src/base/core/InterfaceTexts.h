#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

namespace examora::base {

/**
 * Every entry of the interface text table by what it says or where it stands; windows, messages and
 * the terminal quiz name entries only through these.
 */
namespace Text {
enum : int
{
    HelpFile = 0,
    ReadmeFile = 1,
    Reserved2 = 2,
    ResultsTable = 3,
    Paragraph = 4,
    LineColumn = 5,
    SaveChangesTo = 6,
    TextNotFound = 7,
    Indent = 8,
    IndentLeft = 9,
    IndentRight = 10,
    FirstLine = 11,
    SpaceBefore = 12,
    SpaceAfter = 13,
    LineSpacing = 14,
    Spacing = 15,
    Alignment = 16,
    AlignLeft = 17,
    AlignRight = 18,
    AlignCenter = 19,
    Cancel = 20,
    TrainingRecordMemory = 21,
    NameFileTable = 22,
    DateStateTable = 23,
    TraineeNames = 24,
    QuestionnaireFileName = 25,
    Date = 26,
    TimeSeconds = 27,
    NoSolved = 28,
    NoOfMistakes = 29,
    Finished = 30,
    FirstRecord = 31,
    PriorRecord = 32,
    NextRecord = 33,
    LastRecord = 34,
    DeleteRecord = 35,
    NoValidQuestionnaire = 36,
    TheFile = 37,
    HasBeenChanged = 38,
    ExistsAlready = 39,
    ComposeCaption = 40,
    Title = 41,
    Author = 42,
    Question = 43,
    AnswerSpaced = 44,
    AnswerText = 45,
    Explanation = 46,
    Answer = 47,
    QuestionNo = 48,
    UndoHint = 49,
    NumberOfQuestions = 50,
    MaintainOrder = 51,
    CorrectLabel = 52,
    NotButton = 53,
    NotTwiceTheSame = 54,
    AuthorisationDenied = 55,
    HintCaption = 56,
    AnswerTextHint = 57,
    HintHint = 58,
    ExplanationHint = 59,
    OrderHint = 60,
    NotMultipleChoiceHint = 61,
    NewFile = 62,
    OpenFile = 63,
    MergeHint = 64,
    SaveAs = 65,
    Save = 66,
    NormalFontHint = 67,
    GreekFontHint = 68,
    HebrewFontHint = 69,
    OwnFontHint = 70,
    SelectOwnFont = 71,
    SpellCheckHint = 72,
    SpellCheckCompleted = 73,
    LanguageName = 74,
    SpellCheckLanguage = 75,
    Exit = 76,
    ShowResultsTable = 77,
    ShowAnswerHint = 78,
    ShowAnswerCaption = 79,
    PleaseSolve = 80,
    Of = 81,
    Questions = 82,
    TimeElapsed = 83,
    Player = 84,
    WhatsYourName = 85,
    Welcome = 86,
    TrainingRecordError = 87,
    EmptyQuestionDeleted = 88,
    Correct = 89,
    KnowMore = 90,
    Congratulation = 91,
    Yes = 92,
    IsCorrect = 93,
    Reserved94 = 94,
    FirstQuestion = 95,
    LastQuestion = 96,
    Or = 97,
    ResizeQuestion = 98,
    QuestionHint = 99,
    InterchangeHint = 100,
    CannotInterchange = 101,
    Reserved102 = 102,
    ShortcutKeysHint = 103,
    ZoomWindowHint = 104,
    CopyQuestionHint = 105,
    PasteQuestionHint = 106,
    DeleteQuestionHint = 107,
    InsertQuestionHint = 108,
    NoQuestionInFile = 109,
    Statistics = 110,
    NumberOfExercises = 111,
    NetworkLocalShare = 112,
    IncorrectlyAnswered = 113,
    NoValidDirectory = 114,
    ServerConnectionFailed = 115,
    FileNotFound = 116,
    DatabaseRestructured = 117,
    DatabaseBusyCloseApplications = 118,
    CreateDirectories = 119,
    CannotCreateDirectory = 120,
    DatabaseBusyTryAgain = 121,
    NewerSystemFile = 122,
    NewerSystemFileVersion = 123,
    Continue = 124,
    OnlyLocally = 125,
    IdNumber = 126,
    NoValidLanguageFile = 127,
    ImportSelectedHint = 128,
    SelectTallyrixFolder = 129,
    ResetSelectionHint = 130,
    SkipCaption = 131,
    SkipHint = 132,
    TimeLimit = 133,
    ExportCsvHint = 134,
    SelectCsvFolder = 135,
    ImportCsvHint = 136,
    Zoom = 137,
    Reserved138 = 138,
    DataSheet = 139,
    PageNo = 140,
};
} // namespace Text

/**
 * The control texts and further program-wide texts by the language-file line that carries them
 * (44 to 225, and 25 for the time-limit box). Names say window, control and kind.
 */
namespace Line {
enum : int
{
    TimeLimitSpinHint = 25,
    ChoiceWindowCaption = 44,
    MainQuizbeginnenCaption = 45,
    MainQuizerstellenCaption = 46,
    MainKnowledgeCaption = 47,
    MainKnowledgeHint = 48,
    EditorFilePrintItemCaption = 49,
    MainEistellungenCaption = 50,
    MainTonein1Caption = 51,
    MainUebungsdatenCaption = 52,
    MainFensterCaption = 53,
    MainNebeneinander1Caption = 54,
    MainKaskade1Caption = 55,
    MainSymboleanordnen1Caption = 56,
    MainHelp1Hint = 57,
    MainUebungsdatenHint = 58,
    MainCasesensitive1Caption = 59,
    MainCasesensitive1Hint = 60,
    MainTimelimit1Hint = 61,
    MainMogelnverhindern1Caption = 62,
    MainMogelnverhindern1Hint = 63,
    Reserved64 = 64,
    Reserved65 = 65,
    ResultsPrintButtonHint = 66,
    ResultsExportButtonHint = 67,
    ResultsCloseButtonHint = 68,
    ResultsComboBox1Hint = 69,
    ResultsWindowHint = 70,
    ResultsColumn0Title = 71,
    ResultsColumn1Title = 72,
    ResultsColumn2Title = 73,
    EditorFileNewItemCaption = 74,
    ChoiceCancelHint = 75,
    ChoiceFehlerLabelCaption = 76,
    ChoiceComboBoxLabel1Caption = 77,
    PasswordLabel1Caption = 78,
    PasswordLabel2Caption = 79,
    PasswordWindowHint = 80,
    ZoomRxRichMemoHint = 81,
    EditorFileMenuCaption = 82,
    EditorFileOpenItemCaption = 83,
    EditorFileSaveSelItemCaption = 84,
    EditorQuizFileffnen1Caption = 85,
    EditorQuizFileffnen1Hint = 86,
    EditorQopenBtnHint = 87,
    EditorFileSaveItemHint = 88,
    EditorFileSaveAsItemHint = 89,
    EditorFileSaveSelItemHint = 90,
    EditorFilePrintItemHint = 91,
    EditorFileExitItemHint = 92,
    EditorEditMenuCaption = 93,
    EditorUndoText = 94,
    EditorRedoText = 95,
    EditorEditCutItemCaption = 96,
    EditorEditCopyItemCaption = 97,
    EditorEditPasteItemCaption = 98,
    EditorEditPasteSpecialCaption = 99,
    EditorEditSelectAllItemCaption = 100,
    EditorEditFindItemCaption = 101,
    EditorEditFindNextItemCaption = 102,
    EditorEditReplaceItemCaption = 103,
    EditorEditObjPropsItemCaption = 104,
    EditorEditRedoItemHint = 105,
    EditorEditCutItemHint = 106,
    EditorEditCopyItemHint = 107,
    EditorEditPasteItemHint = 108,
    EditorEditPasteSpecialHint = 109,
    EditorEditSelectAllItemHint = 110,
    EditorEditFindItemHint = 111,
    EditorEditReplaceItemHint = 112,
    EditorEditObjPropsItemHint = 113,
    EditorInsertMenuCaption = 114,
    EditorInsertObjectItemCaption = 115,
    EditorInsertImageItemCaption = 116,
    EditorInsertObjectItemHint = 117,
    EditorInsertImageItemHint = 118,
    EditorFormatFontItemCaption = 119,
    EditorFormatParagraphItemCaption = 120,
    EditorProtectedItemCaption = 121,
    EditorDisabledItemCaption = 122,
    EditorHiddenItemCaption = 123,
    EditorProtectedIteCaption = 124,
    EditorDisabledCaption = 125,
    EditorHiddenCaption = 126,
    EditorBoldBtnHint = 127,
    EditorItalicBtnHint = 128,
    EditorBoldBtnCaption = 129,
    EditorItalicBtnCaption = 130,
    EditorUnderlineBtnHint = 131,
    EditorColorBtnHint = 132,
    EditorBackgroundBtnHint = 133,
    EditorLeftBtnHint = 134,
    EditorCenterBtnHint = 135,
    EditorRightBtnHint = 136,
    EditorSuperscriptBtnHint = 137,
    EditorSubscriptBtnHint = 138,
    EditorBulletsBtnHint = 139,
    EditorUnderlineBtnCaption = 140,
    EditorFormatMenuCaption = 141,
    MainNetz1Hint = 142,
    MainPack1Caption = 143,
    MainStatistik1Hint = 144,
    MainNetz1Caption = 145,
    MainPack1Hint = 146,
    ResultsLabel2Caption = 147,
    ResultsLabel3Caption = 148,
    ResultsDateEdit1Hint = 149,
    ResultsDateEdit2Hint = 150,
    StatisticsPrintButtonHint = 151,
    StatisticsExportButtonHint = 152,
    StatisticsZoomButtonHint = 153,
    StatisticsDBChart1Hint = 154,
    StatisticsColumn0Title = 155,
    StatisticsColumn1Title = 156,
    StatisticsColumn2Title = 157,
    StatisticsChartBottomAxisTitle = 158,
    NetworkWindowCaption = 159,
    NetworkButton1Caption = 160,
    NetworkWindowHint = 161,
    NetworkLabel1Caption = 162,
    MainStretch1Caption = 163,
    MainNoimage1Caption = 164,
    MainLoadimage1Caption = 165,
    MainBackground1Hint = 166,
    MainAllowskip1Caption = 167,
    MainAllowskip1Hint = 168,
    MainNofeedback1Caption = 169,
    MainNofeedback1Hint = 170,
    HtmlRecognitionOnHint = 171,
    HtmlRecognitionOffHint = 172,
    HtmlFormattingOffHint = 173,
    HtmlFormattingOnHint = 174,
    ChoiceAllButtonCaption = 175,
    ChoiceAllButtonHint = 176,
    MainNoResultstable1Caption = 177,
    MainNoResultstable1Hint = 178,
    ResultsReportButtonHint = 179,
    EditorPrintersetup1Caption = 180,
    PageSetupWindowCaption = 181,
    EditorPagesetup1Hint = 182,
    PageSetupLabel1Caption = 183,
    PageSetupLabel2Caption = 184,
    PageSetupLabel3Caption = 185,
    EditorSpell1Caption = 186,
    EditorNumberingStartEditHint = 187,
    ZoomSpeedButton1Hint = 188,
    ZoomSpeedButton2Hint = 189,
    ComposerToolButton29Hint = 190,
    ZoomUnicodeLostWarning = 191,
    EditorPageRangeAll = 192,
    EditorPageRangeOdd = 193,
    EditorPageRangeEven = 194,
    EditorPageNo1Hint = 195,
    PreviewToolButton7Hint = 196,
    PreviewToolButton8Hint = 197,
    PreviewToolButton11Hint = 198,
    PreviewToolButton12Hint = 199,
    PreviewPanel1Hint = 200,
    PreviewComboBox1Hint = 201,
    EditorPreviewButtonHint = 202,
    EditorWYSIWYG1Hint = 203,
    EditorFormFeed1Caption = 204,
    EditorFormFeed1Hint = 205,
    EditorQuizToCards2Caption = 206,
    EditorQuizToCards2Hint = 207,
    ComposerToolButton30Hint = 208,
    ComposerAll1Caption = 209,
    ComposerQuestions1Caption = 210,
    ComposerAnswers1Caption = 211,
    ComposerAll1Hint = 212,
    ComposerQuestions1Hint = 213,
    ComposerAnswers1Hint = 214,
    ComposerHint1Caption = 215,
    ComposerHint1Hint = 216,
    MainMixAnswers1Caption = 217,
    MainMixAnswers1Hint = 218,
    SaveAndLockHint = 219,
    PackageLabel1Caption = 220,
    PackageCheckBox8Caption = 221,
    PackageCheckBox1Hint = 222,
    MainNoexpl1Caption = 223,
    MainNoexpl1Hint = 224,
    MainAUTOIDNo1Hint = 225,
};
constexpr int First = ChoiceWindowCaption;
constexpr int Last = MainAUTOIDNo1Hint;
} // namespace Line

/**
 * Texts that a language file takes from entries or other lines, while the built-in sets give them
 * texts of their own.
 */
namespace Derived {
enum : int
{
    MainEExitCaption,
    MainQuizbeginnenHint,
    MainQuizerstellenHint,
    MainTonein1Hint,
    MainHilfeCaption,
    MainRList1Caption,
    MainStatistik1Caption,
    MainRxSpinEdit3Hint,
    EditorFileSaveItemCaption,
    EditorFileSaveAsItemCaption,
    EditorFileExitItemCaption,
    EditorPrintBtnHint,
    EditorFindBtnHint,
    EditorEditUndoItemHint,
    EditorRedoBtnHint,
    EditorProtectedIteHint,
    EditorDisabledHint,
    EditorHiddenHint,
    PageSetupLabel4Caption,
    PageSetupLabel5Caption,
    Count
};
} // namespace Derived

/** The set of texts in force. */
enum class TextSet
{
    English,
    German,
    LanguageFile,
};

/** Tells the windows that stay open that another set of texts is in force. */
class TextsNotifier : public QObject
{
    Q_OBJECT

signals:
    void applied();
};

/**
 * The program-wide interface text table: entries 0 to 140 (0 the help file name, 1 the readme file
 * name, the rest messages, labels and hints), the control texts by language-file line, the derived
 * texts and the spell-check dialog's texts. Code reads a text at the moment it shows it, so a
 * language applied later changes every later message; windows that stay open listen to
 * notifier()->applied() and take their texts again. One table per process.
 */
class InterfaceTexts
{
public:
    static constexpr int Count = Text::PageNo + 1;
    /** Lines of a language file. */
    static constexpr int LanguageFileLines = 368;
    /** The spell-check dialog's texts are numbered 1 to 26. */
    static constexpr int SpellTextCount = 26;

    /** The text of entry i in the set now in force; empty for numbers outside 0..140. */
    static QString text(int i);
    /** Replaces one entry. */
    static void setText(int i, const QString &text);
    /** The control text of a language-file line (Line::...) in force; empty for other numbers. */
    static QString line(int line);
    /** A derived text (Derived::...) in force. */
    static QString derived(int which);
    /** Spell-check dialog text 1..26 in force. */
    static QString spellText(int number);
    /** The set now in force. */
    static TextSet set();

    /** Puts the built-in English set in force and tells the listeners. */
    static void applyEnglish();
    /** Puts the built-in German set in force and tells the listeners. */
    static void applyGerman();
    /**
     * Puts the texts of a language file's lines in force (the caller checked that it is one); a text
     * whose placeholders differ from the English text's keeps the English text. Tells the listeners.
     */
    static void applyLanguageLines(const QStringList &lines);

    /**
     * For the program's texts beyond the catalogue (a language file has no line for them): the
     * German text while the German set is in force, else the English one.
     */
    static QString byLanguage(const char16_t *english, const char16_t *german);

    /** The built-in English text of entry i, whatever set is in force. */
    static QString english(int i);
    /** The built-in German text of entry i. */
    static QString german(int i);
    /** The built-in texts of a language-file line (Line::..., 25 and 44 to 225). */
    static QString englishLine(int line);
    static QString germanLine(int line);
    /** The built-in derived texts (Derived::...). */
    static QString englishDerived(int which);
    static QString germanDerived(int which);
    /** The spell checker's own English and German texts 1..26. */
    static QString englishSpell(int number);
    static QString germanSpell(int number);
    /** The language-file line of spell text 1..26; -1 for text 8, which a language file takes from entry 20. */
    static int spellLine(int number);
    /**
     * Whether a translation holds the same placeholders as the English text, in the same order; any
     * printf conversion counts, so "%n" or "%x" in a translation makes it differ.
     */
    static bool samePlaceholders(const QString &english, const QString &translated);

    /**
     * Fills the placeholders of a text ("%s", "%d", "%3d", "%.*s") in their order with the given
     * values, never reading more values than given: a language file cannot make a message read
     * what is not there.
     */
    static QString format(const QString &pattern, const QStringList &values);

    /** Emits applied() after every set is put in force. */
    static TextsNotifier *notifier();
};

} // namespace examora::base
