"""The menu window on the real screen with a mouse: its pages, the
click regions and what closing puts back, cell by cell and attribute by
attribute.  One DOSBox session of six runs (menusession.py)."""
import unittest

from harness import ENTER, PGDN, PGUP, BACKSPACE, TAB, Press, ctrl
from menusession import (ONE, PAINT_CURSOR, PAINTED, THREE, TWO, Kelvo, directory,
                         exit_code, menu_picture, session)
from texts import PROMPT_TITLE


def left(col, row):
    return Press("left", col, row)


def right(col, row):
    return Press("right", col, row)


RUNS = [
    # one page: paging keys and clicks on row 22, clicks beside every
    # region, right clicks off the entry lines; then a lower-case letter
    Kelvo("D:\\ONE\\", [PGDN, PGUP, left(25, 22), left(35, 22), left(45, 22), left(46, 22),
                        left(22, 2), left(58, 2), left(22, 21), left(58, 21),
                        left(21, 1), left(23, 1), left(40, 1), left(62, 1),
                        left(40, 23), left(23, 25),
                        right(22, 1), right(35, 22), right(22, 10), right(58, 10),
                        right(40, 23), "c"]),
    # left and right waiting together: the left press on line T wins
    Kelvo("D:\\ONE\\", [(left(57, 21), right(23, 2))]),
    # a left press off every region is dropped and the right one is taken
    Kelvo("D:\\ONE\\", [(left(22, 2), right(57, 2)), ENTER]),
    Kelvo("D:\\ONE\\", [right(23, 21), ENTER]),
    # the last page's missing lines, by key, Ctrl code and click; then
    # letters past T on the first page; then a key and a click together
    Kelvo("D:\\TWO\\", [PGDN, "B", "t", ctrl("b"), ctrl("t"), ENTER, BACKSPACE, TAB,
                        left(23, 3), right(23, 3), PGDN, PGUP, "u", ctrl("u"),
                        (PGDN, left(23, 2))]),
    # the edges of the paging regions, two clicks between polls, the close box
    Kelvo("D:\\THREE\\", [left(32, 22), left(44, 22), left(23, 22), left(22, 22), left(31, 22),
                          left(47, 22), left(30, 22), left(46, 22), left(45, 22),
                          (left(35, 22), left(35, 22)), right(35, 22), PGDN, left(22, 1)]),
]
THREE_PAGES = [0, 1, 2, 1, 1, 1, 1, 0, 1, 0, 1, 1, 2]


class MouseMenu(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        files = directory("ONE", ONE) + directory("TWO", TWO) + directory("THREE", THREE)
        cls.runs, cls.whole = session(RUNS, files)

    def assertPicture(self, snap, entries, page, msg=None):
        texts, attrs = menu_picture(entries, page)
        self.assertEqual(snap.rows(20, 1, 62, 22), texts, msg)
        self.assertEqual(snap.attrs(20, 1, 62, 22), attrs, msg)

    def test_one_page_in_catalogue_order_and_kind_colours(self):
        shown = self.runs[0]
        first = shown.waits[0]
        self.assertPicture(first, ONE, 0)
        self.assertEqual(first.row(2, 23, 57), "A  100%.EXE        123456  01/01/00")
        self.assertEqual(first.row(7, 23, 57), "F  DEMO%S.COM          31  17/08/92")
        changed = first.diff(shown.before)
        self.assertTrue(all(20 <= c <= 62 and r <= 22 for c, r in changed),
                        "cells outside the window changed")
        self.assertFalse(first.cursor_visible)
        self.assertEqual(first.mouse.level, 0, "the pointer shows while the menu waits")

    def test_one_page_ignores_paging_and_stray_clicks(self):
        waits = self.runs[0].waits
        for k, snap in enumerate(waits[1:], 1):
            with self.subTest(step=RUNS[0].events[k - 1]):
                self.assertEqual(snap.diff(waits[0]), [])

    def test_what_each_run_chose(self):
        # run, exit code (the chosen program's), whether the prompt showed
        cases = [(0, exit_code(2), False), (1, exit_code(19), False), (2, exit_code(0), True),
                 (3, exit_code(19), True), (4, exit_code(20), False), (5, 0, False)]
        for run, code, prompted in cases:
            with self.subTest(run=run):
                shown = self.runs[run]
                self.assertEqual(shown.code, code)
                self.assertEqual(shown.closed.reason, "exec" if code else "exit")
                asked = [w.row(11, 27, 41) == PROMPT_TITLE for w in shown.waits]
                self.assertEqual(asked[-1:], [prompted])
                self.assertEqual(sum(asked), int(prompted))
        self.assertEqual(self.whole.code, 0)

    def test_closing_puts_back_screen_cursor_and_normal_shape(self):
        for i, shown in enumerate(self.runs):
            with self.subTest(run=i):
                self.assertEqual(shown.before.cells, PAINTED)
                self.assertEqual(shown.before.cursor_shape, 0x0007)
                self.assertEqual(shown.closed.diff(shown.before), [])
                self.assertEqual(shown.closed.cursor, PAINT_CURSOR)
                self.assertEqual(shown.closed.cursor_shape, 0x0607)
                self.assertLess(shown.closed.mouse.level, 0, "the pointer is hidden")

    def test_two_pages_and_the_missing_lines_of_the_last(self):
        waits = self.runs[4].waits
        self.assertPicture(waits[0], TWO, 0)
        self.assertPicture(waits[1], TWO, 1)
        self.assertEqual(waits[1].row(22, 20, 62), "╚═╣ Pageup |          ╠═╣↑↓╠═╣ Page :  2 ╠╝")
        for k in range(2, 12):
            with self.subTest(step=RUNS[4].events[k - 1]):
                self.assertEqual(waits[k].diff(waits[1]), [])
        for k in range(12, 15):
            with self.subTest(step=RUNS[4].events[k - 1]):
                self.assertEqual(waits[k].diff(waits[0]), [])

    def test_three_pages_by_the_edges_of_the_click_regions(self):
        waits = self.runs[5].waits
        self.assertEqual(len(waits), len(THREE_PAGES))
        for k, (snap, page) in enumerate(zip(waits, THREE_PAGES)):
            with self.subTest(after=RUNS[5].events[k - 1] if k else None):
                self.assertPicture(snap, THREE, page)
                self.assertEqual(snap.mouse.level, 0)
        self.assertEqual(waits[1].row(22, 20, 62), "╚═╣ Pageup | Pagedown ╠═╣↑↓╠═╣ Page :  2 ╠╝")
        self.assertEqual(waits[1].row(21, 23, 57), "T  Q39.BAT             79  17/08/92")


if __name__ == "__main__":
    unittest.main()
