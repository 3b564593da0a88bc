"""The memory a program started from the menu gets less than at the
prompt on FreeDOS, at every path of pathstarts' table (KELVO.EXE of 12 and
of 67 characters, the program of 8 and of 78), with the environment block
as the kernel gives it and sized to the program's name.

    python3 tests/freedos/bench/held.py
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [os.path.join(HERE, ".."), os.path.join(HERE, "..", "..", "session")]
import pathstarts  # noqa: E402
from fdscenes import in_parallel  # noqa: E402
from qemurun import run  # noqa: E402


def main():
    tables = in_parallel(lambda part: pathstarts.run_cases(run, part), pathstarts.parts(kinds=True))
    pathstarts.report([o for table in tables for o in table.outcomes], "FreeDOS")


if __name__ == "__main__":
    main()
