#!/usr/bin/env python3
"""Fails the build unless KELVO.EXE holds its configuration block exactly once."""
import sys

DEFAULTS = bytes([0x00, 11, 10, 12, 7, 1])

def main(path):
    data = open(path, "rb").read()
    count = data.count(b"INFO")
    if count != 1:
        sys.exit(f"{path}: the marker INFO occurs {count} times, not once")
    at = data.index(b"INFO") + 4
    if data[at:at + 6] != DEFAULTS:
        sys.exit(f"{path}: the block after the marker is {data[at:at + 6].hex()}, not {DEFAULTS.hex()}")
    if data[:2] != b"MZ":
        sys.exit(f"{path}: no MZ header")
    print(f"{path}: {len(data)} bytes, configuration block at {at - 4:#x}")

if __name__ == "__main__":
    main(sys.argv[1])
