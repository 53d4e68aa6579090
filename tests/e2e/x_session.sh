# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the end-to-end tests: a private X server with a small window
# manager, and helpers to find, look at and click the program's window.
# Source it; it exits 77 (skipped) where the tools are missing.

for tool in Xvfb openbox xdotool xwininfo wmctrl import convert; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIPPED: $tool is not installed (scripts/install-deps test installs it)"
        exit 77
    fi
done

source "$(dirname "${BASH_SOURCE[0]}")/session.sh"

# True once process $1 has ended.
has_ended() {
    ! kill -0 "$1" 2>/dev/null
}

start_x() {  # $1: the screen, 1024x768x24 unless given
    Xvfb -displayfd 3 -screen 0 "${1:-1024x768x24}" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
    pids+=($!)
    wait_for 10 "Xvfb did not start" test -s "$work/display"
    export DISPLAY=":$(cat "$work/display")"
    # The suite runs headless; these tests want the real X server.
    export QT_QPA_PLATFORM=xcb
    openbox >"$work/openbox.log" 2>&1 &
    pids+=($!)
    wait_for 10 "openbox did not start" window_manager_runs $!
}

# True once the window manager $1 answers; if it has ended instead, the test
# fails at once with what it and the X server said.
window_manager_runs() {
    wmctrl -m >/dev/null 2>&1 && return 0
    if has_ended "$1"; then
        fail "openbox ended before it managed the screen: $(cat "$work/openbox.log"); the X server: $(cat "$work/xvfb.log")"
    fi
    return 1
}

caption=" Conway's Game of Life - Veltrane -  with memory, save and open - Version 19 - 14 September 2009"

# Waits for the program's window to be on screen and sets $window to its id.
find_window() {
    window=""
    wait_for 15 "no window appeared" window_is_up
}

window_is_up() {
    window=$(xdotool search --onlyvisible --name "Conway's Game of Life" 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] && xwininfo -id "$window" 2>/dev/null | grep -q 'Map State: IsViewable'
}

# Sets X, Y, WIDTH and HEIGHT to the window's client area on the screen.
window_geometry() {
    # xdotool's own geometry counts the frame twice under a reparenting manager.
    local info
    info=$(xwininfo -id "$window")
    X=$(awk '/Absolute upper-left X/ { print $NF }' <<<"$info")
    Y=$(awk '/Absolute upper-left Y/ { print $NF }' <<<"$info")
    WIDTH=$(awk '/^ *Width:/ { print $NF }' <<<"$info")
    HEIGHT=$(awk '/^ *Height:/ { print $NF }' <<<"$info")
}

shot() {
    import -window root "$work/shot.png"
}

# Starts "$program" with its output in program.log and waits for its window;
# sets $program_pid and $window. Its signals start at their defaults, as from
# a terminal: a script's background job would start with SIGINT and SIGQUIT
# ignored, and the program leaves an ignored signal ignored.
launch_program() {
    env --default-signal "$program" "$@" >"$work/program.log" 2>&1 &
    program_pid=$!
    pids+=("$program_pid")
    find_window
}

# Closes the window as the window manager's close button does; the program
# must end with exit code 0.
close_and_expect_exit() {
    wmctrl -i -c "$window"
    wait_for 10 "the program did not end after the close request" has_ended "$program_pid"
    local code=0
    wait "$program_pid" || code=$?
    [ "$code" = 0 ] || fail "exit code $code: $(cat "$work/program.log")"
}

crop() {  # crop <name> <width>x<height>+<left>+<top> in client coordinates, from the last shot
    window_geometry
    local size=${2%%+*} rest=${2#*+}
    convert "$work/shot.png" -crop "$size+$((X + ${rest%%+*}))+$((Y + ${rest#*+}))" +repage "$work/$1.png"
}

cells() { python3 "$(dirname "${BASH_SOURCE[0]}")/cells.py" "$@"; }

board_cells() {  # the live cells on screen now, as "x y" lines
    shot
    window_geometry
    convert "$work/shot.png" -crop "500x500+$((X + 16))+$((Y + 16))" +repage "$work/board.ppm"
    cells screen "$work/board.ppm"
}

# Whether the board shows exactly the cells in file $1; what it shows stays in on_screen.
board_shows() {
    board_cells >"$work/on_screen"
    cmp -s "$work/on_screen" "$1"
}

# Mean brightness (0 … 1) and number of distinct colours of the board area.
board_stats() {
    window_geometry
    convert "$work/shot.png" -crop "500x500+$((X + 16))+$((Y + 16))" +repage -format '%[fx:mean] %k\n' info:
}

# True when a fresh screenshot shows the board black and white and about
# half alive; sets $mean and $colours.
board_is_random() {
    shot
    read -r mean colours < <(board_stats)
    [ "$colours" = 2 ] && awk -v m="$mean" 'BEGIN { exit !(m > 0.4 && m < 0.6) }'
}

# Clicks at client coordinates of the window.
click_at() {
    xdotool mousemove --window "$window" "$1" "$2" click "${3:-1}"
    sleep 0.3
}

wait_for_dialog() {  # sets $dialog to the visible window titled $1
    dialog=""
    wait_for 10 "no '$1' dialog appeared" dialog_is_up "$1"
}

dialog_is_up() {
    dialog=$(xdotool search --onlyvisible --name "^$1" 2>/dev/null | head -n 1 || true)
    [ -n "$dialog" ]
}

dialog_is_gone() {
    ! dialog_is_up "$1"
}

viewable() { xwininfo -id "$1" 2>/dev/null | grep -q IsViewable; }
dialog_has_focus() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$dialog" ]; }

# Waits for a dialog titled $1, types the file name $2 into it and presses
# Return; the dialog must then close.
answer_dialog() {
    wait_for_dialog "$1"
    xdotool windowactivate --sync "$dialog" 2>/dev/null || true
    wait_for 5 "the $1 dialog did not take the keyboard" dialog_has_focus
    xdotool key --clearmodifiers ctrl+a
    xdotool type --delay 10 "$2"
    xdotool key Return
    wait_for 5 "the $1 dialog did not close on Return" eval '! viewable "$dialog"'
}

# Waits, for up to 5 s, until the visible windows of process $1 are exactly
# the titles that follow (in any order), then makes sure they stay so for a
# moment, as a window left behind by a dialog may come up late. An untitled
# popup counts under the program's name.
expect_windows() {
    local pid=$1 want got="" settled=0 id
    shift
    want=$(printf '%s\n' "$@" | sort)
    for _ in $(seq 100); do
        got=$(for id in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
            xdotool getwindowname "$id" 2>/dev/null || echo "(gone)"
        done | sort)
        if [ "$got" = "$want" ]; then
            settled=$((settled + 1))
            [ "$settled" -ge 10 ] && return 0
        else
            settled=0
        fi
        sleep 0.05
    done
    fail "the program shows the windows [$(tr '\n' '|' <<<"$got")] instead of [$(tr '\n' '|' <<<"$want")]"
}
