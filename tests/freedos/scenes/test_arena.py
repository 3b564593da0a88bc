"""Every start from the menu leaves each kernel's memory arena as the same
program typed at the prompt leaves it: EXEs of every kind of header,
COMs, FreeCOM and the kernel's own shell, CuteMouse, resident programs,
and ten Kelvos nested.
ARENA.COM walks the chain after each start (arenas).  The kernel halts
on a broken chain: the session then fails at once with its screen."""
import time
import unittest

import arenas
from harness import HarnessError
from qemurun import run, session_kernel

HALTED = "system halted"        # as a halted kernel says it, in either case
TIMEOUT = 60                    # a session takes a few seconds
LOOK = 0.2                      # seconds between two looks at the screen
ENDING = 5                      # seconds a machine may take to end once its monitor has


def screen_text(m):
    cells = m.memory(0xB8000, 4000)
    return "\n".join(cells[160 * r:160 * r + 160:2].decode("cp437") for r in range(25))


def watch(m):
    """Looks at the screen until the machine ends: a halted kernel fails
    the session with what it said."""
    end = time.monotonic() + TIMEOUT
    while m.process.poll() is None and time.monotonic() < end:
        try:
            text = screen_text(m)
        except (EOFError, OSError, HarnessError):
            if m.wait_end(ENDING) is not None:      # it ended while we looked
                return
            raise
        if HALTED in text.lower():
            raise HarnessError(f"the kernel halted:\n{text.rstrip()}")
        time.sleep(LOOK)


def watched_run(steps, files=(), **options):
    return run(steps, files, play=watch, timeout=TIMEOUT, **options)


KERNEL = session_kernel()


class Arena(arenas.Scene, unittest.TestCase):
    machine = staticmethod(watched_run)
    known_gaps = KERNEL.known_gaps
    shell = None if KERNEL.folder == "machine" else KERNEL.file("COMMAND.COM")


if __name__ == "__main__":
    unittest.main()
