"""The memory a program started from the menu gets, at every path and
from a KELVO.EXE loaded high, against the same program typed at the
prompt.

The paths are pathstarts' table: KELVO.EXE of 12 and of 67 characters,
the program of 8 and of 78, with the environment block as DOSBox gives it
and through TIGHT.COM, as a DOS gives it that sizes it to the name.

Loaded high: DOSBox's LH gives an EXE the largest block anywhere unless
its header's maximum fits an upper block, so the KELVO.EXE that LH loads
here asks for its minimum alone; PH.EXE, a start recorder with such a
header, shows that LH puts it in the upper block: all of conventional
memory is free below it.
"""
import unittest

import mz
import pathstarts
from dosrun import Command, DosFile, built, run
from launchrun import parse_probes, prog


def minimum_only(exe):
    return mz.with_words(exe, max_alloc=mz.word(exe, "min_alloc"))


class Paths(unittest.TestCase):
    def test_started_program_gets_what_it_gets_at_the_prompt(self):
        outcomes = []
        for tight in (False, True):     # two sessions: the autoexec holds 4 KB
            cases = [c for c in pathstarts.CASES if c.tight == tight]
            outcomes += pathstarts.run_cases(run, cases).outcomes
        pathstarts.report(outcomes, "DOSBox")
        for o in outcomes:
            with self.subTest(str(o.case)):
                pathstarts.check(self, o)


class LoadedHigh(unittest.TestCase):
    def test_program_from_a_kelvo_in_upper_memory_gets_what_the_prompt_gives(self):
        files = [DosFile("KELVO.EXE", minimum_only(built("KELVO.EXE"))),
                 DosFile("P.COM", prog("PCOM.COM")), DosFile("P.EXE", prog("PEXE.EXE")),
                 DosFile("PH.EXE", minimum_only(prog("PEXE.EXE")))]
        lines = ["@ECHO OFF", "SET KTEST=hi", "SET PROBE=C:\\HIGH.TXT", Command("LH D:\\PH.EXE")]
        kinds = [("COM", b"b"), ("EXE", b"c")]      # the menu: KELVO.EXE, P.COM, P.EXE, PH.EXE
        for kind, key in kinds:
            # at the prompt, from the menu, and the next program at the prompt
            for when, line, keys in [("PROMPT", f"D:\\P.{kind}", None),
                                     ("MENU", "LH D:\\KELVO.EXE", key),
                                     ("AFTER", f"D:\\P.{kind}", None)]:
                lines += [f"SET PROBE=C:\\{when}{kind[0]}.TXT", Command(line, keys)]
        session = run(lines, files, upper=True)

        def record(name):
            records = parse_probes(session.c_files.get(name))
            self.assertEqual(len(records), 1, name)
            return {k: int(v) if v.isdigit() else v for k, v in records[0].items()}
        high = record("HIGH.TXT")
        print()
        for kind, _ in kinds:
            prompt, menu, after = (record(f"{when}{kind[0]}.TXT") for when in ("PROMPT", "MENU", "AFTER"))
            print(f"{kind} from a KELVO.EXE in upper memory: {menu['MEM']} bytes, "
                  f"{menu['LARGEST']} free in one block; at the prompt {prompt['MEM']} and "
                  f"{prompt['LARGEST']}")
            with self.subTest(kind):
                self.assertGreaterEqual(high["FREE"], prompt["MEM"], "PH.EXE in upper memory")
                self.assertEqual(menu["PATH"], f"D:\\P.{kind}")
                self.assertGreaterEqual(menu["MEM"], prompt["MEM"])
                self.assertGreaterEqual(menu["LARGEST"], prompt["LARGEST"])
                self.assertEqual({k: after[k] for k in ("MEM", "FREE", "LARGEST")},
                                 {k: prompt[k] for k in ("MEM", "FREE", "LARGEST")},
                                 "all of it back after the program")
        self.assertEqual([o.code for o in session.outputs], [0] * len(session.outputs))


if __name__ == "__main__":
    unittest.main()
