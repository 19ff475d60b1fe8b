// The worksheet and the cards of a generated 2,000-question questionnaire: building the document, and
// laying the worksheet out on A4 pages with its first page painted.
//
//   bench_formatter [benchmark options]
//   bench_formatter --write-questionnaire FILE   writes the questionnaire (Windows-1252, CR LF) and ends,
//                                                for bench/richtext/peer_soffice.sh

#include <cstring>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextDocument>
#include <benchmark/benchmark.h>

#include "QuizSample.h"
#include "base/core/TextFile.h"
#include "questionnaire/core/Questionnaire.h"
#include "richtext/core/PagePrinting.h"
#include "richtext/core/QuizDocument.h"

using namespace examora;
using namespace examora::richtext;

namespace {

using examora::bench::Questions;
const QString &Path = examora::bench::QuizPath;

const QStringList &lines()
{
    static const QStringList generated = examora::bench::questionnaireLines();
    return generated;
}

void build(benchmark::State &state, QuizLayout layout)
{
    for (auto _ : state) {
        QTextDocument document;
        buildQuizDocument(document, lines(), Path, layout, QStringLiteral("Question"));
        benchmark::DoNotOptimize(document.blockCount());
    }
    state.SetItemsProcessed(state.iterations() * Questions);
}

void worksheet(benchmark::State &state)
{
    build(state, QuizLayout::Worksheet);
}

void cards(benchmark::State &state)
{
    build(state, QuizLayout::Cards);
}

/** What a preview or print does first: lay the whole worksheet out on A4, then paint page 1. */
void layoutAndFirstPage(benchmark::State &state)
{
    QTextDocument document;
    buildQuizDocument(document, lines(), Path, QuizLayout::Worksheet, QStringLiteral("Question"));
    const double dpi = 96;
    QImage image(qRound(210 / 25.4 * dpi), qRound(297 / 25.4 * dpi), QImage::Format_RGB32);
    int pageCount = 0;
    for (auto _ : state) {
        const DocumentPages pages(document, PageSetup{});
        pageCount = pages.pageCount();
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.scale(dpi / 254.0, dpi / 254.0);
        pages.paintPage(painter, 1);
    }
    state.counters["pages"] = pageCount;
}

} // namespace

BENCHMARK(worksheet)->Unit(benchmark::kMillisecond)->Repetitions(5)->DisplayAggregatesOnly();
BENCHMARK(cards)->Unit(benchmark::kMillisecond)->Repetitions(5)->DisplayAggregatesOnly();
BENCHMARK(layoutAndFirstPage)->Unit(benchmark::kMillisecond)->Repetitions(5)->DisplayAggregatesOnly();

int main(int argc, char **argv)
{
    // Documents need fonts, and fonts need a GUI application; no window is ever shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--write-questionnaire") == 0)
        return base::writeLines1252(QString::fromLocal8Bit(argv[2]), lines()) ? 0 : 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
