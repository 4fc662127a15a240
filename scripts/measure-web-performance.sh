#!/usr/bin/env bash
# CPU of headless Chromium with the page running and paused, against about:blank, and the
# paint time of a frame (docs/performance.md). WINDOW sets the seconds per measurement.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset web >/dev/null
cmake --build --preset web --target orbitrax_page
/usr/bin/python3 tests/web/performance.py build/web/web "${WINDOW:-10}"
