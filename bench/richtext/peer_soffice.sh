#!/usr/bin/env bash
# The peer figure for the formatter: LibreOffice turning the worksheet of the 2,000-question
# questionnaire of bench_formatter into PDF, against examora-cli writing the same worksheet as PDF
# itself. The worksheet given to LibreOffice is the .odt our CLI writes. Not run by ctest.
#   bench/richtext/peer_soffice.sh [BUILD_DIR] [RUNS]
#     BUILD_DIR defaults to build/, RUNS to 5; prints every run's seconds and the medians.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${1:-$root/build}"
runs="${2:-5}"
command -v soffice >/dev/null || { echo "soffice (LibreOffice) is not installed" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR="$work"

"$build/bench/richtext/bench_formatter" --write-questionnaire "$work/Questions.qze"
"$build/bin/examora-cli" worksheet "$work/Questions.qze" "$work/Questions.odt"

seconds() { # COMMAND...: wall-clock seconds of one run
    local start end
    start=$(date +%s.%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s.%N)
    echo "$end - $start" | bc
}
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

profile="file://$work/profile"
# The first start creates the private profile; it is not counted.
soffice -env:UserInstallation="$profile" --headless --convert-to pdf --outdir "$work/office" "$work/Questions.odt" \
    >/dev/null 2>&1

: >"$work/office.times"
: >"$work/ours.times"
for ((i = 1; i <= runs; i++)); do
    office=$(seconds soffice -env:UserInstallation="$profile" --headless --convert-to pdf --outdir "$work/office" \
        "$work/Questions.odt")
    ours=$(seconds "$build/bin/examora-cli" worksheet "$work/Questions.qze" "$work/Questions.pdf")
    echo "run $i: soffice odt->pdf ${office}s, examora-cli qze->pdf ${ours}s"
    echo "$office" >>"$work/office.times"
    echo "$ours" >>"$work/ours.times"
done
echo "pages: ours $(pdfinfo "$work/Questions.pdf" 2>/dev/null | awk '/^Pages:/ { print $2 }')," \
    "LibreOffice $(pdfinfo "$work/office/Questions.pdf" 2>/dev/null | awk '/^Pages:/ { print $2 }')"
echo "median: soffice $(median <"$work/office.times")s, examora-cli $(median <"$work/ours.times")s"
