"""Several runs of KELVO.EXE in one DOSBox session under the screen
harness, and the menu window that the tests expect to see.

Before each run PAINT.COM (D:\\T\\PAINT.COM, a directory that the search
never lists) fills the screen with a pattern of characters and
attributes, puts the cursor at (5, 24) and gives it the block shape
0007h, so every run starts on a known screen that differs from the
default in every way the menu must put back.  Each run's snapshots are
told apart by the exits of the top-level programs: all of them load at
the same place, and PAINT.COM ends with a code of its own.

The programs on the disk end at once with a code of their own when
started, so the exit code of a run tells which entry was chosen.
"""
import datetime
from dataclasses import dataclass, field

import mz
from config_h import default_colours
from session import DosFile
from texts import MENU_TITLE, PAGE_HINTS

PAINT_CODE = 0x5A
PAINT = bytes([
    0xB8, 0x00, 0xB8,           # mov ax, 0B800h
    0x8E, 0xC0,                 # mov es, ax
    0x31, 0xFF,                 # xor di, di
    0x69, 0xC7, 0xB1, 0x03,     # imul ax, di, 03B1h: character and attribute
    0xAB,                       # stosw
    0x81, 0xFF, 0xA0, 0x0F,     # cmp di, 4000
    0x72, 0xF5,                 # jb imul
    0xB4, 0x01,                 # mov ah, 1: cursor shape
    0xB9, 0x07, 0x00,           # mov cx, 0007h
    0xB0, 0x03,                 # mov al, 3
    0xCD, 0x10,                 # int 10h
    0xB4, 0x02,                 # mov ah, 2: cursor position
    0xB7, 0x00,                 # mov bh, 0
    0xBA, 0x04, 0x17,           # mov dx, 1704h: row 24, column 5
    0xCD, 0x10,                 # int 10h
    0xB8, PAINT_CODE, 0x4C,     # mov ax, 4C5Ah
    0xCD, 0x21,                 # int 21h
])
PAINTED = b"".join((2 * i * 0x3B1 & 0xFFFF).to_bytes(2, "little") for i in range(2000))
PAINT_CURSOR, PAINT_SHAPE = (5, 24), 0x0007
PAINT_FILE = DosFile("T/PAINT.COM", PAINT)

KINDS = {"COM": 1, "BAT": 2, "EXE": 3}
DEFAULT_COLOURS = default_colours()     # exe, com, bat, window fg, window bg


def program(code, size, exe=False):
    """A program of size bytes that ends with code: a COM image, or an MZ
    one (32-byte header, 256 bytes of stack past the image) at 37 bytes
    or more."""
    body = bytes([0xB8, code, 0x4C, 0xCD, 0x21])
    if not exe:
        return body.ljust(size, b"\0")
    header = mz.header(size, header_paras=2, min_alloc=0x10, max_alloc=0xFFFF, sp=0x100,
                       reloc_table=0x1C)
    return (header.ljust(32, b"\0") + body).ljust(size, b"\0")


def batch(size):
    return (b"@REM" + b" " * (size - 6) + b"\r\n")[:size]


@dataclass
class Entry:
    name: str
    size: int
    date: str = "1992-08-17"

    @property
    def kind(self):
        ext = self.name.split(".")[1] if "." in self.name else ""
        return KINDS.get(ext, 0)


def startable(entries):
    """The startable entries in catalogue order."""
    return [e for e in sorted(entries, key=lambda e: e.name.encode()) if e.kind]


def exit_code(ordinal):
    """The code that the program of that ordinal ends with when started."""
    return 100 + ordinal


def directory(folder, entries):
    """DosFiles for entries, in the order given: COM and EXE programs end
    with 100 + their ordinal among the startable entries."""
    ordinal = {e.name: i for i, e in enumerate(startable(entries))}
    files = []
    for e in entries:
        if e.kind == KINDS["BAT"]:
            data = batch(e.size)
        elif e.kind:
            data = program(exit_code(ordinal[e.name]), e.size, e.kind == KINDS["EXE"])
        else:
            data = b"x" * e.size
        files.append(DosFile(f"{folder}/{e.name}", data, date=e.date + " 10:00"))
    return files


def numbered(prefix, count):
    """count programs prefix00.BAT, prefix01.COM, prefix02.EXE, ..."""
    return [Entry(f"{prefix}{i:02d}.{('BAT', 'COM', 'EXE')[i % 3]}", 40 + i)
            for i in range(count)]


def patched(exe, colours):
    """KELVO.EXE with these five colours in its configuration block."""
    data = bytearray(exe)
    at = data.index(b"INFO")
    data[at + 5:at + 10] = bytes(c & 0xFF for c in colours)
    return bytes(data)


# The menu window as it should be.


def entry_line(letter, e):
    date = datetime.date.fromisoformat(e.date).strftime("%d/%m/%y")
    return f"{letter}  {e.name:<14} {e.size:>7}  {date}"


def top_row(mouse):
    return ("╔[■]" if mouse else "╔═══") + MENU_TITLE + "═" * 4 + "╗"


def bottom_row(page=None, pages=1, mouse=True):
    """Row 22; page is 0-based."""
    if pages == 1:
        return "╚" + "═" * 41 + "╝"
    hint = PAGE_HINTS["first" if page == 0 else "last" if page == pages - 1 else "middle"]
    arrows = "╣↑↓╠" if mouse else "════"
    return "╚═" + hint + "═" + arrows + "═" + f"╣ Page : {page + 1:2d} ╠" + "╝"


def page_lines(entries, page):
    """(text, kind) of the lines of a page."""
    on_page = startable(entries)[page * 20:page * 20 + 20]
    return [(entry_line(chr(65 + n), e), e.kind) for n, e in enumerate(on_page)]


def menu_picture(entries, page=0, mouse=True, colours=DEFAULT_COLOURS):
    """Rows 1-22, columns 20-62: the texts and the attributes."""
    exe, com, bat, fg, bg = colours
    window = (bg & 7) << 4 | (fg & 0x8F)
    by_kind = {1: com, 2: bat, 3: exe}
    pages = (len(startable(entries)) + 19) // 20
    lines = page_lines(entries, page)
    texts = [top_row(mouse)]
    attrs = [[window] * 43]
    for n in range(20):
        text, kind = lines[n] if n < len(lines) else ("", 0)
        texts.append("║  " + text.ljust(35) + "    ║")
        row = [window] * 43
        if text:
            row[3:38] = [(bg & 7) << 4 | (by_kind[kind] & 0x8F)] * 35
        attrs.append(row)
    texts.append(bottom_row(page, pages, mouse))
    attrs.append([window] * 43)
    return texts, attrs


# Sessions.

@dataclass
class Kelvo:
    """One run: its arguments, its steps and the program (a DOS path)."""
    args: str = ""
    events: list = field(default_factory=list)
    program: str = "C:\\KELVO.EXE"

    @property
    def steps(self):
        """A text is a step per character."""
        return sum(len(e) if isinstance(e, str) else 1 for e in self.events)


@dataclass
class Shown:
    """What one run showed."""
    before: object          # the screen PAINT.COM left
    waits: list             # waits[k]: after k of the run's steps
    closed: object          # the first screen after the last wait: at the start or the exit
    final: object           # the run's own exit
    code: int


class SessionError(AssertionError):
    pass


def split_runs(snapshots, runs):
    """The Shown of each run, from a session's snapshots."""
    top = snapshots[0].psp
    groups, current = [], []
    for s in snapshots:
        current.append(s)
        if s.reason == "exit" and s.psp == top:
            groups.append(current)
            current = []
    if current or len(groups) != 2 * len(runs):
        raise SessionError(f"{len(groups)} top-level exits for {len(runs)} runs")
    shown, step = [], 0
    for paint, group, run in zip(groups[::2], groups[1::2], runs):
        if len(paint) != 1 or paint[0].trigger[1] != 0x4C00 | PAINT_CODE:
            raise SessionError("PAINT.COM did not run before a run")
        waits = [s for s in group if s.reason == "wait"]
        after = group.index(waits[-1]) + 1 if waits else 0
        closed, final = group[after], group[-1]
        if [w.step for w in waits] != list(range(step, step + len(waits))) \
                or len(waits) != run.steps:
            raise SessionError(f"run {run.args!r}: waits at steps {[w.step for w in waits]}, "
                               f"{run.steps} steps from {step}")
        step += run.steps
        shown.append(Shown(paint[0], waits, closed, final, final.trigger[1] & 0xFF))
    return shown


def session(runs, files=(), mouse=True, **options):
    """Runs each of runs, in order, after PAINT.COM, in one DOSBox session.

    The last run must be C:\\KELVO.EXE: it is the one whose standard
    output is kept.  Every run's steps must be used up by it.  files go
    on the image before PAINT.COM; options are dosrun.run's.  Returns the
    Shown of each run and the dosrun Session.
    """
    from dosrun import run_kelvo    # the steps are HARNESS.COM's: DOSBox alone
    last = runs[-1]
    if last.program != "C:\\KELVO.EXE":
        raise ValueError("the last run is C:\\KELVO.EXE")
    before = ["@ECHO OFF"]
    for run in runs[:-1]:
        before += ["D:\\T\\PAINT.COM", f"{run.program} {run.args} > NUL"]
    before.append("D:\\T\\PAINT.COM")
    events = [e for run in runs for e in run.events]
    whole = run_kelvo(last.args, list(files) + [PAINT_FILE], before=before, events=events,
                      mouse=mouse, **options)
    return split_runs(whole.snapshots, runs), whole


# One page of 20 programs among other files, written to the disk in an
# order of their own; names with "%", sizes past 16 bits.
ONE = [
    Entry("ZAP.COM", 5, "2009-12-31"),
    Entry("README", 300),
    Entry("MENU.EXE", 40000, "1999-06-05"),
    Entry("A%D.BAT", 17, "1980-01-01"),
    Entry("TREE.COM", 999),
    Entry("100%.EXE", 123456, "2000-01-01"),
    Entry("EDIT.HLP", 12),
    Entry("GAME.EXE", 65536),
    Entry("CHESS.BAT", 6),
    Entry("ARC.COM", 77, "1992-08-18"),
    Entry("VIEW.DAT", 1),
    Entry("SETUP.EXE", 9999),
    Entry("DEMO%S.COM", 31),
    Entry("BASIC.EXE", 32768),
    Entry("FORMAT.COM", 12345),
    Entry("ABOUT.TXT", 100),
    Entry("QB.COM", 8),
    Entry("HELLO.BAT", 20),
    Entry("NC.EXE", 100000),
    Entry("INSTALL.EXE", 64),
    Entry("JUMP.COM", 6),
    Entry("RUN.BAT", 1234),
    Entry("EDIT.EXE", 2048),
    Entry("PKZIP.EXE", 50),
]
TWO = numbered("P", 21)
THREE = numbered("Q", 41)
