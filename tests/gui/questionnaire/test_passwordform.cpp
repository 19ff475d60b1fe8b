/*
 * Tests the teacher-password window by running TPasswordForm::CheckPassword under a
 * base::ScriptedPrompter, which hands each queued dialog callback the place of the window's own
 * modal run. Each callback shows the form, reads its captions or geometry, types or clicks as the
 * teacher would, then closes it and returns form.result(), which CheckPassword then acts on. An
 * empty stored string puts the form in define mode (two fields); a non-empty one puts it in check
 * mode. The prompter records message boxes, beeps and any calls no script expected, and the test
 * checks these after CheckPassword returns.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "base/core/InterfaceTexts.h"
#include "base/core/ScriptedPrompter.h"
#include "common/MarkedTexts.h"
#include "common/WindowChecks.h"
#include "questionnaire/core/TeacherPassword.h"
#include "questionnaire/ui/TPasswordForm.h"

using namespace examora;
using examora::questionnaire::TeacherPassword;
using examora::questionnaire::TPasswordForm;

namespace {

/** Shows the window as the teacher sees it; the scripted dialogs do not show it themselves. */
bool showForm(TPasswordForm *form)
{
    // Waiting for exposure lets sizes, positions and painted pixels be read afterwards; on false
    // the callbacks give up instead of measuring a window that is not on screen.
    form->show();
    return QTest::qWaitForWindowExposed(form);
}

/** Types an entry into a field as the teacher does. */
void type(QLineEdit *edit, const QString &text)
{
    // Focus goes to the field first, so a later Return or Escape sent to it acts as it would after
    // the teacher clicked into it.
    edit->setFocus();
    QTest::keyClicks(edit, text);
}

} // namespace

/** The teacher-password window on its own, answered at the keyboard. */
class TestPasswordForm : public QObject
{
    Q_OBJECT

private slots:
    // Both hooks restore English, so a test that loads marker or long lines, even one that fails
    // midway, leaves the next test starting from English.
    void initTestCase() { base::InterfaceTexts::applyEnglish(); }
    void cleanup() { base::InterfaceTexts::applyEnglish(); }

    void textsComeFromTheLanguageInForce_data()
    {
        QTest::addColumn<bool>("define");
        QTest::newRow("define mode") << true;
        QTest::newRow("check mode") << false;
    }
    void textsComeFromTheLanguageInForce()
    {
        // Each caption and message from its own line of a language file, and a switch to English
        // while the window is open changes it at once, keeping what the teacher typed.
        QFETCH(bool, define);
        using markedtexts::entryMarker;
        using markedtexts::marker;
        // The language lines are applied before the form is built, so its first captions must
        // already come from them rather than from a later refresh.
        base::InterfaceTexts::applyLanguageLines(markedtexts::markerLines());
        base::ScriptedPrompter prompter;
        // The single Ok answers the one message box that the Return press below raises in either
        // mode.
        prompter.answers.enqueue(base::Button::Ok);
        TPasswordForm form;
        QStringList shown;
        QStringList english;
        QString typed;
        prompter.dialogs.enqueue([&](QObject *) {
            if (!showForm(&form))
                return int(QDialog::Rejected);
            shown << form.Label1()->text() << (define ? form.Label2()->text() : QString()) << form.CancelBtn()->text()
                  << form.toolTip() << form.statusTip();
            type(form.Edit1(), "Lehrer");
            // Switching language while the window is open; the captions read next show whether the
            // form retranslates at once, and the typed text shows whether it survives.
            base::InterfaceTexts::applyEnglish();
            english << form.Label1()->text() << (define ? form.Label2()->text() : QString()) << form.CancelBtn()->text()
                    << form.toolTip() << form.statusTip();
            typed = form.Edit1()->text();
            // Back to marker lines before Return, so the box text can be matched to its own entry,
            // 54 in define mode and 55 in check mode.
            base::InterfaceTexts::applyLanguageLines(markedtexts::markerLines());
            type(form.Edit2(), "lehrer");
            // Define mode: "Lehrer" and "lehrer" differ, so the pair mismatches. Check mode:
            // "Lehrer" is wrong against the stored value for "abc".
            QTest::keyClick(define ? form.Edit2() : form.Edit1(), Qt::Key_Return);
            if (define) // the mismatch keeps the window open; Cancel ends it
                form.CancelBtn()->click();
            return form.result();
        });
        // Either no stored value (define mode) or the stored value for "abc", which the typed
        // "Lehrer" never matches.
        QString stored = define ? QString() : TeacherPassword::define(QStringLiteral("abc"));
        QVERIFY(!form.CheckPassword(stored));
        // Defining a password has no hint. The English window hint has only a long part ("|If you
        // forgot ..."): a dialog without a status line shows it as its tooltip.
        const QString hint = marker(80);
        // In check mode Label2, tooltip and status tip fill their places with empty strings, so
        // both lists keep the same five places.
        QCOMPARE(shown, (QStringList{marker(78), define ? marker(79) : QString(), entryMarker(20),
                                     define ? QString() : markedtexts::shortPart(hint),
                                     define ? QString() : markedtexts::longPart(hint)}));
        const QString forgot = define ? QString() : QStringLiteral("If you forgot your password, press F1");
        QCOMPARE(english, (QStringList{"Insert password please!", define ? "Repeat password!" : QString(), "&Cancel",
                                       forgot, forgot}));
        QCOMPARE(typed, QStringLiteral("Lehrer"));
        // Exactly one box, so no second message is raised by the language switch or by Cancel.
        QCOMPARE(prompter.boxes.size(), 1);
        QCOMPARE(prompter.boxes[0].text, define ? entryMarker(54) : entryMarker(55));
        QVERIFY(prompter.unexpected.isEmpty());
    }

    void longTextsFitTheWindow_data()
    {
        QTest::addColumn<bool>("define");
        QTest::addColumn<bool>("longTexts");
        QTest::newRow("define mode, long texts") << true << true;
        QTest::newRow("check mode, long texts") << false << true;
        QTest::newRow("define mode, English") << true << false;
    }
    void longTextsFitTheWindow()
    {
        QFETCH(bool, define);
        QFETCH(bool, longTexts);
        // Rows without long texts keep English, which cleanup has just applied.
        if (longTexts)
            base::InterfaceTexts::applyLanguageLines(markedtexts::longLines());
        base::ScriptedPrompter prompter;
        TPasswordForm form;
        QStringList problems;
        prompter.dialogs.enqueue([&](QObject *) {
            if (!showForm(&form))
                return int(QDialog::Rejected);
            // Both checks return lists of problem descriptions, so comparing their sum to an empty
            // list prints every problem on failure.
            problems = layoutProblems(&form) + markedtexts::controlsOutside(&form);
            // Names the shot from the row, for example "password-check-long".
            saveShot(&form,
                     QStringLiteral("password-%1-%2").arg(define ? "define" : "check", longTexts ? "long" : "english"));
            form.CancelBtn()->click();
            return form.result();
        });
        QString stored = define ? QString() : TeacherPassword::define(QStringLiteral("abc"));
        QVERIFY(!form.CheckPassword(stored));
        QCOMPARE(problems, QStringList());
        if (longTexts)
            QVERIFY(form.Label1()->text().endsWith(QStringLiteral("INSERT PASSWORD")));
    }

    void modeIsShownToTheTeacher_data()
    {
        QTest::addColumn<bool>("define");
        QTest::newRow("no password yet: define mode") << true;
        QTest::newRow("a password: check mode") << false;
    }
    void modeIsShownToTheTeacher()
    {
        QFETCH(bool, define);
        base::ScriptedPrompter prompter;
        TPasswordForm form;
        bool shownDefine = false;
        bool shownSecondField = false;
        // Measured only while the heading is visible; more than zero means the heading was really
        // painted.
        int headingInk = 0;
        QStringList unnamed;
        QStringList layout;
        prompter.dialogs.enqueue([&](QObject *) {
            if (!showForm(&form))
                return int(QDialog::Rejected);
            shownDefine = form.DefineLabel()->isVisible();
            shownSecondField = form.Edit2()->isVisible() && form.Label2()->isVisible();
            if (shownDefine)
                headingInk = inkPixels(form.DefineLabel());
            unnamed = controlsWithoutName(&form);
            layout = layoutProblems(&form);
            saveShot(&form, define ? QStringLiteral("password-define") : QStringLiteral("password-check"));
            form.CancelBtn()->click();
            return form.result();
        });
        QString stored = define ? QString() : TeacherPassword::define(QStringLiteral("Lehrer"));
        QVERIFY(!form.CheckPassword(stored));
        QCOMPARE(shownDefine, define);
        QCOMPARE(shownSecondField, define);
        if (define) {
            QVERIFY(form.DefineLabel()->text().contains(QStringLiteral("new teacher password")));
            QVERIFY(headingInk > 0);
        }
        // No empty band above the buttons: they follow the last field closely.
        QLineEdit *lastField = define ? form.Edit2() : form.Edit1();
        // Gap between the last field's bottom and the OK button's top; for a field at y 90 of
        // height 22 and OK at y 120 the band is 8, inside the allowed 4 to 24.
        const int band = form.OK()->y() - (lastField->y() + lastField->height());
        QVERIFY2(band >= 4 && band <= 24, qPrintable(QStringLiteral("%1 pixels above the buttons").arg(band)));
        // Bottom margin: the window may extend at most 24 pixels below the OK button.
        QVERIFY2(form.height() - (form.OK()->y() + form.OK()->height()) <= 24, "room below the buttons");
        // Every control that takes the keyboard is announced by a name, and nothing is clipped or covered.
        QCOMPARE(unnamed, QStringList());
        QCOMPARE(layout, QStringList());
        // Reads the name a screen reader would announce for the first field, which must equal the
        // English caption.
        QAccessibleInterface *edit1 = QAccessible::queryAccessibleInterface(form.Edit1());
        QVERIFY(edit1);
        QCOMPARE(edit1->text(QAccessible::Name), QStringLiteral("Insert password please!"));
        QVERIFY(prompter.unexpected.isEmpty());
    }

    void bothModesOpenInTheSamePlace()
    {
        // Centred on the screen whatever its height in either mode, also when the one window is used
        // again in the other mode; and a dialog: no minimise or maximise button.
        base::ScriptedPrompter prompter;
        TPasswordForm form;
        QList<QPoint> centres;
        Qt::WindowFlags flags;
        // One lambda is reused for every round; each call appends the frame centre and overwrites
        // the flags with the latest ones.
        const auto look = [&](QObject *) {
            if (!showForm(&form))
                return int(QDialog::Rejected);
            centres << form.frameGeometry().center();
            flags = form.windowFlags();
            form.CancelBtn()->click();
            return form.result();
        };
        // Define, check, define on the same form, so a position or flag left over from the
        // previous mode would show up.
        for (const bool define : {true, false, true}) {
            prompter.dialogs.enqueue(look);
            QString stored = define ? QString() : TeacherPassword::define(QStringLiteral("Lehrer"));
            QVERIFY(!form.CheckPassword(stored));
            // WindowType_Mask strips the hint bits, leaving only the window type to compare.
            QCOMPARE(flags & Qt::WindowType_Mask, Qt::Dialog);
            QVERIFY(flags.testFlag(Qt::CustomizeWindowHint) && flags.testFlag(Qt::WindowCloseButtonHint));
            QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint) && !flags.testFlag(Qt::WindowMaximizeButtonHint));
        }
        // A distance of at most 4 allows for rounding; a centre at 962,541 against a screen centre
        // of 960,540 gives 3.
        const QPoint screenCentre = form.screen()->availableGeometry().center();
        for (const QPoint &centre : centres)
            QVERIFY2((centre - screenCentre).manhattanLength() <= 4,
                     qPrintable(QStringLiteral("centred at %1,%2, the screen at %3,%4")
                                    .arg(centre.x())
                                    .arg(centre.y())
                                    .arg(screenCentre.x())
                                    .arg(screenCentre.y())));
    }

    void mismatchLetsTheTeacherTryAgain()
    {
        base::ScriptedPrompter prompter;
        // The Ok answers the error box raised by the mismatch.
        prompter.answers.enqueue(base::Button::Ok);
        TPasswordForm form;
        bool openAfterMismatch = false;
        bool fieldsCleared = false;
        prompter.dialogs.enqueue([&](QObject *) {
            if (!showForm(&form))
                return int(QDialog::Rejected);
            type(form.Edit1(), "Lehrer");
            type(form.Edit2(), "lehrer");
            // The form is shown, not run modally, so the callback carries on after OK while the
            // form handles the mismatch.
            QTest::mouseClick(form.OK(), Qt::LeftButton);
            // The mismatch is reported and the window stays for a second try, its fields empty.
            openAfterMismatch = form.isVisible() && form.result() != QDialog::Accepted;
            fieldsCleared = form.Edit1()->text().isEmpty() && form.Edit2()->text().isEmpty();
            type(form.Edit1(), "Lehrer");
            type(form.Edit2(), "Lehrer");
            // Matching entries this time; Return accepts the window, so CheckPassword returns
            // true.
            QTest::keyClick(form.Edit2(), Qt::Key_Return);
            return form.result();
        });
        // Empty, so define mode; CheckPassword writes the new value into it.
        QString stored;
        QVERIFY(form.CheckPassword(stored));
        QVERIFY(openAfterMismatch);
        QVERIFY(fieldsCleared);
        // One error beep only, from the single mismatch.
        QCOMPARE(prompter.beeps, QList<base::Beep>{base::Beep::Error});
        QCOMPARE(prompter.boxes.size(), 1);
        QCOMPARE(prompter.boxes[0].kind, base::BoxKind::Error);
        QCOMPARE(prompter.boxes[0].text, QStringLiteral("You did not enter twice the same password!"));
        // The stored value must be accepted for exactly what was typed the second time.
        QVERIFY(TeacherPassword::verify(stored, QStringLiteral("Lehrer")).ok);
        QVERIFY(prompter.unexpected.isEmpty());
    }

    void cancelChangesNothing_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("escape"); // Escape instead of the Cancel button
        QTest::newRow("define mode, Cancel") << QString() << false;
        // Any non-empty stored value selects check mode.
        QTest::newRow("check mode, Cancel") << "503622" << false;
        QTest::newRow("check mode, Escape") << "503622" << true;
    }
    void cancelChangesNothing()
    {
        QFETCH(QString, stored);
        QFETCH(bool, escape);
        base::ScriptedPrompter prompter;
        TPasswordForm form;
        prompter.dialogs.enqueue([&](QObject *) {
            if (!showForm(&form))
                return int(QDialog::Accepted);
            // Even the right password typed in is not used once the teacher cancels.
            type(form.Edit1(), "abc");
            type(form.Edit2(), "abc");
            if (escape)
                QTest::keyClick(form.Edit1(), Qt::Key_Escape);
            else
                QTest::mouseClick(form.CancelBtn(), Qt::LeftButton);
            return form.result();
        });
        // Kept to show that cancelling does not write to the stored value.
        const QString before = stored;
        QVERIFY(!form.CheckPassword(stored));
        QCOMPARE(stored, before);
        // Cancel or Escape must also hide the window, not only make CheckPassword return false.
        QVERIFY(!form.isVisible());
        QVERIFY(prompter.boxes.isEmpty());
        QVERIFY(prompter.beeps.isEmpty());
        QVERIFY(prompter.unexpected.isEmpty());
    }
};

// QTEST_MAIN builds the application object and runs every private slot above, each data row in
// turn.
QTEST_MAIN(TestPasswordForm)
#include "test_passwordform.moc"
