"""Every start from the menu leaves DOS's memory arena as the same program
typed at the prompt leaves it: EXEs of every kind of header, COMs, the
command interpreter and the mouse driver, resident programs, and ten
Kelvos nested.  ARENA.COM walks the chain after each start (arenas)."""
import unittest

import arenas
from dosrun import run

TIMEOUT = 20            # a session takes about a second; a broken arena may stop DOSBox


def short_run(steps, files=(), **options):
    return run(steps, files, timeout=TIMEOUT, **options)


class Arena(arenas.Scene, unittest.TestCase):
    machine = staticmethod(short_run)


if __name__ == "__main__":
    unittest.main()
