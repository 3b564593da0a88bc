"""The memory a program started from the menu gets at every path, against
the same program typed at the prompt, on each kernel: pathstarts' table,
KELVO.EXE of 12 and of 67 characters, the program of 8 and of 78, with
the environment block as the kernel gives it and through TIGHT.COM, as a
DOS gives it that sizes it to the name, each with and without a resident
program loaded first; and no file left open.

With a resident program first, the cases that the kernel's record names
as known gaps are checked apart, as an expected failure, so that the day
they pass the scene says so.

A KELVO.EXE loaded high is shown in DOSBox alone: these machines load
no provider of upper memory blocks (FreeDOS 2040 loads HIMEM alone, the
others nothing), so LH has nowhere to go.
"""
import unittest

import pathstarts
from fdscenes import in_parallel
from qemurun import run, session_kernel

# a machine each: (cases, a resident program loaded first)
PARTS = [(cases, resident) for resident in (False, True) for cases in pathstarts.parts(kinds=True)]
KERNEL = session_kernel()


class Paths(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tables = in_parallel(lambda part: pathstarts.run_cases(run, *part), PARTS)

    def outcomes(self, resident):
        return [o for (_, first), table in zip(PARTS, self.tables) if first == resident
                for o in table.outcomes]

    def test_started_program_gets_what_it_gets_at_the_prompt(self):
        for resident in (False, True):
            outcomes = self.outcomes(resident)
            how = ", a resident program loaded first" if resident else ""
            pathstarts.report(outcomes, KERNEL.title + how)
            for o in outcomes:
                with self.subTest(f"{o.case}{how}"):
                    pathstarts.check(self, o)

    def test_no_start_leaves_a_file_open(self):
        for (cases, resident), table in zip(PARTS, self.tables):
            with self.subTest(f"{cases[0]}, resident first: {resident}"):
                before, after = table.open_files
                self.assertIsNotNone(before)
                self.assertEqual(after, before)


if __name__ == "__main__":
    unittest.main()
