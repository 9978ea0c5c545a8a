#!/usr/bin/env bash
# Configures and builds Velmora into build/ (Ninja, ccache when present).
set -euo pipefail
cd "$(dirname "$0")/.."
# Relative paths in ccache's keys let another clone of the tree reuse the cache.
export CCACHE_BASEDIR="$PWD"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" \
    -DVELMORA_BUILD_NUMBER="${VELMORA_BUILD_NUMBER:-0}" "$@"
cmake --build build
