"""Benchmark: how many catalogue entries fit in the heap of KELVO.EXE.

Computed from the heap that the link map gives and the size of one record,
then checked once in DOSBox on a directory just below and just above it.
Prints the figures; the only assertion is the floor of 1,000 entries.
"""
import os
import re
import shutil
import subprocess
import tempfile
import unittest

import dosrun

RECORD = 28 + 4          # a record and its heap block header


def heap_bytes():
    with open(os.path.join(dosrun.BUILD, "KELVO.map")) as f:
        text = f.read()
    start = int(re.search(r"0x([0-9a-f]+)\s+__heap_start = ", text).group(1), 16)
    end = int(re.search(r"0x([0-9a-f]+)\s+__heap_end = ", text).group(1), 16)
    return end - start


def run_on_directory(count):
    """KELVO D:\\MANY\\ on a directory of count empty programs."""
    scratch = tempfile.mkdtemp(prefix="kelvo-cap-")
    try:
        image = os.path.join(scratch, "disk.img")
        subprocess.run(["mkfs.fat", "-C", image, "1440"], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        stage = os.path.join(scratch, "MANY")
        os.mkdir(stage)
        for i in range(count):
            open(os.path.join(stage, f"P{i:05d}.EXE"), "wb").close()
        subprocess.run(["mcopy", "-s", "-i", image, stage, "::/"], check=True)
        shutil.rmtree(stage)
        shutil.copy(dosrun.KELVO_EXE, os.path.join(scratch, "KELVO.EXE"))
        with open(os.path.join(scratch, "RC.BAT"), "w", newline="") as f:
            f.write(dosrun.errorlevel_batch())
        dosrun.dosbox(scratch, [f'mount c "{scratch}"', f'imgmount d "{image}" -t floppy',
                                "d:", "C:\\KELVO.EXE D:\\MANY\\ > C:\\OUT.TXT",
                                "CALL C:\\RC.BAT"])
        out = open(os.path.join(scratch, "OUT.TXT"), "rb").read().decode("cp437")
        rc = int(open(os.path.join(scratch, "RC.TXT")).read().split()[1])
        return out, rc
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


class Capacity(unittest.TestCase):
    def test_capacity(self):
        size = os.path.getsize(dosrun.KELVO_EXE)
        heap = heap_bytes()
        capacity = heap // RECORD
        print(f"\nKELVO.EXE: {size} bytes")
        print(f"heap: {heap} bytes; record with its header: {RECORD} bytes; "
              f"catalogue capacity: {capacity} entries")
        self.assertGreaterEqual(capacity, 1000)

        out, rc = run_on_directory(capacity)
        self.assertNotIn("Not enough memory", out)
        out, rc = run_on_directory(capacity + 1)
        self.assertIn("Error: Not enough memory for malloc", out)
        self.assertEqual(rc, 1)
        print(f"checked in DOSBox: {capacity} entries fit, {capacity + 1} do not")


if __name__ == "__main__":
    unittest.main()
