/*
 * Tests quiz packages: the TZipForm dialog that writes a locked package from a questionnaire, the
 * password prompts that read one back, and the main window opening packages as quizzes. A scripted
 * prompter answers every dialog, box and text request. fillZipForm turns a fill action into a
 * script that shows the form, fills it and presses "Save and lock". makePackage writes a package
 * directly and moves it into the learner's quiz folder. Tests then read packages back with
 * ReadPackage, or check the main window's option items and quiz windows after opening one.
 */
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "base/core/InterfaceTexts.h"
#include "base/core/ScriptedPrompter.h"
#include "base/core/TextFile.h"
#include "base/ui/WidgetPrompter.h"
#include "common/MarkedTexts.h"
#include "common/WindowChecks.h"
#include "composer/ui/TQuizComposeForm.h"
#include "gui/quiz/QuizDesk.h"
#include "package/core/PackageReader.h"
#include "package/core/PackageTexts.h"
#include "package/core/PackageWriter.h"
#include "package/ui/TZipForm.h"
#include "questionnaire/ui/TPasswordForm.h"
#include "quiz/core/QuizEngine.h"
#include "quiz/ui/TQuizMainNoFForm.h"

using namespace examora;
using base::Button;
using base::InterfaceTexts;
using package::PackageOptions;
using package::SettingKey;
using package::TZipForm;
using quiz::QuizEngine;

// Lets QList<int> serve as a QTest data column.
Q_DECLARE_METATYPE(QList<int>)

namespace {

/** The setting of each switch button of the package dialog, SpeedButton1 first. */
const SettingKey kButtonKeys[] = {SettingKey::Sound,      SettingKey::CaseSensitive, SettingKey::Skipping,
                                  SettingKey::NoFeedback, SettingKey::TimeLimit,     SettingKey::PreventCheating,
                                  SettingKey::NoResults,  SettingKey::MixAnswers,    SettingKey::NoExplanations,
                                  SettingKey::AutoIdNo};
// Buttons 1 to 7 share their number with their include box. From button 8 on the box is one
// higher, because box 8 is the documents box, which has no button: button 9 uses box 10 and button
// 10 uses box 11.
int includeBoxOf(int button)
{
    return button <= 7 ? button : button + 1;
}

/** Answers the package dialog as the teacher fills it in, then presses "Save and lock". */
std::function<int(QObject *)> fillZipForm(const std::function<void(TZipForm &)> &fill)
{
    // A dialog of another type is rejected. Otherwise the form's result after the click is what
    // the dialog returns.
    return [fill](QObject *d) {
        auto *form = qobject_cast<TZipForm *>(d);
        if (!form)
            return int(QDialog::Rejected);
        form->show();
        fill(*form);
        form->BitBtn1()->click();
        return form->result();
    };
}

// A key that comes twice keeps its last value.
QMap<SettingKey, int> asMap(const QList<package::PackageSetting> &settings)
{
    QMap<SettingKey, int> map;
    for (const package::PackageSetting &s : settings)
        map.insert(s.key, s.value);
    return map;
}

/** A package of a small questionnaire, made where the teacher keeps it and handed to the learner's folder. */
QString makePackage(const quiztest::QuizFolder &folder, const PackageOptions &options, const QString &password,
                    const QString &name = QStringLiteral("Physics"))
{
    // The questionnaire is written and packaged under teacher/, then renamed into quizFiles. An
    // old target is removed first, since QFile::rename does not overwrite; a failed write ends the
    // whole test run through qFatal.
    const QString teacher = folder.path() + QStringLiteral("teacher/");
    QDir().mkpath(teacher);
    const QString quiz = teacher + name + QStringLiteral(".qzd");
    base::writeLines1252(quiz, quiztest::questionnaireLines(quiztest::simpleQuestions(3)));
    package::WriteRequest request;
    request.questionnairePath = quiz;
    request.options = options;
    request.password = password;
    const package::WriteResult written = package::WritePackage(request);
    if (!written.ok())
        qFatal("package not written: %s", qPrintable(written.message()));
    const QString target = folder.quizFiles() + name + QStringLiteral(".zip");
    QFile::remove(target);
    QFile::rename(written.packagePath, target);
    return target;
}

// Looks up a main window item by object name and returns whether it is checked.
bool optionChecked(const shell::TQuizForm &main, const char *item)
{
    return main.item(QLatin1String(item))->isChecked();
}

} // namespace

class TestPackageWindows : public QObject
{
    Q_OBJECT

private slots:
    // Each test starts from the English texts.
    void init() { InterfaceTexts::applyEnglish(); }

    void zipFormWritesWhatItsBoxesSay_data();
    void zipFormWritesWhatItsBoxesSay();
    void zipFormRefusesAndSaysFailures_data();
    void zipFormRefusesAndSaysFailures();
    void zipFormKeepsItsOwnStates();
    void zipFormTextsFollowTheMainWindow_data();
    void zipFormTextsFollowTheMainWindow();
    void passwordDialogAnswersThePackagePrompt_data();
    void passwordDialogAnswersThePackagePrompt();

    void saveAndLock_data();
    void saveAndLock();

    void quizWindowOpensLockedPackage_data();
    void quizWindowOpensLockedPackage();
    void packagePreventCheatingOff_data();
    void packagePreventCheatingOff();
    void packageHandedToTheOtherKindOfWindow();
    void capitalZipIsNotAPackage();
    void zipFormSaysWhenNoDocumentsWereFound();
    void commandLineOpensPackage();
};

// --- The package dialog ------------------------------------------------------------------------

void TestPackageWindows::zipFormWritesWhatItsBoxesSay_data()
{
    // pressed lists switch buttons 1 to 10, and unticked lists include boxes 1 to 11, apart from
    // box 8, which the documents column sets. password is the lock, empty for none.
    QTest::addColumn<QList<int>>("pressed");  // switch buttons pressed
    QTest::addColumn<QList<int>>("unticked"); // include boxes unticked
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("documents");

    QTest::newRow("every switch on, locked, documents")
        << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10} << QList<int>{} << "Secret 1" << true;
    QTest::newRow("every switch off, open") << QList<int>{} << QList<int>{} << "" << false;
    // Every box but the documents box is unticked, so the package holds only the minutes. Buttons
    // 1 to 3 are pressed without effect.
    QTest::newRow("nothing included but the minutes")
        << QList<int>{1, 2, 3} << QList<int>{1, 2, 3, 4, 5, 6, 7, 9, 10, 11} << "" << false;
    // Boxes 1, 2 and 4 are unticked. Buttons 3 and 5 to 10 are written, and only buttons 9 and 10
    // as pressed.
    QTest::newRow("no explanations and auto ID travel together")
        << QList<int>{9, 10} << QList<int>{1, 2, 4} << QString::fromUtf8("Gr\u00fc\u00dfe") << false;
}

void TestPackageWindows::zipFormWritesWhatItsBoxesSay()
{
    QFETCH(QList<int>, pressed);
    QFETCH(QList<int>, unticked);
    QFETCH(QString, password);
    QFETCH(bool, documents);

    quiztest::QuizFolder folder;
    base::ScriptedPrompter prompter;
    const QString quiz = folder.write("Physics.qzd", quiztest::simpleQuestions(2));
    folder.write("Knowledge/Lens.htm", QStringList{"<p>lens</p>"});

    TZipForm form;
    prompter.dialogs.enqueue(fillZipForm([&](TZipForm &f) {
        for (int n = 1; n <= 11; ++n)
            f.CheckBox(n)->setChecked(n == 8 ? documents : !unticked.contains(n));
        for (int n = 1; n <= 10; ++n) {
            // An unticked box leaves its button greyed: the teacher cannot press it.
            QCOMPARE(f.SpeedButton(n)->isEnabled(), !unticked.contains(includeBoxOf(n)));
            // Pressed even while greyed. The expected settings leave out such buttons, so their
            // state must not reach the package.
            f.SpeedButton(n)->setChecked(pressed.contains(n));
        }
        // 17 minutes is always expected back as TimeLimitValue.
        f.RxSpinEdit1()->setValue(17);
        f.Edit1()->setText(password);
    }));
    // The second argument says whether the questionnaire is untitled.
    QVERIFY(form.lock(quiz, false));
    QVERIFY(!form.isVisible());

    const QString zip = folder.quizFiles() + "Physics.zip";
    // The teacher is told where the locked quiz went; a ticked documents box that found the
    // documents says nothing more.
    QCOMPARE(prompter.boxes.size(), 1);
    QCOMPARE(prompter.boxes.first().kind, base::BoxKind::Information);
    QVERIFY(prompter.boxes.first().text.endsWith(QDir::toNativeSeparators(zip)));

    QCOMPARE(form.lastResult().packagePath, zip);
    QCOMPARE(form.lastResult().entries.contains("Knowledge/Lens.htm"), documents);

    // A locked package asks for its password once while being read; the queued text answers that
    // prompt.
    if (!password.isEmpty())
        prompter.texts.enqueue(password);
    const package::ReadResult read = package::ReadPackage(zip);
    QVERIFY2(read.ok(), qPrintable(read.message()));
    QCOMPARE(read.prompts, password.isEmpty() ? 0 : 1);
    QCOMPARE(read.lines, quiztest::questionnaireLines(quiztest::simpleQuestions(2)));
    // TimeLimitValue is always present. Each button whose include box is ticked adds its key, with
    // 1 if pressed and 0 if not.
    QMap<SettingKey, int> expected{{SettingKey::TimeLimitValue, 17}};
    for (int n = 1; n <= 10; ++n)
        if (!unticked.contains(includeBoxOf(n)))
            expected.insert(kButtonKeys[n - 1], pressed.contains(n) ? 1 : 0);
    QCOMPARE(asMap(read.settings), expected);
    // The plain questionnaire stays where it is, untouched, and no settings file is left beside it.
    QCOMPARE(quiztest::questionnaireLines(quiztest::simpleQuestions(2)), [&] {
        QStringList lines;
        base::readLines1252(quiz, lines);
        return lines;
    }());
    // No Physics.ini is left in the quiz folder.
    QVERIFY(!QFile::exists(folder.quizFiles() + "Physics.ini"));
}

void TestPackageWindows::zipFormRefusesAndSaysFailures_data()
{
    // setup names the failure arranged before the lock; dialogShown says whether the failure comes
    // only after the dialog.
    QTest::addColumn<QString>("setup");
    QTest::addColumn<bool>("untitled");
    QTest::addColumn<bool>("dialogShown");

    QTest::newRow("untitled questionnaire") << "untitled" << true << false;
    QTest::newRow("a folder in the package's place") << "folder" << false << true;
    QTest::newRow("the questionnaire's folder is a file") << "file as folder" << false << true;
    QTest::newRow("the questionnaire is gone") << "gone" << false << true;
}

void TestPackageWindows::zipFormRefusesAndSaysFailures()
{
    QFETCH(QString, setup);
    QFETCH(bool, untitled);
    QFETCH(bool, dialogShown);

    quiztest::QuizFolder folder;
    base::ScriptedPrompter prompter;
    // Each box gets an Ok pushed to the front of the answers, so whatever box comes is dismissed.
    prompter.onBox = [&](const base::ScriptedPrompter::Box &) { prompter.answers.prepend(Button::Ok); };
    QString quiz = folder.write("Physics.qzd", quiztest::simpleQuestions(2));
    // A folder named Physics.zip stands where the package goes. A path under the questionnaire
    // file makes that file a folder, and a removed file leaves nothing to pack.
    if (setup == "folder")
        QVERIFY(QDir().mkpath(folder.quizFiles() + "Physics.zip"));
    else if (setup == "file as folder")
        quiz = quiz + "/Inner.qzd";
    else if (setup == "gone")
        QVERIFY(QFile::remove(quiz));

    TZipForm form;
    bool shown = false;
    prompter.dialogs.enqueue(fillZipForm([&](TZipForm &) { shown = true; }));
    // Every setup is refused. An untitled questionnaire is refused before the dialog shows.
    QVERIFY(!form.lock(quiz, untitled));
    QCOMPARE(shown, dialogShown);
    QVERIFY(!form.isVisible());
    QCOMPARE(prompter.boxes.size(), 1);
    QCOMPARE(prompter.boxes.first().kind, base::BoxKind::Error);
    QCOMPARE(prompter.beeps, QList<base::Beep>{base::Beep::Error});
    // The untitled case has its own text; the others show the message of the failed write.
    if (untitled)
        QCOMPARE(prompter.boxes.first().text, package::texts::untitled());
    else
        QCOMPARE(prompter.boxes.first().text, form.lastResult().message());
    QVERIFY(!prompter.boxes.first().text.isEmpty());
    QVERIFY(!QFileInfo(folder.quizFiles() + "Physics.zip").isFile());
}

// The dialog has states of its own, kept between uses: settings a learner's package switched on in
// the main window do not travel into the teacher's next package.
void TestPackageWindows::zipFormKeepsItsOwnStates()
{
    quiztest::QuizFolder folder;
    base::ScriptedPrompter prompter;
    const QString quiz = folder.write("Physics.qzd", quiztest::simpleQuestions(2));
    TZipForm form;
    QMap<int, bool> seen;
    int minutes = 0;
    QString colourWhileOn, colourWhileOff;
    // Records the dialog's starting buttons and minutes, and the spin box colour before and after
    // button 5. It then presses buttons 5 and 3, unticks box 3 and sets a password for the second
    // round to find.
    prompter.dialogs.enqueue(fillZipForm([&](TZipForm &f) {
        for (int n = 1; n <= 10; ++n)
            seen.insert(n, f.SpeedButton(n)->isChecked());
        minutes = f.RxSpinEdit1()->value();
        // Button 5 is the time limit. With it off the spin box shows the button colour, and with
        // it on the base colour.
        colourWhileOff = f.RxSpinEdit1()->palette().color(QPalette::Base).name();
        f.SpeedButton(5)->click();
        colourWhileOn = f.RxSpinEdit1()->palette().color(QPalette::Base).name();
        f.SpeedButton(3)->click();
        f.CheckBox(3)->setChecked(false);
        f.Edit1()->setText("kept");
    }));
    QVERIFY(form.lock(quiz, false));
    // Its own start: sound, case sensitive and AUTO ID No pressed, 45 minutes.
    const QMap<int, bool> expected{{1, true},  {2, true},  {3, false}, {4, false}, {5, false},
                                   {6, false}, {7, false}, {8, false}, {9, false}, {10, true}};
    QCOMPARE(seen, expected);
    QCOMPARE(minutes, 45);
    QCOMPARE(colourWhileOn, QGuiApplication::palette().color(QPalette::Base).name());
    QCOMPARE(colourWhileOff, QGuiApplication::palette().color(QPalette::Button).name());

    // The next use keeps what the teacher chose: buttons, include boxes and the password.
    bool keptBox = true;
    bool keptTimeLimit = false;
    bool keptSkipping = false;
    QString keptPassword;
    // The second use only reads the states back, then saves with them unchanged.
    prompter.dialogs.enqueue(fillZipForm([&](TZipForm &f) {
        keptBox = f.CheckBox(3)->isChecked();
        keptTimeLimit = f.SpeedButton(5)->isChecked();
        keptSkipping = f.SpeedButton(3)->isChecked();
        keptPassword = f.Edit1()->text();
    }));
    // A text answer is queued before the second lock, which runs with the kept password.
    prompter.texts.enqueue("kept");
    QVERIFY(form.lock(quiz, false));
    QVERIFY(!keptBox);
    QVERIFY(keptTimeLimit);
    QVERIFY(keptSkipping);
    QCOMPARE(keptPassword, QStringLiteral("kept"));
}

void TestPackageWindows::zipFormTextsFollowTheMainWindow_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("English") << "English";
    QTest::newRow("German") << "German";
    QTest::newRow("language file") << "file";
}

// The shared dialog is shown before the language changes. After events are processed its texts
// must equal those of the matching main window and composer controls.
void TestPackageWindows::zipFormTextsFollowTheMainWindow()
{
    QFETCH(QString, language);
    quiztest::Desk desk;
    // A composer is built so that its Save and lock button can be compared with BitBtn1.
    composer::TQuizComposeForm composer(*desk.main);
    TZipForm &form = TZipForm::instance();
    form.show();
    // The dialog stays open while the language changes: it takes the new texts at once.
    if (language == "German")
        InterfaceTexts::applyGerman();
    else if (language == "file")
        InterfaceTexts::applyLanguageLines(markedtexts::markerLines());
    QCoreApplication::processEvents();

    const shell::TQuizForm &main = *desk.main;
    // Switch buttons 1 to 7 paired with the main window toolbar buttons whose hints they share.
    const std::pair<QToolButton *, QWidget *> sameHint[] = {
        {form.SpeedButton(1), main.ToolButton9()},  {form.SpeedButton(2), main.ToolButton10()},
        {form.SpeedButton(3), main.ToolButton22()}, {form.SpeedButton(4), main.ToolButton21()},
        {form.SpeedButton(5), main.ToolButton17()}, {form.SpeedButton(6), main.ToolButton11()},
        {form.SpeedButton(7), main.ToolButton23()}};
    for (const auto &[button, mainButton] : sameHint) {
        QCOMPARE(button->toolTip(), mainButton->toolTip());
        QCOMPARE(button->statusTip(), mainButton->statusTip());
    }
    QCOMPARE(form.SpeedButton(8)->text(), main.MixAnswers1()->text());
    QCOMPARE(form.SpeedButton(8)->toolTip(), main.MixAnswers1()->toolTip());
    QCOMPARE(form.SpeedButton(9)->text(), main.Noexpl1()->text());
    QCOMPARE(form.SpeedButton(9)->toolTip(), main.Noexpl1()->toolTip());
    QCOMPARE(form.SpeedButton(9)->statusTip(), main.Noexpl1()->statusTip());
    QCOMPARE(form.SpeedButton(10)->toolTip(), main.AUTOIDNo1()->toolTip());
    QCOMPARE(form.RxSpinEdit1()->toolTip(), main.RxSpinEdit3()->toolTip());
    QCOMPARE(form.BitBtn1()->toolTip(), composer.ToolButton31()->toolTip());
    QCOMPARE(form.Label1()->text(), InterfaceTexts::line(base::Line::PackageLabel1Caption));
    QCOMPARE(form.CheckBox8()->text(), InterfaceTexts::line(base::Line::PackageCheckBox8Caption));
    // Every include box except the documents box has the short part of the same hint.
    for (int n : {1, 2, 3, 4, 5, 6, 7, 9, 10, 11})
        QCOMPARE(form.CheckBox(n)->toolTip(),
                 markedtexts::shortPart(InterfaceTexts::line(base::Line::PackageCheckBox1Hint)));
    // With the marker language file loaded, the texts must be the markers themselves.
    if (language == "file") {
        QCOMPARE(form.Label1()->text(), markedtexts::marker(base::Line::PackageLabel1Caption));
        QCOMPARE(form.BitBtn1()->toolTip(), markedtexts::shortPart(markedtexts::marker(base::Line::SaveAndLockHint)));
    }

    // The dialog is grown to at least its minimum size hint before its layout is checked.
    form.resize(form.size().expandedTo(form.minimumSizeHint()));
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(::layoutProblems(&form), QStringList());
    QCOMPARE(::controlsWithoutName(&form), QStringList());
    ::saveShot(&form, "TZipForm-" + language);
    form.hide();
}

void TestPackageWindows::passwordDialogAnswersThePackagePrompt_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("confirm");
    QTest::newRow("English, OK") << "English" << true;
    QTest::newRow("German, OK") << "German" << true;
    QTest::newRow("language file, Cancel") << "file" << false;
}

// The read runs in this thread, so the answer is scheduled on a timer and runs inside the password
// dialog's event loop. Until a password dialog is the active modal widget, it polls again every 10
// ms.
void TestPackageWindows::passwordDialogAnswersThePackagePrompt()
{
    QFETCH(QString, language);
    QFETCH(bool, confirm);
    if (language == "German")
        InterfaceTexts::applyGerman();
    else if (language == "file")
        InterfaceTexts::applyLanguageLines(markedtexts::markerLines());

    // An encrypted package asks the program's prompter; the desktop one shows the password dialog.
    quiztest::QuizFolder folder;
    PackageOptions options;
    options[SettingKey::Sound] = false;
    const QString zip = makePackage(folder, options, "pw");

    base::WidgetPrompter desktop;
    base::Prompter::setInstance(&desktop);
    QStringList problems;
    int shown = 0;
    // The function refers to itself by reference, so it can schedule itself again.
    std::function<void()> answer = [&] {
        auto *dlg = qobject_cast<base::TPasswordDlg *>(QApplication::activeModalWidget());
        if (!dlg) {
            QTimer::singleShot(10, answer);
            return;
        }
        ++shown;
        // Each differing text, an unmasked or filled field and focus elsewhere are collected in
        // problems rather than failing inside the timer.
        if (dlg->Label1()->text() != InterfaceTexts::line(base::Line::PasswordLabel1Caption))
            problems << "label: " + dlg->Label1()->text();
        if (dlg->CancelBtn()->text() != InterfaceTexts::text(base::Text::Cancel))
            problems << "cancel: " + dlg->CancelBtn()->text();
        if (dlg->Password()->echoMode() != QLineEdit::Password || !dlg->Password()->text().isEmpty())
            problems << "field not masked or not empty";
        if (QApplication::focusWidget() != dlg->Password())
            problems << "focus elsewhere";
        problems << ::layoutProblems(dlg) << ::controlsWithoutName(dlg);
        if (shown == 1)
            ::saveShot(dlg, "TPasswordDlg-" + language);
        QTest::keyClicks(dlg->Password(), "pw");
        (confirm ? dlg->OKBtn() : dlg->CancelBtn())->click();
        // With Cancel it answers again until the fourth dialog, so the read shows four prompts and
        // ends with kNoQuiz.
        if (!confirm && shown < 4)
            QTimer::singleShot(10, answer);
    };
    QTimer::singleShot(10, answer);
    const package::ReadResult read = package::ReadPackage(zip);
    // The desktop prompter is unset before it goes out of scope.
    base::Prompter::setInstance(nullptr);

    QCOMPARE(problems, QStringList());
    QCOMPARE(shown, confirm ? 1 : 4);
    QCOMPARE(read.ok(), confirm);
    QCOMPARE(read.lines,
             confirm ? quiztest::questionnaireLines(quiztest::simpleQuestions(3)) : QStringList{package::kNoQuiz});
}

// --- Save and lock -----------------------------------------------------------------------------

void TestPackageWindows::saveAndLock_data()
{
    // titled tells whether the file dialog for the untitled composer returns a path or is
    // cancelled.
    QTest::addColumn<bool>("titled");
    QTest::newRow("saved questionnaire is locked") << true;
    QTest::newRow("untitled, save cancelled: refused") << false;
}

void TestPackageWindows::saveAndLock()
{
    QFETCH(bool, titled);
    quiztest::Desk desk;
    desk.main->Quizerstellen()->trigger();
    auto *composer =
        qobject_cast<composer::TQuizComposeForm *>(desk.main->childArea()->subWindowList().last()->widget());
    QVERIFY(composer);
    QVERIFY(composer->ToolButton31()->isEnabled());
    const QString quiz = desk.folder.quizFiles() + "Optics.qze";
    // The save dialog gets the path or a cancel, which leaves the questionnaire untitled.
    desk.prompter.files.enqueue(titled ? std::optional<QString>(quiz) : std::nullopt);
    bool dialogShown = false;
    desk.prompter.dialogs.enqueue(fillZipForm([&](TZipForm &f) {
        dialogShown = true;
        QCOMPARE(f.FileName(), quiz);
        f.Edit1()->setText("lock");
    }));
    // ToolButton31 saves the questionnaire, then locks it.
    composer->ToolButton31()->trigger();

    QCOMPARE(dialogShown, titled);
    QCOMPARE(QFileInfo::exists(quiz), titled);
    QCOMPARE(QFileInfo::exists(desk.folder.quizFiles() + "Optics.zip"), titled);
    if (titled) {
        // Locked with the documents box ticked but nothing to pack beside it: the teacher is told.
        QCOMPARE(desk.prompter.boxes.size(), 1);
        QVERIFY(desk.prompter.boxes.first().text.contains(QStringLiteral("Optics.zip")));
        desk.prompter.texts.enqueue("lock");
        // The package opens with the password typed into the dialog.
        QVERIFY(package::ReadPackage(desk.folder.quizFiles() + "Optics.zip").ok());
    } else {
        // The refusal is the only box, and the unused package dialog script is dropped.
        QCOMPARE(desk.boxTexts(), QStringList{package::texts::untitled()});
        desk.prompter.dialogs.clear();
    }
}

// --- Quiz windows opening packages -------------------------------------------------------------

void TestPackageWindows::quizWindowOpensLockedPackage_data()
{
    // answers are the passwords typed in turn. Four wrong ones end in the authorisation denied
    // box.
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<bool>("opens");
    QTest::newRow("right password at once") << QStringList{"pw"} << true;
    QTest::newRow("wrong, then right") << QStringList{"PW", "pw"} << true;
    QTest::newRow("four wrong answers") << QStringList{"a", "b", "c", "d"} << false;
}

void TestPackageWindows::quizWindowOpensLockedPackage()
{
    QFETCH(QStringList, answers);
    QFETCH(bool, opens);
    quiztest::Desk desk;
    // Every switch the other way round from the program's defaults (no feedback stays off: that
    // would hand the package to the other kind of quiz window).
    PackageOptions options;
    options[SettingKey::Sound] = false;
    options[SettingKey::PreventCheating] = true;
    options[SettingKey::Skipping] = true;
    options[SettingKey::NoFeedback] = false;
    options[SettingKey::NoResults] = true;
    options[SettingKey::MixAnswers] = true;
    options[SettingKey::NoExplanations] = true;
    options[SettingKey::AutoIdNo] = false;
    options[SettingKey::CaseSensitive] = false;
    options[SettingKey::TimeLimit] = true;
    options.timeLimitMinutes = 7;
    const QString zip = makePackage(desk.folder, options, "pw");
    // The main window item names, in the same order as the options set above.
    const QStringList optionItems{"Tonein1",     "Mogelnverhindern1", "Allowskip1", "Nofeedback1",    "NoResultstable1",
                                  "MixAnswers1", "Noexpl1",           "AUTOIDNo1",  "Casesensitive1", "Timelimit1"};
    // A snapshot of the items, so a refused package can be shown to have changed nothing.
    QMap<QString, bool> before;
    for (const QString &item : optionItems)
        before.insert(item, optionChecked(*desk.main, qPrintable(item)));

    for (const QString &a : answers)
        desk.prompter.texts.enqueue(a);
    desk.prompter.files.enqueue(zip);
    // A player dialog is queued only when the quiz opens.
    if (opens)
        desk.prompter.dialogs.enqueue(quiztest::typePlayer("Anna", "17"));
    desk.main->Quizbeginnen()->trigger();
    const QList<quiz::TQuizMainForm *> windows = desk.quizWindows();

    // Every queued password and dialog must have been used.
    QVERIFY(desk.prompter.texts.isEmpty());
    QVERIFY(desk.prompter.dialogs.isEmpty());
    QVERIFY2(desk.prompter.unexpected.isEmpty(), qPrintable(desk.prompter.unexpected.join("; ")));
    // Nothing but the documents is written beside the package: the questionnaire stays in memory.
    QCOMPARE(QDir(desk.folder.quizFiles()).entryList(QDir::Files), QStringList{"Physics.zip"});
    if (!opens) {
        QCOMPARE(desk.boxTexts(), QStringList{InterfaceTexts::text(base::Text::AuthorisationDenied)});
        for (const QString &item : optionItems)
            QCOMPARE(optionChecked(*desk.main, qPrintable(item)), before.value(item));
        // A refused package leaves no quiz window, or one whose engine is empty.
        QVERIFY(windows.isEmpty() || windows.last()->engine().phase() == QuizEngine::Phase::Empty);
        return;
    }
    QCOMPARE(desk.boxTexts(), QStringList());
    QCOMPARE(windows.size(), 1);
    QCOMPARE(windows.last()->engine().phase(), QuizEngine::Phase::Waiting);
    // The answers may be mixed now: the title line and the count tell the questionnaire.
    const QStringList expectedLines = quiztest::questionnaireLines(quiztest::simpleQuestions(3));
    // Only the length and the title line are compared, since the answers may be mixed.
    QCOMPARE(windows.last()->engine().Lines().size(), expectedLines.size());
    QCOMPARE(windows.last()->engine().Lines().first(), expectedLines.first());

    const shell::TQuizForm &main = *desk.main;
    QVERIFY(!optionChecked(main, "Tonein1"));
    QVERIFY(optionChecked(main, "Mogelnverhindern1"));
    QVERIFY(optionChecked(main, "Allowskip1"));
    QVERIFY(!optionChecked(main, "Nofeedback1"));
    QVERIFY(optionChecked(main, "NoResultstable1"));
    QVERIFY(optionChecked(main, "MixAnswers1"));
    QVERIFY(optionChecked(main, "Noexpl1"));
    QVERIFY(!optionChecked(main, "AUTOIDNo1"));
    QVERIFY(!optionChecked(main, "Casesensitive1"));
    QVERIFY(optionChecked(main, "Timelimit1"));
    QCOMPARE(main.TimeLimitMinutes(), 7);
    QCOMPARE(main.RxSpinEdit3()->value(), 7);
    // The toolbar follows the items, and the teacher commands are locked.
    QVERIFY(!main.ToolButton9()->isChecked());
    QVERIFY(main.ToolButton11()->isChecked());
    QVERIFY(main.ToolButton17()->isChecked());
    // With prevent cheating on, creating a quiz is disabled.
    QVERIFY(!main.Quizerstellen()->isEnabled());
}

void TestPackageWindows::packagePreventCheatingOff_data()
{
    // modeBefore is the prevent cheating state before opening, and packageSays what the package
    // sets. teacher holds the two password entries as "first|second". modeAfter is the expected
    // state.
    QTest::addColumn<bool>("modeBefore");
    QTest::addColumn<bool>("packageSays");
    QTest::addColumn<QString>("teacher"); // the two entries in the password window; empty: not asked
    QTest::addColumn<bool>("modeAfter");

    // Two different entries refuse the switch, so the mode stays on.
    QTest::newRow("off refused: mode stays on") << true << false << "abc|abd" << true;
    QTest::newRow("off with the teacher password") << true << false << "abc|abc" << false;
    QTest::newRow("on without asking") << false << true << "" << true;
    QTest::newRow("off while off: nothing asked") << false << false << "" << false;
}

void TestPackageWindows::packagePreventCheatingOff()
{
    QFETCH(bool, modeBefore);
    QFETCH(bool, packageSays);
    QFETCH(QString, teacher);
    QFETCH(bool, modeAfter);

    quiztest::Desk desk;
    // Toggling once turns the mode on before the package opens.
    if (modeBefore)
        desk.main->TogglePreventCheating();
    PackageOptions options;
    options[SettingKey::PreventCheating] = packageSays;
    options[SettingKey::Skipping] = true;
    const QString zip = makePackage(desk.folder, options, QString());

    bool asked = false;
    if (!teacher.isEmpty()) {
        // The password window gets both entries and is accepted. Any other dialog is rejected.
        desk.prompter.dialogs.enqueue([&](QObject *d) {
            auto *password = qobject_cast<questionnaire::TPasswordForm *>(d);
            if (!password)
                return int(QDialog::Rejected);
            asked = true;
            password->Edit1()->setText(teacher.section('|', 0, 0));
            password->Edit2()->setText(teacher.section('|', 1, 1));
            return int(QDialog::Accepted);
        });
    }
    desk.prompter.files.enqueue(zip);
    desk.prompter.dialogs.enqueue(quiztest::typePlayer("Anna", "17"));
    desk.main->Quizbeginnen()->trigger();

    QCOMPARE(asked, !teacher.isEmpty());
    QVERIFY(desk.prompter.dialogs.isEmpty());
    QCOMPARE(desk.main->Mogelnverhindern1()->isChecked(), modeAfter);
    QCOMPARE(desk.main->ToolButton11()->isChecked(), modeAfter);
    // The composer command is enabled only while prevent cheating is off.
    QCOMPARE(desk.main->Quizerstellen()->isEnabled(), !modeAfter);
    // The other settings of the package are in force whatever the teacher answered.
    QVERIFY(desk.main->Allowskip1()->isChecked());
    QCOMPARE(desk.quizWindows().size(), 1);
    QCOMPARE(desk.quizWindows().last()->engine().phase(), QuizEngine::Phase::Waiting);
}

// A package that switches "No feedback" on is handed to the other kind of quiz window, which takes
// the lines already read: the learner types the password once, and nothing is asked twice.
void TestPackageWindows::packageHandedToTheOtherKindOfWindow()
{
    // One queued password must be enough for both windows.
    quiztest::Desk desk;
    PackageOptions options;
    options[SettingKey::NoFeedback] = true;
    const QString zip = makePackage(desk.folder, options, "pw");
    desk.prompter.texts.enqueue(QStringLiteral("pw"));
    desk.prompter.files.enqueue(zip);
    desk.prompter.dialogs.enqueue(quiztest::typePlayer("Anna", "17"));
    desk.main->Quizbeginnen()->trigger();
    // QTRY waits, since the handover to the other window may finish after the trigger returns.
    QTRY_COMPARE(desk.quizWindows().size(), 1);
    quiz::TQuizMainForm *window = desk.quizWindows().last();
    QVERIFY(qobject_cast<quiz::TQuizMainNoFForm *>(window));
    QTRY_COMPARE(window->engine().phase(), QuizEngine::Phase::Waiting);
    QVERIFY(desk.prompter.texts.isEmpty());
    QVERIFY2(desk.prompter.unexpected.isEmpty(), qPrintable(desk.prompter.unexpected.join("; ")));
    QCOMPARE(desk.boxTexts(), QStringList());
    QVERIFY(optionChecked(*desk.main, "Nofeedback1"));
}

// The documents box ticked with nothing to pack beside the questionnaire: a warning says so, so a
// quiz never leaves without the documents the teacher meant to send.
void TestPackageWindows::zipFormSaysWhenNoDocumentsWereFound()
{
    quiztest::QuizFolder folder;
    base::ScriptedPrompter prompter;
    const QString lonely = folder.write("Alone.qze", quiztest::simpleQuestions(1));
    TZipForm form;
    prompter.dialogs.enqueue(fillZipForm([](TZipForm &f) { f.CheckBox(8)->setChecked(true); }));
    QVERIFY(form.lock(lonely, false));
    QCOMPARE(prompter.boxes.size(), 1);
    QCOMPARE(prompter.boxes.first().kind, base::BoxKind::Warning);
    QVERIFY(prompter.boxes.first().text.contains(QStringLiteral("holds no documents")));
}

// A package renamed to QUIZ.ZIP is read as a plain questionnaire and refused. The password stays
// queued, Allowskip1 stays off, one box is shown and nothing is unpacked.
void TestPackageWindows::capitalZipIsNotAPackage()
{
    quiztest::Desk desk;
    PackageOptions options;
    options[SettingKey::Skipping] = true;
    const QString zip = makePackage(desk.folder, options, "pw", "QUIZ");
    const QString capital = desk.folder.quizFiles() + "QUIZ.ZIP";
    QVERIFY(QFile::rename(zip, capital));

    desk.prompter.texts.enqueue("pw");
    desk.prompter.files.enqueue(capital);
    desk.main->Quizbeginnen()->trigger();

    // Read as a plain questionnaire: refused, no password asked, no setting changed, nothing unpacked.
    QCOMPARE(desk.prompter.texts.size(), 1);
    QVERIFY(!desk.main->Allowskip1()->isChecked());
    QCOMPARE(desk.prompter.boxes.size(), 1);
    QCOMPARE(QDir(desk.folder.quizFiles()).entryList(QDir::Files), QStringList{"QUIZ.ZIP"});
    const QList<quiz::TQuizMainForm *> windows = desk.quizWindows();
    QVERIFY(windows.isEmpty() || windows.last()->engine().phase() == QuizEngine::Phase::Empty);
}

// A start file with the pending flag set makes the quiz command open that package without asking
// for a file, and clears the flag. The package's settings then hold in the main window.
void TestPackageWindows::commandLineOpensPackage()
{
    quiztest::Desk desk;
    PackageOptions options;
    options[SettingKey::Skipping] = true;
    options[SettingKey::AutoIdNo] = false;
    const QString zip = makePackage(desk.folder, options, QString());
    // setStartFile names the package and setStartFilePending marks it waiting, so the quiz command
    // takes it instead of asking for a file.
    desk.main->setStartFile(zip);
    shell::TQuizForm::setStartFilePending(true);

    desk.prompter.dialogs.enqueue(quiztest::typePlayer("Anna", "17"));
    desk.main->Quizbeginnen()->trigger();

    QVERIFY(desk.prompter.fileRequests.isEmpty());
    QVERIFY(!shell::TQuizForm::StartFilePending());
    QCOMPARE(desk.quizWindows().size(), 1);
    QCOMPARE(desk.quizWindows().last()->engine().phase(), QuizEngine::Phase::Waiting);
    QCOMPARE(desk.quizWindows().last()->engine().Lines(), quiztest::questionnaireLines(quiztest::simpleQuestions(3)));
    QVERIFY(desk.main->Allowskip1()->isChecked());
    QVERIFY(!desk.main->AUTOIDNo1()->isChecked());
}

QTEST_MAIN(TestPackageWindows)
#include "test_packagewindows.moc"
