#!/usr/bin/env bash
# Everything CI checks: the tests in a normal build and under ASan + UBSan (with
# LeakSanitizer), then a bounded fuzz run of the event handlers.
# FUZZ_SECONDS sets the fuzz run's length (default 60; 0 skips it).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

for preset in release dev; do
    echo "== $preset build and tests"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset"
    ctest --preset "$preset"
done

if [ "${FUZZ_SECONDS:-60}" != 0 ]; then
    echo "== fuzzing for ${FUZZ_SECONDS:-60} s"
    scripts/fuzz.sh "${FUZZ_SECONDS:-60}"
fi
