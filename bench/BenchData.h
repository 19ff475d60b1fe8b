#pragma once

#include <QString>

/**
 * The folder the benchmarks keep the data they generate once and reuse: "benchdata" in the build
 * folder (a few GB; delete it to have it generated again). A folder on a benchmark's command line
 * takes its place.
 */
inline QString defaultBenchDataFolder()
{
    return QStringLiteral(EXAMORA_BENCH_DATA_DIR);
}
