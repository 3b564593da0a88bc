#!/usr/bin/env python3
"""How long the tests take, wall-clock: ctest in build/ on every core of
this machine and on two (taskset -c 0,1), for the scenes on the real
kernels alone (every kernel of tests/freedos/kernels.py), for what the
test command runs (-LE bench) and for that without those scenes.
tools/bench suite prints this table; a figure holds for the machine and
the load it was taken on.

    python3 tools/suite_times.py [build folder]
"""
import os
import subprocess
import sys
import time

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
RUNS = [
    ("the scenes on real kernels (-L freedos)", ["-L", "freedos"]),
    ("the test command's ctest (-LE bench)", ["-LE", "bench"]),
    ("the same without them (-LE 'bench|freedos')", ["-LE", "bench|freedos"]),
]
PAIR = 2


def seconds(build, options, cpus):
    """The wall-clock time of one ctest on those processors."""
    pin = ["taskset", "-c", ",".join(str(n) for n in cpus)]
    start = time.monotonic()
    done = subprocess.run(pin + ["ctest", "-j", str(len(cpus))] + options, cwd=build,
                          stdout=subprocess.DEVNULL, stderr=subprocess.STDOUT)
    if done.returncode:
        sys.exit(f"ctest {' '.join(options)} failed: run it alone for the reasons")
    return time.monotonic() - start


def main(argv):
    build = argv[1] if len(argv) > 1 else os.path.join(ROOT, "build")
    cpus = sorted(os.sched_getaffinity(0))
    columns = [cpus, cpus[:PAIR]] if len(cpus) > PAIR else [cpus]
    width = max(len(what) for what, _ in RUNS)
    print(f"wall-clock seconds of ctest in {build}")
    print(" " * width + "".join(f"{f'{len(c)} cores':>10}" for c in columns))
    for what, options in RUNS:
        row = [seconds(build, options, c) for c in columns]
        print(f"{what:{width}}" + "".join(f"{s:10.1f}" for s in row), flush=True)


if __name__ == "__main__":
    main(sys.argv)
