#!/usr/bin/env python3
"""Draws the program's icons and writes them byte for byte.

  app.ico          the program's icon: one 48 x 48 image, 256 colours
  app-image.bin    that image alone (header, palette, colour and mask bits),
  app-group.bin    and the icon-group directory that names it as image 30001:
                   the resource script places both by number
  copy.ico         the picture of the copy button: a paper clip laid from top
                   left to bottom right, 32 x 32 and 16 x 16 in 16 colours for
                   old displays, and 16 to 96 pixels in 32-bit colour with
                   alpha, so that every DPI has an image of its own size

Run it in this folder after changing a drawing; the outputs are committed.
"""
import math
import struct

APP_IMAGE_ID = 30001

# The standard 16-colour palette; index 0 stands behind transparent pixels.
VGA16 = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]


def palette256():
    """A 6 x 6 x 6 colour cube and 40 greys."""
    colours = [(r * 51, g * 51, b * 51) for r in range(6) for g in range(6) for b in range(6)]
    colours += [(round(i * 255 / 39),) * 3 for i in range(40)]
    return colours


def nearest(palette, colour):
    return min(range(len(palette)),
               key=lambda i: sum((a - b) ** 2 for a, b in zip(palette[i], colour)))


def icon_image(pixels, size, palette, bits):
    """BITMAPINFOHEADER, palette, colour bits and AND mask of one image.
    `pixels` maps (x, y) from the top left to a palette index or None."""
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, bits, 0, 0, 0, 0, 0, 0)
    table = b''.join(struct.pack('<BBBB', b, g, r, 0) for r, g, b in palette)
    table += b'\0' * (4 * (2 ** bits) - len(table))

    def rows(width_bits, value):
        stride = ((size * width_bits + 31) // 32) * 4
        out = b''
        for y in reversed(range(size)):  # bottom-up
            row = 0
            for x in range(size):
                row = (row << width_bits) | value(pixels[y][x])
            row <<= stride * 8 - size * width_bits
            out += row.to_bytes(stride, 'big')
        return out

    colour = rows(bits, lambda p: 0 if p is None else p)
    mask = rows(1, lambda p: 1 if p is None else 0)
    return header + table + colour + mask


def icon_image_argb(pixels, size):
    """BITMAPINFOHEADER, 32-bit colour bits and AND mask of one image.
    `pixels` maps (x, y) from the top left to (r, g, b, alpha)."""
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    colour = b''.join(struct.pack('<BBBB', b, g, r, a)
                      for y in reversed(range(size)) for r, g, b, a in pixels[y])
    stride = ((size + 31) // 32) * 4
    mask = b''
    for y in reversed(range(size)):  # set where fully transparent
        row = 0
        for x in range(size):
            row = (row << 1) | (1 if pixels[y][x][3] == 0 else 0)
        row <<= stride * 8 - size
        mask += row.to_bytes(stride, 'big')
    return header + colour + mask


def ico_file(images):
    """An .ico file from (size, bits, colour_count, image_bytes) tuples."""
    out = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, bits, count, data in images:
        out += struct.pack('<BBBBHHII', size % 256, size % 256, count, 0, 1, bits, len(data), offset)
        offset += len(data)
    return out + b''.join(data for *_, data in images)


def group_directory(size, bits, count, data, image_id):
    return struct.pack('<HHH', 0, 1, 1) + struct.pack(
        '<BBBBHHIH', size % 256, size % 256, count, 0, 1, bits, len(data), image_id)


def draw_app(size=48):
    """A blue rounded tile with a white check mark over a grey ribbon."""
    palette = palette256()
    pixels = [[None] * size for _ in range(size)]
    radius = 8
    for y in range(size):
        for x in range(size):
            cx = min(max(x, radius), size - 1 - radius)
            cy = min(max(y, radius), size - 1 - radius)
            if math.hypot(x - cx, y - cy) > radius + 0.5:
                continue
            shade = 1.0 - 0.45 * y / size
            pixels[y][x] = nearest(palette, (int(30 * shade), int(90 * shade), int(200 * shade)))
    white = nearest(palette, (255, 255, 255))
    grey = nearest(palette, (200, 200, 200))
    for y in range(30, 36):
        for x in range(6, 42):
            pixels[y][x] = grey
    check = [(12, 22), (20, 31), (37, 11)]
    for (x0, y0), (x1, y1) in zip(check, check[1:]):
        for t in range(200):
            px = x0 + (x1 - x0) * t / 199
            py = y0 + (y1 - y0) * t / 199
            for dy in range(-2, 3):
                for dx in range(-2, 3):
                    if dx * dx + dy * dy <= 5:
                        pixels[round(py) + dy][round(px) + dx] = white
    return icon_image(pixels, size, palette, 8)


def clip_path():
    """The wire of a paper clip as points along its length, in a frame
    where the clip lies along u (0 to 1) and v is across it."""
    points = []

    def line(a, b, steps=60):
        points.extend((a[0] + (b[0] - a[0]) * t / steps, a[1] + (b[1] - a[1]) * t / steps)
                      for t in range(steps + 1))

    def turn(centre, radius, start, end, steps=40):
        points.extend((centre[0] + radius * math.cos(start + (end - start) * t / steps),
                       centre[1] + radius * math.sin(start + (end - start) * t / steps))
                      for t in range(steps + 1))

    line((0.30, 0.13), (0.84, 0.13))
    turn((0.84, 0.0), 0.13, math.pi / 2, -math.pi / 2)
    line((0.84, -0.13), (0.14, -0.13))
    turn((0.14, -0.03), 0.10, -math.pi / 2, -3 * math.pi / 2)
    line((0.14, 0.07), (0.72, 0.07))
    turn((0.72, 0.0), 0.07, math.pi / 2, -math.pi / 2)
    line((0.72, -0.07), (0.34, -0.07))
    return points


def clip_distances(size):
    """For each pixel, from the top left, its distance in pixels from the
    clip's wire, the clip laid diagonally, top left to bottom right."""
    path = clip_path()
    span = size * 1.25
    cos45 = sin45 = math.sqrt(0.5)
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            # Back into the clip's frame: rotate by -45 degrees about the centre.
            dx, dy = x + 0.5 - size / 2, y + 0.5 - size / 2
            u = (dx * cos45 + dy * sin45) / span + 0.5
            v = (-dx * sin45 + dy * cos45) / span
            row.append(min(math.hypot(u - pu, v - pv) for pu, pv in path) * span)
        rows.append(row)
    return rows


def clip_wire(size):
    return max(0.8, size / 24)


def draw_clip(size):
    """The clip in 16 colours: steel grey with a dark outline on a
    transparent ground."""
    wire = clip_wire(size)
    pixels = [[None] * size for _ in range(size)]
    for y, row in enumerate(clip_distances(size)):
        for x, d in enumerate(row):
            if d <= wire * 0.6:
                pixels[y][x] = 7 if d <= wire * 0.3 else 8  # light core, grey edge
            elif d <= wire * 1.1:
                pixels[y][x] = 0  # dark outline
    return icon_image(pixels, size, VGA16, 4)


def draw_clip_argb(size):
    """The clip in full colour: the same light core, grey edge and dark
    outline, blended into each other and into the ground over a pixel, so
    that its edges stay smooth at any size."""
    wire = clip_wire(size)

    def blend(a, b, t):
        return tuple(round(p + (q - p) * t) for p, q in zip(a, b))

    def clamp(t):
        return min(1.0, max(0.0, t))

    core, edge, outline = (200, 200, 204), (128, 128, 134), (24, 24, 28)
    pixels = []
    for row in clip_distances(size):
        out = []
        for d in row:
            colour = blend(core, edge, clamp(d - wire * 0.3 + 0.5))
            colour = blend(colour, outline, clamp(d - wire * 0.6 + 0.5))
            alpha = round(255 * clamp(wire * 1.1 + 0.5 - d))
            out.append(colour + (alpha,) if alpha else (0, 0, 0, 0))
        pixels.append(out)
    return icon_image_argb(pixels, size)


CLIP_SIZES_ARGB = (16, 20, 24, 32, 40, 48, 64, 96)


def main():
    app = draw_app()
    with open('app.ico', 'wb') as f:
        f.write(ico_file([(48, 8, 0, app)]))
    with open('app-image.bin', 'wb') as f:
        f.write(app)
    with open('app-group.bin', 'wb') as f:
        f.write(group_directory(48, 8, 0, app, APP_IMAGE_ID))
    clip = [(32, 4, 16, draw_clip(32)), (16, 4, 16, draw_clip(16))]
    clip += [(size, 32, 0, draw_clip_argb(size)) for size in CLIP_SIZES_ARGB]
    with open('copy.ico', 'wb') as f:
        f.write(ico_file(clip))


if __name__ == '__main__':
    main()
