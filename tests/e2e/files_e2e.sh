#!/usr/bin/env bash
# A user's round trip on a real X server: stamp a glider, run and stop, save
# through the real dialog, clear the board, open the file again: the glider
# is back where it was stamped and the counter reads "0".
set -euo pipefail
program=$1
source "$(dirname "$0")/x_session.sh"
start_x

"$program" >"$work/program.log" 2>&1 &
program_pid=$!
pids+=("$program_pid")
find_window
sleep 1

crop() {  # crop <name> <width>x<height>+<left>+<top> in client coordinates
    window_geometry
    local size=${2%%+*} rest=${2#*+}
    convert "$work/shot.png" -crop "$size+$((X + ${rest%%+*}))+$((Y + ${rest#*+}))" +repage "$work/$1.png"
}
same_image() {
    [ "$(compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>&1 || true)" = 0 ]
}
# Waits for a dialog, types a file name into it and presses Return.
answer_dialog() {
    wait_for_dialog "$1"
    sleep 0.5
    xdotool windowactivate --sync "$dialog" 2>/dev/null || true
    xdotool key --clearmodifiers ctrl+a
    xdotool type --delay 10 "$2"
    xdotool key Return
    sleep 0.8
    # A file-name completer can outlive its dialog for a moment; a click on
    # an empty part of the window closes it.
    click_at 660 5
}

click_at 600 284  # Dead
shot
crop counter_zero 57x21+600+56
crop board_before 500x500+16+16

click_at 563 385           # the glider picture
click_at 268 268 3         # right click on cell (50, 50)
shot
crop board_stamped 500x500+16+16
same_image board_before board_stamped && fail "the stamp did not show"

click_at 563 36            # Run
sleep 1
click_at 563 98            # Stop
shot
crop counter_run 57x21+600+56
same_image counter_zero counter_run && fail "the counter did not move during the run"

click_at 600 490           # Save: the file group at 533, 430, the button at 30, 48 in it
answer_dialog "Save" "$work/glider.txt"
[ -f "$work/glider.txt" ] || fail "no file was saved"
line=$(sed -n 51p "$work/glider.txt" | tr -d '\r')
expected="$(printf '0 %.0s' $(seq 49))51 51 51 $(printf '0 %.0s' $(seq 48))"
[ "$line" = "$expected" ] || fail "column 50 of the saved file is '$line'"
[ "$(wc -l <"$work/glider.txt")" = 100 ] || fail "the saved file does not have 100 lines"

click_at 600 284           # Dead
click_at 600 459           # Open
answer_dialog "Open" "$work/glider.txt"
shot
crop board_opened 500x500+16+16
crop counter_opened 57x21+600+56
same_image board_stamped board_opened || { cp "$work/shot.png" /tmp/e2e_fail.png; fail "Open did not bring back the stamped glider"; }
same_image counter_zero counter_opened || fail "the counter does not read 0 after Open"
echo "glider saved, cleared and opened again"

wmctrl -i -c "$window"
code=0
wait "$program_pid" || code=$?
[ "$code" = 0 ] || fail "exit code $code"
