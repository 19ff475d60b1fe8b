// Reading and writing a generated 1 MB RTF document with mixed formats, lists, tables and a picture.

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextDocument>
#include <benchmark/benchmark.h>

#include "RtfSample.h"
#include "richtext/core/PlainText.h"
#include "richtext/core/RtfReader.h"
#include "richtext/core/RtfWriter.h"

using namespace examora::richtext;

namespace {

// Generated on the first call and kept in a function-local static, so every benchmark shares one
// copy and the generation stays out of the timed loops.
const QByteArray &document()
{
    static const QByteArray data = examora::bench::generateRtf(1024 * 1024);
    return data;
}

void readRtf(benchmark::State &state)
{
    const QByteArray &data = document();
    for (auto _ : state) {
        // A fresh document each iteration, so every read starts from an empty document.
        QTextDocument doc;
        RtfReader::read(data, &doc);
        benchmark::DoNotOptimize(doc.characterCount());
    }
    // Reports the input bytes per iteration, which gives read throughput.
    state.SetBytesProcessed(state.iterations() * data.size());
}

void writeRtf(benchmark::State &state)
{
    // The document is read once outside the loop, so only writing is timed.
    QTextDocument doc;
    RtfReader::read(document(), &doc);
    qsizetype written = 0;
    for (auto _ : state) {
        const QByteArray out = RtfWriter::write(doc);
        written = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    // Uses the size of the last output for every iteration, which holds because each pass writes
    // the same document.
    state.SetBytesProcessed(state.iterations() * written);
}

void plainText(benchmark::State &state)
{
    QTextDocument doc;
    RtfReader::read(document(), &doc);
    // Passing the size to DoNotOptimize keeps the conversion from being discarded.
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
    // The GUI application must exist before any QTextDocument is built, since documents need
    // fonts.
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
