"""Benchmark: how many catalogue entries fit in the heap of KELVO.EXE.

Computed from the heap that the link map gives, the size of one record and
the screen save buffers of the menu and the argument prompt, which are
taken while the catalogue is held; then checked once in DOSBox on a
directory just at and just above it, choosing with Ctrl+A and Enter so
that both windows open.  Prints the figures; the only assertion on them
is the floor of 1,000 entries.
"""
import os
import re
import shutil
import tempfile
import unittest

import dosrun
from bulk import bulk_image, run_lines

RECORD = 28 + 4          # a record and its heap block header
WINDOWS = (2500 + 4) + (1000 + 4)   # the menu's and the prompt's save buffers


def heap_bytes():
    with open(os.path.join(dosrun.BUILD, "KELVO.map")) as f:
        text = f.read()
    start = int(re.search(r"0x([0-9a-f]+)\s+__heap_start = ", text).group(1), 16)
    end = int(re.search(r"0x([0-9a-f]+)\s+__heap_end = ", text).group(1), 16)
    return end - start


def run_on_directory(count):
    """KELVO D:\\MANY\\ on a directory of count empty programs."""
    scratch = tempfile.mkdtemp(prefix="kelvo-cap-")
    try:
        bulk_image(os.path.join(scratch, "disk.img"), "MANY", count)
        with open(os.path.join(scratch, "KEYS.TXT"), "wb") as f:
            f.write(b"\x01\r")
        run_lines(scratch, ["C:\\KELVO.EXE D:\\MANY\\ < C:\\KEYS.TXT > C:\\OUT.TXT",
                            "CALL C:\\RC.BAT"])
        out = open(os.path.join(scratch, "OUT.TXT"), "rb").read().decode("cp437")
        rc = int(open(os.path.join(scratch, "RC.TXT")).read().split()[1])
        return out, rc
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


class Capacity(unittest.TestCase):
    def test_capacity(self):
        size = os.path.getsize(dosrun.KELVO_EXE)
        heap = heap_bytes()
        capacity = (heap - WINDOWS) // RECORD
        print(f"\nKELVO.EXE: {size} bytes")
        print(f"heap: {heap} bytes; record with its header: {RECORD} bytes; "
              f"window buffers: {WINDOWS} bytes; catalogue capacity: {capacity} entries")
        self.assertGreaterEqual(capacity, 1000)

        out, rc = run_on_directory(capacity)
        self.assertNotIn("Not enough memory", out)
        out, rc = run_on_directory(capacity + 1)
        self.assertIn("Error: Not enough memory for malloc", out)
        self.assertEqual(rc, 1)
        print(f"checked in DOSBox: {capacity} entries fit, {capacity + 1} do not")


if __name__ == "__main__":
    unittest.main()
