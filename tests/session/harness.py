"""What the screen driver HARNESS.COM plays and records: the events of
its script and the snapshots of the screen it takes.  dosrun runs a
session under it when given events:

    from dosrun import DosFile, run_kelvo
    from harness import ESC, PGDN, Press

    run = run_kelvo("", [DosFile("GO.EXE", b"MZ")],
                    events=["b", PGDN, Press("left", 30, 5), ESC])
    first = run.waits[0]                 # the screen before the first event
    first.text(20, 1, 62, 22)            # a rectangle as text, code page 437
    first.rows(20, 1, 62, 22)            # the same as a list of rows
    first.attr(23, 2)                    # an attribute
    run.final.same(first, 1, 1, 80, 25)  # the exit screen against another
    run.stdout, run.code

Events.  Each item of events is one step, what the user does at one
moment: a key, a Press, or a tuple of them done together (keys typed
ahead and presses made between two polls).  A str stands for its
characters, one step each.  A key is an int in the program's unified key
codes: 1 to 255 a character (its scan code taken from the US layout),
300 + scan code an extended key (PGUP = 373 ...); ctrl("a") is 1.
Press(button, col, row) is a press and release of "left", "right" or
"middle" on a 1-based cell, reported at the cell's top left corner (x
and y give the driver's units instead).  With mouse=False there is no
mouse driver: function 0 answers AX=0 and no press may be given.
Delete(path) deletes a file of the DOS machine while the program waits:
the driver does it as it releases the step, before the program goes on.

Snapshots.  The driver (tests/dosbox/driver/harness.S) takes one when the
program makes an input request (a keyboard read or status query, a mouse
poll) after it has consumed everything released so far; then it
releases the next step.  So run.waits[k], with step k, is the screen
after k steps, when the program first asked for more.  One more is taken
at each program exit (INT 21h AH=4Ch, reason "exit") and at each program
start (AX=4B00h, or 4B03h for a program loaded over the one that starts
it, "exec") but the shell's start of the program itself.  A blocking read with no key waiting goes on to the
next step that brings one, and so do 256 requests in a row that consume
nothing; such steps count in forced and leave their presses with the
driver.  Once the script has run out every key read gets end_key (Esc
unless told), counted in end_keys, and no wait snapshot follows.

A session that fails to end in time, or loses snapshots, raises
HarnessError with the last screen seen (dosrun).
"""
import struct
from dataclasses import dataclass
from typing import NamedTuple

import snapshot_png

KEY_EXT_BASE = 300
BACKSPACE, TAB, ENTER, ESC, SPACE = 8, 9, 13, 27, 32
F1, F2, F3, F4, F5, F6, F7, F8, F9, F10 = range(359, 369)
HOME, UP, PGUP, LEFT, RIGHT, END, DOWN, PGDN, INS, DEL = (
    371, 372, 373, 375, 377, 379, 380, 381, 382, 383)

BUTTONS = {"left": 0, "right": 1, "middle": 2}
REC_KEY, REC_PRESS, REC_STEP, REC_DELETE = 1, 2, 3, 4
NO_MOUSE = 1
MAX_RECORDS = 65535
MAX_KEYS_A_STEP = 64
PATH_MAX = 80
RECORD = 6
REASONS = {0: "wait", 1: "exit", 2: "exec"}

SNAP_HEADER = struct.Struct("<HHBBHHBBHBBBBHHHHHHHhHHH8x")
FILE_HEADER = struct.Struct("<4sHHHHHH")
CELLS = 80 * 25

# code page 437 with its glyphs for the control codes; 0 stays NUL
CP437 = ("\x00☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼" +
         bytes(range(32, 127)).decode("ascii") + "⌂" +
         bytes(range(128, 256)).decode("cp437"))
_ENCODE = {c: i for i, c in enumerate(CP437)}


def cp437(text):
    """The bytes of a text in code page 437, glyphs of control codes included."""
    return bytes(_ENCODE[c] for c in text)


class HarnessError(AssertionError):
    pass


def ctrl(letter):
    """The code of Ctrl with a letter: ctrl("a") is 1."""
    return ord(letter.upper()) - 64


@dataclass(frozen=True)
class Press:
    """A press and release of a button ("left", "right", "middle" or 0, 1,
    2) on a 1-based cell; x and y, when given, are the driver's units."""
    button: object
    col: int
    row: int
    x: int = None
    y: int = None

    def units(self):
        x = (self.col - 1) * 8 if self.x is None else self.x
        y = (self.row - 1) * 8 if self.y is None else self.y
        return x, y


@dataclass(frozen=True)
class Delete:
    """The deletion of a file, by its DOS path, while the program waits."""
    path: str

    def records(self):
        text = self.path.encode("cp437") + b"\0"
        if len(text) > PATH_MAX:
            raise ValueError(f"a path longer than {PATH_MAX - 1} characters")
        count = -(-len(text) // RECORD)
        text = text.ljust(count * RECORD, b"\0")
        return [struct.pack("<BBHH", REC_DELETE, count, 0, 0)] + [
            text[i:i + RECORD] for i in range(0, len(text), RECORD)]


_SCAN_ROWS = {0x02: "1234567890-=", 0x10: "qwertyuiop[]", 0x1E: "asdfghjkl;'`",
              0x2B: "\\zxcvbnm,./"}
_SHIFTED = dict(zip("!@#$%^&*()_+{}:\"~|<>?", "1234567890-=[];'`\\,./"))
_SCAN = {BACKSPACE: 0x0E, TAB: 0x0F, ENTER: 0x1C, ESC: 0x01, SPACE: 0x39}
for _first, _keys in _SCAN_ROWS.items():
    for _i, _c in enumerate(_keys):
        _SCAN[ord(_c)] = _first + _i
        _SCAN[ord(_c.upper())] = _first + _i
for _c, _base in _SHIFTED.items():
    _SCAN[ord(_c)] = _SCAN[ord(_base)]
for _n in range(1, 27):
    _SCAN.setdefault(_n, _SCAN[ord("a") + _n - 1])


def bios_key(code):
    """The BIOS key word (scan << 8 | character) of a unified key code."""
    if isinstance(code, str):
        if len(code) != 1:
            raise ValueError(f"one character, not {code!r}")
        code = cp437(code)[0]
    if 0 <= code <= 255:
        return _SCAN.get(code, 0) << 8 | code
    if KEY_EXT_BASE <= code <= KEY_EXT_BASE + 255:
        return (code - KEY_EXT_BASE) << 8
    raise ValueError(f"no key has the code {code}")


def _steps(events):
    for item in events:
        if isinstance(item, str) and len(item) != 1:
            yield from ((c,) for c in item)
        elif isinstance(item, (tuple, list)):
            if not item:
                raise ValueError("an empty step")
            yield tuple(item)
        else:
            yield (item,)


def count_steps(events):
    """The number of steps that events make."""
    return sum(1 for _ in _steps(events))


def make_script(events, mouse=True, end_key=ESC):
    """The driver's script file for events."""
    records = []
    for step in _steps(events):
        keys = 0
        for item in step:
            if isinstance(item, Press):
                if not mouse:
                    raise ValueError("a mouse press with no mouse driver")
                x, y = item.units()
                button = BUTTONS.get(item.button, item.button)
                if button not in BUTTONS.values():
                    raise ValueError(f"no mouse button {item.button!r}")
                records.append(struct.pack("<BBHH", REC_PRESS, button, x, y))
            elif isinstance(item, Delete):
                records += item.records()
            else:
                keys += 1
                records.append(struct.pack("<BBHH", REC_KEY, 0, bios_key(item), 0))
        if keys > MAX_KEYS_A_STEP:
            raise ValueError(f"more than {MAX_KEYS_A_STEP} keys in one step")
        records.append(struct.pack("<BBHH", REC_STEP, 0, 0, 0))
    if len(records) > MAX_RECORDS:
        raise ValueError(f"the script has {len(records)} records, more than {MAX_RECORDS}")
    header = struct.pack("<4sHHHH", b"KSCR", 1, 0 if mouse else NO_MOUSE,
                         bios_key(end_key), len(records))
    return header + b"".join(records)


class MouseCounts(NamedTuple):
    """Calls the program made to INT 33h so far, and the pointer's level
    (0 visible, below 0 hidden)."""
    resets: int
    shows: int
    hides: int
    polls: int
    other: int
    level: int

    @property
    def calls(self):
        return self.resets + self.shows + self.hides + self.polls + self.other


def _check_cell(col, row):
    if not (1 <= col <= 80 and 1 <= row <= 25):
        raise ValueError(f"no cell ({col}, {row})")


@dataclass
class Snapshot:
    """The whole text screen at one moment, with coordinates 1-based; the
    fields from step on are what the driver counted, 0 where the screen
    was read from outside the machine."""
    seq: int
    reason: str             # "wait", "exit" or "exec"; "held" or "screen" on QEMU
    cursor: tuple           # (column, row)
    cursor_shape: int       # CX of INT 10h AH=01h
    video_mode: int
    cells: bytes            # character, attribute; 4000 bytes
    columns: int = 80       # of the mode, from the BIOS
    last_row: int = 24      # rows - 1 (0 where the BIOS keeps no count)
    step: int = 0           # steps of the script released before it
    trigger: tuple = (0, 0)     # (interrupt, AX) of the call that took it
    keys_read: int = 0
    end_keys: int = 0
    mouse: MouseCounts = MouseCounts(0, 0, 0, 0, 0, 0)
    forced: int = 0
    lost: int = 0
    psp: int = 0            # the process that was running

    @property
    def cursor_visible(self):
        return (self.cursor_shape >> 13) & 3 != 1

    def code(self, col, row):
        """The character byte of a cell."""
        _check_cell(col, row)
        return self.cells[((row - 1) * 80 + col - 1) * 2]

    def attr(self, col, row):
        _check_cell(col, row)
        return self.cells[((row - 1) * 80 + col - 1) * 2 + 1]

    def char(self, col, row):
        return CP437[self.code(col, row)]

    def cell(self, col, row):
        """(character, attribute) of a cell."""
        return self.char(col, row), self.attr(col, row)

    def row(self, row, left=1, right=80):
        return "".join(self.char(c, row) for c in range(left, right + 1))

    def rows(self, left=1, top=1, right=80, bottom=25):
        """A rectangle as text, a str per row."""
        return [self.row(r, left, right) for r in range(top, bottom + 1)]

    def text(self, left=1, top=1, right=80, bottom=25):
        """A rectangle as text, its rows joined by line feeds."""
        return "\n".join(self.rows(left, top, right, bottom))

    def attrs(self, left=1, top=1, right=80, bottom=25):
        """The attributes of a rectangle, a list per row."""
        return [[self.attr(c, r) for c in range(left, right + 1)]
                for r in range(top, bottom + 1)]

    def diff(self, other, left=1, top=1, right=80, bottom=25):
        """The cells of a rectangle that differ from other's, as (col, row)."""
        return [(c, r) for r in range(top, bottom + 1) for c in range(left, right + 1)
                if self.cell(c, r) != other.cell(c, r)]

    def same(self, other, left=1, top=1, right=80, bottom=25):
        return not self.diff(other, left, top, right, bottom)

    def png(self, path):
        """Writes a picture of the screen."""
        with open(path, "wb") as f:
            f.write(snapshot_png.render(self.cells, self.cursor if self.cursor_visible else None,
                                        self.cursor_shape, mono=self.video_mode == 7))

    def __str__(self):
        return (f"snapshot {self.seq} ({self.reason}, step {self.step}), "
                f"cursor {self.cursor}:\n" + self.text())


def parse_snapshots(data):
    """The snapshots of a driver's snapshot file."""
    magic, version, _flags, _seg, _off, _records, size = FILE_HEADER.unpack_from(data)
    if magic != b"KSNP" or version != 1 or size != SNAP_HEADER.size + 2 * CELLS:
        raise HarnessError("not a snapshot file of this driver")
    snaps = []
    for at in range(FILE_HEADER.size, len(data) - size + 1, size):
        (m, seq, reason, intno, ax, step, col, row, shape, mode, cols, last, _page,
         keys, end_keys, resets, shows, hides, polls, other, level, forced,
         lost, psp) = SNAP_HEADER.unpack_from(data, at)
        if m != 0x4E53:
            raise HarnessError(f"snapshot {len(snaps)} is damaged")
        cells = data[at + SNAP_HEADER.size:at + size]
        snaps.append(Snapshot(seq, REASONS.get(reason, str(reason)), (col + 1, row + 1), shape,
                              mode, cells, cols, last,
                              step=step, trigger=(intno, ax), keys_read=keys, end_keys=end_keys,
                              mouse=MouseCounts(resets, shows, hides, polls, other, level),
                              forced=forced, lost=lost, psp=psp))
    return snaps
