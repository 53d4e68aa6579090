#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Patterns through the X clipboard, as a user moves them between programs:
# RLE put on the clipboard by another client is pasted with Ctrl+V and shows
# centred with the counter at "0"; after a few Steps, Ctrl+C puts RLE on the
# clipboard that another client reads back to the live cells on screen; text
# that is no pattern is refused with a message box.
set -euo pipefail
program=$1
source "$(dirname "$0")/x_session.sh"
for tool in xclip python3; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIPPED: $tool is not installed (scripts/install-deps test installs it)"
        exit 77
    fi
done
start_x

on_failure() {
    [ -e "$work/on_screen" ] && echo "on screen: $(tr '\n' ' ' <"$work/on_screen")"
}
# Puts file $1 on the clipboard as another client does, and waits until it is there.
offer_on_clipboard() {
    xclip -quiet -selection clipboard -i "$1" >/dev/null 2>&1 &
    pids+=($!)
    wait_for 5 "the clipboard did not take $1" clipboard_holds "$1"
}
clipboard_holds() {
    [ "$(xclip -o -selection clipboard 2>/dev/null || true)" = "$(cat "$1")" ]
}
# Whether the clipboard holds RLE, which goes to copied.rle.
clipboard_has_rle() {
    xclip -o -selection clipboard >"$work/copied.rle" 2>/dev/null && [ "$(head -c 4 "$work/copied.rle")" = "x = " ]
}
counter_image() {
    window_geometry
    convert "$work/shot.png" -crop "57x21+$((X + 600))+$((Y + 56))" +repage "$work/$1.png"
}
same_image() {
    [ "$(compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>&1 || true)" = 0 ]
}

launch_program
wait_for 5 "the random board did not show" board_is_random

click_at 600 284                # Dead
: >"$work/nothing"
wait_for 5 "Dead did not clear the board" board_shows "$work/nothing"
counter_image counter_zero
# Tail length 0, so that a cell that has just died is black at once and the
# white squares are exactly the live cells.
click_at 597 161                # the tail-length bar
xdotool key Home
click_at 563 67                 # Step: the counter reads 1
shot
counter_image counter_one
same_image counter_zero counter_one && fail "Step did not move the counter"

# The R-pentomino, as a forum post or another program would hand it over.
printf '#N R-pentomino\r\nx = 3, y = 3, rule = B3/S23\r\nb2o$2ob$bo!\r\n' >"$work/pasted.rle"
offer_on_clipboard "$work/pasted.rle"
printf '%s\n' "49 48" "50 48" "48 49" "49 49" "49 50" | cells step 0 >"$work/centred"
xdotool key --clearmodifiers ctrl+v
wait_for 5 "Ctrl+V did not show the R-pentomino centred" board_shows "$work/centred"
counter_image counter_pasted
same_image counter_zero counter_pasted || fail "the counter does not read 0 after the paste"
echo "pasted the R-pentomino from the X clipboard, centred, counter 0"

for _ in 1 2 3 4 5; do click_at 563 67; done   # five Steps
cells step 5 <"$work/centred" >"$work/stepped"
wait_for 5 "five Steps did not show generation 5" board_shows "$work/stepped"

xdotool key --clearmodifiers ctrl+c
wait_for 5 "Ctrl+C put no RLE on the clipboard" clipboard_has_rle
copied=$(cat "$work/copied.rle")
cells rle "$work/copied.rle" >"$work/read_back" || fail "the copied text does not read: $copied"
cells corner <"$work/on_screen" >"$work/on_screen_cornered"
read -r _ width height <"$work/read_back"
awk 'NR == 1 { next } { if ($1 + 1 > w) w = $1 + 1; if ($2 + 1 > h) h = $2 + 1 } END { print w, h }' \
    "$work/read_back" >"$work/box"
[ "$(cat "$work/box")" = "$width $height" ] || fail "the header says $width x $height, the cells fill $(cat "$work/box")"
tail -n +2 "$work/read_back" | cmp -s - "$work/on_screen_cornered" ||
    fail "the copied RLE is not what the screen shows: $copied"
echo "copied generation 5 as RLE that reads back to the screen's cells (${width} x ${height})"

# Text that is no pattern: a message box says why, and the board stays.
printf 'Hello, world\n' >"$work/prose.txt"
offer_on_clipboard "$work/prose.txt"
xdotool key --clearmodifiers ctrl+v
wait_for_dialog "Paste"
expect_windows "$program_pid" "$caption" "Paste"
xdotool windowactivate --sync "$dialog" 2>/dev/null || true
xdotool key Return
expect_windows "$program_pid" "$caption"
wait_for 5 "a refused paste changed the board" board_shows "$work/stepped"
echo "prose on the clipboard was refused with a message box, the board unchanged"

close_and_expect_exit
