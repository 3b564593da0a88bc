"""A directory one program too big: memory runs out while searching,
before the menu window takes its 2500-byte screen buffer, so nothing is
drawn.  Found at the exact number of entries that the link map and the
free blocks of DOS give (BENCH A, under the screen driver with the
session's script, whose length sets what the driver holds), with one
entry fewer opening the menu, and its argument prompt, in the same
session."""
import unittest

from dosrun import Command, DosFile, run
from figures import capacity, many_programs
from harness import ENTER, ESC, ctrl
from menusession import PAINT_CURSOR, PAINT_FILE, PAINT_SHAPE, Kelvo, session
from texts import BANNER, NO_MEMORY, PROMPT_TITLE

BIG_DISK = dict(kilobytes=2880, cluster_sectors=1, fat=16, timeout=300)


def programs_that_fit(events):
    """What the catalogue holds when the session's last KELVO runs."""
    probe = run(["D:\\T\\PAINT.COM", Command("C:\\BENCH.EXE A")], [PAINT_FILE], events=events,
                programs=["BENCH.EXE"])
    return capacity(probe.stdout)


class MemoryExhausted(unittest.TestCase):
    def test_no_room_for_the_window(self):
        entries = programs_that_fit([ESC]) + 1
        # Q.EXE is the one entry that P*.* leaves out
        files = many_programs("MANY", entries - 1) + [DosFile("MANY/Q.EXE")]
        (fits, fails), whole = session([Kelvo("D:\\MANY\\P*.*", [ESC]),
                                        Kelvo("D:\\MANY\\")], files, **BIG_DISK)

        self.assertEqual(fits.waits[0].row(1, 20, 23), "╔[■]", f"{entries - 1} entries")
        self.assertEqual(fits.code, 0)

        self.assertEqual(whole.stdout, BANNER + NO_MEMORY)
        self.assertEqual(whole.code, 1)
        self.assertEqual(fails.waits, [])
        self.assertEqual(fails.final.diff(fails.before), [], "nothing drawn")
        self.assertEqual(fails.final.cursor, PAINT_CURSOR)
        self.assertEqual(fails.final.cursor_shape, PAINT_SHAPE, "the cursor not hidden")
        self.assertEqual(fails.final.mouse.shows, fits.final.mouse.shows)

    def test_a_menu_that_fits_has_room_for_the_prompt(self):
        # the search keeps the prompt's buffer free, so the largest
        # directory that shows its menu still opens the prompt
        entries = programs_that_fit([ctrl("a"), ENTER])
        (shown,), whole = session([Kelvo("D:\\MANY\\", [ctrl("a"), ENTER])],
                                  many_programs("MANY", entries), **BIG_DISK)

        self.assertEqual(shown.waits[1].row(11, 27, 41), PROMPT_TITLE, f"{entries} entries")
        self.assertNotIn(NO_MEMORY, whole.stdout)
        self.assertNotEqual(shown.code, 1)


if __name__ == "__main__":
    unittest.main()
