#!/usr/bin/env bash
# Builds the headless tests (those linking no widgets, see tests/CMakeLists.txt) in the fuzz
# build, build-fuzz/ (clang with AddressSanitizer and UndefinedBehaviorSanitizer), and runs
# them there, so memory and undefined-behaviour faults of the core libraries fail the suite.
# Arguments go to ctest (e.g. -R NAME).
set -euo pipefail
cd "$(dirname "$0")/.."
export CCACHE_BASEDIR="$PWD"
export CCACHE_NOHASHDIR=1
build=build-fuzz
mkdir -p "$build"
# The same configuration as tools/fuzz.sh, so the two share one build.
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVELMORA_FUZZ=ON -DVELMORA_TESTS=ON -DVELMORA_BENCH=OFF \
    -DVELMORA_WERROR="${VELMORA_WERROR:-OFF}" > "$build/configure.log" 2>&1 \
    || { cat "$build/configure.log"; exit 1; }
cmake --build "$build" --parallel "${FUZZ_JOBS:-$(nproc)}" --target velmora_headless_tests

# Leaks are not looked for: Qt keeps some allocations until exit. Any other report fails the
# test that made it.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The real ARM compilations and the PDF of the maximal project spend their time in the
# cross-compiler and the PDF tools, not in our code; the normal run covers them.
(cd "$build" && QT_QPA_PLATFORM=offscreen ctest -L headless \
    -E '^(test_generation_arm_compile|test_printing_cli)$' --output-on-failure -j2 \
    --timeout 3000 "$@") | tee "$build/ctest.log"
