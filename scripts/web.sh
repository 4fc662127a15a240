#!/usr/bin/env bash
# The program in the browser.
#   scripts/web.sh          builds the page and serves it on http://127.0.0.1:8000 (Ctrl+C ends)
#   scripts/web.sh single   builds only the self-contained page build/web/web/orbitrax.html
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset web >/dev/null
cmake --build --preset web --target orbitrax_page
if [ "${1:-}" = single ]; then
    echo "The single file: $(pwd)/build/web/web/orbitrax.html"
    exit 0
fi
echo "Orbitrax in the browser: http://127.0.0.1:8000/"
exec python3 -m http.server 8000 --bind 127.0.0.1 --directory build/web/web
