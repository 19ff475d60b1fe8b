#!/usr/bin/env bash
# Renders the committed PNG icons from the two drawings: 16 to 24 pixels from examora-small.svg, the
# larger sizes from the scalable icon. Run it after changing either drawing (needs rsvg-convert).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
for size in 16 22 24 32 48 64 128 256; do
    svg="$here/hicolor/scalable/apps/examora.svg"
    [ "$size" -le 24 ] && svg="$here/examora-small.svg"
    rsvg-convert -w "$size" -h "$size" "$svg" -o "$here/hicolor/${size}x${size}/apps/examora.png"
done
