"""The memory a program started from the menu gets, at every path and
from a KELVO.EXE loaded high, against the same program typed at the
prompt.

The paths are pathstarts' table: KELVO.EXE of 12 and of 67 characters,
the program of 8 and of 78, with the environment block as DOSBox gives it
and through TIGHT.COM, as a DOS gives it that sizes it to the name, with
and without a resident program loaded first.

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
        for resident in (False, True):
            outcomes = [o for part in pathstarts.parts()
                        for o in pathstarts.run_cases(run, part, resident).outcomes]
            how = ", a resident program loaded first" if resident else ""
            pathstarts.report(outcomes, "DOSBox" + how)
            for o in outcomes:
                with self.subTest(f"{o.case}{how}"):
                    pathstarts.check(self, o)


# each kind of program at the prompt, from the menu of KELVO.EXE loaded high,
# then at the prompt again; the menu lists KELVO.EXE, P.COM, P.EXE, PH.EXE
KINDS = [("COM", b"b"), ("EXE", b"c")]
WHEN = ("PROMPT", "MENU", "AFTER")
ARENA = ("MEM", "FREE", "LARGEST")


class LoadedHigh(unittest.TestCase):
    def test_program_from_a_kelvo_in_upper_memory_gets_what_the_prompt_gives(self):
        files = [DosFile("KELVO.EXE", minimum_only(built("KELVO.EXE"))),
                 DosFile("P.COM", prog("PCOM.COM")), DosFile("P.EXE", prog("PEXE.EXE")),
                 DosFile("PH.EXE", minimum_only(prog("PEXE.EXE")))]
        lines = ["@ECHO OFF", "SET KTEST=hi", "SET PROBE=C:\\HIGH.TXT", Command("LH D:\\PH.EXE")]
        for kind, key in KINDS:
            for when, line, keys in zip(WHEN, [f"D:\\P.{kind}", "LH D:\\KELVO.EXE",
                                               f"D:\\P.{kind}"], [None, key, None]):
                lines += [f"SET PROBE=C:\\{when}{kind[0]}.TXT", Command(line, keys)]
        session = run(lines, files, upper=True)
        self.assertEqual([o.code for o in session.outputs], [0] * len(session.outputs))

        def record(name):
            records = parse_probes(session.c_files.get(name))
            self.assertEqual(len(records), 1, name)
            return {k: int(v) if v.isdigit() else v for k, v in records[0].items()}
        print()
        for kind, _ in KINDS:
            prompt, menu, after = (record(f"{when}{kind[0]}.TXT") for when in WHEN)
            print(f"{kind} from a KELVO.EXE in upper memory: {menu['MEM']} bytes, "
                  f"{menu['LARGEST']} free in one block; at the prompt {prompt['MEM']} "
                  f"and {prompt['LARGEST']}")
            with self.subTest(kind):
                self.assertGreaterEqual(record("HIGH.TXT")["FREE"], prompt["MEM"],
                                        "PH.EXE in upper memory, all below it free")
                self.assertEqual(menu["PATH"], f"D:\\P.{kind}")
                self.assertGreaterEqual(menu["MEM"], prompt["MEM"])
                self.assertGreaterEqual(menu["LARGEST"], prompt["LARGEST"])
                self.assertEqual([after[k] for k in ARENA], [prompt[k] for k in ARENA],
                                 "all of it back after the program")


if __name__ == "__main__":
    unittest.main()
