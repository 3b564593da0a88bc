"""KELVO.EXE on machines that DOSBox does not show by default: no mouse
driver behind INT 33h, a monochrome adapter, 43 and 50 text rows, and
40-column and graphics modes.  NOMOUSE.EXE and VMODE.EXE
(tests/progs) set the machine up before KELVO runs; VMODE fills the
text screen with a pattern and places the cursor, so that what the menu
must put back is known."""
import os
import unittest

from dosrun import BUILD, KELVO_EXE, DosFile, built, run_kelvo
from harness import ENTER, ctrl
from menusession import ONE, directory, exit_code, menu_picture
from texts import (BANNER, DIALOG_ANSWERS, DIALOG_TOP_ROW, NO_FILES, NO_TEXT_SCREEN, PROMPT_TITLE,
                   USAGE)

PICTURES = os.environ.get("KELVO_PICTURES") or os.path.join(BUILD, "pictures")
MONO_NORMAL_CURSOR, COLOUR_NORMAL_CURSOR = 0x0B0C, 0x0607

TOOLS = [DosFile("T/NOMOUSE.EXE", built("NOMOUSE.EXE")),
         DosFile("T/VMODE.EXE", built("VMODE.EXE"))]
FILES = directory("ONE", ONE) + TOOLS


def vmode(args):
    return ["@ECHO OFF", f"D:\\T\\VMODE.EXE {args}"]


def split(run):
    """The screen VMODE.EXE left, and the snapshots of KELVO's own run."""
    first = run.snapshots[0]
    assert first.reason == "exit" and first.trigger[1] == 0x4C00, "VMODE.EXE ran first"
    return first, run.snapshots[1:]


def picture(snapshot, name):
    """A PNG of the screen for people to look at, in the pictures folder."""
    os.makedirs(PICTURES, exist_ok=True)
    snapshot.png(os.path.join(PICTURES, name))


def prompt_rows(field):
    return ["║ " + PROMPT_TITLE + " " * 26 + "║", "║ " + (field + "_").ljust(40) + " ║"]


class NoMouseDriver(unittest.TestCase):
    def test_an_empty_vector_leaves_the_keyboard_and_no_hang(self):
        # a call through 0000:0000 runs the vector table as code: a hang
        for how in ("", " IRET"):
            with self.subTest(vector=how or "null"):
                run = run_kelvo("D:\\ONE\\", FILES, before=[f"D:\\T\\NOMOUSE.EXE{how}"],
                                events=[ctrl("c"), "ab", ENTER], timeout=20)
                texts, attrs = menu_picture(ONE, mouse=False)
                self.assertEqual(run.waits[0].rows(20, 1, 62, 22), texts)
                self.assertEqual(run.waits[0].attrs(20, 1, 62, 22), attrs)
                self.assertEqual(run.waits[3].rows(25, 11, 68, 12), prompt_rows("ab"))
                self.assertEqual(run.code, exit_code(2), "ARC.COM started")
                self.assertEqual(run.stdout, BANNER)


class Monochrome(unittest.TestCase):
    """machine=hercules: mode 7, text at B000h."""

    def test_menu_and_prompt_show_and_the_screen_comes_back(self):
        run = run_kelvo("D:\\ONE\\", FILES, before=vmode("7 5 24"),
                        events=[ctrl("c"), "ab", ENTER], machine="hercules", timeout=20)
        before, own = split(run)
        menu, prompt = run.waits[0], run.waits[3]
        self.assertEqual(menu.video_mode, 7)
        texts, attrs = menu_picture(ONE, mouse=True)
        self.assertEqual(menu.rows(20, 1, 62, 22), texts)
        self.assertEqual(menu.attrs(20, 1, 62, 22), attrs)
        self.assertEqual(prompt.rows(25, 11, 68, 12), prompt_rows("ab"))
        start = [s for s in own if s.reason == "exec"]
        self.assertEqual(len(start), 1, "ARC.COM started once")
        self.assertTrue(start[0].same(before), start[0].diff(before))
        self.assertEqual(start[0].cursor, (5, 24))
        self.assertEqual(start[0].cursor_shape, MONO_NORMAL_CURSOR, "the underline of 14 lines")
        self.assertEqual(run.code, exit_code(2))
        picture(menu, "hercules-menu.png")
        picture(prompt, "hercules-prompt.png")

    def test_colour_dialog_shows_and_rewrites(self):
        run = run_kelvo("/cfg", [DosFile("KELVO.EXE", built(KELVO_EXE))] + TOOLS,
                        before=vmode("7 1 13"), events=DIALOG_ANSWERS, machine="hercules",
                        timeout=20)
        before, own = split(run)
        dialog = run.waits[-1]
        self.assertEqual(dialog.row(1, 20, 70), DIALOG_TOP_ROW)
        self.assertEqual(dialog.row(6, 23, 50), "Exe color (0-14) ? 11 (test)")
        self.assertEqual([s.reason for s in own].count("exec"), 1, "the copy ran")
        self.assertTrue(run.final.same(before))
        self.assertEqual(run.final.cursor, (1, 13))
        self.assertEqual(run.code, 0)
        picture(dialog, "hercules-dialog.png")


class TallTextScreens(unittest.TestCase):
    """Mode 3 with the 8x8 font: 50 rows on VGA, 43 on EGA."""

    def test_cursor_and_screen_put_back_exactly(self):
        for machine, rows, (col, row) in [("svga_s3", 50, (17, 40)), ("ega", 43, (80, 43))]:
            with self.subTest(machine=machine):
                run = run_kelvo("D:\\ONE\\", FILES, before=vmode(f"3 /8 {col} {row}"),
                                events=[ctrl("a"), ENTER], machine=machine, timeout=20)
                before, own = split(run)
                self.assertEqual(before.last_row, rows - 1)
                self.assertEqual(run.waits[0].rows(20, 1, 62, 22), menu_picture(ONE)[0])
                self.assertEqual(run.final.cursor, (col, row))
                self.assertEqual(run.final.cursor_shape, COLOUR_NORMAL_CURSOR)
                self.assertTrue(run.final.same(before), run.final.diff(before))
                self.assertEqual(run.code, exit_code(0))


class NarrowAndGraphicsModes(unittest.TestCase):
    def test_refused_before_anything_is_drawn(self):
        # mode 1: 40 columns; 4: CGA graphics; 19: VGA 320x200
        for mode in (1, 4, 19):
            with self.subTest(mode=mode):
                run = run_kelvo("D:\\ONE\\", FILES, before=vmode(mode), events=[], timeout=20)
                before, own = split(run)
                self.assertEqual(run.stdout, BANNER + NO_TEXT_SCREEN)
                self.assertEqual(run.code, 1)
                self.assertEqual([s.reason for s in own], ["exit"], "no wait for a key")
                self.assertEqual(own[0].cells, before.cells)
                self.assertEqual(own[0].cursor, before.cursor)

    def test_what_needs_no_screen_still_works(self):
        cases = [("/h", 0, USAGE), ("D:\\NONE\\", 2, BANNER + NO_FILES)]
        for args, code, start in cases:
            with self.subTest(args=args):
                r = run_kelvo(args, FILES, before=vmode(1))
                self.assertTrue(r.stdout.startswith(start), r.stdout)
                self.assertEqual(r.code, code)

    def test_cfg_refused_before_any_file_is_touched(self):
        exe = built(KELVO_EXE)
        r = run_kelvo("/cfg", [DosFile("KELVO.EXE", exe)], before=["C:\\VMODE.EXE 1"],
                      programs=["VMODE.EXE"])
        self.assertEqual(r.stdout, NO_TEXT_SCREEN)
        self.assertEqual(r.code, 1)
        self.assertEqual(r.d_files, {"KELVO.EXE": exe}, "no KELVO.NEW")


if __name__ == "__main__":
    unittest.main()
