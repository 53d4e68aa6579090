#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the real program on a real X server as a user would: the window
# appears with its caption and size, shows a random board, "Dead" clears it,
# and a close request from the window manager ends it with code 0.
set -euo pipefail
program=$1
source "$(dirname "$0")/x_session.sh"
start_x

launch_program

title=$(xdotool getwindowname "$window")
[ "$title" = "$caption" ] || fail "caption is '$title'"
# The window manager may still be placing the window.
client_area_is_designed() {
    window_geometry
    [ "$WIDTH" = 670 ] && [ "$HEIGHT" = 531 ]
}
wait_for 5 "the client area is not 670x531" client_area_is_designed

wait_for 5 "a fresh board is not black and white and about half alive" board_is_random
echo "random board: mean $mean, $colours colours"

board_is_black() {
    shot
    read -r mean colours < <(board_stats)
    [ "$colours" = 1 ] && awk -v m="$mean" 'BEGIN { exit !(m == 0) }'
}
click_at 600 284  # "Dead": the reset group at 531, 224, the button at 32, 48 in it
wait_for 5 "Dead did not turn the board black" board_is_black
echo "after Dead: mean $mean, $colours colours"

close_and_expect_exit
echo "closed with exit code 0"
