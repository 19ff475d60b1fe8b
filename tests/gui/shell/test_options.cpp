#include <cmath>

#include <QAction>
#include <QDialog>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "base/core/Folders.h"
#include "base/core/ScriptedPrompter.h"
#include "common/ProgramFolder.h"
#include "common/WindowChecks.h"
#include "questionnaire/core/TeacherPassword.h"
#include "questionnaire/ui/TPasswordForm.h"
#include "shell/ui/TQuizForm.h"
#include "shell/ui/TSplashForm.h"

using namespace examora;
using examora::questionnaire::TeacherPassword;
using examora::questionnaire::TPasswordForm;
using examora::shell::TQuizForm;

namespace {

// The two texts typed into a password window: first goes into Edit1 and second into Edit2. An
// empty second is used where the form only checks a password. Registered below as a metatype so it
// can fill a QTest data column.
struct Entry
{
    QString first;
    QString second;
};

/** Answers the next password window with the entries, noting in which mode it was shown. */
void answerPassword(base::ScriptedPrompter &prompter, const Entry &entry, QStringList *modes = nullptr)
{
    // The handler goes into the prompter's queue behind any handlers already waiting, so a test
    // that opens two password windows calls answerPassword once for each, in order.
    prompter.dialogs.enqueue([entry, modes](QObject *dialog) {
        // A dialog that is not a TPasswordForm is rejected, so a wrong window shows up as a
        // refusal rather than as typed text.
        auto *form = qobject_cast<TPasswordForm *>(dialog);
        if (!form)
            return int(QDialog::Rejected);
        // A hidden Edit2 is recorded as check mode and a visible one as define mode; the tests
        // compare these words against what they expect.
        if (modes)
            *modes << (form->Edit2()->isHidden() ? QStringLiteral("check") : QStringLiteral("define"));
        // Whatever the previous use left in the fields must be gone.
        if (!form->Edit1()->text().isEmpty() || !form->Edit2()->text().isEmpty())
            return int(QDialog::Rejected);
        // Reached only when both fields arrived empty, so the typed entry never mixes with text
        // left by an earlier use.
        form->Edit1()->setText(entry.first);
        form->Edit2()->setText(entry.second);
        return int(QDialog::Accepted);
    });
}

/** The items and controls the prevent-cheating mode disables (those the window has). */
const QStringList kDisabledByMode = {
    "Casesensitive1", "Uebungsdaten", "Quizerstellen", "Knowledge",    "ReadMe",      "Netz1",           "Pack1",
    "Timelimit1",     "Tonein1",      "Background1",   "Allowskip1",   "Nofeedback1", "NoResultstable1", "MixAnswers1",
    "AUTOIDNo1",      "ToolButton3",  "ToolButton4",   "ToolButton7",  "ToolButton9", "ToolButton10",    "ToolButton14",
    "ToolButton17",   "ToolButton21", "ToolButton22",  "ToolButton23", "RxSpinEdit3"};
// Controls that must stay enabled both in the mode and out of it; the mode's own item and
// ToolButton11 are among them, so the way out stays usable.
const QStringList kUntouchedByMode = {
    "Quizbeginnen", "Noexpl1",        "Mogelnverhindern1", "ToolButton11",     "M1",      "M2",
    "RList1",       "ToolButton5",    "Statistik1",        "ToolButton15",     "English", "Deutsch",
    "Language1",    "nebeneinander1", "Kaskade1",          "Symboleanordnen1", "Help1",   "Info1",
    "ToolButton13", "ToolButton1"};

// Looks the name up first as an action and then as any widget, because the lists mix menu items
// with toolbar buttons and a spin box. A name found as neither logs a warning and counts as
// disabled, so it passes a disabled check and fails an enabled one.
bool isEnabled(const TQuizForm &w, const QString &name)
{
    if (auto *action = w.findChild<QAction *>(name))
        return action->isEnabled();
    if (auto *widget = w.findChild<QWidget *>(name))
        return widget->isEnabled();
    qWarning("no control %s", qPrintable(name));
    return false;
}

/** How many pixels of two pictures of one size a person sees as different. */
int differingPixels(const QImage &a, const QImage &b)
{
    // Both pictures are converted to one format so that pixel() returns comparable ARGB values
    // however each icon was rendered.
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    // Pictures of different sizes count as different in every pixel of the first one.
    if (x.size() != y.size())
        return x.width() * x.height();
    int n = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            // Seen on a white toolbar: blend each pixel onto white first.
            const auto onWhite = [](QRgb p) {
                const int a = qAlpha(p);
                return QColor(255 - (255 - qRed(p)) * a / 255, 255 - (255 - qGreen(p)) * a / 255,
                              255 - (255 - qBlue(p)) * a / 255);
            };
            const QColor c = onWhite(x.pixel(col, row));
            const QColor d = onWhite(y.pixel(col, row));
            // A pixel counts only when its largest channel difference is above 60 of 255; small
            // shifts such as antialiasing fall below that.
            if (qMax(qAbs(c.red() - d.red()), qMax(qAbs(c.green() - d.green()), qAbs(c.blue() - d.blue()))) > 60)
                ++n;
        }
    return n;
}

} // namespace

// Lets QTest carry Entry values in a data column and lets QFETCH read them back.
Q_DECLARE_METATYPE(Entry)

class TestOptions : public QObject
{
    Q_OBJECT

private slots:
    // With no password stored, pressing the toolbar button opens the form in define mode, and the
    // same entry given twice becomes the password.
    void preventCheatingDefinesThePasswordAndWritesAtOnce()
    {
        ProgramFolder folder({{4, "sound off"}});
        base::ScriptedPrompter prompter;
        TQuizForm w;
        QStringList modes;
        answerPassword(prompter, {"Lehrer", "Lehrer"}, &modes);
        w.ToolButton11()->click();

        // Exactly one password window was shown, and it was in define mode.
        QCOMPARE(modes, QStringList{"define"});
        QVERIFY(prompter.boxes.isEmpty());
        QVERIFY(w.Mogelnverhindern1()->isChecked());
        QVERIFY(w.ToolButton11()->isChecked());
        // Written at once, not only when the program closes.
        QCOMPARE(folder.settingsLine(6), QStringLiteral("Mogeln verhindern"));
        QCOMPARE(folder.settingsLine(4), QStringLiteral("sound off"));
        QCOMPARE(folder.settingsLine(5), QStringLiteral("case sensitive"));
        const QString stored = folder.settingsLine(7);
        QVERIFY(stored.startsWith(TeacherPassword::HashPrefix));
        QVERIFY(!stored.contains(QStringLiteral("Lehrer")));
        for (const QString &name : kDisabledByMode)
            QVERIFY2(!isEnabled(w, name), qPrintable(name));
        for (const QString &name : kUntouchedByMode)
            QVERIFY2(isEnabled(w, name), qPrintable(name));
        // Screenshots are taken only when the variable names a folder; the test passes the same
        // without it.
        if (const QString shots = qEnvironmentVariable("EXAMORA_SCREENSHOT_DIR"); !shots.isEmpty()) {
            w.setWindowState(Qt::WindowNoState);
            w.resize(900, 400);
            // grab() renders the widget into a pixmap, so the window does not have to be shown.
            w.grab().save(shots + QStringLiteral("/main-options.png"));
            w.Eistellungen()->grab().save(shots + QStringLiteral("/options-menu.png"));
        }

        // Leaving the mode asks once for the password just defined and enables everything again.
        answerPassword(prompter, {"Lehrer", {}}, &modes);
        w.Mogelnverhindern1()->trigger();
        // value(1) is the second recorded mode; the first one is still "define".
        QCOMPARE(modes.value(1), QStringLiteral("check"));
        QVERIFY(!w.Mogelnverhindern1()->isChecked());
        QVERIFY(!w.ToolButton11()->isChecked());
        QCOMPARE(folder.settingsLine(6), QString());
        QCOMPARE(folder.settingsLine(7), stored);
        for (const QString &name : kDisabledByMode)
            QVERIFY2(isEnabled(w, name), qPrintable(name));
        QVERIFY(prompter.unexpected.isEmpty());
    }

    void refusedPasswordChangesNothing_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("modeOn");
        QTest::addColumn<Entry>("entry");
        QTest::addColumn<QString>("message");
        // No password is stored, so the form defines one; two entries that differ only in case are
        // refused, so the comparison is case sensitive.
        QTest::newRow("entries differ") << QString() << false << Entry{"Lehrer", "lehrer"}
                                        << "You did not enter twice the same password!";
        // The old-form value from oldPasswordFormIsUpgraded, which accepts "abc"; "abd" is
        // refused.
        QTest::newRow("wrong password, old form") << "503622" << false << Entry{"abd", {}} << "Authorisation denied!";
        // With the mode on, the button asks for the password in order to leave. "cba", an anagram
        // of "abc", is refused by the hashed form.
        QTest::newRow("wrong password, leaving the mode")
            << TeacherPassword::define("abc") << true << Entry{"cba", {}} << "Authorisation denied!";
        // An empty entry does not pass when a password is stored, unlike
        // twoEmptyEntriesPassWithoutDefiningAPassword, where none is stored.
        QTest::newRow("empty entry against a password") << "503622" << false << Entry{} << "Authorisation denied!";
    }

    void refusedPasswordChangesNothing()
    {
        QFETCH(QString, stored);
        QFETCH(bool, modeOn);
        QFETCH(Entry, entry);
        QFETCH(QString, message);
        ProgramFolder folder({{6, modeOn ? "Mogeln verhindern" : ""}, {7, stored}});
        // The bytes of the file before the attempt, to prove that a refusal writes nothing at all.
        const QByteArray before = folder.settingsBytes();
        base::ScriptedPrompter prompter;
        TQuizForm w;
        answerPassword(prompter, entry);
        // The toolbar button flips itself when pressed; it must come back to the unchanged mode.
        w.ToolButton11()->click();
        QCOMPARE(w.Mogelnverhindern1()->isChecked(), modeOn);
        QCOMPARE(w.ToolButton11()->isChecked(), modeOn);
        // Tonein1 represents the disabled list: its enabled state must still match the unchanged
        // mode.
        QCOMPARE(isEnabled(w, "Tonein1"), !modeOn);
        // Exactly one error beep and one error box carrying the row's message.
        QCOMPARE(prompter.beeps, QList<base::Beep>{base::Beep::Error});
        QCOMPARE(prompter.boxes.size(), 1);
        QCOMPARE(prompter.boxes[0].kind, base::BoxKind::Error);
        QCOMPARE(prompter.boxes[0].text, message);
        QCOMPARE(folder.settingsBytes(), before);
        QCOMPARE(w.SettingsList().line(7), stored);
    }

    void oldPasswordFormIsUpgraded()
    {
        ProgramFolder folder({{7, "503622"}});
        base::ScriptedPrompter prompter;
        TQuizForm w;
        // The mode is off, so this trigger checks "abc" against the old value and, once it passes,
        // switches the mode on.
        answerPassword(prompter, {"abc", {}});
        w.Mogelnverhindern1()->trigger();
        QVERIFY(w.Mogelnverhindern1()->isChecked());
        const QString upgraded = folder.settingsLine(7);
        QVERIFY(upgraded.startsWith(TeacherPassword::HashPrefix));
        // The anagram the old form let through is refused from now on.
        answerPassword(prompter, {"cba", {}});
        // This trigger tries to leave the mode with "cba". It is refused, so the mode stays on.
        w.Mogelnverhindern1()->trigger();
        QVERIFY(w.Mogelnverhindern1()->isChecked());
        // The only box is the refusal of "cba"; the accepted first entry produced none.
        QCOMPARE(prompter.boxes.size(), 1);
        QCOMPARE(folder.settingsLine(7), upgraded);
    }

    void twoEmptyEntriesPassWithoutDefiningAPassword()
    {
        ProgramFolder folder(QMap<int, QString>{});
        base::ScriptedPrompter prompter;
        TQuizForm w;
        answerPassword(prompter, {});
        w.Mogelnverhindern1()->trigger();
        QVERIFY(w.Mogelnverhindern1()->isChecked());
        QCOMPARE(folder.settingsLine(6), QStringLiteral("Mogeln verhindern"));
        QCOMPARE(folder.settingsLine(7), QString());
        QVERIFY(prompter.boxes.isEmpty());
    }

    void startingInTheModeDisablesTheList()
    {
        ProgramFolder folder({{6, "Mogeln verhindern"}});
        base::ScriptedPrompter prompter;
        TQuizForm w;
        QVERIFY(w.ToolButton11()->isChecked());
        for (const QString &name : kDisabledByMode)
            QVERIFY2(!isEnabled(w, name), qPrintable(name));
        for (const QString &name : kUntouchedByMode)
            QVERIFY2(isEnabled(w, name), qPrintable(name));
        // The switch without password (a package's settings) leaves the file alone.
        const QByteArray before = folder.settingsBytes();
        // TogglePreventCheating switches without opening a password window (no handler is queued
        // here) and without writing the file.
        w.TogglePreventCheating();
        // RxSpinEdit3 is in the disabled list, so its being enabled again shows that the toggle
        // left the mode.
        QVERIFY(isEnabled(w, "RxSpinEdit3"));
        QCOMPARE(folder.settingsBytes(), before);
    }

    void soundMarker_data()
    {
        QTest::addColumn<QString>("line4");
        QTest::addColumn<bool>("soundAfter");
        QTest::addColumn<QString>("line10");
        QTest::newRow("switched on") << "sound off" << true << "Sound available";
        QTest::newRow("switched off") << "sound on" << false << "kept";
    }

    void soundMarker()
    {
        QFETCH(QString, line4);
        QFETCH(bool, soundAfter);
        QFETCH(QString, line10);
        ProgramFolder folder({{4, line4}, {10, "kept"}});
        base::ScriptedPrompter prompter;
        TQuizForm w;
        w.Tonein1()->trigger();
        QCOMPARE(w.Tonein1()->isChecked(), soundAfter);
        QCOMPARE(w.ToolButton9()->isChecked(), soundAfter);
        QCOMPARE(w.SettingsList().line(10), line10);
        QVERIFY(w.close());
        QCOMPARE(folder.settingsLine(10), line10);
        QCOMPARE(folder.settingsLine(4), soundAfter ? QStringLiteral("sound on") : QStringLiteral("sound off"));
    }

    // Each option item paired with its toolbar button and the checked state both start in when no
    // lines are seeded.
    void buttonsMirrorTheirItems_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("initially");
        QTest::newRow("sound") << "Tonein1"
                               << "ToolButton9" << true;
        QTest::newRow("case") << "Casesensitive1"
                              << "ToolButton10" << true;
        QTest::newRow("time limit") << "Timelimit1"
                                    << "ToolButton17" << false;
        QTest::newRow("skipping") << "Allowskip1"
                                  << "ToolButton22" << false;
        QTest::newRow("no feedback") << "Nofeedback1"
                                     << "ToolButton21" << false;
        QTest::newRow("no results table") << "NoResultstable1"
                                          << "ToolButton23" << false;
    }

    // Clicking the button and triggering the item must each flip both of them and change the
    // button's icon; the round trip brings back the first icon pixel for pixel.
    void buttonsMirrorTheirItems()
    {
        QFETCH(QString, item);
        QFETCH(QString, button);
        QFETCH(bool, initially);
        ProgramFolder folder(QMap<int, QString>{});
        base::ScriptedPrompter prompter;
        TQuizForm w;
        auto *i = w.findChild<QAction *>(item);
        auto *b = w.findChild<QToolButton *>(button);
        QVERIFY(i && b);
        // The item must be an action of the Eistellungen menu, not merely some child of the
        // window.
        QVERIFY(w.Eistellungen()->actions().contains(i));
        QCOMPARE(b->isChecked(), initially);
        // A 20x20 picture taken before the click, compared after each flip.
        const QImage before = b->icon().pixmap(20, 20).toImage();
        b->click();
        QCOMPARE(i->isChecked(), !initially);
        QCOMPARE(b->isChecked(), !initially);
        QVERIFY(b->icon().pixmap(20, 20).toImage() != before);
        i->trigger();
        QCOMPARE(i->isChecked(), initially);
        QCOMPARE(b->isChecked(), initially);
        QCOMPARE(b->icon().pixmap(20, 20).toImage(), before);
    }

    void optionPicturesAreToldApart()
    {
        // Every option of the menu has a picture of its own, on and off, and its toolbar button shows
        // the same. Each picture differs clearly from every other one.
        ProgramFolder folder(QMap<int, QString>{});
        base::ScriptedPrompter prompter;
        TQuizForm w;
        // Ten options; Mogelnverhindern1 is the one that cannot be flipped by a plain trigger
        // further down.
        const QStringList items{"Tonein1",     "Casesensitive1", "Timelimit1",      "Allowskip1", "MixAnswers1",
                                "Nofeedback1", "Noexpl1",        "NoResultstable1", "AUTOIDNo1",  "Mogelnverhindern1"};
        // MixAnswers1, Noexpl1 and AUTOIDNo1 have no entry here and are checked only as menu
        // items.
        const QMap<QString, QString> buttons{{"Tonein1", "ToolButton9"},           {"Casesensitive1", "ToolButton10"},
                                             {"Timelimit1", "ToolButton17"},       {"Allowskip1", "ToolButton22"},
                                             {"Nofeedback1", "ToolButton21"},      {"NoResultstable1", "ToolButton23"},
                                             {"Mogelnverhindern1", "ToolButton11"}};
        QMap<QString, QImage> pictures; // "<item> on" / "<item> off"
        QMap<QString, QImage> menuSize; // the same at 16 pixels, as a menu shows them
        // take stores one option in its current state under "name on" or "name off", so calling it
        // before and after the flips fills both keys. A failing QVERIFY inside it returns only
        // from the lambda: the test is marked failed and the loop goes on.
        auto take = [&](const QString &name) {
            auto *item = w.findChild<QAction *>(name);
            QVERIFY2(item && w.Eistellungen()->actions().contains(item), qPrintable(name));
            const QString key = name + (item->isChecked() ? " on" : " off");
            QVERIFY2(!item->icon().isNull(), qPrintable(key + " has no picture"));
            pictures[key] = item->icon().pixmap(20, 20).toImage();
            menuSize[key] = item->icon().pixmap(16, 16).toImage();
            if (buttons.contains(name)) {
                auto *button = w.findChild<QToolButton *>(buttons[name]);
                QVERIFY(button);
                QCOMPARE(button->icon().pixmap(20, 20).toImage(), pictures[key]);
            }
        };
        for (const QString &name : items)
            take(name);
        // Allowskip1 is switched on for the shot and back off afterwards, so the flips below start
        // from the default states.
        if (const QString shots = qEnvironmentVariable("EXAMORA_SCREENSHOT_DIR"); !shots.isEmpty()) {
            w.Allowskip1()->trigger(); // a mix of options on and off
            w.resize(700, 300);
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            w.grab().save(shots + QStringLiteral("/main-toolbar.png"));
            w.Eistellungen()->grab().save(shots + QStringLiteral("/options-menu-start.png"));
            w.Allowskip1()->trigger();
        }
        // Flips each option once, so the second pass records the opposite state.
        for (const QString &name : items) {
            if (name == "Mogelnverhindern1")
                w.TogglePreventCheating(); // the menu command would ask for the password
            else
                w.findChild<QAction *>(name)->trigger();
        }
        for (const QString &name : items)
            take(name);
        // Ten options with two states each give 20 distinct keys, so no flip was missed and no key
        // came twice.
        QCOMPARE(pictures.size(), 2 * items.size());

        // Each pair of the 20 pictures is compared once, which makes 190 pairs.
        const QStringList keys = pictures.keys();
        for (int i = 0; i < keys.size(); ++i)
            for (int j = i + 1; j < keys.size(); ++j) {
                // The option name is the text before the first space of a key.
                const bool sameOption = keys[i].section(' ', 0, 0) == keys[j].section(' ', 0, 0);
                // Of 400 pixels: another option differs in its symbol; on and off of one option
                // differ at a glance (the lit tile and the colour).
                const int least = sameOption ? 120 : 30;
                const int differing = differingPixels(pictures[keys[i]], pictures[keys[j]]);
                QVERIFY2(
                    differing >= least,
                    qPrintable(
                        QStringLiteral("%1 and %2 differ in %3 pixels only").arg(keys[i], keys[j]).arg(differing)));
            }
        // Off, at 16 pixels, the options still differ from each other at a glance (of 256 pixels): an
        // option that is off keeps its own shape and a hue of its own, lighter than when it is on.
        QStringList off;
        for (const QString &name : items) {
            off << name + " off";
            // The 16-pixel off picture must keep some colour: a pixel counts when it is more than
            // half opaque (alpha above 128) and its HSV saturation is above 60 of 255.
            const QImage picture = menuSize[name + " off"].convertToFormat(QImage::Format_ARGB32);
            int coloured = 0;
            for (int y = 0; y < picture.height(); ++y)
                for (int x = 0; x < picture.width(); ++x) {
                    const QColor c = QColor::fromRgba(picture.pixel(x, y));
                    coloured += c.alpha() > 128 && c.hsvSaturation() > 60;
                }
            // At least 10 such pixels of 256, otherwise the off state counts as grey.
            QVERIFY2(coloured >= 10, qPrintable(name + QStringLiteral(" off is grey")));
        }
        // 45 pairs of off pictures, and each pair needs 30 differing pixels of 256.
        for (int i = 0; i < off.size(); ++i)
            for (int j = i + 1; j < off.size(); ++j) {
                const int differing = differingPixels(menuSize[off[i]], menuSize[off[j]]);
                QVERIFY2(differing >= 30, qPrintable(QStringLiteral("at 16 pixels %1 and %2 differ in %3 pixels only")
                                                         .arg(off[i], off[j])
                                                         .arg(differing)));
            }
        if (const QString shots = qEnvironmentVariable("EXAMORA_SCREENSHOT_DIR"); !shots.isEmpty()) {
            // A sheet 52 pixels wide, with the on picture at x 2 and the off picture at x 30 in a
            // 24-pixel row per option; it is enlarged four times when saved.
            QImage sheet(20 * 2 + 12, 24 * items.size(), QImage::Format_ARGB32);
            sheet.fill(Qt::white);
            QPainter p(&sheet);
            for (int i = 0; i < items.size(); ++i) {
                p.drawImage(2, 24 * i + 2, pictures[items[i] + " on"]);
                p.drawImage(30, 24 * i + 2, pictures[items[i] + " off"]);
            }
            p.end();
            sheet.scaled(sheet.size() * 4).save(shots + QStringLiteral("/option-pictures.png"));
        }
    }

    void splashTextsAreReadable()
    {
        // Each text of the splash, "Starting..." included, stands out from the panel it is drawn on:
        // its strongest pixel against the most common colour of its place by 4.5:1 at least.
        shell::TSplashForm splash;
        splash.resize(shell::TSplashForm::DesignWidth, shell::TSplashForm::DesignHeight);
        // RGB32 drops alpha, so the colour counts below key on the visible colour only.
        const QImage shot = splash.grab().toImage().convertToFormat(QImage::Format_RGB32);
        for (const char *name : {"ProductName", "Version", "Comments", "Status"}) {
            auto *label = splash.findChild<QLabel *>(QLatin1String(name));
            QVERIFY2(label && label->isVisibleTo(&splash), name);
            // The label's rectangle in splash coordinates, which are the coordinates of the
            // grabbed picture.
            const QRect place(label->mapTo(&splash, QPoint(0, 0)), label->size());
            QHash<QRgb, int> counts;
            for (int y = place.top(); y <= place.bottom(); ++y)
                for (int x = place.left(); x <= place.right(); ++x)
                    ++counts[shot.pixel(x, y)];
            // The most frequent colour in the rectangle is taken as the panel. Because the
            // comparison is strict, a tie keeps the colour met first in the hash's order.
            QRgb background = 0;
            for (auto it = counts.cbegin(); it != counts.cend(); ++it)
                if (it.value() > counts.value(background))
                    background = it.key();
            // The greatest contrast of any pixel against that panel colour; a text passes when
            // even one of its pixels reaches 4.5.
            double strongest = 1;
            for (int y = place.top(); y <= place.bottom(); ++y)
                for (int x = place.left(); x <= place.right(); ++x)
                    strongest = qMax(strongest, contrastRatio(shot.pixel(x, y), background));
            QVERIFY2(strongest >= 4.5,
                     qPrintable(QStringLiteral("%1 \"%2\": %3:1").arg(name, label->text()).arg(strongest, 0, 'f', 2)));
        }
    }

    void programIcon()
    {
        // The icon is drawn for every size a title bar, a task bar or a file manager asks for.
        ProgramFolder folder(QMap<int, QString>{});
        base::ScriptedPrompter prompter;
        TQuizForm w;
        const QIcon icon = w.windowIcon();
        // Each size must be one of the icon's own sizes, not merely a scaled one.
        for (int size : {16, 24, 32, 48, 64, 128, 256}) {
            QVERIFY2(icon.availableSizes().contains(QSize(size, size)), qPrintable(QString::number(size)));
            const QImage picture = icon.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32);
            int opaque = 0;
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x)
                    opaque += qAlpha(picture.pixel(x, y)) > 128;
            // A sheet, not a filled tile and not a speck.
            QVERIFY2(opaque > size * size / 3 && opaque < size * size * 9 / 10, qPrintable(QString::number(size)));
        }
        if (const QString shots = qEnvironmentVariable("EXAMORA_SCREENSHOT_DIR"); !shots.isEmpty()) {
            // Every size as drawn, and the small ones enlarged to see their pixels.
            QImage sheet(16 + 24 + 32 + 48 + 64 + 128 + 70, 140 + 136, QImage::Format_ARGB32);
            sheet.fill(QColor(0xe8, 0xe8, 0xe8));
            QPainter p(&sheet);
            int x = 4;
            for (int size : {16, 24, 32, 48, 64, 128}) {
                p.drawPixmap(x, 4, icon.pixmap(size, size));
                x += size + 10;
            }
            x = 4;
            for (int size : {16, 24, 32}) {
                p.drawImage(x, 140, icon.pixmap(size, size).toImage().scaled(size * 4, size * 4));
                x += size * 4 + 10;
            }
            p.end();
            sheet.save(shots + QStringLiteral("/program-icon.png"));
        }
    }

    void timeLimitSpinBox()
    {
        ProgramFolder folder({{15, "0"}});
        base::ScriptedPrompter prompter;
        TQuizForm w;
        QSpinBox *spin = w.RxSpinEdit3();
        QCOMPARE(spin->minimum(), 1);
        QCOMPARE(spin->value(), 1);
        const QPalette standard = QGuiApplication::palette();
        // While the time limit is off, the field shows the palette's Button colour as its base;
        // once ToolButton17 switches the limit on, it gets the normal Base colour.
        QCOMPARE(spin->palette().color(QPalette::Base), standard.color(QPalette::Button));
        w.ToolButton17()->click();
        QCOMPARE(spin->palette().color(QPalette::Base), standard.color(QPalette::Base));
        spin->setValue(30);
        QCOMPARE(w.TimeLimitMinutes(), 30);
        // A limit of two weeks is typed in and shown whole.
        auto *edit = spin->findChild<QLineEdit *>();
        QVERIFY(edit);
        // Selecting everything first makes the typed text replace the current value.
        edit->selectAll();
        QTest::keyClicks(spin, "20000");
        QCOMPARE(spin->value(), 20000);
        QCOMPARE(w.TimeLimitMinutes(), 20000);
        // The edit must be wide enough for six digits, one more than the value typed.
        QVERIFY(edit->width() >= QFontMetrics(edit->font()).horizontalAdvance(QStringLiteral("200000")));
        QVERIFY(w.close());
        QCOMPARE(folder.settingsLine(14), QStringLiteral("TimeLimit"));
        QCOMPARE(folder.settingsLine(15), QStringLiteral("20000"));
    }
};

// Creates the application object and runs the private slots as tests; the moc include supplies the
// meta-object for the Q_OBJECT class in this .cpp file.
QTEST_MAIN(TestOptions)
#include "test_options.moc"
