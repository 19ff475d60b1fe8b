// Reading and writing a generated 1 MB RTF document with mixed formats, lists, tables and a picture.

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextDocument>
#include <benchmark/benchmark.h>

#include "richtext/core/PlainText.h"
#include "richtext/core/RtfReader.h"
#include "richtext/core/RtfWriter.h"

using namespace examora::richtext;

namespace {

QByteArray pictureHex()
{
    QImage image(160, 120, QImage::Format_RGB32);
    image.fill(QColor(40, 110, 200));
    QPainter painter(&image);
    painter.fillRect(20, 20, 60, 40, QColor(240, 200, 40));
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png.toHex();
}

/** About `size` bytes of RTF as a word processor writes it. */
QByteArray generate(qsizetype size)
{
    QByteArray rtf =
        R"rtf({\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\fswiss\fcharset0 Arial;}{\f1\froman\fcharset0 Times New Roman;}{\f2\fnil\fcharset2 Symbol;}{\f3\froman\fcharset161 Times New Roman Greek;}}
{\colortbl ;\red255\green0\blue0;\red0\green0\blue255;\red255\green255\blue0;\red221\green221\blue221;}
{\*\listtable{\list\listtemplateid1{\listlevel\levelnfc23{\leveltext\'01\u-3913 ?;}{\levelnumbers;}\f2\fi-360\li720}\listid1}{\list\listtemplateid2{\listlevel\levelnfc0{\leveltext\'02\'00.;}{\levelnumbers\'01;}\fi-360\li720}\listid2}}
{\*\listoverridetable{\listoverride\listid1\listoverridecount0\ls1}{\listoverride\listid2\listoverridecount0\ls2}}
\viewkind4\uc1
)rtf";
    rtf += "\\pard\\qc{\\pict\\pngblip\\picwgoal2400\\pichgoal1800\r\n" + pictureHex() + "}\\par\r\n";
    int n = 0;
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
            rtf += "{\\listtext " + QByteArray::number(n % 12 - 3) +
                   ".\\tab}\\pard\\fi-360\\li720\\ls2 Numbered point with a {\\cf1 red} word\\par\r\n";
            break;
        case 6:
            rtf += "\\trowd\\trgaph108\\clbrdrt\\brdrs\\clcbpat4\\cellx3000\\clbrdrt\\brdrs\\cellx6000\\clbrdrt\\brdrs"
                   "\\cellx9000\r\n";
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
    rtf += "}";
    return rtf;
}

const QByteArray &document()
{
    static const QByteArray data = generate(1024 * 1024);
    return data;
}

void readRtf(benchmark::State &state)
{
    const QByteArray &data = document();
    for (auto _ : state) {
        QTextDocument doc;
        RtfReader::read(data, &doc);
        benchmark::DoNotOptimize(doc.characterCount());
    }
    state.SetBytesProcessed(state.iterations() * data.size());
}

void writeRtf(benchmark::State &state)
{
    QTextDocument doc;
    RtfReader::read(document(), &doc);
    qsizetype written = 0;
    for (auto _ : state) {
        const QByteArray out = RtfWriter::write(doc);
        written = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * written);
}

void plainText(benchmark::State &state)
{
    QTextDocument doc;
    RtfReader::read(document(), &doc);
    for (auto _ : state)
        benchmark::DoNotOptimize(PlainText::write(doc).size());
}

} // namespace

BENCHMARK(readRtf)->Unit(benchmark::kMillisecond)->Repetitions(7)->DisplayAggregatesOnly();
BENCHMARK(writeRtf)->Unit(benchmark::kMillisecond)->Repetitions(7)->DisplayAggregatesOnly();
BENCHMARK(plainText)->Unit(benchmark::kMillisecond)->Repetitions(7)->DisplayAggregatesOnly();

int main(int argc, char **argv)
{
    // Documents need fonts, and fonts need a GUI application; no window is ever shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
