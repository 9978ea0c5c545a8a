#!/usr/bin/env bash
# Makes the user guide's pictures (src/guide/text/images) from the real program: starts velmora
# on the example project under a virtual X server, opens each window through the guided steps'
# pop-up menu and captures it. Run after a build, then rebuild to carry the new pictures:
#
#     bash tools/screenshots.sh [BUILD_DIR] [DISPLAY]      (defaults: build :99)
#
# Needs xvfb, xdotool, imagemagick (import, convert) and, for window frames, openbox.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
display="${2:-:99}"
out=src/guide/text/images
velmora="$PWD/$build/src/app/velmora"
example="$PWD/$build/examples/skrzyzowanie.prg"
[ -x "$velmora" ] || { echo "no $velmora: build first" >&2; exit 1; }
[ -f "$example" ] || { echo "no $example: build velmora_example first" >&2; exit 1; }

work=$(mktemp -d)
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb "$display" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
export DISPLAY="$display"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
if command -v openbox >/dev/null; then
    openbox >/dev/null 2>&1 &
    pids+=($!)
fi

# A copy of the example in a folder of its own, and settings kept away from the user's.
mkdir -p "$work/projekty"
cp "$example" "${example%.prg}.svg" "$work/projekty/"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" LANG=pl_PL.UTF-8
mkdir -p "$HOME"
export QT_QPA_PLATFORM=xcb
"$velmora" "$work/projekty/skrzyzowanie.prg" >/dev/null 2>&1 &
pids+=($!)

main=""
for _ in $(seq 100); do
    main=$(xdotool search --name "Generator oprogramowania sterownika" 2>/dev/null | head -n 1) \
        && [ -n "$main" ] && break
    sleep 0.2
done
[ -n "$main" ] || { echo "the main window did not appear" >&2; exit 1; }
xdotool windowmove "$main" 0 0 windowsize "$main" 1200 760
sleep 1.5

# The capture of a window, at most 1000 pixels wide, with a small palette to stay small.
capture() {
    local window="$1" name="$2"
    import -window "$window" "$work/$name.png"
    convert "$work/$name.png" -resize '1000x1000>' -colors 256 PNG8:"$out/$name.png"
    echo "$out/$name.png"
}

# Opens guided step n through the pop-up menu over the project summary and captures the window
# that comes up; Escape closes it again.
step() {
    local n="$1" name="$2"
    xdotool windowactivate --sync "$main"
    eval "$(xdotool getwindowgeometry --shell "$main")"
    xdotool mousemove $((X + WIDTH * 2 / 3)) $((Y + HEIGHT / 2)) click 3
    sleep 0.5
    for _ in $(seq 0 "$n"); do xdotool key Down; done
    xdotool key Return
    # The window that takes the focus, once it has been painted.
    local window=""
    for _ in $(seq 40); do
        sleep 0.3
        window=$(xdotool getactivewindow 2>/dev/null || true)
        [ -n "$window" ] && [ "$window" != "$main" ] && break
        window=""
    done
    [ -n "$window" ] || { echo "step $n opened no window" >&2; exit 1; }
    sleep 1.5
    capture "$window" "$name"
    xdotool key Escape
    # Back in the main window before the next step; a window that asks before it closes
    # ("Anulować wprowadzone zmiany ?") is answered with its default, "Tak".
    local active
    for _ in $(seq 40); do
        sleep 0.3
        active=$(xdotool getactivewindow 2>/dev/null || true)
        [ "$active" = "$main" ] && break
        if [ "$(xdotool getwindowname "$active" 2>/dev/null)" = "Velmora" ]; then
            xdotool key Return
        fi
    done
}

capture "$main" okno-glowne
step 0 identyfikacja
step 1 wyposazenie
step 2 programy
step 4 detektory
step 5 grupy
step 7 czasy-miedzyzielone
step 8 kreator-programow

# F1 in the main window: the help window.
xdotool windowactivate --sync "$main" key F1
sleep 2
help=$(xdotool search --name "^Pomoc - " | head -n 1)
[ -n "$help" ] || { echo "F1 opened no help window" >&2; exit 1; }
xdotool windowsize "$help" 1000 640
sleep 1
capture "$help" pomoc
