"""The release zips of tools/release: what they hold, their DOS text
files, their reproducibility, and the program unpacked from them onto a
fresh FAT image and run in DOSBox."""
import io
import os
import re
import subprocess
import tarfile
import tempfile
import unittest
import zipfile

import dosrun

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
BUILD = os.environ.get("KELVO_BUILD", os.path.join(ROOT, "build"))
ESC, ENTER = 27, 13

PLAIN_FILES = ["CHANGES.TXT", "FILE_ID.DIZ", "KELVO.EXE", "KELVO.TXT", "LICENSE.TXT"]
PACKAGE_FILES = ["APPINFO/KELVO.LSM", "BIN/KELVO.EXE", "DOC/KELVO/CHANGES.TXT",
                 "DOC/KELVO/KELVO.TXT", "DOC/KELVO/LICENSE.TXT", "SOURCE/KELVO/SOURCES.ZIP"]
# DOS text files, and the file of the tree each one is made from
TEXTS = [
    ("KELVO20.ZIP", "KELVO.TXT", "docs/KELVO.TXT"),
    ("KELVO20.ZIP", "CHANGES.TXT", "docs/CHANGES.TXT"),
    ("KELVO20.ZIP", "FILE_ID.DIZ", "docs/FILE_ID.DIZ"),
    ("KELVO20.ZIP", "LICENSE.TXT", "LICENSE"),
    ("KELVO.ZIP", "DOC/KELVO/KELVO.TXT", "docs/KELVO.TXT"),
    ("KELVO.ZIP", "DOC/KELVO/CHANGES.TXT", "docs/CHANGES.TXT"),
    ("KELVO.ZIP", "DOC/KELVO/LICENSE.TXT", "LICENSE"),
    ("KELVO.ZIP", "APPINFO/KELVO.LSM", None),
]
LSM_FIELDS = ["Title", "Version", "Entered-date", "Description", "Summary", "Keywords",
              "Author", "Maintained-by", "Platforms", "Copying-policy"]
DOS_NAME = re.compile(r"[A-Z0-9_~!#$%&'()@^{}-]{1,8}(\.[A-Z0-9_~!#$%&'()@^{}-]{1,3})?")


def dos_session(files, lines, events, exe, args):
    """Runs the autoexec lines under the screen driver on a fresh FAT image
    of files (DOS path: (bytes, "YYYY-MM-DD HH:MM")), then exe as
    C:\\KELVO.EXE with args where the lines left off.  Returns the
    snapshots, the last run's standard output and its exit code.  The one
    use of the DOSBox helper modules here."""
    dos_files = [dosrun.DosFile(name, data, date=date)
                 for name, (data, date) in files.items()]
    with open(exe, "rb") as f:
        kelvo = f.read()
    run = dosrun.run_kelvo(args, dos_files, before=lines, events=events,
                           c_files={"KELVO.EXE": kelvo}, timeout=60)
    return run.snapshots, run.stdout, run.code


def release(folder, zone="UTC", umask=0o022):
    """The two zips that tools/release writes into folder."""
    subprocess.run([os.path.join(ROOT, "tools", "release"), folder], check=True,
                   env=dict(os.environ, KELVO_BUILD=BUILD, TZ=zone),
                   preexec_fn=lambda: os.umask(umask),
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    zips = {}
    for name in ("KELVO20.ZIP", "KELVO.ZIP"):
        with open(os.path.join(folder, name), "rb") as f:
            zips[name] = f.read()
    return zips


def unpacked(data):
    """The files of a zip (directories left out): name to (bytes, date)."""
    with zipfile.ZipFile(io.BytesIO(data)) as z:
        return {i.filename: (z.read(i), "%04d-%02d-%02d %02d:%02d" % i.date_time[:5])
                for i in z.infolist() if not i.is_dir()}


def setUpModule():
    global ZIPS, AGAIN
    with tempfile.TemporaryDirectory() as first, tempfile.TemporaryDirectory() as second:
        ZIPS = release(first)
        # another zone and umask must not show in the bytes
        AGAIN = release(second, "America/New_York", 0o077)


class ReleaseFiles(unittest.TestCase):
    def test_two_builds_are_byte_identical(self):
        for name in ZIPS:
            self.assertEqual(ZIPS[name], AGAIN[name], name)

    def test_plain_zip_holds_five_deflated_dos_files(self):
        with zipfile.ZipFile(io.BytesIO(ZIPS["KELVO20.ZIP"])) as z:
            infos = z.infolist()
        self.assertEqual(sorted(i.filename for i in infos), PLAIN_FILES)
        for i in infos:
            self.assertEqual(i.compress_type, zipfile.ZIP_DEFLATED, i.filename)
            self.assertEqual(i.create_system, 0, f"{i.filename}: not made with DOS attributes")

    def test_package_layout_and_dos_names(self):
        with zipfile.ZipFile(io.BytesIO(ZIPS["KELVO.ZIP"])) as z:
            infos = z.infolist()
        self.assertEqual(sorted(i.filename for i in infos if not i.is_dir()), PACKAGE_FILES)
        for i in infos:
            for part in i.filename.rstrip("/").split("/"):
                self.assertRegex(part, DOS_NAME.pattern + "$", i.filename)
            self.assertEqual(i.create_system, 0, f"{i.filename}: not made with DOS attributes")

    def test_every_member_has_the_one_release_stamp(self):
        stamps = set()
        for data in ZIPS.values():
            with zipfile.ZipFile(io.BytesIO(data)) as z:
                stamps |= {i.date_time for i in z.infolist()}
        self.assertEqual(len(stamps), 1, stamps)

    def test_both_zips_carry_the_built_program(self):
        with open(os.path.join(BUILD, "KELVO.EXE"), "rb") as f:
            exe = f.read()
        self.assertEqual(unpacked(ZIPS["KELVO20.ZIP"])["KELVO.EXE"][0], exe)
        self.assertEqual(unpacked(ZIPS["KELVO.ZIP"])["BIN/KELVO.EXE"][0], exe)

    def test_dos_text_files(self):
        for zip_name, member, source in TEXTS:
            with self.subTest(member=f"{zip_name}:{member}"):
                data = unpacked(ZIPS[zip_name])[member][0]
                self.assertTrue(data.endswith(b"\r\n"))
                self.assertNotIn(b"\n", data.replace(b"\r\n", b""), "a bare LF")
                self.assertNotIn(b"\r", data.replace(b"\r\n", b""), "a bare CR")
                for number, line in enumerate(data.split(b"\r\n"), 1):
                    self.assertLessEqual(len(line), 79, f"line {number}")
                    bad = [b for b in line if b < 32 or b == 127]
                    self.assertFalse(bad, f"line {number}: control codes {bad}")
                if max(data) >= 0x80:
                    with self.assertRaises(UnicodeDecodeError, msg="UTF-8, not code page 437"):
                        data.decode("utf-8")
                if source:
                    with open(os.path.join(ROOT, source), encoding="utf-8") as f:
                        self.assertEqual(data.decode("cp437").replace("\r\n", "\n"), f.read())

    def test_lsm_has_every_field(self):
        text = unpacked(ZIPS["KELVO.ZIP"])["APPINFO/KELVO.LSM"][0].decode("cp437")
        lines = text.split("\r\n")[:-1]
        self.assertEqual(lines[0], "Begin3")
        self.assertEqual(lines[-1], "End")
        fields = dict(re.match(r"([A-Za-z-]+):\s+(\S.*)$", line).groups() for line in lines[1:-1])
        self.assertEqual([f for f in LSM_FIELDS if f not in fields], [])
        self.assertEqual(fields["Title"], "Kelvo")
        self.assertRegex(fields["Entered-date"], r"^\d{4}-\d\d-\d\d$")
        self.assertEqual(fields["Platforms"], "DOS, FreeDOS")
        self.assertIn("386", fields["Summary"])
        self.assertIn("3.3", fields["Summary"])
        # a site field names a site, or is left out
        for name in (f for f in fields if f.endswith("-site")):
            self.assertRegex(fields[name], r"^(https?|ftp)://", name)
        self.assertIn("MIT", fields["Copying-policy"])

    def test_file_id_diz_limits(self):
        text = unpacked(ZIPS["KELVO20.ZIP"])["FILE_ID.DIZ"][0].decode("cp437")
        lines = text.split("\r\n")[:-1]
        self.assertLessEqual(len(lines), 10)
        self.assertEqual([line for line in lines if len(line) > 45], [])
        self.assertRegex(lines[0], r"^Kelvo V?2\.0\b")

    def test_sources_zip_is_the_committed_tree(self):
        sources = unpacked(unpacked(ZIPS["KELVO.ZIP"])["SOURCE/KELVO/SOURCES.ZIP"][0])
        self.assertIn("README.md", sources, "the sources keep their own names")
        self.assertIn("main.cpp", sources)
        try:
            tree = subprocess.run(["git", "-C", ROOT, "archive", "--format=tar", "HEAD"],
                                  check=True, capture_output=True).stdout
        except (OSError, subprocess.CalledProcessError):
            self.skipTest("not a git checkout")
        with tarfile.open(fileobj=io.BytesIO(tree)) as t:
            committed = {m.name: t.extractfile(m).read() for m in t.getmembers() if m.isfile()}
        self.assertEqual(sorted(sources), sorted(committed))
        self.assertEqual([n for n in committed if sources[n][0] != committed[n]], [])


EVENTS = [ESC, ESC, "14", ENTER, "10", ENTER, "12", ENTER, "7", ENTER, "4", ENTER, " ", ESC]
WINDOW_TOP = "╔[■]╣ Kelvo Program launcher for DOS ╠════╗"


class UnpackedInDosbox(unittest.TestCase):
    """Both zips unpacked side by side: D:\\KELVO20\\ and D:\\FDOS\\."""
    @classmethod
    def setUpClass(cls):
        plain, package = unpacked(ZIPS["KELVO20.ZIP"]), unpacked(ZIPS["KELVO.ZIP"])
        files = {f"KELVO20/{n}": v for n, v in plain.items()}
        files.update({f"FDOS/{n}": v for n, v in package.items()})
        cls.exe = plain["KELVO.EXE"]
        lines = ["CD \\KELVO20", "KELVO",           # the plain zip's program
                 "CD \\FDOS\\BIN", "KELVO",         # the package's
                 "CD \\KELVO20", "KELVO /CFG", "KELVO"]
        with tempfile.NamedTemporaryFile(suffix=".EXE") as exe:
            exe.write(cls.exe[0])
            exe.flush()
            # what /cfg left in D:\KELVO20: no KELVO.NEW
            snaps, cls.stdout, cls.code = dos_session(files, lines, EVENTS, exe.name, "*.NEW")
        cls.waits = [s for s in snaps if s.reason == "wait"]

    def entry_line(self, screen):
        return screen.row(2, 23, 57)

    def test_menu_from_both_zips(self):
        size, date = len(self.exe[0]), self.exe[1][:10]
        line = f"A  KELVO.EXE      {size:>7}  {date[8:]}/{date[5:7]}/{date[2:4]}"
        for label, screen in (("plain zip", self.waits[0]), ("package BIN", self.waits[1])):
            with self.subTest(label):
                self.assertEqual(screen.row(1, 20, 62), WINDOW_TOP)
                self.assertEqual(self.entry_line(screen), line)
                self.assertEqual(screen.attr(23, 2), 0x1B, "EXE colour on blue")
                self.assertEqual(screen.row(3, 23, 57).strip(), "", "one program only")

    def test_cfg_in_the_unpacked_directory(self):
        dialog, menu = self.waits[-2], self.waits[-1]
        self.assertIn("Kelvo configuration", dialog.row(1))
        self.assertEqual(dialog.row(12, 39, 49), "╣ Any key ╠")
        # the copy back gives KELVO.EXE a new date
        self.assertEqual(self.entry_line(menu)[:25], self.entry_line(self.waits[0])[:25])
        self.assertEqual(menu.attr(23, 2), 0x4E, "yellow on red after /cfg")
        self.assertEqual(menu.attr(20, 1), 0x47, "the frame in light grey on red")

    def test_cfg_leaves_no_work_file_and_the_banner_matches_the_lsm(self):
        self.assertIn("No matching files in directory", self.stdout)
        self.assertEqual(self.code, 2)
        version = re.search(r"-> Kelvo V(\S+) - ", self.stdout).group(1)
        lsm = unpacked(ZIPS["KELVO.ZIP"])["APPINFO/KELVO.LSM"][0].decode("cp437")
        self.assertIn(f"\r\nVersion:        {version}\r\n", lsm)


if __name__ == "__main__":
    unittest.main()
