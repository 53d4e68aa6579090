#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Undo as a user meets it on a real X server: a drawing made with clicks and
# a drag, Random over it, then Ctrl+Z: the screen shows the drawing again,
# cell for cell. Ctrl+Y brings the random board back, and a right click
# beside the controls opens the window's menu, whose Undo does the same.
set -euo pipefail
program=$1
source "$(dirname "$0")/x_session.sh"
if ! command -v python3 >/dev/null; then
    echo "SKIPPED: python3 is not installed (scripts/install-deps test installs it)"
    exit 77
fi
start_x

on_failure() {
    [ -f "$work/on_screen" ] && echo "on screen: $(wc -l <"$work/on_screen") live cells, first $(head -n 3 "$work/on_screen" | tr '\n' ' ')"
}
board_point() {  # client coordinates of the middle of cell ($1, $2)
    echo "$((16 + 5 * $1 + 2)) $((16 + 5 * $2 + 2))"
}

launch_program
wait_for 5 "the first board is not random" board_is_random

click_at 600 284  # Dead
: >"$work/empty"
wait_for 5 "Dead did not clear the board" board_shows "$work/empty"

# A glider of clicks, a cell at each corner, and a drag along row 70.
drawing=(51 50 52 51 50 52 51 52 52 52 0 0 99 0 0 99 99 99)
for ((i = 0; i < ${#drawing[@]}; i += 2)); do
    read -r px py < <(board_point "${drawing[i]}" "${drawing[i + 1]}")
    click_at "$px" "$py"
done
read -r px py < <(board_point 20 70)
xdotool mousemove --window "$window" "$px" "$py" mousedown 1
for x in 21 22 23 24 25; do
    read -r px py < <(board_point "$x" 70)
    xdotool mousemove --window "$window" "$px" "$py"
    sleep 0.05
done
xdotool mouseup 1
sleep 0.3
{
    for ((i = 0; i < ${#drawing[@]}; i += 2)); do echo "${drawing[i]} ${drawing[i + 1]}"; done
    for x in 20 21 22 23 24 25; do echo "$x 70"; done
} | python3 -c 'import sys; [print(x, y) for x, y in sorted({tuple(map(int, l.split())) for l in sys.stdin})]' >"$work/drawing"
wait_for 5 "the drawing is not on the board" board_shows "$work/drawing"
echo "drawn: $(wc -l <"$work/drawing") cells"

click_at 600 252  # Random
wait_for 5 "Random did not fill the board" board_is_random
xdotool key --window "$window" ctrl+z
wait_for 5 "Ctrl+Z did not bring the drawing back" board_shows "$work/drawing"
echo "Ctrl+Z: the drawing is back, cell for cell"

xdotool key --window "$window" ctrl+y
wait_for 5 "Ctrl+Y did not bring the random board back" board_is_random
board_cells >"$work/random"

# The menu beside the controls: its first entry is Undo.
click_at 600 190 3
expect_windows "$program_pid" "$caption" "life"
xdotool key Down Return
wait_for 5 "the menu's Undo did not bring the drawing back" board_shows "$work/drawing"
expect_windows "$program_pid" "$caption"
echo "the menu's Undo: the drawing is back"

close_and_expect_exit
