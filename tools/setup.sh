#!/usr/bin/env bash
# Installs the Debian 12 packages Velmora needs to build, test and run. Safe to run again.
set -euo pipefail

packages=(
    build-essential cmake ninja-build ccache pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-l10n-tools libgl-dev
    libqscintilla2-qt6-dev libpugixml-dev zlib1g-dev libdeflate-dev libsimdjson-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    gcc-arm-linux-gnueabi libc6-dev-armel-cross binutils-arm-linux-gnueabi qemu-user
    clang clang-format libclang-rt-14-dev
    xvfb xauth xdotool fonts-dejavu-core
    fonts-liberation2 poppler-utils libwmf-bin
    dpkg-dev file
    lintian appstream desktop-file-utils qt6-translations-l10n groff-base man-db
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
    SUDO=""
    [ "$(id -u)" -eq 0 ] || SUDO="sudo"
    echo "Installing: ${missing[*]}"
    $SUDO apt-get update -q
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
