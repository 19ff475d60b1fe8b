#!/usr/bin/env bash
# Times examora-cli on inputs whose cost once grew with the square of their size: a document with
# many pictures converted to HTML, and a questionnaire with many empty questions taken as a quiz.
# Each size is run once; the figures should grow in step with the size. Not run by ctest.
#   bench/large_inputs.sh [EXAMORA_CLI] [SIZES...]
#     EXAMORA_CLI defaults to build/bin/examora-cli; SIZES to "10000 40000" pictures and
#     "4000 10000" empty questions (give "pictures:N" or "empty:N" to pick single runs).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cli="${1:-$root/build/bin/examora-cli}"
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(pictures:10000 pictures:40000 empty:4000 empty:10000)
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# A 2 x 2 PNG as RTF hex.
png=89504e470d0a1a0a0000000d4948445200000002000000020802000000fdd49a730000001049444154789c63f8cfc000440c10\
0a001fee03fd8b5f14d40000000049454e44ae426082

pictures_rtf() { # N FILE: N pictures side by side in one paragraph
    {
        printf '{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Arial;}}\r\n'
        for ((i = 1; i <= $1; i++)); do
            printf '{\\pict\\pngblip\\picw2\\pich2 %s} \r\n' "$png"
        done
        printf '\\par}'
    } >"$2"
}

empty_questionnaire() { # N FILE: N questions, every one empty, so the quiz meets them all
    {
        printf '** Questionnaire for Quiz Version 2.0 **\r\nLarge\r\nBench\r\nMS Sans Serif\r\n'
        for ((i = 1; i <= $1; i++)); do
            printf '\r\nleft\r\nover\r\n\r\n\r\n0\r\n\r\n\r\n\r\n\r\n'
        done
    } >"$2"
}

seconds() { # COMMAND...: runs it, prints the wall-clock seconds
    local start end
    start=$(date +%s.%N)
    "$@" >/dev/null 2>&1 </dev/null || true
    end=$(date +%s.%N)
    echo "$end - $start" | bc
}

for size in "${sizes[@]}"; do
    kind="${size%%:*}"
    n="${size#*:}"
    case "$kind" in
    pictures)
        pictures_rtf "$n" "$work/in.rtf"
        printf 'rtf convert, %6d pictures, to .html: %6.2f s\n' "$n" "$(seconds "$cli" rtf convert "$work/in.rtf" "$work/out.html")"
        printf 'rtf convert, %6d pictures, to .rtf:  %6.2f s\n' "$n" "$(seconds "$cli" rtf convert "$work/in.rtf" "$work/out.rtf")"
        ;;
    empty)
        empty_questionnaire "$n" "$work/Empty.qze"
        rm -rf "$work/data" && mkdir -p "$work/data/Tallyrix"
        printf 'quiz, %6d empty questions:          %6.2f s\n' "$n" \
            "$(seconds env EXAMORA_PROGRAM_FOLDER="$work/data/" "$cli" quiz "$work/Empty.qze" --data-root "$work/data" --seed 1)"
        ;;
    *)
        echo "large_inputs.sh: unknown size $size" >&2
        exit 2
        ;;
    esac
done
