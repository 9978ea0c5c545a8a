#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds Velmora with its tests and runs the whole suite,
# runs the headless tests again with the sanitizers, gives each fuzz target a short run on its
# seeds and checks the Debian package. Any of them failing fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
bash tools/format.sh --check
# A warning fails this run, in the gcc build and in the clang build of the sanitizers and fuzzers.
export VELMORA_WERROR="${VELMORA_WERROR:-ON}"
bash tools/build.sh
(cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j2 --timeout 1500) | tee build/ctest.log
# The headless tests again under AddressSanitizer and UndefinedBehaviorSanitizer, in the
# build the fuzz targets share.
bash tools/sanitize.sh

# Each target's seeds and a short run: what a change broke in a reader shows here first. The
# seed is fixed so that the verdict does not depend on luck; longer runs with a random seed are
# made by hand (tools/fuzz.sh 600).
FUZZ_SEED="${FUZZ_SEED:-1}" bash tools/fuzz.sh "${FUZZ_SECONDS:-20}"
# The Debian package, unpacked and used from a temporary root.
deb=$(bash tools/package.sh | tail -n 1)
bash tests/package/deb_test.sh "$deb"

# The suite's verdict once more, as the last line.
grep -E 'tests passed|tests failed' build/ctest.log | tail -n 1
