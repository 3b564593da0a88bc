"""Benchmark: how fast "/cfg" copies kelvo.exe through the byte streams,
at the fixed 386-class speed of the other benchmarks.  Prints the figures.

Each file is timed against a 16-byte one of the same kind, so that the
program start and the dialog drop out: without a marker the difference is
the streams alone (a read and a write of every byte); with one it adds the
command interpreter's COPY back.
"""
import unittest

from dosrun import DosFile, run, stuff
from figures import times

CYCLES = "fixed 3000"
LARGE = 128 * 1024
HALF = b"\xa5" * (LARGE // 2)
BLOCK = b"INFO\0\1\2\3\4\5"
FILES = {"TM": b"MZ" + BLOCK + b"xxxx", "LM": HALF + BLOCK + HALF,
         "TN": b"MZ" + b"x" * 14, "LN": HALF + HALF}


class RewriteSpeed(unittest.TestCase):
    def test_copy_speed(self):
        lines = []
        for d, data in FILES.items():
            lines += [f"CD \\{d}", "C:\\BENCH.EXE T >> C:\\T.TXT"]
            if BLOCK in data:
                lines.append(stuff("12345"))
            lines += ["C:\\KELVO.EXE /cfg > NUL", "C:\\BENCH.EXE T >> C:\\T.TXT"]
        r = run(lines, [DosFile(f"{d}/KELVO.EXE", data) for d, data in FILES.items()],
                cycles=CYCLES, programs=["BENCH.EXE", "STUFFKEY.EXE"])
        t = times(r.c_files["T.TXT"].decode())
        self.assertEqual(len(t), 8)
        tiny_marked, large_marked, tiny_plain, large_plain = (
            t[i + 1] - t[i] for i in range(0, 8, 2))
        kb = LARGE // 1024
        streams = large_plain - tiny_plain
        whole = large_marked - tiny_marked
        print(f"\n/cfg at cycles={CYCLES} on {kb} KB: the streams alone {streams:.2f} s "
              f"({kb / max(streams, 1e-6):.0f} KB/s), with the COPY back {whole:.2f} s "
              f"({kb / max(whole, 1e-6):.0f} KB/s); a 16-byte /cfg with its dialog "
              f"{tiny_marked * 1000:.0f} ms")


if __name__ == "__main__":
    unittest.main()
