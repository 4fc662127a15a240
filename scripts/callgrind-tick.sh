#!/usr/bin/env bash
# Instructions per tick under callgrind, for the program and the floor, in a private X server.
#
#   scripts/callgrind-tick.sh [BUILD_DIR]          (default: build/release)
#
# Counts the instructions of the tick (TPresenter::Tick, called by the timer tmCas; it steps, records,
# diffs and repaints; for the floor QWidget::repaint, which fills and flushes) over a window
# after the start-up message has expired, divided by the slot's calls in that window.
# Environment: SIZE (default 1920x1080), CASE (running | following (the Earth) |
# following-jupiter | following-jupiter-5ms (as the paired measurement takes it) | paused |
# repaint-always | sky (the sky view from Praha at the present, run by a double click at 1 day
# a tick, 5 ms), default running), ORBITRAX_SEED (where the bodies
# start, default 42, so two builds are measured on the same picture), SECONDS_SETTLE (7),
# SECONDS_COUNT (15), KEEP (a path prefix: the callgrind files are kept there as PREFIX.app and
# PREFIX.floor, for callgrind_annotate).
# Needs: valgrind, Xvfb, openbox, xdotool, x11-utils, python3.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=private-x.sh
. "$root/scripts/private-x.sh"
build=${1:-$root/build/release}
size=${SIZE:-1920x1080}
case_=${CASE:-running}
settle=${SECONDS_SETTLE:-7}
count=${SECONDS_COUNT:-15}

cmake --build "$build" --target orbitrax floor_window >/dev/null

work=$(mktemp -d)
# The program starts with the default choices, whatever an earlier run of it kept.
export XDG_CONFIG_HOME=$work/config
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

private_x_start "$size" || { echo "callgrind-tick: $private_x_error" >&2; exit 2; }
export DISPLAY=$private_x_display QT_QPA_PLATFORM=xcb ORBITRAX_FPS_LOG=1 ORBITRAX_SEED=${ORBITRAX_SEED:-42}
sleep 1

# per_tick NAME SLOT PROGRAM [ARGS...]: prints "instructions-per-call calls".
per_tick() {
    local name=$1 slot=$2
    shift 2
    env ${EXTRA_ENV:-} valgrind --tool=callgrind --collect-atstart=no --toggle-collect="$slot" \
        --callgrind-out-file="$work/$name.%p" "$@" >/dev/null 2>"$work/$name.log" &
    local pid=$!
    pids+=($pid)
    # Start-up under valgrind takes seconds: wait for the first frame.
    for _ in $(seq 600); do
        grep -q "first frame" "$work/$name.log" 2>/dev/null && break
        sleep 0.1
    done
    sleep 1
    if [ "$name" = app ] && [ "$case_" != running ] && [ "$case_" != repaint-always ]; then
        local w
        w=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -1 || true)
        [ -n "$w" ] && xdotool windowactivate --sync "$w" >/dev/null 2>&1 || true
        case $case_ in
            following) xdotool key z ;;
            following-jupiter) xdotool key j ;;
            following-jupiter-5ms)
                xdotool key j
                for _ in $(seq 9); do xdotool key Page_Up; sleep 0.05; done
                ;;
            paused) xdotool mousemove 500 400 click --repeat 2 --delay 60 1 ;;
            sky)
                xdotool key o
                xdotool mousemove 500 400 click --repeat 2 --delay 60 1
                for _ in $(seq 9); do xdotool key Page_Up; sleep 0.05; done
                ;;
        esac
    fi
    sleep "$settle"
    callgrind_control -z "$pid" >/dev/null 2>&1
    sleep "$count"
    callgrind_control -d "$pid" >/dev/null 2>&1
    sleep 1
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    # The last dump: the events of the slot and its calls, from the caller lines.
    local out
    out=$(ls -t "$work/$name".* | grep -v '\.log$' | head -1)
    if [ -n "${KEEP:-}" ]; then cp "$out" "$KEEP.$name"; fi
    python3 - "$out" "$slot" <<'EOF'
import re, sys
path, slot = sys.argv[1], sys.argv[2].rstrip("*")
names = {}
total = 0
calls = 0
pending = None
for line in open(path, errors="replace"):
    if line.startswith("summary:") or line.startswith("totals:"):
        total = max(total, int(line.split()[1]))
    m = re.match(r"(c?)fn=\((\d+)\)(?: (.*))?", line)
    if m:
        if m.group(3):
            names[m.group(2)] = m.group(3).strip()
        pending = names.get(m.group(2), "") if m.group(1) else None
        continue
    m = re.match(r"calls=(\d+)", line)
    if m and pending is not None and pending.startswith(slot):
        calls += int(m.group(1))
    pending = None if not m else pending
print("%.0f %d" % (total / calls if calls else 0, calls))
EOF
}

extra=""
[ "$case_" = repaint-always ] && extra=ORBITRAX_REPAINT_ALWAYS=1
read -r app calls < <(EXTRA_ENV=$extra per_tick app 'TPresenter::Tick(*' "$build/orbitrax")
read -r flr fcalls < <(per_tick floor 'QWidget::repaint()' "$build/bench/floor_window" 50)
echo "size $size, case $case_: orbitrax $app instructions per tick ($calls ticks); floor $flr per frame ($fcalls frames)"
