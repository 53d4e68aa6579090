#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program's command line: --help, --version and usage errors end at
# once without a display; `life FILE` starts with the random board and then
# opens FILE as Open would, and a refused file leaves the random board there.
set -euo pipefail
program=$1
source "$(dirname "$0")/x_session.sh"

# Without a display a window could not open: a status other than the
# expected one (Qt aborts) would show that the program tried.
# name | arguments | status | text that must be on standard output | on standard error
cases=(
    "help|--help|0|Usage:|"
    "version|--version|0|life 1.0|"
    "unknown option|--frames=10|2||frames"
    "two files|a.rle b.rle|2||a.rle, b.rle"
    "census of no file|--census|2||--census reads one file"
    "census of a bad rule|--census --rule B9/S23 a.rle|2||B9/S23"
)
for row in "${cases[@]}"; do
    IFS='|' read -r name arguments status output errors <<<"$row"
    read -ra args <<<"$arguments"
    code=0
    env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$program" "${args[@]}" >"$work/out" 2>"$work/err" || code=$?
    [ "$code" = "$status" ] || fail "$name: status $code, not $status: $(cat "$work/err")"
    [ -z "$output" ] || grep -qF -- "$output" "$work/out" || fail "$name: standard output lacks '$output'"
    [ -z "$errors" ] || grep -qF -- "$errors" "$work/err" || fail "$name: standard error lacks '$errors'"
    [ -n "$output" ] || [ ! -s "$work/out" ] || fail "$name: printed on standard output: $(cat "$work/out")"
    echo "$name: status $code"
done

start_x
mean="" colours=""

# A glider alone: 5 cells of 25 white pixels on the black 500 × 500 board.
board_shows_glider() {
    shot
    read -r mean colours < <(board_stats)
    [ "$colours" = 2 ] && awk -v m="$mean" 'BEGIN { exit !(m > 0.0004 && m < 0.0006) }'
}
printf '!Name: Glider\n.O\n..O\nOOO\n' >"$work/glider file.cells"
launch_program "$work/glider file.cells"
wait_for 5 "the named file was not opened (board mean $mean, $colours colours)" board_shows_glider
echo "life FILE: the board shows the file's glider"
close_and_expect_exit

printf 'x = 3, y = 3, rule = 23/3/3\nbo$2bo$3o!\n' >"$work/generations.rle"
launch_program "$work/generations.rle"
wait_for_dialog Open
wmctrl -i -c "$dialog"
wait_for 5 "the message box did not close" dialog_is_gone Open
wait_for 5 "the random board did not stay after the refusal" board_is_random
echo "life REFUSED-FILE: a message box, then the random board (mean $mean)"
close_and_expect_exit
