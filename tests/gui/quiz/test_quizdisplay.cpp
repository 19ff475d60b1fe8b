/*
 * Qt Test checks of how the quiz window shows a question and its answers: RTF and other documents,
 * HTML lines and pages, the Symbol font's Greek letters, the layout at different window heights,
 * and links in texts. Each test builds its own Desk, which installs a fixed clock, English
 * interface texts and a scripted prompter, then opens the main window. Desk::start queues the
 * questionnaire file and a filled-in player dialog on the prompter, triggers the main window's
 * start action and takes the newest child window. The tests then read that window's named controls
 * through child, viewText, anchorsOf and coveredBy. Tests that follow links also keep a
 * DesktopCatcher, so any URL meant for a desktop program is only recorded.
 */
#include <QComboBox>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>

#include "TestPaths.h"
#include "base/core/Clock.h"
#include "base/core/InterfaceTexts.h"
#include "base/core/ScriptedPrompter.h"
#include "base/ui/DisplayFonts.h"
#include "common/QuizFixture.h"
#include "common/WindowChecks.h"
#include "quiz/core/QuizEngine.h"
#include "quiz/ui/TDInputForm.h"
#include "quiz/ui/TQuizMainForm.h"
#include "richtext/ui/DocumentViewer.h"
#include "richtext/ui/HtmlView.h"
#include "shell/ui/ChildWindowArea.h"
#include "shell/ui/TQuizForm.h"

using namespace examora;
using namespace examora::quiz;
using base::Button;
using quiztest::Question;

namespace {

// A small RTF document with an Arial font table and the word "orbit" in bold; its plain text,
// "Which orbit is widest?", is what both the question view and the read-only viewer are compared
// against.
const QByteArray OrbitRtf("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Which {\\b orbit} is widest?\\par}");

/** Catches what would go to the desktop's programs. */
class DesktopCatcher : public QObject
{
    Q_OBJECT

public:
    // Registers this object for four schemes, so QDesktopServices::openUrl with any of them calls
    // the open slot instead of starting a desktop program.
    DesktopCatcher()
    {
        for (const char *scheme : {"file", "http", "https", "mailto"})
            QDesktopServices::setUrlHandler(QLatin1String(scheme), this, "open");
    }
    // Drops all four handlers again, so a URL opened after this test does not reach an object that
    // no longer exists.
    ~DesktopCatcher() override
    {
        for (const char *scheme : {"file", "http", "https", "mailto"})
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    }
    // Every URL handed to the desktop, in order; tests check how many there are and the file name
    // of the first.
    QList<QUrl> opened;

public slots:
    // Must be a slot, because QDesktopServices calls the handler method by name through the
    // meta-object system.
    void open(const QUrl &url) { opened << url; }
};

/** A program folder, the main window and the learner at the keyboard. */
struct Desk
{
    // The temporary program folder; quizFiles() and databaseFile() give the paths the tests write
    // documents to and read records from.
    quiztest::QuizFolder folder;
    // Supplies file names, dialog handlers and button answers from its queues, and records each
    // message box in boxes; any prompt it was not scripted for lands in unexpected.
    base::ScriptedPrompter prompter;
    // Every time the program reads during a test is this one fixed moment.
    base::FixedClock clock{QDateTime(QDate(2025, 3, 14), QTime(9, 30, 0))};
    // Owned here and destroyed first in the destructor.
    std::unique_ptr<shell::TQuizForm> main;

    // The clock and the English texts are set before the main window is built, so the window reads
    // the fixed time and box texts match the English strings compared in the tests. The data root
    // folder is also made before the window exists.
    Desk()
    {
        base::Clock::setInstance(&clock);
        base::InterfaceTexts::applyEnglish();
        QDir().mkpath(folder.path() + "Tallyrix/NetDir");
        main = std::make_unique<shell::TQuizForm>();
        // A fixed size, so each run's child windows start with the same room and the screenshots
        // stay comparable.
        main->resize(900, 760);
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main.get()));
    }
    // The main window, with its quiz windows, goes first while the fixed clock is still installed;
    // after that the global clock pointer is cleared so it does not point at this member once the
    // Desk is gone.
    ~Desk()
    {
        main.reset();
        base::Clock::setInstance(nullptr);
    }

    // Questions name documents by their bare file name, and the window looks them up in the
    // rtfQuestions folder under the quiz files, as DocumentPath checks. So each document is
    // written there, and the folder is created if needed.
    void writeDocument(const QString &name, const QByteArray &bytes) const
    {
        QDir().mkpath(folder.quizFiles() + "rtfQuestions");
        QFile file(folder.quizFiles() + "rtfQuestions/" + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    /** Starts a one-question quiz and returns its window. */
    TQuizMainForm *start(const Question &question, const QString &title = "Planets",
                         const QString &font = "MS Sans Serif")
    {
        // The questionnaire carries the title and the font; the Greek tests need both, since the
        // title's dash and the Symbol font decide where Greek letters appear.
        const QString file =
            folder.write("Display.qze", quiztest::questionnaireLines({question}, title, "Ms Vega", font));
        // Both queues must be filled before trigger, because the start action asks for the file
        // and then the player in a single pass: first the open dialog, then the player dialog.
        prompter.files.enqueue(file);
        prompter.dialogs.enqueue([](QObject *d) {
            auto *dialog = qobject_cast<TDInputForm *>(d);
            if (!dialog)
                return int(QDialog::Rejected);
            // The fields are set directly rather than typed; keyboard entry is not what these
            // tests are about.
            dialog->ComboBox1()->lineEdit()->setText("Anna");
            dialog->Edit1()->setText("17");
            // After the OK click the dialog's result is Accepted if it took the entry; the start
            // action receives whatever is returned here.
            QTest::mouseClick(dialog->OK(), Qt::LeftButton);
            return dialog->result();
        });
        main->Quizbeginnen()->trigger();
        // The newest child window is taken as the quiz just started. The result is nullptr if no
        // child window exists or the last one is not a quiz window.
        const QList<QMdiSubWindow *> windows = main->childArea()->subWindowList();
        return windows.isEmpty() ? nullptr : qobject_cast<TQuizMainForm *>(windows.last()->widget());
    }
};

// Searches by object name through all descendants. A missing control stops the whole run with its
// name in the message, instead of a null pointer failing later in the test.
template <typename T> T *child(QWidget *w, const QString &name)
{
    T *found = w->findChild<T *>(name);
    if (!found)
        qFatal("no control %s", qPrintable(name));
    return found;
}

/** The links of a document: each run of text that is a link, with its target. */
QList<QPair<QString, QString>> anchorsOf(const QTextDocument *document)
{
    // A link with formatting changes inside it is split into several fragments with the same href.
    // Following fragments with that href are therefore joined into one entry. Example: "the " and
    // a bold "page", both pointing at X, give one pair ("the page", X).
    QList<QPair<QString, QString>> anchors;
    // Reset at each new block and after each plain fragment, so a link never joins another across
    // a paragraph or across plain text between them.
    bool open = false;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next(), open = false)
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            // An anchor format with an empty href counts as plain text.
            if (!format.isAnchor() || format.anchorHref().isEmpty()) {
                open = false;
                continue;
            }
            // Only a link that continues straight on with the same target is extended; a different
            // target right next to it starts a new entry.
            if (open && anchors.last().second == format.anchorHref())
                anchors.last().first += fragment.text();
            else
                anchors.append({fragment.text(), format.anchorHref()});
            open = true;
        }
    return anchors;
}

/** w lies wholly under cover, a sibling raised above it. */
bool coveredBy(const QWidget *w, const QWidget *cover)
{
    // All four conditions must hold: both widgets are siblings, the cover is visible, its
    // rectangle holds w's whole rectangle, and it comes later in the parent's children list. For
    // siblings, a later place in that list means it is drawn on top.
    return w->parentWidget() == cover->parentWidget() && cover->isVisible() &&
           cover->geometry().contains(w->geometry()) &&
           w->parentWidget()->children().indexOf(cover) > w->parentWidget()->children().indexOf(w);
}

QString viewText(QWidget *form, const QString &name)
{
    // Works for QTextBrowser views as well, since they are QTextEdits.
    return child<QTextEdit>(form, name)->toPlainText();
}

} // namespace

// Each slot builds its own Desk, so no window, file or prompter queue carries over from one test
// to the next.
class TestQuizDisplay : public QObject
{
    Q_OBJECT

private slots:
    // The question is an RTF document in a questionnaire set to the Symbol font. Answer B is an
    // HTML line that gets its own page, and answers C and D are left empty.
    void documentsAndHtmlLinesShowInTheirViews()
    {
        Desk desk;
        desk.writeDocument("Orbit.rtf", OrbitRtf);
        const QString html = "<!--HTML--><p><b>Venus</b> is hotter</p>";
        // A Greek questionnaire: the document still shows its own letters.
        TQuizMainForm *form = desk.start(Question::choice("Orbit.rtf", {"Mars", html}, "1"), "Planets", "Symbol");
        QVERIFY(form);

        // Trimmed, since the document's closing paragraph mark leaves a trailing line break.
        QCOMPARE(viewText(form, "FMemo").trimmed(), QStringLiteral("Which orbit is widest?"));
        // The window's bold question font does not spill into text the document leaves plain.
        const QTextDocument *question = child<QTextEdit>(form, "FMemo")->document();
        // The first fragment of the first block is the text before the bold word, which the
        // document leaves plain.
        QVERIFY(!question->begin().begin().fragment().charFormat().font().bold());
        QVERIFY(question->findBlock(0).text().contains("orbit"));
        // The question's zoom button is enabled because a document stands behind the question.
        QVERIFY(child<QToolButton>(form, "SpeedButton11")->isEnabled());
        // DocumentPath counts the question as 0 and answers from 1, so answer A is 1 and answer B
        // is 2, as the next checks use.
        QCOMPARE(QFileInfo(form->DocumentPath(0)).fileName(), QStringLiteral("Orbit.rtf"));

        // Answer B: its own page, written to this window's folder, shown over the text view.
        auto *browser = child<richtext::HtmlView>(form, "WebBrowser3");
        QVERIFY(browser->isVisible());
        QCOMPARE(QFileInfo(form->DocumentPath(2)).fileName(), QStringLiteral("AnswerB.html"));
        // The page lies in this window's own HTML folder, and that folder is outside the program
        // folder.
        QVERIFY(form->DocumentPath(2).startsWith(form->htmlFolder()));
        QVERIFY(!form->htmlFolder().startsWith(desk.folder.path()));
        QFile page(form->DocumentPath(2));
        QVERIFY(page.open(QIODevice::ReadOnly));
        // The page holds the answer line byte for byte, its marker comment included.
        QCOMPARE(page.readAll().trimmed(), html.toLatin1());
        // Polled, since the page's text may arrive only after start has returned.
        QTRY_COMPARE(browser->toPlainText().trimmed(), QStringLiteral("Venus is hotter"));
        QVERIFY(child<QToolButton>(form, "SpeedButton13")->isEnabled());

        // A plain answer, and empty answers C and D.
        QVERIFY(!child<richtext::HtmlView>(form, "WebBrowser2")->isVisible());
        QCOMPARE(viewText(form, "Memo1"), QStringLiteral("Mars"));
        QVERIFY(!child<QToolButton>(form, "SpeedButton12")->isEnabled());
        // C and D are empty, so both their choice buttons and their zoom buttons are disabled.
        QVERIFY(!child<QPushButton>(form, "BitBtn3")->isEnabled());
        QVERIFY(!child<QPushButton>(form, "BitBtn4")->isEnabled());
        QVERIFY(!child<QToolButton>(form, "SpeedButton14")->isEnabled());
        QVERIFY(!child<QToolButton>(form, "SpeedButton15")->isEnabled());
        saveShot(form, "quiz-documents");

        // The zoom button opens the document in the read-only viewer.
        QString shown;
        // The zoom dialog is answered by reading the DocumentViewer inside it and then rejecting;
        // the test expects the document's own text there.
        desk.prompter.dialogs.enqueue([&](QObject *d) {
            auto *viewer = d->findChild<richtext::DocumentViewer *>();
            if (viewer)
                shown = viewer->document()->toPlainText().trimmed();
            return int(QDialog::Rejected);
        });
        QTest::mouseClick(child<QToolButton>(form, "SpeedButton11"), Qt::LeftButton);
        QCOMPARE(shown, QStringLiteral("Which orbit is widest?"));
        // Any prompt that came up without a script would show up here.
        QVERIFY(desk.prompter.unexpected.isEmpty());
    }

    // The last row names a document that does not exist. D's button is still expected on there,
    // while C, left empty, stays off.
    void answerButtonsFollowWhatTheViewsShow_data()
    {
        QTest::addColumn<QString>("answerC");
        QTest::addColumn<QString>("answerD");
        QTest::addColumn<bool>("cEnabled");
        QTest::addColumn<bool>("dEnabled");
        QTest::newRow("both empty") << ""
                                    << "" << false << false;
        QTest::newRow("plain texts") << "Saturn"
                                     << "Venus" << true << true;
        QTest::newRow("D a document with text") << "Saturn"
                                                << "Full.rtf" << true << true;
        QTest::newRow("D a document without text") << "Saturn"
                                                   << "Empty.rtf" << true << false;
        QTest::newRow("D names a missing document") << ""
                                                    << "Gone.rtf" << false << true;
    }
    // Each row writes both documents, so only the names in answers C and D decide which one is
    // used.
    void answerButtonsFollowWhatTheViewsShow()
    {
        QFETCH(QString, answerC);
        QFETCH(QString, answerD);
        QFETCH(bool, cEnabled);
        QFETCH(bool, dEnabled);
        Desk desk;
        desk.writeDocument("Full.rtf", "{\\rtf1\\ansi Venus\\par}");
        desk.writeDocument("Empty.rtf", "{\\rtf1\\ansi }");
        TQuizMainForm *form = desk.start(Question::choice("Planets?", {"Mars", "Jupiter", answerC, answerD}, "0"));
        QVERIFY(form);
        QCOMPARE(child<QPushButton>(form, "BitBtn3")->isEnabled(), cEnabled);
        QCOMPARE(child<QPushButton>(form, "BitBtn4")->isEnabled(), dEnabled);
        // What the views show is what the engine judges by, a document's text included.
        for (int i = 0; i < 4; ++i)
            QCOMPARE(viewText(form, QStringLiteral("Memo%1").arg(i + 1)), form->engine().texts().answer(i).text);
        // D's zoom button is expected on only for an existing .rtf file, even an empty one:
        // Full.rtf and Empty.rtf give true, Gone.rtf and Venus give false.
        QCOMPARE(child<QToolButton>(form, "SpeedButton15")->isEnabled(),
                 answerD.endsWith(".rtf") && answerD != "Gone.rtf");
    }

    // The HTML line is shown as its source in the question view and opens as HTML in the viewer. A
    // PDF appears as a link to its file and goes to the desktop. Writing the name in another case
    // still opens the file stored as Chart.pdf.
    void zoomOpensTheDocumentBehindAText_data()
    {
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("shownText"); // what the question view shows
        QTest::addColumn<bool>("viewerAsHtml");
        QTest::addColumn<QString>("desktop"); // what goes to the desktop instead of the viewer
        QTest::newRow("html line") << "<!--html--><p>Hot <b>Venus</b></p>"
                                   << "<!--html--><p>Hot <b>Venus</b></p>" << true << "";
        QTest::newRow("another document") << "Chart.pdf"
                                          << "file:rtfQuestions/Chart.pdf" << false << "Chart.pdf";
        QTest::newRow("name in another case") << "chart.PDF"
                                              << "file:rtfQuestions/chart.PDF" << false << "Chart.pdf";
    }
    // The catcher is declared after the Desk, so it is destroyed before the main window and its
    // handlers are gone before the windows close.
    void zoomOpensTheDocumentBehindAText()
    {
        QFETCH(QString, question);
        QFETCH(QString, shownText);
        QFETCH(bool, viewerAsHtml);
        QFETCH(QString, desktop);
        Desk desk;
        DesktopCatcher catcher;
        desk.writeDocument("Chart.pdf", "%PDF-1.4");
        TQuizMainForm *form = desk.start(Question::choice(question, {"Venus", "Mars"}, "0"));
        QVERIFY(form);
        QCOMPARE(viewText(form, "FMemo"), shownText);
        bool viewerShown = false;
        bool asHtml = false;
        desk.prompter.dialogs.enqueue([&](QObject *d) {
            if (auto *viewer = d->findChild<richtext::DocumentViewer *>()) {
                viewerShown = true;
                asHtml = viewer->showsHtml();
            }
            return int(QDialog::Rejected);
        });
        QTest::mouseClick(child<QToolButton>(form, "SpeedButton11"), Qt::LeftButton);
        // The viewer is shown exactly when nothing is expected to go to the desktop.
        QCOMPARE(viewerShown, desktop.isEmpty());
        QCOMPARE(asHtml, viewerAsHtml);
        if (desktop.isEmpty()) {
            QVERIFY(catcher.opened.isEmpty());
        } else {
            QCOMPARE(catcher.opened.size(), 1);
            QCOMPARE(catcher.opened.first().fileName(), desktop);
        }
        // The click must not end with a "Could not" box as the last one; no box at all also
        // passes.
        QVERIFY(desk.prompter.boxes.isEmpty() || desk.prompter.boxes.last().text.indexOf("Could not") < 0);
    }

    // HTML comes in two ways: a line starting with the marker comment, or a .htm or .html file
    // name resolved in the documents folder.
    void htmlQuestionShowsThePageInsteadOfItsSource_data()
    {
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("answerB");
        QTest::newRow("html line") << "<!--html--><p>An <b>HTML</b> question</p>"
                                   << "<!--html--><p>An <i>HTML</i> answer</p>";
        QTest::newRow("htm file") << "Page.htm"
                                  << "Answer.html";
    }
    void htmlQuestionShowsThePageInsteadOfItsSource()
    {
        QFETCH(QString, question);
        QFETCH(QString, answerB);
        Desk desk;
        desk.writeDocument("Page.htm", "<html><body><p>An <b>HTML</b> question</p></body></html>");
        desk.writeDocument("Answer.html", "<html><body><p>An <i>HTML</i> answer</p></body></html>");
        TQuizMainForm *form = desk.start(Question::choice(question, {"Plain answer", answerB}, "1"));
        QVERIFY(form);
        auto *page = child<richtext::HtmlView>(form, "WebBrowser1");
        QTRY_COMPARE(page->toPlainText().trimmed(), QStringLiteral("An HTML question"));
        auto *answerPage = child<richtext::HtmlView>(form, "WebBrowser3");
        QTRY_COMPARE(answerPage->toPlainText().trimmed(), QStringLiteral("An HTML answer"));
        // A short wait so the pages are painted before the screenshot.
        QTest::qWait(20);
        saveShot(form, QStringLiteral("quiz-html-") + QTest::currentDataTag());

        // The source line is nowhere to be seen; the page takes the question's whole place.
        auto *source = child<QTextEdit>(form, "FMemo");
        // The source view passes if it is hidden or lies wholly under the raised page.
        QVERIFY(!source->isVisible() || coveredBy(source, page));
        auto *panel = child<QFrame>(form, "Panel2");
        QVERIFY(page->isVisible());
        // The page must fill the panel's inner height, within two pixels; the message gives both
        // heights when it does not.
        QVERIFY2(page->geometry().height() >= panel->contentsRect().height() - 2,
                 qPrintable(QStringLiteral("page %1 of %2").arg(page->height()).arg(panel->contentsRect().height())));
        // More than 30 drawn pixels shows the page really painted its text.
        QVERIFY(inkPixels(page) > 30);
        // The same for an answer: its page over the place of its text.
        auto *answerSource = child<QTextEdit>(form, "Memo2");
        QVERIFY(!answerSource->isVisible() || coveredBy(answerSource, answerPage));
        QVERIFY(answerPage->isVisible());
        QVERIFY(inkPixels(answerPage) > 30);
        // Answer A is plain, so its text view stays shown next to B's page.
        QVERIFY(child<QTextEdit>(form, "Memo1")->isVisible());
        // Every control in the window must carry an object name; those without one are listed in
        // the failure.
        const QStringList unnamed = controlsWithoutName(form);
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(", ")));

        // The next question in plain text shows its text view again.
        form->showQuestionTexts(QuestionTexts::resolve(
            desk.folder.quizFiles(),
            questionnaire::Questionnaire(quiztest::questionnaireLines({Question::choice("Plain", {"A", "B"}, "0")})),
            1));
        form->showAnswerMode(AnswerMode::Choice, {true, true, false, false});
        QVERIFY(source->isVisible());
        QVERIFY(!page->isVisible());
        QVERIFY(answerSource->isVisible());
        QVERIFY(!answerPage->isVisible());
    }

    // With two quizzes open at once, the second window's page must not overwrite the first one's:
    // each has its own folder, and the first page still holds "first".
    void windowsKeepTheirHtmlFilesApart()
    {
        Desk desk;
        TQuizMainForm *first = desk.start(Question::choice("<!--html-->first", {"A", "B"}, "0"));
        TQuizMainForm *second = desk.start(Question::choice("<!--html-->second", {"A", "B"}, "0"));
        QVERIFY(first && second && first != second);
        QVERIFY(first->htmlFolder() != second->htmlFolder());
        QFile page(first->DocumentPath(0));
        QVERIFY(page.open(QIODevice::ReadOnly));
        QCOMPARE(page.readAll().trimmed(), QByteArray("<!--html-->first"));
    }

    // For a typed question the answer field replaces the four answer rows. Even an HTML answer
    // line gets no page and no zoom button, while the question keeps its zoom button.
    void typedQuestionHidesTheAnswerPages()
    {
        Desk desk;
        TQuizMainForm *form = desk.start(Question::typed("Hottest planet?", {"Venus", "<!--html--><i>Venus</i>"}));
        QVERIFY(form);
        QVERIFY(child<QLineEdit>(form, "AntwortEdit")->isVisible());
        for (int i = 2; i <= 5; ++i) {
            QVERIFY2(!child<richtext::HtmlView>(form, QStringLiteral("WebBrowser%1").arg(i))->isVisible(),
                     qPrintable(QString::number(i)));
            QVERIFY(!child<QToolButton>(form, QStringLiteral("SpeedButton1%1").arg(i))->isVisible());
        }
        QVERIFY(child<QToolButton>(form, "SpeedButton11")->isVisible());
    }

    // In these rows, a title without a dash gives Greek in the question only, a leading dash in
    // the answers only, and a dash inside the title in both. With a font other than Symbol nothing
    // is changed.
    void symbolFontShowsGreekWhereTheDashRuleSays_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("font");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("answer");
        QTest::newRow("question only") << "Greek"
                                       << "Symbol" << u"αβγ"_qs << "abg";
        QTest::newRow("answers only") << "-Greek"
                                      << "Symbol"
                                      << "abg" << u"αβγ"_qs;
        QTest::newRow("both") << "G-reek"
                              << "Symbol" << u"αβγ"_qs << u"αβγ"_qs;
        QTest::newRow("another font") << "G-reek"
                                      << "Arial"
                                      << "abg"
                                      << "abg";
    }
    // The question and answer A are both the line "abg"; each row only changes the title and the
    // font.
    void symbolFontShowsGreekWhereTheDashRuleSays()
    {
        QFETCH(QString, title);
        QFETCH(QString, font);
        QFETCH(QString, question);
        QFETCH(QString, answer);
        Desk desk;
        TQuizMainForm *form = desk.start(Question::choice("abg", {"abg", "pi"}, "0"), title, font);
        QVERIFY(form);
        QCOMPARE(viewText(form, "FMemo"), question);
        QCOMPARE(viewText(form, "Memo1"), answer);
        // The engine still judges by the line itself.
        QCOMPARE(form->engine().texts().answer(0).text, QStringLiteral("abg"));
        // Outside the Symbol case the answer view uses the questionnaire's font family as given.
        if (font != "Symbol")
            QCOMPARE(child<QTextEdit>(form, "Memo1")->font().family(), font);
        // What a learner sees: letters drawn, in a font that has the Greek ones.
        for (const auto &[name, shown] : {std::pair{"FMemo", question}, std::pair{"Memo1", answer}}) {
            auto *view = child<QTextEdit>(form, name);
            QVERIFY2(inkPixels(view->viewport()) > 30, name);
            if (shown != "abg")
                QVERIFY2(base::familyDrawsGreek(view->font().family()), qPrintable(view->font().family()));
        }
        if (QTest::currentDataTag() == QByteArray("both"))
            saveShot(form, "quiz-greek");
    }

    void typedAnswerInTheGreekFontShowsItsLetters()
    {
        // The letters typed in the Symbol font are its Greek ones; the answer is judged on the line.
        Desk desk;
        TQuizMainForm *form = desk.start(Question::typed("Which letters?", {"abg"}), "-Greek", "Symbol");
        QVERIFY(form);
        auto *edit = child<QLineEdit>(form, "AntwortEdit");
        QVERIFY(edit->isVisible());
        // The ink of the empty field is the baseline that the typed letters must clearly exceed.
        const int blank = inkPixels(edit);
        QTest::keyClicks(edit, "abg");
        // Latin keys come out as Greek letters in the field, while typedAnswer gives back the line
        // as typed, "abg".
        QCOMPARE(edit->text(), u"αβγ"_qs);
        QCOMPARE(form->typedAnswer(), QStringLiteral("abg"));
        QVERIFY2(base::familyDrawsGreek(edit->font().family()), qPrintable(edit->font().family()));
        QVERIFY(inkPixels(edit) > blank + 30);
        // Typing on inside the Greek text keeps it and the cursor where they were.
        edit->setCursorPosition(1);
        QTest::keyClicks(edit, "d");
        QCOMPARE(edit->text(), u"αδβγ"_qs);
        QCOMPARE(edit->cursorPosition(), 2);
        // Removes the delta again, leaving the field as alpha, beta, gamma.
        QTest::keyClick(edit, Qt::Key_Backspace);
        // A letter the questionnaire file has no byte for stays itself, never a question mark.
        edit->end(false);
        // The character is sent as raw event text with no key code, as a keyboard layout with that
        // letter would send it.
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, u"Ł"_qs, Qt::NoModifier);
        QCOMPARE(edit->text(), u"αβγŁ"_qs);
        QCOMPARE(form->typedAnswer(), u"abgŁ"_qs);
        // The extra letter is removed before the answer is given, so the stored answer is "abg".
        QTest::keyClick(edit, Qt::Key_Backspace);
        saveShot(form, "quiz-greek-typed");
        // Return gives the answer, and the window writes its record to the database.
        QTest::keyClick(edit, Qt::Key_Return);
        quiztest::Records records(desk.folder.databaseFile());
        // The A and F columns of the stored row, joined by a bar, are read back from the database.
        QCOMPARE(records.value("SELECT A, F FROM Dat"), QStringLiteral("1|0"));
    }

    void answerViewsScrollOnlyWhenNeeded()
    {
        Desk desk;
        // Twelve copies of the sentence, joined by spaces, are far more than Memo2's few lines can
        // hold.
        const QString longAnswer = QStringList(12, "Jupiter is the largest planet of all.").join(u' ');
        TQuizMainForm *form = desk.start(Question::choice("Largest?", {"Jupiter", longAnswer}, "0"));
        QVERIFY(form);
        // Polled, since the scroll bar may only appear after the next layout pass.
        QTRY_VERIFY(child<QTextEdit>(form, "Memo2")->verticalScrollBar()->isVisible());
        QVERIFY(!child<QTextEdit>(form, "Memo1")->verticalScrollBar()->isVisible());
        QVERIFY(!child<QTextEdit>(form, "Memo3")->verticalScrollBar()->isVisible());
    }

    // The rows follow d = (height − 540) / 5, cut toward zero. For 640, d = 20 gives a Memo1 top
    // of 190 + 20 = 210, a height of 55 + 20 = 75, BitBtn1 at 203 + 1.5·20 = 233, BitBtn2 at 261 +
    // 2.5·20 = 311, and a panel of 73 + 20 = 93. For 544 and 536 d is 0, the design layout.
    void layoutFollowsTheWindowHeight_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("memo1Top");
        QTest::addColumn<int>("memoHeight");
        QTest::addColumn<int>("bitBtn1Top");
        QTest::addColumn<int>("bitBtn2Top");
        QTest::addColumn<int>("panelHeight");
        QTest::newRow("design") << 540 << 190 << 55 << 203 << 261 << 73;
        QTest::newRow("taller") << 640 << 210 << 75 << 233 << 311 << 93;
        // d = -5: 1.5d is -7.5, whose integer part is -7.
        QTest::newRow("lower") << 513 << 185 << 50 << 196 << 249 << 68;
        QTest::newRow("not a multiple of five") << 544 << 190 << 55 << 203 << 261 << 73;
        QTest::newRow("just below") << 536 << 190 << 55 << 203 << 261 << 73;
    }
    // FormResize is called directly with a width and height, so the layout is checked without a
    // real window resize.
    void layoutFollowsTheWindowHeight()
    {
        QFETCH(int, height);
        QFETCH(int, memo1Top);
        QFETCH(int, memoHeight);
        QFETCH(int, bitBtn1Top);
        QFETCH(int, bitBtn2Top);
        QFETCH(int, panelHeight);
        Desk desk;
        TQuizMainForm *form = desk.start(Question::choice("Largest?", {"Jupiter", "Mars"}, "0"));
        QVERIFY(form);
        // The expected values are design pixels, which only match the widgets at 96 dpi.
        if (form->logicalDpiY() != 96)
            QSKIP("the design pixels are checked at 96 dpi");
        form->FormResize(675, height);
        const QRect memo1 = child<QWidget>(form, "Memo1")->geometry();
        QCOMPARE(memo1.top(), memo1Top);
        QCOMPARE(memo1.height(), memoHeight);
        // The width of the answer views does not depend on the height.
        QCOMPARE(memo1.width(), 576);
        QCOMPARE(child<QWidget>(form, "BitBtn1")->y(), bitBtn1Top);
        QCOMPARE(child<QWidget>(form, "BitBtn2")->y(), bitBtn2Top);
        QCOMPARE(child<QWidget>(form, "Panel2")->height(), panelHeight);
        // Each answer's zoom button lines up with the top of its view, and the page view sits
        // three pixels lower.
        QCOMPARE(child<QWidget>(form, "SpeedButton12")->y(), memo1Top);
        QCOMPARE(child<QWidget>(form, "WebBrowser2")->y(), memo1Top + 3);
        // The typed-answer row: the field and "Show answer" on one line, OK below.
        const int d = memo1Top - 190;
        QCOMPARE(child<QWidget>(form, "AntwortEdit")->y(), d + 234);
        QCOMPARE(child<QWidget>(form, "LoesungButton")->y(), d + 234);
        QCOMPARE(child<QWidget>(form, "OKButton")->y(), d + 299);
    }

    void resizingTheWindowLaysItOut()
    {
        Desk desk;
        TQuizMainForm *form = desk.start(Question::choice("Largest?", {"Jupiter", "Mars"}, "0"));
        QVERIFY(form);
        auto *frame = qobject_cast<QMdiSubWindow *>(form->parentWidget());
        QVERIFY(frame);
        // The MDI frame is grown, not the form, so the form's own resize handling has to do the
        // layout.
        frame->resize(frame->width() + 40, frame->height() + 100);
        QTRY_VERIFY(form->height() >= 613);
        // The form height is turned into 96-dpi design pixels and 27 is added, then the 540 base
        // is taken off and the rest divided by 5. Example at 96 dpi: a height of 613 gives (640 −
        // 540) / 5 = 20.
        const int d = (form->height() * 96 / form->logicalDpiY() + 27 - 540) / 5;
        QVERIFY(d >= 20);
        // Memo4's top is 4d + 365 design pixels, scaled to the screen; at d = 20 and 96 dpi that
        // is 445.
        QCOMPARE(child<QWidget>(form, "Memo4")->y(), qRound((4 * d + 365) * form->logicalDpiY() / 96.0));
        // The zoom buttons keep their distance to the right edge.
        QCOMPARE(form->width() - child<QWidget>(form, "SpeedButton15")->x(), qRound(21 * form->logicalDpiX() / 96.0));
    }

    void speedButton1EnlargesTheQuestionArea()
    {
        Desk desk;
        TQuizMainForm *form = desk.start(Question::choice("Largest?", {"Jupiter", "Mars"}, "0"));
        QVERIFY(form);
        auto *panel = child<QWidget>(form, "Panel2");
        auto *enlarge = child<QToolButton>(form, "SpeedButton1");
        const int height = panel->height();
        // Checking the button makes the panel five times its height; unchecking brings back the
        // exact height it had before.
        QTest::mouseClick(enlarge, Qt::LeftButton);
        QVERIFY(enlarge->isChecked());
        QCOMPARE(panel->height(), height * 5);
        QTest::mouseClick(enlarge, Qt::LeftButton);
        QCOMPARE(panel->height(), height);

        // A new size while enlarged lays the panel out anew instead of shrinking it first.
        QTest::mouseClick(enlarge, Qt::LeftButton);
        // Resizing while enlarged clears the check and sets the panel to 93 design pixels, the
        // panel height the layout table gives for 640.
        form->FormResize(675, 640);
        QVERIFY(!enlarge->isChecked());
        QCOMPARE(panel->height(), qRound(93 * form->logicalDpiY() / 96.0));
    }

    void aClickedLinkStaysWithItsQuestion()
    {
        // A question with a link, clicked, then a plain question: no text of it may act as the link.
        Desk desk;
        DesktopCatcher catcher;
        // An RTF hyperlink field whose visible text is "the page"; the field's target must become
        // the link's href.
        desk.writeDocument("Links.rtf", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Read {\\field{\\*\\fldinst "
                                        "HYPERLINK \"https://example.org/mars\"}{\\fldrslt the page}} first.\\par}");
        // The linked document comes first, with a plain question after it, so the test can see
        // whether anything of the link stays behind.
        const QString file = desk.folder.write(
            "Links.qze", QList<Question>{Question::choice("Links.rtf", {"Mars", "Venus"}, "0").withOrder("C"),
                                         Question::choice("Which planet is red?", {"Mars", "Venus"}, "0")});
        desk.prompter.files.enqueue(file);
        // Only the name is filled in, and the dialog is reported as accepted without an OK click.
        desk.prompter.dialogs.enqueue([](QObject *d) {
            auto *dialog = qobject_cast<TDInputForm *>(d);
            dialog->ComboBox1()->lineEdit()->setText("Anna");
            return int(QDialog::Accepted);
        });
        desk.main->Quizbeginnen()->trigger();
        auto *form = qobject_cast<TQuizMainForm *>(desk.main->childArea()->subWindowList().last()->widget());
        QVERIFY(form);
        auto *question = child<QTextBrowser>(form, "FMemo");
        // Exactly one link is expected, with its text and its target.
        QCOMPARE(anchorsOf(question->document()),
                 (QList<QPair<QString, QString>>{{"the page", "https://example.org/mars"}}));

        saveShot(form, "quiz-rtf-links");
        const QTextCursor link = question->document()->find("the page");
        // A link the document gives no look of its own is seen as one.
        QTextCursor onLink(link);
        // A cursor's charFormat is that of the character before its position, so one past the
        // start reads the link's first letter.
        onLink.setPosition(link.selectionStart() + 1);
        QVERIFY(onLink.charFormat().fontUnderline());
        // With no look of its own in the document, the link takes the underline and the palette's
        // link colour.
        QCOMPARE(onLink.charFormat().foreground().color(), question->palette().color(QPalette::Link));
        QTextCursor inside(question->document());
        inside.setPosition(link.selectionStart() + 3);
        // The No is for the confirmation box the click brings up, so nothing reaches the desktop.
        desk.prompter.answers.enqueue(Button::No);
        QTest::mouseClick(question->viewport(), Qt::LeftButton, {}, question->cursorRect(inside).center());
        // The box puts the address on its own line, after a CR LF.
        QCOMPARE(desk.prompter.boxes.last().text,
                 QStringLiteral("Open this web page in your browser?\r\nhttps://example.org/mars"));
        QVERIFY(catcher.opened.isEmpty());

        // Choosing answer A moves the window on to the plain second question.
        QTest::mouseClick(child<QPushButton>(form, "BitBtn1"), Qt::LeftButton);
        QCOMPARE(viewText(form, "FMemo"), QStringLiteral("Which planet is red?"));
        // Neither the question view nor answer A's view may keep a link from the previous
        // question.
        QCOMPARE(anchorsOf(question->document()), (QList<QPair<QString, QString>>{}));
        QCOMPARE(anchorsOf(child<QTextEdit>(form, "Memo1")->document()), (QList<QPair<QString, QString>>{}));
        // The single queued No was used by the single box.
        QVERIFY(desk.prompter.answers.isEmpty());
    }

    // Only addresses that start with a scheme become links, and the scheme may be in any case. A
    // trailing full stop or exclamation mark is left out, as are brackets around an address;
    // brackets inside the address are kept. For mail, the box shows the address without its
    // scheme.
    void webAddressesInATextAreLinks_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("addresses");
        QTest::addColumn<QString>("asked"); // when the first address is clicked
        QTest::newRow("web address") << "See https://example.org/mars for more"
                                     << QStringList{"https://example.org/mars"}
                                     << "Open this web page in your browser?\r\nhttps://example.org/mars";
        QTest::newRow("mail, then a full stop")
            << "Write to mailto:vega@example.org." << QStringList{"mailto:vega@example.org"}
            << "Write an e-mail to this address?\r\nvega@example.org";
        QTest::newRow("two, in brackets and with a query")
            << "(http://example.org/a_b), or HTTPS://example.org/c?d=1&e=2!"
            << QStringList{"http://example.org/a_b", "HTTPS://example.org/c?d=1&e=2"}
            << "Open this web page in your browser?\r\nhttp://example.org/a_b";
        QTest::newRow("brackets of its own")
            << "http://example.org/Mars_(planet)" << QStringList{"http://example.org/Mars_(planet)"}
            << "Open this web page in your browser?\r\nhttp://example.org/Mars_(planet)";
        QTest::newRow("no address") << "Look at example.org or www.example.org" << QStringList{} << "";
    }
    // The same line is both the question and answer B, so both kinds of view are checked.
    void webAddressesInATextAreLinks()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, addresses);
        QFETCH(QString, asked);
        Desk desk;
        DesktopCatcher catcher;
        TQuizMainForm *form = desk.start(Question::choice(line, {"Mars", line}, "0"));
        QVERIFY(form);
        QList<QPair<QString, QString>> expected;
        for (const QString &address : addresses)
            expected.append({address, address});
        for (const char *name : {"FMemo", "Memo2"}) {
            auto *view = child<QTextBrowser>(form, name);
            QCOMPARE(view->toPlainText(), line);
            QCOMPARE(anchorsOf(view->document()), expected);
        }
        // Turning addresses into links does not change the text the engine judges by.
        QCOMPARE(form->engine().texts().answer(1).text, line);
        if (QTest::currentDataTag() == QByteArray("two, in brackets and with a query"))
            saveShot(form, "quiz-web-addresses");
        if (addresses.isEmpty())
            return;

        // A click goes through the window's own judgement, never into the view.
        auto *view = child<QTextBrowser>(form, "Memo2");
        QTextCursor inside(view->document());
        // Two characters into the first address, so the click lands clearly inside the link.
        inside.setPosition(line.indexOf(addresses.first()) + 2);
        desk.prompter.answers.enqueue(Button::Yes);
        // The click is expected to reach the window's link handling, which asks first and then
        // opens only after the queued Yes.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->cursorRect(inside).center());
        QCOMPARE(desk.prompter.boxes.last().text, asked);
        QCOMPARE(catcher.opened, QList<QUrl>{QUrl(addresses.first())});
        // After the click the view still shows the same text, so it did not follow the link
        // itself.
        QCOMPARE(view->toPlainText(), line);
    }

    // An RTF file opens in the viewer and a PDF goes to the desktop. An executable and an unknown
    // scheme do nothing at all, without a box. A path leaving the documents folder, or a missing
    // file, gives a "Could not find the file:" box. Web and mail links ask first and open only on
    // Yes.
    void linksAreJudgedBeforeTheyOpen_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QList<Button>>("answers");
        QTest::addColumn<QString>("viewed");   // text the read-only viewer shows
        QTest::addColumn<QString>("desktop");  // what goes to the desktop
        QTest::addColumn<QString>("boxStart"); // start of the message box shown
        QTest::newRow("rtf document") << "file:rtfQuestions/Orbit.rtf" << QList<Button>{} << "Which orbit is widest?"
                                      << ""
                                      << "";
        QTest::newRow("other document") << "file:rtfQuestions/Chart.pdf" << QList<Button>{} << ""
                                        << "Chart.pdf"
                                        << "";
        QTest::newRow("executable") << "file:rtfQuestions/run.sh" << QList<Button>{} << ""
                                    << ""
                                    << "";
        QTest::newRow("outside the folder") << "file:rtfQuestions/../Display.qze" << QList<Button>{} << ""
                                            << ""
                                            << "Could not find the file:";
        QTest::newRow("missing") << "file:rtfQuestions/Gone.rtf" << QList<Button>{} << ""
                                 << ""
                                 << "Could not find the file:";
        // A web or mail link says what Yes does, then the address on a line of its own.
        QTest::newRow("web link confirmed") << "https://example.org/mars" << QList<Button>{Button::Yes} << ""
                                            << "https://example.org/mars"
                                            << "Open this web page in your browser?\r\nhttps://example.org/mars";
        QTest::newRow("web link refused") << "https://example.org/mars" << QList<Button>{Button::No} << ""
                                          << ""
                                          << "Open this web page in your browser?\r\nhttps://example.org/mars";
        QTest::newRow("mail") << "mailto:vega@example.org" << QList<Button>{Button::Yes} << ""
                              << "mailto:vega@example.org"
                              << "Write an e-mail to this address?\r\nvega@example.org";
        QTest::newRow("other scheme") << "javascript:alert(1)" << QList<Button>{} << ""
                                      << ""
                                      << "";
    }
    void linksAreJudgedBeforeTheyOpen()
    {
        QFETCH(QString, link);
        QFETCH(QList<Button>, answers);
        QFETCH(QString, viewed);
        QFETCH(QString, desktop);
        QFETCH(QString, boxStart);
        Desk desk;
        DesktopCatcher catcher;
        desk.writeDocument("Orbit.rtf", OrbitRtf);
        desk.writeDocument("Chart.pdf", "%PDF-1.4");
        desk.writeDocument("run.sh", "#!/bin/sh\n");
        // The owner's execute bit is added, so this row really meets an executable file.
        QFile::setPermissions(desk.folder.quizFiles() + "rtfQuestions/run.sh",
                              QFile::permissions(desk.folder.quizFiles() + "rtfQuestions/run.sh") | QFile::ExeOwner);
        TQuizMainForm *form = desk.start(Question::choice("Largest?", {"Jupiter", "Mars"}, "0"));
        QVERIFY(form);
        // Only boxes shown after this point count, so anything from the quiz start is left out.
        const int boxesBefore = int(desk.prompter.boxes.size());
        QString shown;
        desk.prompter.dialogs.enqueue([&](QObject *d) {
            if (auto *viewer = d->findChild<richtext::DocumentViewer *>())
                shown = viewer->document()->toPlainText().trimmed();
            return int(QDialog::Rejected);
        });
        for (Button b : answers)
            desk.prompter.answers.enqueue(b);
        // The slot is called directly with the URL, so every row goes through the same judgement
        // without a mouse click.
        form->FMemoURLClick(QUrl(link));

        QCOMPARE(shown, viewed);
        // The viewer handler is used up exactly when the viewer is expected to show text.
        QCOMPARE(desk.prompter.dialogs.isEmpty(), !viewed.isEmpty());
        if (desktop.isEmpty())
            QVERIFY(catcher.opened.isEmpty());
        else {
            QCOMPARE(catcher.opened.size(), 1);
            // Only the end is compared, since the URL given to the desktop can carry the file's
            // full path.
            QVERIFY2(catcher.opened.first().toString().endsWith(desktop),
                     qPrintable(catcher.opened.first().toString()));
        }
        const QList<base::ScriptedPrompter::Box> boxes = desk.prompter.boxes.mid(boxesBefore);
        if (boxStart.isEmpty())
            QVERIFY(boxes.isEmpty());
        else {
            QCOMPARE(boxes.size(), 1);
            QVERIFY2(boxes.first().text.startsWith(boxStart), qPrintable(boxes.first().text));
        }
        // Every queued answer was used: web and mail rows give one box and one answer each.
        QVERIFY(desk.prompter.answers.isEmpty());
    }
};

// Creates the application object the widgets need and runs every private slot as a test. The moc
// include follows because both Q_OBJECT classes are defined in this file.
QTEST_MAIN(TestQuizDisplay)
#include "test_quizdisplay.moc"
