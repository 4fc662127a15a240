#!/usr/bin/env bash
# Installs the Debian 12 packages Orbitrax needs to build, run and test, where missing.
set -euo pipefail

packages=(
    # build
    cmake ninja-build g++ qt6-base-dev libgl-dev
    # X11: the window's own events (a window destroyed by another program)
    libxcb1-dev
    # tests, benchmarks, fuzzing
    libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev
    # the message font: Czech letters at 11 pixels
    fonts-dejavu-core fonts-liberation
    # the end-to-end test and the screenshot: a private X server driven like a user
    xvfb openbox xdotool x11-utils imagemagick
    # the web build (emscripten needs node, which finds acorn among Debian's node modules),
    # its font cut down with fontTools, and its tests in headless Chromium in a private network
    emscripten nodejs node-acorn python3-fonttools
    chromium chromium-driver python3-selenium iproute2
    # the Debian package: its dependencies (dpkg-shlibdeps), its checks, the manual pages' check
    dpkg-dev file fakeroot lintian appstream desktop-file-utils man-db
    # the translations' check with gettext's own msgfmt (the build reads po/*.po itself)
    gettext
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "install-deps: installing ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
