"""Wall-clock time to the waiting menu on FreeDOS under QEMU, against
FreeCOM's DIR /B of the same directory and a bare search of it by
BENCH F, in one machine on one disk: QEMU's clock is the host's, not
emulated cycles, so only figures of one run compare.

    python3 tests/freedos/bench/wall.py [N ...]    N programs in random order
"""
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [os.path.join(HERE, ".."), os.path.join(HERE, "..", "..", "session")]
from figures import times  # noqa: E402
from menusession import program  # noqa: E402
from qemurun import run  # noqa: E402
from session import DosFile  # noqa: E402

STAMP = "C:\\BENCH.EXE T >> C:\\T.TXT"


def directory(n):
    names = [f"P{i:04d}.COM" for i in range(n)]
    random.Random(n).shuffle(names)
    return [DosFile(f"D{n}/{name}", program(0, 40)) for name in names]


def spans(n):
    """Milliseconds of DIR /B, of KELVO to its menu (Esc typed ahead) and
    of BENCH F, on a directory of n programs."""
    d = f"D:\\D{n}"
    steps = ["@ECHO OFF", STAMP, f"DIR /B {d} > NUL", STAMP,
             STAMP, "C:\\BENCH.EXE K", f"C:\\KELVO.EXE {d}\\ > NUL", STAMP,
             STAMP, f"C:\\BENCH.EXE F {d}\\*.* > NUL", STAMP]
    r = run(steps, directory(n), programs=["BENCH.EXE"], timeout=600)
    t = times(r.c_files["T.TXT"].decode())
    return [(t[i + 1] - t[i]) * 1000 for i in (0, 2, 4)]


def main(sizes):
    print("FreeDOS under QEMU, wall clock: DIR /B, KELVO to its menu, bare search (BENCH F)")
    for n in sizes:
        dir_ms, kelvo_ms, search_ms = spans(n)
        print(f"  {n:5d} programs: {dir_ms:6.0f} ms {kelvo_ms:6.0f} ms {search_ms:6.0f} ms")


if __name__ == "__main__":
    main([int(a) for a in sys.argv[1:]] or [50, 2000])
