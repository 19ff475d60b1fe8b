/*
 * Checks RtfWriter against RtfReader. RTF from sample files and hand-written snippets is read into
 * a QTextDocument, written out, and read again, and the two documents' dumps must match. Other
 * cases build documents directly through QTextCursor and look for exact byte sequences in the
 * output. These cover character escaping, the Symbol font, the font table, page breaks, kept
 * picture bytes and a document built the way the editor builds one. The last case hands a written
 * file to LibreOffice when it is installed and skips otherwise.
 */
#include <QBuffer>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>

#include "DocumentDump.h"
#include "TestPaths.h"
#include "richtext/core/RtfReader.h"
#include "richtext/core/RtfWriter.h"
#include "richtext/core/TextProperties.h"

using namespace examora::richtext;
using namespace examora::richtext::test;

namespace {

// Folder holding the RTF samples and picture.png; the trailing slash lets file names be appended
// directly.
const QString kData = QStringLiteral(EXAMORA_TEST_DATA_DIR "/richtext/");

// Wraps an RTF body in a full document whose font table defines f0 to f5 and whose colour table
// starts with the empty auto entry, so \cf1 is the first listed colour and \highlight3 and
// \clcbpat4 are the third and fourth. The rows' \fN and colour indexes rely on these entries, and
// the document's closing brace is added here rather than in each body.
QByteArray rtf(const QByteArray &body)
{
    return R"rtf({\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\fswiss\fcharset0 Arial;}{\f1\froman\fcharset0 Times New Roman;}{\f2\fnil\fcharset2 Symbol;}{\f3\fcharset161 Arial Greek;}{\f4\fcharset128 MS Mincho;}{\f5\fcharset2 Wingdings;}}{\colortbl ;\red255\green0\blue0;\red0\green0\blue255;\red255\green255\blue0;\red200\green200\blue200;}
)rtf" + body +
           "}";
}

// The sample PNG's bytes, used to build the pictures row and to compare against what the writer
// produces from the Word 2003 sample.
QByteArray pngBytes()
{
    return fileBytes(kData + "picture.png");
}

} // namespace

class TestRtfWriter : public QObject
{
    Q_OBJECT

private slots:
    // Rows for roundTrip and, through outputIsAscii_data, for outputIsAscii: three saved sample
    // files, then snippets that each exercise one area of RTF.
    void roundTrip_data()
    {
        QTest::addColumn<QByteArray>("input");

        for (const char *file : {"wordpad.rtf", "word2003.rtf", "libreoffice.rtf"})
            QTest::newRow(file) << fileBytes(kData + QLatin1String(file));

        QTest::newRow("character formats") << rtf(
            R"(plain \b bold\b0  \i italic\i0  \ul under\ulnone  \uldash dash\ulnone  \uld dot\ulnone  \ulwave wave\ulnone  \strike struck\strike0  )"
            R"(\f1\fs36 big serif\f0\fs24  \cf1 red\cf0  \highlight3 marked\highlight0  x\super 2\nosupersub  H\sub 2\nosupersub O )"
            R"(\caps caps\caps0  \scaps small\scaps0  \v hidden\v0  \protect locked\protect0  \disabled grey\disabled0 \par)");
        QTest::newRow("paragraph formats") << rtf(
            R"(\qc centred\par\pard\qr right\par\pard\qj\li720\ri360\fi-360\sb240\sa120 justified\par)"
            R"(\pard\sl360\slmult1 one and a half\par\pard\sl-300\slmult0 exactly\par\pard\sl300\slmult0 at least\par)"
            R"(\pard\tx720\tqr\tx5760\tqc\tx3000\tqdec\tx4500 a\tab b\tab c\par\pard\pagebb new page\par\pard\rtlpar backwards\par)");
        QTest::newRow("empty paragraphs with sizes") << rtf(R"(\fs48\par\fs20\par\par x)");
        QTest::newRow("line breaks and special characters")
            << rtf(R"(a\line b\tab c\~d\-e\_f \{\}\\ \emdash\endash\lquote\rquote\ldblquote\rdblquote\bullet\par)");
        QTest::newRow("old style lists") << rtf(
            R"({\*\pn\pnlvlblt{\pntxtb\'b7}}\fi-360\li720 dot\par\pard\par{\*\pn\pnlvlbody\pnlcltr\pnstart3{\pntxtb (}{\pntxta )}}\li1080 c\par d\par)");
        QTest::newRow("Word lists at levels") << rtf(
            R"({\*\listtable{\list{\listlevel\levelnfc0{\leveltext\'02\'00.;}}{\listlevel\levelnfc2\levelstartat2{\leveltext\'02\'01);}}{\listlevel\levelnfc23{\leveltext\'01\u9642 ?;}}\listid7}}{\*\listoverridetable{\listoverride\listid7\ls1}})"
            R"(\ls1 one\par\ls1\ilvl1 sub\par\ls1\ilvl1 sub two\par\ls1\ilvl2 square\par\ls1\ilvl0 two\par)");
        QTest::newRow("tables") << rtf(
            R"(\trowd\trleft0\clbrdrt\brdrs\clcbpat4\cellx1500\clbrdrt\brdrs\cellx4000\intbl head\cell {\b bold}\cell\row)"
            R"(\trowd\cellx1500\cellx4000\intbl two\par lines\cell \cell\row\pard between\par)"
            R"(\trowd\cellx3000\intbl second table\cell\row\pard end\par)");
        QTest::newRow("table first and last") << rtf(R"(\trowd\cellx3000\intbl only\cell\row)");
        QTest::newRow("nested tables") << rtf(
            R"(\trowd\cellx3000\cellx6000\pard\intbl before\par\pard\intbl\itap2 in1\nestcell in2\nestcell{\*\nesttableprops\trowd\cellx1000\cellx2500\nestrow}{\nonesttables\par}\pard\intbl after\cell right\cell\row\pard tail\par)");
        QTest::newRow("pictures") << rtf(
            "{\\pict\\pngblip\\picwgoal720\\pichgoal480 " + pngBytes().toHex() +
            "} and {\\pict\\wmetafile8\\picw1270\\pich847\\picwgoal600\\pichgoal400 0100090000031e}"
            " and {\\object\\objemb\\objw900\\objh600{\\*\\objclass Paint.Picture}{\\*\\objdata 0105}}\\par");
        QTest::newRow("links") << rtf(
            R"({\field{\*\fldinst HYPERLINK "http://example.com/?a=1&b=2"}{\fldrslt {\ul\cf2 site}}} and )"
            R"({\field{\*\fldinst HYPERLINK \\l "part"}{\fldrslt inner}} and )"
            R"({\field{\*\fldinst HYPERLINK "C:\\\\My \\"Docs\\"\\\\a.rtf"}{\fldrslt file}}\par)");
        QTest::newRow("code pages and Unicode") << rtf(
            R"(\f3 \'e1\'e2\'e3\f0  \f2 abgpW\'b3\f0  \f4 \'82\'a0\f0  \u-10179?\u-8704? \u20013? caf\'e9 \'80\f5 J\par)");
        // A document with no font table, colour table or text, so the writer must produce a valid
        // file from nothing.
        QTest::newRow("empty document") << QByteArray(R"({\rtf1})");
    }
    // Read, write, read again. The first read only has to succeed, while the written bytes must
    // also come back with complete set. The dumps compare the second document with the first, not
    // with the input bytes, so the writer is held only to what the first read produced.
    void roundTrip()
    {
        QFETCH(QByteArray, input);
        QTextDocument first;
        QVERIFY(RtfReader::read(input, &first).ok());
        const QByteArray written = RtfWriter::write(first);
        QTextDocument second;
        const RtfReadResult again = RtfReader::read(written, &second);
        QVERIFY(again.ok());
        QVERIFY(again.complete);
        QCOMPARE(dump(second), dump(first));
        // Writing what was read back gives the same bytes: nothing drifts from save to save.
        QCOMPARE(RtfWriter::write(second), written);
    }

    // Reuses every roundTrip row, so each input is also checked for plain ASCII output.
    void outputIsAscii_data() { roundTrip_data(); }
    void outputIsAscii()
    {
        QFETCH(QByteArray, input);
        QTextDocument doc;
        QVERIFY(RtfReader::read(input, &doc).ok());
        const QByteArray written = RtfWriter::write(doc);
        for (const char c : written)
            QVERIFY(uchar(c) < 0x80);
        // The header is the same for every input, the empty document included.
        QVERIFY(written.startsWith("{\\rtf1\\ansi\\ansicpg1252\\deff0"));
        QVERIFY(written.trimmed().endsWith('}'));
    }

    void characters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("ASCII") << "plain" << QByteArray("plain");
        QTest::newRow("RTF's own characters") << "a\\b{c}" << QByteArray("a\\\\b\\{c\\}");
        QTest::newRow("Latin-1 as hex") << QString::fromUtf16(u"café") << QByteArray("caf\\'e9");
        QTest::newRow("Windows-1252 extras as hex") << QString::fromUtf16(u"€„“") << QByteArray("\\'80\\'84\\'93");
        QTest::newRow("Greek as \\u") << QString::fromUtf16(u"αβ") << QByteArray("\\u945?\\u946?");
        QTest::newRow("above 32767 negative") << QString::fromUtf16(u"\uF0B7\uFFFD") << QByteArray("\\u-3913?\\u-3?");
        QTest::newRow("surrogate pair as two") << QString::fromUtf16(u"😀") << QByteArray("\\u-10179?\\u-8704?");
        QTest::newRow("CJK") << QString::fromUtf16(u"中") << QByteArray("\\u20013?");
        // Control words end at a space, so a tab becomes "\tab " and the following letter is not
        // read as part of the word.
        QTest::newRow("tab") << "a\tb" << QByteArray("a\\tab b");
        QTest::newRow("line break") << QString::fromUtf16(u"a\u2028b") << QByteArray("a\\line b");
        QTest::newRow("no-break space, soft and hard hyphen")
            << QString::fromUtf16(u"a\u00A0b\u00ADc\u2011d") << QByteArray("a\\~b\\-c\\_d");
    }
    // Uses contains rather than equality because the fragment sits inside the header and
    // formatting groups; on failure the whole output is printed. Reading the output back must give
    // the original string as the first block's text.
    void characters()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, expected);
        QTextDocument doc;
        QTextCursor(&doc).insertText(text);
        const QByteArray written = RtfWriter::write(doc);
        QVERIFY2(written.contains(expected), written.constData());
        QTextDocument back;
        QVERIFY(RtfReader::read(written, &back).ok());
        QCOMPARE(back.begin().text(), text);
    }

    void symbolFontWrittenAsItsBytes()
    {
        // Readers without Unicode see the Symbol font's letters; ours turns them back into Greek.
        QTextDocument doc;
        QTextCharFormat symbol;
        symbol.setFontFamilies({QStringLiteral("Symbol")});
        QTextCursor(&doc).insertText(QString::fromUtf16(u"αβ≥a"), symbol);
        const QByteArray written = RtfWriter::write(doc);
        QVERIFY2(written.contains("ab\\'b3\\u97?"), written.constData());
        QVERIFY(written.contains("\\fcharset2 Symbol;"));
        QTextDocument back;
        QVERIFY(RtfReader::read(written, &back).ok());
        QCOMPARE(back.begin().text(), QString::fromUtf16(u"αβ≥a"));
    }

    void fontTableStartsWithTheDefaultFont()
    {
        QTextDocument doc;
        doc.setDefaultFont(QFont(QStringLiteral("Verdana"), 10));
        QTextCharFormat greek;
        greek.setFontFamilies({QString::fromUtf16(u"Ελληνικά")});
        QTextCursor cursor(&doc);
        cursor.insertText(QStringLiteral("a"));
        cursor.insertText(QStringLiteral("b"), greek);
        const QByteArray written = RtfWriter::write(doc);
        QVERIFY2(written.contains("{\\fonttbl{\\f0\\fnil\\fcharset0 Verdana;}{\\f1\\fnil\\fcharset0 "
                                  "\\u917?\\u955?\\u955?\\u951?\\u957?\\u953?\\u954?\\u940?;}}"),
                 written.constData());
        // Text in the default size of 10 points is written with its size, as RTF assumes 12.
        QVERIFY(written.contains("{\\fs20 a}"));
        QTextDocument back;
        QVERIFY(RtfReader::read(written, &back).ok());
        QCOMPARE(formatAt(back, "b").fontFamilies().toStringList().value(0), QString::fromUtf16(u"Ελληνικά"));
        QCOMPARE(formatAt(back, "a").fontFamilies().toStringList().value(0), QStringLiteral("Verdana"));
        QCOMPARE(formatAt(back, "a").fontPointSize(), 10.0);
    }

    // The writer expresses a break after the first paragraph as a break before the second. Reading
    // back must therefore give AlwaysBefore on the last block, "two", and still exactly two
    // paragraphs.
    void pageBreakAfterBecomesBreakBeforeTheNext()
    {
        QTextDocument doc;
        QTextCursor cursor(&doc);
        cursor.insertText(QStringLiteral("one"));
        QTextBlockFormat after;
        after.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysAfter);
        cursor.setBlockFormat(after);
        cursor.insertBlock(QTextBlockFormat());
        cursor.insertText(QStringLiteral("two"));
        QTextDocument back;
        QVERIFY(RtfReader::read(RtfWriter::write(doc), &back).ok());
        QCOMPARE(blockTexts(back), QStringLiteral("one\ntwo"));
        QCOMPARE(back.lastBlock().blockFormat().pageBreakPolicy(), QTextFormat::PageBreak_AlwaysBefore);
    }

    // The first part cuts the wordpad sample's picture group from "{\pict{\*\picprop}" to the
    // first closing brace after \pichgoal, which ends the hex data. The writer's output must
    // contain that slice unchanged. The second part reads the Word 2003 sample and checks that
    // only the PNG is written and that its hex decodes back to picture.png.
    void picturesKeepTheirBytes()
    {
        const QByteArray wordpad = fileBytes(kData + "wordpad.rtf");
        const qsizetype start = wordpad.indexOf("{\\pict{\\*\\picprop}");
        const QByteArray metafile = wordpad.mid(start, wordpad.indexOf('}', wordpad.indexOf("\\pichgoal")) - start + 1);
        // The slice must end with CRLF before the brace, so the cut reached the end of the data
        // and line breaks are part of what is compared.
        QVERIFY(metafile.endsWith("\r\n}"));
        QTextDocument doc;
        QVERIFY(RtfReader::read(wordpad, &doc).ok());
        QVERIFY2(RtfWriter::write(doc).contains(metafile), "the metafile group is written back byte for byte");

        QTextDocument word;
        QVERIFY(RtfReader::read(fileBytes(kData + "word2003.rtf"), &word).ok());
        const QByteArray written = RtfWriter::write(word);
        QVERIFY(written.contains("\\pngblip"));
        QVERIFY(!written.contains("\\wmetafile")); // the alternative for old readers is not needed twice
        // The hex is taken to start on the line after \pngblip's control words and to end at the
        // next brace; CRLFs between hex lines are removed before decoding.
        QByteArray hex = written.mid(written.indexOf("\\pngblip"));
        hex = hex.mid(hex.indexOf("\r\n") + 2);
        hex.truncate(hex.indexOf('}'));
        hex.replace("\r\n", "");
        QCOMPARE(QByteArray::fromHex(hex), pngBytes());
    }

    void documentMadeInTheEditor()
    {
        // A document built the way the editor builds one: formats on the cursor, a list, a table, a
        // picture from a file and a link, none of them ever read from RTF.
        QTextDocument doc;
        // The picture exists only as a document resource under this name, and the image format
        // below refers to it, so the writer has to fetch and encode the image itself.
        doc.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("file:picture.png")),
                        QImage(kData + "picture.png"));
        QTextCursor cursor(&doc);
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        bold.setForeground(QColor(0x11, 0x22, 0x33));
        cursor.insertText(QStringLiteral("Title"), bold);
        QTextBlockFormat centred;
        centred.setAlignment(Qt::AlignHCenter);
        cursor.setBlockFormat(centred);
        cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
        QTextListFormat letters;
        letters.setStyle(QTextListFormat::ListLowerAlpha);
        letters.setNumberSuffix(QStringLiteral(")"));
        cursor.createList(letters);
        cursor.insertText(QStringLiteral("first"));
        cursor.insertBlock();
        cursor.insertText(QStringLiteral("second"));
        cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
        cursor.setBlockFormat(QTextBlockFormat());
        QTextTableFormat tableFormat;
        tableFormat.setBorder(1);
        tableFormat.setColumnWidthConstraints(
            {QTextLength(QTextLength::FixedLength, 100), QTextLength(QTextLength::FixedLength, 60)});
        QTextTable *table = cursor.insertTable(2, 2, tableFormat);
        table->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("A1"));
        table->cellAt(1, 1).firstCursorPosition().insertText(QStringLiteral("B2"));
        // Moves one past the table's last position, so the picture and the text that follows go
        // after the table, not into its last cell.
        cursor.setPosition(table->lastPosition() + 1);
        QTextImageFormat picture;
        picture.setName(QStringLiteral("file:picture.png"));
        picture.setWidth(48);
        picture.setHeight(32);
        cursor.insertImage(picture);
        QTextCharFormat link;
        link.setAnchor(true);
        link.setAnchorHref(QStringLiteral("Knowledge/Cells.rtf"));
        QTextCharFormat hidden;
        hidden.setProperty(TextProperty::Hidden, true);
        cursor.insertText(QStringLiteral(" see "));
        cursor.insertText(QStringLiteral("cells"), link);
        cursor.insertText(QStringLiteral(" secret"), hidden);

        // The built and read-back documents must dump alike, so whatever dump records of the list
        // style and suffix, the table, the picture, the link and the hidden run must survive a
        // first trip through RTF.
        const QByteArray written = RtfWriter::write(doc);
        QTextDocument back;
        QVERIFY(RtfReader::read(written, &back).ok());
        QCOMPARE(dump(back), dump(doc));
        // The picture had no original bytes: it is written as PNG and read back as one.
        QTextBlock last = back.lastBlock();
        const QTextImageFormat image = last.begin().fragment().charFormat().toImageFormat();
        QCOMPARE(image.property(TextProperty::PictureKind).toString(), QStringLiteral("png"));
        // The picture data read back must decode to 48 by 32, the size set on the image format.
        QCOMPARE(QImage::fromData(image.property(TextProperty::PictureData).toByteArray()).size(), QSize(48, 32));
    }

    // Converts the written file to plain text with LibreOffice and looks for four phrases from the
    // Word 2003 sample. The converter's exit status is not checked, only its output file, which is
    // named ours.txt after the input.
    void wordProcessorOpensOurFile()
    {
        // LibreOffice is not installed by default; where it is, it must read back our text.
        const QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
        if (office.isEmpty())
            QSKIP("LibreOffice (soffice) is not installed");
        QTextDocument doc;
        QVERIFY(RtfReader::read(fileBytes(kData + "word2003.rtf"), &doc).ok());
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ours.rtf"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(RtfWriter::write(doc));
        file.close();
        QProcess process;
        process.start(office, {QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("txt:Text"),
                               QStringLiteral("--outdir"), dir.path(), path});
        // Waits at most 120 s for the conversion.
        QVERIFY(process.waitForFinished(120000));
        const QString text = QString::fromUtf8(fileBytes(dir.filePath(QStringLiteral("ours.txt"))));
        for (const char *expected : {"Photosynthesis", "Plants turn light into sugar.", "Carbon dioxide", "Oxygen"})
            QVERIFY2(text.contains(QLatin1String(expected)), expected);
    }
};

QTEST_MAIN(TestRtfWriter)
#include "test_rtf_writer.moc"
