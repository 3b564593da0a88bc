"""The FAT writer against mtools and fsck.fat: what it writes reads back
as written, in the order given, with the attributes and dates given, and
a disk has as many clusters as mkfs.fat gives one of its size."""
import os
import re
import shutil
import subprocess
import tempfile
import unittest

from fat import disk_layout, make_image, volume
from session import DosFile, image_files

FSCK_FAT = shutil.which("fsck.fat") or "/usr/sbin/fsck.fat"
MKFS_FAT = shutil.which("mkfs.fat") or "/usr/sbin/mkfs.fat"

# a folder of more entries than one cluster holds, a file of several
# clusters, an empty one, folders two deep, and the attributes
FILES = ([DosFile("B.TXT", b"first"),
          DosFile("SUB/DEEP/X.COM", bytes(range(256)) * 9, "rh", "2001-02-03 04:05"),
          DosFile("EMPTY"),
          DosFile("SUB/Y.EXE", b"y" * 512, "s")] +
         [DosFile(f"MANY/F{i:03d}.DAT", b"%d" % i) for i in range(40)] +
         [DosFile("A.BAT", b"@ECHO OFF\r\n", "a", "1980-01-01 00:00")])

# kilobytes, sectors a cluster, FAT width: what the scenes ask for
DISKS = [(1440, None, None), (160, 1, None), (2880, 2, None), (2880, 1, 16)]


def mtools(*args):
    return subprocess.run(list(args), check=True, capture_output=True, text=True).stdout


def free_bytes(image):
    listing = mtools("mdir", "-i", image, "::")
    return int(re.search(r"([\d ]+) bytes free", listing).group(1).replace(" ", ""))


class Writer(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="kelvo-fat-")
        self.image = os.path.join(self.folder, "disk.img")

    def tearDown(self):
        shutil.rmtree(self.folder)

    def test_images_read_back_as_written(self):
        for kilobytes, cluster, bits in DISKS:
            with self.subTest(kilobytes=kilobytes, cluster=cluster, bits=bits):
                make_image(self.image, FILES, kilobytes, cluster, bits)
                check = subprocess.run([FSCK_FAT, "-n", "-V", self.image],
                                       capture_output=True, text=True)
                self.assertEqual(check.returncode, 0, check.stdout + check.stderr)
                self.assertEqual(image_files(self.image), {f.name: f.data for f in FILES})
                names = mtools("mdir", "-b", "-i", self.image, "::").split()
                self.assertEqual(names, ["::/B.TXT", "::/SUB/", "::/EMPTY", "::/MANY/",
                                         "::/A.BAT"])
                self.assertEqual(mtools("mdir", "-b", "-i", self.image, "::MANY").split(),
                                 [f"::/MANY/F{i:03d}.DAT" for i in range(40)])
                attributes = mtools("mattrib", "-/", "-i", self.image, "::")
                self.assertRegex(attributes, r"A\s+HR\s+::/SUB/DEEP/X.COM")
                self.assertRegex(attributes, r"A\s+S\s+::/SUB/Y.EXE")
                self.assertRegex(mtools("mdir", "-a", "-i", self.image, "::SUB/DEEP"),
                                 r"X\s+COM\s+2304 2001-02-03\s+4:05")

    def test_a_disk_has_the_room_mkfs_fat_gives_it(self):
        for kilobytes, cluster, bits in DISKS:
            with self.subTest(kilobytes=kilobytes, cluster=cluster, bits=bits):
                options = (["-s", str(cluster)] if cluster else []) + \
                          (["-F", str(bits)] if bits else [])
                theirs = os.path.join(self.folder, f"mkfs-{kilobytes}-{cluster}-{bits}.img")
                subprocess.run([MKFS_FAT, *options, "-C", theirs, str(kilobytes)], check=True,
                               capture_output=True)
                make_image(self.image, [], kilobytes, cluster, bits)
                self.assertEqual(free_bytes(self.image), free_bytes(theirs))
                self.assertEqual(os.path.getsize(self.image), os.path.getsize(theirs))

    def test_what_fits_no_disk_is_refused(self):
        floppy = disk_layout(1440)
        cases = [
            ("a name in lower case", [DosFile("go.com")]),
            ("a name of nine letters", [DosFile("ABCDEFGHI.COM")]),
            ("an extension of four", [DosFile("GO.COMS")]),
            ("one name twice", [DosFile("GO.COM"), DosFile("GO.COM")]),
            ("a root of 225 entries", [DosFile(f"F{i}") for i in range(225)]),
            ("more than the disk holds", [DosFile("BIG", bytes(1457665))]),
        ]
        for what, files in cases:
            with self.subTest(what):
                with self.assertRaises(ValueError):
                    volume(files, floppy)
        with self.assertRaises(ValueError, msg="2.88 MB of FAT12 clusters of a sector"):
            volume([], disk_layout(2880, 1, 12))


if __name__ == "__main__":
    unittest.main()
