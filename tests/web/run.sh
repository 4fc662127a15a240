#!/usr/bin/env bash
# Runs the browser tests of the web page inside a private network namespace with nothing but
# loopback, so they also prove that the page needs nothing from outside.
# Usage: tests/web/run.sh BUILD_WEB_DIR
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
dir="$(cd "${1:?usage: run.sh BUILD_WEB_DIR}" && pwd)"
for f in index.html orbitrax.js orbitrax.wasm orbitrax.html; do
    [ -f "$dir/$f" ] || { echo "web test: $dir/$f is missing: build the web preset first" >&2; exit 1; }
done
for tool in /usr/bin/chromium /usr/bin/chromedriver; do
    [ -x "$tool" ] || { echo "web test: $tool is missing (scripts/install-deps.sh)" >&2; exit 1; }
done
/usr/bin/python3 -c 'import selenium' 2>/dev/null ||
    { echo "web test: python3-selenium is missing (scripts/install-deps.sh)" >&2; exit 1; }

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
if ! "${as_root[@]}" unshare -n true 2>/dev/null; then
    echo "web test: cannot make a private network namespace (unshare -n needs root)" >&2
    exit 1
fi
# The page's own tests, then the touch and controls tests and the sky's (which reuse their
# set-up).
exec "${as_root[@]}" unshare -n sh -c \
    'ip link set lo up && /usr/bin/python3 "$1/test_page.py" "$2" &&
     /usr/bin/python3 "$1/test_touch.py" "$2" && /usr/bin/python3 "$1/test_sky.py" "$2"' \
    sh "$here" "$dir"
