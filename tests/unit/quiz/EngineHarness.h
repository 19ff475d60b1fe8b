#pragma once

// One quiz window's engine over real records, for the engine tests of both window kinds.

#include <functional>
#include <memory>

#include <QFileInfo>
#include <QStringList>

#include "TestView.h"
#include "base/core/Clock.h"
#include "base/core/InterfaceTexts.h"
#include "base/core/ScriptedPrompter.h"
#include "common/QuizFixture.h"
#include "quiz/core/QuizEngine.h"
#include "quiz/core/StandaloneServices.h"

namespace quiztest {

using examora::base::Button;
using examora::quiz::AnswerMode;
using examora::quiz::QuizEngine;
using examora::quiz::StandaloneServices;
namespace base = examora::base;

const QDateTime Start(QDate(2025, 3, 14), QTime(9, 30, 0));

/**
 * One quiz window's world: a program folder with its records, the learner at the keyboard (boxes,
 * dialogs), a fixed clock, the services of a main window and a fresh engine for each start.
 * Boxes with a single button are acknowledged as the learner would; questions need an answer queued.
 */
struct EngineHarness
{
    quiztest::QuizFolder folder;
    base::ScriptedPrompter prompter;
    base::FixedClock clock{Start};
    StandaloneServices services;
    std::unique_ptr<quiztest::TestView> view;
    std::unique_ptr<QuizEngine> engine;
    bool noFeedback = false;
    /** Run while a box is on screen (a clock tick arriving meanwhile). */
    std::function<void(const base::ScriptedPrompter::Box &)> duringBox;

    /** noFeedback: the window without feedback, whatever kind the settings would open. */
    explicit EngineHarness(bool noFeedback = false) : noFeedback(noFeedback)
    {
        base::Clock::setInstance(&clock);
        base::InterfaceTexts::applyEnglish();
        services.options.noFeedback = noFeedback;
        prompter.onBox = [this](const base::ScriptedPrompter::Box &box) {
            if (duringBox)
                duringBox(box);
            if (box.buttons == base::Buttons(Button::Ok))
                prompter.answers.prepend(Button::Ok);
        };
        newWindow();
    }
    ~EngineHarness()
    {
        engine.reset();
        base::Clock::setInstance(nullptr);
    }

    /** A new quiz window (the previous one is gone). */
    QuizEngine &newWindow()
    {
        engine.reset();
        auto next = std::make_unique<quiztest::TestView>();
        if (view) {
            // The same learner sits at the keyboard with the same answers ready.
            next->playerName = view->playerName;
            next->playerId = view->playerId;
            next->repetition = view->repetition;
            next->chooseWith = view->chooseWith;
        }
        view = std::move(next);
        engine = std::make_unique<QuizEngine>(*view, services);
        engine->setNoFeedback(noFeedback);
        engine->setSeed(1);
        // The window's close event runs the engine's closing, as the desktop window does.
        view->onClose = [this] { engine->FormClose(); };
        engine->FormCreate();
        return *engine;
    }

    QuizEngine &start(const QString &file, quint32 seed = 1)
    {
        QuizEngine &e = newWindow();
        e.setSeed(seed);
        e.OpenQuizFile(file);
        return e;
    }

    /** Closes the window as the learner does (its close box). */
    void closeByLearner()
    {
        engine->FormClose();
        view->closed = true;
    }

    void tick(int n = 1)
    {
        for (int i = 0; i < n; ++i)
            engine->Timer1Timer();
    }

    /** Clicks every correct answer, or types answer A. */
    void answerRight()
    {
        QuizEngine &e = *engine;
        const int before = e.Answered();
        if (e.answerMode() == AnswerMode::Typed) {
            view->typed = view->answers[0];
            e.OKButtonClick();
            return;
        }
        const QString marker = e.MarkerLine();
        for (const QChar c : marker) {
            e.BitBtnClick(c.unicode() - u'0');
            if (e.Answered() != before || e.phase() != QuizEngine::Phase::Waiting)
                break;
        }
    }

    /** A wrong click (or a wrong word) first, then the right answer. */
    void answerWrongThenRight()
    {
        QuizEngine &e = *engine;
        if (e.answerMode() == AnswerMode::Typed) {
            view->typed = QStringLiteral("#wrong");
            e.OKButtonClick();
        } else {
            for (int i = 0; i < 4; ++i)
                if (!e.MarkerLine().contains(QChar(u'0' + i))) {
                    e.BitBtnClick(i);
                    break;
                }
        }
        answerRight();
    }

    QStringList boxTexts() const
    {
        QStringList texts;
        for (const auto &box : prompter.boxes)
            texts << box.text;
        return texts;
    }

    QStringList sounds() const
    {
        QStringList names;
        for (const QString &path : services.playedSounds)
            names << QFileInfo(path).fileName();
        return names;
    }

    quiztest::Records records() const { return quiztest::Records(folder.databaseFile()); }

    /** The state rows of an exercise: "FrageNo|FrZeit|falsch|notsolved" in SpielStandNr order. */
    QStringList states(qint64 datNr) const
    {
        return quiztest::Records(folder.databaseFile())
            .rows("SELECT FrageNo, FrZeit, falsch, notsolved FROM SplStand WHERE DatNr = ? ORDER BY SpielStandNr",
                  {datNr});
    }
    /** The exercise row: "A|F|Zeit|Score|fertig". */
    QString exercise(qint64 datNr) const
    {
        return quiztest::Records(folder.databaseFile())
            .value("SELECT A, F, Zeit, Score, fertig FROM Dat WHERE DatNr = ?", {datNr});
    }
};

} // namespace quiztest
