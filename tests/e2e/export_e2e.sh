#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Save animation (Ctrl+Shift+E) and Save picture (Ctrl+E) through the real
# save dialog on a real X server: the GIF holds the generations stepped
# through, the last frame is the board on screen pixel for pixel, and so is
# the PNG; nothing of the dialog stays on screen.
set -euo pipefail
program=$1
source "$(dirname "$0")/x_session.sh"
start_x

launch_program

differing_pixels() { compare -metric AE "$1" "$2" null: 2>&1 || true; }
press() {
    xdotool windowactivate --sync "$window" 2>/dev/null || true
    xdotool key --clearmodifiers "$1"
}

expect_windows "$program_pid" "$caption"
for _ in 1 2 3 4 5; do click_at 563 67; done  # Step
sleep 0.5
shot
crop board 500x500+16+16

press ctrl+shift+e
answer_dialog "Save" "$work/steps.gif"
wait_for 10 "no animation was written" test -s "$work/steps.gif"
frames=$(identify "$work/steps.gif" | wc -l)
[ "$frames" = 6 ] || fail "the animation holds $frames frames, not the 6 generations 0 … 5"
convert "$work/steps.gif" -coalesce "$work/frame-%d.png"
[ "$(differing_pixels "$work/frame-5.png" "$work/board.png")" = 0 ] ||
    fail "the last frame differs from the board on screen in $(differing_pixels "$work/frame-5.png" "$work/board.png") pixels"
[ "$(differing_pixels "$work/frame-0.png" "$work/board.png")" != 0 ] || fail "the first frame is the last generation"
echo "Save animation: 6 frames, the last the board on screen pixel for pixel"

press ctrl+e
answer_dialog "Save" "$work/board.picture.png"
wait_for 10 "no picture was written" test -s "$work/board.picture.png"
[ "$(differing_pixels "$work/board.picture.png" "$work/board.png")" = 0 ] || fail "the picture differs from the board on screen"
echo "Save picture: the board on screen pixel for pixel"

expect_windows "$program_pid" "$caption"
ls -A "$work" | grep -q '^\.steps\|^\.board' && fail "a temporary file was left: $(ls -A "$work")"
echo "nothing but the main window on screen, no temporary file left"
