#!/usr/bin/env bash
# Fuzzes the RTF reader for a bounded time with libFuzzer. Not run by CI.
#   bench/richtext/fuzz.sh [SECONDS]        (default 60)
# Needs clang (apt-get install clang). Builds into EXAMORA_FUZZ_BUILD_DIR (default build-fuzz/) and
# keeps the growing corpus there; crashes are written to the current folder as crash-*.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${EXAMORA_FUZZ_BUILD_DIR:-$root/build-fuzz}"
seconds="${1:-60}"
if ! command -v clang++ >/dev/null; then
    echo "fuzz.sh: clang++ is needed (apt-get install clang)" >&2
    exit 2
fi
if [ ! -f "$build/build.ninja" ]; then
    CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DEXAMORA_FUZZ=ON -DEXAMORA_BUILD_TESTS=OFF
fi
cmake --build "$build" --target fuzz_rtf_reader -j 2
corpus="$build/fuzz-corpus"
mkdir -p "$corpus"
cp -n "$root"/tests/data/richtext/*.rtf "$corpus"/ 2>/dev/null || true
export QT_QPA_PLATFORM=offscreen
# Qt keeps caches for the life of the process; they are not leaks of the reader.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
exec "$build/bench/richtext/fuzz_rtf_reader" -max_total_time="$seconds" -max_len=65536 -timeout=10 \
    -rss_limit_mb=2048 "$corpus"
