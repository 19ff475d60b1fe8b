// Opening a generated 1 MB RTF document in the editor window: reading it, showing it and laying it out
// for the first paint, as a teacher waits for it.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextEdit>
#include <benchmark/benchmark.h>

#include "RtfSample.h"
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

void openInEditor(benchmark::State &state)
{
    const QString path = samplePath();
    for (auto _ : state) {
        TRichTextForm form(nullptr);
        form.resize(800, 600);
        form.show();
        if (!form.OpenFile(path)) {
            state.SkipWithError("the editor did not open the sample");
            return;
        }
        auto *editor = form.findChild<QTextEdit *>(QStringLiteral("Editor"));
        // The first paint needs the whole layout: its height decides the scroll bar.
        benchmark::DoNotOptimize(editor->document()->size());
        editor->viewport()->repaint();
        QApplication::processEvents();
    }
}

} // namespace

BENCHMARK(openInEditor)->Unit(benchmark::kMillisecond)->Repetitions(7)->DisplayAggregatesOnly()->Iterations(1);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
