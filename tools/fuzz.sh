#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz/ and runs each for N seconds
# (default 20) on its seeds: fuzz/corpus/<target>/ plus what the seed writers produce.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-20}"
export CCACHE_BASEDIR="$PWD"
targets=$(find fuzz -maxdepth 1 -name 'fuzz_*.cpp' -printf '%f\n' | sed 's/\.cpp$//' | sort)
[ -n "$targets" ] || { echo "no fuzz targets"; exit 0; }
writers=$(find fuzz -maxdepth 1 -name 'seeds_*.cpp' -printf '%f\n' | sed 's/\.cpp$//' | sort)
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVELMORA_FUZZ=ON -DVELMORA_TESTS=OFF -DVELMORA_BENCH=OFF > build-fuzz.log 2>&1 \
    || { cat build-fuzz.log; exit 1; }
cmake --build build-fuzz --target $targets $writers
seeds=build-fuzz/fuzz/seeds
mkdir -p "$seeds"
for w in $writers; do
    ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen "build-fuzz/fuzz/$w" "$seeds"
done
for t in $targets; do
    corpus=$(mktemp -d)
    for dir in "fuzz/corpus/$t" "$seeds/$t"; do
        [ -d "$dir" ] && cp -r "$dir"/. "$corpus"/
    done
    echo "== $t: ${seconds}s on $(ls "$corpus" | wc -l) seeds"
    ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen "build-fuzz/fuzz/$t" \
        -max_total_time="$seconds" -rss_limit_mb=4096 -print_final_stats=0 "$corpus"
    rm -rf "$corpus"
done
