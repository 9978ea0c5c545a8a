#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds Velmora with its tests and runs the whole suite,
# runs the headless tests again with the sanitizers, gives each fuzz target a short run on its
# seeds and checks the Debian package.
#
# The suite, its sanitizer run and the package check decide the exit code. The fuzz runs
# follow them and print "!! ... failed" with their logs when they fail; they become blocking
# (STRICT_EXTRAS=1 makes them so now) once the newest targets have had longer clean runs.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
bash tools/build.sh
(cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j2 --timeout 1500) | tee build/ctest.log
# The headless tests again under AddressSanitizer and UndefinedBehaviorSanitizer, in the
# build the fuzz targets share.
bash tools/sanitize.sh

failed_extras=()
extra()
{
    local name="$1"
    shift
    echo "== $name"
    if ! "$@"; then
        echo "!! $name failed"
        failed_extras+=("$name")
    fi
}
extra "fuzz runs" bash tools/fuzz.sh "${FUZZ_SECONDS:-20}"
# The Debian package, unpacked and used from a temporary root.
deb=$(bash tools/package.sh | tail -n 1)
bash tests/package/deb_test.sh "$deb"

if [ ${#failed_extras[@]} -gt 0 ]; then
    echo "!! failed after the suite: ${failed_extras[*]}"
    [ "${STRICT_EXTRAS:-0}" = 1 ] && exit 1
fi
# The suite's verdict once more, as the last line.
grep -E 'tests passed|tests failed' build/ctest.log | tail -n 1
