# SPDX-License-Identifier: MIT
"""Im_z: the sparkle sheet, eight 7 x 7 frames in the top row above their masks."""

from artlib import AQUA, BLACK, STANDARD_16, WHITE, Picture, bmp_bytes

CELL = 7
FRAMES = 8

PLUS = {(0, 0), (1, 0), (-1, 0), (0, 1), (0, -1)}
BURST = PLUS | {(sx * a, sy * b) for sx in (1, -1) for sy in (1, -1) for a, b in ((1, 2), (2, 1))}
STAR = ({(d, 0) for d in range(-3, 4)} | {(0, d) for d in range(-3, 4)}
        | {(sx * d, sy * d) for sx in (1, -1) for sy in (1, -1) for d in (1, 2)})

# The twinkle grows from a point to the full star and shrinks back; the last frame is empty.
SHAPES = [{(0, 0)}, PLUS, BURST, STAR, BURST, PLUS, {(0, 0)}, set()]


def sheet():
    picture = Picture(CELL * FRAMES, 2 * CELL)
    for frame, shape in enumerate(SHAPES):
        left = CELL * frame
        picture.fill_rect(left, CELL, left + CELL - 1, 2 * CELL - 1, WHITE)
        for dx, dy in shape:
            picture.put(left + 3 + dx, 3 + dy, AQUA)
            picture.put(left + 3 + dx, CELL + 3 + dy, BLACK)
    return picture


def make():
    return {"Im_z.bmp": bmp_bytes(sheet(), 4, STANDARD_16)}
