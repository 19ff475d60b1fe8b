#include "richtext/ui/HtmlView.h"

#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>

#include "TestPaths.h"

using namespace examora::richtext;

namespace {

const QString kData = QStringLiteral(EXAMORA_TEST_DATA_DIR "/richtext/");

QTextBrowser *browserOf(HtmlView &view)
{
    return view.findChild<QTextBrowser *>(QStringLiteral("HtmlBrowser"));
}

/** Clicks the middle of the first occurrence of text in the view. */
void clickText(HtmlView &view, const QString &text)
{
    QTextBrowser *browser = browserOf(view);
    const QTextCursor found = browser->document()->find(text);
    QVERIFY(!found.isNull());
    QTextCursor middle(browser->document());
    middle.setPosition(found.selectionStart() + int(text.size() / 2));
    const QRect rect = browser->cursorRect(middle);
    QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, rect.center());
}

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
        view.setHtml(QStringLiteral("<p>old</p>"));
        QSignalSpy loaded(&view, &HtmlView::loadFinished);
        view.navigate(kData + "no-such-page.html");
        QVERIFY(loaded.wait(5000));
        QCOMPARE(loaded.last().at(0).toBool(), false);
        QCOMPARE(view.toPlainText(), QString());
    }

    void htmlLineOfAQuestionnaire()
    {
        // An HTML line is written to a file as Windows-1252 with its marker and shown from there.
        QTemporaryDir dir;
        QFile file(dir.filePath("Question.html"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<!--html--><b>Gr\xfc\xdf"
                   "e</b> x<sup>2</sup>");
        file.close();
        HtmlView view;
        QSignalSpy loaded(&view, &HtmlView::loadFinished);
        view.navigate(file.fileName());
        QVERIFY(loaded.wait(5000));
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
        QVERIFY(loaded.wait(5000));
        QCOMPARE(loaded.first().at(0).toBool(), true);
        QVERIFY(view.selectedText().isEmpty());
        view.selectAll();
        QVERIFY(view.selectedText().contains(QStringLiteral("Body text")));
        QApplication::clipboard()->clear();
        view.copy();
        QVERIFY(QApplication::clipboard()->text().contains(QStringLiteral("Body text")));
    }

    void nothingFromTheNetwork()
    {
        HtmlView view;
        QSignalSpy loaded(&view, &HtmlView::loadFinished);
        view.setHtml(QStringLiteral("<p>x<img src=\"http://127.0.0.1:9/a.png\"><img src=\"pic.png\"></p>"),
                     QUrl(QStringLiteral("https://example.com/")));
        QVERIFY(loaded.wait(5000));
        QTextDocument *doc = browserOf(view)->document();
        QVERIFY(doc->resource(QTextDocument::ImageResource, QUrl(QStringLiteral("http://127.0.0.1:9/a.png"))).isNull());
        QVERIFY(doc->resource(QTextDocument::ImageResource, QUrl(QStringLiteral("pic.png"))).isNull());
    }
};

QTEST_MAIN(TestHtmlView)
#include "test_htmlview.moc"
