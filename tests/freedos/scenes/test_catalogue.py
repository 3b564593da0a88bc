"""A few hundred programs among a few thousand files on each kernel: its
own search of a FAT16 directory of 2,000 entries in random order feeds
the catalogue; the pages show the programs in name order, read-only ones
too, and the one chosen on the last page starts.  Hidden and system
programs and a folder named as a program never reach the menu, whatever
the kernel's search returns (OpenDOS's returns hidden and system files
too), and a directory whose only programs are hidden or system has no
matching files."""
import random
import unittest

from fdscenes import menu_shown, wait_menu
from harness import ESC, PGDN
from menusession import Entry, directory, entry_line, menu_picture, program, startable
from qemurun import Command, DosFile, run
from texts import BANNER, NO_FILES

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
                 if e.kind else b"x" * e.size, attrib="r" if i % 7 == 0 else "",
                 date=e.date + " 10:00") for i, e in enumerate(ENTRIES)]
PAGES = PROGRAMS // 20


def unlisted(folder, first, last):
    """Programs that the menu never shows: hidden, system, both, and a
    folder named as a program; first sorts among the first page's
    programs, last after the last one."""
    return [DosFile(f"{folder}/{first}H.COM", program(1, 40), attrib="h"),
            DosFile(f"{folder}/{last}S.EXE", program(2, 40, True), attrib="s"),
            DosFile(f"{folder}/{first}HS.BAT", b"@REM\r\n", attrib="hs"),
            DosFile(f"{folder}/{first}D.COM/X.TXT", b"x")]


# among the shuffled files, where the directory order puts them
for at, f in zip((5, 700, 1300, 1999), unlisted("BIG", "P000", "P599")):
    FILES.insert(at, f)
SMALL = [Entry("ABC.COM", 40), Entry("MID.BAT", 6), Entry("ZED.EXE", 60)]
SMALL_FILES = directory("HS", SMALL) + unlisted("HS", "ABC", "ZED") + unlisted("ONLY", "A", "Z")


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



class HiddenAndSystem(unittest.TestCase):
    def test_menu_lists_only_the_ordinary_programs(self):
        shown = []

        def play(m):
            shown.append(wait_menu(m))
            m.keys(ESC)
        r = run(["@ECHO OFF", Command("C:\\KELVO.EXE D:\\HS\\"), Command("C:\\KELVO.EXE D:\\ONLY\\")],
                SMALL_FILES, play=play)
        texts, attrs = menu_picture(SMALL, mouse=False)
        self.assertEqual(shown[0].rows(20, 1, 62, 22), texts)
        self.assertEqual(shown[0].attrs(20, 1, 62, 22), attrs)
        menu, only = r.outputs
        self.assertEqual((menu.code, menu.stdout), (0, BANNER))
        self.assertEqual((only.code, only.stdout), (2, BANNER + NO_FILES))


if __name__ == "__main__":
    unittest.main()
