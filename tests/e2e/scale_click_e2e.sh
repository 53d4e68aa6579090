#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Clicks at QT_SCALE_FACTOR=2 on a real X server land in the square under the
# pointer: each square is 10 × 10 device pixels, and a click on its last
# device pixel column and row flips it, not the square to its right or below.
set -euo pipefail
program=$1
source "$(dirname "$0")/x_session.sh"
start_x 2048x1536x24  # the window at (183, 77) logical lies beyond 1600 x 1200

QT_SCALE_FACTOR=2 "$program" >"$work/program.log" 2>&1 &
pids+=($!)
find_window
client_area_is_doubled() {
    window_geometry
    [ "$WIDTH" = 1340 ] && [ "$HEIGHT" = 1062 ]
}
wait_for 5 "the client area is not 1340x1062" client_area_is_doubled
click_at 1200 568  # "Dead", at logical (600, 284)

# The board is at logical (16, 16); square (x, y) spans device pixels
# 32 + 10x … 32 + 10x + 9.
cells=("0 0" "99 0" "0 99" "99 99" "50 50" "37 62" "98 1")
for cell in "${cells[@]}"; do
    read -r x y <<<"$cell"
    click_at $((32 + 10 * x + 9)) $((32 + 10 * y + 9))
done

is_white_at() {  # the screenshot's device pixel at client (x, y) is white
    [ "$(convert "$work/shot.png" -format "%[fx:p{$((X + $1)),$((Y + $2))}.r*p{$((X + $1)),$((Y + $2))}.g*p{$((X + $1)),$((Y + $2))}.b]" info:)" = 1 ]
}
board_shows_the_clicks() {
    shot
    window_geometry
    local cell x y
    for cell in "${cells[@]}"; do
        read -r x y <<<"$cell"
        is_white_at $((32 + 10 * x + 5)) $((32 + 10 * y + 5)) || return 1
    done
    # Nothing else: the clicked squares are all that is white.
    local white
    white=$(convert "$work/shot.png" -crop "1000x1000+$((X + 32))+$((Y + 32))" +repage \
        -fill black +opaque white -format '%[fx:mean*w*h]' info:)
    white=$(printf "%.0f" "$white")
    [ "$white" = $((100 * ${#cells[@]})) ]
}
on_failure() {  # the squares that are white, at their centres
    local found
    found=$(convert "$work/shot.png" -crop "1000x1000+$((X + 32))+$((Y + 32))" +repage -sample 100x100! \
        -fill black +opaque white txt:- | awk -F'[,:]' '/white/ { printf "(%s, %s) ", $1, $2 }')
    echo "white squares: $found"
}
wait_for 5 "the squares clicked on their last device pixel are not exactly the ones that flipped" board_shows_the_clicks
echo "at scale 2: ${#cells[@]} clicks on the last device pixel of their squares flipped exactly those squares"
