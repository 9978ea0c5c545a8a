#!/usr/bin/env bash
# Configures and builds Velmora into build/ (Ninja, ccache when present). BUILD_TARGETS names
# the targets to build (words); without it everything is built, tests and benchmarks included.
set -euo pipefail
cd "$(dirname "$0")/.."
# Relative paths in ccache's keys let another clone of the tree reuse the cache.
export CCACHE_BASEDIR="$PWD"
# Debug information names the build folder; without this ccache would key on it and another
# clone of the tree could not reuse the cache.
export CCACHE_NOHASHDIR=1
# The libraries' sources include a precompiled header first; ccache caches those compiles only
# when told that the header's build time and its macros need not be part of the key.
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" \
    -DVELMORA_BUILD_NUMBER="${VELMORA_BUILD_NUMBER:-0}" -DVELMORA_WERROR="${VELMORA_WERROR:-OFF}" "$@"
# shellcheck disable=SC2086 # the names are words
cmake --build build ${BUILD_TARGETS:+--target $BUILD_TARGETS}
