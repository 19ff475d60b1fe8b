// Opening a generated 1 MB RTF document in the editor window: reading it and showing its first page, as
// a teacher waits for it, and laying the whole document out; and making the editor window itself.

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextEdit>
#include <benchmark/benchmark.h>

#include "QuizSample.h"
#include "RtfSample.h"
#include "richtext/core/PagePrinting.h"
#include "richtext/core/QuizDocument.h"
#include "richtext/ui/TPreviewForm.h"
#include "richtext/ui/TPrintPreview.h"
#include "richtext/ui/TRichTextForm.h"

using namespace examora::richtext;

namespace {

QString samplePath()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath(QStringLiteral("sample.rtf"));
        QFile file(p);
        if (file.open(QIODevice::WriteOnly))
            file.write(examora::bench::generateRtf(1024 * 1024));
        return p;
    }();
    return path;
}

/** Open, then wait for the first paint of the text (what the teacher waits for) or, with
 *  `wholeLayout`, also for the layout of the whole document (the scroll bar's final length). */
void open(benchmark::State &state, bool wholeLayout)
{
    const QString path = samplePath();
    for (auto _ : state) {
        state.PauseTiming();
        auto form = std::make_unique<TRichTextForm>(nullptr);
        form->resize(800, 600);
        form->show();
        QApplication::processEvents();
        state.ResumeTiming();
        if (!form->OpenFile(path)) {
            state.SkipWithError("the editor did not open the sample");
            return;
        }
        auto *editor = form->findChild<QTextEdit *>(QStringLiteral("Editor"));
        if (wholeLayout)
            benchmark::DoNotOptimize(editor->document()->size());
        editor->viewport()->repaint();
        state.PauseTiming();
        form.reset();
        state.ResumeTiming();
    }
}

void openInEditor(benchmark::State &state)
{
    open(state, false);
}

void openAndLayOutWhole(benchmark::State &state)
{
    open(state, true);
}

void makeEditorWindow(benchmark::State &state)
{
    for (auto _ : state) {
        TRichTextForm form(nullptr);
        form.resize(800, 600);
        form.show();
        QApplication::processEvents();
    }
}

/** Calls back on every paint of the watched widget. */
class PaintWatch : public QObject
{
public:
    explicit PaintWatch(std::function<void()> painted) : m_painted(std::move(painted)) {}
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            m_painted();
        return false;
    }

private:
    std::function<void()> m_painted;
};

/** The preview window filled with the 2,000-question worksheet: laid out, every page recorded, the first
 *  one shown. */
void previewWorksheet(benchmark::State &state)
{
    QTextDocument worksheet;
    buildQuizDocument(worksheet, examora::bench::questionnaireLines(), examora::bench::QuizPath, QuizLayout::Worksheet,
                      QStringLiteral("Question"));
    TPreviewForm preview;
    preview.resize(800, 900);
    // When the paper is first drawn with a page on it: what the teacher waits for.
    QElapsedTimer clock;
    qint64 firstPaint = -1;
    auto *paper = preview.findChild<TPaperPreview *>();
    auto *control = preview.findChild<TPrintPreview *>(QStringLiteral("PrintPreview1"));
    PaintWatch watch([&] {
        if (firstPaint < 0 && control->PageCount() > 0)
            firstPaint = clock.nsecsElapsed();
    });
    paper->installEventFilter(&watch);
    int pages = 0;
    std::vector<double> firstPages;
    for (auto _ : state) {
        firstPaint = -1;
        clock.start();
        const DocumentPages laidOut(worksheet, PageSetup{});
        preview.fill(QStringLiteral("Worksheet"), laidOut);
        QApplication::processEvents();
        pages = laidOut.pageCount();
        firstPages.push_back(firstPaint / 1e6);
    }
    std::sort(firstPages.begin(), firstPages.end());
    state.counters["pages"] = pages;
    state.counters["first_page_ms"] = firstPages.empty() ? 0.0 : firstPages[firstPages.size() / 2];
}

} // namespace

BENCHMARK(previewWorksheet)->Unit(benchmark::kMillisecond)->Repetitions(5)->DisplayAggregatesOnly()->Iterations(1);
BENCHMARK(makeEditorWindow)->Unit(benchmark::kMillisecond)->Repetitions(3)->DisplayAggregatesOnly()->Iterations(1);
BENCHMARK(openInEditor)->Unit(benchmark::kMillisecond)->Repetitions(7)->DisplayAggregatesOnly()->Iterations(1);
BENCHMARK(openAndLayOutWhole)->Unit(benchmark::kMillisecond)->Repetitions(7)->DisplayAggregatesOnly()->Iterations(1);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
