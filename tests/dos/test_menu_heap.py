"""The menu window when the heap cannot give it its 2500-byte screen
buffer, and the argument prompt when it cannot have its 1000 bytes:
found at the exact number of entries that the link map gives, with one
entry fewer opening the menu in the same session."""
import unittest

from dosrun import DosFile
from figures import MENU_BUFFER, PROMPT_BUFFER, RECORD, heap_bytes, many_programs
from harness import ESC, ctrl
from menusession import PAINT_CURSOR, PAINT_SHAPE, Kelvo, session
from texts import BANNER, NO_MEMORY


class HeapExhausted(unittest.TestCase):
    def test_no_room_for_the_window(self):
        entries = (heap_bytes() - MENU_BUFFER) // RECORD + 1
        # Q.EXE is the one entry that P*.* leaves out
        files = many_programs("MANY", entries - 1) + [DosFile("MANY/Q.EXE")]
        (fits, fails), whole = session([Kelvo("D:\\MANY\\P*.*", [ESC]),
                                        Kelvo("D:\\MANY\\")], files)

        self.assertEqual(fits.waits[0].row(1, 20, 23), "╔[■]", f"{entries - 1} entries")
        self.assertEqual(fits.code, 0)

        self.assertEqual(whole.stdout, BANNER + NO_MEMORY)
        self.assertEqual(whole.code, 1)
        self.assertEqual(fails.waits, [])
        self.assertEqual(fails.final.diff(fails.before), [], "nothing drawn")
        self.assertEqual(fails.final.cursor, PAINT_CURSOR)
        self.assertEqual(fails.final.cursor_shape, PAINT_SHAPE, "the cursor not hidden")
        self.assertEqual(fails.final.mouse.shows, fits.final.mouse.shows)

    def test_no_room_for_the_argument_prompt(self):
        # the menu closes before the message, as it closes after Esc
        entries = (heap_bytes() - MENU_BUFFER - PROMPT_BUFFER) // RECORD + 1
        files = many_programs("MANY", entries - 1) + [DosFile("MANY/Q.EXE")]
        (left, fails), whole = session([Kelvo("D:\\MANY\\", [ESC]),
                                        Kelvo("D:\\MANY\\", [ctrl("a")])], files)

        self.assertEqual(whole.stdout, BANNER + NO_MEMORY)
        self.assertEqual(whole.code, 1)
        self.assertEqual(fails.waits[0].row(1, 20, 23), "╔[■]", "the menu was open")
        self.assertEqual(fails.final.diff(fails.before), [], "the screen put back")
        self.assertEqual(fails.final.cursor, PAINT_CURSOR)
        self.assertEqual(fails.final.cursor_shape, left.final.cursor_shape)
        self.assertTrue(fails.final.cursor_visible)
        self.assertEqual(fails.final.mouse.level, left.final.mouse.level, "the pointer hidden")


if __name__ == "__main__":
    unittest.main()
