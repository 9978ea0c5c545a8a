#!/usr/bin/env bash
# Builds the Debian package of velmora and velmora-cli into build-package/ (CPack) and prints
# its path as the last line. Tests, benchmarks and fuzzers stay out of that build.
set -euo pipefail
cd "$(dirname "$0")/.."
export CCACHE_BASEDIR="$PWD"
export CCACHE_NOHASHDIR=1
# The libraries' sources include a precompiled header first; ccache caches those compiles only
# when told that the header's build time and its macros need not be part of the key.
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
build=build-package
# The same warning flags as the main build (tools/test.sh sets VELMORA_WERROR), so that ccache
# finds that build's objects.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" \
    -DCMAKE_INSTALL_PREFIX=/usr -DVELMORA_BUILD_NUMBER="${VELMORA_BUILD_NUMBER:-0}" \
    -DVELMORA_TESTS=OFF -DVELMORA_BENCH=OFF -DVELMORA_FUZZ=OFF \
    -DVELMORA_WERROR="${VELMORA_WERROR:-OFF}" > /dev/null
cmake --build "$build" >&2
rm -f "$build"/velmora_*.deb
(cd "$build" && cpack -G DEB > cpack.log) || { cat "$build/cpack.log"; exit 1; }
ls "$PWD/$build"/velmora_*.deb
