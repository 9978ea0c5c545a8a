#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds Velmora with its tests and runs the whole suite,
# then gives each fuzz target a short run on its seeds.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
bash tools/build.sh
(cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j2 --timeout 1500) | tee build/ctest.log
bash tools/fuzz.sh "${FUZZ_SECONDS:-20}"
# The suite's verdict once more, as the last line.
grep -E 'tests passed|tests failed' build/ctest.log | tail -n 1
