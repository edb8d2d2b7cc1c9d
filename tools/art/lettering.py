# SPDX-License-Identifier: MIT
"""Im_U, Im_R and Im_W: the three lines of yellow lettering on black.

One font at one size for all three, drawn without smoothing (every pixel yellow or black):
Open Sans Bold at 16 px gives capitals 12 px high and letters with ascenders 13 px above
the baseline, descenders 4 px below it, strokes 2 px wide. The glyphs are set one by one so
that each line can get its own letter spacing to fill its picture's width.
"""

from PIL import Image, ImageDraw, ImageFont

from artlib import YELLOW, Picture, bmp_bytes

FONT = "/usr/share/fonts/truetype/open-sans/OpenSans-Bold.ttf"
SIZE = 16
MARGINS = range(4, 12)  # black columns allowed at each end of a line

# name: text, picture size, the rows the lettering fills (tallest letter to deepest
# descender), extra space after every glyph and after every space (in pixels; fractions
# spread over the line).
LINES = {
    "Im_U": ("Esc-выход, Enter-переиграть, Del-начать сначала, Курсоры-управление",
             (605, 23), (3, 19), 0.0, -1.5),
    "Im_R": ("Разработчик: Pelmar team   mailto:pelmar@example.org", (594, 31), (9, 25), 2.3, 0.0),
    "Im_W": ("www.example.org", (181, 21), (2, 18), 1.5, 0.0),
}


def _ink(text, tracking, space_change):
    """The line drawn on a wide strip of its own, cropped to the columns that have ink."""
    font = ImageFont.truetype(FONT, SIZE, layout_engine=ImageFont.Layout.BASIC)
    strip = Image.new("1", (40 * len(text), SIZE * 2), 0)
    draw = ImageDraw.Draw(strip)
    draw.fontmode = "1"  # no anti-aliasing: pure yellow on pure black
    x = 0.0
    for ch in text:
        draw.text((round(x), 0), ch, font=font, fill=1)
        x += font.getlength(ch) + tracking + (space_change if ch == " " else 0.0)
    return strip.crop(strip.getbbox())


def line(name):
    text, (width, height), (first_row, last_row), tracking, space_change = LINES[name]
    ink = _ink(text, tracking, space_change)
    left = (width - ink.width) // 2
    if left not in MARGINS or width - ink.width - left not in MARGINS:
        raise ValueError(f"{name}: the lettering is {ink.width} px wide, it does not fit {width}")
    if ink.height != last_row - first_row + 1:
        raise ValueError(f"{name}: the lettering is {ink.height} rows high")
    picture = Picture(width, height)
    for y in range(ink.height):
        for x in range(ink.width):
            if ink.getpixel((x, y)):
                picture.put(left + x, first_row + y, YELLOW)
    return picture


def make():
    return {f"{name}.bmp": bmp_bytes(line(name), 24) for name in LINES}
