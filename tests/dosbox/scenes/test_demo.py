"""tools/demo without an X display: one line that says so, then the
scripted tour in headless DOSBox, its pictures in the folder it names,
and a last line that says they may go; with one, DOSBox on a
configuration of its own over a demo directory that goes when DOSBox
closes; the user's ~/.dosbox untouched either way; the probe's screen;
and the test for a display that tells it when to open a window."""
import os
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
BUILD = os.environ.get("KELVO_BUILD", os.path.join(ROOT, "build"))
sys.path.insert(0, os.path.join(ROOT, "tools"))
import screens  # noqa: E402
from dosrun import run  # noqa: E402

SHOTS = sum(isinstance(step, screens.Shot) for _, steps in screens.TOUR for step in steps)


def free_display():
    """A display number with no X server and no other listener."""
    for number in range(97, 197):
        with socket.socket() as s:
            if s.connect_ex(("127.0.0.1", 6000 + number)) != 0 and \
                    not os.path.exists(f"/tmp/.X11-unix/X{number}"):
                return number
    raise AssertionError("no free display number")


class WithoutDisplay(unittest.TestCase):
    def test_tour_instead_of_a_window(self):
        number = free_display()
        for display in (None, f":{number}", f"127.0.0.1:{number}.0"):
            with self.subTest(display=display):
                home = tempfile.mkdtemp(prefix="kelvo-home-")
                env = dict(os.environ, KELVO_BUILD=BUILD, HOME=home)
                env.pop("DISPLAY", None)
                if display:
                    env["DISPLAY"] = display
                demo = subprocess.run([os.path.join(ROOT, "tools", "demo")], env=env,
                                      capture_output=True, text=True, timeout=300)
                self.assertEqual(demo.returncode, 0, demo.stderr)
                self.assertEqual(os.listdir(home), [], "DOSBox wrote into HOME")
                os.rmdir(home)
                first, *rest, last = demo.stdout.splitlines()
                self.assertIn("No X display", first)
                folder = re.search(r" in (/\S+)$", first).group(1)
                self.assertIn(f" {folder} ", last)
                try:
                    names = sorted(os.listdir(folder))
                    self.assertEqual(rest, [os.path.join(folder, n) for n in names])
                    self.assertEqual(len(names), SHOTS, names)
                    pictures = set()
                    for name in names:
                        with open(os.path.join(folder, name), "rb") as f:
                            data = f.read()
                        self.assertTrue(data.startswith(b"\x89PNG"), name)
                        pictures.add(data)
                    self.assertEqual(len(pictures), len(names), "two screens alike")
                finally:
                    shutil.rmtree(folder)


class WithDisplay(unittest.TestCase):
    def test_dosbox_window_on_the_demo_directory(self):
        """A stand-in dosbox on PATH records what it was asked to run: its
        arguments, the configuration they name and the demo directory."""
        number = free_display()
        with tempfile.TemporaryDirectory() as bin_dir, \
                socket.socket(socket.AF_UNIX) as server:
            server.bind(f"\0/tmp/.X11-unix/X{number}")
            server.listen()
            record = os.path.join(bin_dir, "record")
            fake = os.path.join(bin_dir, "dosbox")
            with open(fake, "w") as f:
                f.write(f'#!/bin/sh\n{{ printf "%s\\n" "$@"; cat "$2"; }} > {record}\n'
                        f'ls "$(sed -n \'s/^mount c "\\(.*\\)"$/\\1/p\' "$2")" > {record}.ls\n')
            os.chmod(fake, 0o755)
            env = dict(os.environ, KELVO_BUILD=BUILD, DISPLAY=f":{number}",
                       PATH=bin_dir + os.pathsep + os.environ["PATH"])
            demo = subprocess.run([os.path.join(ROOT, "tools", "demo")], env=env,
                                  capture_output=True, text=True, timeout=60)
            self.assertEqual(demo.returncode, 0, demo.stderr)
            self.assertTrue(demo.stdout.startswith("To leave: "), demo.stdout)
            with open(record) as f:
                args = f.read().split("\n")
            with open(record + ".ls") as f:
                names = f.read().split()
        self.assertEqual(args[0], "-conf", "DOSBox on a configuration of its own")
        self.assertEqual(args[2], "[autoexec]")
        folder = re.fullmatch(r'mount c "(.*)"', args[3]).group(1)
        self.assertEqual(args[4:7], ["c:", "set probe=con", "kelvo"])
        self.assertFalse(os.path.exists(folder), "the demo directory is left behind")
        self.assertFalse(os.path.exists(args[1]), "the configuration is left behind")
        for name in ("KELVO.EXE", "TOOLKIT.EXE", "PROBE.COM", "PROBE.EXE", "HELLO.BAT"):
            self.assertIn(name, names)
        self.assertGreater(sum(n.endswith((".BAT", ".COM", ".EXE")) for n in names), 40,
                           "three pages")


class Probe(unittest.TestCase):
    def test_labels_on_the_screen(self):
        """With PROBE=CON the probe says what MEM= and KTEST= are."""
        session = run(["SET PROBE=CON", "SET KTEST=hi", "CLS", "C:\\PCOM.COM a b", "PAUSE"],
                      programs=["progs/PCOM.COM"], events=[" "])
        lines = [line.rstrip() for line in session.waits[0].rows()]
        mem = [line for line in lines if line.startswith("MEM=")]
        self.assertEqual(len(mem), 1, lines)
        self.assertRegex(mem[0], r"^MEM=\d+   bytes of memory this program was given$")
        self.assertIn("KTEST=hi   the variable KTEST, which the tests set", lines)
        self.assertIn("TAIL= a b", lines)


class DisplayTest(unittest.TestCase):
    def setUp(self):
        self.saved = os.environ.get("DISPLAY")

    def tearDown(self):
        if self.saved is None:
            os.environ.pop("DISPLAY", None)
        else:
            os.environ["DISPLAY"] = self.saved

    def test_a_listening_server_is_a_display(self):
        number = free_display()
        with socket.socket() as tcp, socket.socket(socket.AF_UNIX) as unix:
            tcp.bind(("127.0.0.1", 6000 + number))
            tcp.listen()
            unix.bind(f"\0/tmp/.X11-unix/X{number}")
            unix.listen()
            for display in (f":{number}", f"unix:{number}.0", f"127.0.0.1:{number}",
                            f"localhost:{number}.0"):
                with self.subTest(display=display):
                    os.environ["DISPLAY"] = display
                    self.assertIsNone(screens.no_display())

    def test_no_display(self):
        number = free_display()
        for display in ("", f":{number}", f"127.0.0.1:{number}", "nonsense"):
            with self.subTest(display=display):
                os.environ["DISPLAY"] = display
                self.assertIsNotNone(screens.no_display())


if __name__ == "__main__":
    unittest.main()
