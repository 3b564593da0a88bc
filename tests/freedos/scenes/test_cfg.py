""""/cfg" on each kernel, in B:\\, a 1.44 MB floppy of 512-byte clusters:
the copy back is the shell's COPY (what COPY itself says of it left out),
the free room what the kernel counts, a read-only KELVO.EXE one that COPY
refuses, and a write-protected disk one where DOS asks Abort, Retry,
Fail itself, in the shell's words (kernels.py).  The dialog's answers are typed ahead
by STUFFKEY.EXE, as in the DOSBox scenes; FLUSH.COM takes those that a
start which fails before the dialog leaves, so that HOLD.COM waits."""
import os
import re
import subprocess
import tempfile
import unittest

from fat import make_image
from fdscenes import in_parallel
from qemurun import Command, run, session_kernel
from session import KELVO_EXE, DosFile, built, stuff
from texts import NOT_CREATED, NOT_STORED, REBUILT, WRITE_FAILED

CLUSTER = 512
FLOPPY = (1440, 1)
EXE = built(KELVO_EXE)
SIZE = -(-len(EXE) // CLUSTER)          # KELVO.EXE's clusters


def with_block(data, block):
    at = data.index(b"INFO")
    return data[:at + 4] + bytes(block) + data[at + 10:]


NEW = with_block(EXE, [0, 1, 2, 3, 4, 5])
KERNEL = session_kernel()
FLUSH_COM = bytes([0xB4, 0x01, 0xCD, 0x16,     # mov ah, 1; int 16h: a key waiting?
                   0x74, 0x06,                 # jz the ret
                   0xB4, 0x00, 0xCD, 0x16,     # mov ah, 0; int 16h: take it
                   0xEB, 0xF4,                 # jmp to the test
                   0xC3])


def free_bytes(files):
    with tempfile.TemporaryDirectory() as d:
        image = os.path.join(d, "probe.img")
        make_image(image, files, *FLOPPY)
        listing = subprocess.run(["mdir", "-i", image, "::"], check=True,
                                 capture_output=True, text=True).stdout
    return int(re.search(r"([\d ]+) bytes free", listing).group(1).replace(" ", ""))


def with_free_clusters(count):
    files = [DosFile("KELVO.EXE", EXE)]
    return files + [DosFile("FILL.DAT", b"\xf6" * (free_bytes(files) - count * CLUSTER))]


# what, the disk's files, write-protected; code, message, KELVO.EXE after
CASES = [
    ("plenty of room", [DosFile("KELVO.EXE", EXE)], False, 0, "", NEW),
    ("no free cluster", with_free_clusters(0), False, 2, WRITE_FAILED, EXE),
    ("one free cluster", with_free_clusters(1), False, 2, WRITE_FAILED, EXE),
    # KELVO.NEW fills the disk: renamed in its place, no copy tried
    ("room for KELVO.NEW exactly", with_free_clusters(SIZE), False, 2, REBUILT, NEW),
    ("room for KELVO.NEW and a cluster", with_free_clusters(SIZE + 1), False, 0, "", NEW),
    ("read-only KELVO.EXE", [DosFile("KELVO.EXE", EXE, attrib="r")], False, 2, NOT_STORED, EXE),
    ("write-protected disk", [DosFile("KELVO.EXE", EXE)], True, 2, NOT_CREATED, EXE),
]


def cfg(case):
    """KELVO /cfg on the case's disk, and the screen it left: a
    write-protected disk's critical error prompt is answered F."""
    _, files, protected, *_ = case
    shown = []

    def play(m):
        if protected:
            m.wait_screen(lambda s: KERNEL.fail_prompt in s.text(), what="critical error prompt")
            m.keys("f")
        shown.append(m.held())
    lines = ["@ECHO OFF"] + ([] if protected else [stuff("12345")])
    r = run(lines + [Command("C:\\KELVO.EXE /cfg"), "C:\\FLUSH.COM", "C:\\HOLD.COM"], files,
            cwd="B:\\", floppy=FLOPPY, write_protected=protected, programs=["STUFFKEY.EXE"],
            c_files={"FLUSH.COM": FLUSH_COM}, play=play)
    return r, shown[0]


def kelvo_says(stdout):
    """Kelvo's own words: its standard output less what COPY said there."""
    return re.sub(KERNEL.copy_says, "", stdout) if KERNEL.copy_says else stdout


class Rewrite(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.runs = in_parallel(cfg, CASES)

    def test_outcomes_by_the_room_and_the_disk(self):
        for (what, files, _, code, message, after), (r, _) in zip(CASES, self.runs):
            with self.subTest(what):
                self.assertEqual(kelvo_says(r.stdout), message)
                self.assertEqual(r.code, code)
                names = {f.name for f in files}
                self.assertEqual(set(r.d_files), names, "no KELVO.NEW left")
                self.assertTrue(r.d_files["KELVO.EXE"] == after, "KELVO.EXE as it should be")

    def test_write_protected_disk_asks_once_and_fail_is_taken(self):
        _, left = self.runs[-1]
        self.assertEqual(left.text().count(KERNEL.fail_prompt), 1)


if __name__ == "__main__":
    unittest.main()
