"""Every start from the menu leaves DOSBox-X's memory arena as the same
program typed at the prompt leaves it: the table of test_arena.py
(arenas) in DOSBox-X, whose DOS is its own emulation, not DOSBox's.  In
the menu's session each start is a key typed on the keyboard once the
banner shows, as a user types it.

One header is started otherwise than DOSBox-X's DOS starts it: a
maxalloc under the minalloc.  MS-DOS, FreeDOS and DOSBox give such a
program its image and the maximum, and so does our start on every DOS;
DOSBox-X gives it the minimum.  The table's GO.EXE of maxalloc 313h and
minalloc CC6h gets a block of 341h paragraphs from the menu, of CF4h at
the prompt.  Until the start follows the DOS it runs on, that case is a
known gap, checked apart as an expected failure.

The group of a resident program loaded first after 1 KB of SET lines is
left out: DOSBox-X's WebAssembly build traps in one session of it now
and then (RuntimeError: unreachable), at the prompt as from the menu,
and never in the other groups; DOSBox and every kernel run it."""
import unittest

import arenas
from dosboxxrun import run
from texts import BANNER

TIMEOUT = 30            # a session takes about a second and a half
LONG_ENVIRONMENT = "first, 1 KB more environment"


def typed_run(steps, files=(), **options):
    return run(steps, files, type_after=BANNER.splitlines()[-1], timeout=TIMEOUT, **options)


class Arena(arenas.Scene, unittest.TestCase):
    machine = staticmethod(typed_run)
    known_gaps = ("maxalloc 313h below minalloc CC6h",)

    @classmethod
    def setUpClass(cls):
        cls.groups = arenas.groups(arenas.largest_free(cls.machine), cls.shell)
        del cls.groups[LONG_ENVIRONMENT]
        cls.results = arenas.run_pairs(cls.machine, cls.groups)

    def test_a_resident_program_loaded_first_with_1_kb_more_environment(self):
        self.skipTest("DOSBox-X traps now and then in a session with 1 KB of SET lines")


if __name__ == "__main__":
    unittest.main()
