#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds Velmora and opens the bundled example project.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
bash tools/build.sh
example=build/examples/skrzyzowanie.prg
if [ -x build/src/app/velmora ]; then
    exec build/src/app/velmora "$example"
else
    exec build/src/app/velmora-cli dump "$example"
fi
