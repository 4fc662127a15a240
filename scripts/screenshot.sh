#!/usr/bin/env bash
# Makes docs/screenshot.png, the README's picture, with the program itself: the release build
# runs in a private X server, shows its labels and the about text, and its window is saved.
#
#   scripts/screenshot.sh [PROGRAM]     (default: build/release/orbitrax, built if needed)
#
# SIZE sets the screen (default 1280x800).
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=private-x.sh
. scripts/private-x.sh

size=${SIZE:-1280x800}
out=docs/screenshot.png
if [ $# -gt 0 ]; then
    prog=$(realpath "$1")
else
    scripts/install-deps.sh
    cmake --preset release >/dev/null
    cmake --build --preset release --target orbitrax
    prog=$PWD/build/release/orbitrax
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/orbitrax-shot.XXXXXX")
pids=()
cleanup() {
    local i
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do wait "${pids[i]}" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

private_x_start "$size" "$work" || { echo "screenshot: Xvfb did not start: $private_x_error" >&2; exit 1; }
export DISPLAY=$private_x_display
unset WAYLAND_DISPLAY QT_QPA_PLATFORM QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS

"$prog" >"$work/orbitrax.log" 2>&1 &
pids+=($!)
wid=$(timeout 20 xdotool search --sync --onlyvisible --pid "${pids[-1]}" | head -n 1)
[ -n "$wid" ] || { echo "screenshot: no window: $(cat "$work/orbitrax.log")" >&2; exit 1; }
xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || xdotool windowfocus --sync "$wid"
sleep 1  # the first paint maximises the window

# Labels on, then the about text once more, since the labels' own message replaced it.
xdotool key l
xdotool key F1
sleep 1.5
import -window "$wid" -strip -define png:compression-level=9 "$out"
echo "screenshot: $out ($(identify -format '%wx%h' "$out"), $(du -k "$out" | cut -f1) KB)"
