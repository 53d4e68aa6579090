#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A user's round trip on a real X server: stamp a glider, run and stop, save
# through the real dialog, clear the board, open the file again: the glider
# is back where it was stamped and the counter reads "0". A file that is not
# a board is refused with a message, and a Save can be cancelled. After every
# dialog the program shows its main window and nothing else of the dialog's.
set -euo pipefail
program=$1
source "$(dirname "$0")/x_session.sh"
start_x

launch_program

same_image() {
    [ "$(compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>&1 || true)" = 0 ]
}
# True when the board (or the counter) on screen now is, or is not, the saved picture $1.
board_is() { shot && crop board_now 500x500+16+16 && same_image "$1" board_now; }
board_is_not() { ! board_is "$1"; }
counter_is() { shot && crop counter_now 57x21+600+56 && same_image "$1" counter_now; }
counter_is_not() { ! counter_is "$1"; }
board_colours_are() { shot && [ "$(board_stats | cut -d' ' -f2)" = "$1" ]; }

expect_windows "$program_pid" "$caption"
wait_for 5 "no random board appeared" board_colours_are 2

click_at 600 284  # Dead
wait_for 5 "Dead did not clear the board" board_colours_are 1
crop counter_zero 57x21+600+56
crop board_before 500x500+16+16

click_at 563 385           # the glider picture
click_at 268 268 3         # right click on cell (50, 50)
wait_for 5 "the stamp did not show" board_is_not board_before
crop board_stamped 500x500+16+16

click_at 563 36            # Run
wait_for 5 "the counter did not move during the run" counter_is_not counter_zero
click_at 563 98            # Stop

click_at 600 490           # Save: the file group at 533, 430, the button at 30, 48 in it
answer_dialog "Save" "$work/glider.txt"
expect_windows "$program_pid" "$caption"
wait_for 5 "no file was saved" test -f "$work/glider.txt"
line=$(sed -n 51p "$work/glider.txt" | tr -d '\r')
expected="$(printf '0 %.0s' $(seq 49))51 51 51 $(printf '0 %.0s' $(seq 48))"
[ "$line" = "$expected" ] || fail "column 50 of the saved file is '$line'"
[ "$(wc -l <"$work/glider.txt")" = 100 ] || fail "the saved file does not have 100 lines"

click_at 600 284           # Dead
wait_for 5 "Dead did not clear the board" board_is board_before
click_at 600 459           # Open
answer_dialog "Open" "$work/glider.txt"
expect_windows "$program_pid" "$caption"
wait_for 5 "Open did not bring back the stamped glider" board_is board_stamped
counter_is counter_zero || fail "the counter does not read 0 after Open"
echo "glider saved, cleared and opened again"

printf 'not a board\n' >"$work/note.txt"
click_at 600 459           # Open
answer_dialog "Open" "$work/note.txt"
expect_windows "$program_pid" "$caption" "Open"  # the message saying why
xdotool key Return         # its OK button
expect_windows "$program_pid" "$caption"
board_is board_stamped || fail "a refused file changed the board"
echo "a file that is not a board was refused"

click_at 600 490           # Save, and then the user thinks better of it
wait_for_dialog "Save"
xdotool windowactivate --sync "$dialog" 2>/dev/null || true
wait_for 5 "the Save dialog did not take the keyboard" dialog_has_focus
xdotool type --delay 10 "$work/gl"  # the completer offers glider.txt
xdotool key Escape Escape  # the first may only close the completer's list
wait_for 5 "the Save dialog did not close on Escape" eval '! viewable "$dialog"'
expect_windows "$program_pid" "$caption"
[ ! -e "$work/gl" ] || fail "a cancelled Save wrote a file"
echo "a cancelled Save left nothing behind"

close_and_expect_exit
