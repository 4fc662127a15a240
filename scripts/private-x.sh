# shellcheck shell=bash disable=SC2034  # private_x_* are read by the scripts that source this.
# A private X server for the scripts that run the real program: Xvfb on a display number it
# picks itself, so parallel runs never collide, with openbox as the window manager. Sourced:
#
#   . scripts/private-x.sh
#   private_x_start 1920x1080 [LOG_DIR] || { echo "no X server: $private_x_error"; exit 1; }
#   DISPLAY=$private_x_display program &
#
# private_x_start SIZE [LOG_DIR] starts a server with one screen of SIZE (WIDTHxHEIGHT, depth
# 24, or WIDTHxHEIGHTxDEPTH), waits until it answers and its window manager manages the screen, and sets
# private_x_display (":N"), private_x_server (the Xvfb process) and private_x_wm (openbox).
# It returns 1, with the reason (the end of Xvfb's or openbox's log if kept) in private_x_error,
# when the server or its window manager does not come up. The logs of Xvfb and openbox go to LOG_DIR when given (xvfb-N.log, openbox-N.log), else nowhere.
# It may be called again for more servers; DISPLAY is left to the caller.
#
# private_x_stop stops every server started so far. It also runs on exit, after whatever
# EXIT trap the script had set before its first private_x_start, so the script's own cleanup
# ends its programs before their X server goes away.
# Needs: Xvfb, openbox, x11-utils (xdpyinfo, xprop).

private_x_pids=()
private_x_trapped=0

private_x_start() {
    local size=$1 logs=${2:-} screen fifo display xvfb_log=/dev/null wm_log=/dev/null i
    case $size in
        *x*x*) screen=$size ;;
        *) screen=${size}x24 ;;
    esac
    private_x_error=""
    private_x_trap

    # Xvfb writes the number it chose to the pipe once it accepts connections.
    fifo=$(mktemp -u "${TMPDIR:-/tmp}/orbitrax-x.XXXXXX")
    mkfifo "$fifo"
    if [ -n "$logs" ]; then
        mkdir -p "$logs"
        xvfb_log=$(mktemp "$logs/xvfb-XXXX.log")
    fi
    Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$fifo" 2>"$xvfb_log" &
    private_x_server=$!
    private_x_pids+=("$private_x_server")
    display=""
    read -r -t 10 display <"$fifo" || true
    rm -f "$fifo"
    if [ -z "$display" ]; then
        private_x_error="no display number from Xvfb"
        [ -s "$xvfb_log" ] && private_x_error=$(tail -n 3 "$xvfb_log" | tr '\n' ' ')
        return 1
    fi
    private_x_display=":$display"
    if [ -n "$logs" ]; then
        mv "$xvfb_log" "$logs/xvfb-$display.log"
        wm_log="$logs/openbox-$display.log"
    fi

    for i in $(seq 100); do
        DISPLAY=$private_x_display xdpyinfo >/dev/null 2>&1 && break
        [ "$i" = 100 ] && { private_x_error="Xvfb on $private_x_display does not answer"; return 1; }
        sleep 0.05
    done

    DISPLAY=$private_x_display openbox --sm-disable >"$wm_log" 2>&1 &
    private_x_wm=$!
    private_x_pids+=("$private_x_wm")
    # Windows mapped before openbox manages the screen would stay undecorated, unfocused and
    # unmaximised, and Alt+F4 would do nothing: wait for it, on a loaded machine for long (its
    # first start may build the font cache).
    for i in $(seq 600); do
        DISPLAY=$private_x_display xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null |
            grep -q 'window id' && return 0
        if ! kill -0 "$private_x_wm" 2>/dev/null; then
            private_x_error="openbox on $private_x_display ended at its start"
            [ -s "$wm_log" ] && private_x_error+=": $(tail -n 3 "$wm_log" | tr '\n' ' ')"
            return 1
        fi
        sleep 0.05
    done
    private_x_error="openbox on $private_x_display did not manage the screen in 30 s"
    return 1
}

private_x_stop() {
    # Each window manager before its server, the newest first.
    local i
    for ((i = ${#private_x_pids[@]} - 1; i >= 0; i--)); do
        kill "${private_x_pids[i]}" 2>/dev/null || true
    done
    for ((i = ${#private_x_pids[@]} - 1; i >= 0; i--)); do
        wait "${private_x_pids[i]}" 2>/dev/null || true
    done
    private_x_pids=()
}

# Chains private_x_stop behind the script's EXIT trap, and turns INT and TERM into an exit
# when the script has no trap for them, so the servers go away on Ctrl+C too.
private_x_trap() {
    [ "$private_x_trapped" = 1 ] && return 0
    private_x_trapped=1
    local before words
    before=$(trap -p EXIT)
    if [ -n "$before" ]; then
        # "trap -- 'COMMAND' EXIT", quoted for the shell.
        eval "words=($before)"
        trap "${words[2]}"$'\n''private_x_stop' EXIT
    else
        trap private_x_stop EXIT
    fi
    [ -n "$(trap -p INT)" ] || trap 'exit 130' INT
    [ -n "$(trap -p TERM)" ] || trap 'exit 143' TERM
}
