/*
 * Drives the rich text editor form the way a user would, through QtTest private slots. Each slot
 * builds an EditorFixture, puts text in and selects a range. It then acts through keys, buttons,
 * actions, drag events or dialogs, and reads back the document, the widgets and the prompter's
 * record of boxes and beeps. pointAt and dropText turn text positions into screen points so a drop
 * can be simulated, and darkestInk samples the drawn pixels to measure how dark text appears.
 * Slots ending in _data supply rows that QTest runs one at a time through the slot of the same
 * name. The interface language is a global setting that some slots switch, so it is reset to
 * English around them.
 */
#include <functional>

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDropEvent>
#include <QFontComboBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QRadioButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextList>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>

#include "EditorFixture.h"
#include "TestPaths.h"
#include "base/core/InterfaceTexts.h"
#include "common/MarkedTexts.h"
#include "common/WindowChecks.h"
#include "richtext/core/ListLabels.h"
#include "richtext/ui/EditorRuler.h"
#include "richtext/ui/FindTextDialog.h"
#include "richtext/ui/TPageSetupForm.h"
#include "richtext/ui/TParaFormatDlg.h"

using namespace examora;
using namespace examora::richtext;

namespace {

/** Where a person would put the mouse to drop at a text position. */
QPoint pointAt(RichTextEdit *editor, int position)
{
    // A cursor at the position gives the caret rectangle there, and its centre lies on that caret
    // line, so it can serve as the drop point for that position.
    QTextCursor cursor(editor->document());
    cursor.setPosition(position);
    return editor->cursorRect(cursor).center();
}

// Sends the enter, move and drop events of a drag in the order a real drag delivers them, all at
// the same point and with the same plain-text mime data. They go to the viewport because the
// scroll area's text widget takes mouse and drag input there. Stack objects are enough here
// because sendEvent delivers synchronously.
void dropText(RichTextEdit *editor, int position, const QString &text)
{
    QMimeData mime;
    mime.setText(text);
    const QPoint at = pointAt(editor, position);
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(editor->viewport(), &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(editor->viewport(), &move);
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(editor->viewport(), &drop);
}

/** The darkest grey level of the ink between two text positions, as drawn on screen. */
int darkestInk(RichTextEdit *editor, int from, int to)
{
    // Grabs what the viewport currently shows, so the result reflects drawing on screen and not
    // the formats stored in the document.
    const QImage picture = editor->viewport()->grab().toImage();
    QTextCursor a(editor->document());
    a.setPosition(from);
    QTextCursor b(editor->document());
    b.setPosition(to);
    // The sampled box spans the caret rectangles of both ends, narrowed by one pixel on the left
    // and the right; only pixels that also lie inside the grabbed picture are read.
    const QRect area = editor->cursorRect(a).united(editor->cursorRect(b)).adjusted(1, 0, -1, 0);
    // qGray gives 0 for black and 255 for white; starting at 255 means a box with no sampled
    // pixels reads as white paper.
    int darkest = 255;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (picture.rect().contains(x, y))
                darkest = std::min(darkest, qGray(picture.pixel(x, y)));
    return darkest;
}

} // namespace

// Each private slot is one QtTest case, and a slot ending in _data feeds rows to the slot with the
// same name without that suffix.
class TestRichTextForm : public QObject
{
    Q_OBJECT

private slots:
    // The language is set before the first case and again after every case, so a case that
    // switches to German or to marker lines leaves the next one in English.
    void initTestCase() { base::InterfaceTexts::applyEnglish(); }
    void cleanup() { base::InterfaceTexts::applyEnglish(); }

    // "open SAFE open": SAFE (5..9) is protected.
    void protectedTextIsRefusedOnEveryEditPath_data()
    {
        // Positions index "open SAFE open": S is 5, E is 8 and 9 is the space after it. A row
        // gives an edit path, a range from..to (equal ends mean a caret) and whether the text may
        // change. The border rows pin the edges: at 9, typing and Delete act on free text, but
        // Backspace would remove E and is refused; Delete at 5 would remove S. The replace row
        // replaces "AF", which lies at 6..7 inside the protected word.
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<bool>("changes");
        QTest::newRow("typing inside") << "type" << 7 << 7 << false;
        QTest::newRow("typing over a selection") << "type" << 3 << 7 << false;
        QTest::newRow("typing beside it") << "type" << 10 << 10 << true;
        QTest::newRow("typing right behind it") << "type" << 9 << 9 << true;
        QTest::newRow("backspace into it") << "backspace" << 9 << 9 << false;
        QTest::newRow("backspace before it") << "backspace" << 4 << 4 << true;
        QTest::newRow("delete into it") << "delete" << 5 << 5 << false;
        QTest::newRow("delete a selection over it") << "delete" << 8 << 11 << false;
        QTest::newRow("delete behind it") << "delete" << 9 << 9 << true;
        QTest::newRow("enter inside") << "enter" << 6 << 6 << false;
        QTest::newRow("cut key") << "cut key" << 3 << 7 << false;
        QTest::newRow("cut command") << "cut command" << 3 << 7 << false;
        QTest::newRow("cut beside it") << "cut command" << 0 << 4 << true;
        QTest::newRow("paste key") << "paste key" << 6 << 8 << false;
        QTest::newRow("paste command") << "paste command" << 7 << 7 << false;
        QTest::newRow("paste beside it") << "paste command" << 1 << 1 << true;
        QTest::newRow("drop into it") << "drop" << 7 << 7 << false;
        QTest::newRow("drop beside it") << "drop" << 12 << 12 << true;
        QTest::newRow("input method") << "input method" << 7 << 7 << false;
        QTest::newRow("input method beside it") << "input method" << 2 << 2 << true;
        QTest::newRow("replace") << "replace" << 0 << 0 << false;
        QTest::newRow("form feed inside") << "form feed" << 7 << 7 << false;
    }
    void protectedTextIsRefusedOnEveryEditPath()
    {
        QFETCH(QString, path);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(bool, changes);
        EditorFixture f;
        const QString before = QStringLiteral("open SAFE open");
        f.setText(before, 5, 9);
        f.select(from, to);
        // The clipboard holds "zz" for both paste paths, so an accepted paste leaves a different
        // text from a refused one.
        QApplication::clipboard()->setText(QStringLiteral("zz"));
        RichTextEdit *editor = f.editor();
        // Each path string dispatches to the one input route it names; a string matching no branch
        // sends nothing.
        if (path == QLatin1String("type")) {
            QTest::keyClicks(editor, QStringLiteral("x"));
        } else if (path == QLatin1String("backspace")) {
            QTest::keyClick(editor, Qt::Key_Backspace);
        } else if (path == QLatin1String("delete")) {
            QTest::keyClick(editor, Qt::Key_Delete);
        } else if (path == QLatin1String("enter")) {
            QTest::keyClick(editor, Qt::Key_Return);
        } else if (path == QLatin1String("cut key")) {
            QTest::keyClick(editor, Qt::Key_X, Qt::ControlModifier);
        } else if (path == QLatin1String("cut command")) {
            f.form.EditCutItem->trigger();
        } else if (path == QLatin1String("paste key")) {
            QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
        } else if (path == QLatin1String("paste command")) {
            f.form.EditPasteItem->trigger();
        } else if (path == QLatin1String("drop")) {
            // The drop goes to the row's start position, so "drop beside it" lands at 12, inside
            // the trailing word.
            dropText(editor, from, QStringLiteral("zz"));
        } else if (path == QLatin1String("input method")) {
            // A committed input method string inserts at the caret without any key event, so it
            // reaches the text by a separate route from typing.
            QInputMethodEvent commit;
            commit.setCommitString(QStringLiteral("x"));
            QApplication::sendEvent(editor, &commit);
        } else if (path == QLatin1String("replace")) {
            f.form.EditReplaceItem->trigger();
            // The dialog is looked up as a child of the form once the action has opened it.
            auto *replace = f.form.findChild<FindTextDialog *>();
            replace->FindEdit->setText(QStringLiteral("AF"));
            replace->ReplaceEdit->setText(QStringLiteral("--"));
            replace->ReplaceAllButton->click();
        } else if (path == QLatin1String("form feed")) {
            f.form.FormFeed1->trigger();
        }
        // Either a changed text or a second paragraph counts as a change, so the Return and form
        // feed rows are judged by the block count as well.
        QCOMPARE(f.text() != before || f.form.document()->blockCount() > 1, changes);
        // Refused silently: no box, no beep.
        QVERIFY(f.prompter.boxes.isEmpty());
        // The prompter's unexpected list must also stay empty, so no other prompt was raised
        // either.
        QVERIFY(f.prompter.unexpected.isEmpty());
        if (changes && path == QLatin1String("type")) {
            // Typing beside protected text is the user's own text, free to change.
            QTextCursor typed(f.form.document());
            // A cursor reports the format of the character before its position, so from + 1 reads
            // the format of the x typed at from.
            typed.setPosition(from + 1);
            QVERIFY(!isProtected(typed.charFormat()));
        }
    }

    // Marks "two" (4..7) protected through the ProtectedIte control, then types at 5, and the text
    // must stay as it was. Triggering the ProtectedItem action on the same range lifts the
    // protection, and the x then lands between t and w, giving "one txwo three". The checks read
    // the two controls crosswise, so both show the one checked state.
    void protectionFollowsTheSwitch()
    {
        EditorFixture f;
        f.setText(QStringLiteral("one two three"));
        f.select(4, 7);
        f.form.ProtectedIte->click();
        QVERIFY(f.form.ProtectedItem->isChecked());
        f.select(5, 5);
        QTest::keyClicks(f.editor(), QStringLiteral("x"));
        QCOMPARE(f.text(), QStringLiteral("one two three"));
        // The same switch lifts it again.
        f.select(4, 7);
        f.form.ProtectedItem->trigger();
        QVERIFY(!f.form.ProtectedIte->isChecked());
        f.select(5, 5);
        QTest::keyClicks(f.editor(), QStringLiteral("x"));
        QCOMPARE(f.text(), QStringLiteral("one txwo three"));
    }

    // Style numbers 1 to 6 index ListStyles from 1. third is the label expected on the third item,
    // and startBox says whether the start number box is usable, which is false only for bullets.
    void numberingStylesShowTheirLabels_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("third");
        QTest::addColumn<bool>("startBox");
        QTest::newRow("bullet") << 1 << QString::fromUtf16(u"\u2022") << false;
        QTest::newRow("numbers") << 2 << "3)" << true;
        QTest::newRow("small letters") << 3 << "c)" << true;
        QTest::newRow("capital letters") << 4 << "C)" << true;
        QTest::newRow("small Roman") << 5 << "iii)" << true;
        QTest::newRow("capital Roman") << 6 << "III)" << true;
    }
    void numberingStylesShowTheirLabels()
    {
        QFETCH(int, style);
        QFETCH(QString, third);
        QFETCH(bool, startBox);
        EditorFixture f;
        f.setText(QStringLiteral("first\nsecond\nthird"));
        // Selects all three paragraphs so that the list takes each of them.
        f.select(0, f.text().size());
        // The bar does not shift under the mouse when the start box comes and goes.
        const auto boldAt = [&f] { return f.form.BoldBtn->mapTo(&f.form, QPoint(0, 0)); };
        const QPoint boldBefore = boldAt();
        // The style is chosen before the bullets button is clicked, so the list is created in that
        // style from the start.
        f.form.ListStyles[style - 1]->trigger();
        QCOMPARE(f.form.NumberingStyle(), style);
        f.form.BulletsBtn->click();
        // last is the third item; its label, its list count and its hanging indent are checked. 10
        // points at 96 per inch is 10 × 96 / 72 ≈ 13.33 pixels, the indent is negative because the
        // label hangs left of the text, and the 0.01 absorbs rounding.
        const QTextBlock last = f.form.document()->lastBlock();
        QVERIFY(last.textList());
        // A count of 3 shows that the three paragraphs joined one list rather than three.
        QCOMPARE(last.textList()->count(), 3);
        QCOMPARE(listItemLabel(last), third);
        if (style != 1)
            QCOMPARE(last.textList()->itemText(last), third); // what the editor draws
        // The number hangs in front of the text by at least 10 points.
        QVERIFY(-last.blockFormat().textIndent() >= 10 * 96.0 / 72.0 - 0.01);
        QVERIFY(f.form.NumberingStartEdit->isVisible());
        QCOMPARE(f.form.NumberingStartEdit->isEnabled(), startBox);
        // An empty box for bullets, and a number for the numbered styles.
        QCOMPARE(f.form.NumberingStartEdit->text().isEmpty(), !startBox);
        QCOMPARE(boldAt(), boldBefore);
        if (startBox) {
            f.form.NumberingStartEdit->setValue(4);
            // The first item's label must be the third's label with everything but its last
            // character replaced by listNumberText for 4 in the list's style. For "3)", that keeps
            // the ")" and swaps in the number part for 4.
            QCOMPARE(listItemLabel(f.form.document()->firstBlock()),
                     QString(third).replace(0, third.size() - 1, listNumberText(last.textList()->format().style(), 4)));
        }
        // Releasing the button ends the list.
        f.form.BulletsBtn->click();
        QVERIFY(!f.form.document()->lastBlock().textList());
        // With the list gone, the hanging indent must also return to 0.
        QCOMPARE(f.form.document()->lastBlock().blockFormat().textIndent(), 0.0);
        QVERIFY(!f.form.NumberingStartEdit->isEnabled());
        QCOMPARE(boldAt(), boldBefore);
    }

    // Bullets are applied first. The sixth style (capital Roman in the data rows above) then
    // relabels the same list to "I)", "II)" without another click on the bullets button. The start
    // box becomes usable and starts at 1.
    void choosingAStyleChangesAListAtOnce()
    {
        EditorFixture f;
        f.setText(QStringLiteral("a\nb"));
        f.select(0, 3);
        f.form.BulletsBtn->click();
        QCOMPARE(listItemLabel(f.form.document()->lastBlock()), QString::fromUtf16(u"\u2022"));
        f.form.ListStyles[5]->trigger();
        QCOMPARE(listItemLabel(f.form.document()->lastBlock()), QStringLiteral("II)"));
        QVERIFY(f.form.NumberingStartEdit->isEnabled());
        QCOMPARE(f.form.NumberingStartEdit->value(), 1);
    }

    void boldTakesTheSelectionOrWhatIsTypedNext_data()
    {
        QTest::addColumn<bool>("selection");
        QTest::newRow("no selection") << false;
        QTest::newRow("selection") << true;
    }
    // Without a selection the caret sits at 11, the end of "plain words", so bold applies to what
    // is typed next. With a selection, 0..5 ("plain") becomes bold.
    void boldTakesTheSelectionOrWhatIsTypedNext()
    {
        QFETCH(bool, selection);
        EditorFixture f;
        f.setText(QStringLiteral("plain words"));
        if (selection)
            f.select(0, 5);
        else
            f.select(11, 11);
        f.form.BoldBtn->click();
        if (!selection)
            QTest::keyClicks(f.editor(), QStringLiteral(" bold"));
        const auto boldAt = [&](int position) {
            QTextCursor c(f.form.document());
            // position + 1 reads the format of the character at position. boldAt(7) is inside
            // "words", which stays plain in both rows, and boldAt(13) is inside the typed " bold".
            c.setPosition(position + 1);
            return c.charFormat().fontWeight() >= QFont::Bold;
        };
        QCOMPARE(boldAt(0), selection);
        QCOMPARE(boldAt(4), selection);
        QVERIFY(!boldAt(7));
        if (!selection) {
            QCOMPARE(f.text(), QStringLiteral("plain words bold"));
            QVERIFY(boldAt(13));
        }
        QVERIFY(f.form.BoldBtn->isChecked());
    }

    void boldItalicAndUnderlineHaveTheirKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("property");
        QTest::newRow("Ctrl+B") << int(Qt::Key_B) << "bold";
        QTest::newRow("Ctrl+I") << int(Qt::Key_I) << "italic";
        QTest::newRow("Ctrl+U") << int(Qt::Key_U) << "underline";
    }
    void boldItalicAndUnderlineHaveTheirKeys()
    {
        QFETCH(int, key);
        QFETCH(QString, property);
        EditorFixture f;
        f.setText(QStringLiteral("some words"));
        f.select(0, 4);
        QTest::keyClick(f.editor(), Qt::Key(key), Qt::ControlModifier);
        const auto has = [&f, &property](int position) {
            QTextCursor at(f.form.document());
            at.setPosition(position);
            const QTextCharFormat format = at.charFormat();
            return property == QLatin1String("bold")     ? format.fontWeight() >= QFont::Bold
                   : property == QLatin1String("italic") ? format.fontItalic()
                                                         : format.fontUnderline();
        };
        // QTRY_VERIFY retries while processing events until a timeout, so a format applied through
        // event handling still counts once it arrives.
        QTRY_VERIFY(has(2));
        QVERIFY(!has(8));
        // The key combination must not insert any character.
        QCOMPARE(f.text(), QStringLiteral("some words"));
        // The same key takes it off again.
        QTest::keyClick(f.editor(), Qt::Key(key), Qt::ControlModifier);
        QTRY_VERIFY(!has(2));
    }

    // Typing in the font boxes goes to the box until Return, a choice or leaving it applies it.
    void fontBoxesApplyWhatIsTypedWhenConfirmed_data()
    {
        // Each row pairs a font box, looked up by object name, with a way to confirm what was
        // typed: Return or moving the focus away.
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("how");
        QTest::newRow("size, Return") << "FontSize"
                                      << "return";
        QTest::newRow("size, leaving the box") << "FontSize"
                                               << "leave";
        QTest::newRow("name, Return") << "FontName"
                                      << "return";
        QTest::newRow("name, leaving the box") << "FontName"
                                               << "leave";
    }
    void fontBoxesApplyWhatIsTypedWhenConfirmed()
    {
        QFETCH(QString, box);
        QFETCH(QString, how);
        EditorFixture f;
        f.setText(QStringLiteral("some words"));
        f.select(0, 4);
        auto *combo = f.form.findChild<QComboBox *>(box);
        const bool size = box == QLatin1String("FontSize");
        // A family other than the text's, typed in full.
        QString family;
        // Takes the first family in the name box whose text differs from the current one, so
        // applying it is a visible change; the loop stops as soon as one is found.
        for (int i = 0; i < f.form.FontName->count() && family.isEmpty(); ++i)
            if (f.form.FontName->itemText(i) != f.form.FontName->currentText())
                family = f.form.FontName->itemText(i);
        const QString typed = size ? QStringLiteral("14") : family;
        // Fails early if the name box lists only the current family.
        QVERIFY(!typed.isEmpty());
        // For the size box, applied means point size 14 at character 1; for the name box, the
        // first entry of that character's family list must be the typed family.
        const auto applied = [&f, size, &typed] {
            QTextCursor at(f.form.document());
            at.setPosition(2);
            return size ? at.charFormat().fontPointSize() == 14
                        : at.charFormat().fontFamilies().toStringList().value(0) == typed;
        };
        combo->setFocus();
        QTRY_VERIFY(combo->hasFocus());
        // All of the box's text is selected first, so the typed characters replace it instead of
        // adding to it.
        combo->lineEdit()->selectAll();
        QTest::keyClicks(combo, typed);
        // Every key stayed in the box: the selected text is as it was, and so is its format.
        QCOMPARE(f.text(), QStringLiteral("some words"));
        QVERIFY(combo->hasFocus());
        QCOMPARE(combo->currentText(), typed);
        QVERIFY(!applied());
        // The editor keeps its selection while the box has focus, so the confirmed value can later
        // land on "some".
        QCOMPARE(f.editor()->textCursor().selectedText(), QStringLiteral("some"));
        if (how == QLatin1String("return")) {
            QTest::keyClick(combo, Qt::Key_Return);
            // The keys go back to the text.
            QTRY_VERIFY(f.editor()->hasFocus());
        } else {
            // Leaving means moving focus to the other font box; the static_cast gives both
            // branches of the conditional the same pointer type.
            QWidget *elsewhere = size ? static_cast<QWidget *>(f.form.FontName) : f.form.FontSize;
            elsewhere->setFocus();
            QTRY_VERIFY(!combo->hasFocus());
            QVERIFY(!f.editor()->hasFocus()); // the focus stays where the user put it
        }
        // After either kind of confirmation the value is on the selection, and the characters of
        // the text are unchanged.
        QVERIFY(applied());
        QCOMPARE(f.text(), QStringLiteral("some words"));
    }

    // Opens the size list as a popup, moves its current index to the "18" entry and presses Return
    // in the list view, as a keyboard user would. The size applies without any further
    // confirmation, and focus returns to the editor.
    void sizeChosenFromTheListAppliesAtOnce()
    {
        EditorFixture f;
        f.setText(QStringLiteral("some words"));
        f.select(0, 4);
        f.form.FontSize->setFocus();
        f.form.FontSize->showPopup();
        QAbstractItemView *list = f.form.FontSize->view();
        QTRY_VERIFY(list->isVisible());
        list->setCurrentIndex(list->model()->index(f.form.FontSize->findText(QStringLiteral("18")), 0));
        QTest::keyClick(list, Qt::Key_Return);
        QTextCursor at(f.form.document());
        at.setPosition(2);
        QCOMPARE(at.charFormat().fontPointSize(), 18.0);
        QTRY_VERIFY(f.editor()->hasFocus());
        QCOMPARE(f.text(), QStringLiteral("some words"));
    }

    // 14 is one of the listed sizes and 13 is not.
    void sizeListShowsTheSizeAtTheCaret_data()
    {
        QTest::addColumn<double>("size");
        QTest::addColumn<bool>("listed");
        QTest::newRow("a size of the list") << 14.0 << true;
        QTest::newRow("another size") << 13.0 << false;
    }
    // Gives "large" (6..11) the row's size, then puts the caret at 8, inside it.
    void sizeListShowsTheSizeAtTheCaret()
    {
        QFETCH(double, size);
        QFETCH(bool, listed);
        EditorFixture f;
        f.setText(QStringLiteral("small large"));
        QTextCharFormat format;
        format.setFontPointSize(size);
        QTextCursor large(f.form.document());
        large.setPosition(6);
        large.setPosition(11, QTextCursor::KeepAnchor);
        large.mergeCharFormat(format);
        f.select(8, 8);
        const QString text = QString::number(size);
        // The editable box shows the size as text even when the list lacks it;
        // QString::number(13.0) is "13". For a listed size the current index is that entry, and
        // for 13 it is -1, so the list has nothing selected.
        QCOMPARE(f.form.FontSize->currentText(), text);
        // Opened, the list has the size selected, or nothing where it does not hold it.
        QCOMPARE(f.form.FontSize->currentIndex(), listed ? f.form.FontSize->findText(text) : -1);
        // Position 2 is in "small", which has no size of its own. Whatever the box shows there,
        // its index must match its text.
        f.select(2, 2);
        QCOMPARE(f.form.FontSize->currentIndex(), f.form.FontSize->findText(f.form.FontSize->currentText()));
    }

    // Builds the form directly, without the fixture, so nothing has been loaded or typed yet. The
    // prompter is created first and lives for the whole case.
    void aNewEditorHasNothingToUndo()
    {
        base::ScriptedPrompter prompter;
        TRichTextForm form(nullptr);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QVERIFY(!form.EditUndoItem->isEnabled());
        QVERIFY(!form.UndoBtn->isEnabled());
        QVERIFY(!form.EditRedoItem->isEnabled());
    }

    // The command column is a comma-separated list applied in order to "some". Each entry is a
    // tool button's object name, or "size:N" to type N into the size box. The property column
    // names what is read back at position 2, and the value column gives what it must be.
    // Superscript twice toggles back to normal, and a later choice of super- or subscript replaces
    // an earlier one.
    void characterAndParagraphCommands_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("property");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("italic") << "ItalicBtn"
                                << "italic" << QVariant(true);
        QTest::newRow("underline") << "UnderlineBtn"
                                   << "underline" << QVariant(true);
        QTest::newRow("superscript") << "SuperscriptBtn"
                                     << "vertical" << QVariant(int(QTextCharFormat::AlignSuperScript));
        QTest::newRow("subscript") << "SubscriptBtn"
                                   << "vertical" << QVariant(int(QTextCharFormat::AlignSubScript));
        QTest::newRow("superscript after subscript") << "SubscriptBtn,SuperscriptBtn"
                                                     << "vertical" << QVariant(int(QTextCharFormat::AlignSuperScript));
        QTest::newRow("superscript twice: normal") << "SuperscriptBtn,SuperscriptBtn"
                                                   << "vertical" << QVariant(int(QTextCharFormat::AlignNormal));
        QTest::newRow("size 20") << "size:20"
                                 << "size" << QVariant(20.0);
        QTest::newRow("size 0 is no size") << "size:0"
                                           << "size" << QVariant(0.0);
        QTest::newRow("centre") << "CenterBtn"
                                << "align" << QVariant(int(Qt::AlignHCenter));
        QTest::newRow("right") << "RightBtn"
                               << "align" << QVariant(int(Qt::AlignRight));
        QTest::newRow("right, then left") << "RightBtn,LeftBtn"
                                          << "align" << QVariant(int(Qt::AlignLeft));
    }
    void characterAndParagraphCommands()
    {
        QFETCH(QString, command);
        QFETCH(QString, property);
        QFETCH(QVariant, value);
        EditorFixture f;
        f.setText(QStringLiteral("some words"));
        f.select(0, 4);
        // "size:" parts type what follows the colon into the size box and press Return; any other
        // part clicks the tool button with that object name.
        for (const QString &one : command.split(u',')) {
            if (one.startsWith(QLatin1String("size:"))) {
                f.form.FontSize->setFocus();
                f.form.FontSize->lineEdit()->selectAll();
                QTest::keyClicks(f.form.FontSize, one.mid(5));
                QTest::keyClick(f.form.FontSize, Qt::Key_Return);
            } else
                f.form.findChild<QToolButton *>(one)->click();
        }
        QTextCursor at(f.form.document());
        at.setPosition(2);
        const QTextCharFormat format = at.charFormat();
        // The read value is wrapped as bool, int or double to match the column, so QCOMPARE
        // compares like with like. fontPointSize reports 0.0 when no size is set, which is what
        // the size 0 row expects. Alignment is the block's, masked to its horizontal bits.
        QVariant got;
        if (property == QLatin1String("italic"))
            got = format.fontItalic();
        else if (property == QLatin1String("underline"))
            got = format.fontUnderline();
        else if (property == QLatin1String("vertical"))
            got = int(format.verticalAlignment());
        else if (property == QLatin1String("size"))
            got = format.fontPointSize();
        else
            got = int(at.blockFormat().alignment() & Qt::AlignHorizontal_Mask);
        QCOMPARE(got, value);
        // The text behind the selection keeps its own format.
        at.setPosition(8);
        QVERIFY(!at.charFormat().fontItalic() && !at.charFormat().fontUnderline() &&
                at.charFormat().verticalAlignment() == QTextCharFormat::AlignNormal);
    }

    void undoEntriesNameTheAction_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("undo");
        QTest::newRow("typing") << "type"
                                << "&Undo typing";
        QTest::newRow("backspace") << "backspace"
                                   << "&Undo delete";
        QTest::newRow("delete") << "delete"
                                << "&Undo delete";
        QTest::newRow("cut") << "cut"
                             << "&Undo cut";
        QTest::newRow("paste") << "paste"
                               << "&Undo paste";
        QTest::newRow("drag and drop") << "drop"
                                       << "&Undo drag and drop";
        QTest::newRow("a format") << "bold"
                                  << "&Undo";
    }
    void undoEntriesNameTheAction()
    {
        QFETCH(QString, action);
        QFETCH(QString, undo);
        EditorFixture f;
        f.setText(QStringLiteral("some text"));
        QVERIFY(!f.form.EditUndoItem->isEnabled());
        // The caret at 4 sits after "some". The cut and bold paths select 0..4 again, and the drop
        // goes to position 2.
        f.select(4, 4);
        // The paste path inserts this clipboard text at the caret.
        QApplication::clipboard()->setText(QStringLiteral("clip"));
        if (action == QLatin1String("type"))
            QTest::keyClicks(f.editor(), QStringLiteral("abc"));
        else if (action == QLatin1String("backspace"))
            QTest::keyClick(f.editor(), Qt::Key_Backspace);
        else if (action == QLatin1String("delete"))
            QTest::keyClick(f.editor(), Qt::Key_Delete);
        else if (action == QLatin1String("cut")) {
            f.select(0, 4);
            f.form.EditCutItem->trigger();
        } else if (action == QLatin1String("paste"))
            QTest::keyClick(f.editor(), Qt::Key_V, Qt::ControlModifier);
        else if (action == QLatin1String("drop"))
            dropText(f.editor(), 2, QStringLiteral("dropped"));
        else if (action == QLatin1String("bold")) {
            f.select(0, 4);
            f.form.BoldBtn->click();
        }
        QVERIFY(f.form.EditUndoItem->isEnabled());
        QCOMPARE(f.form.EditUndoItem->text(), undo);
        // The HTML after the action is kept so that redo can be checked to restore formats as well
        // as text.
        const QString changed = f.form.document()->toHtml();
        f.form.EditUndoItem->trigger();
        QCOMPARE(f.text(), QStringLiteral("some text"));
        // What was undone can be done again, under the same name.
        QCOMPARE(f.form.EditRedoItem->text(), QString(undo).replace(QLatin1String("&Undo"), QLatin1String("&Redo")));
        // The Redo text is the Undo text with "&Undo" swapped for "&Redo", so "&Undo cut" becomes
        // "&Redo cut". Ctrl+Y then redoes, and the Undo entry carries the same name again.
        QTest::keyClick(f.editor(), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(f.form.document()->toHtml(), changed);
        QCOMPARE(f.form.EditUndoItem->text(), undo);
    }

    // Typing and then Backspace stack two named steps. Undo names the latest one, and after it is
    // undone, Undo names the typing while Redo names the delete.
    void undoNamesTheLastOfSeveralActions()
    {
        EditorFixture f;
        f.setText(QString());
        QTest::keyClicks(f.editor(), QStringLiteral("abc"));
        QTest::keyClick(f.editor(), Qt::Key_Backspace);
        QCOMPARE(f.form.EditUndoItem->text(), QStringLiteral("&Undo delete"));
        f.form.EditUndoItem->trigger();
        QCOMPARE(f.text(), QStringLiteral("abc"));
        QCOMPARE(f.form.EditUndoItem->text(), QStringLiteral("&Undo typing"));
        QCOMPARE(f.form.EditRedoItem->text(), QStringLiteral("&Redo delete"));
    }

    void statusBarShowsLineColumnAndModified_data()
    {
        QTest::addColumn<bool>("german");
        QTest::addColumn<QString>("position");
        QTest::newRow("English") << false << "Line:   2  Col:   3";
        QTest::newRow("German") << true << "Ze:   2  Sp:   3";
    }
    void statusBarShowsLineColumnAndModified()
    {
        QFETCH(bool, german);
        QFETCH(QString, position);
        if (german)
            base::InterfaceTexts::applyGerman();
        EditorFixture f;
        f.setText(QStringLiteral("first\nsecond"));
        // The modified panel is empty right after the text is set.
        QCOMPARE(f.form.StatusPanels[1]->text(), QString());
        f.select(8, 8);
        QCOMPARE(f.form.StatusPanels[0]->text(), position);
        QTest::keyClicks(f.editor(), QStringLiteral("x"));
        // One typed character marks the document modified, and the panel shows it.
        QVERIFY(!f.form.StatusPanels[1]->text().isEmpty());
        QVERIFY(f.form.StatusPanels[1]->isVisible());
        // Copy, cut and saving a part need a selection.
        QVERIFY(!f.form.EditCopyItem->isEnabled() && !f.form.FileSaveSelItem->isEnabled());
        f.select(0, 3);
        QVERIFY(f.form.EditCopyItem->isEnabled() && f.form.EditCutItem->isEnabled() &&
                f.form.FileSaveSelItem->isEnabled());
    }

    // Both colour menus must hold 17 actions, each with an icon; QVERIFY2 names a failing action
    // by its object name.
    void colourMenusOfferSeventeenSwatches()
    {
        EditorFixture f;
        f.setText(QStringLiteral("red text"));
        for (QMenu *menu : {f.form.ColorMenu, f.form.BackgroundMenu}) {
            QCOMPARE(menu->actions().size(), 17);
            for (QAction *item : menu->actions())
                QVERIFY2(!item->icon().isNull(), qPrintable(item->objectName()));
        }
        QCOMPARE(f.form.ColorMenu->actions().first()->text(), QStringLiteral("Black"));
        f.select(0, 3);
        // ColorRed is found by object name and applied to "red" (0..3); position 2 reads character
        // 1.
        f.form.findChild<QAction *>(QStringLiteral("ColorRed"))->trigger();
        QTextCursor at(f.form.document());
        at.setPosition(2);
        QCOMPARE(at.charFormat().foreground().color(), QColor(Qt::red));
        // The colour in force is checked when the menu opens; plain text is "Automatic".
        emit f.form.ColorMenu->aboutToShow();
        QVERIFY(f.form.findChild<QAction *>(QStringLiteral("ColorRed"))->isChecked());
        // At 5 the character before the caret is the "t" of "text", which carries no colour of its
        // own.
        f.select(5, 5);
        emit f.form.ColorMenu->aboutToShow();
        QVERIFY(f.form.findChild<QAction *>(QStringLiteral("ColorAutomatic"))->isChecked());
        QCOMPARE(f.form.findChild<QAction *>(QStringLiteral("ColorAutomatic"))->text(), QStringLiteral("Automatic"));
    }

    // A 20 point default font makes the glyphs large enough to sample. In "MMMM MMMM MMMM", 5..9
    // is marked disabled and 10..14 hidden. The caret then moves to 0, so no selection is drawn
    // over the words being measured.
    void hiddenTextShowsAndDisabledTextIsGrey()
    {
        EditorFixture f;
        QFont big = f.editor()->font();
        big.setPointSize(20);
        f.editor()->document()->setDefaultFont(big);
        f.setText(QStringLiteral("MMMM MMMM MMMM"));
        f.select(5, 9);
        f.form.DisabledItem->trigger();
        f.select(10, 14);
        f.form.HiddenItem->trigger();
        f.select(0, 0);
        // Lets pending layout and paint work run before the viewport is grabbed.
        QApplication::processEvents();
        const int normal = darkestInk(f.editor(), 0, 4);
        const int disabled = darkestInk(f.editor(), 5, 9);
        const int hidden = darkestInk(f.editor(), 10, 14);
        // Grey levels run from 0 to 255. Normal ink must be below 100, and disabled ink at least
        // 40 levels lighter than normal ink.
        QVERIFY2(normal < 100, qPrintable(QString::number(normal)));
        QVERIFY2(disabled > normal + 40, qPrintable(QStringLiteral("%1 %2").arg(normal).arg(disabled)));
        // A teacher edits hidden notes too: they are drawn, only marked.
        QVERIFY2(hidden < 100, qPrintable(QString::number(hidden)));
        // The document keeps its own formats; the grey is only on screen.
        QTextCursor at(f.form.document());
        at.setPosition(7);
        QVERIFY(isDisabled(at.charFormat()));
        // With no foreground brush in the format, the grey comes only from drawing, not from a
        // stored colour.
        QVERIFY(!at.charFormat().hasProperty(QTextFormat::ForegroundBrush));
    }

    // In "alpha beta gamma Beta\nlast", "beta" matches at 6 and, ignoring case, at 17 as "Beta". A
    // third search from there finds nothing, so the search does not wrap back to 6.
    void findsAndRepeatsAndSaysWhenNotFound()
    {
        EditorFixture f;
        f.setText(QStringLiteral("alpha beta gamma Beta\nlast"));
        f.form.EditFindItem->trigger();
        auto *find = f.form.findChild<FindTextDialog *>();
        QVERIFY(find);
        QTRY_VERIFY(find->isVisible());
        // Waits until the dialog is the active window, so the key clicks below reach its edit.
        QVERIFY(QTest::qWaitForWindowActive(find));
        find->FindEdit->setText(QStringLiteral("beta"));
        find->FindButton->click();
        QCOMPARE(f.editor()->textCursor().selectionStart(), 6);
        // The dialog stays for the next search; Return in it is Find Next and never reaches the text.
        QVERIFY(find->isVisible());
        QTest::keyClick(find->FindEdit, Qt::Key_Return);
        QCOMPARE(f.editor()->textCursor().selectionStart(), 17);
        QCOMPARE(f.text(), QStringLiteral("alpha beta gamma Beta\nlast"));
        QVERIFY(find->isVisible());
        // Not found: said once, and the caret stays on what was found last.
        QTest::keyClick(find->FindEdit, Qt::Key_Return);
        // Exactly one default beep and one information box with the quoted search text.
        QCOMPARE(f.prompter.beeps, QList<base::Beep>{base::Beep::Default});
        QCOMPARE(f.prompter.boxes.size(), 1);
        QCOMPARE(f.prompter.boxes.first().kind, base::BoxKind::Information);
        QCOMPARE(f.prompter.boxes.first().text, QStringLiteral("Text \"beta\" not found."));
        QCOMPARE(f.editor()->textCursor().selectionStart(), 17);
        // The selection still covers "Beta", 17..21.
        QCOMPARE(f.editor()->textCursor().selectionEnd(), 21);
        QCOMPARE(f.text(), QStringLiteral("alpha beta gamma Beta\nlast"));
        // It stays open over a language switch, and speaks the new language.
        const QString english = find->windowTitle();
        base::InterfaceTexts::applyGerman();
        QVERIFY(find->windowTitle() != english);
        // The title is the Find item's caption with the accelerator ampersand removed.
        QCOMPARE(find->windowTitle(),
                 QString(base::InterfaceTexts::line(base::Line::EditorEditFindItemCaption)).remove(u'&'));
        QCOMPARE(find->FindButton->text(), base::InterfaceTexts::line(base::Line::EditorEditFindNextItemCaption));
        base::InterfaceTexts::applyEnglish();
        QCOMPARE(find->windowTitle(), english);
        // Escape closes it; Find Next goes on without it; case is ignored unless asked.
        QTest::keyClick(find->FindEdit, Qt::Key_Escape);
        QVERIFY(!find->isVisible());
        // Find Next from the caret at 0 reuses the last search text, "beta", with the dialog
        // closed.
        f.select(0, 0);
        f.form.EditFindNextItem->trigger();
        QCOMPARE(f.editor()->textCursor().selectionStart(), 6);
        f.form.EditFindNextItem->trigger();
        QCOMPARE(f.editor()->textCursor().selectionStart(), 17);
        // The dialog starts with the selected text.
        f.select(0, 5);
        f.form.EditFindItem->trigger();
        QCOMPARE(f.form.findChild<FindTextDialog *>()->FindEdit->text(), QStringLiteral("alpha"));
        QVERIFY(f.form.findChild<FindTextDialog *>()->isVisible());
    }

    // In "a-b-c", Replace changes only the first "-", and Replace All then changes the rest
    // without showing any box.
    void replacesOnceOrAll()
    {
        EditorFixture f;
        f.setText(QStringLiteral("a-b-c"));
        f.select(0, 0);
        f.form.EditReplaceItem->trigger();
        auto *replace = f.form.findChild<FindTextDialog *>();
        QVERIFY(replace && replace->isReplacing() && replace->isVisible());
        replace->FindEdit->setText(QStringLiteral("-"));
        replace->ReplaceEdit->setText(QStringLiteral("+"));
        replace->ReplaceButton->click();
        QCOMPARE(f.text(), QStringLiteral("a+b-c"));
        QVERIFY(replace->isVisible());
        replace->ReplaceAllButton->click();
        QCOMPARE(f.text(), QStringLiteral("a+b+c"));
        QVERIFY(f.prompter.boxes.isEmpty());
        // One undo step takes back a whole replacement.
        f.form.EditUndoItem->trigger();
        // The single undo restores the text as it was before Replace All, not before the first
        // Replace.
        QCOMPARE(f.text(), QStringLiteral("a+b-c"));
    }

    // The prompter's queue stands in for the user: the enqueued function receives the dialog, sets
    // its controls and returns the result code the dialog is treated as closing with.
    void paragraphDialogSetsIndentsAlignmentAndSpacing()
    {
        EditorFixture f;
        f.setText(QStringLiteral("a paragraph"));
        f.prompter.dialogs.enqueue([](QObject *dialog) {
            auto *d = qobject_cast<TParaFormatDlg *>(dialog);
            d->FirstIndent->setValue(36);
            d->LeftIndent->setValue(18);
            d->RightIndent->setValue(9);
            d->CenterAlign->setChecked(true);
            d->SpaceBefore->setValue(6);
            d->LineSpacing->setValue(20);
            return int(QDialog::Accepted);
        });
        f.form.FormatParagraphItem->trigger();
        const QTextBlockFormat format = f.form.document()->firstBlock().blockFormat();
        // Points in the dialog, pixels at 96 per inch in the document.
        QCOMPARE(format.leftMargin() + format.textIndent(), 48.0);
        // The first line at 36 pt is 48 px. The left margin of 72 px is 54 pt, that is, 36 + 18,
        // so the dialog's left indent counts from the first-line indent. Right 9 pt is 12 px, and
        // space before 6 pt is 8 px.
        QCOMPARE(format.leftMargin(), 72.0);
        QCOMPARE(format.rightMargin(), 12.0);
        QCOMPARE(format.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        QCOMPARE(format.topMargin(), 8.0);
        // A line spacing of 20 is stored as a minimum line height, not an exact one.
        QCOMPARE(format.lineHeightType(), int(QTextBlockFormat::MinimumHeight));
        QVERIFY(f.form.CenterBtn->isChecked());
        // Opened again it shows what the paragraph has; a spacing of 0 means single.
        f.prompter.dialogs.enqueue([](QObject *dialog) {
            auto *d = qobject_cast<TParaFormatDlg *>(dialog);
            // The second function returns Rejected unless the dialog opens showing the values set
            // before, so the round trip is part of the check.
            if (d->FirstIndent->value() != 36 || d->LeftIndent->value() != 18 || d->LineSpacing->value() != 20)
                return int(QDialog::Rejected);
            d->LineSpacing->setValue(0);
            return int(QDialog::Accepted);
        });
        f.form.FormatParagraphItem->trigger();
        QCOMPARE(f.form.document()->firstBlock().blockFormat().lineHeightType(), int(QTextBlockFormat::SingleHeight));
    }

    void rulerMarkersSetTheIndents()
    {
        EditorFixture f;
        f.setText(QStringLiteral("a paragraph"));
        EditorRuler *ruler = f.form.findChild<EditorRuler *>(QStringLiteral("Ruler"));
        QVERIFY(ruler);
        // Presses at the marker's centre, sends one move dx pixels to the side with the left
        // button held, runs whileHeld if one was given, and releases at the moved point.
        const auto drag = [](RulerMarker *marker, int dx, const std::function<void()> &whileHeld = {}) {
            const QPoint grip(marker->width() / 2, marker->height() / 2);
            QTest::mousePress(marker, Qt::LeftButton, {}, grip);
            QMouseEvent move(QEvent::MouseMove, QPointF(grip + QPoint(dx, 0)),
                             marker->mapToGlobal(QPointF(grip + QPoint(dx, 0))), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QApplication::sendEvent(marker, &move);
            if (whileHeld)
                whileHeld();
            QTest::mouseRelease(marker, Qt::LeftButton, {}, grip + QPoint(dx, 0));
        };
        // The pixels of a column of the empty text area below the paragraph that differ from the paper.
        const auto guideInk = [&f](int x) {
            const QImage picture = f.editor()->viewport()->grab().toImage();
            // The pixel three in from the bottom-right corner is taken as the paper colour; rows
            // 60 to 159, 100 in all, are counted in the column.
            const QRgb paper = picture.pixel(picture.width() - 3, picture.height() - 3);
            int ink = 0;
            for (int y = 60; y < 160; ++y)
                ink += picture.pixel(x, y) != paper ? 1 : 0;
            return ink;
        };
        // Before any drag, the first-line marker sits at the ruler's origin.
        const int start = ruler->FirstInd->pointsAt();
        QCOMPARE(start, ruler->origin());
        const int margin = int(f.form.document()->documentMargin());
        int heldInk = 0;
        // Dragging 30 pixels puts the guide at x = 30 plus the document margin in viewport
        // coordinates, sampled while the button is still down. Between 30 and 70 of the 100 rows
        // must carry ink, a dotted line rather than none or a solid one.
        drag(ruler->FirstInd, 30, [&] { heldInk = guideInk(30 + margin); });
        // A dotted guide across the text while the marker is held, gone after.
        QVERIFY2(heldInk >= 30 && heldInk <= 70, qPrintable(QString::number(heldInk)));
        QCOMPARE(guideInk(30 + margin), 0);
        QTextBlockFormat format = f.form.document()->firstBlock().blockFormat();
        // One pixel of drag is one unit of indent: 30 pixels place the first line at 30.
        QCOMPARE(format.leftMargin() + format.textIndent(), 30.0);
        // The left marker moves the following lines and leaves the first where it is.
        drag(ruler->LeftInd, 20);
        format = f.form.document()->firstBlock().blockFormat();
        // After the left marker moves 20, the left margin is 20 and the text indent becomes 10,
        // which keeps the first line at 30.
        QCOMPARE(format.leftMargin(), 20.0);
        QCOMPARE(format.leftMargin() + format.textIndent(), 30.0);
        QCOMPARE(ruler->FirstInd->pointsAt(), ruler->origin() + 30);
        // The right marker measures from the right edge; it never goes below 0.
        drag(ruler->RightInd, -50);
        // Dragging the right marker 50 to the left gives a right margin of 50. A 200 pixel drag to
        // the right would pass the edge, and the margin is held at 0.
        QCOMPARE(f.form.document()->firstBlock().blockFormat().rightMargin(), 50.0);
        drag(ruler->RightInd, 200);
        QCOMPARE(f.form.document()->firstBlock().blockFormat().rightMargin(), 0.0);
    }

    // A paragraph long enough to wrap becomes a bullet item. Its second line's start shows the
    // list's indent, and position 0 shows where the first line's text starts.
    void rulerMarkersShowAListsIndent()
    {
        EditorFixture f;
        f.setText(QStringLiteral("one item that is long enough to wrap onto a second line in the window, and on and on"
                                 " and on, as long as it needs to be for that"));
        f.select(0, 0);
        f.form.BulletsBtn->click();
        EditorRuler *ruler = f.form.findChild<EditorRuler *>(QStringLiteral("Ruler"));
        // Where the lines of the item start on screen, from the ruler's 0.
        const QTextBlock item = f.form.document()->firstBlock();
        QVERIFY(item.layout()->lineCount() > 1);
        const int margin = int(f.form.document()->documentMargin());
        QTextCursor second(f.form.document());
        second.setPosition(item.layout()->lineAt(1).textStart());
        QTextCursor first(f.form.document());
        // Both x positions are made relative to the ruler's 0 by subtracting the document margin,
        // and the markers must agree with them within 2 pixels.
        const int secondX = f.editor()->cursorRect(second).center().x() - margin;
        const int firstX = f.editor()->cursorRect(first).center().x() - margin;
        // More than 10 shows that the list really indents its wrapped lines.
        QVERIFY2(secondX > 10, qPrintable(QString::number(secondX)));
        QVERIFY(qAbs(ruler->LeftInd->pointsAt() - ruler->origin() - secondX) <= 2);
        QVERIFY(qAbs(ruler->FirstInd->pointsAt() - ruler->origin() - firstX) <= 2);
        // Moved, the left marker sets the margin the item's lines start at.
        const QPoint grip(ruler->LeftInd->width() / 2, ruler->LeftInd->height() / 2);
        // The same press, move and release as the drag lambda in rulerMarkersSetTheIndents,
        // written out here for the left marker.
        QTest::mousePress(ruler->LeftInd, Qt::LeftButton, {}, grip);
        QMouseEvent move(QEvent::MouseMove, QPointF(grip + QPoint(20, 0)),
                         ruler->LeftInd->mapToGlobal(QPointF(grip + QPoint(20, 0))), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(ruler->LeftInd, &move);
        QTest::mouseRelease(ruler->LeftInd, Qt::LeftButton, {}, grip + QPoint(20, 0));
        // The paragraph is still a list item after the drag.
        QVERIFY(f.form.document()->firstBlock().textList());
        second.setPosition(f.form.document()->firstBlock().layout()->lineAt(1).textStart());
        // The second line moved 20 pixels, and the marker moved with it.
        QVERIFY(qAbs(f.editor()->cursorRect(second).center().x() - margin - (secondX + 20)) <= 2);
        QVERIFY(qAbs(ruler->LeftInd->pointsAt() - ruler->origin() - (secondX + 20)) <= 2);
    }

    void editorStaysAboveTheMainWindowAndComesForwardToAsk()
    {
        base::ScriptedPrompter prompter;
        QWidget main;
        main.resize(600, 400);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        // The main window is passed as the form's second constructor argument.
        TRichTextForm form(nullptr, &main);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Its own window, which the window manager keeps in front of the main window.
        QVERIFY(form.isWindow());
        // The transient parent and a Dialog or Tool window type are what let the window manager
        // keep the form above main; the maximize hint must still be there.
        QCOMPARE(form.windowHandle()->transientParent(), main.windowHandle());
        QVERIFY(form.windowType() == Qt::Dialog || form.windowType() == Qt::Tool);
        QVERIFY(form.windowFlags() & Qt::WindowMaximizeButtonHint);
        // Unsaved work: the program's closing asks in front of the editor.
        QTest::keyClicks(form.Editor(), QStringLiteral("unsaved"));
        // Main is made active first, so the check shows whether queryClose brings the form forward
        // by itself.
        main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        QWidget *activeAtQuestion = nullptr;
        // The callback records the active window at the moment the box appears. Cancel as the
        // answer makes queryClose return false, so nothing closes.
        prompter.onBox = [&activeAtQuestion](const base::ScriptedPrompter::Box &) {
            activeAtQuestion = QApplication::activeWindow();
        };
        prompter.answers.enqueue(base::Button::Cancel);
        QVERIFY(!form.queryClose());
        QCOMPARE(prompter.boxes.size(), 1);
        QCOMPARE(activeAtQuestion, &form);
    }

    // Opens a sample RTF file from the test data. It checks the title, the 800 by 600 default size
    // and that the viewport shows more than 100 ink pixels. It then saves a screenshot, and
    // controlsWithoutName must list nothing.
    void windowShowsADocumentWithoutClippedControls()
    {
        EditorFixture f;
        QVERIFY(f.form.OpenFile(QStringLiteral(EXAMORA_TEST_DATA_DIR "/richtext/wordpad.rtf")));
        QCOMPARE(f.form.windowTitle(), QStringLiteral("Rich Text Editor  --  wordpad.rtf"));
        QCOMPARE(f.form.size(), QSize(800, 600));
        QVERIFY(inkPixels(f.editor()->viewport()) > 100);
        saveShot(&f.form, QStringLiteral("editor-english"));
        QCOMPARE(controlsWithoutName(&f.form), QStringList());
        // Every caption follows a language switch at once.
        base::InterfaceTexts::applyLanguageLines(markedtexts::markerLines());
        // With marker lines applied, each checked caption must show the marker of its own number,
        // so no caption keeps an old text.
        QCOMPARE(f.form.FileMenu->title(), markedtexts::marker(82));
        QCOMPARE(f.form.BoldBtn->toolTip(), markedtexts::marker(127));
        QCOMPARE(f.form.FilePrintItem->text(), markedtexts::marker(49));
        // Looked at as a person sees it: after the window has laid itself out for the new texts.
        base::InterfaceTexts::applyLanguageLines(markedtexts::longLines());
        // Events are processed before each shot so that the layout has followed the new texts.
        QApplication::processEvents();
        saveShot(&f.form, QStringLiteral("editor-long"));
        base::InterfaceTexts::applyGerman();
        QApplication::processEvents();
        saveShot(&f.form, QStringLiteral("editor-german"));
    }

    void dialogsShowTheirTextsUnclipped_data()
    {
        QTest::addColumn<bool>("longTexts");
        QTest::newRow("English") << false;
        QTest::newRow("long texts") << true;
    }
    // Each dialog is built on its own and shown. The shot is named after its object name, with
    // "-long" added for the long-texts row, and no control may lack a name.
    void dialogsShowTheirTextsUnclipped()
    {
        QFETCH(bool, longTexts);
        if (longTexts)
            base::InterfaceTexts::applyLanguageLines(markedtexts::longLines());
        TParaFormatDlg paragraph;
        TPageSetupForm pageSetup;
        FindTextDialog find(false);
        FindTextDialog replace(true);
        const QList<QDialog *> dialogs{&paragraph, &pageSetup, &find, &replace};
        for (QDialog *dialog : dialogs) {
            dialog->show();
            QVERIFY(QTest::qWaitForWindowExposed(dialog));
            saveShot(dialog, dialog->objectName() + (longTexts ? QStringLiteral("-long") : QString()));
            QCOMPARE(controlsWithoutName(dialog), QStringList());
        }
        QCOMPARE(pageSetup.windowTitle(), base::InterfaceTexts::line(base::Line::PageSetupWindowCaption));
    }

    void everyMenuEntryIsThere()
    {
        EditorFixture f;
        // Lists a menu's entries by object name, with "|" for a separator and the submenu's own
        // object name for a submenu entry, so the comparisons fix both order and grouping.
        const auto names = [](QMenu *menu) {
            QStringList list;
            for (QAction *item : menu->actions())
                list << (item->isSeparator() ? QStringLiteral("|")
                         : item->menu()      ? item->menu()->objectName()
                                             : item->objectName());
            return list;
        };
        QCOMPARE(names(f.form.FileMenu),
                 (QStringList{"FileNewItem", "FileOpenItem", "FileSaveItem", "FileSaveAsItem", "FileSaveSelItem",
                              "SaveAsPdf1", "|", "QuizFileffnen1", "QuizToCards2", "|", "Pagesetup1", "Preview1",
                              "FilePrintItem", "Printersetup1", "|", "FileExitItem"}));
        QCOMPARE(names(f.form.Preview1), (QStringList{"WYSIWYG1", "Preview2"}));
        QCOMPARE(names(f.form.EditMenu),
                 (QStringList{"EditUndoItem", "EditRedoItem", "|", "EditCutItem", "EditCopyItem", "EditPasteItem",
                              "EditPasteSpecial", "EditSelectAllItem", "|", "Spell1", "EditFindItem",
                              "EditFindNextItem", "EditReplaceItem", "|", "EditObjPropsItem"}));
        QCOMPARE(names(f.form.InsertMenu),
                 (QStringList{"InsertObjectItem", "InsertImageItem", "PageNo1", "FormFeed1"}));
        QCOMPARE(names(f.form.FormatMenu), (QStringList{"FormatFontItem", "FormatParagraphItem", "BulletFormat1", "|",
                                                        "ProtectedItem", "DisabledItem", "HiddenItem"}));
        QStringList styles;
        for (QAction *item : f.form.BulletFormat1->actions())
            styles << item->text();
        // The numbering style menu is compared by visible text, leading spaces included.
        QCOMPARE(styles, (QStringList{QString::fromUtf16(u"  \u00B0"), " 1)", " A)", " a)", " I)", " i)"}));
        QCOMPARE(names(f.form.EditPopupMenu), (QStringList{"PopupCut", "PopupCopy", "PopupPaste", "PopupObjProps"}));
        QCOMPARE(names(f.form.QuizOpenMenu1), (QStringList{"QuizOpen1", "QuizToCards1"}));
        // Each action is paired with the shortcut built from its modifiers and key, and the loop
        // compares them one by one.
        const QList<std::pair<QAction *, QKeySequence>> keys = {
            {f.form.FileNewItem, QKeySequence(Qt::CTRL | Qt::Key_N)},
            {f.form.FileSaveAsItem, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
            {f.form.FileExitItem, QKeySequence(Qt::ALT | Qt::Key_X)},
            {f.form.EditRedoItem, QKeySequence(Qt::CTRL | Qt::Key_Y)},
            {f.form.EditFindNextItem, QKeySequence(Qt::Key_F3)},
            {f.form.EditReplaceItem, QKeySequence(Qt::CTRL | Qt::Key_H)},
            {f.form.InsertImageItem, QKeySequence(Qt::CTRL | Qt::Key_Insert)},
            {f.form.FormFeed1, QKeySequence(Qt::CTRL | Qt::Key_Return)},
            {f.form.EditObjPropsItem, QKeySequence(Qt::ALT | Qt::Key_Return)}};
        for (const auto &[item, key] : keys)
            QCOMPARE(item->shortcut(), key);
        QCOMPARE(f.form.QuizFileffnen1->text(), QStringLiteral("Open &Quiz file"));
        QCOMPARE(f.form.QuizToCards1->toolTip(), QStringLiteral("Format Quiz file to cards"));
        QCOMPARE(f.form.NumberingStartEdit->toolTip(), QStringLiteral("Start numbering with ..."));
        QCOMPARE(f.form.WYSIWYG1->statusTip(),
                 QStringLiteral("Wrap lines according line length as you get it when printed"));
        QVERIFY(f.form.Spellcheck->isEnabled() && f.form.Spell1->isEnabled());
        // The three short toolbar texts, one letter each.
        QCOMPARE(QStringList({f.form.Disabled->text(), f.form.Hidden->text(), f.form.ProtectedIte->text()}),
                 (QStringList{"D", "H", "P"}));
    }
};

// QTEST_MAIN supplies main, creating the application object and running each private slot. The moc
// include is needed because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(TestRichTextForm)
#include "test_rich_text_form.moc"
