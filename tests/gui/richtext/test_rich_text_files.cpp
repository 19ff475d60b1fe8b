/*
 * Drives the rich text editor window through an EditorFixture to check its file handling end to
 * end: opening, saving in the format its extension picks, the save question before a document is
 * replaced, quiz files turned into worksheets or cards, links and inserted objects, and the
 * read-only document to show. Each test makes its own temporary folder and fixture. The fixture's
 * scripted prompter hands out queued answers and file names in the order the dialogs ask for them.
 * It also records the boxes, beeps and file requests the form made, and the tests compare those
 * records afterwards. Qt Test calls init before every test, which resets the two static hooks of
 * TRichTextForm so that one test's settings never reach the next.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMimeData>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QToolButton>

#include "EditorFixture.h"
#include "TestPaths.h"
#include "base/core/InterfaceTexts.h"
#include "base/core/TextFile.h"
#include "common/ChildProcess.h"
#include "richtext/core/DocumentFiles.h"
#include "richtext/core/PagePrinting.h"
#include "richtext/ui/DocumentViewer.h"

using namespace examora;
using namespace examora::richtext;

namespace {

// Folder of the fixture files. The build-defined EXAMORA_TEST_DATA_DIR is joined by literal
// concatenation, and the trailing slash lets file names be appended directly.
const QString kData = QStringLiteral(EXAMORA_TEST_DATA_DIR "/richtext/");

/** The text of a document file as this program reads it. */
QString textOf(const QString &path)
{
    // Loads through DocumentFiles::load into a throwaway document, the same path the editor uses.
    // A failed load gives a fixed marker, so a comparison fails visibly instead of matching an
    // empty text.
    QTextDocument document;
    return DocumentFiles::load(path, &document).ok() ? document.toPlainText() : QStringLiteral("<unreadable>");
}

} // namespace

// Each private slot is one Qt Test case. A slot ending in _data declares columns and rows, and its
// partner fetches one row per run.
class TestRichTextFiles : public QObject
{
    Q_OBJECT

private slots:
    // Set once for the whole run, because many checks compare literal English message texts.
    void initTestCase() { base::InterfaceTexts::applyEnglish(); }
    void init()
    {
        // An empty opener drops any recording lambda a previous test installed.
        TRichTextForm::setShellOpener({});
        // An empty name clears the static document to show, which would otherwise be opened
        // read-only on the next show.
        TRichTextForm::setDocumentToShow(QString());
    }

    // Three commands times three answers gives nine rows. Only Cancel stops the command, and only
    // Yes writes the file.
    void saveQuestionStopsOrGoesOn_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("goesOn");
        QTest::addColumn<bool>("saved");
        // Row names read like "open Cancel".
        for (const char *command : {"close", "new", "open"}) {
            const QString name = QString::fromLatin1(command);
            QTest::newRow(qPrintable(name + " Yes")) << name << int(base::Button::Yes) << true << true;
            QTest::newRow(qPrintable(name + " No")) << name << int(base::Button::No) << true << false;
            QTest::newRow(qPrintable(name + " Cancel")) << name << int(base::Button::Cancel) << false << false;
        }
    }
    void saveQuestionStopsOrGoesOn()
    {
        QFETCH(QString, command);
        QFETCH(int, answer);
        QFETCH(bool, goesOn);
        QFETCH(bool, saved);
        QTemporaryDir dir;
        const QString path = dir.filePath("work.rtf");
        // Works on a scratch copy, so the save never touches the shared fixture.
        QVERIFY(QFile::copy(kData + "wordpad.rtf", path));
        // Kept to tell afterwards whether any save rewrote the file.
        const QByteArray before = fileBytes(path);
        EditorFixture f;
        QVERIFY(f.form.OpenFile(path));
        // Caret at the start, so the typed words become a prefix that the later startsWith check
        // can find.
        f.select(0, 0);
        QTest::keyClicks(f.editor(), QStringLiteral("changed "));
        const QString edited = f.text();
        f.prompter.answers.enqueue(base::Button(answer));
        f.prompter.files.enqueue(kData + "notes.txt"); // for Open
        if (command == QLatin1String("close"))
            f.form.close();
        else if (command == QLatin1String("new"))
            f.form.FileNewItem->trigger();
        else
            f.form.FileOpenItem->trigger();
        // Exactly one question, whichever command asks it.
        QCOMPARE(f.prompter.boxes.size(), 1);
        // The expected wording has two spaces before the path, as the form builds it.
        QCOMPARE(f.prompter.boxes.first().text, QStringLiteral("Save changes to  %1?").arg(path));
        QCOMPARE(f.prompter.boxes.first().buttons, base::Button::Yes | base::Button::No | base::Button::Cancel);
        QCOMPARE(f.prompter.beeps.first(), base::Beep::Question);
        // The file differs from its old bytes exactly when the answer was Yes.
        QCOMPARE(fileBytes(path) != before, saved);
        if (saved)
            QVERIFY(textOf(path).startsWith(QStringLiteral("changed ")));
        if (!goesOn) {
            // Cancel stops the command: the window, the document and its changes stay.
            QVERIFY(f.form.isVisible());
            QCOMPARE(f.text(), edited);
            QVERIFY(f.form.document()->isModified());
            QCOMPARE(f.form.DocumentName(), path);
            // The queued file is still waiting, which proves Cancel stopped before the Open
            // dialog.
            QCOMPARE(f.prompter.files.size(), 1);
        } else if (command == QLatin1String("close")) {
            // Closing hides the window and empties the editor, whether or not it saved first.
            QVERIFY(!f.form.isVisible());
            QCOMPARE(f.text(), QString());
        } else if (command == QLatin1String("new")) {
            QCOMPARE(f.text(), QString());
            QVERIFY(f.form.isUntitled());
            QVERIFY(!f.form.document()->isModified());
        } else {
            // Open went on and took the queued notes file.
            QCOMPARE(f.form.DocumentName(), kData + "notes.txt");
        }
    }

    // With the default page setup, the worksheet for two questions fits one page and carries the
    // spaced heading. The cards run to five pages.
    void quizFileBecomesAWorksheetOrCards_data()
    {
        QTest::addColumn<bool>("cards");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("pages");
        QTest::newRow("worksheet") << false << QStringLiteral("F R A G E N") << 1;
        QTest::newRow("cards") << true << QStringLiteral("Question") << 5;
    }
    void quizFileBecomesAWorksheetOrCards()
    {
        QFETCH(bool, cards);
        QFETCH(QString, expected);
        QFETCH(int, pages);
        QTemporaryDir dir;
        // The stem Verbs becomes the proposed document name Verbs.rtf, in the same folder.
        const QString quiz = dir.filePath("Verbs.qzd");
        // Four header lines (signature, title, author, font) followed by one block per question.
        QStringList lines{QStringLiteral("** Questionnaire for Quiz Version 2.0 **"), QStringLiteral("Verbs"),
                          QStringLiteral("Ms Vega"), QStringLiteral("MS Sans Serif")};
        // Each question block is ten lines: the question, one right answer, one wrong answer, two
        // empty lines, "0", then four empty lines.
        for (int k = 1; k <= 2; ++k)
            lines << QStringLiteral("Question %1").arg(k) << QStringLiteral("Right %1").arg(k)
                  << QStringLiteral("Wrong %1").arg(k) << QString() << QString() << QStringLiteral("0") << QString()
                  << QString() << QString() << QString();
        QVERIFY(base::writeLines1252(quiz, lines));
        // A teacher's own Verbs.rtf beside it must not be replaced unasked.
        QVERIFY(writeFile(dir.filePath("Verbs.rtf"), "{\\rtf1 mine}"));

        EditorFixture f;
        f.setText(QStringLiteral("earlier work"));
        f.prompter.files.enqueue(quiz);
        (cards ? f.form.QuizToCards2 : f.form.QuizFileffnen1)->trigger();
        QVERIFY(f.text().contains(expected));
        QVERIFY(f.text().contains(QStringLiteral("Question 2")));
        // Pages are counted with DocumentPages and a default PageSetup, so the count matches the
        // row's pages column.
        QCOMPARE(DocumentPages(*f.form.document(), PageSetup{}).pageCount(), pages);
        // The built document counts as unsaved work, so closing or replacing it will ask first.
        QVERIFY(f.form.document()->isModified());
        // The name is only proposed. The teacher's existing file keeps its bytes (checked again
        // after the save below).
        QCOMPARE(f.form.DocumentName(), dir.filePath("Verbs.rtf"));
        QCOMPARE(fileBytes(dir.filePath("Verbs.rtf")), QByteArray("{\\rtf1 mine}"));
        // Undo does not take the worksheet apart piece by piece.
        QVERIFY(!f.form.document()->isUndoAvailable());
        // The caret is at its start, and the format bar shows the format there.
        QCOMPARE(f.editor()->textCursor().position(), 0);
        // Selecting the first character makes charFormat report that character's format, not the
        // format before the caret.
        QTextCursor start(f.form.document());
        start.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
        QCOMPARE(f.form.BoldBtn->isChecked(), start.charFormat().fontWeight() >= QFont::Bold);
        // resolve fills properties the character leaves unset from the document's default font, so
        // the size compared is the size actually shown.
        const QFont shown = start.charFormat().font().resolve(f.form.document()->defaultFont());
        QCOMPARE(f.form.FontSize->currentText(), QString::number(shown.pointSizeF()));

        // The first save asks for the name, proposing Verbs.rtf.
        f.prompter.files.enqueue(dir.filePath("Verbs worksheet.rtf"));
        f.form.FileSaveItem->trigger();
        QVERIFY(f.prompter.files.isEmpty());
        QVERIFY(textOf(dir.filePath("Verbs worksheet.rtf")).contains(QStringLiteral("Question 1")));
        QCOMPARE(fileBytes(dir.filePath("Verbs.rtf")), QByteArray("{\\rtf1 mine}"));

        // Neither has a document just opened anything to undo.
        QVERIFY(f.form.OpenFile(kData + "wordpad.rtf"));
        QVERIFY(!f.form.document()->isUndoAvailable());
        QVERIFY(!f.form.EditUndoItem->isEnabled());
    }

    void openingShowsTheFormatAtTheStartInTheBars()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("heading.rtf");
        // Two RTF files. The first is plain body text at fs24, which is 24 half-points. The second
        // starts with bold text at fs40 and then returns to plain.
        QVERIFY(writeFile(path, "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 body\\par}"));
        const QString heading = dir.filePath("bold.rtf");
        QVERIFY(writeFile(heading, "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\b\\fs40 Paris\\b0\\fs24\\par "
                                   "body\\par}"));
        EditorFixture f;
        QVERIFY(f.form.OpenFile(path));
        // Caret to the end of the plain file, so the bars show non-bold. The next open must move
        // the caret to 0 and refresh the bars rather than keep this state.
        QTest::keyClick(f.editor(), Qt::Key_End);
        QVERIFY(!f.form.BoldBtn->isChecked());
        QVERIFY(f.form.OpenFile(heading));
        QCOMPARE(f.editor()->textCursor().position(), 0);
        QVERIFY(f.form.BoldBtn->isChecked());
        // fs40 is 40 half-points, shown as 20.
        QCOMPARE(f.form.FontSize->currentText(), QStringLiteral("20"));
        QCOMPARE(f.form.StatusPanels[0]->text(),
                 base::InterfaceTexts::format(base::InterfaceTexts::text(base::Text::LineColumn), {"1", "1"}));
    }

    void savingAsPlainTextShowsWhatWasKept()
    {
        QTemporaryDir dir;
        EditorFixture f;
        f.setText(QStringLiteral("plain and bold"));
        // Makes only "bold" (positions 10 to 14) bold, then leaves the caret at 3 so its survival
        // across the save can be checked.
        f.select(10, 14);
        f.form.BoldBtn->click();
        f.select(3, 3);
        f.prompter.files.enqueue(dir.filePath("notes.txt"));
        // Saving to a .txt name writes plain text, and the screen is reloaded to match, so no
        // hidden formatting remains unsaved.
        QVERIFY(f.form.FileSaveAsClick());
        // The file keeps no bold, and neither does the screen: nothing is left to lose on closing.
        QCOMPARE(f.text(), QStringLiteral("plain and bold"));
        QTextCursor at(f.form.document());
        at.setPosition(12);
        // Position 12 lies inside the word that was bold.
        QVERIFY(at.charFormat().fontWeight() < QFont::Bold);
        QVERIFY(!f.form.document()->isModified());
        // The caret keeps its position through the reload.
        QCOMPARE(f.editor()->textCursor().position(), 3);
        QCOMPARE(f.form.DocumentName(), dir.filePath("notes.txt"));
        // Bold made again is a change the next Save writes away, as a plain file can.
        f.select(0, 5);
        f.form.BoldBtn->click();
        QVERIFY(f.form.document()->isModified());
        QVERIFY(f.form.FileSaveClick());
        at = QTextCursor(f.form.document());
        at.setPosition(2);
        QVERIFY(at.charFormat().fontWeight() < QFont::Bold);
        // No box at all: nothing unsaved is left, so queryClose asks no question.
        QVERIFY(f.prompter.boxes.isEmpty());
        QVERIFY(f.form.queryClose());
        QVERIFY(f.prompter.boxes.isEmpty());
    }

    void saveDialogOffersEveryKindItWrites()
    {
        QTemporaryDir dir;
        EditorFixture f;
        f.setText(QStringLiteral("text"));
        // nullopt plays a cancelled dialog. Save As returns false, but the request with its filter
        // is still recorded.
        f.prompter.files.enqueue(std::nullopt);
        QVERIFY(!f.form.FileSaveAsClick());
        const QString filter = f.prompter.fileRequests.first().filter;
        // The filter is split on '|', and each pattern must be a whole entry, not just a
        // substring.
        for (const char *pattern : {"*.RTF", "*.TXT", "*.odt", "*.pdf"})
            QVERIFY2(filter.split(u'|').contains(QLatin1String(pattern)), qPrintable(filter));
    }

    void notAQuestionnaireKeepsTheDocument()
    {
        QTemporaryDir dir;
        const QString notQuiz = dir.filePath("notes.qze");
        // A file that is not a questionnaire gives one error beep and one box, and the current
        // text stays.
        QVERIFY(writeFile(notQuiz, "just some notes\r\n"));
        EditorFixture f;
        f.setText(QStringLiteral("kept"));
        f.prompter.files.enqueue(notQuiz);
        f.form.QuizFileffnen1->trigger();
        QCOMPARE(f.prompter.beeps, QList<base::Beep>{base::Beep::Error});
        QCOMPARE(f.prompter.boxes.size(), 1);
        QCOMPARE(f.prompter.boxes.first().text, QStringLiteral("This is no valid questionnaire!"));
        QCOMPARE(f.text(), QStringLiteral("kept"));

        // Cancel in the save question stops before the file dialog.
        f.setText(QStringLiteral("changed"));
        f.form.document()->setModified(true);
        f.prompter.answers.enqueue(base::Button::Cancel);
        f.prompter.files.enqueue(notQuiz);
        f.form.QuizToCards2->trigger();
        // The quiz name is still queued, so the file dialog was never shown.
        QCOMPARE(f.prompter.files.size(), 1);
        QCOMPARE(f.text(), QStringLiteral("changed"));
    }

    void missingFileIsSaidAndTheDocumentStays()
    {
        EditorFixture f;
        f.setText(QStringLiteral("kept"));
        // A path inside a folder under the temporary path that the test expects not to exist.
        const QString missing = QDir::tempPath() + QStringLiteral("/no-such-folder/missing.rtf");
        QVERIFY(!f.form.OpenFile(missing));
        QCOMPARE(f.prompter.beeps, QList<base::Beep>{base::Beep::Error});
        QCOMPARE(f.prompter.boxes.size(), 1);
        QCOMPARE(f.prompter.boxes.first().kind, base::BoxKind::Error);
        // The message puts CRLF between the text and the path.
        QCOMPARE(f.prompter.boxes.first().text, QStringLiteral("Could not find the file:\r\n") + missing);
        QCOMPARE(f.text(), QStringLiteral("kept"));
        // A failed open does not take the missing file's name.
        QVERIFY(f.form.isUntitled());
    }

    void savesInTheFormatOfTheExtension_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("start");
        // named says whether the document takes the saved file's name and becomes unmodified. That
        // holds only for formats the editor can read back.
        QTest::addColumn<bool>("named"); // the document takes the file's name
        // Text that fits Windows-1252 is written in it. The typed space and a CRLF line end follow
        // the word.
        QTest::newRow("txt, Windows-1252") << "a.txt" << QString::fromUtf16(u"Grüße")
                                           << QByteArray("Gr\xFC\xDF"
                                                         "e \r\n")
                                           << true;
        // Text beyond Windows-1252 makes the file start with a different byte sequence from the
        // row above.
        QTest::newRow("txt beyond Windows-1252")
            << "b.txt" << QString::fromUtf16(u"Ωmega Grüße") << QByteArray("\xEF\xBB\xBF\xCE\xA9mega") << true;
        QTest::newRow("rtf") << "c.rtf" << QStringLiteral("plain") << QByteArray("{\\rtf1") << true;
        QTest::newRow("RTF in capitals") << "D.RTF" << QStringLiteral("plain") << QByteArray("{\\rtf1") << true;
        QTest::newRow("html") << "e.htm" << QStringLiteral("plain") << QByteArray("<!DOCTYPE") << true;
        // An unknown extension such as .doc still gets RTF.
        QTest::newRow("other names keep the formats")
            << "h.doc" << QStringLiteral("plain") << QByteArray("{\\rtf1") << true;
        // Copies the editor cannot read back.
        QTest::newRow("OpenDocument") << "f.odt" << QStringLiteral("plain") << QByteArray("PK") << false;
        QTest::newRow("PDF") << "g.pdf" << QStringLiteral("plain") << QByteArray("%PDF") << false;
    }
    void savesInTheFormatOfTheExtension()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QByteArray, start);
        QFETCH(bool, named);
        QTemporaryDir dir;
        EditorFixture f;
        f.setText(text);
        // Caret to the end, then a typed space, so the document is modified by real editing.
        f.select(text.size(), text.size());
        QTest::keyClicks(f.editor(), QStringLiteral(" "));
        f.prompter.files.enqueue(dir.filePath(name));
        // An untitled document makes Save act as Save As and take the queued path. It returns
        // whether the document took the name.
        QCOMPARE(f.form.FileSaveClick(), named); // untitled: Save As
        const QByteArray bytes = fileBytes(dir.filePath(name));
        // On a mismatch, the first 40 bytes are printed.
        QVERIFY2(bytes.startsWith(start), bytes.left(40).constData());
        QCOMPARE(f.form.DocumentName(), named ? dir.filePath(name) : QString());
        QCOMPARE(f.form.document()->isModified(), !named);
        QVERIFY(f.prompter.boxes.isEmpty());
        // The title joins the program name and the document name with two spaces, two dashes and
        // two spaces.
        QCOMPARE(f.form.windowTitle(),
                 QStringLiteral("Rich Text Editor  --  ") + (named ? name : QStringLiteral("Untitled")));
        // Only text files are read back here, and every character returns, the typed space
        // included.
        if (name.endsWith(QLatin1String(".txt"))) {
            // Every character comes back.
            QVERIFY(f.form.OpenFile(dir.filePath(name)));
            QCOMPARE(f.text(), text + u' ');
        }
        // Nothing is left beside the file.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
    }

    void openDocumentTextReadsInAnOfficeSuite()
    {
        const QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
        // Fails rather than skips when the converter is absent, so the check can never pass
        // unnoticed.
        if (office.isEmpty())
            QFAIL("LibreOffice (soffice) is needed to read the file; scripts/deps.sh installs it");
        QTemporaryDir dir;
        EditorFixture f;
        f.setText(QString::fromUtf16(u"First paragraph with Grüße\nSecond one, Ωmega"));
        f.prompter.files.enqueue(dir.filePath("doc.odt"));
        f.form.FileSaveAsClick();
        QProcess convert;
        convert.setWorkingDirectory(dir.path());
        QStringList env = QProcess::systemEnvironment();
        // A variable appended after the system environment points HOME at the scratch folder,
        // keeping the converter's profile there.
        env << QStringLiteral("HOME=") + dir.path(); // a profile of its own, never the user's
        convert.setEnvironment(env);
        // Converts doc.odt into UTF-8 text, doc.txt, in the same folder.
        convert.start(office, {"--headless", "--convert-to", "txt:Text (encoded):UTF8", "--outdir", dir.path(),
                               dir.filePath("doc.odt")});
        // Allows the converter up to 120 seconds.
        QVERIFY(convert.waitForFinished(120000));
        QString read = QString::fromUtf8(fileBytes(dir.filePath("doc.txt")));
        // Byte order mark characters are dropped so the first line compares equal.
        read.remove(QChar(0xFEFF));
        // Splitting on LF or CRLF and skipping empty parts gives just the two paragraphs.
        QCOMPARE(
            read.split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts),
            (QStringList{QString::fromUtf16(u"First paragraph with Grüße"), QString::fromUtf16(u"Second one, Ωmega")}));
    }

    void failedSaveIsSaidAndTheOldFileStays()
    {
        QTemporaryDir outer;
        const QString folder = outer.filePath("locked");
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/doc.rtf");
        QVERIFY(QFile::copy(kData + "wordpad.rtf", path));
        const QByteArray before = fileBytes(path);
        EditorFixture f;
        QVERIFY(f.form.OpenFile(path));
        QTest::keyClicks(f.editor(), QStringLiteral("more"));
        // The outer folder keeps owner access and read/enter for others. The inner folder loses
        // every write bit, so no file in it can be created, renamed or removed.
        QFile::setPermissions(outer.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                                QFileDevice::ReadOther | QFileDevice::ExeOther);
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                          QFileDevice::ExeOther);
        // Root writes everywhere: the save runs as another user.
        const QByteArray reply = childtest::inChild([&] {
            // When run as root, the group is changed before the user, since setgid needs the
            // privilege setuid gives up. An empty reply then fails the size check.
            if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
                return QByteArray();
            const bool saved = f.form.FileSaveClick();
            // The reply is one line each for the result, the modified state, every box text and
            // the beep count. Four lines therefore mean exactly one box.
            QStringList said{saved ? QStringLiteral("saved") : QStringLiteral("failed"),
                             f.form.document()->isModified() ? QStringLiteral("modified") : QStringLiteral("clean")};
            for (const auto &box : f.prompter.boxes)
                said << box.text;
            said << QString::number(f.prompter.beeps.size());
            return said.join(u'\n').toUtf8();
        });
        // Write permission comes back so QTemporaryDir can remove the folder.
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        const QStringList said = QString::fromUtf8(reply).split(u'\n');
        QCOMPARE(said.size(), 4);
        QCOMPARE(said.at(0), QStringLiteral("failed"));
        QCOMPARE(said.at(1), QStringLiteral("modified"));
        QVERIFY2(said.at(2).startsWith(QStringLiteral("Cannot write ") + path), qPrintable(said.at(2)));
        QCOMPARE(said.at(3), QStringLiteral("1"));
        // The old file keeps its bytes, and no partial file is left beside it.
        QCOMPARE(fileBytes(path), before);
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"doc.rtf"});
    }

    void aProposedNameIsConfirmedByTheFirstSave()
    {
        QTemporaryDir dir;
        const QString proposed = dir.filePath("Quiz.rtf");
        QVERIFY(writeFile(proposed, "{\\rtf1 someone else's}"));
        EditorFixture f;
        f.setText(QStringLiteral("formatted questions"));
        // A proposed name makes the document no longer untitled, but the name is not yet
        // confirmed.
        f.form.proposeDocumentName(proposed);
        QVERIFY(!f.form.isUntitled());
        // Save asks where, with the proposal; cancelled, nothing is written.
        f.prompter.files.enqueue(std::nullopt);
        // Save asks first, splitting the proposal into file name and folder. Cancelled, it writes
        // nothing over the other file.
        QVERIFY(!f.form.FileSaveClick());
        QCOMPARE(f.prompter.fileRequests.size(), 1);
        QCOMPARE(f.prompter.fileRequests.first().fileName, QStringLiteral("Quiz.rtf"));
        QCOMPARE(f.prompter.fileRequests.first().folder, dir.path());
        QCOMPARE(fileBytes(proposed), QByteArray("{\\rtf1 someone else's}"));
        // Once confirmed, the name is the document's own and Save writes at once.
        f.prompter.files.enqueue(proposed);
        // Picking the proposed name in the dialog confirms it, and the file is overwritten.
        QVERIFY(f.form.FileSaveClick());
        QCOMPARE(textOf(proposed), QStringLiteral("formatted questions"));
        QTest::keyClicks(f.editor(), QStringLiteral("x"));
        // After typing, Save writes at once, so the request count stays at 2.
        QVERIFY(f.form.FileSaveClick());
        QCOMPARE(f.prompter.fileRequests.size(), 2);
    }

    void untitledIsNoName()
    {
        QTemporaryDir dir;
        EditorFixture f;
        QVERIFY(f.form.isUntitled());
        QCOMPARE(f.form.windowTitle(), QStringLiteral("Rich Text Editor  --  Untitled"));
        f.setText(QStringLiteral("new text"));
        QTest::keyClicks(f.editor(), QStringLiteral("!"));
        // With the current folder set to the scratch folder, a save under some default name would
        // land there. The check for XXX relies on this.
        QDir::setCurrent(dir.path());
        f.prompter.files.enqueue(std::nullopt);
        QVERIFY(!f.form.FileSaveClick());
        // An untitled document proposes an empty file name.
        QCOMPARE(f.prompter.fileRequests.first().fileName, QString());
        QVERIFY(!QFile::exists(dir.filePath("XXX")));
    }

    void insertedObjectIsALinkToItsFile()
    {
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath("sheet.ods"), "PK"));
        QStringList opened;
        // Records each URL's local path instead of starting a program. Returning true reports the
        // open as done.
        TRichTextForm::setShellOpener([&opened](const QUrl &url) {
            opened << url.toLocalFile();
            return true;
        });
        EditorFixture f;
        f.setText(QStringLiteral("see "));
        // Saved first, so the document has a folder for the object to be named from.
        f.prompter.files.enqueue(dir.filePath("lesson.rtf"));
        QVERIFY(f.form.FileSaveAsClick());
        f.select(4, 4);
        f.prompter.files.enqueue(dir.filePath("sheet.ods"));
        f.form.InsertObjectItem->trigger();
        QTest::keyClicks(f.editor(), QStringLiteral(" then"));
        // The object appears as its file name text, and text typed after it stays outside the link
        // (position 16).
        QCOMPARE(f.text(), QStringLiteral("see sheet.ods then"));
        QTextCursor at(f.form.document());
        at.setPosition(6);
        // Named from the document's folder, so both can move together.
        QCOMPARE(at.charFormat().anchorHref(), QStringLiteral("file:sheet.ods"));
        at.setPosition(16);
        QVERIFY(!at.charFormat().isAnchor());
        // Kept in the file and followed like any link.
        QVERIFY(f.form.FileSaveClick());
        // The saved RTF holds a HYPERLINK field with the relative target.
        QVERIFY(fileBytes(dir.filePath("lesson.rtf")).contains("HYPERLINK \"file:sheet.ods\""));
        QTextCursor c(f.form.document());
        c.setPosition(6);
        // Clicking inside the link resolves it against the document's folder and hands the
        // absolute path to the opener.
        QTest::mouseClick(f.editor()->viewport(), Qt::LeftButton, {}, f.editor()->cursorRect(c).center());
        QCOMPARE(opened, QStringList{dir.filePath("sheet.ods")});
    }

    void pasteWithOptionsTakesTheTextAlone()
    {
        EditorFixture f;
        // The clipboard takes ownership of the mime data. It carries both HTML with bold and plain
        // text.
        auto *mime = new QMimeData;
        mime->setHtml(QStringLiteral("<b>bold</b>"));
        mime->setText(QStringLiteral("bold"));
        QApplication::clipboard()->setMimeData(mime);
        f.setText(QStringLiteral("x"));
        f.select(1, 1);
        // Paste with options takes the plain text only, so position 3 inside "bold" is not bold.
        f.form.EditPasteSpecial->trigger();
        QCOMPARE(f.text(), QStringLiteral("xbold"));
        QTextCursor at(f.form.document());
        at.setPosition(3);
        QVERIFY(at.charFormat().fontWeight() < QFont::Bold);
        // The Undo item names the paste.
        QCOMPARE(f.form.EditUndoItem->text(), QStringLiteral("&Undo paste"));
    }

    void markedTextKeepsItsMarksInTheFile()
    {
        QTemporaryDir dir;
        EditorFixture f;
        f.setText(QStringLiteral("open hidden guarded greyed"));
        // Selections 5 to 11, 12 to 19 and 20 to 26 cover "hidden", "guarded" and "greyed". Each
        // gets its own mark action.
        const QList<std::tuple<int, int, QAction *>> marks{
            {5, 11, f.form.HiddenItem}, {12, 19, f.form.ProtectedItem}, {20, 26, f.form.DisabledItem}};
        for (const auto &[from, to, item] : marks) {
            f.select(from, to);
            item->trigger();
        }
        f.prompter.files.enqueue(dir.filePath("marked.rtf"));
        QVERIFY(f.form.FileSaveAsClick());
        // Reopened from the saved file, so every check is on what was read back.
        QVERIFY(f.form.OpenFile(dir.filePath("marked.rtf")));
        const auto formatAt = [&f](int position) {
            QTextCursor at(f.form.document());
            at.setPosition(position);
            return at.charFormat();
        };
        QCOMPARE(f.text(), QStringLiteral("open hidden guarded greyed"));
        // Positions 3, 8, 15 and 23 fall inside the four words. Each word carries its own mark and
        // none of the others.
        QVERIFY(!isHidden(formatAt(3)) && !isProtected(formatAt(3)) && !isDisabled(formatAt(3)));
        QVERIFY(isHidden(formatAt(8)) && !isProtected(formatAt(8)));
        QVERIFY(isProtected(formatAt(15)) && !isDisabled(formatAt(15)));
        QVERIFY(isDisabled(formatAt(23)) && !isHidden(formatAt(23)));
        // Read back, protected text is still refused.
        f.select(15, 15);
        f.editor()->setFocus();
        QTest::keyClicks(f.editor(), QStringLiteral("x"));
        QCOMPARE(f.text(), QStringLiteral("open hidden guarded greyed"));
    }

    void saveSelectedWritesThePartOnly()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("whole.rtf");
        EditorFixture f;
        f.setText(QStringLiteral("keep this part and not that"));
        f.prompter.files.enqueue(path);
        QVERIFY(f.form.FileSaveAsClick());
        // After the first save, "!" typed at the end makes the document modified again.
        f.select(27, 27);
        QTest::keyClicks(f.editor(), QStringLiteral("!"));
        // Positions 5 to 14 select "this part".
        f.select(5, 14);
        f.prompter.files.enqueue(dir.filePath("part.txt"));
        f.form.FileSaveSelItem->trigger();
        // The .txt name writes the selection as plain text ending in CRLF. The document keeps its
        // own name and its modified state.
        QCOMPARE(fileBytes(dir.filePath("part.txt")), QByteArray("this part\r\n"));
        QCOMPARE(f.form.DocumentName(), path);
        QVERIFY(f.form.document()->isModified());
    }

    void documentToShowOpensReadOnlyUntilNew()
    {
        QTemporaryDir dir;
        const QString readme = dir.filePath("ReadMeEnP.rtf");
        QVERIFY(QFile::copy(kData + "wordpad.rtf", readme));
        // A form without the fixture. The document to show is set before show, which is when the
        // form picks it up.
        base::ScriptedPrompter prompter;
        TRichTextForm form(nullptr);
        TRichTextForm::setDocumentToShow(readme);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QVERIFY2(prompter.boxes.isEmpty(), qPrintable(prompter.boxes.value(0).text));
        QCOMPARE(form.DocumentName(), readme);
        QVERIFY(form.Editor()->isReadOnly());
        const QString shown = form.document()->toPlainText();
        // The fixture text includes a non-ASCII word, which shows it was read with its characters
        // intact.
        QVERIFY(shown.contains(QString::fromUtf16(u"Erklärung")));
        form.Editor()->setFocus();
        QTest::keyClicks(form.Editor(), QStringLiteral("typed"));
        // Neither typing nor Delete changes the shown text, and Paste is disabled.
        QTest::keyClick(form.Editor(), Qt::Key_Delete);
        QCOMPARE(form.document()->toPlainText(), shown);
        QVERIFY(!form.EditPasteItem->isEnabled());
        // Hiding the window forgets the document to show.
        form.hide();
        QCOMPARE(TRichTextForm::DocumentToShow(), QString());
        form.show();
        QVERIFY(form.Editor()->isReadOnly());
        // "New" gives a writable, empty document.
        form.FileNewItem->trigger();
        QVERIFY(!form.Editor()->isReadOnly());
        QVERIFY(form.isUntitled());
        QTest::keyClicks(form.Editor(), QStringLiteral("typed"));
        QCOMPARE(form.document()->toPlainText(), QStringLiteral("typed"));
        QVERIFY(prompter.boxes.isEmpty());
    }

    void documentToShowNeverReplacesUnsavedWork()
    {
        QTemporaryDir dir;
        const QString readme = dir.filePath("ReadMeEnP.rtf");
        QVERIFY(QFile::copy(kData + "wordpad.rtf", readme));
        EditorFixture f;
        f.setText(QStringLiteral("my unsaved lesson"));
        // After setText the caret sits at the start, so the "!" lands first, as the expected text
        // shows.
        QTest::keyClicks(f.editor(), QStringLiteral("!"));
        f.form.hide();
        TRichTextForm::setDocumentToShow(readme);
        f.form.show();
        // The work stays, writable, and the read-me is shown beside it without a question.
        QCOMPARE(f.text(), QStringLiteral("!my unsaved lesson"));
        QVERIFY(!f.editor()->isReadOnly());
        QVERIFY(f.prompter.boxes.isEmpty());
        // The read-me goes into a separate child viewer found by its object name, leaving the
        // unsaved work writable.
        auto *viewer = f.form.findChild<DocumentViewer *>(QStringLiteral("ReadOnlyViewer"));
        QVERIFY(viewer && viewer->isVisible());
        QCOMPARE(viewer->fileName(), readme);
    }

    void linksOpenRelativeToTheDocument_data()
    {
        QTest::addColumn<QString>("href");
        QTest::addColumn<QString>("create"); // below the temporary folder; empty: nothing
        QTest::addColumn<QString>("viewer"); // the file the read-only viewer shows
        QTest::addColumn<QString>("shell");  // what the desktop was asked to open
        QTest::addColumn<QString>("error");  // the message, "" for none
        // Every row's document lives at A/B/doc.rtf. Backslashes and ".." lead from A/B to
        // A/Other, and an RTF file opens in the viewer.
        QTest::newRow("file link up a folder") << "file:..\\Other\\Doc.rtf"
                                               << "A/Other/Doc.rtf"
                                               << "A/Other/Doc.rtf"
                                               << ""
                                               << "";
        // A PDF is handed to the desktop as a file URL instead.
        QTest::newRow("file link to a PDF") << "file:..\\Other\\Doc.pdf"
                                            << "A/Other/Doc.pdf"
                                            << ""
                                            << "A/Other/Doc.pdf"
                                            << "";
        // A missing file link gives an error box. The body inserts the scratch root after "file:"
        // before comparing.
        QTest::newRow("missing file link") << "file:..\\Other\\Gone.rtf"
                                           << ""
                                           << ""
                                           << ""
                                           << "Could not find the file:\r\nfile:A/Other/Gone.rtf";
        QTest::newRow("relative name") << "Near.txt"
                                       << "A/B/Near.txt"
                                       << "A/B/Near.txt"
                                       << ""
                                       << "";
        // A missing name without the file: prefix does nothing and shows no message.
        QTest::newRow("missing relative name") << "Gone.txt"
                                               << ""
                                               << ""
                                               << ""
                                               << "";
        // A web address reaches the desktop unchanged.
        QTest::newRow("web address") << "https://example.org/x"
                                     << ""
                                     << ""
                                     << "https://example.org/x"
                                     << "";
    }
    void linksOpenRelativeToTheDocument()
    {
        QFETCH(QString, href);
        QFETCH(QString, create);
        QFETCH(QString, viewer);
        QFETCH(QString, shell);
        QFETCH(QString, error);
        QTemporaryDir dir;
        const QString root = dir.path() + u'/';
        QVERIFY(QDir().mkpath(root + "A/B"));
        if (!create.isEmpty()) {
            QVERIFY(QDir().mkpath(QFileInfo(root + create).absolutePath()));
            // A PDF gets a minimal header, and other files get plain text.
            QVERIFY(writeFile(root + create, create.endsWith(QLatin1String(".pdf")) ? "%PDF-1.4" : "text"));
        }
        QStringList opened;
        TRichTextForm::setShellOpener([&opened](const QUrl &url) {
            opened << url.toString();
            return true;
        });
        EditorFixture f;
        // The link covers positions 0 to 8, so a click at position 3 hits it.
        f.editor()->setHtml(QStringLiteral("<p><a href=\"%1\">the link</a> and more</p>").arg(href.toHtmlEscaped()));
        // Naming the document gives relative links a folder without saving anything.
        f.form.SetDocumentName(root + "A/B/doc.rtf");
        const QPoint at = [&] {
            QTextCursor c(f.form.document());
            c.setPosition(3);
            return f.editor()->cursorRect(c).center();
        }();
        QTest::mouseClick(f.editor()->viewport(), Qt::LeftButton, {}, at);
        auto *shown = f.form.findChild<DocumentViewer *>(QStringLiteral("ReadOnlyViewer"));
        if (viewer.isEmpty())
            QVERIFY(!shown || !shown->isVisible());
        else
            QCOMPARE(QFileInfo(shown->fileName()).canonicalFilePath(), QFileInfo(root + viewer).canonicalFilePath());
        if (shell.isEmpty())
            QCOMPARE(opened, QStringList());
        else
            QCOMPARE(opened, QStringList{shell.startsWith(QLatin1String("https"))
                                             ? shell
                                             : QUrl::fromLocalFile(root + shell).toString()});
        if (error.isEmpty()) {
            QVERIFY(f.prompter.boxes.isEmpty());
        } else {
            QCOMPARE(f.prompter.boxes.size(), 1);
            QCOMPARE(f.prompter.boxes.first().text,
                     QString(error).replace(QLatin1String("\nfile:"), QLatin1String("\nfile:") + root));
            QCOMPARE(f.prompter.beeps, QList<base::Beep>{base::Beep::Error});
        }
        // A link is followed, never edited by the click.
        QCOMPARE(f.text(), QStringLiteral("the link and more"));
    }

    void programsAreNeverStartedFromALink()
    {
        QTemporaryDir dir;
        const QString program = dir.filePath("run.sh");
        QVERIFY(writeFile(program, "#!/bin/sh\n"));
        // The executable bit makes the target a program, which the link must not start.
        QVERIFY(QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner));
        QStringList opened;
        TRichTextForm::setShellOpener([&opened](const QUrl &url) {
            opened << url.toString();
            return true;
        });
        EditorFixture f;
        // The href and the base folder are passed straight in. Nothing reaches the opener, and one
        // box explains the refusal.
        f.form.OpenDocument(QStringLiteral("file:run.sh"), dir.path());
        QCOMPARE(opened, QStringList());
        QCOMPARE(f.prompter.boxes.size(), 1);
    }

    void insertedPictureIsDrawnAtOnce_data()
    {
        QTest::addColumn<bool>("fromFile"); // the document has a folder of its own
        QTest::newRow("untitled") << false;
        QTest::newRow("opened from a file") << true;
    }
    void insertedPictureIsDrawnAtOnce()
    {
        QFETCH(bool, fromFile);
        QTemporaryDir dir;
        // A 48 by 32 picture of pure red.
        QImage red(48, 32, QImage::Format_RGB32);
        red.fill(Qt::red);
        QVERIFY(red.save(dir.filePath("red.png")));
        EditorFixture f;
        if (fromFile) {
            QVERIFY(writeFile(dir.filePath("lesson.rtf"), "{\\rtf1 text\\par}"));
            QVERIFY(f.form.OpenFile(dir.filePath("lesson.rtf")));
        } else {
            f.setText(QStringLiteral("text"));
        }
        f.select(0, 0);
        f.prompter.files.enqueue(dir.filePath("red.png"));
        f.form.InsertImageItem->trigger();
        QVERIFY(f.prompter.files.isEmpty());
        // Forces a repaint and processes events so the grab shows the current state.
        f.editor()->viewport()->update();
        QCoreApplication::processEvents();
        const QImage shown = f.editor()->viewport()->grab().toImage();
        int redPixels = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                redPixels += shown.pixel(x, y) == qRgb(255, 0, 0) ? 1 : 0;
        // At least 90% of the picture must be drawn: 48 * 32 = 1536 pixels, and 1536 * 9 / 10 is
        // 1382 in integer arithmetic.
        QVERIFY2(redPixels >= 48 * 32 * 9 / 10, qPrintable(QString::number(redPixels)));
    }

    void insertedPictureGoesStraightIntoTheDocument()
    {
        QTemporaryDir dir;
        // Set beforehand to show that the insert leaves the user's clipboard alone.
        QApplication::clipboard()->setText(QStringLiteral("the user's clipboard"));
        EditorFixture f;
        f.setText(QStringLiteral("before after"));
        // Caret between "before " and "after".
        f.select(7, 7);
        f.prompter.files.enqueue(kData + "picture.png");
        // Its key, pressed in the text, inserts a picture (elsewhere it copies).
        QTest::keyClick(f.editor(), Qt::Key_Insert, Qt::ControlModifier);
        QVERIFY(f.prompter.files.isEmpty());
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("the user's clipboard"));
        QTextCursor at(f.form.document());
        // charFormat at 8 reports the character at 7, which is the inserted picture.
        at.setPosition(8);
        QVERIFY(at.charFormat().isImageFormat());
        QCOMPARE(f.form.EditUndoItem->isEnabled(), true);
        QCOMPARE(f.form.EditUndoItem->text(), QStringLiteral("&Undo paste"));
        // The picture is written into the file with its own bytes.
        f.prompter.files.enqueue(dir.filePath("with picture.rtf"));
        QVERIFY(f.form.FileSaveAsClick());
        // pngblip marks PNG data embedded in the RTF.
        QVERIFY(fileBytes(dir.filePath("with picture.rtf")).contains("\\pngblip"));
    }
};

// QTEST_MAIN supplies main(). The moc include is needed because the Q_OBJECT class lives in this
// .cpp file.
QTEST_MAIN(TestRichTextFiles)
#include "test_rich_text_files.moc"
