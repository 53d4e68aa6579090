#!/usr/bin/env bash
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

# Cells as "x y" lines, sorted: the white squares of a 500 x 500 board image,
# the cells of an RLE text (relative to its box, after a "size w h" line),
# a set of cells some generations on, or a set moved to its box's corner.
cat >"$work/cells.py" <<'EOF'
import re, sys

def show(cells):
    for x, y in sorted(cells):
        print(x, y)

def read_cells(stream):
    return {tuple(map(int, line.split())) for line in stream if line.strip()}

def screen(path):
    data = open(path, "rb").read()
    fields = re.match(rb"P6\s+(\d+)\s+(\d+)\s+(\d+)\s", data)
    width = int(fields.group(1))
    pixels = data[fields.end():]
    cells = set()
    for x in range(100):
        for y in range(100):
            at = ((5 * y + 2) * width + 5 * x + 2) * 3
            if pixels[at:at + 3] == b"\xff\xff\xff":
                cells.add((x, y))
    return cells

def rle(path):
    lines = [l for l in open(path).read().splitlines() if not l.startswith("#")]
    header = re.fullmatch(r"x = (\d+), y = (\d+), rule = B3/S23:T100,100", lines[0])
    if not header:
        sys.exit("not an RLE header: %r" % lines[0])
    body = "".join(lines[1:])
    if not body.endswith("!"):
        sys.exit("no closing '!': %r" % body)
    cells, x, y = set(), 0, 0
    for count, symbol in re.findall(r"(\d*)([bo$!])", body):
        n = int(count or 1)
        if symbol == "o":
            cells.update((x + i, y) for i in range(n))
        if symbol in "bo":
            x += n
        elif symbol == "$":
            x, y = 0, y + n
    print("size", header.group(1), header.group(2))
    return cells

def step(cells, generations):
    for _ in range(generations):
        counts = {}
        for x, y in cells:
            for dx in (-1, 0, 1):
                for dy in (-1, 0, 1):
                    if dx or dy:
                        key = ((x + dx) % 100, (y + dy) % 100)
                        counts[key] = counts.get(key, 0) + 1
        cells = {c for c, n in counts.items() if n == 3 or (n == 2 and c in cells)}
    return cells

def corner(cells):
    left = min(x for x, _ in cells)
    top = min(y for _, y in cells)
    return {(x - left, y - top) for x, y in cells}

command = sys.argv[1]
if command == "screen":
    show(screen(sys.argv[2]))
elif command == "rle":
    show(rle(sys.argv[2]))
elif command == "step":
    show(step(read_cells(sys.stdin), int(sys.argv[2])))
elif command == "corner":
    show(corner(read_cells(sys.stdin)))
EOF
cells() { python3 "$work/cells.py" "$@"; }

board_cells() {  # the live cells on screen now
    shot
    window_geometry
    convert "$work/shot.png" -crop "500x500+$((X + 16))+$((Y + 16))" +repage "$work/board.ppm"
    cells screen "$work/board.ppm"
}
# Waits up to five seconds for the board to show exactly the cells in file $1.
wait_for_board() {
    for _ in $(seq 25); do
        board_cells >"$work/on_screen"
        cmp -s "$work/on_screen" "$1" && return 0
        sleep 0.2
    done
    return 1
}
counter_image() {
    window_geometry
    convert "$work/shot.png" -crop "57x21+$((X + 600))+$((Y + 56))" +repage "$work/$1.png"
}
same_image() {
    [ "$(compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>&1 || true)" = 0 ]
}

"$program" >"$work/program.log" 2>&1 &
program_pid=$!
pids+=("$program_pid")
find_window
for _ in $(seq 50); do
    shot
    read -r _ colours < <(board_stats)
    [ "$colours" = 2 ] && break
    sleep 0.1
done
[ "$colours" = 2 ] || fail "the random board did not show"

click_at 600 284                # Dead
: >"$work/nothing"
wait_for_board "$work/nothing" || fail "Dead did not clear the board"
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
xclip -quiet -selection clipboard -i "$work/pasted.rle" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 50); do
    [ "$(xclip -o -selection clipboard 2>/dev/null || true)" = "$(cat "$work/pasted.rle")" ] && break
    sleep 0.1
done
printf '%s\n' "49 48" "50 48" "48 49" "49 49" "49 50" | cells step 0 >"$work/centred"
xdotool key --clearmodifiers ctrl+v
wait_for_board "$work/centred" || fail "Ctrl+V did not show the R-pentomino centred: $(tr '\n' ' ' <"$work/on_screen")"
counter_image counter_pasted
same_image counter_zero counter_pasted || fail "the counter does not read 0 after the paste"
echo "pasted the R-pentomino from the X clipboard, centred, counter 0"

for _ in 1 2 3 4 5; do click_at 563 67; done   # five Steps
cells step 5 <"$work/centred" >"$work/stepped"
wait_for_board "$work/stepped" || fail "five Steps did not show generation 5: $(tr '\n' ' ' <"$work/on_screen")"

xdotool key --clearmodifiers ctrl+c
copied=""
for _ in $(seq 50); do
    copied=$(xclip -o -selection clipboard 2>/dev/null || true)
    [ "${copied:0:4}" = "x = " ] && break
    sleep 0.1
done
printf '%s\n' "$copied" >"$work/copied.rle"
[ "${copied:0:4}" = "x = " ] || fail "Ctrl+C put no RLE on the clipboard: '$copied'"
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
xclip -quiet -selection clipboard -i "$work/prose.txt" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 50); do
    [ "$(xclip -o -selection clipboard 2>/dev/null || true)" = "Hello, world" ] && break
    sleep 0.1
done
xdotool key --clearmodifiers ctrl+v
wait_for_dialog "Paste"
expect_windows "$program_pid" "$caption" "Paste"
xdotool windowactivate --sync "$dialog" 2>/dev/null || true
xdotool key Return
expect_windows "$program_pid" "$caption"
wait_for_board "$work/stepped" || fail "a refused paste changed the board"
echo "prose on the clipboard was refused with a message box, the board unchanged"

wmctrl -i -c "$window"
code=0
wait "$program_pid" || code=$?
[ "$code" = 0 ] || fail "exit code $code: $(cat "$work/program.log")"
