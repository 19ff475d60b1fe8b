/*
 * Tests how rich-text documents are read and written as plain text, RTF and HTML, both through the
 * library calls and through the examora-cli program run as a separate process. Each data-driven
 * test has a _data slot that adds named rows and a matching slot that fetches one row and checks
 * one conversion. The HTML tests build a throwaway folder layout with PageFolders and write a page
 * into it that points at pictures, links, an oversized file, a pipe and a device. They then check
 * that only pictures from the page's own folder reach the document or the written HTML. The
 * command-line tests compare exit codes, standard error and the files left behind.
 */
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>

#include "DocumentDump.h"
#include "TestPaths.h"
#include "base/core/InterfaceTexts.h"
#include "common/DocumentPictures.h"
#include "common/FileBytes.h"
#include "common/HostileFiles.h"
#include "richtext/core/DocumentFiles.h"
#include "richtext/core/LocalResources.h"
#include "richtext/core/PlainText.h"
#include "richtext/core/RtfReader.h"
#include "richtext/core/TextProperties.h"

using namespace examora;
using namespace examora::richtext;
using namespace examora::richtext::test;

namespace {

// Sample documents live here, and the trailing slash lets file names be appended directly.
const QString kData = QStringLiteral(EXAMORA_TEST_DATA_DIR "/richtext/");
// Every runCli call passes "rtf" to this program before its own arguments.
const QString kCli = QStringLiteral(EXAMORA_BIN_DIR "/examora-cli");

// When the process does not finish in time, exitCode stays -1 and err stays empty, so checks that
// expect 0 or 2 fail instead of passing by accident.
struct Run
{
    int exitCode = -1;
    QString err;
};

// Starts the converter with "rtf" plus args, waits up to 60 seconds, and returns the exit code and
// standard error decoded with the local 8-bit encoding; standard output is never read.
Run runCli(const QStringList &args)
{
    // A GUI application without XDG_RUNTIME_DIR warns on stderr, which the tests read.
    static QTemporaryDir runtime;
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The folder is static, so it is created once and shared by every process the tests start
    // during the run.
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    process.setProcessEnvironment(env);
    process.setProgram(kCli);
    process.setArguments(QStringList{QStringLiteral("rtf")} + args);
    process.start();
    Run run;
    // waitForFinished also returns false if the program could not start, so run keeps its defaults
    // in both cases.
    if (!process.waitForFinished(60000))
        return run;
    run.exitCode = process.exitCode();
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

/**
 * A page's folder "page" with pictures inside it, and "elsewhere" beside it with a red picture and
 * a style sheet that no page of "page" may use.
 */
struct PageFolders
{
    // dir is declared before page and elsewhere because members are initialised in declaration
    // order, and both paths are built from dir.
    QTemporaryDir dir;
    // The trailing slash lets the constructor and writePage append plain names such as "blue.png"
    // or "sub".
    QString page = dir.filePath(QStringLiteral("page/"));
    QString elsewhere = dir.filePath(QStringLiteral("elsewhere/"));

    // Lays out page/blue.png, page/sub/green.png, two links, a big file and a pipe inside page,
    // and elsewhere/red.png and elsewhere/red.css outside it.
    PageFolders()
    {
        QDir().mkpath(page + "sub");
        QDir().mkpath(elsewhere);
        writeBytes(page + "blue.png", pngBytes(Qt::blue));
        writeBytes(page + "sub/green.png", pngBytes(Qt::green));
        // inner.png stays inside page and resolves to blue.png, while away.png below sits inside
        // page but resolves to red.png outside it.
        QFile::link(page + "blue.png", page + "inner.png");
        writeBytes(elsewhere + "red.png", pngBytes(Qt::red));
        QFile::link(elsewhere + "red.png", page + "away.png");
        writeBytes(elsewhere + "red.css", "p { color: #ff0000; }");
        // Larger than any picture a page may pull in, without taking the room on disk.
        QFile big(page + "big.png");
        big.open(QIODevice::WriteOnly);
        big.write(pngBytes(Qt::blue));
        // resize pads the file after the real PNG bytes to 51 × 1024 × 1024 = 53,477,376 bytes, so
        // it begins as a valid picture but is too large.
        big.resize(51 * 1024 * 1024);
        big.close();
        // pipe.png is a pipe, not a regular file, so a reader may wait on it for a writer; the
        // tests pair it with a PipeWatchdog.
        makePipe(page + "pipe.png");
    }

    /** "@" in text stands for the temporary folder. */
    QString at(QString text) const { return text.replace(u'@', dir.path()); }
    // Expands "@" in head and body, wraps them in a minimal document, writes it as UTF-8 to
    // page/page.html and returns that path; each call overwrites the same file.
    QString writePage(const QString &body, const QString &head = {}) const
    {
        writeBytes(page + "page.html",
                   ("<html><head>" + at(head) + "</head><body>" + at(body) + "</body></html>").toUtf8());
        return page + "page.html";
    }
};

} // namespace

// Each private slot is one test; a slot named X_data supplies the rows that slot X runs once per
// row.
class TestRichTextFiles : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before every test, so that messages compare against English strings such as "Could
    // not find the file:".
    void initTestCase() { base::InterfaceTexts::applyEnglish(); }

    // --- plain text -------------------------------------------------------------------------------

    void plainTextBytes_data()
    {
        // input goes through PlainText::read and output is the exact byte string that
        // PlainText::write must return.
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("output");
        QTest::newRow("CR LF kept") << QByteArray("a\r\nb\r\n") << QByteArray("a\r\nb\r\n");
        QTest::newRow("LF becomes CR LF") << QByteArray("a\nb\n") << QByteArray("a\r\nb\r\n");
        // A lone CR ends a line like LF does, and the last line gains a CR LF even though the
        // input had none.
        QTest::newRow("CR becomes CR LF") << QByteArray("a\rb") << QByteArray("a\r\nb\r\n");
        QTest::newRow("empty lines kept") << QByteArray("a\r\n\r\n\r\nb\r\n") << QByteArray("a\r\n\r\n\r\nb\r\n");
        QTest::newRow("tabs and spaces kept") << QByteArray("\ta  b \r\n") << QByteArray("\ta  b \r\n");
        // These high bytes must come back unchanged, so single-byte reading and writing has to map
        // each byte back to itself.
        QTest::newRow("every Windows-1252 byte") << QByteArray("\x80\x81\x8d\x8f\x90\x9d\xa0\xe4\xff\r\n")
                                                 << QByteArray("\x80\x81\x8d\x8f\x90\x9d\xa0\xe4\xff\r\n");
        // Empty input stays empty: no line end is added when there is no line.
        QTest::newRow("empty file") << QByteArray() << QByteArray();
        // Text containing characters outside Windows-1252 keeps its byte order mark and is written
        // back as UTF-8.
        QTest::newRow("UTF-8 with a byte order mark") << QByteArray("\xef\xbb\xbf\xce\xb1\xce\xb2 \xe2\x82\xac\r\n")
                                                      << QByteArray("\xef\xbb\xbf\xce\xb1\xce\xb2 \xe2\x82\xac\r\n");
        // When every character fits Windows-1252, the mark is dropped and the two UTF-8 bytes come
        // back as one byte.
        QTest::newRow("byte order mark of text that fits Windows-1252 is dropped")
            << QByteArray("\xef\xbb\xbf\xc3\xa4\r\n") << QByteArray("\xe4\r\n");
    }
    // Round trip through a fresh document, compared byte for byte.
    void plainTextBytes()
    {
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, output);
        QTextDocument doc;
        PlainText::read(input, &doc);
        QCOMPARE(PlainText::write(doc), output);
    }

    void plainTextFile()
    {
        // The raw bytes are kept so the saved copy can be compared with them later.
        const QByteArray original = fileBytes(kData + "notes.txt");
        QTextDocument doc;
        QVERIFY(DocumentFiles::load(kData + "notes.txt", &doc).ok());
        QCOMPARE(doc.begin().text(), QString::fromUtf16(u"Notizen für Montag"));
        QCOMPARE(doc.findBlockByNumber(2).text(), QString::fromUtf16(u"\t€ 5,– pro Stück „gut“"));
        // Loading a file must not leave the document marked as modified.
        QVERIFY(!doc.isModified());
        QTemporaryDir dir;
        // The upper-case ".TXT" extension still selects plain text.
        QVERIFY(DocumentFiles::save(doc, dir.filePath("copy.TXT")).ok());
        // The file had no line end after its last line; every line written has one.
        QCOMPARE(fileBytes(dir.filePath("copy.TXT")), original + "\r\n");
    }

    // Every row holds characters outside Windows-1252, which forces UTF-8 output behind a byte
    // order mark.
    void plainTextKeepsEveryCharacter_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("Greek") << QString::fromUtf16(u"Greek: αβγ, symbols: ∑∞≠");
        QTest::newRow("Cyrillic and Windows-1252 together") << QString::fromUtf16(u"Привет – „Grüße“ €");
        QTest::newRow("beyond 16 bits") << QString::fromUtf16(u"smile \U0001F600");
    }
    void plainTextKeepsEveryCharacter()
    {
        QFETCH(QString, text);
        QTextDocument doc;
        // The '\n' splits the text into two blocks, and each one must end with CR LF in the file.
        doc.setPlainText(text + u'\n' + text);
        QTemporaryDir dir;
        QVERIFY(DocumentFiles::save(doc, dir.filePath("greek.txt")).ok());
        const QByteArray bytes = fileBytes(dir.filePath("greek.txt"));
        // Under "beyond 16 bits" the emoji is two UTF-16 units in QString and four bytes in the
        // UTF-8 file.
        QCOMPARE(bytes, "\xef\xbb\xbf" + (text + "\r\n" + text + "\r\n").toUtf8());
        QTextDocument back;
        QVERIFY(DocumentFiles::load(dir.filePath("greek.txt"), &back).ok());
        // Reloading must give back exactly the two original lines.
        QCOMPARE(PlainText::lines(back), (QStringList{text, text}));
    }

    void readerText_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QStringList>("lines");
        // Defines list 1 and its override ls1, which the "letters" row selects with \ls1; that
        // level's numbering yields "a)" and "b)".
        const QByteArray lists = R"({\*\listtable{\list{\listlevel\levelnfc4{\leveltext\'02\'00);}}\listid1}})"
                                 R"({\*\listoverridetable{\listoverride\listid1\ls1}})";
        // A \par directly after another \par yields an empty line.
        QTest::newRow("paragraphs") << QByteArray(R"({\rtf1 one\par two\par\par three})")
                                    << QStringList{"one", "two", "", "three"};
        QTest::newRow("line break starts a line") << QByteArray(R"({\rtf1 a\line b\par})") << QStringList{"a", "b"};
        // Old-style \pn bullet paragraphs turn into a "•" and a tab before the text.
        QTest::newRow("bullets") << QByteArray(R"({\rtf1{\*\pn\pnlvlblt{\pntxtb\'b7}}x\par y\par})")
                                 << QStringList{QString::fromUtf16(u"•\tx"), QString::fromUtf16(u"•\ty")};
        QTest::newRow("letters") << QByteArray("{\\rtf1" + lists + R"(\ls1 x\par\ls1 y\par})")
                                 << QStringList{"a)\tx", "b)\ty"};
        // \pnstart9 starts counting at 9, so three paragraphs become 9, 10 and 11, each followed
        // by ".".
        QTest::newRow("numbers from a start")
            << QByteArray(R"({\rtf1{\*\pn\pnlvlbody\pndec\pnstart9{\pntxta .}}x\par y\par z\par})")
            << QStringList{"9.\tx", "10.\ty", "11.\tz"};
        // Cells are joined by tabs and a \par inside a cell becomes a space: the first row's cells
        // "a", "b\par c" and "" give "a\tb c\t", and "d", "e\tab f", "g" give "d\te f\tg".
        QTest::newRow("table rows with tabs")
            << QByteArray(
                   R"({\rtf1 before\par\trowd\cellx1\cellx2\cellx3\intbl a\cell b\par c\cell\cell\row\intbl d\cell e\tab f\cell g\cell\row\pard after})")
            << QStringList{"before", "a\tb c\t", "d\te f\tg", "after"};
        // Both the \v group and the \pict group are dropped, so "a", "b" and "c" run together.
        QTest::newRow("hidden text and pictures left out")
            << QByteArray(R"({\rtf1 a{\v hidden}b{\pict\wmetafile8 0100}c\par})") << QStringList{"abc"};
    }
    void readerText()
    {
        QFETCH(QByteArray, input);
        QFETCH(QStringList, lines);
        QTextDocument doc;
        QVERIFY(RtfReader::read(input, &doc).ok());
        QCOMPARE(PlainText::lines(doc), lines);
    }

    // --- files by extension -----------------------------------------------------------------------

    void formatByExtension_data()
    {
        // Only the suffix of the final path part counts, compared without regard to case, so "rtf"
        // and "x.rtf/readme" are unknown.
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("format");
        QTest::newRow("rtf") << "a/b.rtf" << int(DocumentFormat::Rtf);
        QTest::newRow("RTF") << "B.RTF" << int(DocumentFormat::Rtf);
        QTest::newRow("txt") << "b.Txt" << int(DocumentFormat::PlainText);
        QTest::newRow("htm") << "b.HTM" << int(DocumentFormat::Html);
        QTest::newRow("html") << "b.html" << int(DocumentFormat::Html);
        QTest::newRow("doc") << "b.doc" << int(DocumentFormat::Unknown);
        QTest::newRow("none") << "rtf" << int(DocumentFormat::Unknown);
        QTest::newRow("rtf in the folder only") << "x.rtf/readme" << int(DocumentFormat::Unknown);
    }
    void formatByExtension()
    {
        QFETCH(QString, path);
        QFETCH(int, format);
        QCOMPARE(int(documentFormatFor(path)), format);
    }

    // On every failure the document keeps its text "kept" and the message names the path.
    void loadFailures_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("status");
        QTest::newRow("missing") << "missing.rtf" << QByteArray() << int(DocumentResult::Status::FileMissing);
        QTest::newRow("not RTF") << "plain.rtf" << QByteArray("just text") << int(DocumentResult::Status::NotRtf);
        QTest::newRow("unknown type") << "a.doc" << QByteArray("{\\rtf1 x}")
                                      << int(DocumentResult::Status::UnknownFormat);
    }
    void loadFailures()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(int, status);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        // The "missing" row has empty content, so no file is written for it.
        if (!content.isEmpty())
            QVERIFY(writeBytes(path, content));
        QTextDocument doc;
        doc.setPlainText(QStringLiteral("kept"));
        const DocumentResult result = DocumentFiles::load(path, &doc);
        QCOMPARE(int(result.status), status);
        QCOMPARE(doc.toPlainText(), QStringLiteral("kept"));
        QVERIFY(result.message().contains(path));
        if (result.status == DocumentResult::Status::FileMissing)
            QCOMPARE(result.message(), QStringLiteral("Could not find the file:\r\n") + path);
    }

    // A save into a folder that does not exist must fail with a reason and create nothing, and a
    // ".docx" name is refused as an unknown format.
    void saveFailureLeavesNoFile()
    {
        QTemporaryDir dir;
        QTextDocument doc;
        doc.setPlainText(QStringLiteral("x"));
        const QString path = dir.filePath("no/such/folder/a.rtf");
        const DocumentResult result = DocumentFiles::save(doc, path);
        QCOMPARE(result.status, DocumentResult::Status::WriteFailed);
        QVERIFY(!result.reason.isEmpty());
        QVERIFY(!QFile::exists(path));
        QCOMPARE(DocumentFiles::save(doc, dir.filePath("a.docx")).status, DocumentResult::Status::UnknownFormat);
    }

    void saveReplacesWholeFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("a.rtf");
        // A 100000-byte file of 'x' stands in the way, so leftover bytes would show if the save
        // only overwrote the start.
        QVERIFY(writeBytes(path, QByteArray(100000, 'x')));
        QTextDocument doc;
        doc.setPlainText(QStringLiteral("short"));
        QVERIFY(DocumentFiles::save(doc, path).ok());
        const QByteArray saved = fileBytes(path);
        QVERIFY(saved.startsWith("{\\rtf1"));
        QVERIFY(!saved.contains("xxxx"));
        // Only a.rtf remains, so the save leaves no temporary or backup file beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"a.rtf"});
    }

    // --- HTML -------------------------------------------------------------------------------------

    void decodeHtml_data()
    {
        // bytes is raw HTML and text is the expected trimmed plain text after decoding.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("declared Windows-1252")
            << QByteArray("<meta charset=\"windows-1252\"><p>Gr\xfc\xdf\x80</p>") << QString::fromUtf16(u"Grüß€");
        QTest::newRow("declared UTF-8") << QByteArray("<meta charset=\"utf-8\"><p>Gr\xc3\xbc\xc3\x9f</p>")
                                        << QString::fromUtf16(u"Grüß");
        QTest::newRow("undeclared UTF-8") << QByteArray("<p>Gr\xc3\xbc\xc3\x9f</p>") << QString::fromUtf16(u"Grüß");
        // Without a declaration, bytes that are not valid UTF-8 are expected to decode as
        // Windows-1252.
        QTest::newRow("undeclared Windows-1252")
            << QByteArray("<!--html--><p>Gr\xfc\xdf \x84x\x93</p>") << QString::fromUtf16(u"Grüß „x“");
        QTest::newRow("byte order mark") << QByteArray("\xef\xbb\xbf<p>\xc3\xbc</p>") << QString::fromUtf16(u"ü");
        // The charset can also come from the content attribute of an http-equiv meta tag.
        QTest::newRow("declared in a content type")
            << QByteArray(
                   "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\"><p>\xcc\xe8\xf0</p>")
            << QString::fromUtf16(u"Мир");
    }
    void decodeHtml()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QTextDocument doc;
        // An empty base URL gives the page no folder, so only the bytes themselves are decoded.
        DocumentFiles::readHtml(bytes, QUrl(), &doc);
        QCOMPARE(doc.toPlainText().trimmed(), text);
    }

    void htmlPageWithPicture()
    {
        QTextDocument doc;
        QVERIFY(DocumentFiles::load(kData + "page.html", &doc).ok());
        QVERIFY(doc.toPlainText().contains(QString::fromUtf16(u"Grüße")));
        const QStringList lines = PlainText::lines(doc);
        QVERIFY(lines.contains(QString::fromUtf16(u"•\teins")));
        QVERIFY(lines.contains(QStringLiteral("A\tB")));
        // The picture beside the page is found through the page's folder.
        const QVariant picture = doc.resource(QTextDocument::ImageResource, QUrl(QStringLiteral("picture.png")));
        QVERIFY(!picture.isNull());

        // Written as RTF, the picture travels inside the file.
        QTemporaryDir dir;
        QVERIFY(DocumentFiles::save(doc, dir.filePath("page.rtf")).ok());
        QTextDocument rtf;
        QVERIFY(DocumentFiles::load(dir.filePath("page.rtf"), &rtf).ok());
        QVERIFY(rtf.toPlainText().contains(QString::fromUtf16(u"Grüße")));
        bool foundPicture = false;
        // Visits every fragment of every block, and for image fragments checks that the embedded
        // bytes decode to a 48 × 32 picture.
        for (QTextBlock b = rtf.begin(); b.isValid(); b = b.next())
            for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it)
                if (it.fragment().charFormat().isImageFormat()) {
                    const QTextImageFormat image = it.fragment().charFormat().toImageFormat();
                    QCOMPARE(QImage::fromData(image.property(TextProperty::PictureData).toByteArray()).size(),
                             QSize(48, 32));
                    foundPicture = true;
                }
        // Fails if the RTF copy holds no image fragment at all.
        QVERIFY(foundPicture);
    }

    void htmlWrittenWithPicturesInside()
    {
        QTextDocument doc;
        QVERIFY(RtfReader::read(fileBytes(kData + "word2003.rtf"), &doc).ok());
        QTemporaryDir dir;
        const QString path = dir.filePath("out.html");
        QVERIFY(DocumentFiles::save(doc, path).ok());
        const QByteArray html = fileBytes(path);
        // The picture is embedded as a data URL whose base64 matches picture.png byte for byte,
        // and the link target is kept as written.
        QVERIFY(html.contains("data:image/png;base64," + fileBytes(kData + "picture.png").toBase64()));
        QVERIFY(html.contains("http://www.example.com/page.html"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"out.html"}); // no side files

        QTextDocument back;
        // Reading the written HTML back must restore the text and the table row.
        QVERIFY(DocumentFiles::load(path, &back).ok());
        QVERIFY(back.toPlainText().contains(QStringLiteral("Plants turn light into sugar.")));
        QVERIFY(PlainText::lines(back).contains(QStringLiteral("Gas\tShare")));
    }

    void htmlPicturesOnlyFromThePagesFolder_data()
    {
        QTest::addColumn<QString>("name");
        // loaded tells whether the picture may end up in the document.
        QTest::addColumn<bool>("loaded");
        QTest::newRow("beside the page") << "blue.png" << true;
        QTest::newRow("in a subfolder") << "sub/green.png" << true;
        QTest::newRow("link to a picture beside it") << "inner.png" << true;
        // A data URL carries its bytes inside the page, so it is allowed.
        QTest::newRow("data URL") << QString("data:image/png;base64," + pngBytes(Qt::blue).toBase64()) << true;
        QTest::newRow("stepping out") << "../elsewhere/red.png" << false;
        QTest::newRow("absolute path") << "@/elsewhere/red.png" << false;
        QTest::newRow("file URL") << "file://@/elsewhere/red.png" << false;
        QTest::newRow("link leading out") << "away.png" << false;
        QTest::newRow("larger than a picture may be") << "big.png" << false;
        QTest::newRow("pipe") << "pipe.png" << false;
        // An absolute device path lies outside the page's folder.
        QTest::newRow("device") << "/dev/zero" << false;
    }
    void htmlPicturesOnlyFromThePagesFolder()
    {
        QFETCH(QString, name);
        QFETCH(bool, loaded);
        PageFolders folders;
        // The expanded name is used both in the page and when asking pictureLoaded.
        name = folders.at(name);
        const QString page = folders.writePage("<p>x<img src=\"" + name + "\"></p>");
        // A reader that waits on the pipe gets a red picture after a while instead of waiting for ever.
        const PipeWatchdog watchdog(folders.page + "pipe.png", 3000, pngBytes(Qt::red));
        QTextDocument doc;
        QVERIFY(DocumentFiles::load(page, &doc).ok());
        QCOMPARE(pictureLoaded(doc, name), loaded);
        // The test expects the watchdog not to report that the load blocked on the pipe.
        QVERIFY(!watchdog.blocked());
        // Written as a page of its own, only what was allowed travels along.
        const QByteArray html = DocumentFiles::writeHtml(doc);
        // Red bytes must never appear, and a data URL appears exactly when the picture was
        // allowed.
        QVERIFY(!html.contains(pngBytes(Qt::red).toBase64()));
        QCOMPARE(html.contains("data:image/png;base64,"), loaded);
    }

    void htmlStyleSheetsAndBackgroundsOnlyFromThePagesFolder()
    {
        PageFolders folders;
        // The table background steps out of the folder and the style sheet is an absolute path
        // outside it; only the paragraph's blue.png background is inside.
        const QString page =
            folders.writePage("<table background=\"../elsewhere/red.png\"><tr><td>cell</td></tr></table>"
                              "<p style=\"background-image: url(blue.png)\">text</p>",
                              "<link rel=\"stylesheet\" type=\"text/css\" href=\"@/elsewhere/red.css\">");
        QTextDocument doc;
        QVERIFY(DocumentFiles::load(page, &doc).ok());
        const QTextCursor text = doc.find(QStringLiteral("text"));
        QVERIFY(!text.isNull());
        // Text that is not red shows that the outside style sheet was not applied.
        QVERIFY(text.charFormat().foreground().color() != QColor(Qt::red));
        QVERIFY(!pictureLoaded(doc, "../elsewhere/red.png"));
        QVERIFY(pictureLoaded(doc, "blue.png"));
    }

    void htmlOfManyPicturesInOneParagraph()
    {
        // Side by side in one paragraph, as a page of small symbols has them: each is embedded once,
        // in its place.
        QByteArray rtf = "{\\rtf1\\ansi ";
        QList<QByteArray> pictures;
        // Colours (i % 256, i / 256, 100) keep all 300 pictures distinct; for example i = 257
        // gives (1, 1, 100).
        for (int i = 0; i < 300; ++i) {
            pictures << pngBytes(QColor(i % 256, i / 256, 100), QSize(2, 2));
            // The PNG bytes go into the RTF as hex picture data.
            rtf += "{\\pict\\pngblip\\picw2\\pich2 " + pictures.last().toHex() + "} ";
        }
        rtf += "\\par}";
        QTextDocument doc;
        QVERIFY(RtfReader::read(rtf, &doc).ok());
        // Each picture is one object replacement character in the single paragraph.
        QCOMPARE(doc.firstBlock().text().count(QChar::ObjectReplacementCharacter), 300);
        // The document's own HTML is kept to prove below that writeHtml leaves the document
        // unchanged.
        const QString before = doc.toHtml();
        const QByteArray html = DocumentFiles::writeHtml(doc);
        qsizetype at = 0;
        for (const QByteArray &picture : pictures) {
            // The search starts where the previous picture was found, so the pictures must appear
            // in order, and the closing quote rules out a match on a mere prefix.
            at = html.indexOf("data:image/png;base64," + picture.toBase64() + '"', at);
            QVERIFY(at > 0);
        }
        // Exactly 300 img tags means no picture was written twice.
        QCOMPARE(html.count("<img "), 300);
        QCOMPARE(doc.toHtml(), before);
    }

    // --- examora-cli rtf convert ------------------------------------------------------------------

    void cliConverts_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("output");
        // The test reloads the output and expects this line among its plain-text lines.
        QTest::addColumn<QString>("expected"); // a line of the text form of the result
        QTest::newRow("rtf to txt") << "word2003.rtf"
                                    << "out.txt"
                                    << "IV.\tFourth";
        QTest::newRow("rtf to html") << "libreoffice.rtf"
                                     << "out.html"
                                     << "Kiwi\tgr\u00fcn";
        QTest::newRow("rtf to htm") << "wordpad.rtf"
                                    << "out.HTM"
                                    << "2.\tZwei";
        QTest::newRow("rtf to rtf") << "wordpad.rtf"
                                    << "out.rtf"
                                    << "Das ist kursiv, unterstrichen und rot.";
        QTest::newRow("txt to rtf") << "notes.txt"
                                    << "out.rtf"
                                    << "Ende ohne Zeilenende";
        QTest::newRow("txt to html") << "notes.txt"
                                     << "out.html"
                                     << "Notizen f\u00fcr Montag";
        QTest::newRow("html to rtf") << "page.html"
                                     << "out.rtf"
                                     << "A\tB";
        QTest::newRow("html to txt") << "page.html"
                                     << "out.txt"
                                     << "\u2022\teins";
    }
    void cliConverts()
    {
        QFETCH(QString, input);
        QFETCH(QString, output);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const QString out = dir.filePath(output);
        // The arguments are "convert", the input path and the output path.
        const Run run = runCli({QStringLiteral("convert"), kData + input, out});
        // A successful run must write nothing at all to standard error.
        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);
        QTextDocument doc;
        QVERIFY(DocumentFiles::load(out, &doc).ok());
        const QStringList lines = PlainText::lines(doc);
        QVERIFY2(lines.contains(expected), qPrintable(lines.join(u'\n')));
        // For text output every '\n' must be part of a CR LF pair, and no doubled CR may appear.
        if (documentFormatFor(out) == DocumentFormat::PlainText) {
            const QByteArray bytes = fileBytes(out);
            QVERIFY(bytes.endsWith("\r\n"));
            QVERIFY(!bytes.contains("\r\r") && bytes.count('\n') == bytes.count("\r\n"));
        }
    }

    void cliConvertsAHostilePage_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("picture elsewhere") << "@/elsewhere/red.png";
        QTest::newRow("link leading out") << "away.png";
        QTest::newRow("pipe") << "pipe.png";
        QTest::newRow("device") << "/dev/zero";
    }
    void cliConvertsAHostilePage()
    {
        QFETCH(QString, name);
        PageFolders folders;
        const QString page = folders.writePage("<p>before<img src=\"" + folders.at(name) + "\">after</p>");
        const PipeWatchdog watchdog(folders.page + "pipe.png", 3000, pngBytes(Qt::red));
        // The output goes in the temporary folder's root, outside the page's folder.
        const QString out = folders.dir.filePath("out.html");
        const Run run = runCli({QStringLiteral("convert"), page, out});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(!watchdog.blocked());
        const QByteArray html = fileBytes(out);
        QVERIFY(html.contains("after"));
        QVERIFY(!html.contains(pngBytes(Qt::red).toBase64()));
        // No picture of any kind may be embedded, yet the text after the img still comes through.
        QVERIFY(!html.contains("data:image/"));
    }

    // Compares the whole text output byte for byte, covering list markers, table cells joined by
    // tabs, the footnote number after its sentence, blank lines around the second page and the
    // footnote text at the end.
    void cliTextIsWhatAReaderSees()
    {
        QTemporaryDir dir;
        const QString out = dir.filePath("word.txt");
        QCOMPARE(runCli({QStringLiteral("convert"), kData + "word2003.rtf", out}).exitCode, 0);
        // The Greek letters do not fit Windows-1252: the whole file is UTF-8 behind its byte order mark.
        const QByteArray expected = "\xef\xbb\xbfPhotosynthesis\r\n"
                                    "Plants turn light into sugar.1\r\n"
                                    "\xe2\x80\xa2\tWater\r\n"
                                    "o\tfrom the roots\r\n"
                                    "\xe2\x80\xa2\tCarbon dioxide\r\n"
                                    "a)\tLeaves\r\n"
                                    "b)\tStems\r\n"
                                    "IV.\tFourth\r\n"
                                    "See the example page or the summary.\r\n"
                                    "Gas\tShare\r\n"
                                    "Oxygen\t21 %\r\n"
                                    "Greek: \xce\xb1\xce\xb2\xce\xb3, symbols: \xce\xb1\xce\xb2\xce\xb3, fixed text\r\n"
                                    "\r\n"
                                    "Second page\r\n"
                                    "\r\n"
                                    "1 Footnote text.\r\n";
        QCOMPARE(fileBytes(out), expected);
    }

    void cliErrors_data()
    {
        // args are passed after "rtf", and "@" in args and message stands for the temporary
        // folder.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing input") << QStringList{"convert", "@/missing.rtf", "@/out.txt"}
                                       << "Could not find the file:\n@/missing.rtf";
        QTest::newRow("not RTF") << QStringList{"convert", "@/plain.rtf", "@/out.txt"} << "not an RTF document";
        QTest::newRow("unknown input type")
            << QStringList{"convert", "@/a.doc", "@/out.txt"} << "unknown document type";
        QTest::newRow("unknown output type")
            << QStringList{"convert", "@/plain.txt", "@/out.pdf"} << "unknown document type";
        QTest::newRow("cannot write") << QStringList{"convert", "@/plain.txt", "@/no/folder/out.rtf"}
                                      << "Cannot write @/no/folder/out.rtf";
        // With no arguments the program sees only "rtf" and must print its usage.
        QTest::newRow("no arguments") << QStringList{} << "usage: examora-cli rtf convert IN OUT";
        QTest::newRow("unknown command") << QStringList{"show", "@/plain.txt"} << "usage:";
        QTest::newRow("too many arguments") << QStringList{"convert", "@/plain.txt", "@/a.rtf", "@/b.rtf"} << "usage:";
    }
    // Every error row must end with exit code 2, print the expected message and leave the folder
    // exactly as it was.
    void cliErrors()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        QTemporaryDir dir;
        // plain.rtf is not RTF, plain.txt is valid input, and a.doc holds RTF under an unknown
        // extension.
        QVERIFY(writeBytes(dir.filePath("plain.rtf"), "just text"));
        QVERIFY(writeBytes(dir.filePath("plain.txt"), "just text"));
        QVERIFY(writeBytes(dir.filePath("a.doc"), "{\\rtf1 x}"));
        for (QString &arg : args)
            arg.replace(u'@', dir.path());
        message.replace(u'@', dir.path());
        // The file list taken before the run shows whether anything, even a partial output, was
        // written.
        const QStringList before = QDir(dir.path()).entryList(QDir::Files);
        const Run run = runCli(args);
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), before); // nothing written
    }
};

// Generates main for the test class; the moc output is included next because the Q_OBJECT class is
// defined in this source file.
QTEST_MAIN(TestRichTextFiles)
#include "test_richtext_files.moc"
