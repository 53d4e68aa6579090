#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Cells as "x y" lines, sorted, for the clipboard end-to-end test.

  cells.py screen BOARD.ppm  the white squares of a 500 x 500 board image
  cells.py rle FILE          the cells of an RLE text, relative to its box,
                             after a "size w h" line
  cells.py step N            the cells on standard input N generations on
  cells.py corner            the cells on standard input moved to their box's corner
"""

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
