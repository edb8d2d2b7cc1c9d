# SPDX-License-Identifier: MIT
"""ImBit: the six 20 x 20 board tiles side by side (floor, wall, box, box on goal, goal, keeper)."""

from artlib import BLACK, BLUE, CUBE_PALETTE, RED, WHITE, YELLOW, Picture, bmp_bytes

TILE = 20
CHEST_OUTLINE = (32, 0, 0)
DARK_OLIVE = (64, 64, 0)

# Pixel drawings, one character a pixel; '.' is black.
CHEST = [
    "....................",
    "........HHHH........",
    ".......H....H.......",
    ".......H....H.......",
    "....oooooooooooo....",
    "..ooYYYYYYYYYYYYoo..",
    ".oYYYYYYYYYYYYYYYYo.",
    ".oYYYYYYYYYYYYYYYYo.",
    ".oooooooooooooooooo.",
    ".oooooooooooooooooo.",
    ".oYYYYYYYYYYYYYYYYo.",
    ".oYYYYYYYooYYYYYYYo.",
    ".oYYYYYooooooYYYYYo.",
    ".oYYYYYYYooYYYYYYYo.",
    ".oYYYYYYYYYYYYYYYYo.",
    ".oYYYYYYYYYYYYYYYYo.",
    ".oYYYYYYYYYYYYYYYYo.",
    ".oooooooooooooooooo.",
    "....................",
    "....................",
]
CHEST_COLOURS = {"H": BLUE, "o": CHEST_OUTLINE, "Y": YELLOW}

KEY = [
    "....................",
    "....................",
    "...........YYYYYYY..",
    "...........YYYYYYY..",
    "...........YY...YY..",
    "...........YY...YY..",
    "...........YY...YY..",
    "..........YYYYYYYY..",
    ".........YYYYYYYYY..",
    ".........YYY........",
    "........YYY.........",
    ".......YYY..........",
    "......YYY...........",
    ".....YYY............",
    "....YYYYY...........",
    "...YYY..YY..........",
    "..YYYYY.............",
    ".YYY..YY............",
    "....................",
    "....................",
]
KEY_COLOURS = {"Y": YELLOW}

KEEPER = [
    "....................",
    ".......HHHHHHH......",
    "......HHHHHHHHH.....",
    "......HHHHHHHHH.....",
    "..HHHHHHHHHHHHHHHHH.",
    "......WWWWWWWWW.....",
    ".....oWWWWWWWWWo....",
    ".....oWW.WWW.WWo....",
    ".....oWWWWWWWWWo....",
    "......WWWW.WWWW.....",
    "......WW.WWW.WW.....",
    "......oWW...WWo.....",
    ".......ooooooo......",
    ".........ooo........",
    ".....ooooooooooo....",
    ".....o...ooo...o....",
    ".....o...ooo...o....",
    "........oo.oo.......",
    ".......oo...oo......",
    "......oo.....oo.....",
]
KEEPER_COLOURS = {"H": BLUE, "W": WHITE, "o": DARK_OLIVE}


def drawing(rows, colours):
    picture = Picture(len(rows[0]), len(rows))
    for y, row in enumerate(rows):
        for x, ch in enumerate(row):
            picture.put(x, y, colours[ch] if ch != "." else BLACK)
    return picture


def wall():
    """Red bricks in running bond: copies side by side or stacked continue the courses."""
    tile = Picture(TILE, TILE, RED)
    for y in (4, 14):
        tile.hline(0, TILE - 1, y, BLACK)
    for y in list(range(0, 4)) + list(range(15, 20)):
        tile.put(4, y, BLACK)
    tile.vline(14, 5, 13, BLACK)
    return tile


def chest(body=YELLOW):
    tile = drawing(CHEST, CHEST_COLOURS)
    for y in range(TILE):
        for x in range(TILE):
            if tile.get(x, y) == YELLOW:
                tile.put(x, y, body)
    return tile


def strip():
    tiles = [Picture(TILE, TILE), wall(), chest(), chest(DARK_OLIVE),
             drawing(KEY, KEY_COLOURS), drawing(KEEPER, KEEPER_COLOURS)]
    sheet = Picture(TILE * len(tiles), TILE)
    for i, tile in enumerate(tiles):
        sheet.paste(tile, TILE * i, 0)
    return sheet


def make():
    return {"ImBit.bmp": bmp_bytes(strip(), 8, CUBE_PALETTE)}
