"""The screen toolkit on the real screen, through TOOLKIT.EXE.

TOOLKIT's "dump" prints video memory before a window opens, while it is
open and after it is closed; these tests read the cells from that.
"""
import os
import tempfile
import unittest
from dosrun import BUILD, run_program

TOOLKIT = os.path.join(BUILD, "TOOLKIT.EXE")
PATCHED = tempfile.TemporaryDirectory(prefix="kelvo-patched-")
TL, TR, BL, BR, H, V = "╔", "╗", "╚", "╝", "═", "║"


class Screen:
    def __init__(self, header, rows):
        words = header.split()
        self.cursor = (int(words[2]), int(words[3]))
        self.shape = int(words[5], 16)
        self.rows = [bytes.fromhex(r) for r in rows]

    def ch(self, x, y):
        return bytes([self.rows[y - 1][(x - 1) * 2]]).decode("cp437")

    def attr(self, x, y):
        return self.rows[y - 1][(x - 1) * 2 + 1]

    def text(self, y, left, right):
        return "".join(self.ch(x, y) for x in range(left, right + 1))


def screens(stdout):
    """The screens a dumping TOOLKIT printed, by label."""
    found, rows = {}, {}
    for line in stdout.replace("\a", "").splitlines():
        words = line.split()
        if len(words) == 4 and words[1] == "row":
            rows.setdefault(words[0], []).append(words[3])
        elif len(words) == 8 and words[1] == "cursor":
            found[words[0]] = line
    return {label: Screen(found[label], rows[label]) for label in found}


def run_toolkit(args, keys=b"\r", exe=TOOLKIT):
    r = run_program(exe, args + " dump", stdin=keys)
    return r, screens(r.stdout)


def patched(offset, value):
    """A copy of TOOLKIT.EXE with one byte of its configuration block changed."""
    with open(TOOLKIT, "rb") as f:
        data = bytearray(f.read())
    data[data.index(b"INFO") + offset] = value
    path = os.path.join(PATCHED.name, f"TK{offset}_{value}.EXE")
    with open(path, "wb") as f:
        f.write(data)
    return path


class Windows(unittest.TestCase):
    def check_restored(self, s):
        self.assertNotEqual(s["open"].shape & 0x2000, 0, "cursor shown while open")
        self.assertEqual(s["after"].shape, 0x0607)
        self.assertEqual(s["after"].rows, s["before"].rows)
        self.assertEqual(s["after"].cursor, s["before"].cursor)

    def test_square_filled_window_in_configured_colours(self):
        for exe, attr in [(TOOLKIT, 0x17), (patched(9, 4), 0x47), (patched(9, 8), 0x07),
                          (patched(8, 15), 0x1F)]:
            with self.subTest(exe=os.path.basename(exe)):
                r, s = run_toolkit("style 2", exe=exe)
                self.assertEqual(r.code, 0)
                o, b = s["open"], s["before"]
                self.assertEqual(o.text(1, 20, 62), TL + H * 41 + TR)
                self.assertEqual(o.text(22, 20, 62), BL + H * 41 + BR)
                for y in range(2, 22):
                    self.assertEqual(o.text(y, 20, 62), V + " " * 41 + V)
                self.assertEqual({o.attr(x, y) for x in range(20, 63) for y in range(1, 23)},
                                 {attr})
                for x, y in [(19, 1), (63, 1), (19, 22), (63, 22), (20, 23), (1, 1)]:
                    self.assertEqual((o.ch(x, y), o.attr(x, y)), (b.ch(x, y), b.attr(x, y)))
                self.check_restored(s)

    def test_notched_filled_window_leaves_the_corner_cells(self):
        r, s = run_toolkit("style 3")
        o, b = s["open"], s["before"]
        self.assertEqual(o.text(1, 21, 69), TL + H * 47 + TR)
        self.assertEqual(o.text(2, 20, 70), TL + BR + " " * 47 + BL + TR)
        self.assertEqual(o.text(3, 20, 70), V + " " * 49 + V)
        self.assertEqual(o.text(11, 20, 70), BL + TR + " " * 47 + TL + BR)
        self.assertEqual(o.text(12, 21, 69), BL + H * 47 + BR)
        for x, y in [(20, 1), (70, 1), (20, 12), (70, 12)]:
            self.assertEqual((o.ch(x, y), o.attr(x, y)), (b.ch(x, y), b.attr(x, y)))
        self.assertEqual(o.attr(21, 2), 0x17)
        self.check_restored(s)

    def test_open_frames_keep_their_zoom_steps(self):
        r, s = run_toolkit("style 0")
        o = s["open"]
        steps = [(38, 9, 44, 13), (36, 8, 46, 14), (34, 7, 48, 15), (32, 6, 50, 16),
                 (30, 5, 52, 17), (28, 4, 54, 18), (26, 3, 56, 19), (24, 2, 58, 20),
                 (20, 1, 62, 22)]
        for left, top, right, bottom in steps:
            self.assertEqual(o.text(top, left, right), TL + H * (right - left - 1) + TR)
            self.assertEqual(o.text(bottom, left, right), BL + H * (right - left - 1) + BR)
            self.assertEqual(o.attr(left, top), 0x0E)
        self.assertEqual(o.text(11, 39, 43), s["before"].text(11, 39, 43))
        self.check_restored(s)

    def test_notched_frame_and_fill(self):
        r, s = run_toolkit("style 1")
        o = s["open"]
        self.assertEqual(o.text(10, 26, 67), TL + H * 40 + TR)
        self.assertEqual(o.text(11, 25, 26), TL + BR)
        self.assertEqual(o.text(13, 67, 68), TL + BR)
        self.assertEqual(o.attr(26, 10), 0x0A)
        self.check_restored(s)

        r, s = run_toolkit("style 6")
        o = s["open"]
        self.assertEqual({(o.ch(x, y), o.attr(x, y)) for x in range(10, 31) for y in range(5, 11)},
                         {(" ", 0x2F)})
        self.assertEqual(o.text(4, 10, 30), s["before"].text(4, 10, 30))
        self.check_restored(s)

    def test_styles_without_drawing(self):
        for style in (4, 5, 9):
            with self.subTest(style=style):
                r, s = run_toolkit(f"style {style}")
                self.assertEqual(s["open"].rows, s["before"].rows)
                self.check_restored(s)

    def test_palette(self):
        r, s = run_toolkit("palette")
        o = s["open"]
        for c in range(16):
            self.assertEqual(o.attr(26, 4 + c), c or 0x70)
            self.assertEqual(o.ch(26, 4 + c), "█")
        self.check_restored(s)


class Cursor(unittest.TestCase):
    def test_cursor_is_the_bios_cursor_wherever_it_shows(self):
        r, s = run_toolkit("cursor")
        o = s["open"]
        self.assertEqual(o.text(5, 10, 13), "abXc", "DOS prints at the console's cursor")
        self.assertIn("after DOS 13 5; waiting at 30 7\n", r.stdout)
        self.assertEqual(o.cursor, (30, 7))
        Windows.check_restored(self, s)


    def test_text_wraps_scrolls_and_steps_back(self):
        r, s = run_toolkit("text")
        o = s["open"]
        self.assertIn("text 4 8 5 at 4 25\n", r.stdout)
        # one row up since the scroll at the end
        self.assertEqual(o.text(2, 78, 80) + o.text(3, 1, 1), "abcd")
        self.assertEqual([o.rows[4][x * 2] for x in range(5)], [ord("x"), 1, ord("y"), 7, 0xdb])
        self.assertEqual(o.text(24, 79, 80) + o.text(25, 1, 3), "12345")
        self.assertEqual(o.text(25, 4, 80), " " * 77)
        self.assertEqual(o.attr(3, 25), 0x07)
        Windows.check_restored(self, s)


class InputField(unittest.TestCase):
    def test_keys(self):
        cases = [
            # keys, max_length, result, row 12 from column 27, bells
            (b"ab\bc\r", 39, "ac", "ac  ", 0),
            (b"\r", 39, "", "  ", 0),
            (b"\b\bx\r", 39, "x", "x  ", 0),
            (b"abc\bd\r", 2, "ad", "ad  ", 1),
            (b"a\x00Kb\x1b\r", 39, "ab", "ab  ", 0),
            (b"xy\r", 0, "", "  ", 2),
        ]
        for keys, max_length, result, shown, bells in cases:
            with self.subTest(keys=keys, max_length=max_length):
                r, s = run_toolkit(f"input {max_length}", keys + b"q")
                self.assertEqual(r.code, 0)
                self.assertIn(f"line [{result}]\n", r.stdout)
                self.assertEqual(r.stdout.count("\a"), bells)
                i = s["input"]
                self.assertEqual(i.text(12, 27, 26 + len(shown)), shown)
                self.assertEqual(i.cursor, (28 + len(result), 12))
                self.assertEqual(i.attr(27, 12), 0x17)


if __name__ == "__main__":
    unittest.main()
