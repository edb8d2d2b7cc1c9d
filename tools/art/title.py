# SPDX-License-Identifier: MIT
"""Im_N: the title "Pelmar" in extruded bold capitals under an arch, and the version mark."""

import math

from PIL import Image, ImageDraw, ImageFilter, ImageFont

from artlib import BLACK, RED, Picture, bmp_bytes

WIDTH, HEIGHT = 313, 66
WORD = "PELMAR"
FONT = "/usr/share/fonts/truetype/open-sans/OpenSans-ExtraBold.ttf"
SOURCE_SIZE = 400  # the letters are drawn large, bent, and brought down to size
SUPER = 4  # the bent word is sampled at four times the size before it is thresholded
DEPTH = 7  # how far the letters' sides reach up and to the left of their faces
FACE_LEFT, FACE_RIGHT = DEPTH + 1, WIDTH - 2
TOP_MIDDLE, TOP_ENDS = DEPTH, 27  # face tops: in the middle, and at the two ends
CREAM, SALMON = (255, 254, 203), (255, 153, 153)
SIDE_DARK, SIDE_LIGHT = 69, 166  # blue levels of the sides; green is half the blue

VERSION_LEFT, VERSION_TOP = 286, 6
# "v1.1" in bold figures with serifs, eight rows high, one blank column between the signs.
VERSION_GLYPHS = {
    "v": [".....", ".....", ".....", "XX.XX", "XX.XX", ".XXX.", ".XXX.", "..X.."],
    "1": [".XX.", "XXX.", ".XX.", ".XX.", ".XX.", ".XX.", ".XX.", "XXXX"],
    ".": ["..", "..", "..", "..", "..", "..", "XX", "XX"],
}
VERSION = [".".join(VERSION_GLYPHS[ch][row] for ch in "v1.1") for row in range(8)]


def _word_image():
    """The word in capitals as a grey mask cropped to its ink, the letters set a little apart."""
    font = ImageFont.truetype(FONT, SOURCE_SIZE)
    gap = SOURCE_SIZE // 14
    letters = []
    for letter in WORD:
        image = Image.new("L", (SOURCE_SIZE * 2, SOURCE_SIZE * 2), 0)
        ImageDraw.Draw(image).text((SOURCE_SIZE // 4, 0), letter, font=font, fill=255)
        left, _, right, _ = image.getbbox()
        letters.append(image.crop((left, 0, right, image.height)))
    word = Image.new("L", (sum(l.width for l in letters) + gap * (len(WORD) - 1), SOURCE_SIZE * 2))
    x = 0
    for letter in letters:
        word.paste(letter, (x, 0))
        x += letter.width + gap
    _, top, _, bottom = word.getbbox()
    return word.crop((0, top, word.width, bottom))


def face_top(x):
    """Top row of the faces at column x: an arch, highest in the middle of the word."""
    middle = (FACE_LEFT + FACE_RIGHT) / 2
    u = (x - middle) / ((FACE_RIGHT - FACE_LEFT) / 2)
    return TOP_MIDDLE + (TOP_ENDS - TOP_MIDDLE) * u * u


def face_mask():
    """The bent word: each column stretched from the bottom edge up to the arch."""
    word = _word_image()
    span = (FACE_RIGHT - FACE_LEFT + 1) * SUPER
    bent = Image.new("L", (WIDTH * SUPER, HEIGHT * SUPER), 0)
    for i in range(span):
        source_x = min(word.width - 1, i * word.width // span)
        column = word.crop((source_x, 0, source_x + 1, word.height))
        x = FACE_LEFT * SUPER + i
        top = round(face_top(x / SUPER) * SUPER)
        bent.paste(column.resize((1, HEIGHT * SUPER - top), Image.BILINEAR), (x, top))
    small = bent.resize((WIDTH, HEIGHT), Image.BOX)
    return [[small.getpixel((x, y)) >= 128 for x in range(WIDTH)] for y in range(HEIGHT)]


def _face_colour(y, top):
    t = (y - top) / (HEIGHT - 1 - top)
    return tuple(round(a + (b - a) * t) for a, b in zip(CREAM, SALMON))


def _outward_normals(mask):
    """Unit vectors pointing out of the faces, from a softened copy of the mask."""
    soft = Image.new("L", (WIDTH, HEIGHT))
    soft.putdata([255 if v else 0 for row in mask for v in row])
    soft = soft.filter(ImageFilter.BoxBlur(2))

    def at(x, y):
        return soft.getpixel((min(max(x, 0), WIDTH - 1), min(max(y, 0), HEIGHT - 1)))

    def normal(x, y):
        gx, gy = at(x - 1, y) - at(x + 1, y), at(x, y - 1) - at(x, y + 1)
        length = math.hypot(gx, gy)
        return (gx / length, gy / length) if length else (-0.7071, -0.7071)

    return normal


def _side_light(normal, depth):
    """Sides facing up catch the most light, sides facing left less; deeper parts are darker."""
    nx, ny = normal
    return (1 - ny - 0.3 * nx) * (1.0 - 0.45 * (depth - 1) / (DEPTH - 1))


def _sides(mask):
    """The light of every side pixel: the face it was pushed back from, at what depth."""
    normal = _outward_normals(mask)
    light = {}
    for y in range(HEIGHT):
        for x in range(WIDTH):
            if mask[y][x]:
                continue
            for depth in range(1, DEPTH + 1):
                fx, fy = x + depth, y + depth
                if fx < WIDTH and fy < HEIGHT and mask[fy][fx]:
                    light[x, y] = _side_light(normal(fx, fy), depth)
                    break
    return light


def banner():
    mask = face_mask()
    top = min(y for y in range(HEIGHT) if any(mask[y]))
    picture = Picture(WIDTH, HEIGHT)
    for y in range(HEIGHT):
        for x in range(WIDTH):
            if mask[y][x]:
                picture.put(x, y, _face_colour(y, top))
    light = _sides(mask)
    darkest, brightest = min(light.values()), max(light.values())
    for (x, y), value in light.items():
        # The shading spans the whole range of blues, from the darkest side to the brightest.
        t = (value - darkest) / (brightest - darkest)
        blue = round(SIDE_DARK + (SIDE_LIGHT - SIDE_DARK) * t)
        picture.put(x, y, (0, blue // 2, blue))
    _version_mark(picture)
    return picture


def _version_mark(picture):
    for dy, row in enumerate(VERSION):
        for dx, ch in enumerate(row):
            x, y = VERSION_LEFT + dx, VERSION_TOP + dy
            if picture.get(x, y) != BLACK:
                raise ValueError("the version mark would touch the letters")
            if ch == "X":
                picture.put(x, y, RED)


def make():
    return {"Im_N.bmp": bmp_bytes(banner(), 24)}
