# SPDX-License-Identifier: MIT
"""MAINICON: the program icon, the chest of the box tile on a transparent ground."""

from artlib import BLACK, BLUE, STANDARD_16, YELLOW, Picture, ico_bytes
from tiles import CHEST, drawing

SIZE = 32
OLIVE = (128, 128, 0)


def picture():
    # The chest fills x 1-18, y 1-17 of its tile: 18 x 17, set in the middle of the icon.
    chest = drawing(CHEST, {"H": BLUE, "o": OLIVE, "Y": YELLOW})
    icon = Picture(SIZE, SIZE)
    icon.paste(chest, (SIZE - 18) // 2 - 1, (SIZE - 17) // 2 - 1)
    return icon


def make():
    icon = picture()
    return {"MAINICON.ico": ico_bytes(icon, lambda x, y: icon.get(x, y) != BLACK, STANDARD_16)}
