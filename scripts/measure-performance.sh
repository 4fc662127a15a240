#!/usr/bin/env bash
# Measures Orbitrax against the floor: a maximised window that only fills itself black on the
# same kind of timer (bench/floor_window). Both run one after the other in the same private X
# server (Xvfb 1920x1080 with openbox), so a noisy machine affects both alike.
#
#   scripts/measure-performance.sh [BUILD_DIR]        (default: build/release)
#
# Prints, for each program: achieved frames per second and process CPU at 50, 16 (15 for
# Orbitrax, whose Page Up steps by 5 ms from 50) and 5 ms; CPU while paused, with and without
# skipping identical frames; start-up time to the first painted frame; peak memory (VmHWM).
# Then the frame benchmark (bench_frame) as ratios to its black-fill floor; instructions per
# tick under callgrind (scripts/callgrind-tick.sh: running and following Earth, 1920x1080);
# and the paired CPU ratios of program and floor running at once on two X servers
# (scripts/measure-paired.sh: 50, 15 and 5 ms, following, paused; 1920x1080 and 3840x2160).
# Environment: WINDOW (seconds per CPU window, default 10), RUNS (start-ups each, default 5),
# SKIP_BENCH=1, SKIP_CALLGRIND=1, SKIP_PAIRED=1 to leave out those parts.
# Needs: cmake, ninja, Xvfb, openbox, xdotool, x11-utils (xdpyinfo), python3, valgrind.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=private-x.sh
. "$root/scripts/private-x.sh"
build=${1:-$root/build/release}
window=${WINDOW:-10}
runs=${RUNS:-5}

if [ ! -f "$build/CMakeCache.txt" ]; then
    (cd "$root" && cmake --preset release >/dev/null)
fi
cmake --build "$build" --target orbitrax floor_window bench_frame >/dev/null
app=$build/orbitrax
floor=$build/bench/floor_window
bench=$build/bench/bench_frame

for t in Xvfb openbox xdotool xdpyinfo python3; do
    command -v $t >/dev/null || { echo "measure-performance: $t is missing" >&2; exit 2; }
done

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

private_x_start 1920x1080x24 || { echo "measure-performance: $private_x_error" >&2; exit 2; }
xvfb=$private_x_server
export DISPLAY=$private_x_display
sleep 1

hz=$(getconf CLK_TCK)
export ORBITRAX_FPS_LOG=1
export QT_QPA_PLATFORM=xcb

now_ns() { python3 -c 'import time; print(time.monotonic_ns())'; }
# utime + stime of a process, in clock ticks.
cpu_ticks() { awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$1/stat"; }
hwm_kb() { awk '/^VmHWM/ { print $2 }' "/proc/$1/status"; }

# launch NAME PROGRAM [ARGS...]: starts the program with the monotonic time of its exec in
# $work/NAME.start and its log in $work/NAME.log; sets $pid.
launch() {
    local name=$1
    shift
    rm -f "$work/$name.start" "$work/$name.log"
    python3 -c 'import os, sys, time
with open(sys.argv[1], "w") as f: f.write(str(time.monotonic_ns()))
os.execv(sys.argv[2], sys.argv[2:])' "$work/$name.start" "$@" >/dev/null 2>"$work/$name.log" &
    pid=$!
    pids+=($pid)
    for _ in $(seq 200); do
        grep -q "first frame" "$work/$name.log" 2>/dev/null && break
        sleep 0.05
    done
    grep -q "first frame" "$work/$name.log" || { echo "$name did not paint" >&2; exit 1; }
}

stop() {
    kill "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}

# window_of PID: the program's visible window, focused.
focus() {
    local w=""
    for _ in $(seq 100); do
        w=$(xdotool search --onlyvisible --pid "$1" 2>/dev/null | head -1) && [ -n "$w" ] && break
        sleep 0.05
    done
    xdotool windowactivate --sync "$w" >/dev/null 2>&1 || true
}

# measure PID LOG SECONDS: prints "fps cpu% xcpu%" over a window of that many seconds; fps is
# the mean of the per-second counts logged inside it.
measure() {
    local pid=$1 log=$2 secs=$3
    local l0 c0 x0 t0 l1 c1 x1 t1
    l0=$(grep -c "fps " "$log" || true)
    c0=$(cpu_ticks "$pid"); x0=$(cpu_ticks "$xvfb"); t0=$(now_ns)
    sleep "$secs"
    l1=$(grep -c "fps " "$log" || true)
    c1=$(cpu_ticks "$pid"); x1=$(cpu_ticks "$xvfb"); t1=$(now_ns)
    local fps
    fps=$(grep "fps " "$log" | sed -n "$((l0 + 1)),${l1}p" | awk '{ s += $NF; k++ } END { if (k) printf "%.1f", s / k; else print 0 }')
    awk -v f="$fps" -v c=$((c1 - c0)) -v x=$((x1 - x0)) -v dt=$((t1 - t0)) -v hz="$hz" \
        'BEGIN { printf "%s %.2f %.2f\n", f, c / hz / (dt / 1e9) * 100, x / hz / (dt / 1e9) * 100 }'
}

declare -A result
row() { printf '| %-34s | %9s | %8s | %8s | %8s |\n' "$@"; }

echo "Machine: $(nproc) CPUs, $(uname -r); window ${window} s; X server $DISPLAY 1920x1080x24 + openbox"
echo
echo "## Frame pacing and CPU (process; X server alongside)"
row "run" "interval" "fps" "CPU %" "Xvfb %"
row "---" "---" "---" "---" "---"

settle=6  # the start-up message and any key's message have expired by then
for iv in 50 15 5; do
    launch app "$app"
    focus "$pid"
    sleep 1
    presses=$(((50 - iv) / 5))
    for _ in $(seq "$presses"); do xdotool key Page_Up; sleep 0.05; done
    sleep "$settle"
    read -r fps cpu xcpu < <(measure "$pid" "$work/app.log" "$window")
    row "orbitrax" "$iv ms" "$fps" "$cpu" "$xcpu"
    result[app_$iv]="$fps $cpu"
    if [ "$iv" = 50 ]; then
        result[app_hwm]=$(hwm_kb "$pid")
        # Paused by a double click in the middle; nothing moves, so nothing is repainted.
        xdotool mousemove 960 540 click --repeat 2 --delay 60 1
        sleep "$settle"
        read -r fps cpu xcpu < <(measure "$pid" "$work/app.log" $((window * 2)))
        row "orbitrax paused" "$iv ms" "$fps" "$cpu" "$xcpu"
        result[app_paused]="$fps $cpu"
    fi
    stop "$pid"

    for fiv in $([ "$iv" = 15 ] && echo "16 15" || echo "$iv"); do
        launch floor "$floor" "$fiv"
        sleep "$settle"
        read -r fps cpu xcpu < <(measure "$pid" "$work/floor.log" "$window")
        row "floor" "$fiv ms" "$fps" "$cpu" "$xcpu"
        result[floor_$fiv]="$fps $cpu"
        [ "$fiv" = 50 ] && result[floor_hwm]=$(hwm_kb "$pid")
        stop "$pid"
    done
done

# The same pause with every tick repainted, as before identical frames were skipped.
ORBITRAX_REPAINT_ALWAYS=1 launch app "$app"
focus "$pid"
xdotool mousemove 960 540 click --repeat 2 --delay 60 1
sleep "$settle"
read -r fps cpu xcpu < <(measure "$pid" "$work/app.log" $((window * 2)))
row "orbitrax paused, repainting always" "50 ms" "$fps" "$cpu" "$xcpu"
result[app_paused_always]="$fps $cpu"
stop "$pid"

echo
echo "## Start-up to the first painted frame ($runs runs each, after one warm-up; median)"
startup() {
    local name=$1
    shift
    local times=()
    for i in $(seq 0 "$runs"); do
        launch "$name" "$@"
        local t0 t1
        t0=$(cat "$work/$name.start")
        t1=$(grep -m1 "first frame" "$work/$name.log" | awk '{ print $NF }')
        stop "$pid"
        [ "$i" = 0 ] || times+=($(((t1 - t0) / 1000)))
        sleep 0.3
    done
    printf '%s\n' "${times[@]}" | sort -n | awk '{ a[NR] = $1 } END { printf "%.1f", a[int((NR + 1) / 2)] / 1000 }'
}
app_ms=$(startup app "$app")
floor_ms=$(startup floor "$floor" 50)
row "program" "" "ms" "VmHWM MB" ""
row "---" "" "---" "---" ""
row "orbitrax" "" "$app_ms" "$(awk -v k="${result[app_hwm]}" 'BEGIN { printf "%.1f", k / 1024 }')" ""
row "floor" "" "$floor_ms" "$(awk -v k="${result[floor_hwm]}" 'BEGIN { printf "%.1f", k / 1024 }')" ""

echo
echo "## Ratios to the floor"
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'; }
cpu_of() { echo "${result[$1]}" | awk '{ print $2 }'; }
fps_of() { echo "${result[$1]}" | awk '{ print $1 }'; }
echo "- CPU at 50 ms: $(ratio "$(cpu_of app_50)" "$(cpu_of floor_50)") x the floor"
echo "- CPU at 15 ms: $(ratio "$(cpu_of app_15)" "$(cpu_of floor_15)") x the floor at 15 ms ($(ratio "$(cpu_of app_15)" "$(cpu_of floor_16)") x at 16 ms)"
echo "- CPU at 5 ms: $(ratio "$(cpu_of app_5)" "$(cpu_of floor_5)") x the floor"
echo "- fps at 5 ms: $(fps_of app_5) of 200 ($(ratio "$(fps_of app_5)" 2)%; the floor $(fps_of floor_5))"
echo "- start-up: $(ratio "$app_ms" "$floor_ms") x the floor; peak memory $(ratio "${result[app_hwm]}" "${result[floor_hwm]}") x"
echo "- paused: $(cpu_of app_paused) % CPU; $(cpu_of app_paused_always) % when every tick repaints"

if [ "${SKIP_BENCH:-0}" != 1 ]; then
    echo
    echo "## Frame benchmark (median of 5 repetitions; ratio to the black fill of the same image)"
    QT_QPA_PLATFORM=offscreen "$bench" --benchmark_repetitions=5 \
        --benchmark_report_aggregates_only=true --benchmark_format=json 2>/dev/null |
        python3 -c '
import json, re, sys
rows = [b for b in json.load(sys.stdin)["benchmarks"] if b.get("aggregate_name") == "median"]
floor = {}
for b in rows:
    m = re.match(r"BM_Floor/(\d)", b["run_name"])
    if m: floor[m.group(1)] = b["real_time"]
sizes = {"0": "1920x1080", "1": "3840x2160"}
print("| benchmark | size | antialiased | median | x floor |")
print("| --- | --- | --- | --- | --- |")
for b in rows:
    name = b["run_name"]
    parts = name.split("/")
    unit = b["time_unit"]
    t = b["real_time"]
    size = sizes.get(parts[1], "") if len(parts) > 1 and not name.startswith("BM_StepBodies") else ""
    aa = "yes" if len(parts) > 2 and parts[-1] == "1" else ("no" if len(parts) > 2 else "")
    if name.startswith("BM_TickExtreme"):
        name = "BM_TickExtreme scale " + parts[2]
    else:
        name = parts[0]
    ratio = ""
    if size and unit == "us" and parts[1] in floor:
        ratio = "%.2f" % (t / floor[parts[1]])
    print("| %s | %s | %s | %.3g %s | %s |" % (name, size, aa, t, unit.replace("us", "µs"), ratio))
'
fi

if [ "${SKIP_CALLGRIND:-0}" != 1 ]; then
    echo
    echo "## Instructions per tick (callgrind)"
    for c in running following; do CASE=$c "$root/scripts/callgrind-tick.sh" "$build"; done
fi

if [ "${SKIP_PAIRED:-0}" != 1 ]; then
    echo
    echo "## Paired CPU against the floor"
    echo
    WINDOW=5 "$root/scripts/measure-paired.sh" "$build"
fi
