// Number allocation and a whole "new exercise" booking, in one process and in several at once.
//
//   bench_records_allocate                       Google Benchmark, one process
//   bench_records_allocate --parallel 4 2000     four processes of 2000 allocations each
//   bench_records_allocate --worker FOLDER 2000  (one of those processes)

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "base/core/ScriptedPrompter.h"
#include "records/core/TrainingDb.h"

using namespace examora::records;

namespace {

// Each benchmark run gets a fresh database in a temporary folder; range(0) is how many numbers one
// call allocates (1 or 20), and the items processed count calls, not numbers.
void BM_AllocateId(benchmark::State &state)
{
    QTemporaryDir dir;
    TrainingDb db(dir.filePath(QStringLiteral("Tallyrix")));
    db.createMissingTables();
    for (auto _ : state) {
        if (!db.AllocateId(Counter::DatID, state.range(0)))
            state.SkipWithError("allocation failed");
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AllocateId)->Arg(1)->Arg(20)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

void BM_NewExercise(benchmark::State &state)
{
    QTemporaryDir dir;
    TrainingDb db(dir.filePath(QStringLiteral("Tallyrix")));
    db.createMissingTables();
    // The learner row is made once, outside the timed loop, so each iteration times only the
    // exercise booking with range(0) question numbers 1..20.
    const auto learner = db.findOrCreateName(QStringLiteral("Anna,17"), QStringLiteral("Physics.qze"));
    QList<qint64> frageNos;
    for (int i = 1; i <= state.range(0); ++i)
        frageNos.append(i);
    for (auto _ : state) {
        if (!db.newExercise(learner->NameNr, frageNos))
            state.SkipWithError("booking failed");
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NewExercise)->Arg(20)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

// Prints each allocated number on standard output, one per line, and the count of busy prompts on
// standard error, so the parent can read the two apart.
int worker(const QString &folder, int count)
{
    // A patient user: "Database is busy! Try again?" is answered Yes, and counted.
    int prompts = 0;
    examora::base::ScriptedPrompter prompter;
    prompter.onBox = [&](const examora::base::ScriptedPrompter::Box &) {
        ++prompts;
        // Queuing a Yes whenever a box appears makes every busy prompt a retry.
        prompter.answers.enqueue(examora::base::Button::Yes);
    };
    TrainingDb db(folder);
    if (!db.createMissingTables())
        return 2;
    for (int i = 0; i < count; ++i) {
        const auto id = db.AllocateId(Counter::DatID, 1);
        if (!id)
            return 2;
        std::printf("%lld\n", static_cast<long long>(*id));
    }
    std::fprintf(stderr, "%d\n", prompts);
    return 0;
}

int parallel(int programs, int count)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Tallyrix"));
    // The tables exist before any worker starts, so the workers do not race to create them.
    TrainingDb(folder).createMissingTables();
    std::vector<std::unique_ptr<QProcess>> processes;
    QElapsedTimer timer;
    // The timer includes starting the processes.
    timer.start();
    for (int i = 0; i < programs; ++i) {
        processes.push_back(std::make_unique<QProcess>());
        processes.back()->start(QCoreApplication::applicationFilePath(),
                                {QStringLiteral("--worker"), folder, QString::number(count)});
    }
    std::vector<qint64> numbers;
    bool failed = false;
    int prompts = 0;
    for (auto &p : processes) {
        p->waitForFinished(-1);
        failed |= p->exitCode() != 0;
        prompts += p->readAllStandardError().trimmed().toInt();
        for (const QByteArray &line : p->readAllStandardOutput().split('\n'))
            if (!line.isEmpty())
                numbers.push_back(line.toLongLong());
    }
    const double seconds = timer.nsecsElapsed() / 1e9;
    std::sort(numbers.begin(), numbers.end());
    // Exact means the sorted numbers are exactly 1..n: four processes of 2000 must give 8000
    // numbers equal to 1..8000, with no gap and no duplicate.
    bool exact = numbers.size() == size_t(programs) * size_t(count);
    for (size_t i = 0; exact && i < numbers.size(); ++i)
        exact = numbers[i] == qint64(i + 1);
    std::printf("%d processes x %d allocations: %.2f s, %.0f allocations/s, %d busy prompts, numbers %s%s\n", programs,
                count, seconds, numbers.size() / seconds, prompts, exact ? "1..n without gap or duplicate" : "WRONG",
                failed ? " (a process failed)" : "");
    return exact && !failed ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    // Worker and parallel modes are dispatched before benchmark::Initialize, so Google Benchmark
    // never parses these arguments.
    if (args.size() == 4 && args.at(1) == QLatin1String("--worker"))
        return worker(args.at(2), args.at(3).toInt());
    if (args.size() == 4 && args.at(1) == QLatin1String("--parallel"))
        return parallel(args.at(2).toInt(), args.at(3).toInt());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
