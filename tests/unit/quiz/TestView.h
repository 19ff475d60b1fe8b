/*
 * A scripted QuizView for the engine tests. Each display call only stores what it was given in a
 * public field that the test reads back, and each dialog call returns an answer set up beforehand.
 * Tests fill the learner fields (playerName, playerId, repetition or chooseWith, onClose) before
 * the engine asks. Afterwards they inspect the display fields, counters and the lists of offered
 * names, repetitions and documents.
 */
#pragma once

// The quiz window as the engine tests see it: it keeps what the window would show and answers the
// player and repetition dialogs as the learner at the keyboard would.

#include <array>
#include <functional>

#include "quiz/core/QuizView.h"

namespace quiztest {

using namespace examora::quiz;

class TestView : public QuizView
{
public:
    QString caption;
    bool closed = false;
    // Counts resetDisplay calls; each call also clears the typed answer.
    int resets = 0;
    QString title, author, font;
    /** What the question and the answers say, as the engine decided. */
    QString question;
    std::array<QString, 4> answers;
    QuestionTexts texts;
    AnswerMode mode = AnswerMode::Choice;
    std::array<bool, 4> usable{};
    std::array<ButtonMark, 4> marks{ButtonMark::Letter, ButtonMark::Letter, ButtonMark::Letter, ButtonMark::Letter};
    bool hintEnabled = false, skipEnabled = false, resultsEnabled = false;
    QString typed;
    int selections = 0;
    // -1 marks a number the engine has not shown yet, so a test can tell "never shown" from zero.
    int toSolve = -1, answered = -1, elapsed = -1, limitPercent = -1, limitMinutes = -1;
    bool limitEnabled = false;
    Gauge gauge;
    /** The numbers of the questions shown, in order. */
    QList<int> shownQuestions;

    // The learner's answers to the dialogs.
    QString playerName = QStringLiteral("Anna");
    QString playerId = QStringLiteral("17");
    QList<KnownName> offeredNames;
    int playerAsked = 0;
    RepetitionChoice repetition;
    // When chooseWith is set it decides from the offered exercises; otherwise the fixed repetition
    // is returned.
    std::function<RepetitionChoice(const QList<RepetitionEntry> &)> chooseWith;
    QList<QList<RepetitionEntry>> offeredRepetitions;
    QStringList documentsShown;
    QStringList openedExternally;
    std::function<void()> onClose;

    void setCaption(const QString &c) override { caption = c; }
    // Sets closed before running onClose, so a close handler that looks at the view already sees
    // it closed. The harness hooks the engine's closing in here.
    void closeWindow() override
    {
        closed = true;
        if (onClose)
            onClose();
    }
    void resetDisplay() override
    {
        ++resets;
        typed.clear();
    }
    void showTitle(const QString &t, const QString &a, const QString &f) override
    {
        title = t;
        author = a;
        font = f;
    }
    void showQuestionTexts(const QuestionTexts &t) override
    {
        texts = t;
        question = t.question().text;
        for (int i = 0; i < 4; ++i)
            answers[i] = t.answer(i).text;
        // Every shown question is appended, so showing one question twice appears twice in the
        // list.
        shownQuestions.append(t.number);
    }
    void showAnswerMode(AnswerMode m, const std::array<bool, 4> &u) override
    {
        mode = m;
        usable = u;
    }
    // std::array::at throws for an index outside 0 to 3 instead of writing past the end.
    void markAnswerButton(int i, ButtonMark m) override { marks.at(i) = m; }
    void setHintEnabled(bool e) override { hintEnabled = e; }
    void setSkipEnabled(bool e) override { skipEnabled = e; }
    void setResultsEnabled(bool e) override { resultsEnabled = e; }
    QString typedAnswer() const override { return typed; }
    void setTypedAnswer(const QString &t) override { typed = t; }
    void selectTypedAnswer() override { ++selections; }
    void showToSolve(int n) override { toSolve = n; }
    void showAnswered(int n) override { answered = n; }
    void showGauge(const Gauge &g) override { gauge = g; }
    void showElapsed(int s) override { elapsed = s; }
    void showTimeLimit(bool enabled, int minutes) override
    {
        limitEnabled = enabled;
        limitMinutes = minutes;
    }
    void showLimitProgress(int percent) override { limitPercent = percent; }
    // The reply is name and ID joined by a comma, the same shape as a known-name key. The two
    // unnamed texts are ignored.
    QString askPlayer(const QList<KnownName> &known, const QString &, const QString &) override
    {
        ++playerAsked;
        offeredNames = known;
        return playerName + u',' + playerId;
    }
    RepetitionChoice chooseRepetition(const QList<RepetitionEntry> &exercises) override
    {
        offeredRepetitions.append(exercises);
        return chooseWith ? chooseWith(exercises) : repetition;
    }
    void showDocument(const QString &path) override { documentsShown << path; }
    void openExternally(const QString &path) override { openedExternally << path; }

    /** The question number (from 1) on screen. */
    int shownQuestion() const { return shownQuestions.isEmpty() ? 0 : shownQuestions.last(); }
};

} // namespace quiztest
