#pragma once

#include <array>

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include "AnswerChecking.h"
#include "LearnerKey.h"
#include "QuestionTexts.h"

namespace examora::quiz {

/** An earlier exercise offered for repetition: its mistakes and date. */
struct RepetitionEntry
{
    qint64 DatNr = 0;
    qint64 F = 0;
    QDateTime Datum;

    bool operator==(const RepetitionEntry &) const = default;
};

/** What the learner chose in the repetition dialog. */
struct RepetitionChoice
{
    enum class Kind
    {
        NewExercise, ///< Cancel, the close box, or OK without a choice: all questions, ranked
        Exercise,    ///< the wrong questions of one earlier exercise
        All,         ///< all questions plus every question ever answered wrongly
    };

    Kind kind = Kind::NewExercise;
    qint64 DatNr = 0; ///< for Exercise
};

/** Which arrangement of answer controls a question needs. */
enum class AnswerMode
{
    Choice,
    Typed
};

/**
 * The quiz window as the engine sees it: what it shows and what it asks the learner. The engine
 * decides, down to what an answer says and which buttons are usable; a view only draws and collects
 * input (the desktop window, the terminal companion, and the tests' small view). Message boxes do not
 * pass through here: the engine shows them through the process-wide prompter.
 */
class QuizView
{
public:
    virtual ~QuizView() = default;

    /** The window caption: file name, learner key and the program's name. */
    virtual void setCaption(const QString &caption) = 0;
    /** Closes the window; it is freed once the running handler has returned. */
    virtual void closeWindow() = 0;

    /** Fonts back to normal, answer buttons enabled, the typed answer cleared. */
    virtual void resetDisplay() = 0;
    /** Title, author and the questionnaire's font line. */
    virtual void showTitle(const QString &title, const QString &author, const QString &font) = 0;
    /** The question and answers A to D: their lines, the documents those name, and what they say. */
    virtual void showQuestionTexts(const QuestionTexts &texts) = 0;
    /** Shows the controls of one answer mode and hides the other's; answer button i can be used as
     *  usable[i] says. A typed question gets the focus in its field. */
    virtual void showAnswerMode(AnswerMode mode, const std::array<bool, 4> &usable) = 0;
    virtual void markAnswerButton(int i, ButtonMark mark) = 0;
    virtual void setHintEnabled(bool enabled) = 0;
    virtual void setSkipEnabled(bool enabled) = 0;
    virtual void setResultsEnabled(bool enabled) = 0;

    virtual QString typedAnswer() const = 0;
    virtual void setTypedAnswer(const QString &text) = 0;
    /** Puts the focus into the typed-answer field and selects its text. */
    virtual void selectTypedAnswer() = 0;

    virtual void showToSolve(int toSolve) = 0;
    virtual void showAnswered(int answered) = 0;
    virtual void showGauge(const Gauge &gauge) = 0;
    virtual void showElapsed(int seconds) = 0;
    /** The time-limit bar and labels: enabled or not, and the limit in minutes. */
    virtual void showTimeLimit(bool enabled, int minutes) = 0;
    virtual void showLimitProgress(int percent) = 0;

    /**
     * The player dialog: the name box (known names in a list, `defaultName` written in it) and the
     * ID field. There is no cancel: whatever the two fields hold when it closes is the answer, as
     * name + "," + ID.
     */
    virtual QString askPlayer(const QList<KnownName> &knownNames, const QString &defaultName,
                              const QString &defaultId) = 0;
    /** The repetition dialog over the learner's earlier exercises with mistakes or nothing solved. */
    virtual RepetitionChoice chooseRepetition(const QList<RepetitionEntry> &exercises) = 0;

    /** Shows a document in the read-only viewer until the learner closes it. */
    virtual void showDocument(const QString &path) = 0;
    /** Hands a document to the program the desktop associates with it. */
    virtual void openExternally(const QString &path) = 0;
};

} // namespace examora::quiz
