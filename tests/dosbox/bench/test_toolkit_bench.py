"""How long delay() really waits in DOSBox, measured by TOOLKIT.EXE from
the BIOS tick count.  Prints the figures; asserts nothing about speed."""
import os
import unittest
from dosrun import BUILD, run_program


class DelayBenchmark(unittest.TestCase):
    def test_print_delay_ratio(self):
        r = run_program(os.path.join(BUILD, "TOOLKIT.EXE"), "delay")
        lines = [l for l in r.stdout.splitlines() if l.startswith("delay(")]
        print("\n" + "\n".join(lines))
        self.assertEqual(len(lines), 2, r.stdout)


if __name__ == "__main__":
    unittest.main()
