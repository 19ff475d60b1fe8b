#!/usr/bin/env bash
# Installs the Debian packages Examora needs, only those missing (idempotent).
set -euo pipefail

PACKAGES=(
    cmake ninja-build g++ pkg-config ccache libgtest-dev libbenchmark-dev
    qt6-base-dev libqt6opengl6-dev qt6-charts-dev qt6-multimedia-dev
    libqt6sql6-sqlite libzip-dev zlib1g-dev libhunspell-dev hunspell-en-us hunspell-de-de hunspell
    ispell iamerican ingerman libicu-dev
    gstreamer1.0-plugins-base gstreamer1.0-plugins-good
    xvfb xauth fonts-dejavu-core zip unzip sqlite3 libsqlite3-dev qt6-translations-l10n
    libreoffice-writer-nogui poppler-utils
    dpkg-dev file binutils desktop-file-utils appstream libxml2-utils shared-mime-info groff-base gzip
    postgresql libqt6sql6-psql
)

missing=()
for p in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null; then SUDO="sudo"; else
        echo "Missing packages and not root: ${missing[*]}" >&2
        exit 1
    fi
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
