// The results table on the large database: from choosing a questionnaire to the filled grid (the real
// window, offscreen), and the export and the printed ranking list of 10,000 ranked rows.
//
//   bench_results [CACHE_FOLDER] [benchmark options]   (default BUILD/benchdata, as bench_records_queries)

#include <memory>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtCharts/QChartView>
#include <benchmark/benchmark.h>

#include "BenchData.h"
#include "RecordsBenchData.h"
#include "base/core/Clock.h"
#include "base/core/Folders.h"
#include "base/core/ScriptedPrompter.h"
#include "records/core/ResultsReport.h"
#include "records/ui/ResultsModel.h"
#include "records/ui/TScoreForm.h"
#include "records/ui/TStatisticForm.h"
#include "shell/core/SettingsFile.h"

using namespace examora;
using records::TScoreForm;

namespace {

QString g_root;

/** The window over the benchmark's records, shown in browse mode, with the last 60 days of the data. */
struct Window
{
    // The data runs from January 2022 for about three years.
    base::FixedClock clock{QDateTime(QDate(2024, 12, 20), QTime(12, 0))};
    base::ScriptedPrompter prompter;
    shell::SettingsFile settings;
    std::unique_ptr<TScoreForm> form;

    Window()
    {
        base::Clock::setInstance(&clock);
        base::Folders::setDataRoot(g_root + u'/');
        form = std::make_unique<TScoreForm>(settings);
        form->showBrowse();
    }
    ~Window()
    {
        form.reset();
        base::Clock::setInstance(nullptr);
    }
    void choose(int index) { form->ComboBox1()->setCurrentIndex(index); }
};

void BM_ChooseQuestionnaire(benchmark::State &state)
{
    Window w;
    if (state.range(0) > 0)
        w.form->DateEdit1()->setDate(QDate(2024, 12, 20).addDays(-state.range(0)));
    // Two of the popular questionnaires in turn, so every choice reads its ranking anew.
    const int a = w.form->ComboBox1()->findText(QStringLiteral("Quiz001.qze"));
    const int b = w.form->ComboBox1()->findText(QStringLiteral("Quiz002.qze"));
    if (a < 0 || b < 0) {
        state.SkipWithError("the popular questionnaires are missing");
        return;
    }
    qint64 rows = 0;
    bool first = true;
    for (auto _ : state) {
        w.choose(first ? a : b);
        first = !first;
        rows = w.form->model()->rowCount();
        if (!w.form->rankingOpen())
            state.SkipWithError("the ranking did not open");
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_ChooseQuestionnaire)
    ->Arg(0) // the window's own range: the last 60 days
    ->Arg(3 * 366)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

/**
 * The statistics window: from choosing a questionnaire to the painted chart; with a second argument of 1
 * on its item-analysis page, so that the choice works that out too.
 */
void BM_ChooseStatistics(benchmark::State &state)
{
    base::FixedClock clock{QDateTime(QDate(2024, 12, 20), QTime(12, 0))};
    base::Clock::setInstance(&clock);
    base::Folders::setDataRoot(g_root + u'/');
    {
        records::TStatisticForm form;
        form.resize(1000, 700);
        form.showWindow();
        if (state.range(0) > 0)
            form.DateEdit1()->setDate(QDate(2024, 12, 21).addDays(-state.range(0)));
        if (state.range(1) > 0)
            form.Pages()->setCurrentIndex(1);
        const int a = form.ComboBox1()->findText(QStringLiteral("Quiz001.qze"));
        const int b = form.ComboBox1()->findText(QStringLiteral("Quiz002.qze"));
        if (a < 0 || b < 0) {
            state.SkipWithError("the popular questionnaires are missing");
        } else {
            bool first = true;
            for (auto _ : state) {
                form.ComboBox1()->setCurrentIndex(first ? a : b);
                first = !first;
                form.DBChart1()->repaint();
                if (!form.statisticsOpen())
                    state.SkipWithError("the statistics did not open");
            }
            state.counters["questions"] = double(form.rows().size());
        }
    }
    base::Clock::setInstance(nullptr);
}
BENCHMARK(BM_ChooseStatistics)
    ->Args({0, 0}) // the window's own range: the last 60 days
    ->Args({366, 0})
    ->Args({3 * 366, 0})
    ->Args({0, 1})
    ->Args({3 * 366, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

/** 10,000 ranked rows of the benchmark's records. */
QList<records::RankedRow> tenThousandRows()
{
    static QList<records::RankedRow> rows;
    if (rows.isEmpty()) {
        records::TrainingDb db(g_root + QStringLiteral("/Tallyrix"));
        const auto ranking = db.ranking(QStringLiteral("Quiz001.qze"), QDate(2022, 1, 1), QDate(2025, 1, 1));
        if (ranking)
            rows = records::rankRows(ranking->mid(0, 10000));
    }
    return rows;
}

void BM_Export10000(benchmark::State &state)
{
    Window w;
    w.choose(w.form->ComboBox1()->findText(QStringLiteral("Quiz001.qze")));
    w.form->model()->setRows(tenThousandRows());
    if (w.form->model()->rowCount() != 10000) {
        state.SkipWithError("fewer than 10,000 rows");
        return;
    }
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("Quiz001R.csv"));
    for (auto _ : state) {
        w.prompter.files.enqueue(out);
        w.prompter.answers.enqueue(base::Button::Yes); // the overwrite question
        w.form->ExportButtonClick();
    }
    state.counters["bytes"] = double(QFileInfo(out).size());
}
BENCHMARK(BM_Export10000)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

void BM_RankingPdf10000(benchmark::State &state)
{
    const QList<records::RankedRow> rows = tenThousandRows();
    const records::ReportTexts texts{QStringLiteral("Results table: Quiz001.qze, from 1/1/22 to 1/1/25"),
                                     {"Rank", "Name", "% correct", "Min", "Sec", "Date"},
                                     QStringLiteral("INCORRECTLY ANSWERED QUESTIONS")};
    qint64 bytes = 0;
    int pages = 0;
    for (auto _ : state) {
        const records::ResultsReport report = records::ResultsReport::ranking(texts, rows);
        bytes = report.pdf().size();
        pages = report.pageCount();
    }
    state.counters["pages"] = pages;
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_RankingPdf10000)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QString cache = defaultBenchDataFolder();
    if (argc > 1 && argv[1][0] != '-') {
        cache = QString::fromLocal8Bit(argv[1]);
        argv[1] = argv[0];
        --argc;
        ++argv;
    }
    g_root = recordsbench::ensureRecordsDatabase(cache);
    if (g_root.isEmpty()) {
        std::fprintf(stderr, "generating the database failed\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
