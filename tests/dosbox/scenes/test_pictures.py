"""README's pictures: they exist, and tools/pictures still makes them
from real DOSBox runs (their bytes are not compared: the font and the
programs' sizes in them may differ from machine to machine)."""
import os
import re
import struct
import subprocess
import tempfile
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
BUILD = os.environ.get("KELVO_BUILD", os.path.join(ROOT, "build"))
SCREEN_PNG = (640, 400)     # 80 x 25 cells of 8 x 16 pixels


def png_size(data):
    """(width, height) of a PNG, or None for anything else."""
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", data[16:24])


def readme_pictures():
    with open(os.path.join(ROOT, "README.md"), encoding="utf-8") as f:
        return re.findall(r"!\[[^\]]+\]\((docs/[^)\s]+\.png)\)", f.read())


class Pictures(unittest.TestCase):
    def test_readme_shows_its_pictures(self):
        names = readme_pictures()
        self.assertGreaterEqual(len(names), 4)
        for name in names:
            with open(os.path.join(ROOT, name), "rb") as f:
                self.assertEqual(png_size(f.read()), SCREEN_PNG, name)

    def test_tools_pictures_makes_them_again(self):
        with tempfile.TemporaryDirectory() as folder:
            subprocess.run([os.path.join(ROOT, "tools", "pictures"), folder], check=True,
                           env=dict(os.environ, KELVO_BUILD=BUILD),
                           stdout=subprocess.DEVNULL, timeout=300)
            made = sorted(os.listdir(folder))
            self.assertEqual(made, sorted(os.path.basename(n) for n in readme_pictures()))
            pictures = []
            for name in made:
                with open(os.path.join(folder, name), "rb") as f:
                    pictures.append(f.read())
                self.assertEqual(png_size(pictures[-1]), SCREEN_PNG, name)
            self.assertEqual(len(set(pictures)), len(pictures), "two pictures alike")


if __name__ == "__main__":
    unittest.main()
