r"""The program's own name on a drive that SUBST made, on FreeDOS: E:
stands for D:\GAMES\ADVENTUR\DATA\BIN (SUBST.COM, tests/progs/subst.cpp,
writes it into DOS's current directory structure).  A start recorder
typed at the prompt there, and the same recorder started from the menu
of KELVO.EXE on the same directory, must find the same name after their
environment's strings, E:\..., not the directory E: stands for, and the
same memory block.  The DR-DOS kernels' EXEC writes the name with its
".." as typed (E:\SUB\..\SUB\...), and SvarCOM hands EXEC the
program's true name (D:\GAMES\...); from the menu it is the name with
".." resolved, as other kernels write it, and never costs memory.
"""
import unittest

from launchrun import parse_probes, prog
from qemurun import Command, run, session_kernel
from session import DosFile

FOLDER = "D:\\GAMES\\ADVENTUR\\DATA\\BIN"
# (current directory of E:, the line at the prompt, the line that runs
# KELVO.EXE, the key that starts the program from its menu, the name DOS
# writes, and the name a kernel writes that keeps ".." as typed); through
# TIGHT.COM the environment block is sized to the name, and a longer name
# than DOS's would cost memory
DEEP = "..\\SUB\\DEEPER\\"
AS_TYPED = "E:\\SUB\\" + DEEP + "Q.COM"
CASES = [("\\", "P.COM", "C:\\KELVO.EXE", b"a", "E:\\P.COM", "E:\\P.COM"),
         ("\\", "P.EXE", "C:\\KELVO.EXE", b"b", "E:\\P.EXE", "E:\\P.EXE"),
         ("\\SUB", DEEP + "Q.COM", "C:\\KELVO.EXE " + DEEP, b"a", "E:\\SUB\\DEEPER\\Q.COM",
          AS_TYPED),
         ("\\SUB", "C:\\TIGHT.COM " + DEEP + "Q.COM", "C:\\TIGHT.COM C:\\KELVO.EXE " + DEEP, b"a",
          "E:\\SUB\\DEEPER\\Q.COM", AS_TYPED)]
FILES = [DosFile("GAMES/ADVENTUR/DATA/BIN/P.COM", prog("PCOM.COM")),
         DosFile("GAMES/ADVENTUR/DATA/BIN/P.EXE", prog("PEXE.EXE")),
         DosFile("GAMES/ADVENTUR/DATA/BIN/SUB/DEEPER/Q.COM", prog("PCOM.COM"))]


class Subst(unittest.TestCase):
    def test_the_name_and_the_memory_are_the_prompts(self):
        steps = ["@ECHO OFF", "SET KTEST=hi", Command(f"C:\\SUBST.COM E: {FOLDER}"), "E:"]
        for i, (cwd, line, kelvo, key, _, _) in enumerate(CASES):
            steps += [f"CD {cwd}", f"SET PROBE=C:\\A{i}.TXT", Command(line),
                      f"SET PROBE=C:\\M{i}.TXT", Command(kelvo, stdin=key)]
        r = run(steps, FILES, programs=["progs/SUBST.COM", "progs/TIGHT.COM"])
        self.assertEqual([o.code for o in r.outputs], [0] * len(r.outputs))
        print()
        k = session_kernel()
        for i, (_, line, _, _, name, typed) in enumerate(CASES):
            with self.subTest(line):
                prompt, menu = (parse_probes(r.c_files.get(f"{when}{i}.TXT"))
                                for when in "AM")
                self.assertEqual(len(prompt), 1)
                self.assertEqual(len(menu), 1)
                print(f"{line} on SUBST's E:: {prompt[0]['PATH']} and {prompt[0]['MEM']} "
                      f"bytes at the prompt, {menu[0]['PATH']} and {menu[0]['MEM']} from the menu")
                at_prompt = name if k.exec_resolves_dots else typed
                shell_starts_it = not line.startswith("C:\\TIGHT.COM")
                if k.shell_execs_true_name and shell_starts_it:
                    at_prompt = FOLDER + name[2:]
                self.assertEqual([prompt[0]["PATH"], menu[0]["PATH"]], [at_prompt, name])
                if at_prompt == name:
                    self.assertEqual(menu[0]["MEM"], prompt[0]["MEM"])
                else:
                    self.assertGreaterEqual(menu[0]["MEM"], prompt[0]["MEM"])


if __name__ == "__main__":
    unittest.main()
