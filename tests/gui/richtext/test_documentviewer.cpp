/*
 * Drives a DocumentViewer with Qt Test as a user would, and checks the results. It opens RTF,
 * plain-text and HTML files by extension, and reports missing files, pipes and devices in an error
 * box. It keeps the text read-only, prints through the print dialog, closes by button or Return,
 * hands link clicks on, and draws documents with their expected colours and list numbers. Each
 * test builds a ScriptedPrompter before the viewer, so boxes, beeps and dialogs go to its queues
 * and lists instead of the screen, and answers are enqueued before the call that asks for them.
 */
#include <memory>

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <QVBoxLayout>

#include "TestPaths.h"
#include "base/core/InterfaceTexts.h"
#include "base/core/ScriptedPrompter.h"
#include "common/HostileFiles.h"
#include "common/MarkedTexts.h"
#include "common/WindowChecks.h"
#include "richtext/ui/DocumentViewer.h"
#include "richtext/ui/HtmlView.h"

using namespace examora;
using namespace examora::richtext;

namespace {

// Folder of the sample documents; the trailing slash lets a test append a bare file name, as in
// kData + "notes.txt".
const QString kData = QStringLiteral(EXAMORA_TEST_DATA_DIR "/richtext/");

// Looks the text widget up by object name, so tests reach it without an accessor; findChild gives
// null if no child has that name, and callers do not check for it.
QTextBrowser *textView(DocumentViewer &viewer)
{
    return viewer.findChild<QTextBrowser *>(QStringLiteral("TextView"));
}

} // namespace

class TestDocumentViewer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { base::InterfaceTexts::applyEnglish(); }
    // cleanup runs after every test function, so a language switched on by one test cannot carry
    // into the next.
    void cleanup() { base::InterfaceTexts::applyEnglish(); }

    void buttonsFollowTheLanguageInForce()
    {
        // Print and Close are named as the program's other windows name them, and an open viewer
        // follows a language switch at once, still showing its document.
        base::ScriptedPrompter prompter;
        base::InterfaceTexts::applyLanguageLines(markedtexts::markerLines());
        DocumentViewer viewer;
        // The file is opened before the language changes, so the later check of its German text
        // shows that switching languages left the document in place.
        QVERIFY(viewer.openFile(kData + "notes.txt"));
        viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        auto *print = viewer.findChild<QPushButton *>(QStringLiteral("PrintButton"));
        auto *close = viewer.findChild<QPushButton *>(QStringLiteral("CloseButton"));
        QCOMPARE(print->text(), markedtexts::marker(49));
        QCOMPARE(close->text(), markedtexts::marker(68));
        saveShot(&viewer, QStringLiteral("viewer-markers"));
        // Switching back with the window still open must rename both buttons at once; the
        // ampersand in "&Print" marks P as the button's keyboard mnemonic.
        base::InterfaceTexts::applyEnglish();
        QCOMPARE(print->text(), QStringLiteral("&Print"));
        QCOMPARE(close->text(), QStringLiteral("Close"));
        QVERIFY(textView(viewer)->toPlainText().contains(QString::fromUtf16(u"Notizen für Montag")));
        saveShot(&viewer, QStringLiteral("viewer-english"));
        // With the longer lines in force, layoutProblems must return an empty list; the screenshot
        // is taken after the check, so it shows that same layout.
        base::InterfaceTexts::applyLanguageLines(markedtexts::longLines());
        QCOMPARE(layoutProblems(&viewer), QStringList());
        saveShot(&viewer, QStringLiteral("viewer-long"));
    }

    // Each row pairs a file name with whether the HTML view should be chosen and a phrase the
    // shown text must contain; upper-case extensions show that case does not matter, and a .rtf
    // file without an RTF body must still show its text.
    void opensByExtension_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("html");
        QTest::addColumn<QString>("text");
        QTest::newRow("rtf") << "wordpad.rtf" << false << QString::fromUtf16(u"Erklärung");
        QTest::newRow("RTF in capitals") << "WORD.RTF" << false << QStringLiteral("Photosynthesis");
        QTest::newRow("txt") << "notes.txt" << false << QString::fromUtf16(u"Notizen für Montag");
        QTest::newRow("html") << "page.html" << true << QString::fromUtf16(u"Grüße");
        QTest::newRow("htm in capitals") << "PAGE.HTM" << true << QString::fromUtf16(u"Grüße");
        QTest::newRow("rtf that is not RTF") << "plain.rtf" << false << QStringLiteral("just text");
    }
    void opensByExtension()
    {
        QFETCH(QString, name);
        QFETCH(bool, html);
        QFETCH(QString, text);
        // Fixtures are copied into a temporary folder so they can take new names: word2003.rtf
        // becomes WORD.RTF, page.html is also copied as PAGE.HTM, and picture.png lies beside the
        // pages that refer to it.
        QTemporaryDir dir;
        for (const auto &[from, to] : {std::pair{"wordpad.rtf", "wordpad.rtf"},
                                       {"word2003.rtf", "WORD.RTF"},
                                       {"notes.txt", "notes.txt"},
                                       {"page.html", "page.html"},
                                       {"page.html", "PAGE.HTM"},
                                       {"picture.png", "picture.png"}})
            QVERIFY(QFile::copy(kData + QLatin1String(from), dir.filePath(QLatin1String(to))));
        // plain.rtf is written here rather than kept as a fixture; its whole content is the bare
        // words "just text", with no RTF header.
        QFile plain(dir.filePath("plain.rtf"));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.write("just text");
        plain.close();

        base::ScriptedPrompter prompter;
        DocumentViewer viewer;
        // The spy is attached before openFile, so no load signal from the HTML view can be missed.
        QSignalSpy loaded(viewer.htmlView(), &HtmlView::loadFinished);
        QVERIFY(viewer.openFile(dir.filePath(name)));
        // The title is the bare file name, keeping the case it was opened with.
        QCOMPARE(viewer.windowTitle(), name);
        QCOMPARE(viewer.showsHtml(), html);
        if (html) {
            // HTML text is only there after loadFinished arrives from the event loop; RTF and
            // plain text are ready as soon as openFile returns.
            QVERIFY(loaded.wait(5000));
            QVERIFY(viewer.htmlView()->toPlainText().contains(text));
        } else {
            QVERIFY(viewer.document()->toPlainText().contains(text));
            QVERIFY(textView(viewer)->isReadOnly());
        }
        // No row may raise any message box, the non-RTF .rtf file included.
        QVERIFY(prompter.boxes.isEmpty());
    }

    void textCannotBeChanged()
    {
        base::ScriptedPrompter prompter;
        DocumentViewer viewer;
        viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        QVERIFY(viewer.openFile(kData + "wordpad.rtf"));
        const QString before = viewer.document()->toPlainText();
        QTextBrowser *view = textView(viewer);
        // The view needs focus for the key clicks to reach it; the window is shown and exposed
        // first for the same reason.
        view->setFocus();
        QTest::keyClicks(view, QStringLiteral("typed"));
        // Typing, Delete, Backspace and Ctrl+V cover inserting, removing and pasting; none may
        // change the text or set the modified flag.
        QTest::keyClick(view, Qt::Key_Delete);
        QTest::keyClick(view, Qt::Key_Backspace);
        QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(viewer.document()->toPlainText(), before);
        QVERIFY(!viewer.document()->isModified());
    }

    void hiddenTextNotShown()
    {
        base::ScriptedPrompter prompter;
        DocumentViewer viewer;
        QVERIFY(viewer.openFile(kData + "word2003.rtf"));
        const QString text = viewer.document()->toPlainText();
        // The test expects the phrase "hidden note" to be dropped while the text around it is
        // kept.
        QVERIFY(!text.contains(QStringLiteral("hidden note")));
        QVERIFY(text.contains(QStringLiteral("fixed text")));
    }

    void missingFileReported()
    {
        base::ScriptedPrompter prompter;
        // The error box takes one answer; Ok is queued before the failing call so the prompter has
        // it ready.
        prompter.answers.enqueue(base::Button::Ok);
        DocumentViewer viewer;
        QVERIFY(viewer.openFile(kData + "notes.txt"));
        const QString missing = kData + "no-such.rtf";
        // A missing file makes openFile return false, with exactly one error beep and exactly one
        // error box.
        QVERIFY(!viewer.openFile(missing));
        QCOMPARE(prompter.beeps, QList<base::Beep>{base::Beep::Error});
        QCOMPARE(prompter.boxes.size(), 1);
        QCOMPARE(prompter.boxes.first().kind, base::BoxKind::Error);
        // The message puts a CRLF line break before the full path, as given to openFile.
        QCOMPARE(prompter.boxes.first().text, QStringLiteral("Could not find the file:\r\n") + missing);
        // The document shown before stays.
        QCOMPARE(viewer.windowTitle(), QStringLiteral("notes.txt"));
        QVERIFY(viewer.document()->toPlainText().startsWith(QString::fromUtf16(u"Notizen")));
    }

    void fileThatIsNoDocumentReported_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("pipe") << "pipe.txt";
        QTest::newRow("link to a device") << "zero.rtf";
    }
    void fileThatIsNoDocumentReported()
    {
        // A pipe would wait for a writer and a device never ends: like a missing file, neither is
        // read, and the window is not held up.
        QFETCH(QString, name);
        // Both the FIFO and the symbolic link to /dev/zero are made for every row; the row's name
        // picks which one is opened.
        QTemporaryDir dir;
        QVERIFY(makePipe(dir.filePath("pipe.txt")));
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), dir.filePath("zero.rtf")));
        // The watchdog is tied to the pipe; blocked() must still be false after the attempt, which
        // shows the viewer did not wait on it.
        const PipeWatchdog watchdog(dir.filePath("pipe.txt"), 3000, "waited");
        base::ScriptedPrompter prompter;
        prompter.answers.enqueue(base::Button::Ok);
        DocumentViewer viewer;
        QVERIFY(viewer.openFile(kData + "notes.txt"));
        QVERIFY(!viewer.openFile(dir.filePath(name)));
        QVERIFY(!watchdog.blocked());
        QCOMPARE(prompter.boxes.size(), 1);
        // The refusal uses the same wording as a missing file, with the path as given.
        QCOMPARE(prompter.boxes.first().text, QStringLiteral("Could not find the file:\r\n") + dir.filePath(name));
        QCOMPARE(viewer.windowTitle(), QStringLiteral("notes.txt"));
    }

    void eachDocumentStartsAfresh()
    {
        base::ScriptedPrompter prompter;
        DocumentViewer viewer;
        QVERIFY(viewer.openFile(kData + "word2003.rtf"));
        // Opening plain text after a Word document must drop every trace of the earlier one: its
        // text, any list attached to a block, and any child frame.
        QVERIFY(viewer.openFile(kData + "notes.txt"));
        QTextDocument *doc = viewer.document();
        QVERIFY(!doc->toPlainText().contains(QStringLiteral("Photosynthesis")));
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
            QVERIFY(!b.textList());
        // Tables live in child frames of the root frame, so an empty list means no table survived.
        QVERIFY(doc->rootFrame()->childFrames().isEmpty());
    }

    void printsThroughThePrintDialog()
    {
        QTemporaryDir dir;
        const QString pdf = dir.filePath("out.pdf");
        base::ScriptedPrompter prompter;
        QStringList dialogNames;
        // The queued handler acts for the user: it records each dialog's object name and rejects
        // any dialog that is not a QPrintDialog. For the print dialog it sends the printer's
        // output to a PDF in the temporary folder and accepts.
        prompter.dialogs.enqueue([&](QObject *dialog) {
            dialogNames << dialog->objectName();
            auto *print = qobject_cast<QPrintDialog *>(dialog);
            if (!print)
                return int(QDialog::Rejected);
            print->printer()->setOutputFormat(QPrinter::PdfFormat);
            print->printer()->setOutputFileName(pdf);
            return int(QDialog::Accepted);
        });
        DocumentViewer viewer;
        QVERIFY(viewer.openFile(kData + "word2003.rtf"));
        QTest::mouseClick(viewer.findChild<QPushButton *>(QStringLiteral("PrintButton")), Qt::LeftButton);
        // The Print button must show exactly one dialog, the one named PrintDialog.
        QCOMPARE(dialogNames, QStringList{"PrintDialog"});
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // A PDF file starts with the bytes %PDF; the bound of more than 1000 bytes rules out an
        // empty document.
        QVERIFY(file.read(4) == "%PDF");
        QVERIFY(file.size() > 1000);
        QVERIFY(prompter.unexpected.isEmpty());
    }

    void cancelledPrintPrintsNothing()
    {
        base::ScriptedPrompter prompter;
        prompter.dialogs.enqueue([](QObject *) { return int(QDialog::Rejected); });
        DocumentViewer viewer;
        QVERIFY(viewer.openFile(kData + "notes.txt"));
        // The slot is called directly rather than clicked; the rejected dialog must use up the one
        // queued answer, and nothing else may be asked.
        viewer.PrintButtonClick();
        QVERIFY(prompter.dialogs.isEmpty());
        QVERIFY(prompter.unexpected.isEmpty());
    }

    void closeButtonCloses()
    {
        base::ScriptedPrompter prompter;
        DocumentViewer viewer;
        viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        QTest::mouseClick(viewer.findChild<QPushButton *>(QStringLiteral("CloseButton")), Qt::LeftButton);
        // Closing only hides the window; the viewer object lives until the end of the scope.
        QVERIFY(!viewer.isVisible());
    }

    void returnCloses_data()
    {
        QTest::addColumn<bool>("inDialog");
        QTest::newRow("a window of its own") << false;
        QTest::newRow("inside a quiz window's dialog") << true;
    }
    void returnCloses()
    {
        // The reader's Return ends reading; printing is asked for with the Print button only.
        QFETCH(bool, inDialog);
        base::ScriptedPrompter prompter;
        QDialog dialog;
        // In the dialog row the dialog becomes the viewer's parent and deletes it; otherwise the
        // unique_ptr owns it. own is declared after dialog, so it is destroyed first, which does
        // no harm because it holds null in the dialog row.
        auto *viewer = new DocumentViewer(inDialog ? &dialog : nullptr);
        std::unique_ptr<DocumentViewer> own(inDialog ? nullptr : viewer);
        QWidget *window = viewer;
        if (inDialog) {
            // As a quiz window shows an explanation.
            viewer->setWindowFlags(Qt::Widget);
            auto *layout = new QVBoxLayout(&dialog);
            layout->addWidget(viewer);
            // In the dialog row, the viewer's Close button closes the surrounding dialog only
            // through this connection to accept.
            connect(viewer->findChild<QPushButton *>(QStringLiteral("CloseButton")), &QPushButton::clicked, &dialog,
                    &QDialog::accept);
            window = &dialog;
        }
        QVERIFY(viewer->openFile(kData + "notes.txt"));
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        // Close must be the default button; Return is then sent to whatever holds focus, which may
        // be the read-only text view.
        QVERIFY(viewer->findChild<QPushButton *>(QStringLiteral("CloseButton"))->isDefault());
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus);
        QTest::keyClick(focus, Qt::Key_Return);
        // QTRY_VERIFY polls, because the window may be hidden by events that run after the key
        // press.
        QTRY_VERIFY(!window->isVisible());
        // Any dialog or box the prompter did not expect is joined into the failure message.
        QVERIFY2(prompter.unexpected.isEmpty(), qPrintable(prompter.unexpected.join("; ")));
    }

    void linksAreHandedToTheOwner()
    {
        base::ScriptedPrompter prompter;
        DocumentViewer viewer;
        // A fixed size gives a known layout, with the link inside the visible area.
        viewer.resize(700, 600);
        viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        QVERIFY(viewer.openFile(kData + "word2003.rtf"));
        QSignalSpy clicked(&viewer, &DocumentViewer::linkClicked);
        QTextBrowser *view = textView(viewer);
        const QTextCursor found = viewer.document()->find(QStringLiteral("the example page"));
        QVERIFY(!found.isNull());
        QTextCursor middle(viewer.document());
        // The cursor goes five characters into the link text, so the click lands inside the anchor
        // and not on its edge.
        middle.setPosition(found.selectionStart() + 5);
        // ensureCursorVisible is called before and after setTextCursor so the view scrolls to the
        // link; cursorRect then gives viewport coordinates for the click.
        view->ensureCursorVisible();
        view->setTextCursor(middle);
        view->ensureCursorVisible();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->cursorRect(middle).center());
        // One linkClicked signal must carry the link's URL, and the document must still be the
        // Word file, so the link was not followed.
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(clicked.first().at(0).toUrl(), QUrl(QStringLiteral("http://www.example.com/page.html")));
        QVERIFY(viewer.document()->toPlainText().contains(QStringLiteral("Photosynthesis")));
    }

    void looksRight_data()
    {
        QTest::addColumn<QString>("file");
        // Each row lists exact colours that appear only if the part named beside them is drawn; a
        // single matching pixel of each is enough.
        QTest::addColumn<QList<QRgb>>("colours");
        // Colours that only show when the document is drawn as it should be.
        QTest::newRow("Word") << "word2003.rtf"
                              << QList<QRgb>{qRgb(221, 221, 221) /* table shading */, qRgb(255, 0, 0) /* picture */};
        QTest::newRow("WordPad") << "wordpad.rtf" << QList<QRgb>{qRgb(255, 255, 0) /* highlight */};
        QTest::newRow("LibreOffice") << "libreoffice.rtf" << QList<QRgb>{qRgb(0, 128, 0) /* green text */};
        QTest::newRow("HTML") << "page.html" << QList<QRgb>{qRgb(30, 120, 220) /* picture beside the page */};
    }
    void looksRight()
    {
        // A picture of the viewer, kept when EXAMORA_SCREENSHOT_DIR is set so a person can look at it.
        QFETCH(QString, file);
        QFETCH(QList<QRgb>, colours);
        base::ScriptedPrompter prompter;
        DocumentViewer viewer;
        // The tall window leaves room for the table and the picture to be on screen together.
        viewer.resize(760, 900);
        viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        QSignalSpy loaded(viewer.htmlView(), &HtmlView::loadFinished);
        QVERIFY(viewer.openFile(kData + file));
        if (viewer.showsHtml())
            QVERIFY(loaded.wait(5000));
        // A short wait lets pending layout and paint events run before the window is grabbed.
        QTest::qWait(50);
        // RGB32 makes pixel() return opaque 0xffRRGGBB values, the same form qRgb builds, so the
        // exact comparison below can match.
        const QImage shot = viewer.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QVERIFY(!shot.isNull());
        if (qEnvironmentVariableIsSet("EXAMORA_SCREENSHOT_DIR"))
            QVERIFY(shot.save(qEnvironmentVariable("EXAMORA_SCREENSHOT_DIR") + "/viewer-" + file + ".png"));
        // Each colour is searched for over all pixels until the first exact match; on failure the
        // message names the colour in #rrggbb form.
        for (const QRgb colour : colours) {
            bool found = false;
            for (int y = 0; y < shot.height() && !found; ++y)
                for (int x = 0; x < shot.width() && !found; ++x)
                    found = shot.pixel(x, y) == colour;
            QVERIFY2(found, qPrintable(QColor(colour).name()));
        }
    }

    void listNumbersAsWritten()
    {
        // Qt counts every list from 1; the viewer shows the numbers the document gave.
        base::ScriptedPrompter prompter;
        DocumentViewer viewer;
        QVERIFY(viewer.openFile(kData + "word2003.rtf"));
        const QString text = viewer.document()->toPlainText();
        // The plain text must carry the document's own label "IV." for the fourth item; the whole
        // text is printed if it does not.
        QVERIFY2(text.contains(QStringLiteral("IV. Fourth")), qPrintable(text));
        // The number hangs left of the text, which stays where the other items' text is.
        viewer.resize(700, 800);
        viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        QTextBrowser *view = textView(viewer);
        // textX gives the left edge, in viewport pixels, of a cursor placed at the start of the
        // first match of word.
        const auto textX = [&viewer, view](const QString &word) {
            QTextCursor c(viewer.document()->find(word));
            c.setPosition(c.selectionStart());
            return view->cursorRect(c).left();
        };
        // Fourth and Leaves must start within 2 pixels of each other, so a wider label such as
        // "IV." sits further left instead of pushing its text to the right.
        QVERIFY(qAbs(textX(QStringLiteral("Fourth")) - textX(QStringLiteral("Leaves"))) <= 2);
    }
};

// QTEST_MAIN creates the QApplication that widgets need and runs each private slot as a test; the
// moc include builds the Q_OBJECT code of a class declared only in this .cpp file.
QTEST_MAIN(TestDocumentViewer)
#include "test_documentviewer.moc"
