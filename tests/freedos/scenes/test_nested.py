"""Kelvo nested ten deep on each kernel: each KELVO starts the next from its
menu, the tenth starts a start recorder with arguments, whose exit code
comes back through all ten and whose memory block is what ten starts
from the menu leave it (HELD each)."""
import unittest

from fdscenes import HELD, menu_shown, typed, wait_menu, wait_prompt
from harness import ctrl
from launchrun import parse_probes, prog
from qemurun import Command, run
from session import KELVO_EXE, DosFile, built
from texts import BANNER

DEPTH = 10
FILES = [DosFile("N/GO.COM", prog("PCOM.COM")), DosFile("N/KELVO.EXE", built(KELVO_EXE))]


class Nested(unittest.TestCase):
    def test_ten_deep_the_code_and_the_memory(self):
        shown = []

        def play(m):
            shown.append(wait_menu(m))
            for _ in range(DEPTH - 1):      # B is KELVO.EXE; each key read by the next menu
                m.keys("b")
            m.keys(ctrl("a"))
            shown.append(wait_prompt(m))
            m.keys(*typed("/X=7"))
        r = run(["@ECHO OFF", "SET PROBE=C:\\P1.TXT", Command("D:\\N\\GO.COM"),
                 "SET PROBE=C:\\P2.TXT", Command("C:\\KELVO.EXE")], FILES, cwd="D:\\N",
                play=play)
        menu, prompt = shown
        self.assertTrue(menu_shown(prompt))
        self.assertEqual(menu.row(3, 23, 34), "B  KELVO.EXE")
        kelvo = r.outputs[1]
        self.assertEqual(kelvo.code, 7)
        self.assertEqual(kelvo.stdout, BANNER * DEPTH)
        direct, started = (parse_probes(r.c_files.get(f"P{n}.TXT")) for n in (1, 2))
        self.assertEqual(started[0]["TAIL"], " /X=7")
        held = int(direct[0]["MEM"]) - int(started[0]["MEM"])
        print(f"\nmemory held by {DEPTH} nested Kelvos: {held} bytes")
        self.assertEqual(held, DEPTH * HELD)


if __name__ == "__main__":
    unittest.main()
