#!/usr/bin/env bash
# Instructions executed from process start to the first painted main window, for velmora and the
# two yardsticks of bench_startup (a bare window; a window with the same menus and side bar).
# Unlike processor time this count does not move with the load of the machine, so it is the
# figure to compare before and after a change to the start. Needs valgrind.
#
#   bash bench/startup_instructions.sh [build folder]
set -euo pipefail
build=${1:-build}
command -v valgrind >/dev/null || { echo "valgrind is not installed (apt-get install valgrind)" >&2; exit 2; }
export QT_QPA_PLATFORM=offscreen VELMORA_QUIT_AFTER_PAINT=1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
count() {
    valgrind --tool=callgrind --callgrind-out-file="$out/cg" "$@" 2>&1 >/dev/null |
        sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}
bare=$(count "$build/bench/bare_window")
menus=$(count "$build/bench/menus_window")
velmora=$(count "$build/src/app/velmora")
example=$(count "$build/src/app/velmora" "$build/examples/skrzyzowanie.prg")
awk -v b="$bare" -v m="$menus" -v v="$velmora" -v e="$example" 'BEGIN {
    printf "bare window        %6.1f M instructions\n", b / 1e6
    printf "menus window       %6.1f M instructions\n", m / 1e6
    printf "velmora            %6.1f M instructions  %.2fx menus  %.2fx bare\n", v / 1e6, v / m, v / b
    printf "velmora + example  %6.1f M instructions  %.2fx menus  %.2fx bare\n", e / 1e6, e / m, e / b
}'
