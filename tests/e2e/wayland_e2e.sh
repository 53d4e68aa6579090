#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the real program natively on Wayland, in a headless weston: its window
# shows a random black-and-white board, and SIGTERM ends it with status 0.
set -euo pipefail
program=$1

for tool in weston weston-screenshooter convert; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIPPED: $tool is not installed (scripts/install-deps test installs weston and imagemagick)"
        exit 77
    fi
done
qt_plugins=$(dirname "$(find /usr/lib -path '*qt6/plugins/platforms/libqwayland-generic.so' -print -quit 2>/dev/null)")
[ -e "$qt_plugins/libqwayland-generic.so" ] || {
    echo "SKIPPED: Qt's Wayland platform is not installed (qt6-wayland; scripts/install-deps test installs it)"
    exit 77
}

source "$(dirname "$0")/session.sh"
on_failure() {
    [ -f "$work/weston.log" ] && tail -n 20 "$work/weston.log"
}

export XDG_RUNTIME_DIR=$work
export WAYLAND_DISPLAY=life-test
unset DISPLAY
weston --backend=headless-backend.so --use-pixman --debug --socket="$WAYLAND_DISPLAY" \
    --width=1024 --height=768 --idle-time=0 >"$work/weston.log" 2>&1 &
pids+=($!)
wait_for 10 "weston did not start" test -S "$work/$WAYLAND_DISPLAY"

# Qt's EGL loads Mesa's DRI driver, where one is installed, and unloads it at
# exit, before LeakSanitizer looks: a leak of the driver's would then have no
# library to its name, and its suppression could not name one. Preloaded, the
# driver stays, after the sanitizer runtime, which must come first.
preload=()
driver=$(find /usr/lib -path '*/dri/swrast_dri.so' -print -quit 2>/dev/null)
sanitizer=$(ldd "$program" | awk '/libasan/ { print $3 }')
if [ -n "$driver" ] && [ -n "$sanitizer" ]; then
    preload=(env "LD_PRELOAD=$sanitizer $driver")
    echo "under the sanitizers, with Mesa's DRI driver kept loaded: $driver"
fi
QT_QPA_PLATFORM=wayland "${preload[@]}" "$program" >"$work/program.log" 2>&1 &
program_pid=$!
pids+=("$program_pid")

# The window's client area is the one orange rectangle on the screen; the
# board lies 16 pixels inside it. Sets $mean and $colours of the board.
board_is_random() {
    kill -0 "$program_pid" 2>/dev/null || fail "the program ended: $(cat "$work/program.log")"
    rm -f "$work"/wayland-screenshot*.png
    (cd "$work" && weston-screenshooter) >/dev/null 2>&1 || return 1
    local picture area
    picture=$(ls "$work"/wayland-screenshot*.png 2>/dev/null | head -n 1)
    [ -n "$picture" ] || return 1
    area=$(convert "$picture" -fill black +opaque 'rgb(255,128,64)' -fill white -opaque 'rgb(255,128,64)' \
        -format '%@' info: 2>/dev/null)
    [[ $area =~ ^670x531\+([0-9]+)\+([0-9]+)$ ]] || return 1
    read -r mean colours < <(convert "$picture" \
        -crop "500x500+$((BASH_REMATCH[1] + 16))+$((BASH_REMATCH[2] + 16))" +repage -format '%[fx:mean] %k\n' info:)
    [ "$colours" = 2 ] && awk -v m="$mean" 'BEGIN { exit !(m > 0.4 && m < 0.6) }'
}
mean="" colours=""
wait_for 20 "no random black-and-white board on the screen (board mean $mean, $colours colours)" board_is_random
echo "on Wayland: a random board, mean $mean, $colours colours"

has_ended() {
    ! kill -0 "$program_pid" 2>/dev/null
}
kill -TERM "$program_pid"
wait_for 5 "the program did not end on SIGTERM" has_ended
code=0
wait "$program_pid" || code=$?
[ "$code" = 0 ] || fail "SIGTERM: exit code $code: $(cat "$work/program.log")"
echo "SIGTERM: ended with exit code 0"
