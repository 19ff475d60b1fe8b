#pragma once

#include <functional>
#include <memory>

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

#include "base/core/Clock.h"
#include "base/core/InterfaceTexts.h"
#include "base/core/ScriptedPrompter.h"
#include "common/QuizFixture.h"
#include "quiz/ui/TDInputForm.h"
#include "quiz/ui/TQuizMainForm.h"
#include "records/ui/TScoreForm.h"
#include "shell/ui/ChildWindowArea.h"
#include "shell/ui/TQuizForm.h"

namespace quiztest {

/** The moment every quiz window test starts at. */
inline const QDateTime Start(QDate(2025, 3, 14), QTime(9, 30, 0));

/** The player dialog, answered as a learner types into it. */
inline std::function<int(QObject *)> typePlayer(const QString &name, const QString &id)
{
    return [name, id](QObject *d) {
        auto *dialog = qobject_cast<examora::quiz::TDInputForm *>(d);
        if (!dialog)
            return int(QDialog::Rejected);
        dialog->ComboBox1()->lineEdit()->clear();
        QTest::keyClicks(dialog->ComboBox1()->lineEdit(), name);
        dialog->Edit1()->clear();
        QTest::keyClicks(dialog->Edit1(), id);
        QTest::mouseClick(dialog->OK(), Qt::LeftButton);
        return dialog->result();
    };
}

/**
 * The player dialog, answered at the keyboard: the name typed where the focus is when the dialog
 * opens (the name box, its default text selected), then the keys given (Tab, Return, ...).
 */
inline std::function<int(QObject *)> typePlayerAtKeyboard(const QString &name, const QList<Qt::Key> &keys)
{
    return [name, keys](QObject *d) {
        auto *dialog = qobject_cast<examora::quiz::TDInputForm *>(d);
        if (!dialog)
            return int(QDialog::Rejected);
        dialog->show();
        dialog->activateWindow();
        if (!QTest::qWaitFor([dialog] { return QApplication::activeWindow() == dialog; }))
            return int(QDialog::Rejected);
        QTest::keyClicks(QApplication::focusWidget(), name);
        for (const Qt::Key key : keys)
            QTest::keyClick(QApplication::focusWidget(), key);
        return dialog->result();
    };
}

/** A program folder, the main window and the learner at the keyboard; boxes with only OK are confirmed. */
struct Desk
{
    quiztest::QuizFolder folder;
    examora::base::ScriptedPrompter prompter;
    examora::base::FixedClock clock{Start};
    std::unique_ptr<examora::shell::TQuizForm> main;
    /** The questionnaire each showing of the results table was preset to. */
    QStringList resultsShown;

    Desk()
    {
        examora::base::Clock::setInstance(&clock);
        examora::base::InterfaceTexts::applyEnglish();
        prompter.onBox = [this](const examora::base::ScriptedPrompter::Box &box) {
            if (box.buttons == examora::base::Buttons(examora::base::Button::Ok))
                prompter.answers.prepend(examora::base::Button::Ok);
        };
        // The results table, shown at a quiz's finish, is looked at and closed.
        prompter.anyDialog = [this](QObject *d) -> std::optional<int> {
            auto *results = qobject_cast<examora::records::TScoreForm *>(d);
            if (!results)
                return std::nullopt;
            results->show();
            resultsShown << results->ComboBox1()->currentText();
            results->OK()->click();
            return QDialog::Accepted;
        };
        // The data root of a local installation: the program folder with its database folder.
        QDir().mkpath(folder.path() + "Tallyrix/NetDir");
        main = std::make_unique<examora::shell::TQuizForm>();
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main.get()));
        QVERIFY(prompter.boxes.isEmpty());
    }
    ~Desk()
    {
        main.reset();
        examora::base::Clock::setInstance(nullptr);
    }

    QList<examora::quiz::TQuizMainForm *> quizWindows() const
    {
        QList<examora::quiz::TQuizMainForm *> forms;
        for (QMdiSubWindow *w : main->childArea()->subWindowList())
            if (auto *form = qobject_cast<examora::quiz::TQuizMainForm *>(w->widget()))
                forms << form;
        return forms;
    }

    /** "Start Quiz": the open dialog takes file, the player dialog the learner. */
    examora::quiz::TQuizMainForm *startQuiz(const QString &file, const QString &name = "Anna", const QString &id = "17")
    {
        prompter.files.enqueue(file);
        prompter.dialogs.enqueue(typePlayer(name, id));
        main->Quizbeginnen()->trigger();
        const QList<examora::quiz::TQuizMainForm *> forms = quizWindows();
        return forms.isEmpty() ? nullptr : forms.last();
    }

    QStringList boxTexts() const
    {
        QStringList texts;
        for (const auto &box : prompter.boxes)
            texts << box.text;
        return texts;
    }
};

} // namespace quiztest
