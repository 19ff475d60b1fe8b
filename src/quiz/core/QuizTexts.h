#pragma once

#include "base/core/InterfaceTexts.h"

#include <QDateTime>
#include <QString>

namespace examora::quiz {

/** The interface text entries the quiz windows show, by what they are. */
namespace Text {
enum : int
{
    Cancel = 20,
    Date = 26,
    NoSolved = 28,
    NoValidQuestionnaire = 36,
    Title = 41,
    Author = 42,
    Question = 43,
    Answer = 47,
    HintCaption = 56,
    HintHint = 58,
    OpenFile = 63,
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
    Or = 97,
    ResizeQuestion = 98,
    NoQuestion = 109,
    FileNotFound = 116,
    Continue = 124,
    IdNumber = 126,
    SkipCaption = 131,
    SkipHint = 132,
    TimeLimit = 133,
    Zoom = 137,
};
} // namespace Text

/** The entry now in force. */
inline QString text(int entry)
{
    return base::InterfaceTexts::text(entry);
}

/** A date and time in the system's short date and long time format (without a time zone). */
QString shortDateLongTime(const QDateTime &when);

/** The dates of the repetition dialog: "ddd dd. MMM yyyy, hh:mm" in the system's language. */
QString exerciseDate(const QDateTime &when);

} // namespace examora::quiz
