#!/usr/bin/env python3
"""Fails the build unless KELVO.EXE holds its configuration block exactly once,
with the default colours that config/config.h names, and its MZ header gives
the file's own length (the linker computes it, objcopy writes the file).
Prints its size and, from the link map, the sizes of the code that the
program start copies out of the image: the loader and the stub."""
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
CONFIG_H = ROOT / "config" / "config.h"
sys.path.insert(0, str(ROOT / "tests" / "dos" / "session"))
import mz  # noqa: E402
from config_h import colour_fields, default_colours  # noqa: E402

MARKER = b"INFO"


def defaults():
    """The bytes after the marker: the terminator, then the colours in order."""
    text = CONFIG_H.read_text()
    fields = colour_fields(text)
    colours = list(default_colours(text))
    if len(colours) != len(fields):
        sys.exit(f"{CONFIG_H}: {len(colours)} default colours for the block's {len(fields)}")
    return bytes([0x00] + colours)


def piece_sizes(map_path):
    """name: bytes, for each piece whose start and _end the map names."""
    where = {}
    for line in open(map_path):
        parts = line.split()
        if len(parts) == 2 and parts[0].startswith("0x"):
            where[parts[1]] = int(parts[0], 16)
    return {name: where[name + "_end"] - where[name]
            for name in ("exec_loader", "exec_stub") if name in where and name + "_end" in where}


def main(path, map_path=None):
    data = open(path, "rb").read()
    count = data.count(MARKER)
    if count != 1:
        sys.exit(f"{path}: the marker INFO occurs {count} times, not once")
    block = defaults()
    at = data.index(MARKER) + len(MARKER)
    found = data[at:at + len(block)]
    if found != block:
        sys.exit(f"{path}: the block after the marker is {found.hex()}, not {block.hex()}")
    if data[:2] != mz.SIGNATURE:
        sys.exit(f"{path}: no MZ header")
    length = mz.length(data)
    if length != len(data):
        sys.exit(f"{path}: the header gives {length} bytes, the file has {len(data)}")
    pieces = piece_sizes(map_path) if map_path else {}
    extra = "".join(f", {name} {size} bytes" for name, size in pieces.items())
    print(f"{path}: {len(data)} bytes, configuration block at {at - len(MARKER):#x}{extra}")


if __name__ == "__main__":
    main(*sys.argv[1:3])
