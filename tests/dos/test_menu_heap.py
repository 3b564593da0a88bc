"""A directory one program too big: the heap runs out while searching,
before the menu window takes its 2500-byte screen buffer, so nothing is
drawn.  Found at the exact number of entries that the link map gives,
with one entry fewer opening the menu in the same session."""
import os
import shutil
import subprocess
import tempfile
import unittest

import dosrun

from menusession import BANNER, PAINT, PAINT_CURSOR, PAINT_SHAPE, Kelvo, session
from screenrun import ESC
from test_capacity_bench import RECORD, WINDOWS, heap_bytes


def image_with(path, programs):
    """MANY holding programs - 1 files P00000.EXE ... and Q.EXE, and T\\PAINT.COM."""
    subprocess.run([dosrun.MKFS_FAT, "-C", path, "1440"], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    stage = tempfile.mkdtemp(prefix="kelvo-heap-")
    try:
        for folder in ("MANY", "T"):
            os.mkdir(os.path.join(stage, folder))
        for i in range(programs - 1):
            open(os.path.join(stage, "MANY", f"P{i:05d}.EXE"), "wb").close()
        open(os.path.join(stage, "MANY", "Q.EXE"), "wb").close()
        with open(os.path.join(stage, "T", "PAINT.COM"), "wb") as f:
            f.write(PAINT)
        for folder in ("MANY", "T"):
            subprocess.run(["mcopy", "-s", "-i", path, os.path.join(stage, folder), "::/"],
                           check=True)
    finally:
        shutil.rmtree(stage)


class HeapExhausted(unittest.TestCase):
    def test_no_room_for_the_window(self):
        entries = (heap_bytes() - WINDOWS) // RECORD + 1
        scratch = tempfile.mkdtemp(prefix="kelvo-heap-")
        try:
            image = os.path.join(scratch, "disk.img")
            image_with(image, entries)
            (fits, fails), whole = session([Kelvo("D:\\MANY\\P*.*", [ESC]),
                                            Kelvo("D:\\MANY\\")], image=image)
        finally:
            shutil.rmtree(scratch, ignore_errors=True)

        self.assertEqual(fits.waits[0].row(1, 20, 23), "╔[■]", f"{entries - 1} entries")
        self.assertEqual(fits.code, 0)

        self.assertEqual(whole.stdout, BANNER + "\nError: Not enough memory for malloc\n")
        self.assertEqual(whole.code, 1)
        self.assertEqual(fails.waits, [])
        self.assertEqual(fails.final.diff(fails.before), [], "nothing drawn")
        self.assertEqual(fails.final.cursor, PAINT_CURSOR)
        self.assertEqual(fails.final.cursor_shape, PAINT_SHAPE, "the cursor not hidden")
        self.assertEqual(fails.final.mouse.shows, fits.final.mouse.shows)


if __name__ == "__main__":
    unittest.main()
