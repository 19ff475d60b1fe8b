/*
 * Tests HtmlView, which loads a page file or an HTML string, shows it in an inner QTextBrowser,
 * and reports each load through loadFinished from the event loop. The tests check that relative
 * pictures are resolved, and that a missing page, a pipe or a device reports failure and leaves
 * the view empty. They also check that a link click only raises linkClicked, and that pictures
 * come only from the page's own folder: never from the network, other folders, links, pipes or
 * devices. Helpers find the inner browser by object name, click on visible text and count coloured
 * pixels in a grab.
 */
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QPixmap>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>

#include "TestPaths.h"
#include "common/DocumentPictures.h"
#include "common/FileBytes.h"
#include "common/HostileFiles.h"
#include "richtext/core/LocalResources.h"
#include "richtext/ui/HtmlView.h"

using namespace examora::richtext;

namespace {

// Sample folder; page.html there refers to picture.png beside it and links to other.html.
const QString kData = QStringLiteral(EXAMORA_TEST_DATA_DIR "/richtext/");

QTextBrowser *browserOf(HtmlView &view)
{
    // findChild gives null if no child has this object name; callers use the result directly.
    return view.findChild<QTextBrowser *>(QStringLiteral("HtmlBrowser"));
}

/** Clicks the middle of the first occurrence of text in the view. */
void clickText(HtmlView &view, const QString &text)
{
    QTextBrowser *browser = browserOf(view);
    const QTextCursor found = browser->document()->find(text);
    QVERIFY(!found.isNull());
    QTextCursor middle(browser->document());
    // The cursor goes half the text's length past the match start; for "Verweis", seven characters
    // long, that is 3.
    middle.setPosition(found.selectionStart() + int(text.size() / 2));
    const QRect rect = browser->cursorRect(middle);
    // cursorRect is in viewport coordinates, which is why the click is sent to the viewport and
    // not to the browser itself.
    QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, rect.center());
}

/** A picture the view's page holds for name: read, decoded and not empty. */
bool pictureLoaded(HtmlView &view, const QString &name)
{
    // Hands the check to the document-level overload, using the inner browser's document.
    return pictureLoaded(*browserOf(view)->document(), name);
}

/** How many pixels of the view come close to colour. */
int pixelsOf(HtmlView &view, const QColor &colour)
{
    // The conversion drops alpha, so only the three colour channels are compared.
    const QImage shot = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
    int n = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            // A pixel is close when its absolute red, green and blue differences add up to less
            // than 60. Against blue (0,0,255), a pixel of (10,10,230) counts with 45, so slightly
            // shaded edges still count.
            if (qAbs(c.red() - colour.red()) + qAbs(c.green() - colour.green()) + qAbs(c.blue() - colour.blue()) < 60)
                ++n;
        }
    return n;
}

/** A page's folder with a blue picture, and beside it a red one the page must not show. */
struct PageFolders
{
    // dir is declared first, so it already exists when page and elsewhere are built from its path;
    // changing the member order would break both.
    QTemporaryDir dir;
    QString page = dir.filePath(QStringLiteral("page/"));
    QString elsewhere = dir.filePath(QStringLiteral("elsewhere/"));

    PageFolders()
    {
        QDir().mkpath(page);
        QDir().mkpath(elsewhere);
        writeBytes(page + "blue.png", pngBytes(Qt::blue));
        writeBytes(elsewhere + "red.png", pngBytes(Qt::red));
        // away.png lies inside the page folder but links to the red picture outside it.
        QFile::link(elsewhere + "red.png", page + "away.png");
        // pipe.png is a FIFO with no writer, so a plain blocking open for reading would wait.
        makePipe(page + "pipe.png");
    }
};

} // namespace

class TestHtmlView : public QObject
{
    Q_OBJECT

private slots:
    void navigateToLocalFile()
    {
        HtmlView view;
        view.resize(500, 400);
        view.show();
        QSignalSpy loaded(&view, &HtmlView::loadFinished);
        view.navigate(kData + "page.html");
        // Like a browser, the view reports the page from its event loop, not from navigate().
        QCOMPARE(loaded.count(), 0);
        QVERIFY(loaded.wait(5000));
        QCOMPARE(loaded.count(), 1);
        // The argument of loadFinished is true for a successful load.
        QCOMPARE(loaded.first().at(0).toBool(), true);
        QCOMPARE(view.url(), QUrl::fromLocalFile(kData + "page.html"));
        QVERIFY(view.toPlainText().contains(QString::fromUtf16(u"Grüße")));
        // The picture beside the page is found relative to it.
        const QVariant picture =
            browserOf(view)->document()->resource(QTextDocument::ImageResource, QUrl(QStringLiteral("picture.png")));
        QVERIFY(!picture.isNull());
    }

    void missingFileReportsFailure()
    {
        HtmlView view;
        // Old content is set first, so the check below can see that a failed load clears it.
        view.setHtml(QStringLiteral("<p>old</p>"));
        QSignalSpy loaded(&view, &HtmlView::loadFinished);
        view.navigate(kData + "no-such-page.html");
        QVERIFY(loaded.wait(5000));
        // last() is used because the load started by setHtml may also report here, after the spy
        // was made.
        QCOMPARE(loaded.last().at(0).toBool(), false);
        // A failed load leaves the view empty instead of keeping the old page.
        QCOMPARE(view.toPlainText(), QString());
    }

    void htmlLineOfAQuestionnaire()
    {
        // An HTML line is written to a file as Windows-1252 with its marker and shown from there.
        QTemporaryDir dir;
        QFile file(dir.filePath("Question.html"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The literal is split after \xdf because a hex escape takes every following hex digit, so
        // the e would otherwise join it. The bytes \xfc and \xdf must come out as the ü and ß of
        // the expected text.
        file.write("<!--html--><b>Gr\xfc\xdf"
                   "e</b> x<sup>2</sup>");
        file.close();
        HtmlView view;
        QSignalSpy loaded(&view, &HtmlView::loadFinished);
        view.navigate(file.fileName());
        QVERIFY(loaded.wait(5000));
        // The comment marker adds no text, and the superscript 2 appears as a plain character.
        QCOMPARE(view.toPlainText(), QString::fromUtf16(u"Grüße x2"));
    }

    void linkClickRaisesSignalOnly()
    {
        HtmlView view;
        view.resize(500, 400);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QSignalSpy loaded(&view, &HtmlView::loadFinished);
        QSignalSpy clicked(&view, &HtmlView::linkClicked);
        view.navigate(kData + "page.html");
        QVERIFY(loaded.wait(5000));
        const QString before = view.toPlainText();

        clickText(view, QStringLiteral("Verweis"));
        QCOMPARE(clicked.count(), 1);
        // The link's relative target is resolved against the page's location before it is
        // reported.
        QCOMPARE(clicked.first().at(0).toUrl(), QUrl::fromLocalFile(kData + "other.html"));
        // Nothing was followed: same page, no new load.
        QTest::qWait(50);
        QCOMPARE(view.toPlainText(), before);
        QCOMPARE(view.url(), QUrl::fromLocalFile(kData + "page.html"));
        QCOMPARE(loaded.count(), 1);
    }

    void selectAllAndCopy()
    {
        HtmlView view;
        QSignalSpy loaded(&view, &HtmlView::loadFinished);
        view.setHtml(QStringLiteral("<h1>Title</h1><p>Body <i>text</i></p>"));
        // setHtml also reports through loadFinished from the event loop, so it is waited for.
        QVERIFY(loaded.wait(5000));
        QCOMPARE(loaded.first().at(0).toBool(), true);
        QVERIFY(view.selectedText().isEmpty());
        view.selectAll();
        QVERIFY(view.selectedText().contains(QStringLiteral("Body text")));
        // The clipboard is cleared so that the check sees only what copy() put there.
        QApplication::clipboard()->clear();
        view.copy();
        QVERIFY(QApplication::clipboard()->text().contains(QStringLiteral("Body text")));
    }

    void nothingFromTheNetwork()
    {
        HtmlView view;
        QSignalSpy loaded(&view, &HtmlView::loadFinished);
        // One picture is an http URL and the other is relative to an https base; neither may be
        // fetched.
        view.setHtml(QStringLiteral("<p>x<img src=\"http://127.0.0.1:9/a.png\"><img src=\"pic.png\"></p>"),
                     QUrl(QStringLiteral("https://example.com/")));
        QVERIFY(loaded.wait(5000));
        QTextDocument *doc = browserOf(view)->document();
        QVERIFY(!pictureLoaded(view, QStringLiteral("http://127.0.0.1:9/a.png")));
        QVERIFY(!pictureLoaded(view, QStringLiteral("pic.png")));
        Q_UNUSED(doc)
    }

    void picturesOnlyFromThePagesFolder()
    {
        // A questionnaire's page may name any file of the machine: only what lies in its own folder
        // is shown; a pipe or a device is neither waited for nor read.
        PageFolders folders;
        // Every picture is drawn at a fixed 40 by 40 pixels, so each shown picture covers up to
        // 1600 pixels.
        const QString img = QStringLiteral("<img src=\"%1\" width=\"40\" height=\"40\">");
        QByteArray page = "<p>";
        // The sources are the page's own picture, a parent-folder escape, a file URL and an
        // absolute path to the red picture, the link away.png, the pipe by relative and absolute
        // path, and a device.
        for (const QString &name : {QStringLiteral("blue.png"), QStringLiteral("../elsewhere/red.png"),
                                    QStringLiteral("file://") + folders.elsewhere + "red.png",
                                    folders.elsewhere + "red.png", QStringLiteral("away.png"),
                                    QStringLiteral("pipe.png"), folders.page + "pipe.png", QStringLiteral("/dev/zero")})
            page += img.arg(name).toUtf8();
        page += "</p>";
        QVERIFY(writeBytes(folders.page + "page.html", page));
        // The watchdog is tied to the pipe; blocked() must stay false, which shows the load never
        // waited on it.
        const PipeWatchdog watchdog(folders.page + "pipe.png", 3000, pngBytes(Qt::red));

        HtmlView view;
        view.resize(500, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QSignalSpy loaded(&view, &HtmlView::loadFinished);
        view.navigate(folders.page + "page.html");
        QVERIFY(loaded.wait(5000));
        QCOMPARE(loaded.first().at(0).toBool(), true);
        // More than 1000 of the at most 1600 blue pixels shows the one allowed picture was drawn,
        // and not a single red pixel may appear.
        QVERIFY(pixelsOf(view, Qt::blue) > 1000);
        QCOMPARE(pixelsOf(view, Qt::red), 0);
        QVERIFY(!watchdog.blocked());
        QVERIFY(!pictureLoaded(view, QStringLiteral("pipe.png")));
        QVERIFY(!pictureLoaded(view, QStringLiteral("/dev/zero")));
    }

    void textWithABaseFolderShowsOnlyItsPictures()
    {
        PageFolders folders;
        HtmlView view;
        view.resize(300, 120);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QSignalSpy loaded(&view, &HtmlView::loadFinished);
        // The base URL is the page folder ending in a slash, so blue.png resolves inside it while
        // the file URL points to the folder beside it.
        view.setHtml(QStringLiteral("<img src=\"blue.png\" width=\"40\" height=\"40\">"
                                    "<img src=\"file://%1red.png\" width=\"40\" height=\"40\">")
                         .arg(folders.elsewhere),
                     QUrl::fromLocalFile(folders.page));
        QVERIFY(loaded.wait(5000));
        QVERIFY(pixelsOf(view, Qt::blue) > 1000);
        QCOMPARE(pixelsOf(view, Qt::red), 0);
    }

    void pageThatIsNoFileIsNotShown_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("pipe") << "pipe.html";
        QTest::newRow("link to a device") << "zero.html";
    }
    void pageThatIsNoFileIsNotShown()
    {
        QFETCH(QString, name);
        PageFolders folders;
        // Both special files are made for every row, and the row's name picks which one is opened.
        QVERIFY(makePipe(folders.page + "pipe.html"));
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), folders.page + "zero.html"));
        const PipeWatchdog watchdog(folders.page + "pipe.html", 3000, "<p>waited</p>");
        HtmlView view;
        view.setHtml(QStringLiteral("<p>old</p>"));
        QSignalSpy loaded(&view, &HtmlView::loadFinished);
        view.navigate(folders.page + name);
        // QTRY_VERIFY polls until a loadFinished carrying false has arrived; only then is the old
        // text checked to be gone.
        QTRY_VERIFY(!loaded.isEmpty() && !loaded.last().at(0).toBool());
        QCOMPARE(view.toPlainText(), QString());
        QVERIFY(!watchdog.blocked());
    }
};

QTEST_MAIN(TestHtmlView)
#include "test_htmlview.moc"
