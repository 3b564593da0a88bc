"""Every start from the menu leaves DOS's memory arena as the same program
typed at the prompt leaves it: EXEs of every kind of header, COMs, the
command interpreter, resident programs, and ten Kelvos nested.  ARENA.COM
walks the chain after each start (arenas)."""
import unittest

import arenas
from dosrun import run


def short_run(*args, **options):
    # a broken arena may stop DOSBox in its tracks
    return run(*args, timeout=20, **options)


class Arena(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.groups = arenas.groups(arenas.largest_free(short_run))
        cls.results = arenas.run_pairs(short_run, cls.groups)

    def check(self, group):
        arenas.check(self, self.groups[group], *self.results[group])

    def test_exe_headers(self):
        self.check("headers")

    def test_com_programs(self):
        self.check("coms")

    def test_command_interpreter_and_mouse_driver(self):
        self.check("real")

    def test_resident_programs(self):
        self.check("residents")

    def test_ten_kelvos_nested(self):
        self.check("nested")


if __name__ == "__main__":
    unittest.main()
