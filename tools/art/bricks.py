# SPDX-License-Identifier: MIT
"""Im_Kir: the 14 x 14 brick tile that paves the window around the game area."""

from artlib import BLACK, CUBE_PALETTE, Picture, bmp_bytes

SIZE = 14
DARK_RED = (160, 0, 0)


def tile():
    """Dark red running bond: 6-row courses, 13-px bricks, each course shifted 7 px."""
    picture = Picture(SIZE, SIZE, DARK_RED)
    for y in (2, 9):
        picture.hline(0, SIZE - 1, y, BLACK)
    for y in (0, 1, 10, 11, 12, 13):
        picture.put(2, y, BLACK)
    picture.vline(9, 3, 8, BLACK)
    return picture


def make():
    return {"Im_Kir.bmp": bmp_bytes(tile(), 8, CUBE_PALETTE)}
