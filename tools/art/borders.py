# SPDX-License-Identifier: MIT
"""Im_V and Im_G: the border pieces, two separate dithered mosaics on black.

Each piece repeats along its edge at a step of its own length, so the mosaic wraps around its
long axis: a stroke that runs off one short end comes back in at the other, and the copies
meet without a seam.
"""

from artlib import BLACK, BLUE, CUBE_PALETTE, YELLOW, Picture, bmp_bytes

LIGHT_GREEN = (128, 255, 0)
COLOURS = (YELLOW, BLUE, LIGHT_GREEN)
COVERAGE = 0.5  # share of coloured pixels

# Single pixels and short strokes: offsets from the stroke's first pixel.
STROKES = [
    [(0, 0)], [(0, 0)], [(0, 0)],
    [(0, 0), (1, 0)], [(0, 0), (0, 1)],
    [(0, 0), (1, 0), (2, 0)], [(0, 0), (0, 1), (0, 2)],
    [(0, 0), (1, 1)], [(0, 0), (1, -1)], [(0, 0), (1, 1), (2, 2)],
]


class Xorshift32:
    """A small generator of our own, so the mosaic does not hang on a library's sequence."""

    def __init__(self, seed):
        self.state = seed

    def below(self, n):
        s = self.state
        s ^= (s << 13) & 0xFFFFFFFF
        s ^= s >> 17
        s ^= (s << 5) & 0xFFFFFFFF
        self.state = s
        return s % n


def mosaic(width, height, seed, wrap_x):
    """Strokes scattered until half the pixels have colour, each colour taking a third."""
    picture = Picture(width, height)
    rng = Xorshift32(seed)
    counts = {c: 0 for c in COLOURS}
    target = COVERAGE * width * height
    while sum(counts.values()) < target:
        colour = _least_used(counts, rng)
        stroke = STROKES[rng.below(len(STROKES))]
        x0, y0 = rng.below(width), rng.below(height)
        cells = [_wrap(x0 + dx, y0 + dy, width, height, wrap_x) for dx, dy in stroke]
        if all(c and _free(picture, *c, colour, width, height, wrap_x) for c in cells):
            for x, y in cells:
                picture.put(x, y, colour)
            counts[colour] += len(cells)
    return picture


def _least_used(counts, rng):
    low = min(counts.values())
    choices = [c for c in COLOURS if counts[c] == low]
    return choices[rng.below(len(choices))]


def _wrap(x, y, width, height, wrap_x):
    """The pixel at (x, y) with the long axis wrapped; None when it falls off a long side."""
    if wrap_x:
        return (x % width, y) if 0 <= y < height else None
    return (x, y % height) if 0 <= x < width else None


def _free(picture, x, y, colour, width, height, wrap_x):
    """Black, and not beside a pixel of the same colour, so strokes stay apart."""
    if picture.get(x, y) != BLACK:
        return False
    for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
        n = _wrap(x + dx, y + dy, width, height, wrap_x)
        if n and picture.get(*n) == colour:
            return False
    return True


def vertical():
    return mosaic(16, 64, seed=0x1F2E3D4C, wrap_x=False)


def horizontal():
    return mosaic(64, 16, seed=0x5A6B7C8D, wrap_x=True)


def make():
    return {"Im_V.bmp": bmp_bytes(vertical(), 8, CUBE_PALETTE),
            "Im_G.bmp": bmp_bytes(horizontal(), 8, CUBE_PALETTE)}
