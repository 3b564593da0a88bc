"""Benchmark: how many programs the catalogue of KELVO.EXE holds.

Computed from the records that the heap holds beside the screen buffers
of the menu and the argument prompt (the link map gives the heap) and
those that the free blocks of DOS hold, as BENCH A finds them in the same
setting; then checked in DOSBox on directories just at and just above it,
in a FAT16 subdirectory, and on programs among many other files, which
take no memory.  Ctrl+A and Enter open both windows.  Prints the figures;
the only assertion on them is the floor of 10,000 programs.
"""
import os
import unittest

from dosrun import KELVO_EXE, Command, run
from figures import RECORD, WINDOWS, capacity, heap_bytes, heap_records, many_programs
from texts import NO_MEMORY

OTHERS = 20000
# a FAT16 subdirectory holds up to 65,535 entries: an image of 2,880 KB
# with clusters of a sector takes each pair of directories below
BIG_DISK = dict(kilobytes=2880, cluster_sectors=1, fat=16, timeout=600)


def run_on_directories(folders):
    """KELVO D:\\name\\ on each folder (name: programs, other files) in
    one DOSBox run: its Output for each."""
    files = []
    for name, (programs, others) in folders.items():
        files += many_programs(name, programs, others)
    steps = [Command(f"C:\\KELVO.EXE D:\\{name}\\", stdin=b"\x01\r") for name in folders]
    return run(steps, files, **BIG_DISK).outputs


class Capacity(unittest.TestCase):
    def test_capacity(self):
        size = os.path.getsize(KELVO_EXE)
        probe = run([Command("C:\\BENCH.EXE A")], programs=["BENCH.EXE"]).stdout
        most = capacity(probe)
        print(f"\nKELVO.EXE: {size} bytes")
        print(f"heap: {heap_bytes()} bytes, {heap_records()} records of {RECORD} bytes beside "
              f"{WINDOWS} bytes of window buffers; DOS memory as BENCH A takes it:\n{probe}"
              f"catalogue capacity: {most} programs")
        self.assertGreaterEqual(most, 10000)

        many, more = run_on_directories({"MANY": (most, 0), "MORE": (most + 1, 0)})
        self.assertNotIn(NO_MEMORY, many.stdout)
        self.assertEqual(many.code, 0)
        self.assertIn(NO_MEMORY, more.stdout)
        self.assertEqual(more.code, 1)
        print(f"checked in DOSBox: {most} programs fit, {most + 1} do not")

        mixed, few = run_on_directories({"MIXED": (most, OTHERS), "FEW": (100, OTHERS)})
        for out in (mixed, few):
            self.assertNotIn(NO_MEMORY, out.stdout)
            self.assertEqual(out.code, 0)
        print(f"{most} programs among {OTHERS} other files fit, and 100 among {OTHERS}")


if __name__ == "__main__":
    unittest.main()
