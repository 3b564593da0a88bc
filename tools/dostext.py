#!/usr/bin/env python3
"""Writes a text of the tree as a DOS text file.

    tools/dostext.py [--width N] [--lines N] SOURCE TARGET

SOURCE is UTF-8 with LF line ends; TARGET gets CR LF and code page 437.
Fails, naming the line, on a character that code page 437 lacks, a
control character, a line wider than --width (79) or more lines than
--lines allows.
"""
import argparse
import sys


def dos_text(text, width=79, lines=None):
    """The bytes of text as a DOS text file, or a ValueError."""
    rows = text.split("\n")
    if rows[-1] == "":
        rows.pop()
    if lines is not None and len(rows) > lines:
        raise ValueError(f"{len(rows)} lines, more than {lines}")
    out = []
    for number, row in enumerate(rows, 1):
        if len(row) > width:
            raise ValueError(f"line {number}: {len(row)} columns, more than {width}")
        if any(ord(c) < 32 or ord(c) == 127 for c in row):
            raise ValueError(f"line {number}: a control character")
        try:
            out.append(row.encode("cp437"))
        except UnicodeEncodeError as e:
            raise ValueError(f"line {number}: {row[e.start]!r} is not in code page 437")
    return b"".join(r + b"\r\n" for r in out)


def main():
    parser = argparse.ArgumentParser(usage=__doc__)
    parser.add_argument("--width", type=int, default=79)
    parser.add_argument("--lines", type=int)
    parser.add_argument("source")
    parser.add_argument("target")
    args = parser.parse_args()
    with open(args.source, encoding="utf-8") as f:
        text = f.read()
    try:
        data = dos_text(text, args.width, args.lines)
    except ValueError as e:
        sys.exit(f"{args.source}: {e}")
    with open(args.target, "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main()
