#!/usr/bin/env bash
# Runs the fuzzers for a bounded time each: scripts/fuzz.sh [seconds, default 60] [target]
#   fuzz_events  the core: event sequences through the key mapping and the frame loop, every
#                paint checked where a platform makes it
#   fuzz_window  the real window on Qt's offscreen platform, painting into an image
# Without a target both run, at the same time (one a core). FUZZ_SECONDS sets the time when no
# argument does. Builds with clang in build/fuzz (the fuzz preset); works on a copy of the seed
# corpora, so the committed ones never grow. Exits non-zero on a crash, a sanitizer report, a
# hang or a broken invariant; the input that did it is left in build/fuzz/artifacts/, and the
# fuzzer's log is printed.
set -euo pipefail

seconds="${1:-${FUZZ_SECONDS:-60}}"
targets=("${2:-fuzz_events}")
[ $# -ge 2 ] || targets=(fuzz_events fuzz_window)
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build/fuzz"

cd "$root"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target "${targets[@]}"

work="$(mktemp -d)"
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$build/artifacts"
export QT_QPA_PLATFORM=offscreen
export LSAN_OPTIONS="suppressions=$root/fuzz/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

for target in "${targets[@]}"; do
    case $target in
        fuzz_events) seeds="$root/fuzz/corpus" ;;
        fuzz_window) seeds="$root/fuzz/corpus-window" ;;
        *) echo "fuzz.sh: no fuzzer $target" >&2; exit 2 ;;
    esac
    mkdir -p "$work/$target"
    cp "$seeds"/* "$work/$target"/
    echo "fuzz.sh: $target for $seconds s"
    # Short inputs keep the core fuzzer's runs cheap; 512 bytes are some fifty events.
    extra=()
    [ "$target" = fuzz_events ] && extra=(-max_len=512)
    "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 "${extra[@]}" \
        -artifact_prefix="$build/artifacts/" "$work/$target" >"$work/$target.log" 2>&1 &
    pids+=($!)
done

status=0
for i in "${!targets[@]}"; do
    target=${targets[$i]}
    if wait "${pids[$i]}"; then
        grep -E '^#[0-9]+.*DONE|^stat::(number_of_executed_units|average_exec_per_sec)' \
            "$work/$target.log" | sed "s/^/$target: /"
    else
        status=1
        echo "fuzz.sh: $target failed; its log:" >&2
        grep -vE '^#[0-9]+ +(NEW|REDUCE|pulse)' "$work/$target.log" | tail -n 60 >&2
    fi
done
pids=()
exit "$status"
