# Draws veskgen-48.png, the 48x48 icon of the menu entry: the shapes of veskgen.svg rasterised
# with 4x4 supersampling, no libraries. Usage: python3 draw-png.py veskgen-48.png
import math, struct, zlib, sys
S = 48; K = 4
BG = (0x1f, 0x4e, 0x79); FG = (0xf5, 0xf7, 0xfa); OR = (0xe8, 0xa3, 0x3d)
def in_round_rect(x, y): 
    x0, y0, x1, y1, r = 2, 2, 46, 46, 8
    if not (x0 <= x <= x1 and y0 <= y <= y1): return False
    cx = min(max(x, x0 + r), x1 - r); cy = min(max(y, y0 + r), y1 - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
def seg_dist(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0, min(1, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)
def in_tri(px, py, a, b, c):
    def s(p, q, r): return (p[0] - r[0]) * (q[1] - r[1]) - (q[0] - r[0]) * (p[1] - r[1])
    d1, d2, d3 = s((px, py), a, b), s((px, py), b, c), s((px, py), c, a)
    return not ((d1 < 0 or d2 < 0 or d3 < 0) and (d1 > 0 or d2 > 0 or d3 > 0))
def arrow(ax, ay, bx, by):
    L = math.hypot(bx - ax, by - ay); ux, uy = (bx - ax) / L, (by - ay) / L
    tip = (bx + ux * 1.5, by + uy * 1.5); base = (bx - ux * 3, by - uy * 3)
    return (tip, (base[0] - uy * 2.5, base[1] + ux * 2.5), (base[0] + uy * 2.5, base[1] - ux * 2.5))
edges = [(13, 24, 20.5, 14.5), (13, 24, 20.5, 33.5), (27, 12, 34.5, 21.5), (27, 36, 34.5, 26.5)]
dashed = (24, 16, 24, 30.5)
nodes = [(10, 24, FG), (24, 12, OR), (24, 36, FG), (38, 24, FG)]
def colour(x, y):
    if not in_round_rect(x, y): return None
    c = BG
    for e in edges:
        if seg_dist(x, y, *e) <= 1 or in_tri(x, y, *arrow(*e)): c = FG
    if seg_dist(x, y, *dashed) <= 1 and (y - 16) % 5 < 3 or in_tri(x, y, *arrow(*dashed)): c = OR
    for nx, ny, fill in nodes:
        d = math.hypot(x - nx, y - ny)
        if d <= 5: c = fill if d <= 4.5 else BG
    return c
rows = []
for py in range(S):
    row = bytearray([0])
    for px in range(S):
        acc = [0, 0, 0, 0]
        for sy in range(K):
            for sx in range(K):
                c = colour(px + (sx + 0.5) / K, py + (sy + 0.5) / K)
                if c:
                    acc[0] += c[0]; acc[1] += c[1]; acc[2] += c[2]; acc[3] += 1
        n = acc[3]
        row += bytes([acc[0] // n, acc[1] // n, acc[2] // n, 255 * n // (K * K)] if n else [0, 0, 0, 0])
    rows.append(bytes(row))
def chunk(t, d): return struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d))
png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", S, S, 8, 6, 0, 0, 0)) + \
      chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b"")
open(sys.argv[1], "wb").write(png)
