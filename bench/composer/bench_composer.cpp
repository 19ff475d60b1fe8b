// The composer's commands on the largest questionnaire its number box reaches (10,000 questions),
// in the real window under the offscreen platform. The plain questionnaire read of the same file is
// the yardstick: opening in the composer should cost little more than reading.
#include <QApplication>
#include <QLineEdit>
#include <QSpinBox>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "base/core/ScriptedPrompter.h"
#include "composer/ui/TQuizComposeForm.h"
#include "questionnaire/core/Questionnaire.h"
#include "quiz/core/StandaloneServices.h"

using namespace examora;
using questionnaire::BlockLine;
using questionnaire::Questionnaire;

namespace {

// Both fixture files are sized from this. The half file holds kQuestions / 2 = 5,000 questions, so
// merging it into itself gives 10,000 again, which BM_MergeTwoHalves checks.
constexpr int kQuestions = 10000;

// Builds the two questionnaire files the composer benchmarks open. They live in a temporary folder
// that is removed when the fixture is destroyed.
struct Fixture
{
    QTemporaryDir dir;
    QString path;
    QString half;

    Fixture() : path(dir.filePath(QStringLiteral("big.qze"))), half(dir.filePath(QStringLiteral("half.qze")))
    {
        Questionnaire q;
        q.setTitle(QStringLiteral("Große Sammlung"));
        q.setAuthor(QStringLiteral("Benchmark"));
        q.setFont(questionnaire::kNormalFont);
        q.padToQuestion(kQuestions);
        for (int k = 1; k <= kQuestions; ++k) {
            q.setLine(k, BlockLine::Question, QStringLiteral("Question %1: which answer is right?").arg(k));
            for (int c = 0; c < 4; ++c)
                q.setLine(Questionnaire::lineIndex(k, 1 + c), QStringLiteral("Answer %1 (€ %2)").arg(c).arg(k));
            // Every seventh question gets a different marker, so the marker lines are not all
            // alike.
            q.setLine(k, BlockLine::Marker, k % 7 == 0 ? QStringLiteral("13") : QStringLiteral("4"));
            q.setLine(k, BlockLine::AnswerText, QStringLiteral("Well done."));
        }
        // Slices the first 4 + 10 * 5,000 = 50,004 lines: the four header lines and the first
        // 5,000 blocks of ten lines each.
        Questionnaire h(QStringList(q.lines().mid(0, 4 + 10 * kQuestions / 2)));
        // Aborts rather than let every benchmark time opening a file that was never written.
        if (!q.save(path, kQuestions) || !h.save(half, kQuestions / 2))
            std::abort();
    }
};

Fixture &fixture()
{
    // Built on the first call only, so all benchmarks share the one pair of files.
    static Fixture f;
    return f;
}

quiz::StandaloneServices &services()
{
    static quiz::StandaloneServices s;
    return s;
}

// FileOpen takes its answers from the prompter's queues instead of dialogs, so both answers are
// queued before the call.
void open(composer::TQuizComposeForm &form, base::ScriptedPrompter &prompter, const QString &path)
{
    prompter.answers.enqueue(base::Button::No); // a change left from the run before is dropped
    prompter.files.enqueue(path);
    form.FileOpen();
}

void BM_PlainRead(benchmark::State &state)
{
    // The questionnaire read before is replaced, not freed first, as in the composer: freeing first
    // lets the allocator hand the memory back and fault it in again, which costs more than the read.
    Questionnaire kept;
    for (auto _ : state) {
        Questionnaire q;
        // DoNotOptimize keeps the read from being dropped as unused.
        benchmark::DoNotOptimize(q.read(fixture().path).ok());
        kept = std::move(q);
    }
}
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);

void BM_OpenInComposer(benchmark::State &state)
{
    base::ScriptedPrompter prompter;
    composer::TQuizComposeForm form(services());
    form.show();
    for (auto _ : state) {
        open(form, prompter, fixture().path);
        // Drops a No that was not asked for, so unused answers do not pile up over the iterations.
        prompter.answers.clear();
    }
    // Requiring one file request per iteration means a skipped open fails the run instead of
    // looking fast.
    if (form.composition().questionCount() != kQuestions ||
        prompter.fileRequests.size() != qsizetype(state.iterations()))
        state.SkipWithError("not opened at every iteration");
}
BENCHMARK(BM_OpenInComposer)->Unit(benchmark::kMillisecond);

void BM_NavigateOneQuestion(benchmark::State &state)
{
    base::ScriptedPrompter prompter;
    composer::TQuizComposeForm form(services());
    form.show();
    open(form, prompter, fixture().path);
    int q = 1;
    for (auto _ : state) {
        // Steps through 1 to kQuestions and wraps around, for example 10000 % 10000 + 1 = 1. The
        // spin box therefore gets a new value every time.
        q = q % kQuestions + 1;
        form.SpinEdit1()->setValue(q);
    }
}
BENCHMARK(BM_NavigateOneQuestion)->Unit(benchmark::kMicrosecond);

void BM_InsertAtFirstQuestion(benchmark::State &state)
{
    base::ScriptedPrompter prompter;
    composer::TQuizComposeForm form(services());
    form.show();
    open(form, prompter, fixture().path);
    for (auto _ : state) {
        // Insert followed by delete keeps the count at 10,000, so every iteration works on the
        // same size.
        form.insertButtonClick();
        form.deleteButtonClick();
    }
}
BENCHMARK(BM_InsertAtFirstQuestion)->Unit(benchmark::kMicrosecond);

void BM_Save(benchmark::State &state)
{
    base::ScriptedPrompter prompter;
    composer::TQuizComposeForm form(services());
    form.show();
    QTemporaryDir out;
    open(form, prompter, fixture().path);
    // The first save goes to a copy, so the timed saves never touch the fixture file the other
    // benchmarks read.
    prompter.files.enqueue(out.filePath(QStringLiteral("copy.qze")));
    form.FileSaveAs();
    for (auto _ : state) {
        // Changing the question text gives the form something to save in each iteration.
        form.FrageEdit()->setText(QStringLiteral("Changed"));
        benchmark::DoNotOptimize(form.SaveButtonClick());
    }
}
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);

void BM_MergeTwoHalves(benchmark::State &state)
{
    base::ScriptedPrompter prompter;
    composer::TQuizComposeForm form(services());
    form.show();
    for (auto _ : state) {
        // Reopening the half file is untimed; only the merge is measured.
        state.PauseTiming();
        open(form, prompter, fixture().half);
        prompter.answers.clear();
        state.ResumeTiming();
        prompter.files.enqueue(fixture().half);
        form.MergeButtonClick();
    }
    if (form.composition().questionCount() != kQuestions)
        state.SkipWithError("not merged");
}
BENCHMARK(BM_MergeTwoHalves)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Set before QApplication exists, so the windows run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
