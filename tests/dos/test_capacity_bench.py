"""Benchmark: how many programs the catalogue of KELVO.EXE holds.

Computed from the heap that the link map gives, the size of one record (a
slot of its own size, no block header) and the screen save buffers of the
menu and the argument prompt, which the search leaves room for; then
checked in one DOSBox run on directories just at and just above it, and on
programs among many other files, which take no memory.  Ctrl+A and Enter
open both windows.  Prints the figures; the only assertion on them is the
floor of 2,000 programs.
"""
import os
import re
import shutil
import subprocess
import tempfile
import unittest

import dosrun

RECORD = 25              # a record, in a heap slot without a header
WINDOWS = (2500 + 4) + (1000 + 4)   # the menu's and the prompt's save buffers
OTHERS = 5000


def heap_bytes():
    with open(os.path.join(dosrun.BUILD, "KELVO.map")) as f:
        text = f.read()
    start = int(re.search(r"0x([0-9a-f]+)\s+__heap_start = ", text).group(1), 16)
    end = int(re.search(r"0x([0-9a-f]+)\s+__heap_end = ", text).group(1), 16)
    return end - start


def image_of(path, folders):
    """A floppy image; folders maps a name to (programs, other files)."""
    subprocess.run([dosrun.MKFS_FAT, "-C", path, "1440"], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    stage = tempfile.mkdtemp(prefix="kelvo-cap-")
    try:
        for name, (programs, others) in folders.items():
            folder = os.path.join(stage, name)
            os.mkdir(folder)
            for i in range(programs):
                open(os.path.join(folder, f"P{i:05d}.EXE"), "wb").close()
            for i in range(others):
                open(os.path.join(folder, f"D{i:05d}.DAT"), "wb").close()
            subprocess.run(["mcopy", "-s", "-i", path, folder, "::/"], check=True)
    finally:
        shutil.rmtree(stage)


def run_on_directories(folders):
    """KELVO D:\\name\\ on each folder in one DOSBox run: (stdout, code) each."""
    scratch = tempfile.mkdtemp(prefix="kelvo-cap-")
    try:
        image = os.path.join(scratch, "disk.img")
        image_of(image, folders)
        shutil.copy(dosrun.KELVO_EXE, os.path.join(scratch, "KELVO.EXE"))
        with open(os.path.join(scratch, "KEYS.TXT"), "wb") as f:
            f.write(b"\x01\r")
        with open(os.path.join(scratch, "RC.BAT"), "w", newline="") as f:
            f.write(dosrun.errorlevel_batch().replace("> C:\\RC.TXT", ">> C:\\RCS.TXT"))
        lines = [f'mount c "{scratch}"', f'imgmount d "{image}" -t floppy', "d:"]
        for i, name in enumerate(folders):
            lines += [f"C:\\KELVO.EXE D:\\{name}\\ < C:\\KEYS.TXT > C:\\O{i}.TXT",
                      "CALL C:\\RC.BAT"]
        dosrun.dosbox(scratch, lines)
        codes = open(os.path.join(scratch, "RCS.TXT")).read().split()[1::2]
        return [(open(os.path.join(scratch, f"O{i}.TXT"), "rb").read().decode("cp437"),
                 int(codes[i])) for i in range(len(folders))]
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


class Capacity(unittest.TestCase):
    def test_capacity(self):
        size = os.path.getsize(dosrun.KELVO_EXE)
        heap = heap_bytes()
        capacity = (heap - WINDOWS) // RECORD
        print(f"\nKELVO.EXE: {size} bytes")
        print(f"heap: {heap} bytes; record: {RECORD} bytes; "
              f"window buffers: {WINDOWS} bytes; catalogue capacity: {capacity} programs")
        self.assertGreaterEqual(capacity, 2000)

        folders = {"MANY": (capacity, 0), "MORE": (capacity + 1, 0),
                   "MIXED": (capacity, OTHERS), "FEW": (100, OTHERS)}
        (many, many_rc), (more, more_rc), (mixed, mixed_rc), (few, few_rc) = \
            run_on_directories(folders)
        self.assertNotIn("Not enough memory", many)
        self.assertEqual(many_rc, 0)
        self.assertIn("Error: Not enough memory for malloc", more)
        self.assertEqual(more_rc, 1)
        print(f"checked in DOSBox: {capacity} programs fit, {capacity + 1} do not")
        for out, rc in ((mixed, mixed_rc), (few, few_rc)):
            self.assertNotIn("Not enough memory", out)
            self.assertEqual(rc, 0)
        print(f"{capacity} programs among {OTHERS} other files fit, and 100 among {OTHERS}")


if __name__ == "__main__":
    unittest.main()
