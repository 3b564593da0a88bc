"""The memory a program started from the menu gets at every path, against
the same program typed at the prompt, on each kernel: pathstarts' table,
KELVO.EXE of 12 and of 67 characters, the program of 8 and of 78, with
the environment block as the kernel gives it and through TIGHT.COM, as a
DOS gives it that sizes it to the name; and no file left open.

A KELVO.EXE loaded high is shown in DOSBox alone: these machines load
no provider of upper memory blocks (FreeDOS 2040 loads HIMEM alone, the
others nothing), so LH has nowhere to go.
"""
import unittest

import pathstarts
from fdscenes import in_parallel
from qemurun import run, session_kernel

PARTS = pathstarts.parts(kinds=True)        # a machine each


class Paths(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tables = in_parallel(lambda cases: pathstarts.run_cases(run, cases), PARTS)

    def test_started_program_gets_what_it_gets_at_the_prompt(self):
        outcomes = [o for table in self.tables for o in table.outcomes]
        pathstarts.report(outcomes, session_kernel().title)
        for o in outcomes:
            with self.subTest(str(o.case)):
                pathstarts.check(self, o)

    def test_no_start_leaves_a_file_open(self):
        for cases, table in zip(PARTS, self.tables):
            with self.subTest(str(cases[0])):
                before, after = table.open_files
                self.assertIsNotNone(before)
                self.assertEqual(after, before)


if __name__ == "__main__":
    unittest.main()
