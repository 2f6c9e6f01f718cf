#!/usr/bin/env python3
"""Draws the program's icon and writes it as app/big5_caption_demo.ico.

The picture is the program itself: a small window with a title bar, one label line and the
character 字 standing for the Chinese caption the program shows. One image, 32x32 pixels,
4 bits per pixel in the standard 16-colour palette, with a 1-bit transparency mask.

Usage: draw_icon.py [OUT.ico]   (default: app/big5_caption_demo.ico beside this tree)
"""

import pathlib
import struct
import sys

SIZE = 32

# The standard 16-colour palette in its usual order, as (red, green, blue).
PALETTE = [
    (0x00, 0x00, 0x00), (0x80, 0x00, 0x00), (0x00, 0x80, 0x00), (0x80, 0x80, 0x00),
    (0x00, 0x00, 0x80), (0x80, 0x00, 0x80), (0x00, 0x80, 0x80), (0xC0, 0xC0, 0xC0),
    (0x80, 0x80, 0x80), (0xFF, 0x00, 0x00), (0x00, 0xFF, 0x00), (0xFF, 0xFF, 0x00),
    (0x00, 0x00, 0xFF), (0xFF, 0x00, 0xFF), (0x00, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
]
BLACK, MAROON, NAVY, SILVER, GRAY, WHITE = 0, 1, 4, 7, 8, 15
TRANSPARENT = None

# 字 drawn for 14x13 pixels: the roof (a dot over a bar with turned-down ends), then 子
# (a bar that turns down to the centre, the long crossbar, the hooked vertical).
GLYPH = """
......##......
##############
##..........##
##..........##
..##########..
..........##..
........##....
......##......
.############.
......##......
......##......
......##......
...#####......
"""

CROSS = """
#.#
.#.
#.#
"""


class Canvas:
    def __init__(self, size):
        self.size = size
        self.pixels = [[TRANSPARENT] * size for _ in range(size)]

    def fill(self, left, top, right, bottom, colour):
        """Fills the rectangle with both corners inclusive."""
        for y in range(top, bottom + 1):
            for x in range(left, right + 1):
                self.pixels[y][x] = colour

    def frame(self, left, top, right, bottom, light, dark):
        """A one-pixel bevel: light on the top and left edges, dark on the bottom and right."""
        self.fill(left, top, right, top, light)
        self.fill(left, top, left, bottom, light)
        self.fill(left, bottom, right, bottom, dark)
        self.fill(right, top, right, bottom, dark)

    def stamp(self, left, top, pattern, colour):
        for dy, row in enumerate(pattern.strip().splitlines()):
            for dx, cell in enumerate(row):
                if cell == "#":
                    self.pixels[top + dy][left + dx] = colour


def draw():
    c = Canvas(SIZE)
    # The window: outer frame, raised bevel, silver face.
    c.fill(1, 2, 30, 29, SILVER)
    c.frame(1, 2, 30, 29, SILVER, BLACK)
    c.frame(2, 3, 29, 28, WHITE, GRAY)
    # Title bar with a caption line and a close box.
    c.fill(3, 4, 28, 10, NAVY)
    c.fill(5, 6, 14, 8, WHITE)
    c.fill(21, 5, 27, 9, SILVER)
    c.frame(21, 5, 27, 9, WHITE, BLACK)
    c.stamp(23, 6, CROSS, BLACK)
    # The label: a line of text, then the character in the caption's red.
    for x in range(5, 27, 4):
        c.fill(x, 12, x + 2, 12, GRAY)
    c.stamp(9, 14, GLYPH, MAROON)
    return c


def encode_ico(canvas):
    """ICONDIR, one ICONDIRENTRY, then the image: BITMAPINFOHEADER (height doubled for the
    mask), the palette, the 4-bit colour rows and the 1-bit mask rows, both bottom-up."""
    size = canvas.size
    colour_row_bytes = (size * 4 + 31) // 32 * 4
    mask_row_bytes = (size + 31) // 32 * 4
    colour_rows = []
    mask_rows = []
    for row in reversed(canvas.pixels):
        colours = bytearray(colour_row_bytes)
        mask = bytearray(mask_row_bytes)
        for x, pixel in enumerate(row):
            if pixel is TRANSPARENT:
                mask[x // 8] |= 0x80 >> (x % 8)
                pixel = BLACK  # transparent pixels must be black under a set mask bit
            colours[x // 2] |= pixel << (4 if x % 2 == 0 else 0)
        colour_rows.append(bytes(colours))
        mask_rows.append(bytes(mask))
    bits = b"".join(colour_rows) + b"".join(mask_rows)
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PALETTE)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 4, 0, len(bits), 0, 0, 16, 0)
    image = header + palette + bits
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", size, size, 16, 0, 1, 4, len(image), 6 + 16)
    return directory + entry + image


def main():
    if len(sys.argv) > 2:
        sys.exit("usage: draw_icon.py [OUT.ico]")
    root = pathlib.Path(__file__).resolve().parents[2]
    out = pathlib.Path(sys.argv[1]) if len(sys.argv) == 2 else root / "app" / "big5_caption_demo.ico"
    out.write_bytes(encode_ico(draw()))


if __name__ == "__main__":
    main()
