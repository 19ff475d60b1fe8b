/*
 * Tests the rich-text editor's printing, print preview and page setup by driving an EditorFixture.
 * Text is typed with Ctrl+Return page breaks. Each dialog is answered by a handler queued on the
 * fixture's prompter before the action that opens it. Printed output goes to PDF files whose page
 * count and words are read back with poppler's pdfinfo and pdftotext. The odd/even choice lives on
 * TRichTextForm across prints, so init resets it before every test. Tests that switch the
 * interface texts to German set English back before they end.
 */
#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QToolButton>

#include "EditorFixture.h"
#include "base/core/InterfaceTexts.h"
#include "richtext/core/PagePrinting.h"
#include "richtext/ui/TPageSetupForm.h"
#include "richtext/ui/TPreviewForm.h"
#include "richtext/ui/TPrintPreview.h"

using namespace examora;
using namespace examora::richtext;

namespace {

// One word per page; the list is also the expected pdftotext output when all five pages print
// unnumbered.
const QStringList kPages{"alpha", "bravo", "charlie", "delta", "echo"};

/** Five pages, one word on each, parted by form feeds typed as a person types them. */
void typeFivePages(EditorFixture &f)
{
    // Clearing first means the document holds exactly these five pages; a break is typed only
    // before the second and later words, so no empty page leads.
    f.setText(QString());
    for (int i = 0; i < kPages.size(); ++i) {
        if (i > 0)
            QTest::keyClick(f.editor(), Qt::Key_Return, Qt::ControlModifier);
        QTest::keyClicks(f.editor(), kPages.at(i));
    }
}

// Waits up to 60 seconds and returns only standard output; a missing program or a failed run
// yields an empty or partial string, not an error.
QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

int pdfPages(const QString &path)
{
    // pdfinfo prints a line such as "Pages: 5"; its digits are taken, and -1 stands for any output
    // lacking that line, such as for a file that was never written.
    const QString info = run(QStringLiteral("pdfinfo"), {path});
    const QRegularExpressionMatch pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    return pages.hasMatch() ? pages.captured(1).toInt() : -1;
}

int inkOf(const QImage &image)
{
    // A pixel counts as ink when its gray level, 0 to 255, is below 128: black (0) counts, while
    // white (255) and light gray (for example 200) do not.
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ink += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    return ink;
}

/** The words on the pages of a PDF file, in order. */
QStringList pdfWords(const QString &path)
{
    // With "-" pdftotext writes to standard output; splitting on any whitespace run drops line and
    // page breaks, so printed page numbers come out as separate words.
    return run(QStringLiteral("pdftotext"), {path, QStringLiteral("-")})
        .split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

} // namespace

class TestRichTextPrinting : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        base::InterfaceTexts::applyEnglish();
        // Every PDF check needs pdfinfo on the path, so the run stops here instead of failing test
        // by test.
        if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
            QFAIL("poppler-utils (pdfinfo) is needed to look at printed pages; scripts/deps.sh installs it");
    }
    // The odd/even choice survives from one print to the next, so each test starts from 0, all
    // pages.
    void init() { TRichTextForm::setPageParityChoice(0); }

    void printsTheChosenPages_data()
    {
        QTest::addColumn<int>("from"); // 0: all pages
        QTest::addColumn<int>("to");
        // 0 is all pages, 1 odd, 2 even, the order in which the parity box lists them.
        QTest::addColumn<int>("parity");
        QTest::addColumn<bool>("numbers");
        QTest::addColumn<QStringList>("words"); // empty: no job at all
        QTest::newRow("all") << 0 << 0 << 0 << false << kPages;
        // Odd pages of 3 to 5 are 3 and 5; the printed numbers are their places in the whole
        // document, not 1 and 2.
        QTest::newRow("3 to 5, odd, numbered") << 3 << 5 << 1 << true << QStringList{"charlie", "3", "echo", "5"};
        QTest::newRow("3 to 5, even") << 3 << 5 << 2 << false << QStringList{"delta"};
        QTest::newRow("all, even") << 0 << 0 << 2 << false << QStringList{"bravo", "delta"};
        // Page 2 is even, so the odd filter leaves nothing and no PDF file may appear.
        QTest::newRow("page 2 alone, odd") << 2 << 2 << 1 << false << QStringList();
        QTest::newRow("page 3 alone") << 3 << 3 << 0 << true << QStringList{"charlie", "3"};
    }
    void printsTheChosenPages()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, parity);
        QFETCH(bool, numbers);
        QFETCH(QStringList, words);
        QTemporaryDir dir;
        const QString pdf = dir.filePath("printed.pdf");
        EditorFixture f;
        typeFivePages(f);
        f.form.PageNo1->setChecked(numbers);
        // Answers the print dialog opened by the trigger below: output goes to the PDF, a range is
        // set only when from is positive, the parity box gets its index, and OK is returned.
        f.prompter.dialogs.enqueue([&](QObject *dialog) {
            QPrinter *printer = qobject_cast<QPrintDialog *>(dialog)->printer();
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(pdf);
            if (from > 0) {
                printer->setPrintRange(QPrinter::PageRange);
                printer->setFromTo(from, to);
            }
            dialog->findChild<QComboBox *>(QStringLiteral("PageParityBox"))->setCurrentIndex(parity);
            return int(QDialog::Accepted);
        });
        f.form.FilePrintItem->trigger();
        QVERIFY(f.prompter.unexpected.isEmpty());
        if (words.isEmpty()) {
            QVERIFY(!QFile::exists(pdf));
            return;
        }
        // With numbers each page yields its word and its number, so pages are half the words:
        // {"charlie","3","echo","5"} gives 4 - 2 = 2; without numbers {"bravo","delta"} gives 2.
        const int sheets = int(words.size()) - (numbers ? int(words.size()) / 2 : 0);
        QCOMPARE(pdfPages(pdf), sheets);
        QCOMPARE(pdfWords(pdf), words);
    }

    void oddOrEvenIsKeptForTheNextPrint()
    {
        base::InterfaceTexts::applyGerman();
        EditorFixture f;
        typeFivePages(f);
        QStringList offered;
        int startsAt = -1;
        f.prompter.dialogs.enqueue([&](QObject *dialog) {
            auto *parity = dialog->findChild<QComboBox *>(QStringLiteral("PageParityBox"));
            for (int i = 0; i < parity->count(); ++i)
                offered << parity->itemText(i);
            // Even is picked, then the dialog is cancelled, which must not store it.
            parity->setCurrentIndex(2);
            return int(QDialog::Rejected);
        });
        f.form.FilePrintItem->trigger();
        QCOMPARE(offered, (QStringList{"Alle Seiten", "Ungerade Seiten", "Gerade Seiten"}));
        // A cancelled print keeps the choice it had.
        QCOMPARE(TRichTextForm::pageParityChoice(), 0);
        // This time odd is picked and the print goes through, to a temporary PDF deleted right
        // after.
        f.prompter.dialogs.enqueue([&](QObject *dialog) {
            auto *parity = dialog->findChild<QComboBox *>(QStringLiteral("PageParityBox"));
            parity->setCurrentIndex(1);
            QPrinter *printer = qobject_cast<QPrintDialog *>(dialog)->printer();
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(QDir::temp().filePath(QStringLiteral("examora-parity-test.pdf")));
            return int(QDialog::Accepted);
        });
        f.form.FilePrintItem->trigger();
        QFile::remove(QDir::temp().filePath(QStringLiteral("examora-parity-test.pdf")));
        f.prompter.dialogs.enqueue([&](QObject *dialog) {
            // The third dialog only reports the index it opens with, which must be the odd choice
            // from the accepted print.
            startsAt = dialog->findChild<QComboBox *>(QStringLiteral("PageParityBox"))->currentIndex();
            return int(QDialog::Rejected);
        });
        f.form.FilePrintItem->trigger();
        QCOMPARE(startsAt, 1);
        // Later tests compare English texts.
        base::InterfaceTexts::applyEnglish();
    }

    void oddOrEvenSitsOnALabelledPagesTab_data()
    {
        QTest::addColumn<bool>("german");
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("label");
        QTest::newRow("English") << false << "Pages"
                                 << "Print:";
        QTest::newRow("German") << true << "Seiten"
                                << "Drucken:";
    }
    void oddOrEvenSitsOnALabelledPagesTab()
    {
        QFETCH(bool, german);
        QFETCH(QString, tab);
        QFETCH(QString, label);
        if (german)
            base::InterfaceTexts::applyGerman();
        EditorFixture f;
        typeFivePages(f);
        QStringList captions;
        QString shownLabel;
        bool boxShown = false;
        f.prompter.dialogs.enqueue([&](QObject *object) {
            auto *dialog = qobject_cast<QPrintDialog *>(object);
            auto *parity = dialog->findChild<QComboBox *>(QStringLiteral("PageParityBox"));
            // Whatever is chosen, the tab keeps its name.
            parity->setCurrentIndex(1);
            // Shown so that isVisible reflects what a user would see.
            dialog->show();
            // The dialog folds its tabs away until its options are asked for.
            for (auto *button : dialog->findChildren<QPushButton *>())
                if (button->text().remove(u'&').startsWith(QLatin1String("Option")) && button->isVisible())
                    button->click();
            auto *tabs = dialog->findChild<QTabWidget *>();
            // The combo's direct parent must be the tab page itself; otherwise indexOf gives -1,
            // no caption is recorded and the comparison fails.
            const int index = tabs ? tabs->indexOf(parity->parentWidget()) : -1;
            if (index >= 0) {
                tabs->setCurrentIndex(index);
                captions << QString(tabs->tabText(index)).remove(u'&');
            }
            // Lets the dialog lay out the tab it just switched to before visibility is read.
            QCoreApplication::processEvents();
            boxShown = parity->isVisible();
            if (auto *form = qobject_cast<QFormLayout *>(parity->parentWidget()->layout()))
                if (auto *text = qobject_cast<QLabel *>(form->labelForField(parity)))
                    shownLabel = text->isVisible() ? QString(text->text()).remove(u'&') : QString();
            dialog->hide();
            return int(QDialog::Rejected);
        });
        f.form.FilePrintItem->trigger();
        // English is restored before the comparisons, so a failing one cannot leave German texts
        // for the tests after it.
        base::InterfaceTexts::applyEnglish();
        QCOMPARE(captions, QStringList{tab});
        QVERIFY(boxShown);
        QCOMPARE(shownLabel, label);
    }

    void previewsDialogsComeInFrontOfIt()
    {
        EditorFixture f;
        typeFivePages(f);
        f.form.PreviewButton->click();
        auto *preview = f.form.findChild<TPreviewForm *>();
        QVERIFY(preview && preview->isVisible());
        QList<QWidget *> owners;
        // Records the widget each dialog hangs from and cancels it, so none of the four dialogs
        // below changes anything.
        const auto look = [&owners](QObject *dialog) {
            owners << qobject_cast<QWidget *>(dialog)->parentWidget();
            return int(QDialog::Rejected);
        };
        f.prompter.dialogs.enqueue(look);
        preview->findChild<QToolButton *>(QStringLiteral("ToolButton2"))->click();
        f.prompter.dialogs.enqueue(look);
        preview->findChild<QToolButton *>(QStringLiteral("ToolButton4"))->click();
        // Asked for from the editor, they belong to the editor.
        f.prompter.dialogs.enqueue(look);
        f.form.FilePrintItem->trigger();
        f.prompter.dialogs.enqueue(look);
        f.form.Pagesetup1->trigger();
        // The first two came from the preview's buttons, the last two from the editor's actions,
        // in that order.
        QCOMPARE(owners, (QList<QWidget *>{preview, preview, &f.form, &f.form}));
        QVERIFY(preview->isVisible());
    }

    void anOpenPreviewFollowsTheEditor()
    {
        QTemporaryDir dir;
        // A minimal RTF file with a single paragraph, hence a single page.
        QVERIFY(writeFile(dir.filePath("other.rtf"), "{\\rtf1 zulu\\par}"));
        EditorFixture f;
        typeFivePages(f);
        f.form.PreviewButton->click();
        auto *preview = f.form.findChild<TPreviewForm *>();
        auto *control = preview->findChild<TPrintPreview *>(QStringLiteral("PrintPreview1"));
        QCOMPARE(control->PageCount(), 5);
        // Another document in the editor: the preview shows it, as its Print would print it.
        QVERIFY(f.form.OpenFile(dir.filePath("other.rtf")));
        QVERIFY(preview->isVisible());
        QCOMPARE(control->PageCount(), 1);
        QCOMPARE(preview->windowTitle(), f.form.windowTitle());
        QVERIFY(preview->windowTitle().endsWith(QStringLiteral("other.rtf")));
        // Its caption follows the language.
        base::InterfaceTexts::applyGerman();
        // Two spaces stand on each side of the dashes, as in the editor's own title.
        QCOMPARE(preview->windowTitle(), QStringLiteral("Rich-Text-Editor  --  other.rtf"));
        base::InterfaceTexts::applyEnglish();
        QCOMPARE(preview->windowTitle(), QStringLiteral("Rich Text Editor  --  other.rtf"));
    }

    void printsTheSelectionAlone()
    {
        QTemporaryDir dir;
        const QString pdf = dir.filePath("part.pdf");
        EditorFixture f;
        typeFivePages(f);
        f.form.PageNo1->setChecked(true);
        // "bravo", the form feed, "charlie" and the page break after it, which prints nothing.
        f.select(6, 20);
        QVERIFY(f.editor()->textCursor().selectedText().startsWith(QStringLiteral("bravo")));
        f.prompter.dialogs.enqueue([&](QObject *dialog) {
            QPrinter *printer = qobject_cast<QPrintDialog *>(dialog)->printer();
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(pdf);
            // Only the selected text is printed, not the whole document.
            printer->setPrintRange(QPrinter::Selection);
            return int(QDialog::Accepted);
        });
        f.form.FilePrintItem->trigger();
        // Its own pages, without numbers.
        QCOMPARE(pdfPages(pdf), 2);
        QCOMPARE(pdfWords(pdf), (QStringList{"bravo", "charlie"}));
    }

    void previewShowsTheDocumentsPages()
    {
        QTemporaryDir dir;
        EditorFixture f;
        typeFivePages(f);
        // The save dialog is answered by the file name queued here.
        f.prompter.files.enqueue(dir.filePath("lesson.rtf"));
        QVERIFY(f.form.FileSaveAsClick());
        f.form.PreviewButton->click();

        auto *preview = f.form.findChild<TPreviewForm *>();
        QVERIFY(preview);
        QVERIFY(preview->isVisible());
        auto *control = preview->findChild<TPrintPreview *>(QStringLiteral("PrintPreview1"));
        QCOMPARE(control->PageCount(), 5);
        QCOMPARE(preview->findChild<QLabel *>(QStringLiteral("Panel1"))->text(), QStringLiteral(" / 5"));
        QCOMPARE(preview->windowTitle(), f.form.windowTitle());
        // A picture of the shown page before numbers are turned on, to compare ink against.
        const QImage plain = control->findChild<TPaperPreview *>()->grab().toImage();

        // Page numbers on: the same page gains ink; the preview is built again each time.
        f.form.PageNo1->setChecked(true);
        f.form.PreviewButton->click();
        QCOMPARE(control->PageCount(), 5);
        const QImage numbered = control->findChild<TPaperPreview *>()->grab().toImage();
        QCOMPARE(numbered.size(), plain.size());
        // The page number is the only change, so dark pixels must increase; the equal sizes above
        // keep the count comparable.
        QVERIFY(inkOf(numbered) > inkOf(plain));

        // Save as PDF from the preview writes the editor's document, numbers and all.
        f.prompter.files.enqueue(dir.filePath("from-preview.pdf"));
        preview->findChild<QToolButton *>(QStringLiteral("PdfButton"))->click();
        QCOMPARE(pdfPages(dir.filePath("from-preview.pdf")), 5);
        QCOMPARE(pdfWords(dir.filePath("from-preview.pdf")).first(), QStringLiteral("alpha"));

        // Page setup from the preview rebuilds it with the new margins: wider margins, more pages for
        // a long paragraph.
        f.setText(QString(6000, u'x').replace(QRegularExpression(QStringLiteral("(x{9})")), QStringLiteral("\\1 ")));
        f.form.PreviewButton->click();
        const int before = control->PageCount();
        f.prompter.dialogs.enqueue([](QObject *dialog) {
            auto *setup = qobject_cast<TPageSetupForm *>(dialog);
            // All four margins exceed the defaults 25, 20, 25, 25, so each page holds less of the
            // paragraph and the page count rises.
            setup->setMargins({80, 80, 70, 70});
            return int(QDialog::Accepted);
        });
        preview->findChild<QToolButton *>(QStringLiteral("ToolButton4"))->click();
        QVERIFY(control->PageCount() > before);
    }

    void formFeedStartsAPageThatFilesKeep()
    {
        QTemporaryDir dir;
        EditorFixture f;
        typeFivePages(f);
        // Each Ctrl+Return ends a block, so five words make five blocks, and DocumentPages must
        // count five pages.
        QCOMPARE(f.form.document()->blockCount(), 5);
        QCOMPARE(DocumentPages(*f.form.document(), f.form.pageSetup()).pageCount(), 5);
        f.prompter.files.enqueue(dir.filePath("pages.rtf"));
        QVERIFY(f.form.FileSaveAsClick());
        // The page breaks must survive a save as RTF and a reload.
        QVERIFY(f.form.OpenFile(dir.filePath("pages.rtf")));
        QCOMPARE(DocumentPages(*f.form.document(), f.form.pageSetup()).pageCount(), 5);
        // The last block is still "echo", so the reload adds no empty block after it.
        QCOMPARE(f.form.document()->lastBlock().text(), QStringLiteral("echo"));
    }

    void pageSetupAndWrapFollowThePrintedLine()
    {
        EditorFixture f;
        typeFivePages(f);
        QCOMPARE(f.editor()->lineWrapMode(), QTextEdit::WidgetWidth);
        f.form.WYSIWYG1->trigger();
        const double dpi = f.editor()->logicalDpiX();
        QCOMPARE(f.editor()->lineWrapMode(), QTextEdit::FixedPixelWidth);
        // Millimetres become pixels as mm × dpi / 25.4 plus 12: at 96 dpi, 160 mm gives 604.7 +
        // 12, stored as 616.
        QCOMPARE(f.editor()->lineWrapColumnOrWidth(), int(160 * dpi / 25.4 + 12));
        Margins shown;
        f.prompter.dialogs.enqueue([&shown](QObject *dialog) {
            auto *setup = qobject_cast<TPageSetupForm *>(dialog);
            shown = setup->margins();
            setup->RxSpinEdit3->setValue(10);
            setup->RxSpinEdit4->setValue(15);
            return int(QDialog::Accepted);
        });
        f.form.Pagesetup1->trigger();
        // The line width tracks the third and fourth margins: 160 + 25 + 25 and 185 + 10 + 15 both
        // give 210 mm, so lowering them to 10 and 15 widens the line to 185 mm.
        QCOMPARE(shown, (Margins{25, 20, 25, 25}));
        QCOMPARE(f.form.pageSetup().margins, (Margins{25, 20, 10, 15}));
        QCOMPARE(f.editor()->lineWrapColumnOrWidth(), int(185 * dpi / 25.4 + 12));
        // A second trigger switches back to wrapping at the widget width.
        f.form.WYSIWYG1->trigger();
        QCOMPARE(f.editor()->lineWrapMode(), QTextEdit::WidgetWidth);
    }
};

// Builds main, which runs each private slot with init before every test; the moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestRichTextPrinting)
#include "test_rich_text_printing.moc"
