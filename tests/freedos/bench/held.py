"""The memory a program started from the menu gets less than at the
prompt, on each kernel of kernels.py: the largest free block at the
prompt; the most the next program gets less after each EXE header of the
arena scenes (arenas.header_cases); the most a program gets less at every
path of pathstarts' table (KELVO.EXE of 12 and of 67 characters, the
program of 8 and of 78, with the environment block as the kernel gives it
and sized to the program's name), each path's figure below; the same
with a resident program loaded first (FIRST.EXE, which frees its
environment); and what an EXE run by a batch file started from the menu
gets less than from COMSPEC /C with the same batch file at the prompt.

    python3 tests/freedos/bench/held.py [kernel ...]
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [os.path.join(HERE, ".."), os.path.join(HERE, "..", "..", "session")]
import arenas  # noqa: E402
import pathstarts  # noqa: E402
from fdscenes import in_parallel, wait_menu  # noqa: E402
from kernels import KERNELS  # noqa: E402
from launchrun import Start, prog, session  # noqa: E402
from qemurun import DosFile, run  # noqa: E402

BATCH_FILES = [DosFile("GO.EXE", prog("PEXE.EXE")), DosFile("B/RUN.BAT", b"@D:\\GO.EXE\r\n")]


def largest(kernel):
    return arenas.largest_free(run, kernel=kernel) * 16


def headers(kernel, free):
    """The most the next program gets less after an EXE header's start."""
    cases = arenas.header_cases(free)
    prompt, menu = arenas.run_pairs(run, {"h": cases}, kernel=kernel)["h"]
    if prompt.error or menu.error:
        return f"failed: {prompt.error or menu.error}"
    return max(arenas.held(p, m) for p, m in zip(prompt.outcomes, menu.outcomes))


def paths(kernel, resident=False):
    tables = in_parallel(lambda part: pathstarts.run_cases(run, part, resident, kernel=kernel),
                         pathstarts.parts(kinds=True))
    return [o for table in tables for o in table.outcomes]


def batch(kernel):
    """GO.EXE's block run by RUN.BAT through COMSPEC /C at the prompt, less
    its block with RUN.BAT started from the menu."""
    def play(m):
        wait_menu(m)
        m.keys("a")
        m.held()
    (direct, started), _ = session(BATCH_FILES, [Start("C:\\COMMAND.COM /C D:\\B\\RUN.BAT"),
                                                 Start("C:\\KELVO.EXE D:\\B\\", after=["C:\\HOLD.COM"])],
                                   run=run, play=play, kernel=kernel)
    return int(direct.probes[0]["MEM"]) - int(started.probes[0]["MEM"])


def figures(kernel):
    free = largest(kernel)
    jobs = [lambda: headers(kernel, free // 16), lambda: paths(kernel),
            lambda: paths(kernel, True), lambda: batch(kernel)]
    header_held, path_outcomes, first_outcomes, batch_held = in_parallel(lambda job: job(), jobs)
    return free, header_held, path_outcomes, first_outcomes, batch_held


def most_held(outcomes):
    return max((o.held for o in outcomes if o.prompt and o.menu), default="none")


def main(names):
    rows = [(KERNELS[name], figures(name)) for name in names]
    for k, (_, _, outcomes, first, _) in rows:
        pathstarts.report(outcomes, k.title)
        pathstarts.report(first, k.title + ", a resident program loaded first")
    print("\nbytes a program started from the menu gets less than at the prompt, by kernel:")
    print(f"  {'kernel':44} {'largest block':>13} {'headers':>8} {'paths':>6} {'first':>6} "
          f"{'batch':>6}")
    for k, (free, header_held, outcomes, first, batch_held) in rows:
        print(f"  {k.title:44} {free:13,} {header_held:>8} {most_held(outcomes):>6} "
              f"{most_held(first):>6} {batch_held:>6}")
    print("  (headers: the next program after each EXE header; paths: pathstarts' table; "
          "first: the same with a resident program loaded first; batch: beyond COMSPEC /C)")


if __name__ == "__main__":
    main(sys.argv[1:] or list(KERNELS))
