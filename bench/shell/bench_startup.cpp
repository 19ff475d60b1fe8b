// Start-up time of examora until its main window is shown and painted, against a bare Qt window.
// Both run offscreen, in turn, as whole processes; examora gets a fresh program folder each run, so
// every run is a first start (the settings file is created).
//
//   bench_startup [RUNS]        (default 20 runs of each, after one warm-up of each)
#include <algorithm>
#include <cstdio>
#include <vector>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

namespace {

double runOnce(const QString &program, const QProcessEnvironment &env)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer t;
    t.start();
    p.start(program, {});
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "%s failed\n", qPrintable(program));
        return -1;
    }
    return double(t.nsecsElapsed()) / 1e6;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? qMax(1, atoi(argv[1])) : 20;

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("EXAMORA_EXIT_AFTER_SHOW"), QStringLiteral("1"));

    std::vector<double> examora, bare, ratios;
    for (int i = -1; i < runs; ++i) {
        QTemporaryDir folder;
        QDir().mkpath(folder.filePath(QStringLiteral("Tallyrix/NetDir")));
        QProcessEnvironment withFolder = env;
        withFolder.insert(QStringLiteral("EXAMORA_PROGRAM_FOLDER"), folder.path());
        const double a = runOnce(QStringLiteral(EXAMORA_PROGRAM), withFolder);
        const double b = runOnce(QStringLiteral(BARE_WINDOW_PROGRAM), env);
        if (a < 0 || b < 0)
            return 1;
        if (i < 0)
            continue; // warm-up
        examora.push_back(a);
        bare.push_back(b);
        ratios.push_back(a / b);
    }
    std::printf("runs: %d each, in turn\n", runs);
    std::printf("examora until shown:  median %.1f ms (min %.1f, max %.1f)\n", median(examora),
                *std::min_element(examora.begin(), examora.end()), *std::max_element(examora.begin(), examora.end()));
    std::printf("bare Qt window:       median %.1f ms (min %.1f, max %.1f)\n", median(bare),
                *std::min_element(bare.begin(), bare.end()), *std::max_element(bare.begin(), bare.end()));
    std::printf("ratio examora / bare: median %.2f (pair by pair)\n", median(ratios));
    return 0;
}
