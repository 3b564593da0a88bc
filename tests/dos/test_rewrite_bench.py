"""Benchmark: how fast "/cfg" copies kelvo.exe through the byte streams.

Runs the rewrite in DOSBox at a fixed 20,000 cycles a millisecond on a
small file and on a large one, and prints the difference in wall time as
the copy's speed; a large file without a marker shows the streams alone,
without COPY.  No assertion on the figures.
"""
import os
import time
import unittest

from dosrun import DosFile, run_kelvo
from test_cfg import stuff, stuffkey_file

CYCLES = "fixed 20000"
LARGE = 512 * 1024


def timed_cfg(data):
    start = time.monotonic()
    r = run_kelvo("/cfg", [DosFile("KELVO.EXE", data)], before=[stuff("12345")],
                  scratch_files=stuffkey_file(), cycles=CYCLES)
    elapsed = time.monotonic() - start
    assert r.code == 0, r.stdout
    return elapsed


def rate(kilobytes, seconds):
    return f"{kilobytes / max(seconds, 0.001):.0f} KB/s"


class RewriteSpeed(unittest.TestCase):
    def test_copy_speed(self):
        half = b"\xa5" * (LARGE // 2)
        small = timed_cfg(b"MZ INFO\0\1\2\3\4\5")
        large = timed_cfg(half + b"INFO\0\1\2\3\4\5" + half)
        unmarked = timed_cfg(half + half)
        kb = LARGE // 1024
        print(f"\n/cfg at {CYCLES} cycles: {small:.2f} s on 16 bytes, "
              f"{large:.2f} s on {kb} KB with its copy back: {rate(kb, large - small)}; "
              f"{unmarked:.2f} s on {kb} KB without a marker, the streams alone: "
              f"{rate(kb, unmarked - small)}")


if __name__ == "__main__":
    unittest.main()
