"""The menu window on the real screen without a mouse driver: the keys
that choose and leave, the argument prompt, and the colours of the
configuration block.  One DOSBox session of eight runs (menusession.py)."""
import unittest

from dosrun import KELVO_EXE, DosFile, built
from harness import BACKSPACE, END, ENTER, ESC, PGDN, TAB, ctrl
from menusession import (DEFAULT_COLOURS, ONE, PAINT_CURSOR, TWO, Kelvo, directory, exit_code,
                         menu_picture, patched, session)
from texts import BANNER, PROMPT_TITLE

RED = (14, 10, 12, 7, 4)            # exe, com, bat, window fg, window bg
BLACK = (15, 3, 5, 15, 8)           # a background of 8 shows as black
TYPED = "abc" + "defghijklmnopqrstuvwxyz 0123456789,."    # 39 characters

RUNS = [
    Kelvo("D:\\ONE\\", [" "]),
    Kelvo("D:\\TWO\\", [PGDN, END]),
    Kelvo("D:\\ONE\\", [ENTER, ENTER]),         # Enter, Backspace and Tab are
    Kelvo("D:\\ONE\\", [BACKSPACE, ENTER]),     # Ctrl+M, Ctrl+H and Ctrl+I
    Kelvo("D:\\ONE\\", [TAB, ENTER]),
    Kelvo("D:\\ONE\\", [ctrl("a"), ENTER], program="D:\\T\\RED.EXE"),
    Kelvo("D:\\ONE\\", [ctrl("s"), ENTER], program="D:\\T\\BLACK.EXE"),
    # Esc in the field, then a 40th character
    Kelvo("D:\\ONE\\", [ctrl("c"), TYPED[:3], ESC, TYPED[3:], "X", ENTER]),
]
# run, colours, the chosen ordinal
PROMPTS = [(2, DEFAULT_COLOURS, 12), (3, DEFAULT_COLOURS, 7), (4, DEFAULT_COLOURS, 8),
           (5, RED, 0), (6, BLACK, 18), (7, DEFAULT_COLOURS, 2)]


def prompt_picture(field, colours):
    """Rows 10-14, columns 25-68, with field the text before the cursor."""
    fg, bg = colours[3], colours[4]
    window = (bg & 7) << 4 | fg
    texts = ["╔" + "═" * 42 + "╗",
             "║ " + PROMPT_TITLE + " " * 26 + "║",
             "║ " + (field + "_").ljust(40) + " ║",
             "║" + " " * 42 + "║",
             "╚" + "═" * 42 + "╝"]
    attrs = [[window] * 44 for _ in range(5)]
    attrs[2][2:42] = [0x10 | fg] * 40
    return texts, attrs


class KeyboardMenu(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        exe = built(KELVO_EXE)
        files = directory("ONE", ONE) + directory("TWO", TWO) + [
            DosFile("T/RED.EXE", patched(exe, RED)), DosFile("T/BLACK.EXE", patched(exe, BLACK))]
        cls.runs, cls.whole = session(RUNS, files, mouse=False)

    def test_no_close_box_no_arrows_and_no_driver_call_but_the_reset(self):
        waits = self.runs[1].waits
        for page in (0, 1):
            texts, attrs = menu_picture(TWO, page, mouse=False)
            self.assertEqual(waits[page].rows(20, 1, 62, 22), texts)
            self.assertEqual(waits[page].attrs(20, 1, 62, 22), attrs)
        self.assertEqual(waits[1].row(22, 20, 62), "╚═╣ Pageup |          ╠══════╣ Page :  2 ╠╝")
        for i, shown in enumerate(self.runs):
            self.assertEqual(tuple(shown.final.mouse), (i + 1, 0, 0, 0, 0, 0), f"run {i}")

    def test_keys_that_leave_or_choose(self):
        codes = [0, 0, exit_code(12), exit_code(7), exit_code(8), exit_code(0), exit_code(18),
                 exit_code(2)]
        self.assertEqual([s.code for s in self.runs], codes)
        self.assertEqual(self.whole.code, codes[-1])

    def test_the_prompt_in_the_window_colours_over_the_menu(self):
        for run, colours, ordinal in PROMPTS:
            with self.subTest(run=run):
                menu, prompt = self.runs[run].waits[:2]
                texts, attrs = menu_picture(ONE, 0, mouse=False, colours=colours)
                self.assertEqual(menu.rows(20, 1, 62, 22), texts)
                self.assertEqual(menu.attrs(20, 1, 62, 22), attrs)
                texts, attrs = prompt_picture("", colours)
                self.assertEqual(prompt.rows(25, 10, 68, 14), texts)
                self.assertEqual(prompt.attrs(25, 10, 68, 14), attrs)
                self.assertTrue(all(10 <= r <= 14 and 25 <= c <= 68 for c, r in prompt.diff(menu)))
                self.assertFalse(prompt.cursor_visible)

    def test_the_field_takes_39_characters_and_ignores_esc(self):
        waits = self.runs[7].waits
        colours = DEFAULT_COLOURS
        for k, field in [(4, "abc"), (5, "abc"), (41, TYPED), (42, TYPED)]:
            with self.subTest(after=k):
                texts, attrs = prompt_picture(field, colours)
                self.assertEqual(waits[k].rows(25, 10, 68, 14), texts)
                self.assertEqual(waits[k].attrs(25, 10, 68, 14), attrs)
        self.assertEqual(waits[5].cursor, waits[4].cursor)
        self.assertEqual(self.whole.stdout, BANNER + "\a", "one bell, for the 40th character")

    def test_closing_puts_back_screen_cursor_and_normal_shape(self):
        for i, shown in enumerate(self.runs):
            with self.subTest(run=i):
                self.assertEqual(shown.closed.diff(shown.before), [])
                self.assertEqual(shown.closed.cursor, PAINT_CURSOR)
                self.assertEqual(shown.closed.cursor_shape, 0x0607)


if __name__ == "__main__":
    unittest.main()
