"""A few hundred programs among a few thousand files on FreeDOS: FreeDOS's
own search of a FAT16 directory of 2,000 entries in random order feeds
the catalogue; the pages show the programs in name order, and the one
chosen on the last page starts."""
import random
import unittest

from fdscenes import menu_shown, wait_menu
from harness import PGDN
from menusession import Entry, entry_line, menu_picture, program, startable
from qemurun import Command, DosFile, run

PROGRAMS, OTHERS = 600, 1400


def entries():
    """The programs and the other files, in a random directory order."""
    found = [Entry(f"P{i:03d}.{'COM' if i % 3 else 'EXE'}", 40 + i % 50) for i in range(PROGRAMS)]
    found += [Entry(f"D{i:04d}.TXT", 1 + i % 7) for i in range(OTHERS)]
    random.Random(16).shuffle(found)
    return found


def exit_code(ordinal):
    return ordinal % 256


ENTRIES = entries()
ORDINAL = {e.name: i for i, e in enumerate(startable(ENTRIES))}
FILES = [DosFile(f"BIG/{e.name}", program(exit_code(ORDINAL[e.name]), e.size, e.name.endswith("EXE"))
                 if e.kind else b"x" * e.size, date=e.date + " 10:00") for e in ENTRIES]
PAGES = PROGRAMS // 20


class ManyFiles(unittest.TestCase):
    def test_pages_in_name_order_and_the_last_page_starts(self):
        shown = []

        def play(m):
            shown.append(wait_menu(m))
            for _ in range(PAGES - 1):
                m.keys(PGDN)
            last_first = entry_line("A", startable(ENTRIES)[-20])
            shown.append(m.wait_screen(lambda s: menu_shown(s) and s.row(2, 23, 57) == last_first,
                                       what="last page"))
            m.keys("k")
        r = run(["@ECHO OFF", Command("C:\\KELVO.EXE D:\\BIG\\")], FILES, play=play)
        first, last = shown
        for screen, page in [(first, 0), (last, PAGES - 1)]:
            with self.subTest(page=page):
                texts, attrs = menu_picture(ENTRIES, page, mouse=False)
                self.assertEqual(screen.rows(20, 1, 62, 22), texts)
                self.assertEqual(screen.attrs(20, 1, 62, 22), attrs)
        self.assertEqual(r.code, exit_code(PROGRAMS - 20 + 10))


if __name__ == "__main__":
    unittest.main()
