"""The batch file's start from the menu against COMSPEC /C of the same
batch at the prompt, on FreeDOS: where the stub lies in the arena and
what the batch's program gets (tests/session/batchstart.py)."""
import unittest

import batchstart
from qemurun import run, session_kernel


class BatchStart(unittest.TestCase):
    def test_the_stub_lies_below_the_interpreter_and_holds_its_own_bytes(self):
        print()
        for start in batchstart.run_starts(run, "C:\\COMMAND.COM", tight=(False,)):
            print(f"batch file's program from the menu, {start}: {start.held} bytes less")
            with self.subTest(str(start)):
                batchstart.check(self, start,
                                 session_kernel().shell_keeps_exec_environment)


if __name__ == "__main__":
    unittest.main()
