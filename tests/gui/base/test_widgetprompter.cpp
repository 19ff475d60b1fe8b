/*
 * Drives the desktop prompter's real message boxes and file dialogs. Each modal window is answered
 * from a zero-delay timer set just before the blocking prompter call, so the timer fires inside
 * that call's event loop and finds the window as the active modal widget. The callback reads what
 * the test needs (captions, flags, size, column widths), runs the screenshot checks where asked,
 * and then closes the window so the call returns. The dialog parent rule, the filter conversion
 * and the default suffix are checked directly, without opening anything.
 */
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include "base/core/InterfaceTexts.h"
#include "base/ui/WidgetPrompter.h"
#include "common/MarkedTexts.h"
#include "common/WindowChecks.h"

using namespace examora;

namespace {

/** The columns of a file dialog's detail view that do not show their longest entry in full. */
void measure(QFileDialog *dlg, QStringList &clipped)
{
    // When the dialog has no child of this name, the result is reported as a problem rather than
    // passed silently.
    auto *details = dlg->findChild<QTreeView *>("treeView");
    if (!details) {
        clipped << "no detail view";
        return;
    }
    // The folder listing fills in after the dialog opens, so the test waits up to five seconds for
    // entries; measuring an empty view would let every column pass.
    if (!QTest::qWaitFor([&] { return details->model()->rowCount(details->rootIndex()) > 0; }, 5000)) {
        clipped << "no files listed";
        return;
    }
    QTest::qWait(50);
    const QHeaderView *header = details->header();
    // An item view draws its text this far from either edge of the cell.
    const int textMargin = details->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, details) + 1;
    for (int column = 0; column < header->count(); ++column) {
        // The right edge is in viewport coordinates, so a column that ends past the viewport's
        // width is reported as outside.
        const int right = header->sectionViewportPosition(column) + header->sectionSize(column);
        // Starting from the header's own hint makes a title wider than every entry count as well.
        int needed = header->sectionSizeHint(column);
        for (int row = 0; row < details->model()->rowCount(details->rootIndex()); ++row) {
            const QString shown = details->model()->index(row, column, details->rootIndex()).data().toString();
            // An entry 200 pixels wide with a margin of 3 needs 206; the widest entry in the
            // column sets the need.
            needed = qMax(needed, details->fontMetrics().horizontalAdvance(shown) + 2 * textMargin);
        }
        const QString title = header->model()->headerData(column, Qt::Horizontal).toString();
        // The first column is exempt from the width test; it is only checked for ending inside the
        // viewport.
        if (column > 0 && header->sectionSize(column) < needed)
            clipped << title;
        if (right > details->viewport()->width())
            clipped << title + " (outside)";
    }
}

} // namespace

/** The desktop prompter's real message boxes. */
class TestWidgetPrompter : public QObject
{
    Q_OBJECT

private slots:
    // The message box test expects this name as the title when the caption is empty.
    void initTestCase() { QApplication::setApplicationName(QStringLiteral("Examora")); }
    // Runs after every row, so German or language-file texts applied by one row never carry into
    // the next.
    void cleanup() { base::InterfaceTexts::applyEnglish(); }

    void buttonsSpeakTheLanguageInForce_data()
    {
        QTest::addColumn<QString>("set");
        // The four captions are collected over both boxes of a row, in this order.
        QTest::addColumn<QStringList>("captions"); // Yes, No, OK, Cancel
        QTest::newRow("English") << "English" << QStringList{"&Yes", "&No", "OK", "&Cancel"};
        QTest::newRow("German") << "German"
                                << QStringList{"&Ja", "&Nein", "OK", base::InterfaceTexts::german(base::Text::Cancel)};
        // A language file has no line for Yes and No; its Cancel is the one of every dialog.
        QTest::newRow("language file") << "file" << QStringList{"&Yes", "&No", "OK", markedtexts::entryMarker(20)};
    }
    void buttonsSpeakTheLanguageInForce()
    {
        QFETCH(QString, set);
        QFETCH(QStringList, captions);
        // English needs no call: cleanup has already applied it after the previous row.
        if (set == QLatin1String("German"))
            base::InterfaceTexts::applyGerman();
        else if (set == QLatin1String("file"))
            base::InterfaceTexts::applyLanguageLines(markedtexts::markerLines());
        base::WidgetPrompter prompter;
        QStringList shown;
        // Starts invalid so the comparison fails if no box ever shows a Cancel button.
        QMessageBox::ButtonRole escapeRole = QMessageBox::InvalidRole;
        // First a Yes/No box, then an OK/Cancel box; together they give the four captions.
        for (const base::Buttons buttons : {base::Buttons(base::Button::Yes | base::Button::No),
                                            base::Buttons(base::Button::Ok | base::Button::Cancel)}) {
            QTimer::singleShot(0, this, [&] {
                auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
                QVERIFY(box);
                // The buttons are read in this fixed order, so the order of shown does not depend
                // on how the box lays them out.
                for (const QMessageBox::StandardButton b :
                     {QMessageBox::Yes, QMessageBox::No, QMessageBox::Ok, QMessageBox::Cancel})
                    if (box->button(b))
                        shown << box->button(b)->text();
                // Escape still means what it meant: the box knows its buttons by their role.
                if (box->button(QMessageBox::Cancel))
                    escapeRole = box->buttonRole(box->button(QMessageBox::Cancel));
                saveShot(box, QStringLiteral("box-buttons-%1-%2").arg(set).arg(int(buttons)));
                // Escape answers the box; with Yes and No it must come back as No, with OK and
                // Cancel as Cancel.
                QTest::keyClick(box, Qt::Key_Escape);
            });
            const base::Button answer = prompter.message(base::BoxKind::Confirmation, QStringLiteral("?"), buttons, {});
            QCOMPARE(answer, buttons.testFlag(base::Button::Cancel) ? base::Button::Cancel : base::Button::No);
        }
        QCOMPARE(shown, captions);
        // Only the second box has a Cancel button, so this role comes from it.
        QCOMPARE(escapeRole, QMessageBox::RejectRole);
    }

    // A shown window that stays on top (the results table) would cover a box that belongs to another
    // window: the box belongs to it instead; a dialog waiting for an answer comes first.
    void boxesNeverOpenBehindAWindowThatStaysOnTop()
    {
        QWidget normal;
        normal.show();
        normal.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&normal));
        // With only an ordinary window open, that window is the parent.
        QCOMPARE(base::WidgetPrompter::dialogParent(), &normal);
        QWidget onTop(nullptr, Qt::Window | Qt::WindowStaysOnTopHint);
        onTop.show();
        // The ordinary window is made active again, so the check shows that the on-top window wins
        // even while the other one has the focus.
        normal.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&normal));
        QCOMPARE(base::WidgetPrompter::dialogParent(), &onTop);
        // A modal dialog owned by the on-top window; it must take over as parent once it is the
        // active modal widget.
        QDialog waiting(&onTop);
        waiting.setModal(true);
        waiting.show();
        // Becoming the active modal widget happens through events, so the comparison is retried
        // until it holds.
        QTRY_COMPARE(QApplication::activeModalWidget(), &waiting);
        QCOMPARE(base::WidgetPrompter::dialogParent(), &waiting);
    }

    void filtersNameTheirPatternsOnce_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("shown");
        // A caption without brackets gets its patterns appended in brackets.
        QTest::newRow("caption without patterns") << "Text Files|*.TXT" << QStringList{"Text Files (*.TXT)"};
        QTest::newRow("caption with its patterns") << "Rich Text Files (*.RTF)|*.RTF|All Files|*.*"
                                                   << QStringList{"Rich Text Files (*.RTF)", "All Files (*.*)"};
        // The patterns shown come from the pattern part, so "*.PDF" in the caption gives way to
        // "*.pdf".
        QTest::newRow("patterns in another case") << "PDF (*.PDF)|*.pdf" << QStringList{"PDF (*.pdf)"};
        // Semicolons between patterns become blanks, as Qt separates the patterns of one filter.
        QTest::newRow("several, parted by semicolons")
            << "JPEG (*.jpg;*.jpeg)|*.jpg;*.jpeg" << QStringList{"JPEG (*.jpg *.jpeg)"};
        // A bracket that does not hold the patterns is kept as part of the caption.
        QTest::newRow("a bracket that names something else") << "Quiz (old)|*.qz" << QStringList{"Quiz (old) (*.qz)"};
    }
    void filtersNameTheirPatternsOnce()
    {
        QFETCH(QString, filter);
        QFETCH(QStringList, shown);
        // The input is "caption|patterns" pairs; each pair becomes one entry of the dialog's
        // filter list.
        QCOMPARE(base::qtFilters(filter), shown);
    }

    void saveDialogExtensionFollowsTheFilter_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("suffix");
        const QString quiz = QStringLiteral("qze;qzd;qzf;qzs;qzx");
        QTest::newRow("German questionnaire") << "Quiz Datei Deutsch (*.qzd)"
                                              << "qzd";
        QTest::newRow("Spanish questionnaire") << "archivo Quiz Español (*.qzs)"
                                               << "qzs";
        // A wildcard pattern names no single extension, so the first extension of the list passed
        // in, "qze", is used, as for all files.
        QTest::newRow("all questionnaires") << "Quiz File (*.qz?)"
                                            << "qze";
        QTest::newRow("all files") << "All Files (*.*)"
                                   << "qze";
        // The suffix is lower case even when the pattern is upper case.
        QTest::newRow("upper-case pattern") << "Text Files (*.TXT)"
                                            << "txt";
        QTest::newRow("first of several") << "Pictures (*.png *.jpg)"
                                          << "png";
    }
    void saveDialogExtensionFollowsTheFilter()
    {
        QFETCH(QString, filter);
        QFETCH(QString, suffix);
        QCOMPARE(base::WidgetPrompter::defaultSuffixFor(filter, QStringLiteral("qze;qzd;qzf;qzs;qzx")), suffix);
    }

    void fileDialogsShowTheirDetailsUnclipped_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<int>("filter"); ///< the entry the person picks, 0 for none
        // The filter number counts from 1 in the dialog's list; 0 leaves the first one in place.
        QTest::newRow("open, second filter picked") << "open" << 2;
        QTest::newRow("open, first filter kept") << "open" << 0;
        QTest::newRow("save, third filter picked") << "save" << 3;
        QTest::newRow("folder") << "folder" << 0;
    }
    void fileDialogsShowTheirDetailsUnclipped()
    {
        // The teacher reads size, type and date to find the right bank ("492...tes" told nothing), and the
        // filter picked names the format meant.
        QFETCH(QString, what);
        QFETCH(int, filter);
        QTemporaryDir dir;
        // A long name with blanks and a comma, so the name column has something wide to hold.
        const QString file = dir.filePath("questions of the physics colleagues, spring term.txt");
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // 123456 bytes give the size column a value of several digits to show.
            f.write(QByteArray(123456, 'x'));
        }
        // A subfolder makes sure the folder dialog's listing is not empty either.
        QVERIFY(QDir(dir.path()).mkdir("rtfQuestions"));
        base::WidgetPrompter prompter;
        QSize size;
        QStringList clipped;
        bool seen = false;
        QTimer::singleShot(0, this, [&] {
            auto *dlg = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            QVERIFY(dlg);
            seen = true;
            // The size is read before anything in the dialog changes.
            size = dlg->size();
            // Whatever is found, the dialog is answered: a failed check must not leave the test waiting.
            measure(dlg, clipped);
            if (filter > 0)
                dlg->selectNameFilter(dlg->nameFilters().value(filter - 1));
            if (what == "folder")
                dlg->reject();
            else {
                // What the person types into the name field (selectFile leaves a focused field alone).
                dlg->findChild<QLineEdit *>("fileNameEdit")->setText(QFileInfo(file).fileName());
                // Accept is invoked by name, as the dialog's own button would; if the dialog stays
                // open, it is rejected so the prompter's call still returns and the checks below
                // report the failure.
                QMetaObject::invokeMethod(dlg, "accept");
                if (dlg->isVisible())
                    dlg->reject();
            }
        });
        base::FileRequest request;
        request.caption = "Import questions";
        request.folder = dir.path();
        // Three caption and pattern pairs, so the dialog lists three filters; ".txt" is in all of
        // them, so the file shows under each.
        request.filter = "Question files|*.txt;*.gift|GIFT|*.gift;*.txt|CSV|*.csv;*.txt";
        int chosen = -1;
        // The prompter writes the number of the filter in force here, counting from 1.
        request.chosenFilter = &chosen;
        std::optional<QString> path;
        if (what == "open")
            path = prompter.openFile(request);
        else if (what == "save")
            path = prompter.saveFile(request);
        else
            prompter.chooseFolder("Folder", dir.path());
        QVERIFY(seen);
        const QSize screen = QApplication::primaryScreen()->availableGeometry().size();
        // At least 900 by 560, or less on a small screen: with 1280 by 720 available, the floor is
        // min(900, 1240) = 900 by min(560, 660) = 560.
        QVERIFY2(size.width() >= qMin(900, screen.width() - 40) && size.height() >= qMin(560, screen.height() - 60),
                 qPrintable(QStringLiteral("%1x%2").arg(size.width()).arg(size.height())));
        // However large the floor, the dialog never exceeds the available screen.
        QVERIFY(size.width() <= screen.width() && size.height() <= screen.height());
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(", ")));
        if (what != "folder") {
            QCOMPARE(path, std::optional<QString>(file));
            // With no filter picked the first stays in force, so chosen must be 1.
            QCOMPARE(chosen, filter > 0 ? filter : 1);
        }
    }

    void boxIsWideEnoughForItsTitle_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("buttons");
        // An empty caption must turn into the application's name as title.
        QTest::newRow("feedback after a right answer") << QString() << "Correct! " << int(base::Button::Ok);
        QTest::newRow("long caption, short text") << "Congratulation, you have answered all questions"
                                                  << "Yes" << int(base::Button::Ok);
        QTest::newRow("question") << "Save changes?"
                                  << "?" << int(base::Button::Yes | base::Button::No);
    }
    void boxIsWideEnoughForItsTitle()
    {
        QFETCH(QString, caption);
        QFETCH(QString, text);
        QFETCH(int, buttons);
        base::WidgetPrompter prompter;
        QString title;
        int width = 0;
        QTimer::singleShot(0, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            title = box->windowTitle();
            // The frame's width includes the window borders, which is what the title bar has to
            // fit into.
            width = box->frameGeometry().width();
            saveShot(box,
                     QStringLiteral("box-%1").arg(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-')));
            // Clicking the first button answers the box whatever its buttons are.
            box->buttons().constFirst()->click();
        });
        prompter.message(base::BoxKind::Information, text, base::Buttons(buttons), caption);
        QCOMPARE(title, caption.isEmpty() ? QStringLiteral("Examora") : caption);
        // The title bar holds the caption in the window system's title font, and beside it the
        // window icon and the minimise, maximise and close buttons, each about as wide as the bar
        // is high (a line of that font and some room around it).
        const QFontMetrics metrics(QFontDatabase::systemFont(QFontDatabase::TitleFont));
        // With a title font 16 pixels high the bar is 22 high, and a title 300 pixels wide needs
        // 300 + 4 × 22 = 388.
        const int barHeight = metrics.height() + 6;
        const int needed = metrics.horizontalAdvance(title) + 4 * barHeight;
        QVERIFY2(width >= needed, qPrintable(QStringLiteral("%1 wide, the title needs %2").arg(width).arg(needed)));
    }

    void boxesAndDialogsOfferNoMinimiseOrMaximise_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("information") << "inform";
        QTest::newRow("question") << "ask";
        QTest::newRow("open dialog") << "open";
        QTest::newRow("save dialog") << "save";
        QTest::newRow("folder dialog") << "folder";
        QTest::newRow("text question") << "text";
    }
    void boxesAndDialogsOfferNoMinimiseOrMaximise()
    {
        // A box or dialog waits for an answer: it is closed, never minimised behind its window or
        // maximised. Without a close button among its flags the window system would be told nothing
        // about its buttons and offer all of them.
        QFETCH(QString, what);
        base::WidgetPrompter prompter;
        Qt::WindowFlags flags;
        bool seen = false;
        QTimer::singleShot(0, this, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            QVERIFY(modal);
            seen = true;
            flags = modal->windowFlags();
            // Rejecting answers the dialog with no choice, so the prompter's call returns.
            qobject_cast<QDialog *>(modal)->reject();
        });
        if (what == "inform")
            prompter.message(base::BoxKind::Information, "Correct! ", base::Button::Ok, QString());
        else if (what == "ask")
            prompter.message(base::BoxKind::Confirmation, "Save changes?", base::Button::Yes | base::Button::No,
                             QString());
        else if (what == "open" || what == "save") {
            base::FileRequest request;
            request.caption = "Open file";
            what == "open" ? prompter.openFile(request) : prompter.saveFile(request);
        } else if (what == "folder")
            prompter.chooseFolder("Folder", QString());
        else
            prompter.askText("Name", "Your name?", QString(), false);
        QVERIFY(seen);
        // The window type must be exactly a dialog, not a tool window or a plain window.
        QCOMPARE(flags & Qt::WindowType_Mask, Qt::Dialog);
        // With the customize hint, only the button hints that are set reach the window system, so
        // a close button without minimise or maximise means exactly that.
        QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
        QVERIFY(flags.testFlag(Qt::WindowTitleHint));
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    }
};

// Creates the QApplication that widgets need and runs each test slot in turn.
QTEST_MAIN(TestWidgetPrompter)
#include "test_widgetprompter.moc"
