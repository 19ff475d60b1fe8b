#pragma once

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
 * The program-wide interface text table: entries 0 to 140 (0 the help file name, 1 the readme file
 * name, the rest messages, labels and hints). Code reads an entry at the moment it shows the text,
 * so a language applied later changes every later message. One table per process.
 */
class InterfaceTexts
{
public:
    static constexpr int Count = Text::PageNo + 1;

    /** The text of entry i in the set now in force; empty for numbers outside 0..140. */
    static QString text(int i);
    /** Replaces one entry (a language file fills them one for one). */
    static void setText(int i, const QString &text);
    /** Puts the built-in English set in force. */
    static void applyEnglish();
    /** The built-in English text of entry i, whatever set is in force. */
    static QString english(int i);
};

} // namespace examora::base
