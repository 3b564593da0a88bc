"""The menu window on each kernel: drawn over the screen PAINT.COM left and
put back cell for cell, with the cursor and its shape; with no mouse
driver, where the INT 33h vector leads to an IRET inside DOS; with
CuteMouse on QEMU's PS/2 mouse; on a 50-line screen.  Between the runs
C:\\HOLD.COM holds the screen as KELVO left it."""
import struct
import unittest

from fdscenes import in_parallel, menu_shown, typed, wait_menu, wait_prompt
from harness import ESC, PGDN, PGUP, ctrl
from launchrun import parse_probes, prog
from menusession import (ONE, PAINT_CURSOR, PAINT_FILE, PAINT_SHAPE, PAINTED, THREE,
                         directory, exit_code, menu_picture)
from qemurun import Command, pointer_attr, run
from session import DosFile, built
from texts import BANNER

NORMAL_CURSOR = 0x0607
IRET, JMP_FAR = 0xCF, 0xEA
FILES = (directory("ONE", ONE) + directory("THREE", THREE) +
         [DosFile("GO/GO.COM", prog("PCOM.COM")), PAINT_FILE,
          DosFile("T/VMODE.EXE", built("VMODE.EXE"))])


def painted_run(args):
    """The lines that paint the screen, hold it, run KELVO with args and
    hold the screen it leaves."""
    return ["D:\\T\\PAINT.COM", "C:\\HOLD.COM", Command(f"C:\\KELVO.EXE {args}"), "C:\\HOLD.COM"]


def session(runs, mouse):
    """Each run (args, play) in turn in one session: play(m) gets the
    machine at the painted screen's hold and returns the screens it
    wants; a run's result is (its screens, the screen KELVO left)."""
    lines = ["@ECHO OFF", "SET PROBE=C:\\P.TXT"]
    for args, _ in runs:
        lines += painted_run(args)
    shown = []

    def play(m):
        for _, part in runs:
            before = m.held()
            screens = part(m)
            shown.append((before, screens, m.held()))
    whole = run(lines, FILES, mouse=mouse, play=play)
    return shown, whole


def vector_33(m):
    """The INT 33h vector and the byte it leads to, through a far jump
    (Enhanced DR-DOS points the vector at one)."""
    offset, segment = struct.unpack("<HH", m.memory(0x33 * 4, 4))
    byte = m.memory(segment * 16 + offset, 1)[0]
    if byte == JMP_FAR:
        to_offset, to_segment = struct.unpack("<HH", m.memory(segment * 16 + offset + 1, 4))
        byte = m.memory(to_segment * 16 + to_offset, 1)[0]
    return segment, offset, byte


def pages(m):
    """Pages through THREE and leaves with Esc."""
    screens = [wait_menu(m)]
    for key in (PGDN, PGDN, PGUP):
        m.keys(key)
        screens.append(m.wait_screen(lambda s: s.diff(screens[-1]) != [] and menu_shown(s)))
    m.keys(ESC)
    return screens


def letter(m):
    vector = vector_33(m)
    menu = wait_menu(m)
    m.keys("c")
    return vector, menu


class Keyboard(unittest.TestCase):
    """No mouse driver."""

    @classmethod
    def setUpClass(cls):
        cls.runs, cls.whole = SESSIONS["keyboard"]

    def test_pages_in_catalogue_order_and_kind_colours(self):
        _, screens, _ = self.runs[0]
        for screen, page in zip(screens, [0, 1, 2, 1]):
            with self.subTest(page=page):
                texts, attrs = menu_picture(THREE, page, mouse=False)
                self.assertEqual(screen.rows(20, 1, 62, 22), texts)
                self.assertEqual(screen.attrs(20, 1, 62, 22), attrs)

    def test_closing_puts_back_screen_cursor_and_normal_shape(self):
        for i, (before, _, after) in enumerate(self.runs):
            with self.subTest(run=i):
                self.assertEqual((before.cells, before.cursor, before.cursor_shape),
                                 (PAINTED, PAINT_CURSOR, PAINT_SHAPE))
                self.assertEqual(after.diff(before), [])
                self.assertEqual((after.cursor, after.cursor_shape), (PAINT_CURSOR, NORMAL_CURSOR))

    def test_no_mouse_driver_the_vector_at_an_iret_in_dos(self):
        (segment, offset, byte), menu = self.runs[1][1]
        self.assertNotEqual((segment, offset), (0, 0))
        self.assertEqual(byte, IRET, f"INT 33h at {segment:04X}:{offset:04X}")
        self.assertEqual(menu.rows(20, 1, 62, 22), menu_picture(ONE, mouse=False)[0])

    def test_exit_codes_of_leaving_and_of_the_chosen_program(self):
        self.assertEqual([o.code for o in self.whole.outputs], [0, exit_code(2)])
        self.assertEqual([o.stdout for o in self.whole.outputs], [BANNER, BANNER])


def click_line(row):
    def part(m):
        menu = wait_menu(m)
        m.click("left", 30, row)
        return menu
    return part


def right_click_and_type(m):
    menu = wait_menu(m)
    m.click("right", 30, 2)
    prompt = wait_prompt(m)
    m.keys(*typed(" x "))
    return menu, prompt


def close_box(m):
    menu = wait_menu(m)
    m.click("left", 22, 1)
    return menu


class CuteMouse(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.runs, cls.whole = SESSIONS["mouse"]

    def test_menu_with_the_close_box_and_the_pointer_on_it(self):
        menu = self.runs[0][1]
        texts, attrs = menu_picture(ONE, mouse=True)
        self.assertEqual(menu.rows(20, 1, 62, 22), texts)
        shown = [(c, r) for r in range(1, 23) for c in range(20, 63)
                 if menu.attr(c, r) != attrs[r - 1][c - 20]]
        self.assertEqual(len(shown), 1, "the pointer and nothing else")
        col, row = shown[0]
        self.assertEqual(menu.attr(col, row), pointer_attr(attrs[row - 1][col - 20]))

    def test_left_click_starts_right_click_asks_close_box_leaves(self):
        self.assertEqual([o.code for o in self.whole.outputs], [exit_code(2), 0, 0])
        probes = parse_probes(self.whole.c_files.get("P.TXT"))
        self.assertEqual([(p["PATH"], p["TAIL"], p["ARGS"]) for p in probes],
                         [("D:\\GO\\GO.COM", " x", "1")])

    def test_screen_put_back_after_each(self):
        for i, (before, _, after) in enumerate(self.runs):
            with self.subTest(run=i):
                self.assertEqual(after.cells, PAINTED)
                self.assertEqual((after.cursor, after.cursor_shape), (PAINT_CURSOR, NORMAL_CURSOR))


def fifty_lines():
    """Mode 3 with the 8x8 font, VMODE.EXE's pattern on all 50 rows, then
    KELVO's menu and prompt: the screens and the session."""
    results = []

    def play(m):
        before = m.held()
        menu = wait_menu(m)
        m.keys(ctrl("a"))
        prompt = wait_prompt(m)
        m.keys(*typed(""))
        results.append((before, menu, prompt, m.held()))
    whole = run(["@ECHO OFF", "D:\\T\\VMODE.EXE 3 /8 17 40", "C:\\HOLD.COM",
                 Command("C:\\KELVO.EXE D:\\ONE\\"), "C:\\HOLD.COM"], FILES, play=play)
    return results[0], whole


SESSIONS = {}
MACHINES = {
    "keyboard": lambda: session([("D:\\THREE\\", pages), ("D:\\ONE\\", letter)], False),
    "mouse": lambda: session([("D:\\ONE\\", click_line(4)), ("D:\\GO\\", right_click_and_type),
                              ("D:\\ONE\\", close_box)], True),
    "fifty": fifty_lines,
}


def setUpModule():
    SESSIONS.update(zip(MACHINES, in_parallel(lambda start: start(), MACHINES.values())))


class FiftyLines(unittest.TestCase):
    def test_menu_and_prompt_on_50_rows_and_every_row_put_back(self):
        (before, menu, prompt, after), r = SESSIONS["fifty"]
        self.assertEqual(before.last_row, 49)
        self.assertEqual(menu.rows(20, 1, 62, 22), menu_picture(ONE, mouse=False)[0])
        self.assertEqual(prompt.row(12, 27, 28), "_ ")
        self.assertEqual(after.whole, before.whole)
        self.assertEqual((after.cursor, after.cursor_shape), ((17, 40), NORMAL_CURSOR))
        self.assertEqual(r.outputs[0].code, exit_code(0))

if __name__ == "__main__":
    unittest.main()
