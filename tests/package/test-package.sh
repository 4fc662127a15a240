#!/usr/bin/env bash
# The Debian package as a school's administrator meets it: built by scripts/package.sh,
# installed with apt-get on this machine, the installed program run (--version, --poloha and a
# window in a private X server), then purged, and nothing of it left behind.
#
#   tests/package/test-package.sh
#
# It really installs /usr/bin/orbitrax and removes it again, so it needs root or sudo without a
# password, and refuses to run where another orbitrax package is installed. Exit status 0 passed,
# 1 failed.
set -u
cd "$(dirname "$0")/../.."
# shellcheck source=../../scripts/private-x.sh
. scripts/private-x.sh
readonly Prog=/usr/bin/orbitrax Yellow='#FFFF00'

fail() { echo "test-package: FAIL  $*" >&2; exit 1; }
failures=0
check() {  # check DESCRIPTION CONDITION...
    local what=$1
    shift
    if "$@"; then
        echo "test-package: ok    $what"
    else
        echo "test-package: FAIL  $what"
        failures=$((failures + 1))
    fi
}

if [ "$(id -u)" -eq 0 ]; then
    sudo=()
elif command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
    sudo=(sudo -n)
else
    fail "installing a package needs root or sudo without a password; neither is available here"
fi
command -v apt-get >/dev/null && command -v dpkg >/dev/null || fail "no apt-get and dpkg here"
if dpkg-query -W -f='${Status}' orbitrax 2>/dev/null | grep -q 'installed'; then
    fail "a package orbitrax is installed already; the test would replace and remove it (apt-get purge orbitrax first)"
fi

scripts/package.sh || fail "scripts/package.sh failed"
debs=(dist/orbitrax_*.deb)
deb=${debs[0]}
version=$(dpkg-deb -f "$deb" Version)

work=$(mktemp -d "${TMPDIR:-/tmp}/orbitrax-package-test.XXXXXX")
installed=0
app=""
cleanup() {
    [ -n "$app" ] && kill "$app" 2>/dev/null && wait "$app" 2>/dev/null
    # A failed run leaves no package behind either.
    [ $installed = 1 ] && "${sudo[@]}" apt-get purge -y -qq orbitrax >/dev/null 2>&1
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

# ---- install

echo "test-package: installing $deb"
installed=1
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
    "./$deb" >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "apt-get install $deb"; }
dpkg -L orbitrax >"$work/files"
for f in $Prog /usr/share/applications/orbitrax.desktop \
    /usr/share/icons/hicolor/scalable/apps/orbitrax.svg \
    /usr/share/metainfo/org.orbitrax.orbitrax.metainfo.xml \
    /usr/share/man/man1/orbitrax.1.gz /usr/share/man/cs/man1/orbitrax.1.gz \
    /usr/share/doc/orbitrax/copyright /usr/share/doc/orbitrax/changelog.gz; do
    check "the package installs $f" grep -qx "$f" "$work/files"
done

# ---- the installed program, without a window

out=$($Prog --version 2>&1)
check "--version says \"Orbitrax $version\", the package's version (it said \"$out\")" \
    [ "$out" = "Orbitrax $version" ]
check "the metadata's release is the package's version" \
    grep -q "<release version=\"$version\"" /usr/share/metainfo/org.orbitrax.orbitrax.metainfo.xml
check "the manual page names the package's version" \
    sh -c "zcat /usr/share/man/man1/orbitrax.1.gz | grep -q '^\.TH .*\"Orbitrax $version\"'"

# The committed table the desktop, node and the page all give, at the same moment in UT.
TZ=UTC LC_ALL=C $Prog --poloha 2020-12-21T17:14 >"$work/poloha.txt" 2>&1
status=$?
sed -n '/^R"(/,/^)"/p' tests/position_table.inc | sed '1s/^R"(//; $d' >"$work/table.txt"
check "--poloha 2020-12-21T17:14 exits with 0 (status $status)" [ $status = 0 ]
check "--poloha 2020-12-21T17:14 prints the committed table" cmp -s "$work/poloha.txt" "$work/table.txt"
$Prog --poloha 2020-12-21 >"$work/poloha-day.txt" 2>&1
status=$?
check "--poloha 2020-12-21 exits with 0 and prints the Earth (status $status)" \
    sh -c "[ $status = 0 ] && grep -q '^Země: ' '$work/poloha-day.txt'"

# ---- a window in a private X server

if private_x_start 1280x800x24 "$work"; then
    DISPLAY=$private_x_display HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" \
        $Prog >"$work/window.log" 2>&1 &
    app=$!
    wid=$(DISPLAY=$private_x_display timeout 20 xdotool search --sync --onlyvisible --pid $app 2>/dev/null | head -n 1)
    check "the installed program opens a window" [ -n "$wid" ]
    if [ -n "$wid" ]; then
        sleep 1
        # The Sun is in the middle of the maximised window.
        DISPLAY=$private_x_display import -window root "$work/window.png"
        sun=$(convert "$work/window.png" -gravity center -crop 80x80+0+0 +repage -alpha off \
            -fill black +opaque $Yellow -fill white -opaque $Yellow -format '%[fx:round(mean*w*h)]' info:)
        check "the window shows the yellow Sun in the middle ($sun pixels)" [ "${sun:-0}" -gt 20 ]
        DISPLAY=$private_x_display xdotool windowclose "$wid"
        status=timeout
        for _ in $(seq 100); do
            if ! kill -0 "$app" 2>/dev/null; then
                wait "$app"
                status=$?
                break
            fi
            sleep 0.1
        done
        check "closing the window ends the program with status 0 (status $status)" [ "$status" = 0 ]
        app=""
    fi
    private_x_stop
else
    check "a private X server for the window ($private_x_error)" false
fi

# ---- purge: nothing of the package is left

installed=0
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get purge -y -qq orbitrax >"$work/purge.log" 2>&1 ||
    { cat "$work/purge.log"; fail "apt-get purge orbitrax"; }
check "dpkg knows nothing of orbitrax after the purge" \
    sh -c "! dpkg-query -W orbitrax >/dev/null 2>&1"
left=()
while IFS= read -r path; do
    [ -e "$path" ] || [ -L "$path" ] || continue
    # A directory the system or another package still uses, such as /usr/share/man/cs/man1.
    [ -d "$path" ] && dpkg-query -S "$path" >/dev/null 2>&1 && continue
    [ "$path" = /. ] && continue
    left+=("$path")
done <"$work/files"
check "every file of the package is gone after the purge (left: ${left[*]:-none})" [ ${#left[@]} = 0 ]

echo "test-package: $failures failed"
[ $failures = 0 ]
