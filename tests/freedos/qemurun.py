r"""Runs DOS programs of the build on a real DOS: a DOS kernel and its
command interpreter, booted by SeaBIOS in QEMU (kernels.py names them:
FreeDOS 2040 and FreeCOM from tests/freedos/machine unless KELVO_KERNEL
or kernel= names another): the QEMU back end of the session library
(session.py), dosrun's counterpart, for what DOS itself decides.

    from qemurun import Command, DosFile, run, run_kelvo

    r = run_kelvo("/h")
    r.stdout, r.code                      # as dosrun's

    def play(m):                          # the machine while it runs
        menu = m.wait_screen(lambda s: s.char(20, 22) == "╚")
        m.keys("b")                       # typed on the PS/2 keyboard
        m.click("left", 30, 5)            # CuteMouse's pointer walked there and pressed
        after = m.held()                  # the screen when C:\HOLD.COM waits
    r = run(["@ECHO OFF", Command("C:\\KELVO.EXE"), "C:\\HOLD.COM"], files,
            mouse=True, play=play)
    r.outputs[0].code, r.d_files, r.snapshots

The machine.  A: boots the kernel with its CONFIG.SYS lines (FreeDOS 2040
with HIMEM and DOS=HIGH); its AUTOEXEC.BAT hands over to C:\SESSION.BAT.
C: is a hard disk (one FAT16 partition) holding the kernel's shell
(COMSPEC=C:\COMMAND.COM, room for 2 KB of environment),
CuteMouse, KELVO.EXE, DONE.COM, HOLD.COM, programs (paths, or names of
files in the build folder) and c_files (name: bytes).  files go to D:, a
second hard disk, in the order given, or with floppy=(kilobytes,
cluster_sectors) to B:, a floppy image made as DOSBox's D: is,
write-protected with write_protected (QEMU's drive read-only, which DOS
reports as such).  fat.py writes every disk.  With mouse, CuteMouse is
loaded first; it finds QEMU's PS/2 mouse.

The session.  As dosrun's: steps run in cwd; a str is a line of
SESSION.BAT as it stands, a Command a line whose standard output (and,
given stdin, standard input) goes to a file of C: and whose exit code,
the shell's ERRORLEVEL, is appended to C:\RCS.TXT (Kernel.record_code).  Then DONE.COM writes
DOS's buffers out and stops QEMU through its debug-exit port, and C: and
the disk of files are read back with mtools.  A session that outlasts
timeout seconds, or ends any other way, raises HarnessError with the last
screen seen.

play, when given, is called with the running Machine and drives it as a
user would, through QEMU's monitor (QMP): keys on the keyboard, moves and
buttons of the mouse, the screen read from B800h with the BIOS data for
the cursor and the mode.  Every wait is a poll of the machine with a
timeout, for QEMU keeps no time of its own.  The screens it took are the
Session's snapshots (harness Snapshots: reason "wait", "held" or
"screen"), and with KELVO_PICTURES set each leaves a PNG there.
"""
import json
import os
import shutil
import socket
import struct
import subprocess
import tempfile
import time
from dataclasses import dataclass

from fat import Layout, disk_layout, volume
from harness import (BACKSPACE, ENTER, ESC, KEY_EXT_BASE, SPACE, TAB, HarnessError,
                     Snapshot, cp437)
from kernels import session_kernel
from session import (Command, DosFile, OnScreen, Output, Session, c_drive, image_files,
                     machine_file, one_program_runs, read_outputs, save_pictures, step_lines)

__all__ = ["Command", "DosFile", "OnScreen", "Output", "Machine", "Screen", "Session", "run",
           "run_kelvo", "run_program", "session_kernel"]

# mtools refuses a FAT12 chain through a floppy's last cluster, which
# FreeDOS allocates and mtools itself never does
os.environ.setdefault("MTOOLS_SKIP_CHECK", "1")

QEMU = "qemu-system-i386"
SESSION_TIMEOUT = 120
WAIT_TIMEOUT = 30
POLL = 0.01
# a screen that a test waits for holds still this long: on a loaded host
# QEMU may stand still while a program is half-way through drawing
SETTLED = 0.1

# The hard disks: one FAT16 partition at sector 63 of 32 MB, 16 heads and
# 63 sectors a track, as the machine's README has it.
DISK_SECTORS, HEADS, TRACK = 65536, 16, 63
PARTITION = TRACK * 512          # its byte offset, for mtools' image@@offset

EXIT_PORT = 0xF4
DONE_COM = bytes([
    0xB4, 0x0D, 0xCD, 0x21,     # mov ah, 0Dh; int 21h: DOS's buffers to the disks
    0xB0, 0x00, 0xE6, EXIT_PORT,    # mov al, 0; out 0F4h, al: QEMU ends with status 1
    0xF4, 0xEB, 0xFD,           # hlt; jmp the hlt
])
DONE_STATUS = 1
# HOLD.COM says on QEMU's debug console port that it waits for a key,
# which the host reads from a file
DEBUG_PORT = 0xE9
HOLD_SIGN = b"H"
HOLD_COM = bytes([
    0xB0, HOLD_SIGN[0], 0xE6, DEBUG_PORT,   # mov al, 'H'; out 0E9h, al
    0xB4, 0x00, 0xCD, 0x16,     # mov ah, 0; int 16h: wait for a key
    0xB8, 0x00, 0x4C, 0xCD, 0x21,   # mov ax, 4C00h; int 21h
])
DELKEY_DONE = 0xF1              # where DELKEY.COM leaves its outcome in the BIOS data

AUTOEXEC_BAT = "C:\\SESSION.BAT\r\n"        # no CALL: A:'s batch is not read again


C_FILES = ["CTMOUSE.EXE"]       # besides the kernel's shell, from machine/

# BIOS data area, from 0040:0000
BDA_MODE, BDA_COLUMNS, BDA_CURSOR, BDA_SHAPE = 0x49, 0x4A, 0x50, 0x60
BDA_SHIFTS, BDA_KEYS_HEAD, BDA_KEYS_TAIL, BDA_LAST_ROW = 0x17, 0x1A, 0x1C, 0x84
SHIFT_KEYS = 0x0F               # both shifts, Ctrl and Alt down
KEY_HOLD = 20                   # ms from a key's press to its release

# about 4 mouse units a column and 8 a row for CuteMouse; larger moves
# are accelerated
UNITS = (4, 8)
MOUSE_STEP = 16
PUSH, PUSHES = 200, 6
MOUSE_MOVES = 120


class QMP:
    """QEMU's machine monitor on a Unix socket: one command at a time."""

    def __init__(self, path, alive, deadline):
        """Connects once QEMU has opened the socket; alive() tells
        whether it still runs."""
        while True:
            try:
                self.sock = socket.socket(socket.AF_UNIX)
                self.sock.connect(path)
                break
            except (FileNotFoundError, ConnectionRefusedError):
                self.sock.close()
                if not alive() or time.monotonic() > deadline:
                    raise EOFError("QEMU's monitor did not open") from None
                time.sleep(POLL)
        self.buffer = b""
        self._message()
        self.command("qmp_capabilities")

    def _message(self):
        while b"\n" not in self.buffer:
            data = self.sock.recv(65536)
            if not data:
                raise EOFError("QEMU closed its monitor")
            self.buffer += data
        line, _, self.buffer = self.buffer.partition(b"\n")
        return json.loads(line)

    def command(self, name, **arguments):
        self.sock.sendall(json.dumps({"execute": name, "arguments": arguments}).encode() + b"\n")
        while True:
            reply = self._message()
            if "return" in reply:
                return reply["return"]
            if "error" in reply:
                raise HarnessError(f"QEMU refused {name}: {reply['error']}")

    def close(self):
        self.sock.close()


# unified key codes (harness) to QEMU's key names
_NAMED = {BACKSPACE: "backspace", TAB: "tab", ENTER: "ret", ESC: "esc", SPACE: "spc"}
_PUNCTUATION = dict(zip("-=[];'`\\,./", ["minus", "equal", "bracket_left", "bracket_right",
                                         "semicolon", "apostrophe", "grave_accent", "backslash",
                                         "comma", "dot", "slash"]))
_SHIFTED = dict(zip("!@#$%^&*()_+{}:\"~|<>?", "1234567890-=[];'`\\,./"))
_EXTENDED = {0x47: "home", 0x48: "up", 0x49: "pgup", 0x4B: "left", 0x4D: "right", 0x4F: "end",
             0x50: "down", 0x51: "pgdn", 0x52: "insert", 0x53: "delete"}
_EXTENDED.update({0x3B + n: f"f{n + 1}" for n in range(10)})


def qcodes(key):
    """QEMU's key names pressed together for a key of harness's codes."""
    if isinstance(key, str):
        key = cp437(key)[0]
    if key >= KEY_EXT_BASE:
        return [_EXTENDED[key - KEY_EXT_BASE]]
    if key in _NAMED:
        return [_NAMED[key]]
    c = chr(key)
    if 1 <= key <= 26:
        return ["ctrl", chr(96 + key)]
    if "0" <= c <= "9" or "a" <= c <= "z":
        return [c]
    if "A" <= c <= "Z":
        return ["shift", c.lower()]
    if c in _PUNCTUATION:
        return [_PUNCTUATION[c]]
    if c in _SHIFTED:
        return ["shift"] + qcodes(_SHIFTED[c])
    raise ValueError(f"no key types {key!r}")


def pointer_attr(attr):
    """The attribute CuteMouse's text pointer shows on a cell of attr: its
    masks (77FFh, 7700h) invert both colours and drop blink and bright."""
    return (attr & 0x77) ^ 0x77


@dataclass
class Screen(Snapshot):
    """A Snapshot read from the machine; whole holds the cells of every
    row of a screen taller than 25 rows."""
    whole: bytes = b""


class Machine:
    """The running QEMU, as play gets it."""

    def __init__(self, folder, drives, deadline):
        self.folder = folder
        self.snapshots = []
        self.steps = 0
        self.holds = 0
        self.pointer = None         # (column, row) of the pointer, once found
        self.clean = None           # the attributes with the pointer taken out
        sock = os.path.join(folder, "qmp.sock")
        self.console = os.path.join(folder, "console.txt")
        open(self.console, "wb").close()
        self.log = open(os.path.join(folder, "qemu.log"), "wb")
        command = [QEMU, "-display", "none", "-m", "16", "-net", "none", "-serial", "none",
                   "-parallel", "none", "-monitor", "none", "-no-reboot",
                   "-qmp", f"unix:{sock},server=on,wait=off",
                   "-device", f"isa-debug-exit,iobase={EXIT_PORT:#x},iosize=1",
                   "-chardev", f"file,id=console,path={self.console}",
                   "-device", f"isa-debugcon,iobase={DEBUG_PORT:#x},chardev=console", "-boot", "a"]
        for drive in drives:
            command += ["-drive", drive]
        self.process = subprocess.Popen(command, cwd=folder, stdout=self.log,
                                        stderr=subprocess.STDOUT)
        try:
            self.qmp = QMP(sock, lambda: self.process.poll() is None, deadline)
        except EOFError:
            self.stop()
            with open(os.path.join(folder, "qemu.log"), "rb") as f:
                said = f.read().decode(errors="replace").strip()
            raise HarnessError(f"QEMU did not start: {said or 'no message'}") from None

    # --- what is on the machine

    def memory(self, address, size):
        """size bytes of the machine's memory from a physical address."""
        path = os.path.join(self.folder, "memory.bin")
        self.qmp.command("pmemsave", val=address, size=size, filename=path)
        with open(path, "rb") as f:
            return f.read()

    def bios_data(self):
        return self.memory(0x400, 256)

    def _read(self, reason):
        bda = self.bios_data()
        rows = max(25, bda[BDA_LAST_ROW] + 1)
        whole = self.memory(0xB8000, 160 * rows)
        columns = struct.unpack_from("<H", bda, BDA_COLUMNS)[0]
        return Screen(len(self.snapshots), reason,
                      cursor=(bda[BDA_CURSOR] + 1, bda[BDA_CURSOR + 1] + 1),
                      cursor_shape=bda[BDA_SHAPE + 1] << 8 | bda[BDA_SHAPE],
                      video_mode=bda[BDA_MODE], cells=whole[:4000], columns=columns,
                      last_row=bda[BDA_LAST_ROW], step=self.steps, whole=whole)

    def _keep(self, screen):
        screen.seq = len(self.snapshots)
        self.snapshots.append(screen)
        return screen

    def screen(self):
        """The screen now, kept among the snapshots."""
        return self._keep(self._read("screen"))

    def _poll(self, ready, timeout, what):
        """Polls ready() until it gives something other than None."""
        end = time.monotonic() + timeout
        while True:
            got = ready()
            if got is not None:
                return got
            if time.monotonic() > end:
                last = self._read("screen")
                raise HarnessError(f"no {what} after {timeout} s\nlast screen: {last}")
            time.sleep(POLL)

    def _settled(self, test, timeout, what, span=0):
        """The screen once test(screen) holds on two reads in a row with
        the same cells, the same for span seconds at least."""
        last, since = [None], [0]

        def ready():
            now = self._read("wait")
            before, last[0] = last[0], now
            if not before or before.whole != now.whole:
                since[0] = time.monotonic()
            elif test(now) and time.monotonic() - since[0] >= span:
                return now
            return None
        return self._poll(ready, timeout, what)

    def wait_screen(self, test, timeout=WAIT_TIMEOUT, what="such screen"):
        """The screen once test(screen) holds on two reads in a row with
        the same cells, unchanged for SETTLED seconds, kept among the
        snapshots as a "wait"."""
        return self._keep(self._settled(test, timeout, what, SETTLED))

    def held(self, timeout=WAIT_TIMEOUT):
        """The screen when C:\\HOLD.COM next waits for a key, which is then
        typed so that the session goes on."""
        self._hold(timeout)
        screen = self._keep(self._read("held"))
        self._release()
        return screen

    def _hold(self, timeout):
        self.holds += 1

        def waiting():
            with open(self.console, "rb") as f:
                return True if f.read().count(HOLD_SIGN) >= self.holds else None
        self._poll(waiting, timeout, f"HOLD.COM number {self.holds}")

    def _release(self):
        self._send(qcodes(SPACE))       # no wait: the session may end at once
        self.steps += 1

    # --- the keyboard

    def keys(self, *events, consumed=True):
        """Types each key (a str stands for its characters): one at a time,
        each once the BIOS has it and the modifiers are up again, and with
        consumed once the program has read it."""
        for event in events:
            for key in (event if isinstance(event, str) else [event]):
                self._key(key, consumed)
                self.steps += 1

    def _send(self, names):
        self.qmp.command("send-key", keys=[{"type": "qcode", "data": n} for n in names],
                         **{"hold-time": KEY_HOLD})

    def _key(self, key, consumed):
        names = qcodes(key)
        tail = self.bios_data()[BDA_KEYS_TAIL]
        self._send(names)

        def arrived():
            bda = self.bios_data()
            if bda[BDA_KEYS_TAIL] != tail and not bda[BDA_SHIFTS] & SHIFT_KEYS:
                return True
            return None
        self._poll(arrived, WAIT_TIMEOUT, f"key {names} in the BIOS buffer")
        if consumed:
            self._poll(lambda: True if self._keys_waiting() == 0 else None, WAIT_TIMEOUT,
                       f"read of key {names}")

    def _keys_waiting(self):
        bda = self.bios_data()
        head, tail = (struct.unpack_from("<H", bda, at)[0] for at in (BDA_KEYS_HEAD, BDA_KEYS_TAIL))
        return (tail - head) % 32 // 2

    def delete(self, wait=True, timeout=WAIT_TIMEOUT):
        """Has DELKEY.COM (tests/progs), resident, delete its file
        at the program's next request for a key, which Scroll Lock asks
        for; with wait, the outcome (deleted)."""
        self._send(["scroll_lock"])
        self.steps += 1
        return self.deleted(timeout) if wait else None

    def deleted(self, timeout=WAIT_TIMEOUT):
        """True once DELKEY.COM deleted its file, False when DOS refused."""
        return self._poll(lambda: self.bios_data()[DELKEY_DONE] or None, timeout,
                          "deletion by DELKEY.COM") == 1

    # --- the mouse

    def _move(self, dx, dy):
        self.qmp.command("input-send-event", events=[
            {"type": "rel", "data": {"axis": "x", "value": dx}},
            {"type": "rel", "data": {"axis": "y", "value": dy}}])

    def _changed(self, before, timeout):
        """The next screen that differs from before, settled; before when
        none comes within timeout."""
        try:
            self._poll(lambda: True if self._read("screen").whole != before.whole else None,
                       timeout, "move of the pointer")
        except HarnessError:
            return before
        return self._settled(lambda s: True, WAIT_TIMEOUT, "settled screen")

    def _find_pointer(self):
        """Pushes the pointer into the top left corner, then a step out of
        it: the two cells that change tell where it is and the colours
        without it.  Again until it shows."""
        end = time.monotonic() + WAIT_TIMEOUT
        while True:
            start = self._read("screen")
            for _ in range(PUSHES):     # each within one PS/2 packet, none left over
                self._move(-PUSH, -PUSH)
            cornered = self._changed(start, 0.5)
            self._move(UNITS[0] * 2, UNITS[1] * 2)
            out = self._changed(cornered, 0.5)
            changed = out.diff(cornered)
            moved = [c for c in changed if c != (1, 1)]
            if (1, 1) in changed and len(moved) == 1 and \
                    cornered.attr(1, 1) == pointer_attr(out.attr(1, 1)):
                break
            if time.monotonic() > end:
                raise HarnessError(f"no mouse pointer seen on the screen:\n{out}")
        self.pointer = moved[0]
        self.clean = bytearray(out.whole)
        at = self._offset(*self.pointer)
        self.clean[at] = cornered.whole[at]

    @staticmethod
    def _offset(col, row):
        return ((row - 1) * 80 + col - 1) * 2 + 1

    def _pointer_on(self, screen):
        cells = [(c, r) for r in range(1, 26) for c in range(1, 81)
                 if screen.whole[self._offset(c, r)] != self.clean[self._offset(c, r)]]
        if len(cells) != 1 or screen.whole[self._offset(*cells[0])] != \
                pointer_attr(self.clean[self._offset(*cells[0])]):
            raise HarnessError(f"the pointer is lost: cells {cells} changed\n{screen}")
        return cells[0]

    def point(self, col, row):
        """Walks CuteMouse's pointer to a 1-based cell, watching where it
        shows (the screen must hold still but for it)."""
        if self.pointer is None:
            self._find_pointer()
        now = self._read("screen")
        for _ in range(MOUSE_MOVES):
            if self.pointer == (col, row):
                return
            dx, dy = ((want - have) * unit for want, have, unit in
                      zip((col, row), self.pointer, UNITS))
            self._move(max(-MOUSE_STEP, min(MOUSE_STEP, dx)), max(-MOUSE_STEP, min(MOUSE_STEP, dy)))
            now = self._changed(now, 0.3)
            self.pointer = self._pointer_on(now)
        raise HarnessError(f"the pointer did not reach ({col}, {row}): at {self.pointer}")

    def click(self, button, col, row):
        """A press and release of "left" or "right" on a cell."""
        self.point(col, row)
        for down in (True, False):
            self.qmp.command("input-send-event", events=[
                {"type": "btn", "data": {"down": down, "button": button}}])
        self.steps += 1
        self.pointer = self.clean = None    # the program may draw under it now

    # --- the end

    def wait_end(self, timeout):
        """QEMU's exit status, or None when it had to be stopped."""
        try:
            return self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            return None

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        if hasattr(self, "qmp"):
            self.qmp.close()
        self.log.close()


def hard_disk(path, files):
    """A 32 MB disk image: a partition table, one FAT16 partition holding
    files."""
    def chs(sector):
        cylinder, rest = divmod(sector, HEADS * TRACK)
        head, at = divmod(rest, TRACK)
        return bytes([head, (at + 1) | (cylinder >> 2 & 0xC0), cylinder & 0xFF])
    size = DISK_SECTORS - TRACK
    entry = (b"\x80" + chs(TRACK) + b"\x06" + chs(DISK_SECTORS - 1) +
             struct.pack("<II", TRACK, size))
    table = bytearray(PARTITION)
    table[446:446 + len(entry)] = entry
    table[510:512] = b"\x55\xaa"
    layout = Layout(size, 1, 16, 512, 0xF8, TRACK, HEADS, hidden=TRACK, drive=0x80)
    with open(path, "wb") as f:
        f.write(table + volume(files, layout))


def boot_floppy(path, k):
    """The kernel's boot floppy with our CONFIG.SYS and AUTOEXEC.BAT."""
    config = "\r\n".join(k.config + (f"SHELL=C:\\COMMAND.COM {k.shell_args}",)) + "\r\n"
    files = [DosFile(n, k.file(n), attrib=attrib) for n, attrib in k.boot_files]
    files += [DosFile("CONFIG.SYS", config.encode()), DosFile("AUTOEXEC.BAT", AUTOEXEC_BAT.encode())]
    with open(path, "wb") as f:
        f.write(volume(files, disk_layout(1440), boot=k.file("BOOT144.BIN")))


def _c_drive(k, programs, c_files):
    own = {"COMMAND.COM": k.file("COMMAND.COM")}
    own.update({n: machine_file(n) for n in C_FILES})
    own.update({"DONE.COM": DONE_COM, "HOLD.COM": HOLD_COM})
    return c_drive(own, programs, c_files)


def _session_bat(k, steps, cwd, mouse, put):
    """SESSION.BAT's lines: what the kernel's record of exit codes needs,
    the mouse driver, cwd, the steps, DONE.COM."""
    lines = k.record_setup() + (["C:\\CTMOUSE.EXE > NUL"] if mouse else [])
    lines += [cwd[:2], f"CD {cwd[2:] or chr(92)}"]
    more, count = step_lines(steps, put, k.record_code())
    return lines + more + ["C:\\DONE.COM"], count


def _check_steps(k, steps):
    """Refuses steps whose outcome this kernel's shell would not keep."""
    for step in steps:
        line = (step if isinstance(step, str) else step.line).upper()
        if k.reloads_shell and line.startswith("SET COMSPEC="):
            raise HarnessError(f"{k.title}: the shell reloads itself from COMSPEC after "
                               f"each program, so {line!r} stops the session")
        if not k.call_keeps_errorlevel and isinstance(step, Command) and line.startswith("CALL "):
            raise HarnessError(f"{k.title}: CALL sets ERRORLEVEL to 0, so the code of "
                               f"{line!r} is lost")


def run(steps, files=(), cwd="D:\\", programs=(), c_files=None, mouse=False, floppy=None,
        write_protected=False, play=None, timeout=SESSION_TIMEOUT, kernel=None):
    """Runs steps in one session of kernel (a name of KERNELS; by default
    session_kernel()'s) and returns its Session; the module's text tells
    the rest."""
    k = session_kernel(kernel)
    _check_steps(k, steps)
    deadline = time.monotonic() + timeout
    scratch = tempfile.mkdtemp(prefix="kelvo-fd-")
    machine = None
    try:
        put = _c_drive(k, programs, c_files)
        lines, count = _session_bat(k, steps, cwd, mouse, put)
        put["SESSION.BAT"] = ("\r\n".join(lines) + "\r\n").encode("cp437")
        boot_floppy(os.path.join(scratch, "a.img"), k)
        hard_disk(os.path.join(scratch, "c.img"), [DosFile(n, d) for n, d in put.items()])
        # two hard disks always: with one, and a floppy in B:, FreeDOS's
        # boot stalls for half a minute now and then
        drives = ["if=floppy,index=0,format=raw,file=a.img",
                  "if=ide,index=0,media=disk,format=raw,file=c.img",
                  "if=ide,index=1,media=disk,format=raw,file=d.img"]
        if floppy:
            with open(os.path.join(scratch, "b.img"), "wb") as f:
                f.write(volume(files, disk_layout(*floppy)))
            drives.append("if=floppy,index=1,format=raw,file=b.img" +
                          (",readonly=on" if write_protected else ""))
        hard_disk(os.path.join(scratch, "d.img"), () if floppy else files)
        machine = Machine(scratch, drives, deadline)
        try:
            if play:
                play(machine)
            status = machine.wait_end(max(1, deadline - time.monotonic()))
            if status != DONE_STATUS:
                last = machine._read("screen") if status is None else "none (QEMU ended)"
                raise HarnessError(f"the session did not end in time (QEMU status {status})"
                                   f"\nlast screen: {last}")
        except (EOFError, ConnectionError) as e:
            raise HarnessError(f"the machine ended while played: {e}") from None
        finally:
            machine.stop()
            save_pictures(machine.snapshots, steps, "freedos-")
        left = image_files(os.path.join(scratch, f"c.img@@{PARTITION}"))
        files_disk = "b.img" if floppy else "d.img"
        with open(os.path.join(scratch, files_disk), "rb") as f:
            image = f.read()
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    return Session(read_outputs(left, count), left, image, machine.snapshots,
                   0 if floppy else PARTITION)


run_program, run_kelvo = one_program_runs(run)
