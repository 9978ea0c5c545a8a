#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz/ and runs each for N seconds
# (default 20) on its seeds: fuzz/corpus/<target>/ plus what the seed writers produce.
# Every target runs even when an earlier one fails; the script fails if any of them found a
# crash, a sanitizer report or a slow input. Each target's output is in build-fuzz/logs/, what
# it found in build-fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-20}"
export CCACHE_BASEDIR="$PWD"
# Debug information names the build folder; without this ccache would key on it and another
# clone of the tree could not reuse the cache.
export CCACHE_NOHASHDIR=1
targets=$(find fuzz -maxdepth 1 -name 'fuzz_*.cpp' -printf '%f\n' | sed 's/\.cpp$//' | sort)
[ -n "$targets" ] || { echo "no fuzz targets"; exit 0; }
writers=$(find fuzz -maxdepth 1 -name 'seeds_*.cpp' -printf '%f\n' | sed 's/\.cpp$//' | sort)

build=build-fuzz
mkdir -p "$build"
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVELMORA_FUZZ=ON -DVELMORA_TESTS=ON -DVELMORA_BENCH=OFF \
    -DVELMORA_WERROR="${VELMORA_WERROR:-OFF}" > "$build/configure.log" 2>&1 \
    || { cat "$build/configure.log"; exit 1; }
# shellcheck disable=SC2086 # the names are words
cmake --build "$build" --parallel "${FUZZ_JOBS:-$(nproc)}" --target $targets $writers

# Leaks are not what these runs look for; Qt keeps some allocations until exit.
export ASAN_OPTIONS=detect_leaks=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen

seeds="$build/fuzz/seeds"
logs="$build/logs"
findings="$build/findings"
rm -rf "$seeds" "$logs" "$findings"
mkdir -p "$seeds" "$logs" "$findings"
for w in $writers; do
    "$build/fuzz/$w" "$seeds" || { echo "seed writer $w failed"; exit 1; }
done

corpus=""
trap '[ -z "$corpus" ] || rm -rf "$corpus"' EXIT
failed=()
for t in $targets; do
    corpus=$(mktemp -d)
    for dir in "fuzz/corpus/$t" "$seeds/$t"; do
        if [ -d "$dir" ]; then cp -r "$dir"/. "$corpus"/; fi
    done
    # fuzz/<target>.options: further libFuzzer flags of one target (e.g. -max_len), one line.
    options=()
    if [ -f "fuzz/$t.options" ]; then read -r -a options < "fuzz/$t.options" || true; fi
    # FUZZ_SEED fixes libFuzzer's random seed, so that a run follows the same inputs on every
    # machine and only its length depends on the machine's speed.
    if [ -n "${FUZZ_SEED:-}" ]; then options+=("-seed=$FUZZ_SEED"); fi
    echo "== $t: ${seconds}s on $(find "$corpus" -type f | wc -l) seeds ${options[*]}"
    # -timeout: one input taking this long is a finding (a hang), not something to wait for.
    if "$build/fuzz/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
        -artifact_prefix="$findings/$t-" -print_final_stats=1 "${options[@]}" "$corpus" > "$logs/$t.log" 2>&1; then
        grep '^Done' "$logs/$t.log" || true
    else
        failed+=("$t")
        echo "!! $t failed; the end of $logs/$t.log:"
        tail -n 60 "$logs/$t.log"
        for f in "$findings/$t"-*; do
            if [ -f "$f" ]; then
                echo "-- input $f ($(stat -c %s "$f") bytes; base64 of the first 3000):"
                head -c 3000 "$f" | base64 -w 100
            fi
        done
    fi
    rm -rf "$corpus"
    corpus=""
done
if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzz targets with findings: ${failed[*]}"
    exit 1
fi
echo "all ${seconds}s fuzz runs clean"
