"""Benchmark: time to the waiting menu for a directory of 500 programs,
against the time the command interpreter's DIR takes to list it to NUL,
in the same DOSBox run at a fixed 386-class speed.  Prints the figures.

DOSBox's command interpreter is part of the emulator: its DIR runs as host
code and costs next to no emulated time.  The bare directory search of the
same entries by a DOS program (BENCH F) is printed as a second yardstick.
"""
import unittest

from dosrun import run
from figures import many_programs, times

PROGRAMS = 500


class TimeToMenu(unittest.TestCase):
    def test_time_to_menu_against_dir(self):
        # Esc is waiting before KELVO starts: the run ends at its first wait.
        r = run([
            "C:\\BENCH.EXE T > C:\\T.TXT",
            "C:\\BENCH.EXE K",
            "C:\\KELVO.EXE D:\\MANY\\ > NUL",
            "C:\\BENCH.EXE T >> C:\\T.TXT",
            "DIR D:\\MANY > NUL",
            "C:\\BENCH.EXE T >> C:\\T.TXT",
            "C:\\BENCH.EXE T >> C:\\T.TXT",
            "C:\\BENCH.EXE F D:\\MANY\\*.* > NUL",
            "C:\\BENCH.EXE T >> C:\\T.TXT",
        ], many_programs("MANY", PROGRAMS), cycles="fixed 3000", programs=["BENCH.EXE"])
        t = times(r.c_files["T.TXT"].decode())
        self.assertEqual(len(t), 5)
        start_cost = t[3] - t[2]
        kelvo = t[1] - t[0] - start_cost
        listing = t[2] - t[1] - start_cost
        search = t[4] - t[3] - start_cost
        print(f"\n{PROGRAMS} programs at cycles=fixed 3000: KELVO to its menu and back "
              f"{kelvo * 1000:.1f} ms, DIR to NUL {listing * 1000:.1f} ms, "
              f"ratio {kelvo / max(listing, 1e-6):.2f} "
              f"(a program start, {start_cost * 1000:.1f} ms, taken off both); "
              f"the bare search of the directory by a DOS program {search * 1000:.1f} ms")


if __name__ == "__main__":
    unittest.main()
