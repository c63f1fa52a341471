#!/usr/bin/env python3
"""Draws the home-screen icons (a fruit on the game's sky) as PNG files: make-icons.py OUTDIR."""
import math
import struct
import sys
import zlib


def colour_at(x, y):
    """RGBA of the icon at (x, y) in [0, 1]^2, y down."""
    # Rounded square of sky, lighter towards the top.
    r = 0.18
    dx, dy = max(r - x, 0, x - (1 - r)), max(r - y, 0, y - (1 - r))
    if dx * dx + dy * dy > r * r:
        return (0, 0, 0, 0)
    sky = (90 + int(60 * (1 - y)), 170 + int(50 * (1 - y)), 235, 255)
    # Ground.
    if y > 0.8 + 0.03 * math.sin(x * 9):
        return (96, 178, 72, 255)
    # The fruit: a round red body with a highlight, a stem and a leaf.
    fx, fy, fr = 0.5, 0.56, 0.27
    d = math.hypot(x - fx, y - fy)
    if d < fr:
        if math.hypot(x - 0.41, y - 0.46) < 0.07:
            return (255, 200, 200, 255)
        shade = 1 - 0.35 * d / fr
        return (int(226 * shade), int(52 * shade), int(64 * shade), 255)
    if abs(x - 0.5 - (0.29 - y) * 0.3) < 0.022 and 0.18 < y < 0.31:
        return (110, 72, 40, 255)
    lx, ly = (x - 0.62) / 0.13, (y - 0.22) / 0.055
    if lx * lx + ly * ly < 1:
        return (70, 160, 60, 255)
    return sky


def icon(size, samples=3):
    rows = []
    for j in range(size):
        row = bytearray([0])
        for i in range(size):
            acc = [0, 0, 0, 0]
            for sj in range(samples):
                for si in range(samples):
                    c = colour_at((i + (si + 0.5) / samples) / size, (j + (sj + 0.5) / samples) / size)
                    a = c[3]
                    for k in range(3):
                        acc[k] += c[k] * a
                    acc[3] += a
            n = samples * samples
            a = acc[3] / n
            row += bytes([int(acc[k] / acc[3]) if acc[3] else 0 for k in range(3)] + [int(a)])
        rows.append(bytes(row))
    raw = b"".join(rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


if __name__ == "__main__":
    for size in (192, 512):
        with open(f"{sys.argv[1]}/icon-{size}.png", "wb") as f:
            f.write(icon(size))
