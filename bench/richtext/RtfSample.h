/*
 * Builds an RTF byte array for the benchmarks. It starts with a fixed header holding font, colour
 * and list tables, adds one embedded PNG picture, then appends content chunks until the size
 * target is reached. The kind of chunk cycles with a counter taken modulo 12. Each cycle of twelve
 * gives one chapter heading, three bulleted items, two numbered points, one eight-row table and
 * five formatted paragraphs. The output depends only on the size asked for.
 */
#pragma once

// A generated RTF document as a word processor writes it: mixed formats, lists, tables and a picture.
// The reader and the editor benchmarks share it.

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPainter>

namespace examora::bench {

// Draws a 160 by 120 blue image with a yellow rectangle, encodes it as PNG in memory and returns
// it as hex digits, the form RTF picture data takes; the hex text is twice the PNG's byte length.
inline QByteArray pictureHex()
{
    QImage image(160, 120, QImage::Format_RGB32);
    image.fill(QColor(40, 110, 200));
    QPainter painter(&image);
    painter.fillRect(20, 20, 60, 40, QColor(240, 200, 40));
    // The painter must be ended before the image is saved, so that the drawing is complete in the
    // saved PNG.
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png.toHex();
}

/** About `size` bytes of RTF as a word processor writes it. */
inline QByteArray generateRtf(qsizetype size)
{
    // The header leaves the outer group open; the closing brace is appended once all chunks are
    // written.
    QByteArray rtf =
        R"rtf({\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\fswiss\fcharset0 Arial;}{\f1\froman\fcharset0 Times New Roman;}{\f2\fnil\fcharset2 Symbol;}{\f3\froman\fcharset161 Times New Roman Greek;}}
{\colortbl ;\red255\green0\blue0;\red0\green0\blue255;\red255\green255\blue0;\red221\green221\blue221;}
{\*\listtable{\list\listtemplateid1{\listlevel\levelnfc23{\leveltext\'01\u-3913 ?;}{\levelnumbers;}\f2\fi-360\li720}\listid1}{\list\listtemplateid2{\listlevel\levelnfc0{\leveltext\'02\'00.;}{\levelnumbers\'01;}\fi-360\li720}\listid2}}
{\*\listoverridetable{\listoverride\listid1\listoverridecount0\ls1}{\listoverride\listid2\listoverridecount0\ls2}}
\viewkind4\uc1
)rtf";
    // A centred paragraph holding the picture, written before any chunk, so even a tiny size
    // target gets header and picture.
    rtf += "\\pard\\qc{\\pict\\pngblip\\picwgoal2400\\pichgoal1800\r\n" + pictureHex() + "}\\par\r\n";
    int n = 0;
    // The size is checked only before each chunk is appended, so the result can overshoot the
    // target by up to one chunk, the table being the largest; a target below header plus picture
    // adds no chunk at all.
    while (rtf.size() < size) {
        ++n;
        switch (n % 12) {
        case 0:
            rtf += "\\pard\\qc\\sb240\\sa120{\\f0\\fs32\\b Chapter " + QByteArray::number(n) + "}\\par\r\n";
            break;
        case 1:
        case 2:
        case 3:
            rtf += "{\\listtext\\f2\\'b7\\tab}\\pard\\fi-360\\li720\\ls1 Item with {\\b bold} and {\\i italic} words, "
                   "caf\\'e9 and \\u945?\\u946? in a list\\par\r\n";
            break;
        case 4:
        case 5:
            // n % 12 - 3 yields 1 for case 4 and 2 for case 5, the numbers shown in the list text.
            rtf += "{\\listtext " + QByteArray::number(n % 12 - 3) +
                   ".\\tab}\\pard\\fi-360\\li720\\ls2 Numbered point with a {\\cf1 red} word\\par\r\n";
            break;
        case 6:
            rtf += "\\trowd\\trgaph108\\clbrdrt\\brdrs\\clcbpat4\\cellx3000\\clbrdrt\\brdrs\\cellx6000\\clbrdrt\\brdrs"
                   "\\cellx9000\r\n";
            // Eight rows of three cells; the second cell holds r * 7 in bold, so row 3 shows 21.
            for (int r = 0; r < 8; ++r)
                rtf += "\\pard\\intbl Cell " + QByteArray::number(r) + "a\\cell {\\b " + QByteArray::number(r * 7) +
                       "}\\cell {\\i note}\\cell\\row\r\n";
            rtf += "\\pard\r\n";
            break;
        default:
            rtf += "\\pard\\qj\\li360\\sa120\\sl276\\slmult1 {\\f1\\fs24 The quick brown fox jumps over the lazy "
                   "dog. }{\\f1\\fs24\\b Bold text}{\\f1\\fs24  and }{\\f1\\fs24\\i\\cf2 blue italic}{\\f1\\fs24  "
                   "and }{\\f1\\fs24\\ul underlined}{\\f1\\fs24  with }{\\f3 \\'e1\\'e2\\'e3}{\\f1\\fs24 , "
                   "\\highlight3 marked\\highlight0  and x\\super 2\\nosupersub  and more plain words that fill a "
                   "line or two of an ordinary explanation document.}\\par\r\n";
            break;
        }
    }
    // Closes the group opened by the header's first brace.
    rtf += "}";
    return rtf;
}

} // namespace examora::bench
