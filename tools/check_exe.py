#!/usr/bin/env python3
"""Fails the build unless KELVO.EXE holds its configuration block exactly once,
with the default colours that config/config.h names, and its MZ header gives
the file's own length (the linker computes it, objcopy writes the file)."""
import re
import struct
import sys
from pathlib import Path

CONFIG_H = Path(__file__).resolve().parent.parent / "config" / "config.h"

def defaults():
    """The bytes after the marker: the terminator, then the colours in order."""
    colours = [int(v) for v in re.findall(r"^\s*DEFAULT_\w+ = (\d+),", CONFIG_H.read_text(), re.M)]
    if len(colours) != 5:
        sys.exit(f"{CONFIG_H}: {len(colours)} default colours, not 5")
    return bytes([0x00] + colours)

def main(path):
    data = open(path, "rb").read()
    count = data.count(b"INFO")
    if count != 1:
        sys.exit(f"{path}: the marker INFO occurs {count} times, not once")
    at = data.index(b"INFO") + 4
    block = defaults()
    if data[at:at + 6] != block:
        sys.exit(f"{path}: the block after the marker is {data[at:at + 6].hex()}, not {block.hex()}")
    if data[:2] != b"MZ":
        sys.exit(f"{path}: no MZ header")
    last, pages = struct.unpack_from("<HH", data, 2)
    length = (pages - 1) * 512 + (last or 512)
    if length != len(data):
        sys.exit(f"{path}: the header gives {length} bytes, the file has {len(data)}")
    print(f"{path}: {len(data)} bytes, configuration block at {at - 4:#x}")

if __name__ == "__main__":
    main(sys.argv[1])
