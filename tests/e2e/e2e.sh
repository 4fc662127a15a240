#!/usr/bin/env bash
# End-to-end test: the real program in a private X server with a window manager, driven by real
# key and mouse events, judged by the pixels of screenshots.
#
#   tests/e2e/e2e.sh PROGRAM
#
# Exit status: 0 passed, 1 failed, 77 skipped (no X server could be started here). On failure
# the screenshots and logs stay in the directory named in the output.
set -u

prog=${1:?usage: e2e.sh PROGRAM}
# shellcheck source=../../scripts/private-x.sh
. "$(dirname "$0")/../../scripts/private-x.sh"
readonly Skip=77
readonly Orbit='#4E4E4E' Yellow='#FFFF00' Blue='#0000FF' White='#FFFFFF' Status='#8C8C8C'
readonly MoonGrey='#808080'

if ! command -v Xvfb >/dev/null; then
    echo "e2e: SKIP: Xvfb is not installed, so no X server can be started (scripts/install-deps.sh installs it)"
    exit $Skip
fi
for tool in openbox xdotool xdpyinfo xprop xwininfo convert compare import identify; do
    command -v $tool >/dev/null || {
        echo "e2e: $tool is missing: run scripts/install-deps.sh" >&2
        exit 1
    }
done
[ -x "$prog" ] || { echo "e2e: no program at $prog" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/orbitrax-e2e.XXXXXX")
pids=()
failures=0
cleanup() {
    # The program; the window manager and the server go after it (scripts/private-x.sh).
    local i
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null; done
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do wait "${pids[i]}" 2>/dev/null; done
    if [ $failures -eq 0 ]; then rm -rf "$work"; else echo "e2e: screenshots and logs in $work"; fi
}
trap cleanup EXIT
trap 'exit 1' INT TERM

check() {  # check DESCRIPTION CONDITION...
    local what=$1
    shift
    if "$@"; then
        echo "e2e: ok    $what"
    else
        echo "e2e: FAIL  $what"
        failures=$((failures + 1))
    fi
}

# ---- the X server, with its window manager

if ! private_x_start 1920x1080x24 "$work"; then
    echo "e2e: SKIP: Xvfb could not be started here: $private_x_error"
    exit $Skip
fi
export DISPLAY=$private_x_display
unset WAYLAND_DISPLAY QT_QPA_PLATFORM QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS

# ---- the program

# Every message the program posts goes to its log, where the checks below read them; pictures
# go to a home of its own; the messages have the Czech decimal comma and are in Czech, whatever
# LANGUAGE the machine has.
mkdir -p "$work/home"
HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" LC_ALL=cs_CZ.UTF-8 LANGUAGE= \
    QT_LOGGING_RULES='orbitrax.info.debug=true' "$prog" >"$work/orbitrax.log" 2>&1 &
app=$!
pids+=("$app")
wid=$(timeout 20 xdotool search --sync --onlyvisible --pid $app 2>/dev/null | head -n 1)
if [ -z "$wid" ]; then
    echo "e2e: FAIL  the program's window did not appear: $(tail -n 5 "$work/orbitrax.log")"
    failures=1
    exit 1
fi
start=$(date +%s.%N)
xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || xdotool windowfocus --sync "$wid"

since_start() { awk -v now="$(date +%s.%N)" -v t0="$start" 'BEGIN { printf "%.1f", now - t0 }'; }
sleep_until() {  # sleep_until SECONDS: from the moment the window appeared
    local left
    left=$(awk -v now="$(date +%s.%N)" -v t0="$start" -v t="$1" 'BEGIN { printf "%.3f", t - (now - t0) }')
    case $left in -*) ;; *) sleep "$left" ;; esac
}

shot() { import -window root "$work/$1.png"; }

# Counts the pixels of this colour in a rectangle of a screenshot: exactly this colour, or
# within FUZZ (a percentage) of it.
count() {  # count SHOT COLOUR X Y WIDTH HEIGHT
    convert "$work/$1.png" -crop "${5}x${6}+${3}+${4}" +repage -alpha off -fuzz "${FUZZ:-0}%" \
        -fill black +opaque "$2" -fill white -opaque "$2" -format '%[fx:round(mean*w*h)]' info:
}
# Smoothed text is white only in its stems; its other pixels are near white.
count_text() { FUZZ=25 count "$1" $White "${msg[@]}"; }

# Pixels that differ between two screenshots in a rectangle.
differ() {  # differ SHOT1 SHOT2 X Y WIDTH HEIGHT
    local geometry="${5}x${6}+${3}+${4}"
    convert "$work/$1.png" -crop "$geometry" +repage "$work/a.png"
    convert "$work/$2.png" -crop "$geometry" +repage "$work/b.png"
    compare -metric AE "$work/a.png" "$work/b.png" null: 2>&1
}

# The bounding box "WIDTHxHEIGHT+X+Y" of the pixels of this colour in a screenshot, in screen
# coordinates, or nothing.
box_of() {  # box_of SHOT COLOUR
    convert "$work/$1.png" -alpha off -fill black +opaque "$2" -fill white -opaque "$2" \
        -format '%@' info: 2>/dev/null | grep -E '^[1-9][0-9]*x[0-9]+\+[0-9]+\+[0-9]+$'
}
# Whether a message was posted since the log had LINES lines; messages are logged with
# their line breaks written as \r.
posted_since() {  # posted_since LINES TEXT
    tail -n +"$(($1 + 1))" "$work/orbitrax.log" | grep -qF -- "$2"
}
log_lines() { wc -l <"$work/orbitrax.log"; }

at_least() { [ "$1" -ge "$2" ]; }
none() { [ "$1" -eq 0 ]; }

# The first paint maximises the window; its geometry settles shortly after (later on a loaded
# machine: the checks below need the final geometry, so wait for it up to 10 s).
sleep_until 1
# The client area on the screen (xdotool counts the frame twice under a reparenting manager).
read_geometry() {
    local geometry
    geometry=$(xwininfo -id "$wid")
    X=$(awk '/Absolute upper-left X/ { print $NF }' <<<"$geometry")
    Y=$(awk '/Absolute upper-left Y/ { print $NF }' <<<"$geometry")
    WIDTH=$(awk '/Width:/ { print $NF }' <<<"$geometry")
    HEIGHT=$(awk '/Height:/ { print $NF }' <<<"$geometry")
}
read_geometry
for _ in $(seq 90); do
    [ "$WIDTH" -ge 1500 ] && break
    sleep 0.1
    read_geometry
done
echo "e2e: window $WIDTH x $HEIGHT at ($X, $Y), $(since_start) s after it appeared"
check "the window is maximised" at_least "$WIDTH" 1500
cx=$((X + WIDTH / 2))
cy=$((Y + HEIGHT / 2))
# The message sits in the top-left corner; what lies below it is the body area.
msg=("$X" "$Y" 400 70)
body=("$X" $((Y + 80)) "$WIDTH" $((HEIGHT - 120)))
# The status line at the bottom left, in a dim grey of its own.
statusline=("$X" $((Y + HEIGHT - 30)) 900 30)
count_status() { FUZZ=8 count "$1" $Status "${statusline[@]}"; }

# ---- at start: the about text, the orbits, the Sun in the middle

shot start
n=$(count_text start)
check "white about text at the top left after 1 s ($n px)" at_least "$n" 100
n=$(count start $Orbit "${body[@]}")
check "grey orbits ($n px)" at_least "$n" 500
n=$(count start $Yellow $((cx - 20)) $((cy - 20)) 40 40)
check "the yellow Sun in the middle ($n of 1600 px)" at_least "$n" 1500
n=$(count_status start)
check "the status line at the bottom left ($n px)" at_least "$n" 40

# The message is held five seconds.
sleep_until 6.5
shot later
n=$(count_text later)
check "no text at the top left after 6.5 s ($n px)" none "$n"
n=$(differ start later "${statusline[@]}")
check "the status line counts the days while running ($n px differ)" at_least "$n" 5

# ---- Esc: the start view, the Sun in the middle

xdotool key Escape
sleep 0.5
shot reset
n=$(count reset $Yellow $((cx - 20)) $((cy - 20)) 40 40)
check "Esc: the yellow Sun in the middle ($n of 1600 px)" at_least "$n" 1500
n=$(count_text reset)
check "Esc: its message at the top left ($n px)" at_least "$n" 20

# ---- Space: orbits off

xdotool key space
sleep 0.5
shot no-orbits
n=$(count no-orbits $Orbit "${body[@]}")
check "Space: no grey orbit pixels ($n px)" none "$n"

# ---- double click: paused, then moving again

xdotool mousemove $((cx + 300)) $((cy + 200)) click --repeat 2 --delay 80 1
sleep 0.5
shot paused1
sleep 0.5
shot paused2
n=$(differ paused1 paused2 "${body[@]}")
check "double click: the picture stands still ($n px differ)" none "$n"
n=$(differ paused1 paused2 "${statusline[@]}")
check "double click: the status line stands still too ($n px differ)" none "$n"
n=$(differ later paused1 "${statusline[@]}")
check "double click: the status line says so ($n px differ from running)" at_least "$n" 50

xdotool click --repeat 2 --delay 80 1
sleep 0.3
shot moving1
sleep 0.5
shot moving2
n=$(differ moving1 moving2 "${body[@]}")
check "second double click: the bodies move again ($n px differ)" at_least "$n" 50
n=$(differ moving1 moving2 "${statusline[@]}")
check "second double click: the days count on ($n px differ)" at_least "$n" 5

sleep_until 10
shot ten
n=$(count_status ten)
check "the status line is still there after 10 s ($n px)" at_least "$n" 40

# ---- z: the Earth in the middle

xdotool key z
sleep 0.5
shot earth
n=$(count earth $Blue $((cx - 5)) $((cy - 5)) 10 10)
check "z: the blue Earth in the middle ($n of 100 px)" at_least "$n" 90

# ---- a click on the Earth: followed, and its facts posted

xdotool key Escape
sleep 0.3
xdotool mousemove $((X + 30)) $((Y + HEIGHT - 200)) click --repeat 2 --delay 80 1  # pause
sleep 0.5
shot before-click
earth=$(box_of before-click $Blue)
if [ -n "$earth" ]; then
    IFS='x+' read -r ew eh ex ey <<<"$earth"
    lines=$(log_lines)
    xdotool mousemove $((ex + ew / 2)) $((ey + eh / 2)) click 1
    sleep 1.2  # the double-click interval passes first
    shot clicked
    n=$(count clicked $Blue $((cx - 5)) $((cy - 5)) 10 10)
    check "click on the blue Earth: it is followed into the middle ($n of 100 px)" at_least "$n" 90
    check "click on the blue Earth: its facts are posted" \
        posted_since "$lines" 'Země\rVzdálenost od Slunce: 149597850 km\rPrůměr: 12756 km'
    n=$(count_text clicked)
    check "click on the blue Earth: the facts at the top left ($n px)" at_least "$n" 100
else
    check "the blue Earth is on the screen to be clicked" false
fi

# ---- i hides the status line

xdotool key i
sleep 0.4
shot no-status
# Still paused: only the status line can differ.
n=$(FUZZ=3 count no-status $Status "${statusline[@]}")
m=$(differ clicked no-status "${statusline[@]}")
check "i: no status line ($n px of its grey, $m px gone)" eval '[ "$n" -eq 0 ] && [ "$m" -ge 200 ]'
xdotool key i

# ---- l after j: the moons of Jupiter are named

xdotool key j f
sleep 0.4
shot jupiter
xdotool key l
sleep 0.4
shot jupiter-labels
plain=$(FUZZ=20 count jupiter $MoonGrey "${body[@]}")
named=$(FUZZ=20 count jupiter-labels $MoonGrey "${body[@]}")
check "l after j: grey moon names beside the moons ($plain px of moons, $named with names)" \
    at_least "$named" $((plain + 60))
xdotool key l

# ---- f: every orbit in the window

xdotool key Escape space f
sleep 0.5
shot fitted
orbits=$(box_of fitted $Orbit)
IFS='x+' read -r ow oh ox oy <<<"${orbits:-0x0+0+0}"
echo "e2e: orbits after f: $orbits"
inside() {
    [ -n "$orbits" ] && [ "$ox" -gt "$X" ] && [ "$oy" -gt "$Y" ] &&
        [ $((ox + ow)) -lt $((X + WIDTH)) ] && [ $((oy + oh)) -lt $((Y + HEIGHT)) ] &&
        { [ $((ow * 10)) -ge $((WIDTH * 8)) ] || [ $((oh * 10)) -ge $((HEIGHT * 8)) ]; }
}
check "f: every orbit inside the window, filling it ($orbits)" inside

# ---- Ctrl+S: a PNG of the window's size in the pictures folder

lines=$(log_lines)
xdotool key ctrl+s
sleep 0.5
picture=$(ls "$work"/home/Pictures/orbitrax-*.png 2>/dev/null | head -n 1)
size=$([ -n "$picture" ] && identify -format '%wx%h' "$picture")
check "Ctrl+S: $picture is ${size:-missing}, the window is ${WIDTH}x$HEIGHT" [ "$size" = "${WIDTH}x$HEIGHT" ]
check "Ctrl+S: says where the picture went" posted_since "$lines" "Obrázek uložen: $picture"

# ---- Ctrl+Insert adds two days like Insert

lines=$(log_lines)
xdotool key ctrl+Insert
sleep 0.3
check "Ctrl+Insert: 2 days more per frame" posted_since "$lines" 'Rychlost pohybu: 3,0 [dny]'

# ---- far zoomed in, a followed planet is drawn where it is, not where its offset clamps

# Esc, then 138 notches of the wheel in (scale 51.5454757): Pluto's disc covers the window and
# Charon lies millions of pixels away; a grey Charon on Pluto's centre was the fault.
xdotool key Escape
xdotool mousemove "$cx" "$cy" click --repeat 138 --delay 2 4
xdotool key p
sleep 0.5
shot pluto
n=$(count pluto '#008080' $((cx - 5)) $((cy - 5)) 10 10)
check "Esc, 138 notches in, p: Pluto's teal in the middle ($n of 100 px)" at_least "$n" 90
n=$(count pluto "#008080" $((cx - 5)) $((cy + HEIGHT / 4)) 10 10)
check "... and below it ($n of 100 px)" at_least "$n" 90

# ---- d: a date typed into the entry, Backspace, Enter; the status line shows it

# Escape and ten times End: no days per frame, so the date shown stands still.
xdotool key Escape
for _ in 1 2 3 4 5 6 7 8 9 10; do xdotool key End; done
sleep 0.3
shot schematic
lines=$(log_lines)
xdotool key d
xdotool type --delay 40 '21.12.2020 17:149'
sleep 0.2
check "d: the entry shows what is typed" posted_since "$lines" 'Datum: 21.12.2020 17:149_'
xdotool key BackSpace Return
sleep 0.5
shot dated
check "d, Backspace, Enter: the date is set" posted_since "$lines" 'Skutečné polohy: 21. 12. 2020 17:14'
n=$(differ schematic dated "${statusline[@]}")
check "d: the status line shows the date in place of the days ($n px differ)" at_least "$n" 100
# The same moment in the other form gives the same status line; a day later differs only in
# the day's digits.
xdotool key d
xdotool type --delay 40 '2020-12-21 17:14'
xdotool key Return
sleep 0.5
shot same
n=$(differ dated same "${statusline[@]}")
check "d: 2020-12-21 17:14 reads back as the same status line ($n px differ)" none "$n"
xdotool key d
xdotool type --delay 40 '22. 12. 2020 17:14'
xdotool key Return
sleep 0.5
shot next-day
n=$(differ same next-day "${statusline[@]}")
check "d: a day later changes the day's digits only ($n px differ)" eval '[ "$n" -ge 5 ] && [ "$n" -le 120 ]'
lines=$(log_lines)
xdotool key t
sleep 0.3
check "t: back to the schematic motion" posted_since "$lines" 'Schematický pohyb'

# ---- o: the sky from Praha at a summer noon; the Sun and the horizon where the table says

xdotool key d
xdotool type --delay 40 '21.6.2020 12:00'
xdotool key Return
lines=$(log_lines)
xdotool key o
sleep 0.6
shot sky
check "o: the sky view is named" posted_since "$lines" 'Obloha – Praha'
# The table of the same moment and place, from the same program: altitude and azimuth.
sun=$(HOME="$work/home" LC_ALL=cs_CZ.UTF-8 LANGUAGE= "$prog" --obloha 2020-06-21T12:00 --misto Praha |
    awk -F'\t' '$1 == "Slunce" { gsub(",", ".", $2); gsub(",", ".", $3); print $2, $3 }')
rim=$(box_of sky '#B9C8E1')
echo "e2e: the Sun at (altitude azimuth) $sun, the horizon's box $rim"
read -r rw rh rx ry <<<"$(tr 'x+' '  ' <<<"${rim:-0x0+0+0}")"
check "o: the horizon is a circle on the window, above the status line" \
    eval '[ "$rw" -gt 300 ] && [ $((rw - rh)) -le 2 ] && [ $((rh - rw)) -le 2 ] &&
          [ "$rx" -ge "$X" ] && [ $((ry + rh)) -le $((Y + HEIGHT - 30)) ]'
read -r sx sy <<<"$(awk -v s="$sun" -v rw="$rw" -v rx="$rx" -v ry="$ry" 'BEGIN {
    split(s, a, " "); r = rw / 2; cx = rx + r; cy = ry + r; rho = r * (90 - a[1]) / 90
    az = a[2] * atan2(0, -1) / 180
    printf "%d %d", cx - rho * sin(az) + 0.5, cy - rho * cos(az) + 0.5 }')"
n=$(count sky $Yellow $((sx - 2)) $((sy - 2)) 5 5)
check "o: the Sun's disc is where its altitude and azimuth put it ($n of 25 px yellow at $sx,$sy)" \
    [ "$n" = 25 ]
lines=$(log_lines)
xdotool key o
sleep 0.3
check "o again: back to the top view" posted_since "$lines" 'Pohled na soustavu shora'
xdotool key t

# ---- following: what the ticks leave in the window is the whole frame

# The Earth followed fast: every tick repaints the picture that moved (or, with
# ORBITRAX_SCROLL=1 in the environment, moves the window's pixels by the origin's step and
# repaints the rest). Then paused, and the same frame painted whole (the rings hidden and shown
# again repaint everything): below the message and above the status line nothing may differ.
xdotool key z Insert Insert Insert
pause_toggle() { xdotool mousemove $((cx + 300)) $((cy + 200)) click --repeat 2 --delay 80 1; }
# The motion may still stand from the steps above.
sleep 0.3
shot following-0
sleep 0.3
shot following-1
[ "$(differ following-0 following-1 "${body[@]}")" = 0 ] && pause_toggle
sleep 2
pause_toggle
sleep 0.6
shot following
xdotool key space
sleep 0.3
xdotool key space
sleep 0.6
shot following-whole
n=$(differ following following-whole "${body[@]}")
check "following: the moved and repainted surface is the frame painted whole ($n px differ)" none "$n"
pause_toggle  # running again
xdotool key x

# ---- closing the window ends the program normally

xdotool key alt+F4
status=timeout
for _ in $(seq 100); do
    if ! kill -0 $app 2>/dev/null; then
        wait $app
        status=$?
        break
    fi
    sleep 0.1
done
check "closing the window ends the program with status 0 (status $status)" [ "$status" = 0 ]

# ---- a window destroyed by another program ends the program too

"$prog" >"$work/orbitrax2.log" 2>&1 &
app=$!
pids+=("$app")
wid=$(timeout 20 xdotool search --sync --onlyvisible --pid $app 2>/dev/null | head -n 1)
status=timeout
if [ -n "$wid" ]; then
    sleep 0.5
    xdotool windowclose "$wid"
    for _ in $(seq 100); do
        if ! kill -0 $app 2>/dev/null; then
            wait $app
            status=$?
            break
        fi
        sleep 0.1
    done
fi
check "xdotool windowclose ends the program with status 0 (status $status)" [ "$status" = 0 ]

# ---- a session bus that takes the connection and never answers: the window still appears

python3 -c '
import os, socket, sys
s = socket.socket(socket.AF_UNIX)
s.bind(sys.argv[1])
s.listen(16)
held = []
while True:
    held.append(s.accept()[0])
' "$work/silent-bus" &
pids+=("$!")
for _ in $(seq 50); do [ -S "$work/silent-bus" ] && break; sleep 0.1; done
DBUS_SESSION_BUS_ADDRESS="unix:path=$work/silent-bus" LC_ALL=cs_CZ.UTF-8 LANGUAGE= \
    "$prog" >"$work/orbitrax3.log" 2>&1 &
app=$!
pids+=("$app")
wid=$(timeout 20 xdotool search --sync --onlyvisible --pid $app 2>/dev/null | head -n 1)
check "a silent session bus: the window appears" [ -n "$wid" ]
check "a silent session bus: one Czech line says so" \
    grep -q '^orbitrax: sběrnice D-Bus sezení (DBUS_SESSION_BUS_ADDRESS) neodpovídá' "$work/orbitrax3.log"
kill $app 2>/dev/null

echo "e2e: $failures failed, $(since_start) s after the window appeared"
[ $failures -eq 0 ]
