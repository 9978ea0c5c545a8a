#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds Velmora and opens the bundled example project.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
# Only the two programs and the example they open; tools/test.sh builds the rest.
BUILD_TARGETS="velmora velmora-cli velmora_example" bash tools/build.sh
example=build/examples/skrzyzowanie.prg
if [ -x build/src/app/velmora ]; then
    # Without a display (a fresh server, CI) the window still starts, on a virtual screen.
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
        exec xvfb-run -a -s "-screen 0 1600x1000x24" build/src/app/velmora "$example"
    fi
    exec build/src/app/velmora "$example"
else
    exec build/src/app/velmora-cli dump "$example"
fi
