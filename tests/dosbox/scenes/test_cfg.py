""""/cfg" on the real KELVO.EXE: the rewrite of the executable in the
current directory, with the dialog's answers put in the BIOS keyboard
buffer by STUFFKEY.EXE beforehand."""
import os
import re
import shutil
import subprocess
import tempfile
import unittest

from dosrun import KELVO_EXE, Command, DosFile, built, make_image, run_kelvo, stuff
from harness import ESC
from texts import NO_MARKER, NOT_CREATED, NOT_FOUND, NOT_STORED, REBUILT, WRITE_FAILED


def with_block(data, answers_block, marker_at=None):
    """data with the six bytes behind its first marker replaced."""
    at = data.index(b"INFO") if marker_at is None else marker_at
    return data[:at + 4] + bytes(answers_block) + data[at + 10:]


def cfg_run(files, answers=("1", "2", "3", "4", "5"), before=(), **kw):
    """Runs C:\\KELVO.EXE /cfg in D:\\; the result's d_files are the
    files D: holds afterwards."""
    return run_kelvo("/cfg", files, before=list(before) + [stuff(answers)],
                     programs=["STUFFKEY.EXE"], **kw)


class Rewrite(unittest.TestCase):
    def test_changes_only_the_block_and_the_result_runs(self):
        exe = built(KELVO_EXE)
        first = with_block(exe, [0, 14, 9, 3, 2, 6])
        second = with_block(exe, [0, 1, 2, 3, 4, 5])
        r = cfg_run([DosFile("KELVO.EXE", exe)], ["14", "9", "3", "2", "6"],
                    after=["COPY D:\\KELVO.EXE C:\\FIRST.EXE", stuff("12345"),
                           Command("D:\\KELVO.EXE /cfg")])
        own, rewritten = r.outputs
        self.assertEqual(own.code, 0)
        self.assertNotIn("rror", own.stdout)
        self.assertEqual(r.c_files["FIRST.EXE"], first)
        self.assertEqual(rewritten.code, 0, "the rewritten program rewrites itself")
        self.assertEqual(set(r.d_files), {"KELVO.EXE"}, "no KELVO.NEW left")
        self.assertEqual(r.d_files["KELVO.EXE"], second)

        # the program rewritten by the first run draws its menu in its colours
        menu = run_kelvo("", [DosFile("GO.EXE", b"MZ"), DosFile("RUN.BAT"), DosFile("X.COM")],
                         c_files={"KELVO.EXE": first}, events=[ESC], mouse=False)
        shown = menu.waits[0]
        self.assertEqual(shown.cell(20, 1), ("╔", 0x62))
        self.assertEqual([shown.attr(23, row) for row in (2, 3, 4)], [0x6E, 0x63, 0x69])

    def test_first_marker_and_answers(self):
        other = b"\xff\x1a info \x1aINFO\x00\x0b\x0a\x0c\x07\x01\xff\x1a"
        cases = [
            # IINFO found at its last O; info and the second INFO left alone
            (b"MZ\xff\x1a\x00IINFO\x00\x09\x09\x09\x09\x09" + other,
             ["", "x", "99", " 7", "9"], [0, 0, 0, 0, 7, 6], 6),
            # INFINFO three bytes before the end: the block is written whole
            (b"MZ\x1a\xffINFINFO\x00\x01\x02", ["14", "15", "0", "1", "8"],
             [0, 14, 0, 0, 1, 8], 7),
        ]
        for data, answers, block, at in cases:
            with self.subTest(data=data):
                r = cfg_run([DosFile("KELVO.EXE", data)], answers)
                self.assertEqual(r.code, 0)
                self.assertEqual(set(r.d_files), {"KELVO.EXE"})
                self.assertEqual(r.d_files["KELVO.EXE"], with_block(data, block, at))


class Errors(unittest.TestCase):
    def test_no_kelvo_exe_in_the_current_directory(self):
        r = cfg_run([DosFile("OTHER.TXT", b"x")])
        self.assertEqual(r.stdout, NOT_FOUND)
        self.assertEqual(r.code, 2)
        self.assertEqual(r.d_files, {"OTHER.TXT": b"x"})

    def test_kelvo_new_cannot_be_created(self):
        ro = tempfile.mkdtemp(prefix="kelvo-ro-")
        try:
            exe = built(KELVO_EXE)
            with open(os.path.join(ro, "KELVO.EXE"), "wb") as f:
                f.write(exe)
            r = cfg_run([], before=[f"mount e \"{ro}\" -t cdrom", "E:"])
            self.assertEqual(r.stdout, NOT_CREATED)
            self.assertEqual(r.code, 2)
            self.assertEqual(os.listdir(ro), ["KELVO.EXE"])
        finally:
            shutil.rmtree(ro)

    def test_no_marker_leaves_an_exact_copy(self):
        data = bytes(range(256)) * 3 + b"INF\x1aNFO\xff"
        r = cfg_run([DosFile("KELVO.EXE", data)])
        self.assertEqual(r.stdout, NO_MARKER)
        self.assertEqual(r.code, 0)
        self.assertEqual(r.d_files, {"KELVO.EXE": data, "KELVO.NEW": data})


def free_bytes(files, kilobytes, cluster_sectors):
    with tempfile.TemporaryDirectory() as d:
        image = os.path.join(d, "probe.img")
        make_image(image, files, kilobytes, cluster_sectors)
        listing = subprocess.run(["mdir", "-i", image, "::"], check=True,
                                 capture_output=True, text=True).stdout
    return int(re.search(r"([\d ]+) bytes free", listing).group(1).replace(" ", ""))


class DiskFull(unittest.TestCase):
    def test_a_full_disk_leaves_kelvo_exe_unchanged(self):
        exe = built(KELVO_EXE)
        marker = exe.index(b"INFO")
        cases = [
            ("before the marker", 1024),
            ("after the dialog", (marker + 3) // 512 * 512),
        ]
        files = [DosFile("KELVO.EXE", exe)]
        free = free_bytes(files, 160, 1)
        for name, room in cases:
            with self.subTest(name):
                fill = DosFile("FILL.DAT", b"\xf6" * (free - room))
                self.assertEqual(free_bytes(files + [fill], 160, 1), room)
                r = cfg_run(files + [fill], kilobytes=160, cluster_sectors=1)
                self.assertEqual(r.stdout, WRITE_FAILED)
                self.assertEqual(r.code, 2)
                self.assertEqual(set(r.d_files), {"KELVO.EXE", "FILL.DAT"})
                self.assertEqual(r.d_files["KELVO.EXE"], exe)

    def test_a_nearly_full_disk_never_loses_kelvo_exe(self):
        # DOSBox's COPY needs room for a whole fresh copy and truncates the
        # target without it; with no free cluster its writes land nowhere.
        exe = built(KELVO_EXE)
        large = exe + b"\0" * ((1 << 20) - len(exe))
        images = [("1.44 MB", 1440, 1, exe), ("2.88 MB, 1 MB KELVO.EXE", 2880, 2, large)]
        for label, kilobytes, sectors, data in images:
            cluster = sectors * 512
            size = -(-len(data) // cluster)
            files = [DosFile("KELVO.EXE", data)]
            free = free_bytes(files, kilobytes, sectors)
            new = with_block(data, [0, 1, 2, 3, 4, 5])
            for clusters, rebuilt in [(0, False), (1, False), (size, True), (size + 1, True)]:
                with self.subTest(label, free_clusters=clusters):
                    fill = DosFile("FILL.DAT", b"\xf6" * (free - clusters * cluster))
                    self.assertEqual(free_bytes(files + [fill], kilobytes, sectors),
                                     clusters * cluster)
                    r = cfg_run(files + [fill], kilobytes=kilobytes, cluster_sectors=sectors)
                    self.assertEqual(r.code, 2)
                    self.assertEqual(set(r.d_files), {"KELVO.EXE", "FILL.DAT"}, "no KELVO.NEW left")
                    if rebuilt:
                        self.assertTrue(r.stdout.endswith(REBUILT), r.stdout)
                        self.assertEqual(r.stdout.count("Error"), 1)
                        self.assertEqual(r.d_files["KELVO.EXE"], new)
                    else:
                        self.assertEqual(r.stdout, WRITE_FAILED)
                        self.assertEqual(r.d_files["KELVO.EXE"], data)

    def test_a_copy_that_does_not_run_leaves_kelvo_exe_as_it_was(self):
        exe = built(KELVO_EXE)
        for comspec in ("", "C:\\NONE.COM"):
            with self.subTest(comspec=comspec):
                r = cfg_run([DosFile("KELVO.EXE", exe)], before=[f"SET COMSPEC={comspec}"])
                self.assertEqual(r.stdout, NOT_STORED)
                self.assertEqual(r.code, 2)
                self.assertEqual(r.d_files, {"KELVO.EXE": exe})


if __name__ == "__main__":
    unittest.main()
