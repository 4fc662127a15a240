#!/usr/bin/env bash
# Paired CPU measurement of Orbitrax against the floor (bench/floor_window). The machine is
# noisy, so both run at the same time on two identical private X servers (Xvfb with openbox),
# their CPU read over the same window, and the displays are swapped every round; the ratios
# of each round are summarised by their median and range.
#
#   scripts/measure-paired.sh [BUILD_DIR]          (default: build/release)
#
# Per round and screen size: the program starts, its start-up message expires, then it is
# measured running at 50, 15 and 5 ms (Page Up; the floor at the same interval), following
# Earth and then Jupiter at 5 ms (keys z, j), the sky view at 5 ms (x, o and a double click to
# run it, then t back to the schematic motion) and paused (a double click). Printed per case:
# program CPU ÷ floor CPU, the program's X server CPU ÷ the floor's X server CPU and the two
# together ÷ the floor's two (what the whole machine does), medians and ranges.
# Environment: ROUNDS (default 6), WINDOW (seconds per reading, default 5), SIZES (default
# "1920x1080 3840x2160"); ORBITRAX_SCROLL=1 has the program move the surface's pixels for a
# followed body in place of repainting it whole.
# Needs: Xvfb, openbox, xdotool, x11-utils (xdpyinfo), python3.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=private-x.sh
. "$root/scripts/private-x.sh"
build=${1:-$root/build/release}
rounds=${ROUNDS:-6}
window=${WINDOW:-5}
sizes=${SIZES:-1920x1080 3840x2160}

cmake --build "$build" --target orbitrax floor_window >/dev/null
app=$build/orbitrax
floor=$build/bench/floor_window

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

hz=$(getconf CLK_TCK)
cpu_ticks() { awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$1/stat"; }

# server SIZE: starts Xvfb and openbox on a free display; sets $display and $xvfb.
server() {
    private_x_start "$1" || { echo "measure-paired: $private_x_error" >&2; exit 2; }
    display=$private_x_display
    xvfb=$private_x_server
}

start() {  # DISPLAY PROGRAM [ARGS...]: sets $pid
    local d=$1
    shift
    DISPLAY=$d QT_QPA_PLATFORM=xcb "$@" >/dev/null 2>&1 &
    pid=$!
    pids+=($pid)
}

stop() {
    kill "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}

focus() {  # DISPLAY PID
    local w=""
    for _ in $(seq 100); do
        w=$(DISPLAY=$1 xdotool search --onlyvisible --pid "$2" 2>/dev/null | head -1) && [ -n "$w" ] && break
        sleep 0.05
    done
    DISPLAY=$1 xdotool windowactivate --sync "$w" >/dev/null 2>&1 || true
}

# reading APP XAPP FLOOR XFLOOR CASE: appends "case cpu_app cpu_floor x_app x_floor" (percent).
reading() {
    local a=$1 xa=$2 f=$3 xf=$4 name=$5
    local a0 xa0 f0 xf0 a1 xa1 f1 xf1 t0 t1
    a0=$(cpu_ticks "$a"); xa0=$(cpu_ticks "$xa"); f0=$(cpu_ticks "$f"); xf0=$(cpu_ticks "$xf")
    t0=$(date +%s%N)
    sleep "$window"
    a1=$(cpu_ticks "$a"); xa1=$(cpu_ticks "$xa"); f1=$(cpu_ticks "$f"); xf1=$(cpu_ticks "$xf")
    t1=$(date +%s%N)
    awk -v n="$name" -v a=$((a1 - a0)) -v xa=$((xa1 - xa0)) -v f=$((f1 - f0)) -v xf=$((xf1 - xf0)) \
        -v dt=$((t1 - t0)) -v hz="$hz" 'BEGIN {
            s = hz * dt / 1e9 / 100
            printf "%s %.3f %.3f %.3f %.3f\n", n, a / s, f / s, xa / s, xf / s }' >>"$work/readings"
}

for size in $sizes; do
    server "$size"
    dA=$display xA=$xvfb
    server "$size"
    dB=$display xB=$xvfb
    sleep 1
    : >"$work/readings"
    for r in $(seq "$rounds"); do
        # The displays swap every round.
        if [ $((r % 2)) = 1 ]; then da=$dA; xa=$xA; df=$dB; xf=$xB; else da=$dB; xa=$xB; df=$dA; xf=$xA; fi
        start "$da" "$app"
        apid=$pid
        focus "$da" "$apid"
        sleep 6  # the start-up message expires
        last=50
        for iv in 50 15 5; do
            presses=$(((last - iv) / 5))
            for _ in $(seq "$presses"); do DISPLAY=$da xdotool key Page_Up; sleep 0.05; done
            last=$iv
            start "$df" "$floor" "$iv"
            fpid=$pid
            sleep 2
            reading "$apid" "$xa" "$fpid" "$xf" "running_${iv}ms"
            if [ "$iv" = 5 ]; then
                DISPLAY=$da xdotool key z
                sleep 6  # the command's message expires
                reading "$apid" "$xa" "$fpid" "$xf" "following_5ms"
                DISPLAY=$da xdotool key j
                sleep 6
                reading "$apid" "$xa" "$fpid" "$xf" "following_jupiter_5ms"
                DISPLAY=$da xdotool key x
                w=${size%x*}
                h=${size#*x}
                DISPLAY=$da xdotool key o
                DISPLAY=$da xdotool mousemove $((w / 2)) $((h / 2)) click --repeat 2 --delay 60 1
                sleep 6
                reading "$apid" "$xa" "$fpid" "$xf" "sky_5ms"
                DISPLAY=$da xdotool key t
                DISPLAY=$da xdotool mousemove $((w / 2)) $((h / 2)) click --repeat 2 --delay 60 1
                sleep 6
                reading "$apid" "$xa" "$fpid" "$xf" "paused_5ms"
            fi
            stop "$fpid"
        done
        stop "$apid"
    done
    echo "### $size, $rounds rounds of ${window} s, displays swapped every round"
    echo
    python3 - "$work/readings" <<'EOF'
import statistics, sys
rows = {}
for line in open(sys.argv[1]):
    name, a, f, xa, xf = line.split()
    rows.setdefault(name, []).append(tuple(map(float, (a, f, xa, xf))))
print("| case | program CPU % | floor CPU % | program ÷ floor | X server CPU % | floor's X server CPU % | X server ÷ floor's | program + X server ÷ floor's |")
print("| --- | --- | --- | --- | --- | --- | --- | --- |")
def ratio(x, y):
    return x / y if y > 0 else float("nan")
def spread(values):
    return "%.2f (%.2f–%.2f)" % (statistics.median(values), min(values), max(values))
for name, rs in rows.items():
    cpu = [ratio(a, f) for a, f, _, _ in rs]
    xs = [ratio(xa, xf) for _, _, xa, xf in rs]
    both = [ratio(a + xa, f + xf) for a, f, xa, xf in rs]
    print("| %s | %.2f | %.2f | %s | %.2f | %.2f | %s | %s |" % (
        name.replace("_", " "), statistics.median(a for a, _, _, _ in rs),
        statistics.median(f for _, f, _, _ in rs), spread(cpu),
        statistics.median(xa for _, _, xa, _ in rs), statistics.median(xf for _, _, _, xf in rs),
        spread(xs), spread(both)))
print()
EOF
    private_x_stop
done
