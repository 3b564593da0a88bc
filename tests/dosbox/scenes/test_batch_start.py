"""The batch file's start from the menu against COMSPEC /C of the same
batch at the prompt, in DOSBox, with and without upper memory: where the
stub lies in the arena and what the batch's program gets
(tests/session/batchstart.py)."""
import unittest

import batchstart
from dosrun import run

COMSPEC = "Z:\\COMMAND.COM"       # DOSBox's, which its autoexec does not expand


class BatchStart(unittest.TestCase):
    def test_the_stub_lies_below_the_interpreter_and_holds_its_own_bytes(self):
        print()
        for upper in (False, True):
            for start in batchstart.run_starts(run, COMSPEC, upper=upper):
                label = f"{start}{', upper memory' if upper else ''}"
                print(f"batch file's program from the menu, {label}: {start.held} bytes less")
                with self.subTest(label):
                    batchstart.check(self, start)


if __name__ == "__main__":
    unittest.main()
