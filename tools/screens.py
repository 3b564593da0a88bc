#!/usr/bin/env python3
"""Screens of the real KELVO.EXE for people to look at: the demo
directory, a scripted tour of it in headless DOSBox, and README's
pictures, which are screens of the tour.

    tools/screens.py pictures [FOLDER]   README's pictures, into docs/ unless told
    tools/screens.py tour FOLDER         a picture of every screen of the tour
    tools/screens.py demo                DOSBox in a window on the demo directory;
                                         the tour when there is no X display

DOSBox runs on a configuration of its own, so the user's ~/.dosbox is
neither read nor written.

The programs come from the build that KELVO_BUILD names (build/ unless
told); tools/pictures and tools/demo build it first.
"""
import os
import re
import socket
import subprocess
import sys
import tempfile

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
BUILD = os.environ.get("KELVO_BUILD", os.path.join(ROOT, "build"))
# the tests' DOSBox run under the screen driver, its key codes and
# snapshot_png.py
TEST_HELPERS = [os.path.join(ROOT, "tests", "session"), os.path.join(ROOT, "tests", "dosbox")]
DOCS = os.path.join(ROOT, "docs")

sys.path[:0] = TEST_HELPERS
from harness import ENTER, ESC, SPACE, PGUP, PGDN, Press, ctrl  # noqa: E402
import snapshot_png  # noqa: E402

# The demo directory: enough programs for three pages.
NATO = ("ALFA BRAVO CHARLIE DELTA ECHO FOXTROT GOLF HOTEL INDIA JULIETT KILO LIMA MIKE "
        "NOVEMBER OSCAR PAPA QUEBEC ROMEO SIERRA TANGO UNIFORM VICTOR WHISKEY XRAY "
        "YANKEE ZULU").split()
PLANETS = "MERCURY VENUS EARTH MARS JUPITER SATURN URANUS NEPTUNE PLUTO".split()
PROGRAMS = {"KELVO.EXE": "KELVO.EXE", "TOOLKIT.EXE": "TOOLKIT.EXE",
            "PROBE.COM": "progs/PCOM.COM", "PROBE.EXE": "progs/PEXE.EXE"}


def demo_files():
    """The demo directory, name to content: batch files that echo their
    arguments, the toolkit's test program, a probe that shows its command
    tail and its memory (with PROBE=CON set) and Kelvo itself."""
    echo = "@ECHO OFF\r\nECHO {}: %1 %2 %3 %4 %5 %6 %7 %8 %9\r\n"
    files = {f"{name}.BAT": echo.format(f"{name}.BAT was given").encode()
             for name in NATO + PLANETS}
    files["HELLO.BAT"] = echo.format("Hello from a batch file").encode()
    files["LIST.BAT"] = b"@DIR /W\r\n"
    files["MEMORY.BAT"] = b"@ECHO OFF\r\nMEM\r\n"
    files["README.TXT"] = (b"Kelvo demo directory: batch files that echo their arguments,\r\n"
                           b"PROBE.COM and PROBE.EXE, which show their command tail and\r\n"
                           b"memory (MEM=) when PROBE=CON is set, TOOLKIT.EXE (try Ctrl\r\n"
                           b"with its letter and the argument palette) and KELVO.EXE.\r\n")
    for name, built in PROGRAMS.items():
        with open(os.path.join(BUILD, built), "rb") as f:
            files[name] = f.read()
    return files


class Shot(str):
    """The name of a picture of the screen at that point of the tour."""


def right_click(col, row):
    return Press("right", col, row)


# The tour: DOS commands in D:\DEMO, each with the user's steps while it
# runs and the pictures taken between them.  HELLO.BAT is line I of page 1,
# PROBE.COM line G of page 2.
TOUR = [
    ("CLS", []),
    ("KELVO", [Shot("menu"), PGDN, Shot("menu-page-2"), PGDN, Shot("menu-page-3"), PGUP,
               ctrl("g"), Shot("prompt"), "hello world", Shot("prompt-typed"), ENTER]),
    ("PAUSE", [Shot("probe"), SPACE]),
    ("CLS", []),
    ("KELVO", [right_click(30, 10), "from a right click", Shot("prompt-batch"), ENTER]),
    ("PAUSE", [Shot("batch"), SPACE]),
    ("CLS", []),
    ("KELVO /CFG", ["14", ENTER, "10", ENTER, "11", ENTER, "7", ENTER, "4", ENTER,
                    Shot("dialog"), SPACE]),
    ("CLS", []),
    ("KELVO", [Shot("menu-new-colours"), PGDN, Shot("menu-new-colours-page-2"), ESC]),
    ("CLS", []),
    ("KELVO /H", []),
    ("PAUSE", [Shot("usage"), SPACE]),
]
# README's pictures: the tour's shot and the file in docs/
PICTURES = {"menu-page-2": "menu.png", "prompt-typed": "prompt.png",
            "dialog": "dialog.png", "menu-new-colours-page-2": "new-colours.png"}


def record(files, lines, events):
    """Runs the autoexec lines in headless DOSBox under the screen driver,
    on a floppy image of files (path: content) as D:, with events (keys,
    texts, right clicks) as the user's steps.  Returns each screen at which
    a program waited for input, the k-th after k steps, as (cells, cursor
    or None, cursor shape).  The one use of the tests' DOSBox helpers."""
    os.environ.setdefault("KELVO_BUILD", BUILD)
    import dosrun
    run = dosrun.run_kelvo("/h", [dosrun.DosFile(n, d) for n, d in files.items()],
                           before=lines, events=events, timeout=120)
    return [(w.cells, w.cursor if w.cursor_visible else None, w.cursor_shape)
            for w in run.waits]


def png(screen):
    """PNG bytes of a screen that record returned."""
    cells, cursor, shape = screen
    return snapshot_png.render(cells, cursor, shape)


def shoot(tour):
    """The tour's shots: name to screen, in the tour's order."""
    files = {f"DEMO/{name}": data for name, data in demo_files().items()}
    lines = ["SET PROBE=CON", "CD \\DEMO"]
    events, shots = [], {}
    for command, steps in tour:
        lines.append(command)
        for step in steps:
            if isinstance(step, Shot):
                shots[step] = len(events)
            elif isinstance(step, str):
                events += list(step)
            else:
                events.append(step)
    screens = record(files, lines, events)
    return {name: screens[at] for name, at in shots.items()}


def write(folder, pictures):
    """Writes name: screen as folder/name; returns the paths."""
    os.makedirs(folder, exist_ok=True)
    paths = []
    for name, screen in pictures.items():
        path = os.path.join(folder, name)
        with open(path, "wb") as f:
            f.write(png(screen))
        paths.append(path)
    return paths


def pictures(folder=DOCS):
    shots = shoot(TOUR)
    return write(folder, {file: shots[shot] for shot, file in PICTURES.items()})


def tour(folder):
    shots = shoot(TOUR)
    return write(folder, {f"{n:02d}-{name}.png": screen
                          for n, (name, screen) in enumerate(shots.items(), 1)})


# DOSBox in a window, its own defaults but for the start: the demo
# directory as C:, Kelvo started in it
DEMO_CONF = """[autoexec]
mount c "{folder}"
c:
set probe=con
kelvo
"""


def no_display():
    """Why no X display can be opened, or None: DISPLAY unset, or no
    server listening where it points."""
    display = os.environ.get("DISPLAY", "")
    if not display:
        return "DISPLAY is not set"
    m = re.match(r"^(.*):(\d+)(\.\d+)?$", display)
    if not m:
        return f"DISPLAY={display} names no display"
    host, number = m.group(1), int(m.group(2))
    if host in ("", "unix"):
        path = f"/tmp/.X11-unix/X{number}"
        for address in (path, "\0" + path):     # a file, or Linux's abstract name
            with socket.socket(socket.AF_UNIX) as s:
                s.settimeout(2)
                try:
                    s.connect(address)
                    return None
                except OSError:
                    pass
    else:
        try:
            socket.create_connection((host, 6000 + number), timeout=2).close()
            return None
        except OSError:
            pass
    return f"no X server answers at DISPLAY={display}"


def demo():
    reason = no_display()
    if reason:
        folder = tempfile.mkdtemp(prefix="kelvo-tour-")
        print(f"No X display ({reason}), so no DOSBox window: a scripted tour runs "
              f"in headless DOSBox instead and leaves a picture of each screen in {folder}",
              flush=True)
        for path in tour(folder):
            print(path)
        print(f"The pictures are yours to keep: delete {folder} when done.")
        return
    with tempfile.TemporaryDirectory(prefix="kelvo-demo-") as scratch:
        folder = os.path.join(scratch, "DEMO")
        os.mkdir(folder)
        for name, data in demo_files().items():
            with open(os.path.join(folder, name), "wb") as f:
                f.write(data)
        conf = os.path.join(scratch, "dosbox.conf")
        with open(conf, "w") as f:
            f.write(DEMO_CONF.format(folder=folder))
        print("To leave: Esc closes Kelvo's menu, then type EXIT at the DOS prompt "
              "(Ctrl+F9 closes DOSBox at any time; Ctrl+F10 frees the mouse).")
        print(f"The demo directory is {folder}, drive C: in DOSBox; it goes when "
              "DOSBox closes.", flush=True)
        subprocess.run(["dosbox", "-conf", conf], check=False)


def main(argv):
    if len(argv) >= 2 and argv[1] == "pictures" and len(argv) <= 3:
        for path in pictures(*argv[2:]):
            print(path)
    elif len(argv) == 3 and argv[1] == "tour":
        for path in tour(argv[2]):
            print(path)
    elif len(argv) == 2 and argv[1] == "demo":
        demo()
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
