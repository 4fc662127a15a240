#!/usr/bin/env bash
# Line coverage of src/core reached by the fuzzers, per file.
#
#   scripts/fuzz-coverage.sh [seconds, default 600]
#
# Runs fuzz_events and fuzz_window at once, each for the given time, on copies of their seed
# corpora (the fuzz preset's build: fast, with the sanitizers). Then replays each grown corpus
# once through the same fuzzers built with clang's source coverage (build/fuzz-coverage) and
# prints llvm-cov's report of src/core: for each fuzzer, and for both together. With SECONDS=0
# (or an argument of 0) nothing is fuzzed and the committed seed corpora are replayed as they
# are. The grown corpora stay in build/fuzz-coverage/grown/, the profiles next to them.
set -euo pipefail

seconds="${1:-${SECONDS_TO_FUZZ:-600}}"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
fuzz="$root/build/fuzz"
cov="$root/build/fuzz-coverage"
targets=(fuzz_events fuzz_window)

cd "$root"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
# The same build with coverage mapping besides; a directory of its own.
cmake --preset fuzz -B "$cov" \
    -DCMAKE_CXX_FLAGS="-fprofile-instr-generate -fcoverage-mapping" \
    -DCMAKE_EXE_LINKER_FLAGS="-fprofile-instr-generate" >/dev/null
cmake --build "$cov" --target "${targets[@]}"

export QT_QPA_PLATFORM=offscreen
export LSAN_OPTIONS="suppressions=$root/fuzz/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
mkdir -p "$cov/grown" "$cov/artifacts"

seeds_of() {
    case $1 in
        fuzz_events) echo "$root/fuzz/corpus" ;;
        fuzz_window) echo "$root/fuzz/corpus-window" ;;
    esac
}

# Short inputs keep the core fuzzer's runs cheap; 512 bytes are some fifty events.
max_len() { [ "$1" = fuzz_events ] && echo -max_len=512 || true; }

pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
}
trap cleanup EXIT
for target in "${targets[@]}"; do
    rm -rf "${cov:?}/grown/$target"
    mkdir -p "$cov/grown/$target"
    cp "$(seeds_of "$target")"/* "$cov/grown/$target"/
    if [ "$seconds" -gt 0 ]; then
        echo "fuzz-coverage: $target for $seconds s"
        "$fuzz/fuzz/$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 $(max_len "$target") \
            -artifact_prefix="$cov/artifacts/" "$cov/grown/$target" \
            >"$cov/$target.log" 2>&1 &
        pids+=($!)
    fi
done
status=0
for p in "${pids[@]}"; do wait "$p" || status=$?; done
pids=()
for target in "${targets[@]}"; do
    [ "$seconds" -gt 0 ] && grep -E '^stat::|^#[0-9]+.*DONE' "$cov/$target.log" | sed "s/^/$target: /"
done
[ "$status" -eq 0 ] || echo "fuzz-coverage: a fuzzer failed (status $status), see $cov/*.log" >&2

# The replay: every input once, the raw profile written at exit.
profiles=()
for target in "${targets[@]}"; do
    LLVM_PROFILE_FILE="$cov/$target.profraw" \
        "$cov/fuzz/$target" -runs=0 "$cov/grown/$target" >"$cov/$target.replay.log" 2>&1
    llvm-profdata merge -sparse "$cov/$target.profraw" -o "$cov/$target.profdata"
    profiles+=("$cov/$target.profdata")
done
llvm-profdata merge -sparse "${profiles[@]}" -o "$cov/both.profdata"

# Line coverage per file of src/core: FILE and its percentage of lines. llvm-cov names a file
# by its path as compiled, relative to the build or shortened to what the files share, so the
# files are picked and named by what follows src/core/.
lines() {
    local profile=$1
    shift
    llvm-cov report "$@" -instr-profile="$profile" |
        awk 'NF >= 13 && $1 ~ /(^|\/)src\/core\// {sub(/.*src\/core\//, "", $1); print $1, $10}'
}
lines "$cov/fuzz_events.profdata" "$cov/fuzz/fuzz_events" >"$cov/events.lines"
lines "$cov/fuzz_window.profdata" "$cov/fuzz/fuzz_window" >"$cov/window.lines"
lines "$cov/both.profdata" "$cov/fuzz/fuzz_events" -object "$cov/fuzz/fuzz_window" >"$cov/both.lines"
echo "Line coverage of src/core (files below 85 % by both marked with *):"
join -a1 -a2 -e - -o 0,1.2,2.2 <(sort "$cov/events.lines") <(sort "$cov/window.lines") |
    join -a1 -e - -o 0,1.2,1.3,2.2 - <(sort "$cov/both.lines") |
    awk 'BEGIN {printf "%-18s %10s %10s %10s\n", "file", "events", "window", "both"}
         {mark = ($4 != "-" && $4 + 0 < 85) ? " *" : "";
          printf "%-18s %10s %10s %10s%s\n", $1, $2, $3, $4, mark}'
exit "$status"
