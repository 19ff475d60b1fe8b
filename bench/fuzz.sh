#!/usr/bin/env bash
# Fuzzes one parser for a bounded time with libFuzzer under ASan and UBSan. Not run by CI.
#   bench/fuzz.sh TARGET [SECONDS]     TARGET: fuzz_questionnaire, fuzz_settings, fuzz_rtf_reader,
#                                       fuzz_html_load, fuzz_package, fuzz_csv_import; SECONDS defaults to 60
# Needs clang (apt-get install clang). Builds into EXAMORA_FUZZ_BUILD_DIR (default build-fuzz/),
# keeps each target's growing corpus there, and writes crashes to the current folder as crash-*.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${EXAMORA_FUZZ_BUILD_DIR:-$root/build-fuzz}"
target="${1:?usage: bench/fuzz.sh TARGET [SECONDS]}"
seconds="${2:-60}"
if ! command -v clang++ >/dev/null; then
    echo "fuzz.sh: clang++ is needed (apt-get install clang)" >&2
    exit 2
fi
if [ ! -f "$build/build.ninja" ]; then
    CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DEXAMORA_FUZZ=ON -DEXAMORA_BUILD_TESTS=OFF -DEXAMORA_BUILD_BENCH=OFF
fi
cmake --build "$build" --target "$target" -j 2
corpus="$build/corpus/$target"
mkdir -p "$corpus"
case "$target" in
    fuzz_questionnaire) seeds=("$root"/tests/data/questionnaire/* "$root"/resources/program/Quiz\ Files/*) ;;
    fuzz_settings) seeds=("$root"/tests/data/shell/*.ini) ;;
    fuzz_rtf_reader) seeds=("$root"/tests/data/richtext/*.rtf) ;;
    fuzz_html_load) seeds=("$root"/tests/data/richtext/*.html) ;;
    fuzz_package) seeds=("$root"/tests/data/package/*.zip) ;;
    fuzz_csv_import) seeds=("$root"/tests/data/records/*.csvs) ;;
    *) echo "fuzz.sh: unknown target $target" >&2; exit 2 ;;
esac
for seed in "${seeds[@]}"; do
    [ -f "$seed" ] && cp -n "$seed" "$corpus"/ 2>/dev/null || true
done
export QT_QPA_PLATFORM=offscreen
# Inputs are written as files and saved back: a memory file system keeps the disk's syncs out of it.
[ -d /dev/shm ] && export TMPDIR="${TMPDIR:-/dev/shm}"
# Qt keeps caches for the life of the process; they are not leaks of the parsers.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
exec "$build/bench/fuzz/$target" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
    "$corpus"
