/*
 * Times reading and saving a generated questionnaire of 20,000 questions. generated() fills each
 * block and leaves some optional lines empty, chosen by k, as real files do. The fixture builds
 * the questionnaire once on the first call of fixture(), keeps it in memory and writes it to a
 * temporary folder. BM_ReadAndCount reads that file into a fresh questionnaire each iteration, and
 * BM_Save writes the kept one to a second file in the same folder. Both report items as questions,
 * so throughput reads as questions per second.
 */
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "questionnaire/core/Questionnaire.h"

using namespace examora::questionnaire;

namespace {

constexpr int kQuestions = 20000;

/** A 20,000-question questionnaire with typical line lengths and some Windows-1252 text. */
Questionnaire generated()
{
    Questionnaire q;
    q.setLine(0, kHeader20);
    q.setTitle(QStringLiteral("Große Sammlung – Übungen"));
    q.setAuthor(QStringLiteral("Benchmark"));
    q.setFont(kNormalFont);
    q.padToQuestion(kQuestions);
    for (int k = 1; k <= kQuestions; ++k) {
        q.setLine(k, BlockLine::Question,
                  QStringLiteral("Question %1: which of these answers is the right one?").arg(k));
        for (int c = 0; c < 4; ++c)
            q.setLine(Questionnaire::lineIndex(k, 1 + c),
                      QStringLiteral("Answer %1 to question %2 (€ %3)").arg(c).arg(k).arg(k * 3));
        // The moduli 7, 11, 3 and 5 vary the marker, order, hint and explanation lines
        // independently. The explanations reuse 50 file names through k % 50.
        q.setLine(k, BlockLine::Marker, k % 7 == 0 ? QStringLiteral("13") : QStringLiteral("2"));
        q.setLine(k, BlockLine::Order, k % 11 == 0 ? QStringLiteral("C") : QString());
        q.setLine(k, BlockLine::AnswerText, QStringLiteral("Well done, that is right."));
        q.setLine(k, BlockLine::Hint, k % 3 == 0 ? QStringLiteral("Think about the first answer again…") : QString());
        q.setLine(k, BlockLine::Explanation, k % 5 == 0 ? QStringLiteral("explanation%1.rtf").arg(k % 50) : QString());
    }
    return q;
}

/** The generated file, written once for all runs. */
struct Fixture
{
    QTemporaryDir dir;
    QString path;
    Questionnaire questionnaire;

    Fixture() : path(dir.filePath(QStringLiteral("big.qze"))), questionnaire(generated())
    {
        if (!questionnaire.save(path, kQuestions))
            std::abort();
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void BM_ReadAndCount(benchmark::State &state)
{
    const QString &path = fixture().path;
    for (auto _ : state) {
        Questionnaire q;
        if (!q.read(path).ok())
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(q.questionCount());
    }
    // Counts one item per question read, so the rate is per question rather than per file.
    state.SetItemsProcessed(state.iterations() * kQuestions);
}
BENCHMARK(BM_ReadAndCount)->Unit(benchmark::kMillisecond);

void BM_Save(benchmark::State &state)
{
    Fixture &f = fixture();
    const QString target = f.dir.filePath(QStringLiteral("copy.qze"));
    for (auto _ : state) {
        if (!f.questionnaire.save(target, kQuestions))
            state.SkipWithError("save failed");
    }
    state.SetItemsProcessed(state.iterations() * kQuestions);
}
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
