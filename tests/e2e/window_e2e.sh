#!/usr/bin/env bash
# Starts the real program on a real X server as a user would: the window
# appears with its caption and size, shows a random board, "Dead" clears it,
# and a close request from the window manager ends it with code 0.
set -euo pipefail
program=$1
source "$(dirname "$0")/x_session.sh"
start_x

"$program" >"$work/program.log" 2>&1 &
program_pid=$!
pids+=("$program_pid")
find_window

title=$(xdotool getwindowname "$window")
[ "$title" = "$caption" ] || fail "caption is '$title'"
sleep 1
window_geometry
[ "$WIDTH" = 670 ] && [ "$HEIGHT" = 531 ] || fail "client area is ${WIDTH}x$HEIGHT"

shot
read -r mean colours < <(board_stats)
echo "random board: mean $mean, $colours colours"
[ "$colours" = 2 ] || fail "a fresh board shows $colours colours, not black and white"
awk -v m="$mean" 'BEGIN { exit !(m > 0.4 && m < 0.6) }' || fail "a fresh board is not about half alive ($mean)"

click_at 600 284  # "Dead": the reset group at 531, 224, the button at 32, 48 in it
shot
read -r mean colours < <(board_stats)
echo "after Dead: mean $mean, $colours colours"
[ "$colours" = 1 ] && awk -v m="$mean" 'BEGIN { exit !(m == 0) }' || fail "Dead did not turn the board black"

wmctrl -i -c "$window"
for _ in $(seq 100); do kill -0 "$program_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$program_pid" 2>/dev/null && fail "the program did not end after the close request"
code=0
wait "$program_pid" || code=$?
[ "$code" = 0 ] || fail "exit code $code: $(cat "$work/program.log")"
echo "closed with exit code 0"
