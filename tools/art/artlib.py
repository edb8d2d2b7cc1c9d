# SPDX-License-Identifier: MIT
"""Pictures as plain pixel grids, the game's two palettes and byte-exact BMP and ICO writers.

Every header field is written from the picture alone (no time stamps, no resolution guessed
from the machine), so running the generators again gives the same bytes.
"""

import struct

BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
RED = (255, 0, 0)
YELLOW = (255, 255, 0)
BLUE = (0, 0, 255)
AQUA = (0, 255, 255)

# The 8-bit palette: index bits 7-5 pick the red level, 4-2 the green level, 1-0 the blue level.
_RED_GREEN_LEVELS = (0, 32, 64, 96, 128, 160, 192, 255)
_BLUE_LEVELS = (0, 64, 128, 255)
CUBE_PALETTE = [(_RED_GREEN_LEVELS[i >> 5], _RED_GREEN_LEVELS[(i >> 2) & 7], _BLUE_LEVELS[i & 3])
                for i in range(256)]

# The 16-colour palette in its usual order.
STANDARD_16 = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]


class Picture:
    """A width x height grid of (r, g, b) pixels, black to begin with."""

    def __init__(self, width, height, fill=BLACK):
        self.width = width
        self.height = height
        self.rows = [[fill] * width for _ in range(height)]

    def get(self, x, y):
        return self.rows[y][x]

    def put(self, x, y, colour):
        self.rows[y][x] = colour

    def hline(self, x0, x1, y, colour):
        """Pixels x0..x1 of row y, both ends included."""
        for x in range(x0, x1 + 1):
            self.put(x, y, colour)

    def vline(self, x, y0, y1, colour):
        """Pixels y0..y1 of column x, both ends included."""
        for y in range(y0, y1 + 1):
            self.put(x, y, colour)

    def fill_rect(self, x0, y0, x1, y1, colour):
        """The rectangle x0..x1, y0..y1, all ends included."""
        for y in range(y0, y1 + 1):
            self.hline(x0, x1, y, colour)

    def paste(self, other, left, top):
        for y in range(other.height):
            for x in range(other.width):
                self.put(left + x, top + y, other.get(x, y))

    def crop(self, left, top, width, height):
        part = Picture(width, height)
        for y in range(height):
            part.rows[y] = self.rows[top + y][left:left + width]
        return part

    def colours(self):
        return {c for row in self.rows for c in row}

    def indices(self, palette):
        """The rows as palette indices; every colour must be in the palette exactly."""
        lookup = {}
        for i, colour in enumerate(palette):
            lookup.setdefault(colour, i)
        missing = self.colours() - lookup.keys()
        if missing:
            raise ValueError(f"colours not in the palette: {sorted(missing)}")
        return [[lookup[c] for c in row] for row in self.rows]


def _pack_row(values, bits):
    """One pixel row at 4, 8 or 24 bits per pixel, padded to a multiple of four bytes."""
    if bits == 24:
        data = b"".join(bytes((b, g, r)) for r, g, b in values)
    elif bits == 8:
        data = bytes(values)
    elif bits == 4:
        padded = list(values) + [0] * (len(values) % 2)
        data = bytes(padded[i] << 4 | padded[i + 1] for i in range(0, len(padded), 2))
    elif bits == 1:
        padded = list(values) + [0] * (-len(values) % 8)
        data = bytes(sum(padded[i + k] << (7 - k) for k in range(8))
                     for i in range(0, len(padded), 8))
    else:
        raise ValueError(f"unsupported depth {bits}")
    return data + b"\0" * (-len(data) % 4)


def _pixel_rows(picture, bits, palette):
    """Bottom-up packed rows, as BMP and ICO store them."""
    rows = picture.rows if bits == 24 else picture.indices(palette)
    return b"".join(_pack_row(row, bits) for row in reversed(rows))


def _palette_bytes(palette):
    return b"".join(bytes((b, g, r, 0)) for r, g, b in palette)


def _info_header(width, height, bits, image_size, colours):
    # BITMAPINFOHEADER: no compression, no resolution, all palette entries used and important.
    return struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, image_size, 0, 0,
                       colours, 0)


def bmp_bytes(picture, bits, palette=None):
    """A Windows BMP of the picture at 4 or 8 bits with the given palette, or at 24 bits."""
    palette = palette or []
    if bits != 24 and len(palette) != 1 << bits:
        raise ValueError(f"a {bits}-bit picture needs a palette of {1 << bits} colours")
    pixels = _pixel_rows(picture, bits, palette)
    info = _info_header(picture.width, picture.height, bits, len(pixels), len(palette))
    offset = 14 + len(info) + 4 * len(palette)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    return header + info + _palette_bytes(palette) + pixels


def ico_bytes(picture, opaque, palette):
    """A one-image 4-bit icon; `opaque(x, y)` tells which pixels the mask keeps."""
    if len(palette) != 16:
        raise ValueError("a 4-bit icon needs a palette of 16 colours")
    w, h = picture.width, picture.height
    colour_rows = _pixel_rows(picture, 4, palette)
    mask = [[0 if opaque(x, y) else 1 for x in range(w)] for y in range(h)]
    mask_rows = b"".join(_pack_row(row, 1) for row in reversed(mask))
    # The image's header counts the colour rows and the mask rows together: twice the height.
    info = _info_header(w, 2 * h, 4, len(colour_rows) + len(mask_rows), 16)
    image = info + _palette_bytes(palette) + colour_rows + mask_rows
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", w % 256, h % 256, 16, 0, 1, 4, len(image), 6 + 16)
    return directory + entry + image
