"""A program deleted between the menu and its start, on each kernel: DELKEY.COM
deletes it through DOS while the menu, or the argument prompt, waits for
a key.  The start finds no file to open and Kelvo ends quietly: code 0,
nothing started, the screen put back and all memory given back (a start
recorder run before and after KELVO gets the same block)."""
import unittest

from fdscenes import in_parallel, typed, wait_menu, wait_prompt
from harness import ctrl
from launchrun import parse_probes, prog
from menusession import PAINT_CURSOR, PAINT_FILE
from qemurun import Command, DosFile, run
from texts import BANNER

FILES = [DosFile("GONE/GO.EXE", prog("PEXE.EXE")), DosFile("GONE/GO.COM", prog("PCOM.COM")),
         PAINT_FILE]


def at_the_menu(m):
    menu = wait_menu(m)
    deleted = m.delete()
    m.keys("b")
    return menu, deleted


def at_the_prompt(m):
    menu = wait_menu(m)
    m.keys(ctrl("a"))
    wait_prompt(m)
    m.delete(wait=False)        # done at the prompt's next read of a key
    m.keys("x")
    deleted = m.deleted()
    m.keys(*typed(""))
    return menu, deleted


CASES = [("menu", "D:\\GONE\\GO.EXE", at_the_menu, "B  GO.EXE"),
         ("prompt", "D:\\GONE\\GO.COM", at_the_prompt, "A  GO.COM")]


def deleted_start(case):
    _, path, part, _ = case
    shown = []

    def play(m):
        before = m.held()
        menu, deleted = part(m)
        shown.append((before, menu, deleted, m.held()))
    r = run(["@ECHO OFF", f"C:\\DELKEY.COM {path}", "SET PROBE=C:\\P1.TXT", Command("C:\\PCOM.COM"),
             "D:\\T\\PAINT.COM", "C:\\HOLD.COM", "SET PROBE=C:\\P2.TXT",
             Command("C:\\KELVO.EXE D:\\GONE\\"), "C:\\HOLD.COM", "SET PROBE=C:\\P3.TXT",
             Command("C:\\PCOM.COM")], FILES, cwd="C:\\",
            programs=["progs/DELKEY.COM", "progs/PCOM.COM"], play=play)
    return r, shown[0]


class DeletedBeforeItsStart(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.runs = in_parallel(deleted_start, CASES)

    def test_code_0_nothing_started_screen_and_memory_back(self):
        for (what, path, _, line), (r, (before, menu, deleted, after)) in zip(CASES, self.runs):
            with self.subTest(what):
                self.assertIn(line, menu.text(20, 1, 62, 22), "listed when chosen")
                self.assertTrue(deleted, "DOS deleted it")
                self.assertNotIn(path[3:].replace("\\", "/"), r.d_files)
                kelvo = r.outputs[1]
                self.assertEqual((kelvo.code, kelvo.stdout), (0, BANNER))
                self.assertIsNone(r.c_files.get("P2.TXT"), "nothing started")
                self.assertEqual(after.diff(before), [])
                self.assertEqual(after.cursor, PAINT_CURSOR)
                first, last = (parse_probes(r.c_files.get(f"P{n}.TXT"))[0]["MEM"] for n in (1, 3))
                self.assertEqual(last, first, "all memory back")


if __name__ == "__main__":
    unittest.main()
