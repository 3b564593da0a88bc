"""The colour dialog of "/cfg" on the real screen, cell by cell, under
the screen harness."""
import unittest
from dosrun import KELVO_EXE, DosFile, built, run_kelvo
from texts import DIALOG_ANSWERS, DIALOG_BOTTOM_ROW, DIALOG_TOP_ROW

# Known text under the window, written by the shell before KELVO starts.
UNDER = [f"line {r:02d} " + "".join(chr(65 + (r + i) % 26) for i in range(60))
         for r in range(1, 13)]
BEFORE = ["@ECHO OFF", "CLS"] + [f"ECHO {t}" for t in UNDER]

# (row, text from column 23, attribute of "test")
QUESTIONS = [
    (6, "Exe color (0-14) ? 11 (test)", 0x1B),
    (7, "Com color (0-14) ? x (test)", 0x10),
    (8, "Bat color (0-14) ? 99 (test)", 0x10),
    (9, "Window foreground color (0-14) ?  7 (test)", 0x17),
    (10, "Window background color (0-8) ? 8 (test)", 0x07),
]


class ColourDialog(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.shown = run_kelvo("/cfg", [DosFile("KELVO.EXE", built(KELVO_EXE))],
                              before=BEFORE, events=DIALOG_ANSWERS, mouse=False)

    def test_palette_questions_and_samples(self):
        last = self.shown.waits[-1]   # waiting for the closing key
        self.assertFalse(last.cursor_visible)
        self.assertEqual(last.row(1, 20, 70), DIALOG_TOP_ROW)
        self.assertEqual(last.row(3, 23, 67), "A" * 45)
        self.assertEqual(last.row(4, 23, 67), "".join(f"{i:<3d}" for i in range(15)))
        for i in range(15):
            self.assertEqual(last.attrs(23 + 3 * i, 3, 25 + 3 * i, 3), [[0x10 + i] * 3])
        for row, text, sample in QUESTIONS:
            with self.subTest(row=row):
                end = 22 + len(text)
                self.assertEqual(last.row(row, 21, end + 1), "  " + text + " ")
                attrs = [0x17] * len(text)
                at = text.index("(test)")
                attrs[at + 1:at + 5] = [sample] * 4
                self.assertEqual(last.attrs(23, row, end, row), [attrs])
        self.assertEqual(last.row(12, 20, 70), DIALOG_BOTTOM_ROW)
        for row in (1, 2, 5, 11, 12):
            self.assertEqual(set(last.attrs(20, row, 70, row)[0]), {0x17}, row)

    def test_each_answer_shows_its_sample_at_once(self):
        # waits[k]: after k steps; the sample follows each Enter
        exe_done = self.shown.waits[3]
        self.assertEqual(exe_done.row(6, 23, 50), "Exe color (0-14) ? 11 (test)")
        self.assertEqual(exe_done.attrs(45, 6, 50, 6), [[0x17, 0x1B, 0x1B, 0x1B, 0x1B, 0x17]])
        self.assertEqual(exe_done.row(7, 23, 43), "Com color (0-14) ? _ ")
        self.assertEqual(self.shown.waits[7].row(8, 42, 44), "99_")
        self.assertEqual(self.shown.waits[8].row(8, 42, 44), "99_", "a third character refused")
        self.assertIn("\a", self.shown.stdout, "the bell")

    def test_screen_and_cursor_put_back(self):
        copy = [s for s in self.shown.snapshots if s.reason == "exec"]
        self.assertEqual(len(copy), 1, "the command interpreter started once")
        for shot in (copy[0], self.shown.final):
            self.assertEqual(shot.rows(1, 1, 80, 12), [t.ljust(80) for t in UNDER])
            self.assertEqual(set(a for row in shot.attrs(1, 1, 80, 12) for a in row), {0x07})
            self.assertEqual(shot.cursor, (1, 13))
            self.assertTrue(shot.cursor_visible)
        self.assertEqual(self.shown.code, 0)


if __name__ == "__main__":
    unittest.main()
