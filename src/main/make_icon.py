#!/usr/bin/env python3
"""Makes the program's icon: a lit LED dot matrix 'Z' on a dark panel, 16, 32 and 48 pixels.

Usage: make_icon.py OUTPUT.ico
"""
import struct
import sys

# The 5 x 7 dots of the letter, as the panels draw it.
LETTER = ["11111", "00001", "00010", "00100", "01000", "10000", "11111"]
PANEL = (20, 50, 20)
LIT = (120, 250, 120)
UNLIT = (30, 75, 30)


def pixels(size):
    """Rows bottom to top of BGRA pixels."""
    cell = size / 8.0
    radius = cell * 0.42
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            colour, alpha = PANEL, 255
            col = int((x - cell * 1.5) // cell)
            line = int((y - cell * 0.5) // cell)
            if 0 <= col < 5 and 0 <= line < 7:
                cx = cell * 1.5 + (col + 0.5) * cell
                cy = cell * 0.5 + (line + 0.5) * cell
                if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= radius ** 2:
                    colour = LIT if LETTER[line][col] == "1" else UNLIT
            row.append(bytes((colour[2], colour[1], colour[0], alpha)))
        rows.append(b"".join(row))
    return b"".join(reversed(rows))


def image(size):
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    mask_row = ((size + 31) // 32) * 4
    return header + pixels(size) + bytes(mask_row * size)


def main():
    sizes = [16, 32, 48]
    images = [image(s) for s in sizes]
    out = struct.pack("<HHH", 0, 1, len(sizes))
    offset = 6 + 16 * len(sizes)
    for size, data in zip(sizes, images):
        out += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    with open(sys.argv[1], "wb") as f:
        f.write(out + b"".join(images))


if __name__ == "__main__":
    main()
