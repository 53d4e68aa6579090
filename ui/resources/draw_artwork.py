#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Draws the window icon and the two pattern pictures as 24-bit BMP files.

Run it from this folder after changing a picture; the BMP files it writes are
the resources the window loads.
"""
import math
import struct


def write_bmp(path, pixels):
    height, width = len(pixels), len(pixels[0])
    row_bytes = (width * 3 + 3) & ~3
    body = bytearray()
    for row in reversed(pixels):  # bottom-up rows
        line = bytearray()
        for r, g, b in row:
            line += bytes((b, g, r))
        body += line + bytes(row_bytes - len(line))
    header = struct.pack('<2sIHHI', b'BM', 54 + len(body), 0, 0, 54)
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 24, 0, len(body), 2835, 2835, 0, 0)
    with open(path, 'wb') as f:
        f.write(header + info + body)


def canvas(size, colour):
    return [[colour] * size for _ in range(size)]


def fill(pixels, inside, colour):
    for y, row in enumerate(pixels):
        for x in range(len(row)):
            if inside(x + 0.5, y + 0.5):
                row[x] = colour


def ellipse(cx, cy, rx, ry, angle=0.0):
    c, s = math.cos(angle), math.sin(angle)

    def inside(x, y):
        dx, dy = x - cx, y - cy
        u, v = dx * c + dy * s, -dx * s + dy * c
        return (u / rx) ** 2 + (v / ry) ** 2 <= 1.0
    return inside


def triangle(a, b, p):
    def side(p1, p2, q):
        return (q[0] - p2[0]) * (p1[1] - p2[1]) - (p1[0] - p2[0]) * (q[1] - p2[1])

    def inside(x, y):
        q = (x, y)
        d1, d2, d3 = side(a, b, q), side(b, p, q), side(p, a, q)
        neg = d1 < 0 or d2 < 0 or d3 < 0
        pos = d1 > 0 or d2 > 0 or d3 > 0
        return not (neg and pos)
    return inside


def glider():
    white, red, dark = (255, 255, 255), (139, 0, 0), (90, 0, 0)
    p = canvas(50, white)
    # Two swept wings and a body, flying up and to the left.
    fill(p, triangle((25, 24), (3, 6), (20, 32)), red)
    fill(p, triangle((25, 24), (47, 10), (31, 32)), red)
    fill(p, triangle((4, 7), (12, 10), (9, 17)), dark)
    fill(p, triangle((46, 11), (38, 13), (41, 20)), dark)
    fill(p, ellipse(25, 28, 4.5, 13, 0.0), dark)
    fill(p, ellipse(25, 14, 3.5, 3.5), dark)
    fill(p, triangle((21, 38), (29, 38), (25, 47)), red)
    return p


def rabbit():
    green, brown, white, dark = (0, 230, 0), (140, 82, 40), (250, 250, 250), (60, 30, 10)
    p = canvas(50, green)
    fill(p, ellipse(27, 34, 15, 10), brown)             # body
    fill(p, ellipse(13, 24, 8, 7), brown)               # head
    fill(p, ellipse(10, 10, 2.8, 9, -0.25), brown)      # ears
    fill(p, ellipse(17, 10, 2.8, 9, 0.2), brown)
    fill(p, ellipse(10, 10, 1.2, 6, -0.25), white)
    fill(p, ellipse(17, 10, 1.2, 6, 0.2), white)
    fill(p, ellipse(27, 37, 9, 5), white)               # belly
    fill(p, ellipse(42, 31, 4.5, 4.5), white)           # tail
    fill(p, ellipse(9, 28, 4, 3), white)                # muzzle
    fill(p, ellipse(12, 22, 1.4, 1.4), dark)            # eye
    fill(p, ellipse(20, 44, 5, 2.2), brown)             # feet
    fill(p, ellipse(35, 44, 6, 2.2), brown)
    return p


def icon():
    red, green, shadow, light = (200, 20, 20), (40, 200, 40), (60, 0, 0), (150, 255, 150)
    p = canvas(32, red)
    for cx, cy in [(1, 0), (2, 1), (0, 2), (1, 2), (2, 2)]:  # a glider of cells
        left, top = 3 + cx * 9, 3 + cy * 9
        fill(p, lambda x, y: left + 2 <= x < left + 9 and top + 2 <= y < top + 9, shadow)
        fill(p, lambda x, y: left <= x < left + 7 and top <= y < top + 7, green)
        fill(p, lambda x, y: left <= x < left + 7 and top <= y < top + 1.5, light)
    return p


write_bmp('glider.bmp', glider())
write_bmp('rabbit.bmp', rabbit())
write_bmp('icon.bmp', icon())
