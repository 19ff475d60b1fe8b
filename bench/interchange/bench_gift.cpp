/*
 * Times the GIFT import of a generated bank of 10,000 questions. The fixture writes the bank once
 * to a temporary folder on the first call of fixture(). Each timed run imports the whole file and
 * keeps how many questions were taken. That figure is reported beside the number generated, so
 * refused kinds show as the gap. Each run does one import, and seven repetitions give the
 * aggregates.
 */
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "interchange/core/Interchange.h"

using namespace examora::interchange;

namespace {

constexpr int kQuestions = 10000;

/** A GIFT question bank of every kind the format has: choices, weights, spellings, true/false, feedback,
 * HTML and Markdown, escapes, Unicode, and the kinds a questionnaire refuses. */
QByteArray generatedGift()
{
    QString gift = QStringLiteral("// generated question bank\n$CATEGORY: $course$/Benchmark\n\n");
    for (int k = 1; k <= kQuestions; ++k) {
        const QString n = QString::number(k);
        // k % 8 picks one of eight forms, so each form occurs 1,250 times. Case 7 splits again on
        // k % 16: 625 numeric questions (remainder 7) and 625 matching questions (remainder 15).
        switch (k % 8) {
        case 0:
            gift +=
                "::Q" + n + "::Which city is the capital of France (" + n +
                ")?{\n\t~Lyon#No, Lyon is smaller.\n\t=Paris#Right.\n\t~Nice\n\t~Marseille\n####Read chapter 2.}\n\n";
            break;
        case 1:
            gift += "Which numbers are prime? (" + n + "){~%50%2 ~%-100%4 ~%50%5 ~%-100%9}\n\n";
            break;
        case 2:
            gift += "Spell the word for Farbe " + n + ".{=colour =color =%50%colur#almost}\n\n";
            break;
        case 3:
            gift += "Größe " + n + ": π ≈ 3.14 \\= 22/7 \\{roughly\\}?{T#Not quite.#Yes.}\n\n";
            break;
        case 4:
            gift += "[html]<p>What is <b>bold</b> in question " + n +
                    "? 😀</p>{=<b>this</b> ~that ~<i>other</i> ~none ~all}\n\n";
            break;
        case 5:
            gift += "[markdown]Pick the **right** word in " + n + ":\\n- one\\n- two{=one ~two}\n\n";
            break;
        case 6:
            gift += "Moodle costs {~lots of money =nothing ~a small amount} to download (" + n + ").\n\n";
            break;
        case 7:
            gift += k % 16 == 7 ? "When was Grant born (" + n + ")?{#1822:5}\n\n"
                                : "Match (" + n + "){=cat -> meow =dog -> woof =cow -> moo}\n\n";
            break;
        }
    }
    return gift.toUtf8();
}

struct Fixture
{
    QTemporaryDir dir;
    QString path;

    Fixture() : path(dir.filePath(QStringLiteral("bank.gift")))
    {
        QFile f(path);
        // Aborts if the file cannot be opened or write reports an error, so no run imports a
        // missing bank.
        if (!f.open(QIODevice::WriteOnly) || f.write(generatedGift()) < 0)
            std::abort();
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void BM_ImportGift(benchmark::State &state)
{
    const QString &path = fixture().path;
    int taken = 0;
    for (auto _ : state) {
        const ImportResult r = importFile(path, Format::Gift);
        taken = r.report.questionsTaken;
        // DoNotOptimize keeps the import from being dropped as unused.
        benchmark::DoNotOptimize(r.questionnaire.lines().size());
    }
    // The counters report the generated count and the taken count of the last run.
    state.counters["questions"] = kQuestions;
    state.counters["taken"] = taken;
}
// Several runs; the median is the figure to compare against the one-second target.
BENCHMARK(BM_ImportGift)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
