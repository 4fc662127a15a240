#!/usr/bin/env bash
# Everything CI checks: the tests in a normal build and under ASan + UBSan (with
# LeakSanitizer), the web build's tests under node and in headless Chromium, then a bounded
# fuzz run of the core and of the window (both at once), and last the Debian package, installed,
# run and purged on this machine.
# FUZZ_SECONDS sets each fuzz run's length (default 60; 0 skips them).
set -euo pipefail
cd "$(dirname "$0")/.."
# Each stage's wall time, at its end and in the summary, to keep the whole within CI's time.
stage_start=$SECONDS
stage_times=""
stage_done() {
    local took=$((SECONDS - stage_start))
    echo "== $1 took ${took} s"
    stage_times+="  $1: ${took} s"$'\n'
    stage_start=$SECONDS
}
trap 'printf "== stage times\n%s== total %s s\n" "$stage_times" "$SECONDS"' EXIT

scripts/install-deps.sh
stage_done "dependencies"

for preset in release dev; do
    echo "== $preset build and tests"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset"
    ctest --preset "$preset"
    stage_done "$preset"
done

# The same core in WebAssembly: its tests under node, the page in headless Chromium.
echo "== web build and tests"
if ! command -v emcc >/dev/null; then
    echo "test.sh: emcc not found, the web build cannot start (scripts/install-deps.sh)" >&2
    exit 1
fi
cmake --preset web >/dev/null
cmake --build --preset web
ctest --preset web
stage_done "web"

if [ "${FUZZ_SECONDS:-60}" != 0 ]; then
    echo "== fuzzing for ${FUZZ_SECONDS:-60} s"
    scripts/fuzz.sh "${FUZZ_SECONDS:-60}"
    stage_done "fuzzing"
fi

# The package a school installs: built from the builds above, checked by lintian,
# desktop-file-validate and appstreamcli, installed with apt-get, run, and purged.
echo "== Debian package"
tests/package/test-package.sh
stage_done "package"
