"""The command line and the directory search on the real KELVO.EXE."""
import os
import shutil
import tempfile
import unittest

from dosrun import DosFile, run_kelvo
from harness import ESC
from texts import BANNER, NO_FILES, NO_START, TOO_LONG, USAGE

PROGRAMS = [DosFile("GO.EXE", b"MZ"), DosFile("RUN.BAT", b"@echo off\r\n"),
            DosFile("README.TXT", b"hi")]


class Usage(unittest.TestCase):
    def test_help_and_two_arguments_print_usage(self):
        for args in ["/h", "/H", "/?", "a b", "/cfg x"]:
            with self.subTest(args=args):
                r = run_kelvo(args, PROGRAMS)
                self.assertEqual(r.code, 0)
                self.assertEqual(r.stdout, USAGE)

    def test_output_is_a_dos_text_file(self):
        r = run_kelvo("/h", PROGRAMS)
        lines = r.stdout_bytes.split(b"\r\n")
        self.assertEqual(len(lines), 16)
        self.assertNotIn(b"\n", b"".join(lines))


class Search(unittest.TestCase):
    def test_ends_with_code_2_when_nothing_usable(self):
        cases = [
            ("", [], NO_FILES),
            ("", [DosFile("README.TXT"), DosFile("GAME.DAT")], NO_START),
            ("C:\\DOS", [DosFile("DOS/GO.EXE")], NO_FILES),
            ("/help", PROGRAMS, NO_FILES),
            ("/??", PROGRAMS, NO_FILES),
            ("*.BAT", [DosFile("GO.EXE")], NO_FILES),
            ("", [DosFile("HID.EXE", attrib="h"), DosFile("SYS.COM", attrib="s")], NO_FILES),
        ]
        for args, files, tail in cases:
            with self.subTest(args=args, files=[f.name for f in files]):
                r = run_kelvo(args, files)
                self.assertEqual(r.stdout, BANNER + tail)
                self.assertEqual(r.code, 2)

    def test_finds_programs_in_the_named_place(self):
        # Esc waits on standard input: the menu opens and closes at once.
        dos_dir = [DosFile("DOS/GO.EXE"), DosFile("DOS/SUB/X.TXT"), DosFile("TOP.COM")]
        cases = [
            ("", "D:\\", PROGRAMS),
            ("*.BAT", "D:\\", PROGRAMS),
            ("GO.BAT", "D:\\", [DosFile("GO.BAT")]),
            ("*", "D:\\", [DosFile("GO.COM")]),
            ("D:\\DOS\\", "D:\\", dos_dir),
            ("..", "D:\\DOS", dos_dir),
            ("D:\\DOS\\SUB\\..", "D:\\", dos_dir),
            ("", "D:\\", [DosFile("RO.EXE", attrib="r"), DosFile("AR.COM", attrib="a"),
                          DosFile("HID.EXE", attrib="h")]),
        ]
        for args, cwd, files in cases:
            with self.subTest(args=args, cwd=cwd):
                r = run_kelvo(args, files, cwd=cwd, stdin=b"\x1b")
                self.assertEqual(r.stdout, BANNER)
                self.assertEqual(r.code, 0)

    def test_a_bare_name_without_extension_is_no_program(self):
        r = run_kelvo("*", [DosFile("GO")])
        self.assertEqual(r.code, 2)
        self.assertEqual(r.stdout, BANNER + NO_START)

    def test_long_argument_is_searched_whole(self):
        arg = "D:\\" + "A" * 97
        r = run_kelvo(arg, PROGRAMS)
        self.assertEqual(r.stdout, BANNER + NO_FILES)
        self.assertEqual(r.code, 2)

    def test_directory_part_over_65_characters_is_refused(self):
        # fnsplit would cut it, and the launch start a program elsewhere:
        # .\ thirty-three times and SUB\ would start D:\GO.EXE, not SUB's
        files = [DosFile("GO.EXE", b"MZ"), DosFile("SUB/GO.EXE", b"MZ")]
        for args in [".\\" * 33 + "SUB\\", "D:" + ".\\" * 31 + "SUB\\*.EXE"]:
            with self.subTest(length=len(args)):
                r = run_kelvo(args, files)
                self.assertEqual(r.stdout, BANNER + TOO_LONG)
                self.assertEqual(r.code, 2)


class Sizes(unittest.TestCase):
    def test_sizes_of_2_gb_and_more_show_unsigned(self):
        # sparse files in a mounted folder: DOS reports their 32-bit sizes
        folder = tempfile.mkdtemp(prefix="kelvo-big-")
        try:
            sizes = {"A.EXE": 2**31 - 1, "B.EXE": 2**31, "C.COM": 3000000000, "D.COM": 2**32 - 1}
            for name, size in sizes.items():
                with open(os.path.join(folder, name), "wb") as f:
                    f.truncate(size)
            r = run_kelvo("", [], before=[f"mount e \"{folder}\"", "E:"], events=[ESC],
                          mouse=False)
        finally:
            shutil.rmtree(folder)
        shown = [r.waits[0].row(row, 23, 50) for row in range(2, 6)]
        self.assertEqual(shown, [f"{chr(65 + i)}  {name:<14} {size:>10}"
                                 for i, (name, size) in enumerate(sizes.items())])


if __name__ == "__main__":
    unittest.main()
