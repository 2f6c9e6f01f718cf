#!/usr/bin/env python3
"""Whether a window shows the 32 x 32 image of an .ico file.

Usage: xprop -id WINDOW -notype 32c _NET_WM_ICON | window_icon_matches.py FILE.ico
Reads the window's icons (width, height, then ARGB pixels, for each size it has), decodes
the file's 32 x 32 image at 4 bits a pixel, and exits 0 when the window's 32 x 32 icon has
the same pixels: the same colour where the image is opaque, transparent where it is not.
Otherwise it says what differs and exits 1.
"""
import struct
import sys


def file_image(path):
    data = open(path, "rb").read()
    count = struct.unpack_from("<H", data, 4)[0]
    for i in range(count):
        width, height, _, _, _, bits, size, offset = struct.unpack_from("<4B2H2I", data, 6 + 16 * i)
        if (width, height) == (32, 32):
            dib = data[offset:offset + size]
            header = struct.unpack_from("<I", dib, 0)[0]
            if struct.unpack_from("<H", dib, 14)[0] != 4:
                sys.exit(f"{path}: the 32 x 32 image is not 4 bits a pixel")
            palette = [struct.unpack_from("<BBBx", dib, header + 4 * k) for k in range(16)]
            pixels = header + 64
            mask = pixels + 16 * 32
            image = []
            for y in range(32):
                row = 31 - y  # bottom row first
                for x in range(32):
                    pair = dib[pixels + 16 * row + x // 2]
                    blue, green, red = palette[pair >> 4 if x % 2 == 0 else pair & 15]
                    clear = dib[mask + 4 * row + x // 8] >> (7 - x % 8) & 1
                    image.append(None if clear else (red, green, blue))
            return image
    sys.exit(f"{path}: no 32 x 32 image")


def window_image(text):
    values = [int(v) for v in text.split("=", 1)[1].replace(",", " ").split()] if "=" in text else []
    while len(values) >= 2:
        width, height = values[0], values[1]
        pixels, values = values[2:2 + width * height], values[2 + width * height:]
        if (width, height) == (32, 32):
            return [None if p >> 24 < 128 else ((p >> 16) & 255, (p >> 8) & 255, p & 255)
                    for p in pixels]
    return None


def main():
    expected = file_image(sys.argv[1])
    shown = window_image(sys.stdin.read())
    if shown is None:
        print("the window has no 32 x 32 icon")
        return 1
    wrong = [i for i, (a, b) in enumerate(zip(expected, shown)) if a != b]
    if wrong:
        i = wrong[0]
        print(f"{len(wrong)} of 1024 pixels differ, first at {i % 32},{i // 32}: "
              f"{shown[i]} where the file has {expected[i]}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
