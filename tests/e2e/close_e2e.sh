#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Closes the real program through the window manager at awkward moments:
# during a run, right after a stamp, and while a file dialog is open. Every
# time the program must end by itself, promptly, with exit code 0.
# LIFE_CLOSE_SEED replays the random delays of a failed run.
set -euo pipefail
program=$1
source "$(dirname "$0")/x_session.sh"
start_x

seed=${LIFE_CLOSE_SEED:-20090914}
RANDOM=$seed
echo "seed $seed (set LIFE_CLOSE_SEED to replay)"

# Sets $delay to 0 … $1 milliseconds, as seconds for sleep. Not run in a
# subshell: bash reseeds RANDOM there, and the seed would replay nothing.
random_delay() {
    local ms=$((RANDOM % ($1 + 1)))
    printf -v delay '%d.%03d' $((ms / 1000)) $((ms % 1000))
}

start_program() {
    launch_program
    wait_for 5 "the first board did not appear" board_is_random
}

# Clicks at client coordinates without the settling pause of click_at.
quick_click() {
    xdotool mousemove --window "$window" "$1" "$2" click "${3:-1}"
}

# The program must be gone within 5 seconds of the close request, with code 0.
expect_exit() {
    wait_for 5 "$1: the program did not end after the close request" has_ended "$program_pid"
    local code=0
    wait "$program_pid" || code=$?
    [ "$code" = 0 ] || fail "$1: exit code $code: $(cat "$work/program.log")"
    echo "$1: ended with exit code 0"
}

window_exists() {
    wmctrl -l | awk '{ print $1 }' | grep -qix "$(printf '0x%08x' "$1")"
}

window_is_gone() {
    ! window_exists "$1"
}

for round in 1 2 3; do
    start_program
    random_delay 1500
    click_at 563 36  # Run
    sleep "$delay"
    wmctrl -i -c "$window"
    expect_exit "close ${delay}s into a run (round $round)"
done

for running in no yes; do
    start_program
    [ "$running" = yes ] && click_at 563 36
    click_at 563 385           # the glider picture
    random_delay 200
    quick_click 268 268 3      # right click on cell (50, 50)
    sleep "$delay"
    wmctrl -i -c "$window"
    expect_exit "close ${delay}s after a stamp (running: $running)"
done

# A file dialog is modal: like any desktop program, the window beneath it
# ignores the close request rather than dropping the user's half-made choice.
# Once the dialog is closed, closing the window ends the program.
for case in "Open 600 459 no" "Save 600 490 no" "Save 600 490 yes" "Open 600 459 yes"; do
    read -r title left top running <<<"$case"
    start_program
    [ "$running" = yes ] && click_at 563 36
    click_at "$left" "$top"
    wait_for_dialog "$title"
    random_delay 500
    first=$delay
    sleep "$first"
    wmctrl -i -c "$window"
    # Nothing to wait for: the program must simply still be there a moment later.
    sleep 1
    kill -0 "$program_pid" 2>/dev/null || fail "closing the window beneath the $title dialog ended the program"
    window_exists "$dialog" || fail "closing the window beneath the $title dialog closed the dialog"
    wmctrl -i -c "$dialog"
    wait_for 5 "the $title dialog did not close" window_is_gone "$dialog"
    expect_windows "$program_pid" "$caption"
    random_delay 500
    sleep "$delay"
    wmctrl -i -c "$window"
    expect_exit "close ${first}s into the $title dialog, then ${delay}s after it (running: $running)"
done

# SIGTERM (as at logout), SIGINT (Ctrl+C in a terminal) and SIGHUP (its
# terminal gone) are close requests too: a run stops and an open file dialog
# is cancelled.
for case in "TERM run" "INT run" "TERM Open" "INT Save" "HUP Save"; do
    read -r signal during <<<"$case"
    start_program
    case $during in
        run) click_at 563 36 ;;
        Open) click_at 600 459 && wait_for_dialog Open ;;
        Save) click_at 600 490 && wait_for_dialog Save ;;
    esac
    random_delay 500
    sleep "$delay"
    kill -"$signal" "$program_pid"
    expect_exit "SIG$signal ${delay}s into the $during"
done
