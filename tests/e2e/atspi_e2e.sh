#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The board by keys alone, as a screen reader user works it: a private
# accessibility bus on a private X server, the program with accessibility on,
# keys typed through the X server and the board read back through AT-SPI.
set -euo pipefail
program=$1
here=$(dirname "$0")
for tool in dbus-daemon /usr/libexec/at-spi-bus-launcher /usr/bin/python3; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIPPED: $tool is not installed (scripts/install-deps test installs it)"
        exit 77
    fi
done
if ! /usr/bin/python3 -c 'import pyatspi' 2>/dev/null; then
    echo "SKIPPED: python3-pyatspi is not installed (scripts/install-deps test installs it)"
    exit 77
fi
source "$here/x_session.sh"
start_x

dbus-daemon --session --nofork --print-address=3 3>"$work/bus" >/dev/null 2>&1 &
pids+=($!)
wait_for 10 "the session bus did not start" test -s "$work/bus"
export DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/bus")
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/atspi.log" 2>&1 &
pids+=($!)

mkdir "$work/cwd"
(cd "$work/cwd" && QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 exec "$program") >"$work/program.log" 2>&1 &
program_pid=$!
pids+=("$program_pid")
find_window
xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true

export LIFE_WINDOW=$window LIFE_FOLDER="$work/cwd"
/usr/bin/python3 "$here/atspi_e2e.py" || fail "the screen reader's view: see above; $(cat "$work/program.log")"
