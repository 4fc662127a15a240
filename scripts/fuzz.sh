#!/usr/bin/env bash
# Runs the event-sequence fuzzer for a bounded time: scripts/fuzz.sh [seconds, default 60].
# Builds in build-fuzz with clang; works on a copy of the seed corpus, so the committed one
# never grows. Exits non-zero on a crash, a sanitizer report, a hang or a broken invariant;
# the input that did it is left in build-fuzz/artifacts/.
set -euo pipefail

seconds="${1:-60}"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-fuzz"

cmake -S "$root" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DORBITRAX_BUILD_FUZZ=ON -DORBITRAX_BUILD_APP=OFF -DORBITRAX_BUILD_TESTS=OFF \
    -DORBITRAX_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target fuzz_events -j "$(nproc)"

corpus="$(mktemp -d)"
trap 'rm -rf "$corpus"' EXIT
cp "$root"/fuzz/corpus/* "$corpus"/
mkdir -p "$build/artifacts"

"$build/fuzz/fuzz_events" -max_total_time="$seconds" -timeout=5 -print_final_stats=1 \
    -artifact_prefix="$build/artifacts/" "$corpus"
