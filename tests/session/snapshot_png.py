#!/usr/bin/env python3
"""Turns screen snapshots into PNG pictures, for people to look at.

    tests/session/snapshot_png.py SNAPS.BIN OUTDIR     one PNG per snapshot

The glyphs are console-data's default8x16 font, a PSF in code page 437
order (tools/setup installs the package); the colours are the VGA text
palette, with bit 7 of the attribute taken as blink, drawn steady.  A
visible cursor is drawn in the cell's foreground colour.  A monochrome
screen (mode 7) is drawn as the adapter shows its attributes: 70h
reversed, 00h blank, 01h underlined, bit 3 bright, any other background
black.
"""
import gzip
import os
import struct
import sys
import zlib

FONT = "/usr/share/consolefonts/default8x16.psf.gz"
PALETTE = [
    (0x00, 0x00, 0x00), (0x00, 0x00, 0xAA), (0x00, 0xAA, 0x00), (0x00, 0xAA, 0xAA),
    (0xAA, 0x00, 0x00), (0xAA, 0x00, 0xAA), (0xAA, 0x55, 0x00), (0xAA, 0xAA, 0xAA),
    (0x55, 0x55, 0x55), (0x55, 0x55, 0xFF), (0x55, 0xFF, 0x55), (0x55, 0xFF, 0xFF),
    (0xFF, 0x55, 0x55), (0xFF, 0x55, 0xFF), (0xFF, 0xFF, 0x55), (0xFF, 0xFF, 0xFF),
]
COLUMNS, ROWS, WIDTH, HEIGHT = 80, 25, 8, 16
MONO_BLACK, MONO_NORMAL, MONO_BRIGHT = 0, 7, 15     # indices into PALETTE
UNDERLINE_LINE = HEIGHT - 2

_fonts = {}


def load_font(path=FONT):
    """The 256 glyphs of an 8x16 PSF1 font, 16 bytes each, in code order."""
    if path not in _fonts:
        opener = gzip.open if path.endswith(".gz") else open
        with opener(path, "rb") as f:
            data = f.read()
        if data[:2] != b"\x36\x04" or data[3] != HEIGHT:
            raise ValueError(f"{path}: not an 8x{HEIGHT} PSF1 font")
        _fonts[path] = [data[4 + i * HEIGHT:4 + (i + 1) * HEIGHT] for i in range(256)]
    return _fonts[path]


def _cursor_lines(shape):
    """The pixel rows of the cursor shape (CH start, CL end), or none."""
    start, end = shape >> 8, shape & 0xFF
    if (start >> 5) & 3 == 1:
        return range(0)
    start, end = start & 0x1F, end & 0x1F
    if end < 8:             # CGA scan lines, as the VGA BIOS scales them
        start, end = start * 2, end * 2 + 1
    return range(min(start, HEIGHT), min(end, HEIGHT - 1) + 1)


def mono_look(attr):
    """(foreground, background, underlined) of a monochrome attribute."""
    bright = MONO_BRIGHT if attr & 8 else MONO_NORMAL
    if attr & 0x77 == 0x70:
        return MONO_BLACK, MONO_NORMAL, False
    if attr & 0x77 == 0:
        return MONO_BLACK, MONO_BLACK, False
    return bright, MONO_BLACK, attr & 0x77 == 0x01


def render(cells, cursor=None, shape=0x0607, font=None, mono=False):
    """PNG bytes of a screen: cells holds 4000 bytes, character and attribute
    per cell; cursor is a 1-based (column, row) or None; mono draws the
    attributes as a monochrome adapter does."""
    glyphs = font or load_font()
    spans = {}

    def span(bits, fg, bg):
        key = (bits, fg, bg)
        if key not in spans:
            spans[key] = b"".join(bytes(PALETTE[fg if bits & (0x80 >> x) else bg])
                                  for x in range(WIDTH))
        return spans[key]

    lines = _cursor_lines(shape) if cursor else range(0)
    rows = []
    for row in range(ROWS):
        for y in range(HEIGHT):
            out = bytearray(b"\x00")
            for col in range(COLUMNS):
                i = (row * COLUMNS + col) * 2
                ch, attr = cells[i], cells[i + 1]
                bits = glyphs[ch][y]
                if mono:
                    fg, bg, underlined = mono_look(attr)
                    if underlined and y == UNDERLINE_LINE:
                        bits = 0xFF
                else:
                    fg, bg = attr & 15, (attr >> 4) & 7
                if cursor == (col + 1, row + 1) and y in lines:
                    bits = 0xFF
                out += span(bits, fg, bg)
            rows.append(bytes(out))
    return png_bytes(COLUMNS * WIDTH, ROWS * HEIGHT, b"".join(rows))


def png_bytes(width, height, raw):
    """An RGB PNG of filtered scan lines raw (a 0 byte before each)."""
    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


def main(argv):
    if len(argv) != 3:
        sys.exit(__doc__)
    import harness          # here, not above: harness draws with this module
    with open(argv[1], "rb") as f:
        snapshots = harness.parse_snapshots(f.read())
    os.makedirs(argv[2], exist_ok=True)
    for snap in snapshots:
        path = os.path.join(argv[2], f"snap-{snap.seq:03d}-{snap.reason}.png")
        snap.png(path)
        print(path)


if __name__ == "__main__":
    main(sys.argv)
