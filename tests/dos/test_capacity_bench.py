"""Benchmark: how many catalogue entries fit in the heap of KELVO.EXE.

Computed from the heap that the link map gives, the size of one record and
the screen save buffers of the menu and the argument prompt, which are
taken while the catalogue is held; then checked once in DOSBox on a
directory just at and just above it, choosing with Ctrl+A and Enter so
that both windows open.  Prints the figures; the only assertion on them
is the floor of 1,000 entries.
"""
import os
import unittest

from dosrun import KELVO_EXE, run_kelvo
from figures import MENU_BUFFER, PROMPT_BUFFER, RECORD, heap_bytes, many_programs
from texts import NO_MEMORY

WINDOWS = MENU_BUFFER + PROMPT_BUFFER   # both are taken while the catalogue is held


def run_on_directory(count):
    """KELVO D:\\MANY\\ on a directory of count empty programs."""
    r = run_kelvo("D:\\MANY\\", many_programs("MANY", count), stdin=b"\x01\r")
    return r.stdout, r.code


class Capacity(unittest.TestCase):
    def test_capacity(self):
        size = os.path.getsize(KELVO_EXE)
        heap = heap_bytes()
        capacity = (heap - WINDOWS) // RECORD
        print(f"\nKELVO.EXE: {size} bytes")
        print(f"heap: {heap} bytes; record with its header: {RECORD} bytes; "
              f"window buffers: {WINDOWS} bytes; catalogue capacity: {capacity} entries")
        self.assertGreaterEqual(capacity, 1000)

        out, rc = run_on_directory(capacity)
        self.assertNotIn(NO_MEMORY, out)
        out, rc = run_on_directory(capacity + 1)
        self.assertIn(NO_MEMORY, out)
        self.assertEqual(rc, 1)
        print(f"checked in DOSBox: {capacity} entries fit, {capacity + 1} do not")


if __name__ == "__main__":
    unittest.main()
